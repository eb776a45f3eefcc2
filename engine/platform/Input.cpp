/*
 * Turns device events and timed scripts into input state that game code polls once per frame.
 * Events wait in one queue until BeginFrame clears the last frame's flags, adds the script events
 * now due and passes each event to Apply in order. Pointer events update a list with one entry per
 * finger or mouse, and those that DrivesPrimary accepts also move the single shared pointer. The
 * getters only read the file-level state, so their answers change when BeginFrame or Clear runs,
 * not when an event is queued.
 */
#include "engine/platform/Input.h"

#include <algorithm>
#include <array>

#include "engine/core/ServiceState.h"
#include "engine/core/Time.h"

namespace {

// Must match the number of PointerButton values: the getters use the enum value directly as an
// index into arrays of this size.
constexpr int kButtons = 3;
constexpr int kKeys = static_cast<int>(KeyCode::Count);

// The held arrays persist between frames, while the down and up arrays mark changes and last for
// one frame.
struct InputState {
  Vector2 pointer;
  Vector2 previousPointer;
  float wheel = 0.0f;
  bool touch = false;
  bool held[kButtons] = {};
  bool down[kButtons] = {};
  bool up[kButtons] = {};
  bool keyHeld[kKeys] = {};
  bool keyDown[kKeys] = {};
  bool keyUp[kKeys] = {};
  std::vector<InputEvent> queue;
  std::vector<PointerState> pointers;
  // Id of the finger driving the shared pointer, or -1 while no finger does.
  int primaryFinger = -1;
  std::unique_ptr<InputScript> script;
};
ServiceState<InputState> state("Input");

// Indexed by KeyCode value, so the order must follow the enum: KeyCode::A is 1 and kKeyNames[1] is
// "A". A key added to the enum without a name here leaves a null last entry, which the comparison
// in KeyFromName cannot take.
constexpr std::array<const char*, static_cast<std::size_t>(KeyCode::Count)> kKeyNames = {
    "None",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "Alpha0",
    "Alpha1",
    "Alpha2",
    "Alpha3",
    "Alpha4",
    "Alpha5",
    "Alpha6",
    "Alpha7",
    "Alpha8",
    "Alpha9",
    "Space",
    "Return",
    "Escape",
    "Tab",
    "Backspace",
    "Delete",
    "Insert",
    "Home",
    "End",
    "PageUp",
    "PageDown",
    "LeftArrow",
    "RightArrow",
    "UpArrow",
    "DownArrow",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "Minus",
    "Equals",
    "Comma",
    "Period",
    "Slash",
    "Backquote",
    "Keypad0",
    "Keypad1",
    "Keypad2",
    "Keypad3",
    "Keypad4",
    "Keypad5",
    "Keypad6",
    "Keypad7",
    "Keypad8",
    "Keypad9",
    "KeypadPlus",
    "KeypadMinus",
    "KeypadMultiply",
    "KeypadDivide",
    "KeypadEnter",
    "KeypadPeriod",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
};

// A script event is due when the frame starts within this much of its time.
constexpr double kDueTolerance = 1e-6;

int ButtonIndex(PointerButton button) { return static_cast<int>(button); }

// Both ends are excluded, so None and Count never index the key arrays.
bool ValidKey(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }

}  // namespace

const char* KeyName(KeyCode key) {
  const auto index = static_cast<std::size_t>(key);
  // Values of Count and above fall back to "None" instead of reading past the table.
  return index < kKeyNames.size() ? kKeyNames[index] : "None";
}

KeyCode KeyFromName(const std::string& name) {
  // A case-sensitive linear search that starts after "None", since that name gives KeyCode::None
  // through the final return anyway.
  for (std::size_t i = 1; i < kKeyNames.size(); ++i) {
    if (name == kKeyNames[i]) return static_cast<KeyCode>(i);
  }
  return KeyCode::None;
}

// ---- InputScript

InputScript& InputScript::Add(double t, InputEvent event) {
  // The script's current touch and finger settings overwrite whatever the event carried. Key and
  // wheel events are stamped too, but Apply does not read these fields for them.
  event.touch = touch_;
  event.pointer = pointer_;
  // Comparing with the last entry is enough to notice disorder: adding times 1, 3, 2 clears the
  // flag at 2, and it stays cleared until TakeDue sorts.
  if (!timed_.empty() && t < timed_.back().t) sorted_ = false;
  timed_.push_back({t, order_++, event});
  return *this;
}

namespace {
InputEvent PointerEvent(InputEvent::Kind kind, Vector2 screen, PointerButton button) {
  InputEvent e;
  e.kind = kind;
  e.position = screen;
  e.button = button;
  return e;
}
}  // namespace

InputScript& InputScript::Move(double t, Vector2 screen) {
  return Add(t, PointerEvent(InputEvent::Kind::PointerMove, screen, PointerButton::Primary));
}

InputScript& InputScript::Press(double t, Vector2 screen, PointerButton button) {
  return Add(t, PointerEvent(InputEvent::Kind::PointerDown, screen, button));
}

InputScript& InputScript::Release(double t, Vector2 screen, PointerButton button) {
  return Add(t, PointerEvent(InputEvent::Kind::PointerUp, screen, button));
}

