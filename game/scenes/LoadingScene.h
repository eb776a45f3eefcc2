#pragma once

class LoadSceneManager;
class RectTransform;

// The loading scene "Load": the host of the services that live across scenes, a quiet
// backdrop of the battle's sky and ground, the game's title, the loading word and a
// progress bar, and the start-up (LoadSceneManager).
class LoadingScene {
 public:
  static void Build();

 private:
  static void BuildPersistent();
  static void BuildBackdrop();
  static void BuildTitle(RectTransform* canvas, LoadSceneManager& manager);
  static void BuildProgress(RectTransform* canvas, LoadSceneManager& manager);
};
