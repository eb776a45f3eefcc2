#pragma once

union SDL_Event;

// Turns SDL events into queued engine input: the mouse and each finger are pointers of their
// own (positions in window pixels), keys map to KeyCode. The window loop passes every
// event it polls; events of no interest are ignored.
class SdlInput {
 public:
  static void HandleEvent(const SDL_Event& event);
  // While ignored, the devices' events reach neither the input nor the app's focus and
  // visibility (a replay plays its own); the window still answers to them.
  static void SetIgnored(bool ignored);
};
