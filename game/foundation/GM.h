#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/foundation/LocationType.h"

class CameraRig;

// What every playable scene's game manager shares, whatever its type. The foundation sees
// the battle through this base: its stage and the start step below (the player and the
// enemies are the battle's own, BattleGM).
class GMBase : public Component {
 public:
  Ref<CameraRig> virtualCamera;  // the scene's follow camera
  int CurrentStage = 1;
  bool GameOver = false;
  Ref<GameObject> Gate_To_Next_Lvl;
  int maxStagecount = 2;
  LocationType locationType = LocationType::Holdvane;

  // Half the visible height in world units for the main camera's width / height.
  static float LensSizeForAspect(double aspect);

 protected:
  // The start step: StartPlayer, then the camera's lens size. A manager that extends it runs
  // this one first.
  void OnStart() override;
  // A screen turned to another landscape aspect (a phone turned back from upright, a window
  // resized) gets the lens a start at that aspect would have; upright keeps the last one.
  void PostUpdate() override;
  // Finds the scene's player figure and initialises it. Only the battle knows the figure,
  // so the battle's managers implement this (BattleGM::player).
  virtual void StartPlayer() {}

 private:
  double lensAspect_ = 0.0;  // the aspect the lens was last chosen for
};

// Base of a playable scene's game manager: the first one of a type registers itself, a
// second one is reported and left unregistered.
template <class T>
class GM : public GMBase {
 public:
  static T* instance() { return i.Get(); }

 protected:
  virtual void AwakeSingleton() {}
  void OnCreate() override;
  static inline Ref<T> i;
};

void GMReportDuplicate();
void GMInitAssets();

template <class T>
void GM<T>::OnCreate() {
  if (!i.IsAlive()) {
    i = static_cast<T*>(this);
    AwakeSingleton();
  } else {
    GMReportDuplicate();
  }
  GMInitAssets();
}
