#pragma once

// The system's requests to end the program (SIGTERM, SIGINT, SIGHUP), answered the way a
// closed window is: the frame in progress finishes, the loop stops, and the caller's closing
// work (the preferences and the save) runs before a normal exit. A second request while the
// first is being answered ends the process at once. Nothing happens where there are no such
// signals (the browser).
class StopSignals {
 public:
  // Puts the handlers in place (again after Clear). Call before any library installs its own:
  // SDL leaves a handler it finds alone.
  static void Install();
  // Once per frame, after the frame: a request received since sets Application::Quit and
  // logs one line naming the signal. True when it did.
  static bool Poll();
  // The signal received (0: none yet).
  static int Received();
  // Forgets a request (tests); the handlers stay.
  static void Clear();
};
