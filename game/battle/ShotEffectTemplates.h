#pragma once

class GameObject;
struct TemplateContext;

// The builders of the gun's own effects in the "GameAsset" folder: the muzzle flash
// ("MuzzleFlashEffect"), ejected shells ("ShellEffect", one a shot or a revolver's load on a
// reload) and the dropped magazine ("MagazineEffect", which removes itself once it has fallen).
// Registering again is harmless.
class ShotEffectTemplates {
 public:
  static void Register();

  static GameObject* BuildMuzzleFlash(const TemplateContext& context);
  static GameObject* BuildShell(const TemplateContext& context);
  static GameObject* BuildMagazine(const TemplateContext& context);
};
