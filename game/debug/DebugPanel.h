#pragma once

class DebugButton;
class RectTransform;

// The debug menu of a scene: a canvas above the scene's own interface holding the
// DebugHelper, its toggle button and the container of its buttons. One line in a scene
// builder adds it; it stays inactive unless the program runs with --debug.
class DebugPanel {
 public:
  static void Build();
  // The button template: a compact button with its label, inside the parent.
  static DebugButton* MakeButton(RectTransform* parent);
};
