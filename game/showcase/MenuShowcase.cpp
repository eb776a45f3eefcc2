/*
 * Builds the animated scene behind the menu and wires its parts together. Build registers the
 * templates, reads the settings, makes the ground, turns a figure into the shooter, then adds the
 * effects, the walk goal, the spawner and the lens. Registration has to come before the spawner
 * loads its prefab, because the dummies rely on the "MenuDummy" builder. That builder, BuildDummy,
 * takes the battle's enemy and swaps its fighting components for ONMENUEnemy.
 */
#include "game/showcase/MenuShowcase.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/io/DataReader.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/battle/BattleTemplates.h"
#include "game/battle/Boss.h"
#include "game/battle/EffectTemplates.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemyController.h"
#include "game/battle/EnemyHelth.h"
#include "game/battle/Landscape.h"
#include "game/battle/ParalaxBackground.h"
#include "game/battle/PlayerFigure.h"
#include "game/battle/RangeWeapon.h"
#include "game/battle/ShotEffectTemplates.h"
#include "game/battle/StageBounds.h"
#include "game/battle/WeaponTracer.h"
#include "game/foundation/PoolObjects.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryEquipment.h"
#include "game/items/ItemTemplates.h"
#include "game/items/WeaponData.h"
#include "game/items/WeaponItem.h"
#include "game/showcase/MenuEnemySpawner.h"
#include "game/showcase/MenuPlayer.h"
#include "game/showcase/ONMENUEnemy.h"
#include "game/showcase/RaglingFigure.h"

namespace {
// The shot ray is masked to the ground and enemy layers, so colliders on the player layer do not
// stop it.
constexpr int kGroundLayer = 8;
constexpr int kEnemyLayer = 10;
constexpr int kPlayerLayer = 11;

using Landscape::kGround;
using Landscape::kGroundEdge;
constexpr Color kPlateRed = Color::FromHex(0xe63946);

GameObject* Node(const char* name, GameObject* parent, Vector2 local, float angle = 0.0f) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform()->SetLocalPosition({local.x, local.y, 0.0f});
  o->transform()->SetLocalRotation(angle);
  return o;
}

void Draw(GameObject* o, std::shared_ptr<Sprite> sprite, Color colour, int order) {
  o->AddComponent<SpriteRenderer>(std::move(sprite), colour, order);
}

// The weapon the player has equipped, or the starting pistol when nothing is (the inventory
// itself is only read).
const WeaponData* ShownWeapon() {
  const auto& equipment = Inventory::_equipment;
  if (equipment && equipment->Weapon) {
    // Equipped data of another type than WeaponData falls through to the pistol as well.
    if (const auto* data = dynamic_cast<const WeaponData*>(equipment->Weapon->GetData())) return data;
  }
  // Null when the pistol's data is no WeaponData; BuildFigure then leaves the hand empty.
  return dynamic_cast<const WeaponData*>(ItemTemplates::Load(ItemType::Pistol));
}
}  // namespace

void MenuShowcase::Register() {
  BattleTemplates::Register();
  EffectTemplates::Register();
  ShotEffectTemplates::Register();
  // BuildDummy calls BattleTemplates::BuildEnemy, so the battle's own templates are registered
  // along with it.
  Resources::RegisterBuilder("MenuDummy", BuildDummy);
  RaglingFigure::Register();
}

GameObject* MenuShowcase::Build(GameObject* figure) {
  Register();
  const nlohmann::json& json = Resources::LoadJson("Settings/Showcase.json");
  // Stands in for a settings file that is not a JSON object, so the readings below take their
  // defaults. Being static, it outlives this call.
  static const nlohmann::json empty = nlohmann::json::object();
  DataReader data(json.is_object() ? json : empty, "Settings/Showcase.json");
  GameObject* root = GameObject::Create("Showcase");
  if (figure == nullptr) {
    BuildStage(data, root);
    figure = BuildFigure(root);
  } else {
    // The scene that passed the figure draws its own ground, so only the collider is added here.
    BuildGround(data, root, false);
  }
  const float ground = StageBounds::GroundTop(data, -1.0f);
  const Vector2 feet = StageBounds::Point(data, "shooter", {-3.3f, -1.0f});
  // Overrides where the caller put the figure: the menu scene stands it at x -1.9, and the default
  // here moves it to -3.3.
  figure->transform()->SetPosition({feet.x, feet.y, 0.0f});
  MakeShooter(data, figure);
  BuildEffects(root);
  // Takes the ground's height, so a changed ground top moves the walk goal and the spawn points
  // together.
  Node("ZALUPA", root, StageBounds::WalkPoint(data, "ZALUPA", -1.6f, ground));
  BuildSpawner(data, root, ground);
  FrameCamera(data);
  return root;
}

