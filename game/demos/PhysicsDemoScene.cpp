/*
 * Fills a field with jointed stick figures that fall onto a ground box, while a sweeping ray
 * pushes them and a click tears parts off. A figure comes from one constant bone table: each bone
 * becomes an object with a body and a collider, nested under its parent bone and hinged to it. The
 * director finds figures only through physics queries by layer, so it keeps no list of them. The
 * builders can leave out the sprites and still make the same bodies and colliders. Shared sprites
 * and reported layer names live in statics that a process reset clears.
 */
#include "game/demos/PhysicsDemoScene.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Console.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/ProcessReset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTheme.h"

namespace {
constexpr Color kSky = Color::FromHex(0x33415a);
constexpr Color kGround = Color::FromHex(0x2a2622);
constexpr Color kGroundEdge = Color::FromHex(0x3a342d);
constexpr Color kBody = Color::FromHex(0x1d1a1c);
constexpr Color kEye = Color::FromHex(0xe63946);
constexpr Color kFlow = Color::FromHex(0x6a040f);
constexpr Color kTracerCore = Color::FromHex(0xfff3b0);
constexpr Color kTracerEdge = Color::FromHex(0xffb703);

enum class PartShape { Box, Capsule, Circle };

// A parent must stand earlier in the table than its children, because the builder looks up the
// parent's finished object by index. Centres and joints are all measured from the feet, not from
// the parent, so moving one bone does not shift the numbers of those below it.
struct Bone {
  const char* name;
  int parent;  // index in the skeleton, -1 for the root bone
  PartShape shape;
  Vector2 center;  // standing pose, relative to the feet
  Vector2 size;
  Vector2 joint;       // where the hinge to the parent sits, relative to the feet
  // A forearm's 0 to 150 lets the elbow bend only forwards, and a shin's -140 to 0 lets the knee
  // bend only backwards.
  float lower, upper;  // hinge limits, degrees
  float mass;          // kilograms
  bool detachable;
};

// Facing right; counter-clockwise angles swing a hanging limb's end forwards.
constexpr Bone kSkeleton[] = {
    {"Torso", -1, PartShape::Capsule, {0.0f, 0.66f}, {0.12f, 0.40f}, {}, 0, 0, 4.0f, false},
    {"Head", 0, PartShape::Circle, {0.0f, 0.96f}, {0.18f, 0.18f}, {0.0f, 0.87f}, -40, 40, 1.0f, true},
    {"UpperArmBack", 0, PartShape::Capsule, {-0.01f, 0.70f}, {0.05f, 0.27f}, {-0.01f, 0.83f}, -150, 150, 0.6f, true},
    {"ForearmBack", 2, PartShape::Capsule, {-0.01f, 0.45f}, {0.05f, 0.26f}, {-0.01f, 0.57f}, 0, 150, 0.5f, true},
    {"UpperArmFront", 0, PartShape::Capsule, {0.01f, 0.70f}, {0.05f, 0.27f}, {0.01f, 0.83f}, -150, 150, 0.6f, true},
    {"ForearmFront", 4, PartShape::Capsule, {0.01f, 0.45f}, {0.05f, 0.26f}, {0.01f, 0.57f}, 0, 150, 0.5f, true},
    {"ThighBack", 0, PartShape::Capsule, {-0.01f, 0.34f}, {0.06f, 0.27f}, {-0.01f, 0.46f}, -30, 110, 1.2f, true},
    {"ShinBack", 6, PartShape::Capsule, {-0.01f, 0.11f}, {0.06f, 0.25f}, {-0.01f, 0.22f}, -140, 0, 0.9f, true},
    {"ThighFront", 0, PartShape::Capsule, {0.01f, 0.34f}, {0.06f, 0.27f}, {0.01f, 0.46f}, -30, 110, 1.2f, true},
    {"ShinFront", 8, PartShape::Capsule, {0.01f, 0.11f}, {0.06f, 0.25f}, {0.01f, 0.22f}, -140, 0, 0.9f, true},
};

// Sprites are shared by every figure (one raster each).
struct FigureArt {
  // Drawn 0.07 wide while the torso's collider is 0.12 wide, so a ray can stop slightly outside
  // the visible body.
  std::shared_ptr<Sprite> torso = Sprite::Capsule({0.07f, 0.42f});
  std::shared_ptr<Sprite> head = Sprite::Circle(0.18f);
  std::shared_ptr<Sprite> eye = Sprite::Circle(0.035f);
  std::shared_ptr<Sprite> arm = Sprite::Capsule({0.05f, 0.28f});
  std::shared_ptr<Sprite> leg = Sprite::Capsule({0.055f, 0.28f});
  std::shared_ptr<Sprite> dot = Sprite::Circle(0.07f);
};

// The named layer of the layer table; the default layer (0), reported once per name, when
// the table has no such layer (a damaged or edited layer file).
int DemoLayer(const char* name) {
  static std::set<std::string> reported;
  // A static's initialiser runs once, so the reset hook is registered a single time however often
  // a layer is looked up.
  static const bool registered = ProcessReset::Register("PhysicsDemoScene layers", [] { reported.clear(); });
  (void)registered;
  const int layer = LayerMask::NameToLayer(name);
  if (layer >= 0) return layer;
  // The insert succeeds only for a new name. Without this the director, which looks its layers up
  // every frame, would repeat the warning every frame.
  if (reported.insert(name).second) {
    Console::Warning(std::string("Physics demo: no physics layer is named \"") + name +
                     "\"; the default layer is used");
  }
  return 0;
}

LayerMask DemoMask(std::initializer_list<const char*> names) {
  std::uint32_t bits = 0;
  // One bit a layer: layer 8 gives 256. A missing name falls back to layer 0 and sets bit 1, so
  // the query then looks at the default layer instead of at nothing.
  for (const char* name : names) bits |= 1u << DemoLayer(name);
  return LayerMask(bits);
}

FigureArt& Art() {
  static std::unique_ptr<FigureArt> art;
  static const bool registered = ProcessReset::Register("PhysicsDemoScene art", [] { art.reset(); });
  (void)registered;
  // Made at first use, and again at the first use after a reset, which also ends the life of the
  // reference returned earlier.
  if (!art) art = std::make_unique<FigureArt>();
  return *art;
}

// Sweeps a ray over the field, draws it to what it hits and nudges the hit part now and
// then; a click tears off the limb under the pointer.
class PhysicsDemoDirector : public Component {
 public:
  Vector2 origin{-3.7f, 0.3f};
  float range = 9.0f;
  // Build sets both pointers after adding the component. The line is on the director's own object
  // and the marker is its child, so they share its lifetime; Update skips either one while it is
  // null.
  LineRenderer* beam = nullptr;
  GameObject* marker = nullptr;

