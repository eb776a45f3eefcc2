/*
 * Turns template data into finished game objects: jointed enemies, coins and item pick-ups, and
 * blood emitters. Register ties each builder to its template name, and a builder then reads its
 * settings through the context and returns the root object. An enemy is grown from the kParts
 * table, one object per row with body, collider, hinge and drawing, and its health component
 * receives the list of parts. Sprites come largely from shared caches. Sorting orders are split by
 * kind: coins at 60, blood at 90, figures from 100, items around 960.
 */
#include "game/battle/BattleTemplates.h"

#include <cstddef>
#include <map>
#include <string>
#include <tuple>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "game/battle/Boss.h"
#include "game/battle/DroppingItem.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemyController.h"
#include "game/battle/EnemyHelth.h"
#include "game/battle/PlayerFigure.h"
#include "game/battle/Spirit.h"

namespace {
constexpr int kEnemyLayer = 10;
constexpr int kPickupLayer = 12;

// One part of the stick figure (bones as the stick-figure clips name them), for a figure
// 1.0 tall facing +x with its feet at the root.
struct FigurePart {
  const char* name;
  int parent;          // index in kParts, -1: the root
  Vector2 local;       // joint position in the parent part
  float length;        // limb length from the joint (0: the pelvis, a round part)
  float width;         // stroke width
  bool up;             // the part rises above its joint (chest) instead of hanging
  bool head;           // a round head above the joint
  float lower, upper;  // hinge limits, degrees
  float mass;          // kilograms
  bool detachable;
  int order;  // sorting order of the stroke (its rim is one lower)
};

// A parent has to stand above its children, because BuildEnemy looks it up among the parts already
// made, and the pelvis has to stay first, because it becomes the hip. Heights add up from the
// feet: two legs of 0.25 reach the pelvis at 0.50, the chest adds 0.28, and the head with its rim
// ends just under 1.0.
constexpr FigurePart kParts[] = {
    {"Pelvis", -1, {0.0f, 0.50f}, 0.0f, 0.11f, false, false, 0, 0, 1.2f, false, 24},
    {"Chest", 0, {0.0f, 0.0f}, 0.28f, 0.075f, true, false, -25, 25, 2.0f, false, 24},
    {"Head", 1, {0.0f, 0.28f}, 0.0f, 0.18f, false, true, -40, 40, 0.6f, true, 26},
    {"UpperArmBack", 1, {0.0f, 0.26f}, 0.20f, 0.05f, false, false, -150, 150, 0.3f, true, 20},
    {"LowerArmBack", 3, {0.0f, -0.20f}, 0.20f, 0.05f, false, false, 0, 150, 0.25f, true, 20},
    {"UpperLegBack", 0, {0.0f, 0.0f}, 0.25f, 0.055f, false, false, -30, 110, 0.6f, true, 20},
    {"LowerLegBack", 5, {0.0f, -0.25f}, 0.25f, 0.055f, false, false, -140, 0, 0.45f, true, 20},
    {"UpperLegFront", 0, {0.0f, 0.0f}, 0.25f, 0.055f, false, false, -30, 110, 0.6f, true, 28},
    {"LowerLegFront", 7, {0.0f, -0.25f}, 0.25f, 0.055f, false, false, -140, 0, 0.45f, true, 28},
    {"UpperArmFront", 1, {0.0f, 0.26f}, 0.20f, 0.05f, false, false, -150, 150, 0.3f, true, 30},
    {"LowerArmFront", 9, {0.0f, -0.20f}, 0.20f, 0.05f, false, false, 0, 150, 0.25f, true, 30},
};

// Shows on both sides of a stroke, so it counts twice in a width: an arm 0.05 wide gets an outline
// of 0.05 + 2 * 0.018 = 0.086.
constexpr float kRim = 0.018f;
// Item pick-ups draw over every figure (whose bands end below 950), under the tracers.
constexpr int kItemOrder = 960;  // width of the lighter outline around each part

void AddSprite(GameObject* o, const std::shared_ptr<Sprite>& sprite, Color colour, int order) {
  o->AddComponent<SpriteRenderer>(sprite, colour, order);
}

// The drawing of one part: the rim behind, the stroke in front.
void DrawPart(GameObject* part, const FigurePart& p, Color body, Color rim, int orderBase) {
  GameObject* outline = GameObject::Create("Rim", part);
  // The head's circle sits above its joint, so rim and fill are moved on child objects while the
  // part's own origin stays on the neck, where it turns. With a width of 0.18 the centre is 0.108
  // up, which is also the rim's radius, so the rim just touches the joint.
  if (p.head) {
    outline->transform()->SetLocalPosition({0.0f, p.width * 0.6f, 0.0f});
    AddSprite(outline, BattleTemplates::Dot(p.width + 2 * kRim), rim, orderBase + p.order - 1);
    GameObject* fill = GameObject::Create("Fill", part);
    fill->transform()->SetLocalPosition({0.0f, p.width * 0.6f, 0.0f});
    AddSprite(fill, BattleTemplates::Dot(p.width), body, orderBase + p.order);
    return;
  }
  if (p.length <= 0.0f) {
    AddSprite(outline, BattleTemplates::Dot(p.width + 2 * kRim), rim, orderBase + p.order - 1);
    AddSprite(part, BattleTemplates::Dot(p.width), body, orderBase + p.order);
    return;
  }
  // Rim and stroke use the same length and differ only in width, which keeps their cap centres on
  // the same joint and the outline equally thick all round.
  AddSprite(outline, BattleTemplates::Limb(p.width + 2 * kRim, p.length, p.up), rim, orderBase + p.order - 1);
  AddSprite(part, BattleTemplates::Limb(p.width, p.length, p.up), body, orderBase + p.order);
}

// Gives the part a shape that matches its drawing, in the same three cases as DrawPart: raised
// circle, circle on the joint, capsule along the limb.
Collider2D* AddPartCollider(GameObject* part, const FigurePart& p) {
  Collider2D* c = nullptr;
  if (p.head) {
    c = part->AddComponent<CircleCollider2D>(p.width * 0.5f);
    c->SetOffset({0.0f, p.width * 0.6f});
  } else if (p.length <= 0.0f) {
    c = part->AddComponent<CircleCollider2D>(p.width * 0.5f);
  } else {
    // The capsule reaches half a width past both ends of the limb, like the sprite. An upper leg
    // 0.25 long and 0.055 wide becomes 0.305 high, centred 0.125 below its joint.
    c = part->AddComponent<CapsuleCollider2D>(Vector2{p.width, p.length + p.width}, CapsuleDirection2D::Vertical);
    c->SetOffset({0.0f, (p.up ? 0.5f : -0.5f) * p.length});
  }
  c->SetEnabled(false);  // alive, the figure is hit through its living collider
  return c;
}

// Sorting orders of one figure: each enemy gets its own band so figures never interleave.
int NextOrderBase() {
  // The first figure gets 120, the 39th 880, the 40th 100 and the 41st 120 again. Strokes and rims
  // use base + 19 to base + 30, which fits the step of 20 and tops out at 910.
  static int counter = 0;
  counter = (counter + 1) % 40;
  return 100 + counter * 20;
}
}  // namespace

