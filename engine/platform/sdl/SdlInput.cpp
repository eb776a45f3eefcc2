#include "engine/platform/sdl/SdlInput.h"

#include <SDL.h>

#include <vector>

#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"

namespace {

// Keys by their position on the keyboard, so WASD-style controls and shortcuts work on
// every layout (a Russian layout included).
KeyCode FromScancode(SDL_Scancode code) {
  // Both enumerations list A to Z without gaps, so the distance from A carries over:
  // SDL_SCANCODE_C is 2 past A and gives KeyCode::C. Reordering or inserting entries in a KeyCode
  // run that is mapped this way breaks the mapping.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
  }
  // SDL places 0 after 9 while KeyCode has Alpha0 before Alpha1, so only 1 to 9 can share an
  // offset; 0 is matched in the switch below.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
  }
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
  }
  // The keypad has the same order as the main digits, so its 0 is also left to the switch.
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (code - SDL_SCANCODE_KP_1));
  }
  switch (code) {
    case SDL_SCANCODE_0:
      return KeyCode::Alpha0;
    case SDL_SCANCODE_KP_0:
      return KeyCode::Keypad0;
    case SDL_SCANCODE_SPACE:
      return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
      return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE:
      return KeyCode::Escape;
    case SDL_SCANCODE_AC_BACK:
      return KeyCode::Escape;  // a phone's back button
    case SDL_SCANCODE_TAB:
      return KeyCode::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return KeyCode::Backspace;
    case SDL_SCANCODE_DELETE:
      return KeyCode::Delete;
    case SDL_SCANCODE_INSERT:
      return KeyCode::Insert;
    case SDL_SCANCODE_HOME:
      return KeyCode::Home;
    case SDL_SCANCODE_END:
      return KeyCode::End;
    case SDL_SCANCODE_PAGEUP:
      return KeyCode::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
      return KeyCode::PageDown;
    case SDL_SCANCODE_LEFT:
      return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return KeyCode::RightArrow;
    case SDL_SCANCODE_UP:
      return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN:
      return KeyCode::DownArrow;
    case SDL_SCANCODE_LSHIFT:
      return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL:
      return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return KeyCode::RightControl;
    case SDL_SCANCODE_LALT:
      return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT:
      return KeyCode::RightAlt;
    case SDL_SCANCODE_MINUS:
      return KeyCode::Minus;
    case SDL_SCANCODE_EQUALS:
      return KeyCode::Equals;
    case SDL_SCANCODE_COMMA:
      return KeyCode::Comma;
    case SDL_SCANCODE_PERIOD:
      return KeyCode::Period;
    case SDL_SCANCODE_SLASH:
      return KeyCode::Slash;
    case SDL_SCANCODE_GRAVE:
      return KeyCode::Backquote;
    case SDL_SCANCODE_KP_PLUS:
      return KeyCode::KeypadPlus;
    case SDL_SCANCODE_KP_MINUS:
      return KeyCode::KeypadMinus;
    case SDL_SCANCODE_KP_MULTIPLY:
      return KeyCode::KeypadMultiply;
    case SDL_SCANCODE_KP_DIVIDE:
      return KeyCode::KeypadDivide;
    case SDL_SCANCODE_KP_ENTER:
      return KeyCode::KeypadEnter;
    case SDL_SCANCODE_KP_PERIOD:
      return KeyCode::KeypadPeriod;
    // None tells HandleEvent to drop the event, so an unmapped key never reaches the queue.
    default:
      return KeyCode::None;
  }
}

// Window coordinates scaled to the window's drawable pixels (they differ on high-DPI screens).
Vector2 WindowToPixels(Uint32 windowId, float x, float y) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (window == nullptr) return {x, y};
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GetWindowSizeInPixels(window, &pw, &ph);
  // A zero window size would divide by zero, and a zero pixel size would collapse every point to
  // the origin, so the point is passed on unscaled.
  if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0) return {x, y};
  // With an 800x600 window drawn at 1600x1200 pixels, the point (100, 50) becomes (200, 100).
  return {x * static_cast<float>(pw) / static_cast<float>(w), y * static_cast<float>(ph) / static_cast<float>(h)};
}