 protected:
  void Update() override {
    const float t = static_cast<float>(Time::timeAsDouble);
    // The angle swings between -36 and -8 degrees, so the ray always points downwards; one full
    // sweep takes 2π/0.9, about 7 seconds.
    const float angle = (-22.0f + 14.0f * std::sin(t * 0.9f)) * Mathf::kDeg2Rad;
    const Vector2 dir{std::cos(angle), std::sin(angle)};
    const RaycastHit2D hit = Physics2D::Raycast(origin, dir, range, DemoMask({"Ragdoll", "Ground"}));
    // A miss is possible: the origin is 1.3 above the demo's ground, and at -8 degrees the ground
    // lies about 9.3 along the ray, past its range of 9. The line is then drawn to its full
    // length.
    const Vector2 end = hit ? hit.point : origin + dir * range;
    if (beam != nullptr) beam->SetPositions({{origin.x, origin.y, 0.0f}, {end.x, end.y, 0.0f}});
    if (marker != nullptr) {
      marker->SetActive(static_cast<bool>(hit));
      marker->transform()->SetPosition({end.x, end.y, 0.0f});
    }
    shotTimer_ -= Time::deltaTime;
    // The ground is built without a rigid body, so it stops the ray but is not pushed and does not
    // restart the timer. The timer keeps falling between hits, so a part met after a pause of 0.4
    // seconds or more is pushed at once.
    if (hit && hit.rigidbody != nullptr && shotTimer_ <= 0.0f) {
      shotTimer_ = 0.4f;
      hit.rigidbody->AddForceAtPosition(dir * 2.5f, hit.point, ForceMode2D::Impulse);
    }
    if (Input::GetPointerDown()) Detach(Camera::PointerWorldPosition());
  }