// Replaces the lens the scene chose, such as the menu camera's 1.7. Without a main camera nothing
// is set.
void MenuShowcase::FrameCamera(DataReader& data) {
  // A dummy is shot about six units from the shooter: the lens shows both at 16:9 and wider.
  if (Camera* camera = Camera::main()) camera->orthographicSize = data.FloatIn("lens", 2.2f, 1.0f, 10.0f);
}

void MenuShowcase::BuildEffects(GameObject* root) {
  GameObject* effects = GameObject::Create("Effects", root);
  // A tracer or pool that already exists is reused, so building the showcase does not add a second
  // one.
  if (!WeaponTracer::I.IsAlive()) WeaponTracer::Create(effects);
  if (World::FindObjectOfType<PoolObjects>() == nullptr) effects->AddComponent<PoolObjects>();
}

void MenuShowcase::BuildStage(DataReader& data, GameObject* root) {
  Landscape::Layout layout;
  layout.bands = 12;
  layout.bandBase = 0.25f;
  layout.bandStep = 0.5f;
  layout.bandSize = {16.0f, 0.52f};
  layout.far = {{-4.6f, 1.8f, 1.0f}, {-1.6f, 2.4f, 0.8f}, {1.6f, 2.0f, 1.1f}, {4.6f, 2.6f, 0.9f}};
  layout.near = {{-3.4f, 1.5f, 0.5f}, {0.2f, 2.0f, 0.6f}, {3.6f, 1.7f, 0.55f}};
  // Landscape must leave its ground out, or it would be drawn in addition to the one BuildGround
  // adds below.
  layout.ground = false;  // the showcase's own, which the ragdolls fall on
  Landscape::Build(StageBounds::GroundTop(data, -1.0f), layout, root).sky->AddComponent<ParalaxBackground>();
  BuildGround(data, root, true);
}

void MenuShowcase::BuildGround(DataReader& data, GameObject* root, bool drawn) {
  const float top = StageBounds::GroundTop(data, -1.0f);
  // The node is the middle of a box 4 units high, hence the 2 taken off: with the top at -1 the
  // centre lies at -3 and the box reaches from -5 to -1. Change the height and this offset
  // together.
  GameObject* ground = Node("ShowcaseGround", root, {0.0f, top - 2.0f});
  ground->SetLayer(kGroundLayer);
  ground->AddComponent<BoxCollider2D>(Vector2{20.0f, 4.0f});
  if (!drawn) return;
  Draw(ground, Sprite::Rect({20.0f, 4.0f}), kGround, -60);
  // The strip is 0.05 high, so its centre at 1.975 puts its upper side at 2.0, flush with the top
  // of the box. Order -59 draws it over the ground's -60.
  Draw(Node("Edge", ground, {0.0f, 1.975f}), Sprite::Rect({20.0f, 0.05f}), kGroundEdge, -59);
}

GameObject* MenuShowcase::BuildFigure(GameObject* root) {
  // The position is provisional: Build moves the figure to the shooter's feet afterwards.
  GameObject* figure = Node("MenuPlayer", root, {0.0f, 0.0f});
  GameObject* hand = PlayerFigure::Draw(figure);
  if (const WeaponData* weapon = ShownWeapon()) RangeWeapon::Create(*weapon, hand);
  return figure;
}

// Gives the figure its layer, its aiming arm and the MenuPlayer that fires. The muzzle and casing
// points stay unset, which makes MenuPlayer use those of the held weapon.
void MenuShowcase::MakeShooter(DataReader& data, GameObject* figure) {
  figure->SetLayer(kPlayerLayer);
  GameObject* arm = nullptr;
  // Only direct children are searched, so an "Arm" deeper in the figure is not found.
  for (int i = 0; i < figure->transform()->childCount(); ++i) {
    GameObject* child = figure->transform()->GetChild(i)->gameObject();
    if (child->name() == "Arm") arm = child;
  }
  if (arm == nullptr) {
    data.Report("shooter", "the shooter's figure has no \"Arm\" node: it aims from its feet");
    // With the root standing in for the arm, aiming turns the whole figure.
    arm = figure;
  }
  auto* shooter = figure->AddComponent<MenuPlayer>();
  shooter->AimPoint = arm;
  shooter->zRotate = arm;
  // The recoil kicks the forearm and the hand on "Fire"; the arm itself is left to the aim.
  shooter->zRotateAnimator = arm->AddComponent<Animator>(AnimationLibrary::LoadController("MenuShooter"));
  shooter->layerMask = LayerMask((1u << kEnemyLayer) | (1u << kGroundLayer));
  // The numbers after each name are the default, the least and the greatest value. A magazine
  // holds at least one round, and the pause between shots cannot be set to zero.
  shooter->ReloadTime = data.FloatIn("ReloadTime", 1.0f, 0.0f, 60.0f);
  shooter->bulletCount = data.IntIn("bulletCount", 10, 1, 1000);
  shooter->shotReload = data.FloatIn("shotReload", 0.2f, 0.02f, 60.0f);
}