std::shared_ptr<Sprite> BattleTemplates::Limb(float width, float length, bool up) {
  static std::map<std::tuple<float, float, bool>, std::shared_ptr<Sprite>> cache;
  // Looking up a new size inserts an empty pointer, which is the sign to draw it. The cache keeps
  // its sprites for the life of the program, and a change made to a returned sprite shows in every
  // figure that uses it.
  auto& sprite = cache[{width, length, up}];
  if (!sprite) {
    const float total = length + width;
    sprite = Sprite::Capsule({width, total});
    // The pivot is a fraction of the height, measured from the bottom. For a limb 0.05 wide and
    // 0.20 long the total is 0.25 and the cap centre lies at 0.1, so a rising part pivots at 0.1
    // and a hanging one at 0.9.
    const float capCentre = (width * 0.5f) / total;
    sprite->pivot = {0.5f, up ? capCentre : 1.0f - capCentre};
  }
  return sprite;
}

std::shared_ptr<Sprite> BattleTemplates::Dot(float diameter, Vector2 pivot) {
  static std::map<std::tuple<float, float, float>, std::shared_ptr<Sprite>> cache;
  // The pivot belongs to the key because it is stored in the sprite itself: two callers with
  // different pivots must not share one.
  auto& sprite = cache[{diameter, pivot.x, pivot.y}];
  if (!sprite) {
    sprite = Sprite::Circle(diameter);
    sprite->pivot = pivot;
  }
  return sprite;
}

