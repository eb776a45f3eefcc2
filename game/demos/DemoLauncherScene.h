#pragma once

// The program's opening screen until the battle and the menus exist: the game's title and
// a card for each demo scene. Escape in any demo comes back here.
struct DemoLauncherScene {
  static constexpr const char* kName = "Demos";
  static void Build();
};
