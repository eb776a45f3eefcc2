#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

class GameObject;
class Sprite;
struct TemplateContext;

// The builders of the battle's templates: the jointed enemy figures ("EnemyFigure", data in
// Enemies/), the pick-ups ("Pickup", data in Pickups/) and the blood effects ("BloodEffect",
// data in Effects/). Registering again is harmless.
class BattleTemplates {
 public:
  static void Register();

  // The battle's enemy ("EnemyFigure"). harmless allows a damage of 0 (the menu's dummies);
  // a battle enemy must do harm, or a stage would never end.
  static GameObject* BuildEnemy(const TemplateContext& context, bool harmless = false);
  static GameObject* BuildPickup(const TemplateContext& context);
  static GameObject* BuildBlood(const TemplateContext& context);

  // A limb sprite hanging from (or rising above) its joint: a capsule whose cap centre sits
  // on the joint. Shared per size, so every figure draws from one raster.
  static std::shared_ptr<Sprite> Limb(float width, float length, bool up);
  static std::shared_ptr<Sprite> Dot(float diameter, Vector2 pivot = {0.5f, 0.5f});
};