InputScript& InputScript::Tap(double t, Vector2 screen, double holdSeconds) {
  Press(t, screen);
  // A negative hold counts as zero, so the release cannot come before its press. With equal times
  // the insertion order keeps the press first, and one frame then reports both down and up.
  return Release(t + std::max(0.0, holdSeconds), screen);
}

InputScript& InputScript::Wheel(double t, float steps) {
  InputEvent e;
  e.kind = InputEvent::Kind::Wheel;
  e.wheel = steps;
  return Add(t, e);
}

InputScript& InputScript::KeyDown(double t, KeyCode key) {
  InputEvent e;
  e.kind = InputEvent::Kind::KeyDown;
  e.key = key;
  return Add(t, e);
}

InputScript& InputScript::KeyUp(double t, KeyCode key) {
  InputEvent e;
  e.kind = InputEvent::Kind::KeyUp;
  e.key = key;
  return Add(t, e);
}

InputScript& InputScript::KeyTap(double t, KeyCode key, double holdSeconds) {
  KeyDown(t, key);
  return KeyUp(t + std::max(0.0, holdSeconds), key);
}

InputScript& InputScript::AsTouch(bool touch) {
  touch_ = touch;
  return *this;
}

InputScript& InputScript::AsFinger(int id) {
  // Negative ids become 0, the mouse, which also switches touch off.
  pointer_ = std::max(id, 0);
  touch_ = pointer_ > 0;
  return *this;
}

std::size_t InputScript::TakeDue(double nowSeconds, std::vector<InputEvent>& out) {
  if (!sorted_) {
    // Only entries from next_ on are sorted; those before it were already handed out and must stay
    // behind the cursor. An event added late with a time already past therefore goes out on the
    // next call.
    std::stable_sort(timed_.begin() + static_cast<std::ptrdiff_t>(next_), timed_.end(),
                     [](const Timed& a, const Timed& b) { return a.t < b.t || (a.t == b.t && a.order < b.order); });
    sorted_ = true;
  }
  std::size_t moved = 0;
  // With an event at 1.0, a frame at 0.9999995 takes it, because adding the tolerance gives
  // 1.0000005.
  while (next_ < timed_.size() && timed_[next_].t <= nowSeconds + kDueTolerance) {
    out.push_back(timed_[next_].event);
    ++next_;
    ++moved;
  }
  return moved;
}

// ---- Input

const std::vector<PointerState>& Input::Pointers() { return state->pointers; }
Vector2 Input::PointerPosition() { return state->pointer; }
float Input::WheelDelta() { return state->wheel; }
bool Input::PointerIsTouch() { return state->touch; }
// Covers all moves of the frame together: from x = 100, moves to 110 and then 130 give 30.
Vector2 Input::PointerDelta() { return state->pointer - state->previousPointer; }
const InputScript* Input::Script() { return state->script.get(); }

bool Input::GetPointer(PointerButton button) { return state->held[ButtonIndex(button)]; }
bool Input::GetPointerDown(PointerButton button) { return state->down[ButtonIndex(button)]; }
bool Input::GetPointerUp(PointerButton button) { return state->up[ButtonIndex(button)]; }

bool Input::GetKey(KeyCode key) { return ValidKey(key) && state->keyHeld[static_cast<int>(key)]; }
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && state->keyDown[static_cast<int>(key)]; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && state->keyUp[static_cast<int>(key)]; }

bool Input::AnyKeyDown() {
  return std::any_of(std::begin(state->keyDown), std::end(state->keyDown), [](bool b) { return b; });
}

void Input::Queue(const InputEvent& event) { state->queue.push_back(event); }

const std::vector<InputEvent>& Input::Queued() { return state->queue; }

// Releases are queued for every button and key whether held or not, because Apply raises an up
// flag only where the held flag was set. They take effect at the next BeginFrame.
void Input::ReleaseAll() {
  for (int b = 0; b < kButtons; ++b) {
    InputEvent e;
    e.kind = InputEvent::Kind::PointerUp;
    e.position = state->pointer;
    e.touch = state->touch;
    e.pointer = state->touch && state->primaryFinger >= 0 ? state->primaryFinger : 0;
    e.button = static_cast<PointerButton>(b);
    state->queue.push_back(e);
  }
  for (const PointerState& p : state->pointers) {
    if (!p.held || p.id == 0 || p.id == state->primaryFinger) continue;
    InputEvent e;
    e.kind = InputEvent::Kind::PointerUp;
    e.position = p.position;
    e.touch = p.touch;
    e.pointer = p.id;
    state->queue.push_back(e);
  }
  for (int k = 1; k < kKeys; ++k) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyUp;
    e.key = static_cast<KeyCode>(k);
    state->queue.push_back(e);
  }
}

void Input::Play(InputScript script) { state->script = std::make_unique<InputScript>(std::move(script)); }

