#pragma once

class DataReader;
class GameObject;
struct TemplateContext;

// The menu's living background, built into the active scene from Settings/Showcase.json: a
// shooter with the equipped weapon, target dummies walking in from the right to the point
// named "ZALUPA", the ground they fall on and the effects they use. It sets the main camera's
// lens when the scene already has a camera. Changes nothing of the game's state.
class MenuShowcase {
 public:
  // The templates of the showcase ("MenuDummy": Showcase/Dummy); registering again is harmless.
  static void Register();
  // With a figure (the menu's player, holding the equipped weapon: a root with an "Arm" node
  // that holds "ArmFront" and "WeaponPos"), that figure becomes the shooter and is placed where
  // the showcase needs it; the scene's own stage stays. Without one, the showcase brings its
  // own stage and figure.
  static GameObject* Build(GameObject* figure = nullptr);

  // A dummy: the battle's enemy figure, with a target plate on its chest as its first child,
  // that walks but never strikes, holds no hit points and falls apart when shot.
  static GameObject* BuildDummy(const TemplateContext& context);

 private:
  static void BuildStage(DataReader& data, GameObject* root);
  static void BuildGround(DataReader& data, GameObject* root, bool drawn);
  static GameObject* BuildFigure(GameObject* root);
  static void MakeShooter(DataReader& data, GameObject* figure);
  static void BuildEffects(GameObject* root);
  static void BuildSpawner(DataReader& data, GameObject* root, float ground);
  static void FrameCamera(DataReader& data);
};
