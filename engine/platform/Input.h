#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Vector2.h"

// The keys games and developer tools read. Letters and digits are the main keyboard's;
// keypad keys are separate.
enum class KeyCode : std::uint8_t {
  None = 0,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Space,
  Return,
  Escape,
  Tab,
  Backspace,
  Delete,
  Insert,
  Home,
  End,
  PageUp,
  PageDown,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  Minus,
  Equals,
  Comma,
  Period,
  Slash,
  Backquote,
  Keypad0,
  Keypad1,
  Keypad2,
  Keypad3,
  Keypad4,
  Keypad5,
  Keypad6,
  Keypad7,
  Keypad8,
  Keypad9,
  KeypadPlus,
  KeypadMinus,
  KeypadMultiply,
  KeypadDivide,
  KeypadEnter,
  KeypadPeriod,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

// The key's name as written in data and logs ("A", "Space", "F11", "KeypadMinus").
const char* KeyName(KeyCode key);
// The key of a name from KeyName; KeyCode::None when unknown.
KeyCode KeyFromName(const std::string& name);

// Buttons of the mouse. A touch is always the primary button.
enum class PointerButton : std::uint8_t { Primary = 0, Secondary = 1, Middle = 2 };

// One finger, or the mouse, as the frame sees it. Each finger is its own pointer from the
// moment it touches until it lifts.
struct PointerState {
  int id = 0;        // 0 the mouse (and scripts unless told otherwise); each finger its own number
  Vector2 position;  // screen pixels, origin top-left, y down
  bool touch = false;
  bool held = false;  // the primary button or the finger is down
  bool down = false;  // went down this frame
  bool up = false;    // went up this frame (a press and release inside one frame sets both)
};

// One thing that happened on a device, queued by a backend (SDL events, a script) and
// applied at the start of the next frame.
struct InputEvent {
  enum class Kind : std::uint8_t { PointerMove, PointerDown, PointerUp, Wheel, KeyDown, KeyUp };
  Kind kind = Kind::PointerMove;
  Vector2 position;  // screen pixels, origin at the top-left corner, y down (pointer events)
  PointerButton button = PointerButton::Primary;
  bool touch = false;  // came from a finger rather than a mouse
  float wheel = 0.0f;  // wheel steps, positive away from the user
  KeyCode key = KeyCode::None;
  int pointer = 0;  // which pointer (PointerState::id): 0 the mouse, fingers their own
};

// A timed list of pointer and key events for tests and scripted runs. An event at time t
// (seconds of real time since the engine started) is applied at the start of the first
// frame that begins at or after t; events of one frame keep the order they were added in.
class InputScript {
 public:
  InputScript& Move(double t, Vector2 screen);
  InputScript& Press(double t, Vector2 screen, PointerButton button = PointerButton::Primary);
  InputScript& Release(double t, Vector2 screen, PointerButton button = PointerButton::Primary);
  // A press at t and its release holdSeconds later, both at the same point.
  InputScript& Tap(double t, Vector2 screen, double holdSeconds = 0.0);
  InputScript& Wheel(double t, float steps);
  InputScript& KeyDown(double t, KeyCode key);
  InputScript& KeyUp(double t, KeyCode key);
  // A key down at t and up holdSeconds later.
  InputScript& KeyTap(double t, KeyCode key, double holdSeconds = 0.0);
  // Touch variant: the events added by the next calls report touch = true.
  InputScript& AsTouch(bool touch = true);
  // The events added by the next calls come from finger `id` (1 or more; touch = true), so a
  // script can hold two fingers at once; 0 goes back to the mouse.
  InputScript& AsFinger(int id);

  // Moves every event due by the given time into out, in order. Returns how many moved.
  std::size_t TakeDue(double nowSeconds, std::vector<InputEvent>& out);
  bool Finished() const { return next_ >= timed_.size(); }
  std::size_t Remaining() const { return timed_.size() - next_; }

 private:
  struct Timed {
    double t;
    std::uint64_t order;
    InputEvent event;
  };
  InputScript& Add(double t, InputEvent event);
  std::vector<Timed> timed_;
  std::size_t next_ = 0;
  std::uint64_t order_ = 0;
  bool touch_ = false;
  int pointer_ = 0;
  bool sorted_ = true;
};

// The frame's view of the pointer and the keyboard. Queued events become visible at the
// start of the next frame (step 1); "this frame" flags stay set until the next frame's
// input step. Main thread only.
//
// "The pointer" (PointerPosition, GetPointer...) is the mouse or the first finger down
// (the one that touched while no other did); Pointers() lists every finger for code that
// takes several at once (the interface, the battle's aim).
class Input {
 public:
  // The mouse (once it has been seen) and every finger touching or lifted this frame, in
  // the order they first appeared.
  static const std::vector<PointerState>& Pointers();
  // Pointer position in screen pixels (origin top-left, y down).
  static Vector2 PointerPosition();
  // The pointer in world units is Camera::PointerWorldPosition.
  static bool GetPointer(PointerButton button = PointerButton::Primary);
  static bool GetPointerDown(PointerButton button = PointerButton::Primary);
  static bool GetPointerUp(PointerButton button = PointerButton::Primary);
  // Wheel steps this frame (positive away from the user).
  static float WheelDelta();
  // True when the last pointer event came from a finger.
  static bool PointerIsTouch();
  // Pixels moved by the pointer this frame.
  static Vector2 PointerDelta();

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool AnyKeyDown();

  // Backends queue events here; they are applied by ApplyQueued.
  static void Queue(const InputEvent& event);
  // The events queued since the last frame's input step, in order (a replay records them).
  static const std::vector<InputEvent>& Queued();
  // Queues a release of every button and key (focus lost: their releases will not arrive).
  static void ReleaseAll();
  // Plays a script: its due events are queued at each frame's input step. Replaces any
  // script already playing.
  static void Play(InputScript script);
  static const InputScript* Script();
  // Clears last frame's flags and applies queued (and scripted, due by nowSeconds) events.
  static void BeginFrame(double nowSeconds);
  // Releases everything held and forgets queued events and the script.
  static void Clear();

 private:
  static void Apply(const InputEvent& event);
  static void ApplyToPointers(const InputEvent& event);
  // Whether a pointer event drives the one pointer of GetPointer and PointerPosition.
  static bool DrivesPrimary(const InputEvent& event);
};

// Applies the frame's input at step 1 (OnInput); drops held state on reset.
class InputSystem : public EngineSystem {
 public:
  void OnInput() override;
  void OnReset() override;
};
