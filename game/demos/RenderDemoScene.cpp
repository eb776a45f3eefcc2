/*
 * Builds a stage once from sprites and emitters, then leaves the motion to small components that
 * read the engine clock in their Update. Build places camera, rig, backdrop, figure, shooter and
 * fire around one shared height: the ground's top at y -1, where the figure, the barricade and the
 * fire stand. The shooter creates the hit emitters and the aim line at start, then spawns a tracer
 * object for each shot, and that object destroys itself. Sorting orders, from -100 for the sky to
 * 10000 for the tracers, settle what covers what.
 */
#include "game/demos/RenderDemoScene.h"

#include <cmath>
#include <memory>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/CameraRig.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TexturedStrip.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTheme.h"

namespace {
const Color kFigure = Color::FromHex(0xece8e1);
const Color kAccent = Color::FromHex(0x2ec4b6);

// Position and rotation are local, so a child's offset is measured from its parent and the child
// follows when the parent turns. The renderer is returned so that callers can set a draw mode or
// hang a further part on its object.
SpriteRenderer* Place(const std::shared_ptr<Sprite>& sprite, Color color, int order, Vector2 at,
                      GameObject* parent = nullptr, float rotation = 0.0f) {
  GameObject* o = GameObject::Create("Sprite", parent);
  o->transform()->SetLocalPosition({at.x, at.y});
  o->transform()->SetLocalRotation(rotation);
  return o->AddComponent<SpriteRenderer>(sprite, color, order);
}

// One tracer: a strip from the muzzle to the hit point that shows the sheet's four frames
// one after another, then goes.
class DemoTracer : public Component {
 public:
  // Must run before the first Update, which uses strip_ without a check. The object sits at the
  // midpoint of the shot because the strip extends half its length to either side.
  void Setup(Vector2 from, Vector2 to) {
    const Vector2 d = to - from;
    const float length = d.Magnitude();
    transform()->SetPosition(from + d * 0.5f);
    // The strip's length lies along its own up axis, hence the 90 degrees taken off: a shot
    // straight to the right has angle 0 and turns the strip by -90.
    transform()->SetRotation(std::atan2(d.y, d.x) * Mathf::kRad2Deg - 90.0f);
    strip_ = gameObject()->AddComponent<TexturedStrip>();
    strip_->texture = Sprite::Load("Art/Effects/Tracer.svg");
    strip_->width = 0.189f;
    strip_->length = length;
    // The texture is scaled with the distance, so its detail keeps one size: a shot of 4 units
    // gets 0.5, one of 8 units gets 1.
    strip_->textureScale = {1.0f, length / 8.0f};
    strip_->textureRect = {0.0f, 0.0f, 16.0f, 256.0f};
    strip_->sortingOrder = 10000;
  }

 protected:
  void Update() override {
    timer_ -= Time::deltaTime;
    // A loop, so a long frame skips sheet frames instead of slowing the tracer. With a delta of
    // 0.05 the timer goes from 0.016 to -0.034, three steps bring it to 0.014, and frame 3 shows.
    // The whole life is 4 x 0.016 = 0.064 seconds.
    while (timer_ < 0.0f) {
      timer_ += 0.016f;
      if (++frame_ >= 4) {
        Destroy(gameObject());
        return;
      }
      strip_->textureRect.x = 16.0f * static_cast<float>(frame_);
    }
  }

 private:
  TexturedStrip* strip_ = nullptr;
  float timer_ = 0.016f;
  int frame_ = 0;
};

ParticleEmitter* BloodSpray(GameObject* o) {
  auto* fx = o->AddComponent<ParticleEmitter>();
  // Silent until Play is called, so nothing sprays at the origin before the first hit.
  fx->playOnEnable = false;
  fx->burstCount = 10;
  fx->duration = 0.05f;
  fx->lifetime = {0.3f, 0.6f};
  fx->speed = {0.8f, 1.8f};
  fx->direction = 20.0f;
  fx->spread = 70.0f;
  fx->gravity = 6.0f;
  fx->startSize = {0.03f, 0.06f};
  fx->sizeOverLife = {1.0f, 0.4f};
  fx->startColor = Color::FromHex(0xa4161a);
  fx->sortingOrder = 50;
  return fx;
}

// Fires at the stage every quarter second: a tracer, a spark and blood where it lands,
// and an aim line following the target.
class DemoShooter : public Component {
 public:
  Vector2 muzzle = {-2.25f, -0.42f};