// Finger coordinates are 0..1 across the window.
Vector2 FingerToPixels(Uint32 windowId, float nx, float ny) {
  // An event without a window id is matched to the window with keyboard focus, then to the one
  // under the mouse. If neither gives a usable size, Screen's last known size is used.
  SDL_Window* window = windowId != 0 ? SDL_GetWindowFromID(windowId) : SDL_GetKeyboardFocus();
  if (window == nullptr) window = SDL_GetMouseFocus();
  int pw = 0, ph = 0;
  if (window != nullptr) SDL_GetWindowSizeInPixels(window, &pw, &ph);
  if (pw <= 0 || ph <= 0) {
    pw = Screen::width();
    ph = Screen::height();
  }
  // On 1280x720 pixels, a finger at (0.5, 0.25) lands on (640, 180).
  return {nx * static_cast<float>(pw), ny * static_cast<float>(ph)};
}

// Callers must test known before using the result: for other buttons, such as the side ones,
// Primary is returned merely as a filler.
PointerButton FromMouseButton(Uint8 button, bool& known) {
  known = true;
  switch (button) {
    case SDL_BUTTON_LEFT:
      return PointerButton::Primary;
    case SDL_BUTTON_RIGHT:
      return PointerButton::Secondary;
    case SDL_BUTTON_MIDDLE:
      return PointerButton::Middle;
    default:
      known = false;
      return PointerButton::Primary;
  }
}

// Fingers touching now, by SDL's finger id, each with the engine pointer number it was given
// when it touched (numbers count up from 1, so a new finger never takes a lifted one's).
struct Finger {
  SDL_TouchID device;
  SDL_FingerID finger;
  int pointer;
};
std::vector<Finger> fingers;
int nextFinger = 1;

int FingerPointer(const SDL_TouchFingerEvent& e, bool down) {
  for (const Finger& f : fingers) {
    if (f.device == e.touchId && f.finger == e.fingerId) return f.pointer;
  }
  if (!down) return 0;
  if (nextFinger >= 1000000) nextFinger = 1;
  fingers.push_back({e.touchId, e.fingerId, nextFinger});
  return nextFinger++;
}

void ForgetFinger(const SDL_TouchFingerEvent& e) {
  std::erase_if(fingers, [&](const Finger& f) { return f.device == e.touchId && f.finger == e.fingerId; });
}
// Whether the program's window has the keyboard focus.
bool windowFocused = false;
bool ignored = false;

}  // namespace

void SdlInput::SetIgnored(bool value) { ignored = value; }

void SdlInput::HandleEvent(const SDL_Event& event) {
  if (ignored) return;
  InputEvent e;
  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;  // synthesised from a finger
      e.kind = InputEvent::Kind::PointerMove;
      e.position =
          WindowToPixels(event.motion.windowID, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return;
      bool known = false;
      e.button = FromMouseButton(event.button.button, known);
      if (!known) return;
      e.kind = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
      e.position =
          WindowToPixels(event.button.windowID, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
      e.kind = InputEvent::Kind::Wheel;
      float steps = event.wheel.preciseY;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      e.wheel = steps;
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // synthesised from the mouse
      e.pointer = FingerPointer(event.tfinger, event.type == SDL_FINGERDOWN);
      if (e.pointer == 0) return;  // a finger that touched before the window saw it
      e.kind = event.type == SDL_FINGERDOWN ? InputEvent::Kind::PointerDown
               : event.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp
                                            : InputEvent::Kind::PointerMove;
      if (event.type == SDL_FINGERUP) ForgetFinger(event.tfinger);
      e.touch = true;
      e.position = FingerToPixels(event.tfinger.windowID, event.tfinger.x, event.tfinger.y);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (event.key.repeat != 0) return;  // held keys stay held; repeats are not presses
      e.kind = event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
      e.key = FromScancode(event.key.keysym.scancode);
      if (e.key == KeyCode::None) return;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys and buttons released while another window has focus never arrive here:
        // release everything so nothing stays stuck down.
        Input::ReleaseAll();
        fingers.clear();
        // Only a focus the window had can be lost (window managers shuffle it while mapping).
        if (windowFocused) AppLifecycle::ReportFocusLost();
        windowFocused = false;
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        windowFocused = true;
      } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        // Not HIDDEN: a window being set up is hidden and shown again before its first frame.
        AppLifecycle::SetHidden(true);
      } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
        AppLifecycle::SetHidden(false);
      }
      return;
    case SDL_APP_DIDENTERBACKGROUND:  // a phone switched to another app
      AppLifecycle::SetHidden(true);
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      AppLifecycle::SetHidden(false);
      return;
    default:
      return;
  }
  Input::Queue(e);
}
