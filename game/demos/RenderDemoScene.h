#pragma once

// The "RenderDemo" scene: the stage's look drawn with every world renderer — a sky and
// hills, a tiled ground, a sliced panel, a turning stick figure, tracers stepping
// through their sprite sheet, an aim line, blood, sparks, smoke and fire, and a camera
// rig that shakes now and then.
class RenderDemoScene {
 public:
  static constexpr const char* kName = "RenderDemo";
  static void Build();
};
