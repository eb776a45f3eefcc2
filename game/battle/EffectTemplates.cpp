/*
 * Builds three battle effects in code and registers a builder for each under a name. A builder
 * makes a root object with an EffectPlayer and hangs child emitters on it; the explosion adds
 * pulsing sprites as well. Values that may vary are read through the context's data reader, and
 * the rest is fixed here. Nothing is played while building: the emitters are made through the
 * player, which lists them and starts them later.
 */
#include "game/battle/EffectTemplates.h"

#include <string>

#include "engine/render/ParticleEmitter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "game/battle/EffectPlayer.h"

namespace {
constexpr int kEffectOrder = 95;  // over the enemies' figures, under the tracers
constexpr Color kFireYellow = Color::FromHex(0xffba08);
constexpr Color kFireOrange = Color::FromHex(0xf48c06);
constexpr Color kFireRed = Color::FromHex(0xdc2f02);
constexpr Color kSmoke = Color::FromHex(0x4a4e69);
constexpr Color kBlood = Color::FromHex(0xa4161a);

// Keeps red, green and blue and clears only alpha, so a particle that blends towards it fades out
// in its own hue instead of darkening.
Color Faded(Color c) { return {c.r, c.g, c.b, 0.0f}; }

// Adds a sprite child and lists it with the player, which from then on sets its scale and colour
// each frame. The white given here is the pulse's base colour, so only the alpha varies while it
// runs.
void Pulse(GameObject* root, const char* name, EffectPlayer* player, std::shared_ptr<Sprite> sprite, float seconds,
           Vector2 scale, Vector2 alpha, int order) {
  GameObject* o = GameObject::Create(name, root);
  auto* s = o->AddComponent<SpriteRenderer>(std::move(sprite), Color::White(), order);
  player->pulses.push_back({s, seconds, scale, alpha, Color::White()});
}
}  // namespace

void EffectTemplates::Register() {
  Resources::RegisterBuilder("ExplosionEffect", BuildExplosion);
  Resources::RegisterBuilder("FireEffect", BuildFire);
  Resources::RegisterBuilder("SprayEffect", BuildSpray);
}

GameObject* EffectTemplates::BuildExplosion(const TemplateContext& context) {
  DataReader data = context.Reader();
  const float size = data.FloatIn("size", 1.2f, 0.1f, 5.0f);  // diameter of the ring at its widest, world units
  GameObject* root = GameObject::Create(context.name, context.parent);
  auto* player = root->AddComponent<EffectPlayer>();
  // The sprite is loaded at full size, so the end scale of 1.0 is the widest ring: at size 1.2 it
  // grows from 0.18 to 1.2 units. The layers, from the back, are smoke 95, ring 96, sparks 97 and
  // flash 98.
  Pulse(root, "Ring", player, Sprite::Load("Art/Effects/ShockRing.svg", {size, size}), 0.35f, {0.15f, 1.0f},
        {0.9f, 0.0f}, kEffectOrder + 1);
  Pulse(root, "Flash", player, Sprite::Load("Art/Effects/Flash.svg", {size * 0.9f, size * 0.9f}), 0.18f, {0.6f, 1.0f},
        {1.0f, 0.0f}, kEffectOrder + 3);

  ParticleEmitter* sparks = player->AddEmitter("Sparks", kEffectOrder + 2);
  sparks->burstCount = data.IntIn("sparks", 14, 0, 100);
  sparks->duration = 0.1f;
  sparks->lifetime = {0.2f, 0.45f};
  // Speeds follow the size so that the sparks keep pace with a larger ring: 1.2 gives 1.8 to 3.84.
  sparks->speed = {size * 1.5f, size * 3.2f};
  sparks->spread = 360.0f;
  sparks->gravity = 3.0f;
  sparks->drag = 1.5f;
  sparks->startSize = {0.03f, 0.06f};
  sparks->sizeOverLife = {1.0f, 0.3f};
  sparks->startColor = Color::White();
  sparks->colorOverLife = {{0.0f, kFireYellow}, {0.5f, kFireOrange}, {1.0f, Faded(kFireRed)}};

  ParticleEmitter* smoke = player->AddEmitter("Smoke", kEffectOrder);
  smoke->sprite = Sprite::Load("Art/Effects/SoftDot.svg", {0.5f, 0.5f});
  smoke->burstCount = data.IntIn("smoke", 8, 0, 100);
  smoke->duration = 0.1f;
  smoke->lifetime = {0.8f, 1.6f};
  smoke->speed = {0.2f, size * 0.6f};
  smoke->spread = 360.0f;
  smoke->emitRadius = size * 0.15f;
  smoke->gravity = -0.4f;  // it rises
  smoke->drag = 1.2f;
  smoke->startSize = {0.25f, 0.45f};
  smoke->sizeOverLife = {0.6f, 1.0f};
  smoke->startColor = kSmoke;
  // The tint is in startColor, so this curve stays white and changes alpha alone.
  smoke->colorOverLife = {{0.0f, Color{1.0f, 1.0f, 1.0f, 0.8f}}, {1.0f, Color{1.0f, 1.0f, 1.0f, 0.0f}}};
  smoke->angularVelocity = {-40.0f, 40.0f};
  return root;
}