void BattleTemplates::Register() {
  // The lambda is needed because BuildEnemy has a second parameter, and a default argument is lost
  // when a function is passed by its address. Enemies built by this name are thus never harmless.
  Resources::RegisterBuilder("EnemyFigure", [](const TemplateContext& context) { return BuildEnemy(context); });
  PlayerFigure::Register();
  Resources::RegisterBuilder("Pickup", BuildPickup);
  Resources::RegisterBuilder("BloodEffect", BuildBlood);
}

GameObject* BattleTemplates::BuildEnemy(const TemplateContext& context, bool harmless) {
  DataReader data = context.Reader();
  const float scale = data.FloatIn("scale", 1.0f, 0.2f, 5.0f);
  const Color body = data.Colour("body", Color::FromHex(0x1d1a1c));
  const Color rim = data.Colour("rim", Color::FromHex(0x6b5b6e));
  const Color eyes = data.Colour("eyes", Color::FromHex(0xe63946));
  // The one key does two jobs: its presence puts a plate on the chest, and its value colours it.
  const bool armour = data.Has("armour");
  const Color plates = data.Colour("armour", Color::FromHex(0xf4a261));
  // Taken once per figure, so that all its parts and its shadow share one base.
  const int orderBase = NextOrderBase();

  GameObject* root = GameObject::Create(context.name, context.parent);
  root->SetLayer(kEnemyLayer);
  // Mirrored: the figure faces the player, and the walk step needs the sign.
  root->transform()->SetLocalScale({-scale, scale, 1.0f});
  // Kinematic, so gravity and forces leave the living enemy alone and only code moves it.
  auto* rootBody = root->AddComponent<RigidBody2D>();
  rootBody->SetBodyType(BodyType2D::Kinematic);
  rootBody->SetMass(0.5f);
  // One box stands for the whole living figure, 1.0 tall and raised by half of that so its lower
  // edge is at the feet. The part colliders stay off meanwhile.
  auto* living = root->AddComponent<BoxCollider2D>(Vector2{0.34f, 1.0f});
  living->SetOffset({0.0f, 0.5f});

  GameObject* shadow = GameObject::Create("Shadow", root);
  shadow->transform()->SetLocalPosition({0.0f, 0.01f, 0.0f});
  AddSprite(shadow, Sprite::Ellipse({0.5f, 0.07f}), Color{0.0f, 0.0f, 0.0f, 0.35f}, orderBase);

  auto* enemy = root->AddComponent<Enemy>();
  auto* controller = root->AddComponent<EnemyController>();
  auto* health = root->AddComponent<EnemyHelth>();
  // Keys are matched as spelled: "Damage" and "spead" fill the Enemy, while "damage" and "speed"
  // below fill the EnemyController. Correcting a spelling here would cut off the data that uses
  // it.
  enemy->HP = data.IntIn("HP", 2, 1, 1000000);
  enemy->Boss = data.Bool("Boss", false);
  enemy->Damage = data.IntIn("Damage", 1, 0, 1000000);
  enemy->spead = data.FloatIn("spead", 1.0f, 0.0f, 100.0f);
  // An enemy that does no harm or never arrives would make a stage that never ends.
  controller->damage = data.IntIn("damage", harmless ? 0 : 1, harmless ? 0 : 1, 1000000);
  controller->speed = data.FloatIn("speed", 1.0f, 0.05f, 1.0f);
  controller->animSpeed = data.FloatIn("animSpeed", 1.0f, 0.05f, 1.0f);
  health->Immortal = data.Bool("Immortal", false);
  if (enemy->Boss) root->AddComponent<Boss>();

  GameObject* parts[std::size(kParts)] = {};
  for (std::size_t i = 0; i < std::size(kParts); ++i) {
    const FigurePart& p = kParts[i];
    GameObject* parent = p.parent < 0 ? root : parts[p.parent];
    GameObject* o = GameObject::Create(p.name, parent);
    parts[i] = o;
    o->SetLayer(kEnemyLayer);
    o->transform()->SetLocalPosition({p.local.x, p.local.y, 0.0f});
    auto* rb = o->AddComponent<RigidBody2D>();
    rb->SetBodyType(BodyType2D::Kinematic);
    rb->SetSimulated(false);  // the animation drives the parts while the enemy lives
    rb->SetMass(p.mass);
    rb->SetAngularDrag(0.8f);
    Collider2D* collider = AddPartCollider(o, p);
    HingeJoint2D* hinge = nullptr;
    // The pelvis has no parent part and so no hinge. For the others the parent's body already
    // exists, and the anchor is zero because each part's origin is its joint.
    if (p.parent >= 0) {
      hinge = o->AddComponent<HingeJoint2D>();
      hinge->SetConnectedBody(parts[p.parent]->GetComponent<RigidBody2D>());
      hinge->SetAnchor({0.0f, 0.0f});
      hinge->SetUseLimits(true);
      hinge->SetLimits({p.lower, p.upper});
    }
    DrawPart(o, p, body, rim, orderBase);
    if (p.head) {
      GameObject* eye = GameObject::Create("Eye", o);
      // Forward is +x in the unmirrored figure; the root's negative scale turns the eye towards
      // the player along with everything else.
      eye->transform()->SetLocalPosition({0.045f, p.width * 0.65f, 0.0f});
      AddSprite(eye, Dot(0.035f), eyes, orderBase + p.order + 1);
    }
    // The name is a plain character pointer, so it is wrapped in a string to compare the text and
    // not the address.
    if (armour && std::string(p.name) == "Chest") {
      GameObject* plate = GameObject::Create("Plate", o);
      plate->transform()->SetLocalPosition({0.01f, 0.15f, 0.0f});
      AddSprite(plate, Sprite::RoundedRect({0.13f, 0.17f}, 0.03f), plates, orderBase + p.order + 1);
    }
    // Entries follow the order of kParts, and the first one, the pelvis, carries a null hinge that
    // readers of the list must expect.
    health->_partJoint.push_back({rb, hinge, collider, p.detachable});
  }
  health->hip = parts[0];
  health->shadow = shadow;

  // The clips address bones by name, so the part names in kParts must agree with this controller's
  // animations.
  auto* animator = root->AddComponent<Animator>(AnimationLibrary::LoadController("StickEnemy"));
  enemy->helth = health;
  enemy->_enemyController = controller;
  enemy->_animator = animator;
  enemy->_collider = living;
  enemy->_body = rootBody;
  return root;
}