void MenuShowcase::BuildSpawner(DataReader& data, GameObject* root, float ground) {
  GameObject* o = Node("MenuEnemySpawner", root, {0.0f, 0.0f});
  auto* spawner = o->AddComponent<MenuEnemySpawner>();
  const std::string prefab = data.String("prefab", "Showcase/Dummy");
  spawner->prefab = Resources::Load(prefab);
  // A missing template is reported and the rest of the showcase is still built, with the spawner's
  // prefab left empty.
  if (!spawner->prefab) data.Report("prefab", "names the template \"" + prefab + "\", which does not exist");
  spawner->maxAlive = data.IntIn("maxAlive", 5, 0, 50);
  // The markers are corners of the spawn rectangle. By default it spans x 5.3 to 5.7, to the right
  // of the shooter.
  spawner->spawnpoint1 = Node("SpawnPoint1", o, StageBounds::WalkPoint(data, "spawnpoint1", 5.3f, ground));
  spawner->spawnpoint2 = Node("SpawnPoint2", o, StageBounds::WalkPoint(data, "spawnpoint2", 5.7f, ground));
}

// Works in a fixed order: build the enemy, copy what the ragdoll needs out of its health
// component, remove the fighting components, then add the plate. Null when the enemy itself could
// not be built.
GameObject* MenuShowcase::BuildDummy(const TemplateContext& context) {
  GameObject* root = BattleTemplates::BuildEnemy(context, true);
  if (root == nullptr) return nullptr;
  DataReader data = context.Reader();
  auto* health = root->GetComponent<EnemyHelth>();
  auto* dummy = root->AddComponent<ONMENUEnemy>();
  dummy->_enemyController = root->GetComponent<EnemyController>();
  dummy->_animator = root->GetComponent<Animator>();
  dummy->_collider = root->GetComponent<BoxCollider2D>();
  dummy->_body = root->GetComponent<RigidBody2D>();
  dummy->joint = root->GetComponent<FixedJoint2D>();
  if (health != nullptr) {
    dummy->hip = health->hip;
    // Parts whose names are listed under "detachable" get the tag that lets RagdollEnabled tear
    // them off.
    const std::vector<std::string> loose = data.Strings("detachable");
    for (const EnemyHelth::PartJoint& p : health->_partJoint) {
      GameObject* part = p.Part.IsAlive() ? p.Part->gameObject() : nullptr;
      if (part == nullptr) continue;
      for (const std::string& name : loose) {
        if (part->name() == name) part->SetTag("DETACHABLE");
      }
    }
  }
  // Only the walk is kept: no hit points, drops or battle events.
  if (Boss* boss = root->GetComponent<Boss>()) DestroyImmediate(boss);
  // The hip and the part joints were read from this component above, so it must not be destroyed
  // any earlier.
  if (health != nullptr) DestroyImmediate(health);
  if (Enemy* enemy = root->GetComponent<Enemy>()) DestroyImmediate(enemy);

  // The plate the shooter aims at, on the chest (the figure is mirrored: its x points back).
  GameObject* plate = Node("Target", root, data.Vec2In("plate", {0.0f, 0.66f}, {-2.0f, -2.0f}, {2.0f, 2.0f}));
  // Keeps the plate at child index 0, the place promised for it in the header.
  plate->transform()->SetAsFirstSibling();
  // Drawn over the chest and the front arm, in the figure's own band of sorting orders.
  int order = 900;
  // Finds the chest's sorting order to place the plate above it: a chest at 10 gives the plate 18,
  // the ring 19 and the eye 20. Without a "Chest" the plate stays at 900.
  for (const SpriteRenderer* r : root->GetComponentsInChildren<SpriteRenderer>(true)) {
    if (r->gameObject()->name() == "Chest") order = r->sortingOrder + 8;
  }
  Draw(plate, BattleTemplates::Dot(0.13f), Color::White(), order);
  // A smaller full disc rather than a ring: the rising orders leave a band of each larger disc
  // visible around the next.
  Draw(Node("Ring", plate, {0.0f, 0.0f}), BattleTemplates::Dot(0.09f), kPlateRed, order + 1);
  Draw(Node("Eye", plate, {0.0f, 0.0f}), BattleTemplates::Dot(0.04f), Color::White(), order + 2);
  return root;
}
