#pragma once

#include <string>

class Button;
class RectTransform;

// The full-screen switch of the menu and the pause panel: four corners on a button of the
// given side, which asks the window (in the browser, the page) to go full screen or back.
// Built only where the platform offers it (Screen::fullScreenOffered: a phone's browser);
// elsewhere it returns null and nothing is added.
struct FullScreenButton {
  static Button* Create(const std::string& name, RectTransform& parent, float side);
};
