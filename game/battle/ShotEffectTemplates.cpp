/*
 * Builds three short gun effects in code and registers each builder under a name, so that
 * Resources can make the effect on request. A builder creates a root with an EffectPlayer, hangs
 * its emitters on that player and returns the root. A few values come from the template's data,
 * with a default and bounds given at the read; the rest are fixed here. Only the magazine arranges
 * its own removal, so the other two rely on whoever spawned them.
 */
#include "game/battle/ShotEffectTemplates.h"

#include "engine/render/ParticleEmitter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "game/battle/EffectPlayer.h"

namespace {
constexpr int kGunEffectOrder = 96;  // over the gun in the hand
constexpr Color kBrass = Color::FromHex(0xd4a017);
constexpr Color kFlashCore = Color::FromHex(0xfff3b0);
constexpr Color kMagazine = Color::FromHex(0x3d3d3d);
}  // namespace

void ShotEffectTemplates::Register() {
  Resources::RegisterBuilder("MuzzleFlashEffect", BuildMuzzleFlash);
  Resources::RegisterBuilder("ShellEffect", BuildShell);
  Resources::RegisterBuilder("MagazineEffect", BuildMagazine);
}

GameObject* ShotEffectTemplates::BuildMuzzleFlash(const TemplateContext& context) {
  DataReader data = context.Reader();
  const float size = data.FloatIn("size", 0.16f, 0.02f, 1.0f);  // world units across
  GameObject* root = GameObject::Create(context.name, context.parent);
  auto* player = root->AddComponent<EffectPlayer>();
  GameObject* flash = GameObject::Create("Flash", root);
  auto* sprite = flash->AddComponent<SpriteRenderer>(Sprite::Load("Art/Effects/Flash.svg", {size, size}), kFlashCore,
                                                     kGunEffectOrder);
  // The flash picture is animated by this pulse and the sparks by their own emitter, so the two
  // can be timed separately.
  player->pulses.push_back({sprite, 0.06f, {1.0f, 0.6f}, {1.0f, 0.0f}, kFlashCore});
  ParticleEmitter* sparks = player->AddEmitter("Sparks", kGunEffectOrder);
  sparks->burstCount = data.IntIn("sparks", 5, 0, 50);
  sparks->duration = 0.05f;
  sparks->lifetime = {0.05f, 0.12f};
  sparks->speed = {1.5f, 3.0f};
  sparks->direction = 0.0f;
  sparks->spread = 30.0f;
  sparks->startSize = {0.015f, 0.03f};
  sparks->sizeOverLife = {1.0f, 0.3f};
  sparks->startColor = kFlashCore;
  // Both ends are white and only the alpha falls from 1 to 0, so the sparks fade out instead of
  // vanishing at full strength.
  sparks->colorOverLife = {{0.0f, Color::White()}, {1.0f, Color{1.0f, 1.0f, 1.0f, 0.0f}}};
  return root;
}

GameObject* ShotEffectTemplates::BuildShell(const TemplateContext& context) {
  DataReader data = context.Reader();
  GameObject* root = GameObject::Create(context.name, context.parent);
  auto* player = root->AddComponent<EffectPlayer>();
  ParticleEmitter* shells = player->AddEmitter("Shells", kGunEffectOrder);
  shells->burstCount = data.IntIn("count", 1, 1, 12);
  shells->duration = 0.05f;
  // The longest life equals the 0.4 that RangeWeapon passes to PoolObjects::Spawn for its shells,
  // so consider the two values together.
  shells->lifetime = {0.35f, 0.4f};
  shells->speed = {0.8f, 1.4f};
  // Up and slightly backwards, after which gravity takes over: at speed 1.4 the upward part is
  // about 1.3, which a gravity of 7 uses up in roughly 0.19 seconds, near the middle of the
  // shell's life.
  shells->direction = 110.0f;
  shells->spread = 40.0f;
  shells->gravity = 7.0f;
  shells->startSize = {0.025f, 0.03f};
  shells->startColor = kBrass;
  // The range spans zero, so shells may spin either way.
  shells->angularVelocity = {-720.0f, 720.0f};
  return root;
}

GameObject* ShotEffectTemplates::BuildMagazine(const TemplateContext& context) {
  DataReader data = context.Reader();
  const float seconds = data.FloatIn("seconds", 0.8f, 0.1f, 5.0f);  // until it has fallen out of sight
  GameObject* root = GameObject::Create(context.name, context.parent);
  auto* player = root->AddComponent<EffectPlayer>();
  ParticleEmitter* magazine = player->AddEmitter("Magazine", kGunEffectOrder);
  magazine->burstCount = 1;
  magazine->duration = 0.05f;
  // Equal ends make the life exact, which lets the removal below be timed from the same value. At
  // the default 0.8 the particle is gone by 0.85 seconds, counting the 0.05 of emission, and the
  // root goes at 1.0.
  magazine->lifetime = {seconds, seconds};
  magazine->speed = {0.2f, 0.4f};
  magazine->direction = -90.0f;
  magazine->spread = 20.0f;
  magazine->gravity = 6.0f;
  magazine->startSize = {0.05f, 0.05f};
  magazine->startColor = kMagazine;
  magazine->angularVelocity = {-180.0f, 180.0f};
  // Not pooled: each copy goes by itself.
  Destroy(root, seconds + 0.2f);
  return root;
}