 protected:
  void OnStart() override {
    // Both emitters sit on this one object, so they share a transform and a shot moves them
    // together.
    GameObject* hit = GameObject::Create("Hit");
    blood_ = BloodSpray(hit);
    sparks_ = hit->AddComponent<ParticleEmitter>();
    sparks_->playOnEnable = false;
    sparks_->burstCount = 6;
    sparks_->duration = 0.05f;
    sparks_->lifetime = {0.1f, 0.25f};
    sparks_->speed = {1.5f, 3.0f};
    sparks_->direction = 180.0f;
    sparks_->spread = 120.0f;
    sparks_->startSize = {0.02f, 0.035f};
    sparks_->startColor = Color::FromHex(0xfff3b0);
    sparks_->colorOverLife = {{0.0f, Color::White()}, {1.0f, Color::FromHex(0xffb703).WithAlpha(0.0f)}};
    sparks_->sortingOrder = 60;
    GameObject* aim = GameObject::Create("AimLine");
    line_ = aim->AddComponent<LineRenderer>();
    line_->SetWidth(0.012f);
    line_->startColor = kAccent.WithAlpha(0.8f);
    line_->endColor = kAccent.WithAlpha(0.0f);
    line_->sortingOrder = 40;
  }
  void Update() override {
    const float t = Time::time;
    // The two sines run at different speeds, so the aim wanders instead of tracing a line. x stays
    // within 0.5 to 2.3 and y within -0.9 to -0.2.
    const Vector2 target{1.4f + std::sin(t * 0.7f) * 0.9f, -0.55f + std::sin(t * 1.9f) * 0.35f};
    line_->SetPositions({{muzzle.x, muzzle.y, 0.0f}, {target.x, target.y, 0.0f}});
    cooldown_ -= Time::deltaTime;
    if (cooldown_ > 0.0f) return;
    // Set, not added to, so a long frame gives one shot and no burst to catch up. The cooldown
    // starts at 0, which makes the first Update fire at once.
    cooldown_ = 0.25f;
    // The hit lands up to 0.1 to the right of and above the aimed point, so successive tracers
    // don't overlap exactly.
    const Vector2 hit = target + Vector2{Random::Range(0.0f, 0.1f), Random::Range(0.0f, 0.1f)};
    GameObject* tracer = GameObject::Create("Tracer");
    tracer->AddComponent<DemoTracer>()->Setup(muzzle, hit);
    blood_->transform()->SetPosition({hit.x, hit.y});
    blood_->Play();
    sparks_->transform()->SetPosition({hit.x, hit.y});
    sparks_->Play();
  }

 private:
  ParticleEmitter* blood_ = nullptr;
  ParticleEmitter* sparks_ = nullptr;
  LineRenderer* line_ = nullptr;
  float cooldown_ = 0.0f;
};

// Sways the figure's limbs as a walk would.
class DemoWalk : public Component {
 public:
  // Upper segments, filled in by BuildFigure. An empty entry is skipped.
  Transform* legs[2] = {nullptr, nullptr};
  Transform* arms[2] = {nullptr, nullptr};

