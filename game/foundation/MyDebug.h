#pragma once

#include <string_view>

// An on-screen debug line: the label of the scene object named "DebugText".
struct MyDebug {
  // Replaces the label's text with a line break followed by the message; nothing when the
  // scene has no such object.
  static void MyLog(std::string_view message);
};