 private:
  // Of the parts under the pointer, the nearest limb still attached; else the nearest part.
  static void Detach(Vector2 at) {
    RigidBody2D* body = nullptr;
    float best = 0.0f;
    for (Collider2D* part : Physics2D::OverlapCircleAll(at, 0.06f, DemoMask({"Ragdoll"}))) {
      RigidBody2D* candidate = part->attachedRigidbody();
      if (candidate == nullptr) continue;
      const auto* joint = candidate->GetComponent<HingeJoint2D>();
      const bool attached = joint != nullptr && joint->enabled() && candidate->gameObject()->CompareTag("DETACHABLE");
      // The 100 taken off puts any attached limb ahead of the torso and of loose parts, as
      // distances here are far smaller. A limb 0.12 away scores -99.88 and wins over a torso 0.02
      // away, which scores 0.02; among limbs the nearer one still wins.
      const float score = Vector2::Distance(candidate->worldCenterOfMass(), at) - (attached ? 100.0f : 0.0f);
      // The first candidate is taken whatever its score; a loose part's positive score would never
      // beat the starting 0.
      if (body == nullptr || score < best) {
        body = candidate;
        best = score;
      }
    }
    if (body == nullptr) return;
    auto* hinge = body->GetComponent<HingeJoint2D>();
    Vector2 push{Random::Range(-1.5f, 1.5f), Random::Range(2.5f, 4.0f)};
    // The other branch takes the torso, which has no hinge, and also a limb torn off earlier,
    // whose hinge is still there but disabled.
    if (hinge != nullptr && hinge->enabled()) {
      // Only this hinge is released, so the bones below stay attached: tearing off an upper arm
      // takes its forearm along. Disabling it, not removing it, is what marks the limb as loose
      // for the next click.
      hinge->SetEnabled(false);
      if (auto* sprite = body->GetComponent<SpriteRenderer>()) sprite->color = kFlow;
    } else {
      push *= 2.0f;  // the torso: knock the whole figure
    }
    // Scaling by mass makes the push a change of speed: a free 0.5 kg forearm and a free 4 kg body
    // would gain the same velocity from it.
    body->AddForce(push * body->mass(), ForceMode2D::Impulse);
  }

  float shotTimer_ = 0.0f;
};

GameObject* AddSprite(GameObject* o, const std::shared_ptr<Sprite>& sprite, Color color, int order) {
  o->AddComponent<SpriteRenderer>(sprite, color, order);
  return o;
}
}  // namespace

GameObject* PhysicsDemoScene::BuildGround(float top, float width, bool withSprites) {
  GameObject* ground = GameObject::Create("Ground");
  ground->SetLayer(DemoLayer("Ground"));
  // The box is 2 high, so its centre goes 1 below the requested top: a top of -1 puts the centre
  // at -2 and the upper face at -1.
  ground->transform()->SetPosition({0.0f, top - 1.0f, 0.0f});
  ground->AddComponent<BoxCollider2D>(Vector2{width, 2.0f});
  if (withSprites) {
    AddSprite(ground, Sprite::Rect({width, 2.0f}), kGround, -10);
    GameObject* edge = GameObject::Create("Edge", ground);
    // Set as a world position although the strip is a child of the ground. At 0.04 high and
    // centred 0.02 below the top, its upper side is flush with the ground's.
    edge->transform()->SetPosition({0.0f, top - 0.02f, 0.0f});
    AddSprite(edge, Sprite::Rect({width, 0.04f}), kGroundEdge, -9);
  }
  return ground;
}

