#pragma once

#include <functional>

// Whether the platform shows the program: a browser page sent to the background or a phone
// app switched away is hidden. Handlers run at once inside the platform's own event, and a
// hidden program may never run another frame (a closed tab), so what must be kept is saved
// there and sound is silenced there.
class AppLifecycle {
 public:
  using Handler = std::function<void(bool hidden)>;

  // Calls handler(hidden) on every change from now on; returns an id for Unsubscribe.
  static int Subscribe(Handler handler);
  static void Unsubscribe(int id);
  static bool Hidden();
  // The platform reports a change; a repeat of the current state calls nobody.
  static void SetHidden(bool hidden);

  // The program's window lost the keyboard focus (another window came forward); games pause
  // there. Handlers run at once inside the platform's event.
  static int SubscribeFocusLost(std::function<void()> handler);
  static void UnsubscribeFocusLost(int id);
  static void ReportFocusLost();
};
