#pragma once

#include <string>

#include "engine/math/Vector2.h"

class GameObject;
class Transform;

// The player's stick figure: its parts, the trigger that collects pick-ups, the aim with
// its arm and hand point (holding a placeholder the first installation replaces), the
// animator and the `Player`. Built by the battle scene and by the "Player/PlayerSurvivor"
// template ("PlayerFigure" builder).
class PlayerFigure {
 public:
  static GameObject* Build(const std::string& name, Vector2 at, Transform* parent = nullptr);

  // The angles of the standing figure's strokes, in degrees.
  struct Pose {
    float legBack = -12.0f;
    float legFront = 14.0f;
    float chest = -4.0f;
    float armBack = 70.0f;
  };
  // The drawn figure alone under `root`: legs, chest, back arm, the head with its bandana and
  // the front arm turning about the shoulder ("Arm", with "ArmFront" and the hand "WeaponPos").
  // Returns the hand.
  static GameObject* Draw(GameObject* root, const Pose& pose);
  static GameObject* Draw(GameObject* root) { return Draw(root, Pose{}); }
  static void Register();
};