 protected:
  void Update() override {
    const float s = std::sin(Time::time * 6.0f);
    for (int i = 0; i < 2; ++i) {
      // The sides swing in opposition, and each arm against the leg of the same index: at s = 1
      // leg 0 is at 25 degrees, leg 1 at -25, arm 0 at -15 and arm 1 at 15.
      const float side = i == 0 ? 1.0f : -1.0f;
      if (legs[i] != nullptr) legs[i]->SetLocalRotation(25.0f * s * side);
      if (arms[i] != nullptr) arms[i]->SetLocalRotation(-15.0f * s * side);
    }
  }
};

// Gives the rig's noise a short burst every three seconds.
class DemoShake : public Component {
 protected:
  void Update() override {
    // Needs a CameraNoise on the same object, since the result isn't checked; Build adds it to the
    // rig before this component.
    auto* noise = GetComponent<CameraNoise>();
    const float phase = std::fmod(Time::time, 3.0f);
    // On for the last 0.4 seconds of each three: at time 5.7 the phase is 2.7 and the noise runs,
    // at 6.1 it is 0.1 and both gains are zero.
    const bool on = phase > 2.6f;
    noise->amplitudeGain = on ? 1.0f : 0.0f;
    noise->frequencyGain = on ? 12.0f : 0.0f;
  }
};

void BuildFigure(Vector2 feet) {
  GameObject* root = GameObject::Create("Figure");
  root->transform()->SetPosition({feet.x, feet.y});
  auto limb = Sprite::Capsule({0.05f, 0.27f});
  // The pivot near the top makes a segment turn about its joint. It leaves 0.9 x 0.27 = 0.243
  // below the joint, so the lower segment, hung at -0.24, starts where the upper one ends. The
  // eight limb segments share this sprite.
  limb->pivot = {0.5f, 0.9f};
  auto* walk = root->AddComponent<DemoWalk>();
  for (int i = 0; i < 2; ++i) {
    // Orders put the legs (20) behind the body (21), and the arms (22), head (23) and band (24) in
    // front of it.
    walk->legs[i] = Place(limb, kFigure, 20, {0.0f, 0.5f}, root)->transform();
    Place(limb, kFigure, 20, {0.0f, -0.24f}, walk->legs[i]->gameObject());
    walk->arms[i] = Place(limb, kFigure, 22, {0.0f, 0.85f}, root)->transform();
    // The elbow's bend is set once here; DemoWalk turns the upper segments, and the forearms are
    // carried along.
    Place(limb, kFigure, 22, {0.0f, -0.24f}, walk->arms[i]->gameObject(), i == 0 ? 40.0f : -20.0f);
  }
  Place(Sprite::Capsule({0.06f, 0.4f}), kFigure, 21, {0.0f, 0.68f}, root);
  Place(Sprite::Circle(0.18f), kFigure, 23, {0.0f, 0.98f}, root);
  Place(Sprite::Rect({0.19f, 0.035f}), kAccent, 24, {0.0f, 1.0f}, root);
}
}  // namespace