GameObject* BattleTemplates::BuildPickup(const TemplateContext& context) {
  DataReader data = context.Reader();
  const std::string kind = data.OneOf("kind", {"coin", "item"}, "coin");
  GameObject* root = GameObject::Create(context.name, context.parent);
  root->SetLayer(kPickupLayer);
  auto* body = root->AddComponent<RigidBody2D>();
  // Without gravity or rotation a pick-up stays where it is put, upright, until code moves it.
  body->SetGravityScale(0.0f);
  body->SetFreezeRotation(true);
  auto* trigger = root->AddComponent<CircleCollider2D>(data.FloatIn("radius", 0.14f, 0.02f, 1.0f));
  trigger->SetTrigger(true);
  trigger->SetEnabled(false);  // it collects nothing while it rests; the flight switches it on
  const float size = data.FloatIn("size", 0.2f, 0.02f, 1.0f);
  if (kind == "coin") {
    // The edge is a slightly larger dot behind the coin: at size 0.2 it is 0.24 across and shows
    // as a ring 0.02 wide. Orders 60 and 61 keep coins behind every figure.
    GameObject* edge = GameObject::Create("Edge", root);
    AddSprite(edge, Dot(size + 0.04f), data.Colour("edge", Color::FromHex(0x8a5a00)), 60);
    AddSprite(root, Dot(size), data.Colour("colour", Color::FromHex(0xf4c542)), 61);
  } else {
    // An item: its kind's icon on a tile of its quality's colour with a soft glow behind; a
    // kind the player has never owned also gets a beam of light (coloured by SetItem).
    GameObject* beam = GameObject::Create("Beam", root);
    // Both strips of the beam pivot at the bottom centre, so they rise from the item instead of
    // being centred on it.
    auto wide = Sprite::Rect({size * 0.9f, 2.6f});
    wide->pivot = {0.5f, 0.0f};
    auto core = Sprite::Rect({size * 0.3f, 2.6f});
    core->pivot = {0.5f, 0.0f};
    AddSprite(beam, wide, Color{1.0f, 1.0f, 1.0f, 0.22f}, kItemOrder - 4);
    AddSprite(GameObject::Create("Core", beam), core, Color{1.0f, 1.0f, 1.0f, 0.4f}, kItemOrder - 3);
    // Built for every item but hidden, so showing it later needs only a switch.
    beam->SetActive(false);
    GameObject* glow = GameObject::Create("Glow", root);
    AddSprite(glow, Dot(size * 2.6f), data.Colour("glow", Color{1.0f, 0.95f, 0.7f, 0.35f}), kItemOrder - 2);
    GameObject* frame = GameObject::Create("Frame", root);
    // The dark frame is a little larger than the tile in front of it: at size 0.2 it measures 0.35
    // against 0.31, leaving a border of 0.02.
    AddSprite(frame, Sprite::RoundedRect({size * 1.75f, size * 1.75f}, size * 0.4f), Color::FromHex(0x0b0d14),
              kItemOrder - 1);
    AddSprite(root, Sprite::RoundedRect({size * 1.55f, size * 1.55f}, size * 0.33f), Color::White(), kItemOrder);
    GameObject* icon = GameObject::Create("Icon", root);
    AddSprite(icon, Dot(size), Color::White(), kItemOrder + 1);
  }
  root->AddComponent<DroppingItem>();
  auto* spirit = root->AddComponent<Spirit>();
  // These curves come from the data alone, and the component stays disabled until a flight is
  // wanted.
  spirit->timeKeys = data.Floats("timeKeys");
  spirit->timeKeys2 = data.Floats("timeKeys2");
  spirit->valueKeys = data.Floats("valueKeys");
  spirit->valueKeys2 = data.Floats("valueKeys2");
  spirit->SetEnabled(false);
  return root;
}

