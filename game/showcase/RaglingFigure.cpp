/*
 * Builds a stick figure from a constant table of parts, once as a bare animated skeleton and once
 * as physical bodies. Build goes through the table in order, makes a bone and a matching part with
 * body, collider and picture for each row, and pairs the two in a muscle of the RaglingController.
 * After the loop it looks up limbs by name for the controller's legs, arms and hands, and puts the
 * animator on the skeleton. Spawn registers Build first, then loads the template and instantiates
 * it at the feet point.
 */
#include "game/showcase/RaglingFigure.h"

#include <cstddef>
#include <iterator>
#include <string>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "game/battle/BattleTemplates.h"
#include "game/showcase/RaglingController.h"

namespace {
constexpr int kRagdollLayer = 14;  // meets the ground only, never its own parts
constexpr Color kLines = Color::FromHex(0xece8e1);
constexpr Color kAccent = Color::FromHex(0x2ec4b6);

// One part, for a figure 1.0 tall facing +x with its feet at the root (the stick-figure bones).
struct Part {
  const char* name;
  int parent;          // index in kParts, -1: the root
  Vector2 local;       // joint in the parent part
  float length;        // from the joint (0: a round part)
  float width;         // stroke width
  bool up;             // rises above its joint instead of hanging
  bool head;           // a circle above the joint
  float lower, upper;  // hinge limits, degrees
  float mass;          // kilograms
  float force;         // the muscle's default strength
  int order;
};

// A parent must stand above its children, because Build reads the parent's nodes while making the
// child; inserting a row shifts the indices of those after it, and the parent numbers must follow.
// The back limbs have order 20, the trunk 24 and the front limbs 28 and 30, which layers them. The
// pelvis at 0.50 with two leg parts of 0.25 puts the feet at 0.
constexpr Part kParts[] = {
    {"Pelvis", -1, {0.0f, 0.50f}, 0.0f, 0.11f, false, false, 0, 0, 1.0f, 30, 24},
    {"Chest", 0, {0.0f, 0.0f}, 0.28f, 0.075f, true, false, -30, 30, 0.6f, 30, 24},
    {"Head", 1, {0.0f, 0.28f}, 0.0f, 0.18f, false, true, -40, 40, 0.2f, 20, 26},
    {"UpperArmBack", 1, {0.0f, 0.26f}, 0.20f, 0.05f, false, false, -150, 150, 0.15f, 12, 20},
    {"LowerArmBack", 3, {0.0f, -0.20f}, 0.20f, 0.05f, false, false, 0, 150, 0.12f, 10, 20},
    {"UpperLegBack", 0, {0.0f, 0.0f}, 0.25f, 0.055f, false, false, -30, 110, 2.0f, 25, 20},
    {"LowerLegBack", 5, {0.0f, -0.25f}, 0.25f, 0.055f, false, false, -140, 0, 2.5f, 25, 20},
    {"UpperLegFront", 0, {0.0f, 0.0f}, 0.25f, 0.055f, false, false, -30, 110, 2.0f, 25, 28},
    {"LowerLegFront", 7, {0.0f, -0.25f}, 0.25f, 0.055f, false, false, -140, 0, 2.5f, 25, 28},
    {"UpperArmFront", 1, {0.0f, 0.26f}, 0.20f, 0.05f, false, false, -150, 150, 0.15f, 12, 30},
    {"LowerArmFront", 9, {0.0f, -0.20f}, 0.20f, 0.05f, false, false, 0, 150, 0.12f, 10, 30},
};
constexpr std::size_t kCount = std::size(kParts);

GameObject* Node(const char* name, GameObject* parent, Vector2 local) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform()->SetLocalPosition({local.x, local.y, 0.0f});
  return o;
}

void DrawPart(GameObject* o, const Part& p) {
  if (p.head) {
    // The centre sits 0.6 widths above the joint: for a width of 0.18 that is 0.108, so a circle
    // of radius 0.09 clears the neck by 0.018. AddCollider uses the same offset, and the two must
    // change together to keep shape and picture aligned.
    GameObject* circle = Node("Skull", o, {0.0f, p.width * 0.6f});
    circle->AddComponent<SpriteRenderer>(BattleTemplates::Dot(p.width), kLines, p.order);
    GameObject* band = Node("Bandana", circle, {-0.005f, 0.035f});
    band->AddComponent<SpriteRenderer>(Sprite::RoundedRect({0.19f, 0.04f}, 0.015f), kAccent, p.order + 1);
    return;
  }
  auto sprite = p.length <= 0.0f ? BattleTemplates::Dot(p.width) : BattleTemplates::Limb(p.width, p.length, p.up);
  o->AddComponent<SpriteRenderer>(sprite, kLines, p.order);
}

