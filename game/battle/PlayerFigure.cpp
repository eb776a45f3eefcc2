/*
 * Assembles the player's object tree in code: the root with its physics, the drawn limbs, and the
 * aim, animator and Player components wired to them. Draw makes only the visible parts and returns
 * the hand; Build finds the arm as the hand's parent, gives the arm to the aim and the hand to
 * Player. Register makes the same construction available to templates under a builder name.
 */
#include "game/battle/PlayerFigure.h"

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "game/battle/BattleTemplates.h"
#include "game/battle/Player.h"
#include "game/battle/PlayerAIM.h"

namespace {
constexpr int kPlayerLayer = 11;
constexpr int kEnemyLayer = 10;  // the living enemies the shot ray hits
constexpr Color kPlayerLines = Color::FromHex(0xece8e1);
constexpr Color kPlayerAccent = Color::FromHex(0x2ec4b6);

// Places the part by SetPosition, unlike Limb, which works relative to the parent. A part that
// should sit on its parent needs its local position set afterwards, as Build does for the gun.
GameObject* Part(const char* name, Vector2 at, GameObject* parent) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform()->SetPosition({at.x, at.y, 0.0f});
  return o;
}

GameObject* Limb(const char* name, GameObject* parent, Vector2 local, float angle) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform()->SetLocalPosition({local.x, local.y, 0.0f});
  o->transform()->SetLocalRotation(angle);
  return o;
}

// The order decides what covers what: limbs are at 50, the head at 51 and the bandana at 52, so
// the band stays visible on the head.
void Paint(GameObject* o, std::shared_ptr<Sprite> sprite, Color colour, int order) {
  o->AddComponent<SpriteRenderer>(std::move(sprite), colour, order);
}

// Only the name and the parent come from the context; the figure is built at the origin.
GameObject* BuildTemplate(const TemplateContext& context) {
  return PlayerFigure::Build(context.name, {0.0f, 0.0f}, context.parent);
}
}  // namespace

GameObject* PlayerFigure::Build(const std::string& name, Vector2 at, Transform* parent) {
  GameObject* root = GameObject::Create(name, parent);
  root->transform()->SetPosition({at.x, at.y, 0.0f});
  root->SetLayer(kPlayerLayer);
  auto* body = root->AddComponent<RigidBody2D>();
  body->SetBodyType(BodyType2D::Kinematic);
  auto* trigger = root->AddComponent<BoxCollider2D>(Vector2{0.5f, 1.0f});
  // The root is at the feet: a box 1.0 high, raised by 0.5, covers heights 0 to 1.0, the standing
  // figure. Change the size and the offset together.
  trigger->SetOffset({0.0f, 0.5f});
  trigger->SetTrigger(true);
  GameObject* hand = Draw(root);
  // Relies on Draw hanging the hand directly under the arm; a node put between them would be
  // turned in the arm's place.
  GameObject* arm = hand->transform()->parent()->gameObject();
  // The hand must hold something before the first installation replaces it.
  Part("Gun", {0, 0}, hand)->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
  auto* aim = root->AddComponent<PlayerAIM>();
  // The mask holds one bit per layer, so layer 10 gives 1024. The player's own layer 11 is not in
  // it, which keeps the shot from hitting the figure's own trigger.
  aim->layerMask = LayerMask(1u << kEnemyLayer);
  // The same node is turned and used as the origin of the ray. It turns about its own position,
  // the shoulder, so turning the arm does not shift that origin.
  aim->zRotate = arm;
  aim->AimPoint = arm;
  // Shots, reloads, death and revival play on the parts above; the aim node itself is left to the aim.
  root->AddComponent<Animator>(AnimationLibrary::LoadController("Player"));
  root->AddComponent<Player>()->weaponPos = hand;
  return root;
}

// The joints are fixed and the pose changes only the angles of the legs, chest and back arm; the
// head and the front arm start out the same in each pose.
GameObject* PlayerFigure::Draw(GameObject* root, const Pose& pose) {
  struct Stroke {
    const char* name;
    Vector2 joint;
    float angle, length, width;
    bool up;
  };
  const Stroke strokes[] = {
      {"LegBack", {0.0f, 0.5f}, pose.legBack, 0.5f, 0.055f, false},
      {"LegFront", {0.0f, 0.5f}, pose.legFront, 0.5f, 0.055f, false},
      {"Chest", {0.0f, 0.5f}, pose.chest, 0.28f, 0.075f, true},
      {"ArmBack", {0.0f, 0.76f}, pose.armBack, 0.3f, 0.05f, false},
  };
  for (const Stroke& s : strokes) {
    Paint(Limb(s.name, root, s.joint, s.angle), BattleTemplates::Limb(s.width, s.length, s.up), kPlayerLines, 50);
  }
  GameObject* head = Limb("Head", root, {0.02f, 0.9f}, 0.0f);
  Paint(head, BattleTemplates::Dot(0.18f), kPlayerLines, 51);
  Paint(Limb("Bandana", head, {-0.005f, 0.035f}, 0.0f), Sprite::RoundedRect({0.19f, 0.04f}, 0.015f), kPlayerAccent, 52);
  // The front arm turns about the shoulder towards the target; the weapon sits in its hand.
  GameObject* arm = Limb("Arm", root, {0.0f, 0.76f}, 0.0f);
  // The stroke is turned by 88 degrees to point almost straight ahead, and its length of 0.36
  // matches the hand's offset below. Change both together or the weapon leaves the hand.
  Paint(Limb("ArmFront", arm, {0.0f, 0.0f}, 88.0f), BattleTemplates::Limb(0.05f, 0.36f, false), kPlayerLines, 50);
  return Limb("WeaponPos", arm, {0.36f, 0.0f}, 0.0f);
}

// Has to run before a template that names this builder is instantiated.
void PlayerFigure::Register() { Resources::RegisterBuilder("PlayerFigure", BuildTemplate); }