GameObject* BattleTemplates::BuildBlood(const TemplateContext& context) {
  DataReader data = context.Reader();
  const std::string kind = data.OneOf("kind", {"burst", "flow"}, "burst");
  GameObject* root = GameObject::Create(context.name, context.parent);
  auto* e = root->AddComponent<ParticleEmitter>();
  // Above the coins and below the lowest figure base of 100, so blood is drawn behind the enemies.
  e->sortingOrder = 90;
  e->startColor = data.Colour("colour", Color::FromHex(kind == "flow" ? 0x6a040f : 0xa4161a));
  // White leaves the start colour as it is; only the alpha falls, from 1 to 0 over a particle's
  // life.
  e->colorOverLife = {{0.0f, Color::White()}, {1.0f, Color{1.0f, 1.0f, 1.0f, 0.0f}}};
  e->gravity = 4.0f;
  // A flow starts with 4 particles and then emits for 2 seconds, about 60 more at the default rate
  // of 30. A burst throws its whole count at once, faster and wider. "rate" is read only for a
  // flow and "count" only for a burst.
  if (kind == "flow") {
    e->burstCount = 4;
    e->rateOverTime = data.Float("rate", 30.0f);
    e->duration = 2.0f;
    e->lifetime = {0.2f, 0.45f};
    e->speed = {0.3f, 0.9f};
    e->spread = 50.0f;
    e->startSize = {0.025f, 0.05f};
  } else {
    e->burstCount = data.IntIn("count", 10, 1, 200);
    e->duration = 0.2f;
    e->lifetime = {0.25f, 0.6f};
    e->speed = {1.2f, 2.8f};
    e->spread = 70.0f;
    e->startSize = {0.03f, 0.06f};
  }
  e->sizeOverLife = {1.0f, 0.5f};
  return root;
}