// Changes state as well as answering, so it must run once per pointer event. The first finger to
// press claims the shared pointer and keeps it until it lifts. If fingers 4 and 5 press in that
// order and 4 lifts, 5 does not take over; the next press by a finger claims it.
bool Input::DrivesPrimary(const InputEvent& event) {
  if (event.pointer == 0) return true;
  if (event.kind == InputEvent::Kind::PointerDown && state->primaryFinger < 0) state->primaryFinger = event.pointer;
  const bool drives = event.pointer == state->primaryFinger;
  // The claim ends after drives is computed, so the lifting finger's own release still reaches the
  // shared pointer.
  if (drives && event.kind == InputEvent::Kind::PointerUp) state->primaryFinger = -1;
  return drives;
}

void Input::ApplyToPointers(const InputEvent& event) {
  auto it = std::find_if(state->pointers.begin(), state->pointers.end(),
                         [&](const PointerState& p) { return p.id == event.pointer; });
  if (it == state->pointers.end()) {
    // A finger is known from its touch on; a stray move or lift of one never seen is dropped.
    if (event.pointer != 0 && event.kind != InputEvent::Kind::PointerDown) return;
    PointerState fresh;
    fresh.id = event.pointer;
    state->pointers.push_back(fresh);
    // push_back may reallocate the vector, so the iterator is taken afresh.
    it = state->pointers.end() - 1;
  }
  PointerState& p = *it;
  p.position = event.position;
  p.touch = event.touch;
  // Position and touch are already updated for any button, but held, down and up here follow the
  // primary button alone.
  if (event.button != PointerButton::Primary) return;
  if (event.kind == InputEvent::Kind::PointerDown) {
    // A repeated press while held raises no second down flag.
    if (!p.held) p.down = true;
    p.held = true;
  } else if (event.kind == InputEvent::Kind::PointerUp) {
    if (p.held) p.up = true;
    p.held = false;
  }
}

void Input::Apply(const InputEvent& event) {
  const bool pointerEvent = event.kind == InputEvent::Kind::PointerMove ||
                            event.kind == InputEvent::Kind::PointerDown || event.kind == InputEvent::Kind::PointerUp;
  if (pointerEvent) {
    ApplyToPointers(event);
    // Events of other fingers stop here: their own entry is updated, but the shared pointer and
    // buttons stay untouched.
    if (!DrivesPrimary(event)) return;
  }
  switch (event.kind) {
    case InputEvent::Kind::PointerMove:
      state->pointer = event.position;
      state->touch = event.touch;
      break;
    case InputEvent::Kind::PointerDown: {
      state->pointer = event.position;
      state->touch = event.touch;
      const int b = ButtonIndex(event.button);
      if (b < 0 || b >= kButtons) break;
      // The flag marks a change, so it is tested before held is set. A press and release in one
      // frame leaves down and up both true and held false.
      if (!state->held[b]) state->down[b] = true;
      state->held[b] = true;
      break;
    }
    case InputEvent::Kind::PointerUp: {
      state->pointer = event.position;
      state->touch = event.touch;
      const int b = ButtonIndex(event.button);
      if (b < 0 || b >= kButtons) break;
      if (state->held[b]) state->up[b] = true;
      state->held[b] = false;
      break;
    }
    case InputEvent::Kind::Wheel:
      // Adds up, so events of 1 and 0.5 steps in one frame read as 1.5.
      state->wheel += event.wheel;
      break;
    case InputEvent::Kind::KeyDown:
      if (!ValidKey(event.key)) break;
      if (!state->keyHeld[static_cast<int>(event.key)]) state->keyDown[static_cast<int>(event.key)] = true;
      state->keyHeld[static_cast<int>(event.key)] = true;
      break;
    case InputEvent::Kind::KeyUp:
      if (!ValidKey(event.key)) break;
      if (state->keyHeld[static_cast<int>(event.key)]) state->keyUp[static_cast<int>(event.key)] = true;
      state->keyHeld[static_cast<int>(event.key)] = false;
      break;
  }
}

void Input::BeginFrame(double nowSeconds) {
  // Saved before any event is applied, so PointerDelta measures this frame's movement alone.
  state->previousPointer = state->pointer;
  state->wheel = 0.0f;
  std::fill(std::begin(state->down), std::end(state->down), false);
  std::fill(std::begin(state->up), std::end(state->up), false);
  std::fill(std::begin(state->keyDown), std::end(state->keyDown), false);
  std::fill(std::begin(state->keyUp), std::end(state->keyUp), false);
  // Fingers lifted last frame are gone; the mouse stays.
  std::erase_if(state->pointers, [](const PointerState& p) { return p.id != 0 && !p.held; });
  for (PointerState& p : state->pointers) {
    p.down = false;
    p.up = false;
  }
  // Script events join the end of the queue, so events already queued by a backend are applied
  // before them.
  if (state->script) state->script->TakeDue(nowSeconds, state->queue);
  // Events applied here may queue nothing new, but swap first so a re-entrant Queue is safe.
  std::vector<InputEvent> events;
  events.swap(state->queue);
  for (const InputEvent& e : events) Apply(e);
}

void Input::Clear() { state.Reset(); }

// ---- InputSystem

void InputSystem::OnInput() { Input::BeginFrame(Time::realtimeAsDouble); }

void InputSystem::OnReset() { Input::Clear(); }