void AddCollider(GameObject* o, const Part& p) {
  if (p.head) {
    o->AddComponent<CircleCollider2D>(p.width * 0.5f)->SetOffset({0.0f, p.width * 0.6f});
  } else if (p.length <= 0.0f) {
    o->AddComponent<CircleCollider2D>(p.width * 0.5f);
  } else {
    // The capsule is one width longer than the part, so its round ends are centred on the part's
    // two ends. An upper leg of 0.25 by 0.055 gets a height of 0.305, centred 0.125 below its
    // joint.
    auto* c = o->AddComponent<CapsuleCollider2D>(Vector2{p.width, p.length + p.width}, CapsuleDirection2D::Vertical);
    c->SetOffset({0.0f, (p.up ? 0.5f : -0.5f) * p.length});
  }
}
}  // namespace

void RaglingFigure::Register() { Resources::RegisterBuilder("Ragling", Build); }

GameObject* RaglingFigure::Spawn(Vector3 feet) {
  Register();
  const Template figure = Resources::Load("Showcase/Ragling");
  return figure ? figure.Instantiate(feet, 0.0f) : nullptr;
}

GameObject* RaglingFigure::Build(const TemplateContext& context) {
  DataReader data = context.Reader();
  GameObject* root = GameObject::Create(context.name, context.parent);
  root->SetLayer(kRagdollLayer);
  auto* controller = root->AddComponent<RaglingController>();
  controller->forceVector = data.Vec2("forceVector", controller->forceVector);
  controller->moveDelay = data.FloatIn("moveDelay", controller->moveDelay, 0.0f, 10.0f);
  controller->musclePower = data.IntIn("musclePower", controller->musclePower, 0, 100000);
  DataReader strengths = data.Object("muscles");

  // The reference skeleton: bones only, moved by the animator, never drawn or simulated.
  GameObject* skeleton = Node("Skeleton", root, {0.0f, 0.0f});
  GameObject* bones[kCount] = {};
  GameObject* parts[kCount] = {};
  GameObject* body = Node("Body", root, {0.0f, 0.0f});
  for (std::size_t i = 0; i < kCount; ++i) {
    const Part& p = kParts[i];
    bones[i] = Node(p.name, p.parent < 0 ? skeleton : bones[p.parent], p.local);
    GameObject* o = Node(p.name, p.parent < 0 ? body : parts[p.parent], p.local);
    parts[i] = o;
    o->SetLayer(kRagdollLayer);
    auto* rb = o->AddComponent<RigidBody2D>();
    rb->SetMass(p.mass);
    rb->SetAngularDrag(0.8f);
    AddCollider(o, p);
    // The pelvis has no parent part and so no hinge: it moves freely and the other parts hang on
    // it, directly or through their parents.
    if (p.parent >= 0) {
      auto* hinge = o->AddComponent<HingeJoint2D>();
      hinge->SetConnectedBody(parts[p.parent]->GetComponent<RigidBody2D>());
      // A part's origin is its joint, so the anchor is the part's own zero point.
      hinge->SetAnchor({0.0f, 0.0f});
      hinge->SetUseLimits(true);
      hinge->SetLimits({p.lower, p.upper});
    }
    DrawPart(o, p);
    // The data may set a strength under the part's name, with the table's force as the default.
    // The rest angle of 0 is only a start: ActivateMuscle overwrites it from the bone.
    controller->muscles.push_back(Muscle{rb, bones[i], 0.0f, strengths.FloatIn(p.name, p.force, 0.0f, 100000.0f)});
    controller->bones.push_back(bones[i]);
  }
  // Names must match the table exactly. The hand lines below use the result without a null test,
  // so a row renamed in the table must be renamed here too.
  auto body_of = [&](const char* name) -> RigidBody2D* {
    for (std::size_t i = 0; i < kCount; ++i) {
      if (std::string(kParts[i].name) == name) return parts[i]->GetComponent<RigidBody2D>();
    }
    return nullptr;
  };
  controller->rightLeg = body_of("UpperLegFront");
  controller->leftLeg = body_of("UpperLegBack");
  controller->rightArm = body_of("UpperArmFront");
  controller->leftArm = body_of("UpperArmBack");
  // A lower arm is 0.20 long and hangs down from its joint, so -0.2 is its free end.
  controller->rightHandPoint = Node("RightHand", body_of("LowerArmFront")->gameObject(), {0.0f, -0.2f});
  controller->leftHandPoint = Node("LeftHand", body_of("LowerArmBack")->gameObject(), {0.0f, -0.2f});
  controller->animator = skeleton->AddComponent<Animator>(AnimationLibrary::LoadController("Ragling"));
  return root;
}