GameObject* EffectTemplates::BuildFire(const TemplateContext& context) {
  DataReader data = context.Reader();
  const float size = data.FloatIn("size", 0.14f, 0.02f, 1.0f);  // a tongue's height at birth, world units
  GameObject* root = GameObject::Create(context.name, context.parent);
  auto* player = root->AddComponent<EffectPlayer>();
  ParticleEmitter* flames = player->AddEmitter("Flames", kEffectOrder + 1);
  flames->sprite = Sprite::Load("Art/Effects/Flame.svg", {size * 0.67f, size});
  flames->burstCount = 3;
  // A burning figure needs a steady flame, so this loops at a rate, while the emitters of the
  // explosion and the spray set only a burst.
  flames->looping = true;
  flames->duration = 1.0f;
  flames->rateOverTime = data.FloatIn("rate", 22.0f, 1.0f, 200.0f);
  flames->lifetime = {0.25f, 0.5f};
  flames->speed = {0.25f, 0.6f};
  flames->spread = 30.0f;
  flames->emitRadius = size * 0.5f;
  flames->gravity = -1.5f;  // it rises
  flames->startSize = {size * 0.7f, size};
  flames->sizeOverLife = {1.0f, 0.3f};
  flames->startColor = Color::White();
  flames->colorOverLife = {{0.0f, kFireYellow}, {0.45f, kFireOrange}, {1.0f, Faded(kFireRed)}};
  flames->worldSpace = false;  // the tongues stay on the burning figure as it walks
  ParticleEmitter* smoke = player->AddEmitter("Smoke", kEffectOrder);
  smoke->sprite = Sprite::Load("Art/Effects/SoftDot.svg", {0.5f, 0.5f});
  smoke->burstCount = 0;
  smoke->looping = true;
  smoke->duration = 1.0f;
  smoke->rateOverTime = 5.0f;
  smoke->lifetime = {0.5f, 0.9f};
  smoke->speed = {0.2f, 0.4f};
  smoke->spread = 25.0f;
  smoke->startSize = {size, size * 1.5f};
  smoke->sizeOverLife = {0.7f, 1.2f};
  smoke->startColor = kSmoke;
  smoke->colorOverLife = {{0.0f, Color{1.0f, 1.0f, 1.0f, 0.5f}}, {1.0f, Color{1.0f, 1.0f, 1.0f, 0.0f}}};
  return root;
}

GameObject* EffectTemplates::BuildSpray(const TemplateContext& context) {
  DataReader data = context.Reader();
  GameObject* root = GameObject::Create(context.name, context.parent);
  auto* player = root->AddComponent<EffectPlayer>();
  ParticleEmitter* drops = player->AddEmitter("Drops", kEffectOrder);
  drops->burstCount = data.IntIn("count", 10, 1, 100);
  drops->duration = 0.05f;
  drops->lifetime = {0.3f, 0.6f};
  drops->speed = {0.8f, 1.8f};
  drops->direction = data.FloatIn("direction", 20.0f, -360.0f, 360.0f);
  drops->spread = 70.0f;
  drops->gravity = 6.0f;
  drops->startSize = {0.03f, 0.055f};
  drops->sizeOverLife = {1.0f, 0.5f};
  // The colour from the data goes here and the life curve below is white, so whatever colour is
  // chosen fades out without shifting in hue.
  drops->startColor = data.Colour("colour", kBlood);
  drops->colorOverLife = {{0.0f, Color::White()}, {1.0f, Color{1.0f, 1.0f, 1.0f, 0.0f}}};
  return root;
}