void RenderDemoScene::Build() {
  GameObject* camera = GameObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  camera->transform()->SetPosition({0.0f, 0.2f, -10.0f});
  auto* cam = camera->AddComponent<Camera>();
  cam->backgroundColor = Color::FromHex(0x18202e);
  GameObject* rig = GameObject::Create("Rig");
  rig->transform()->SetPosition({0.0f, 0.2f});
  // Half the visible height: with the rig at y 0.2 the view runs from -1.5 to 1.9.
  rig->AddComponent<CameraRig>()->lens.orthographicSize = 1.7f;
  rig->AddComponent<CameraNoise>();
  rig->AddComponent<DemoShake>();

  Place(Sprite::FromSvg("<svg xmlns='http://www.w3.org/2000/svg' width='8' height='256'>"
                        "<defs><linearGradient id='g' x1='0%' y1='0%' x2='0%' y2='100%'>"
                        "<stop offset='0' stop-color='#18202e'/><stop offset='1' stop-color='#33415a'/>"
                        "</linearGradient></defs><rect width='8' height='256' fill='url(#g)'/></svg>",
                        {9.0f, 3.2f}),
        Color::White(), -100, {0.0f, 0.45f});
  for (int i = 0; i < 7; ++i) {
    const float x = -4.0f + static_cast<float>(i) * 1.3f;
    // Hills 1.6 wide stand 1.3 apart, so neighbours overlap by 0.3; alternate colours and orders
    // keep their outlines readable. For i = 4 the place is x 1.2, y -0.75, order -90.
    Place(Sprite::Capsule({1.6f, 0.9f}), Color::FromHex(i % 2 == 0 ? 0x26324a : 0x2e3b55), -90 + i % 2,
          {x, -0.85f + 0.1f * static_cast<float>(i % 3)});
  }
  SpriteRenderer* ground = Place(Sprite::Rect({1.0f, 1.0f}), Color::FromHex(0x2a2622), -50, {0.0f, -2.0f});
  // Tiled repeats the unit square over 10 by 2 units. Centred at y -2, the ground's top comes out
  // at -1.
  ground->drawMode = SpriteDrawMode::Tiled;
  ground->size = {10.0f, 2.0f};
  Place(Sprite::Rect({10.0f, 0.04f}), Color::FromHex(0x3a342d), -49, {0.0f, -1.02f});

  SpriteRenderer* panel =
      Place(Sprite::RoundedRect({0.6f, 0.6f}, 0.16f), Color::FromHex(0x10141c).WithAlpha(0.88f), 100, {0.0f, 1.45f});
  // Sliced stretches the middle and keeps the corners round. The height of 0.36 still leaves room
  // for two corner radii of 0.16.
  panel->drawMode = SpriteDrawMode::Sliced;
  panel->size = {2.4f, 0.36f};
  // Its caption, on the interface canvas: the lens (1.7) puts the panel's centre 143 and its
  // height 114 reference pixels from the top at every aspect.
  RectTransform* canvas = Ui::CreateCanvas("Demo Canvas", 0);
  const UiTheme& theme = UiTheme::Current();
  Text* caption = Ui::CreateText("Caption", canvas, "Sprites · tracers · particles · shake    Esc: back",
                                 theme.smallSize, theme.textSecondary);
  RectTransform* rt = caption->rectTransform();
  rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  rt->SetPivot({0.5f, 0.5f});
  // The view's top is 1.9 and the panel's centre 1.45, so the gap is 0.45 of 3.4 units, which is
  // 143 at a reference height of 1080; the panel's 0.36 gives 114 the same way. Change these with
  // the lens or the panel.
  rt->SetAnchoredPosition({0.0f, -143.0f});
  rt->SetSizeDelta({740.0f, 114.0f});

  // The barricade: planks and metal bands.
  for (int i = 0; i < 3; ++i) {
    // Planks 0.1 wide at steps of 0.1 touch without a gap, and a height of 0.8 centred at -0.6
    // stands them on the ground.
    Place(Sprite::Rect({0.1f, 0.8f}), Color::FromHex(i % 2 == 0 ? 0x8d6e63 : 0x6d4c41), 30,
          {-1.8f + 0.1f * static_cast<float>(i), -0.6f});
  }
  for (int i = 0; i < 2; ++i)
    Place(Sprite::Rect({0.34f, 0.04f}), Color::FromHex(0x9e9e9e), 31, {-1.7f, -0.85f + 0.45f * i});

  BuildFigure({-2.4f, -1.0f});
  GameObject::Create("Shooter")->AddComponent<DemoShooter>();

  GameObject* fire = GameObject::Create("Fire");
  fire->transform()->SetPosition({2.4f, -0.95f});
  auto* flames = fire->AddComponent<ParticleEmitter>();
  flames->sprite = Sprite::Load("Art/Effects/SoftDot.svg", {1.0f, 1.0f});
  // No burst, just a steady stream: 40 a second living 0.4 to 0.8 seconds keeps about 24 flames in
  // the air.
  flames->burstCount = 0;
  flames->rateOverTime = 40.0f;
  flames->looping = true;
  flames->lifetime = {0.4f, 0.8f};
  flames->speed = {0.3f, 0.6f};
  flames->spread = 25.0f;
  flames->emitRadius = 0.08f;
  flames->startSize = {0.12f, 0.2f};
  flames->sizeOverLife = {1.0f, 0.3f};
  flames->colorOverLife = {{0.0f, Color::FromHex(0xffba08)},
                           {0.5f, Color::FromHex(0xf48c06)},
                           {1.0f, Color::FromHex(0xdc2f02).WithAlpha(0.0f)}};
  flames->sortingOrder = 70;
  auto* smoke = GameObject::Create("Smoke", fire)->AddComponent<ParticleEmitter>();
  smoke->sprite = flames->sprite;
  smoke->burstCount = 0;
  smoke->rateOverTime = 8.0f;
  smoke->looping = true;
  smoke->lifetime = {1.5f, 2.2f};
  smoke->speed = {0.25f, 0.4f};
  smoke->spread = 20.0f;
  smoke->startSize = {0.2f, 0.3f};
  smoke->sizeOverLife = {1.0f, 2.5f};
  smoke->startColor = Color::FromHex(0x4a4e69);
  // Smoke fades in over the first fifth of its life, so puffs don't pop into view inside the
  // flames, and is clear again by its end.
  smoke->colorOverLife = {{0.0f, Color::White().WithAlpha(0.0f)},
                          {0.2f, Color::White().WithAlpha(0.6f)},
                          {1.0f, Color::White().WithAlpha(0.0f)}};
  smoke->sortingOrder = 65;
}
