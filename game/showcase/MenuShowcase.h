#pragma once

class DataReader;
class GameObject;
struct TemplateContext;

// The menu's living background, built into the active scene from Settings/Showcase.json: the
// stage, a shooter with the equipped weapon, target dummies walking in from the right to the
// point named "ZALUPA", and the effects they use. It frames the main camera when the scene
// already has one. Changes nothing of the game's state.
class MenuShowcase {
 public:
  // The templates of the showcase ("MenuDummy": Showcase/Dummy); registering again is harmless.
  static void Register();
  static GameObject* Build();

  // A dummy: the battle's enemy figure, with a target plate on its chest as its first child,
  // that walks but never strikes, holds no hit points and falls apart when shot.
  static GameObject* BuildDummy(const TemplateContext& context);

 private:
  static void BuildStage(DataReader& data, GameObject* root);
  static GameObject* BuildShooter(DataReader& data, GameObject* root);
  static void BuildSpawner(DataReader& data, GameObject* root);
  static void FrameCamera(DataReader& data);
};