GameObject* PhysicsDemoScene::BuildFigure(Vector2 feet, float tiltDegrees, bool withSprites) {
  const int layer = DemoLayer("Ragdoll");
  GameObject* root = GameObject::Create("Figure");
  root->transform()->SetPosition({feet.x, feet.y, 0.0f});
  // The root is placed and tilted before any bone exists, so the bones can be given standing-pose
  // offsets and the whole figure comes out turned about its feet.
  root->transform()->SetLocalRotation(tiltDegrees);
  root->SetLayer(layer);
  GameObject* parts[std::size(kSkeleton)] = {};
  for (std::size_t i = 0; i < std::size(kSkeleton); ++i) {
    const Bone& p = kSkeleton[i];
    GameObject* parent = p.parent < 0 ? root : parts[p.parent];
    const Vector2 parentCenter = p.parent < 0 ? Vector2{} : kSkeleton[p.parent].center;
    GameObject* o = GameObject::Create(p.name, parent);
    parts[i] = o;
    o->SetLayer(layer);
    o->SetTag(p.detachable ? "DETACHABLE" : "Untagged");
    // Turns feet-relative centres into an offset from the parent: a forearm at 0.45 under an upper
    // arm at 0.70 gets a local y of -0.25.
    const Vector2 local = p.center - parentCenter;
    o->transform()->SetLocalPosition({local.x, local.y, 0.0f});
    auto* body = o->AddComponent<RigidBody2D>();
    body->SetMass(p.mass);
    body->SetAngularDrag(0.5f);
    switch (p.shape) {
      case PartShape::Box:
        o->AddComponent<BoxCollider2D>(p.size);
        break;
      case PartShape::Circle:
        o->AddComponent<CircleCollider2D>(p.size.x * 0.5f);
        break;
      case PartShape::Capsule:
        o->AddComponent<CapsuleCollider2D>(p.size, CapsuleDirection2D::Vertical);
        break;
    }
    if (p.parent >= 0) {
      auto* hinge = o->AddComponent<HingeJoint2D>();
      // The hinge joins two bodies: this bone's, added above, and the parent's, added in an
      // earlier turn of the loop.
      hinge->SetConnectedBody(parts[p.parent]->GetComponent<RigidBody2D>());
      // The anchor is measured from the bone's own centre: for the head 0.87 - 0.96 = -0.09, the
      // bottom of its circle of radius 0.09.
      hinge->SetAnchor(p.joint - p.center);
      hinge->SetUseLimits(true);
      hinge->SetLimits({p.lower, p.upper});
    }
    if (withSprites) {
      FigureArt& art = Art();
      // The bone's name decides its drawing, so renaming one can change its depth and shade. Back
      // limbs draw at 1, torso and head at 2, front limbs at 3 and the eye at 4.
      const bool back = std::string(p.name).find("Back") != std::string::npos;
      const int order = back ? 1 : 3;
      // The root bone has a capsule collider but is sent to the Box case to get the torso's
      // sprite; as a capsule it would be drawn as a leg.
      switch (p.parent < 0 ? PartShape::Box : p.shape) {
        case PartShape::Box:
          AddSprite(o, art.torso, kBody, 2);
          break;
        case PartShape::Circle: {
          AddSprite(o, art.head, kBody, 2);
          GameObject* eye = GameObject::Create("Eye", o);
          eye->transform()->SetLocalPosition({0.04f, 0.015f, 0.0f});
          AddSprite(eye, art.eye, kEye, 4);
          break;
        }
        case PartShape::Capsule:
          // The width tells legs (0.06) from arms (0.05). Back limbs are blended a quarter towards
          // the sky colour, so they look further away.
          AddSprite(o, p.size.x > 0.055f ? art.leg : art.arm, back ? Color::Lerp(kBody, kSky, 0.25f) : kBody, order);
          break;
      }
    }
  }
  return root;
}

void PhysicsDemoScene::Build() {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform()->SetPosition({0.0f, 0.5f, -10.0f});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->orthographicSize = 2.2f;
  camera->backgroundColor = kSky;

  BuildGround(-1.0f, 30.0f, true);
  for (int i = 0; i < kFigureCount; ++i) {
    // Each figure gets its own slot and a random place in the first 60% of it, so the starts
    // spread evenly and neighbours stay at least 0.4 of a slot apart. With 20 figures a slot is
    // 0.33 wide and the shift at most about 0.2.
    const float x = -3.2f + 6.6f * (static_cast<float>(i) + Random::Range(0.0f, 0.6f)) / kFigureCount;
    // The feet start between -0.6 and 1.3, above the ground's top at -1, so the figures have a
    // fall ahead of them.
    const float y = -0.9f + Random::Range(0.3f, 2.2f);
    BuildFigure({x, y}, Random::Range(-40.0f, 40.0f), true);
  }

  GameObject* director = GameObject::Create("Director");
  auto* d = director->AddComponent<PhysicsDemoDirector>();
  GameObject* scanner = GameObject::Create("Scanner", director);
  // The origin is read once here: changing it later would move the ray but leave this dot behind.
  scanner->transform()->SetPosition({d->origin.x, d->origin.y, 0.0f});
  AddSprite(scanner, Sprite::Circle(0.16f), Color::FromHex(0x2ec4b6), 5);
  d->beam = director->AddComponent<LineRenderer>();
  d->beam->startWidth = 0.025f;
  d->beam->endWidth = 0.012f;
  d->beam->startColor = kTracerEdge;
  d->beam->endColor = kTracerCore;
  // Orders 5, 6 and 7 put the scanner, the beam and the hit mark in turn above the figures, whose
  // sprites go up to 4.
  d->beam->sortingOrder = 6;
  d->marker = GameObject::Create("Hit", director);
  AddSprite(d->marker, Art().dot, kTracerCore, 7);

  const UiTheme& theme = UiTheme::Current();
  RectTransform* canvas = Ui::CreateCanvas("Demo Canvas", 0);
  Text* hint = Ui::CreateText("Hint", canvas, "Click a figure to tear off a limb  ·  Esc: back to the launcher",
                              theme.smallSize, theme.textSecondary);
  RectTransform* rt = hint->rectTransform();
  // The anchors span the canvas's top edge, so a width delta of 0 means the full width. With the
  // pivot at the top, the text covers 24 to 72 below that edge.
  rt->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  rt->SetPivot({0.5f, 1.0f});
  rt->SetAnchoredPosition({0.0f, -24.0f});
  rt->SetSizeDelta({0.0f, 48.0f});
}
