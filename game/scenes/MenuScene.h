#pragma once

class GameObject;

// The main menu scene "Menu": the scene services, a quiet stage (sky, hills, ground), the
// player's figure holding the equipped weapon, the manager and the menu screen. The stage's
// middle and right stay free for the showcase behind the menu.
class MenuScene {
 public:
  static void Build();

 private:
  // Opened without the loading scene before it (--scene Menu): the kept services and the
  // save, read before anything may write it. Says whether the menu is the process's first
  // scene.
  static bool BuildPersistent();
  static void BuildServices();
  static GameObject* BuildCamera();
  static void BuildStage();
  static GameObject* BuildFigure();
};
