#pragma once

class GameObject;
struct TemplateContext;

// The builders of the bullet-feature effects in the "GameAsset" folder: the explosion
// ("ExplosionEffect": flash, shock ring, sparks and smoke), the fire licking on a burning
// enemy ("FireEffect") and the blood spray of a hit ("SprayEffect"). Their sizes and counts
// come from the data files. Registering again is harmless.
class EffectTemplates {
 public:
  static void Register();

  static GameObject* BuildExplosion(const TemplateContext& context);
  static GameObject* BuildFire(const TemplateContext& context);
  static GameObject* BuildSpray(const TemplateContext& context);
};
