#include "game/scenes/HoldvaneScene.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/io/DataReader.h"
#include "engine/io/FileAccess.h"
#include "engine/loc/Localization.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/CameraRig.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "game/ads/AdManager.h"
#include "game/battle/BattleFeatures.h"
#include "game/battle/BattleTemplates.h"
#include "game/battle/Blood.h"
#include "game/battle/EffectTemplates.h"
#include "game/battle/EnemySpawner.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/battle/Landscape.h"
#include "game/battle/ParalaxBackground.h"
#include "game/battle/Player.h"
#include "game/battle/PlayerAIM.h"
#include "game/battle/PlayerFigure.h"
#include "game/battle/ShotEffectTemplates.h"
#include "game/battle/StageBounds.h"
#include "game/battle/Wall.h"
#include "game/battle/WeaponTracer.h"
#include "game/debug/BattleTesterKeys.h"
#include "game/debug/DebugHelper.h"
#include "game/debug/DebugPanel.h"
#include "game/foundation/DontDestroy.h"
#include "game/foundation/GameAssets.h"
#include "game/foundation/LanguageChoice.h"
#include "game/foundation/MyEventSystem.h"
#include "game/foundation/PoolObjects.h"
#include "game/foundation/SoundAssets.h"
#include "game/items/Inventory.h"
#include "game/persistence/SaveSystem.h"
#include "game/ui/BattleHudBuilder.h"
#include "game/ui/TurnPhoneCard.h"
#include "game/ui/UI.h"
#include "game/ui/UIEventPanel.h"

namespace {
// Layer indices, not masks: as a mask, layer 8 would be 1u << 8. MenuShowcase.cpp uses the same
// index for its ground, so the two have to change together.
constexpr int kGroundLayer = 8;
constexpr int kWallLayer = 9;

using Landscape::kSkyTop;
constexpr Color kPlankLight = Color::FromHex(0x8d6e63);
constexpr Color kPlankDark = Color::FromHex(0x6d4c41);
constexpr Color kMetal = Color::FromHex(0x9e9e9e);

// Creates an empty node at a world position with z 0. Callers that pass a parent give {0, 0} as a
// placeholder and then set the local position, which replaces it.
GameObject* Marker(const char* name, Vector2 at, GameObject* parent = nullptr) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform()->SetPosition({at.x, at.y, 0.0f});
  return o;
}

SpriteRenderer* Draw(GameObject* o, std::shared_ptr<Sprite> sprite, Color colour, int order) {
  return o->AddComponent<SpriteRenderer>(std::move(sprite), colour, order);
}

// Loads the templates named in a string list, keeping the list's order. A path that does not load
// is reported and skipped, so the result can be shorter than the list, or empty, but never holds
// an empty template.
std::vector<Template> Templates(DataReader& data, const std::string& field) {
  std::vector<Template> out;
  for (const std::string& path : data.Strings(field)) {
    Template t = Resources::Load(path);
    if (t) {
      out.push_back(t);
    } else {
      data.Report(field, "names the template \"" + path + "\", which does not exist");
    }
  }
  return out;
}
}  // namespace

void HoldvaneScene::Build() { BuildBattle(DebugHelper::Activated); }

void HoldvaneScene::BuildBattle(bool testerKeys) {
  BattleTemplates::Register();
  EffectTemplates::Register();
  ShotEffectTemplates::Register();
  BattleFeatures::Install();
  const nlohmann::json& json = Resources::LoadJson("Settings/Holdvane.json");
  static const nlohmann::json empty = nlohmann::json::object();
  DataReader data(json.is_object() ? json : empty, "Settings/Holdvane.json");

  BuildPersistent();
  BuildServices(data);
  BuildStage(data);
  GameObject* effects = GameObject::Create("Effects");
  WeaponTracer::Create(effects);

  GameObject* managerObject = GameObject::Create("HoldvaneGameManager");
  auto* manager = managerObject->AddComponent<HoldvaneGameManager>();
  manager->EffectsRoot = effects;
  const float ground = StageBounds::GroundTop(data, -1.0f);
  manager->GroundTop = ground;
  manager->FirstTarget = Marker("FirstTarget", StageBounds::WalkPoint(data, "FirstTarget", -1.5f, ground));
  Marker("Drop", StageBounds::Point(data, "Drop", {-0.8f, -0.95f}));
  DataReader force = data.Object("enemysSettings");
  manager->enemysSettings.ForceDirection =
      force.Vec2In("ForceDirection", {1.0f, 2.0f}, {-10.0f, -10.0f}, {10.0f, 10.0f});
  manager->enemysSettings.ForcePower = force.IntIn("ForcePower", 1, -20, 20);
  manager->enemysSettings.Randomised = force.Bool("Randomised", false);

  GameObject* wall = BuildWall(data);
  manager->Wall = wall->GetComponent<Wall>();
  BuildPlayer(data);
  BuildCamera(data, *manager);
  BuildSpawner(data, *manager, ground);
  BuildHud(*manager);
  UIEventPanel* panels = UIEventPanel::Build();
  if (UI* hud = manager->uI.As<UI>()) {
    hud->CloseTopPanel = [events = Ref<UIEventPanel>(panels)] { return events && events->CloseTop(); };
  }
  if (testerKeys) GameObject::Create("Tester keys")->AddComponent<BattleTesterKeys>();
  DebugPanel::Build();
}

void HoldvaneScene::BuildPersistent() {
  // Opened through "Load" (or a stage reload) the save is read and the host exists.
  if (DontDestroy::I() != nullptr) {
    if (!Inventory::_equipment) Inventory::SetEquipment(Inventory::StartEquipment());
    return;
  }
  // The first scene of the process (--scene Holdvane): it reads the save itself, so the
  // best stage and the inventory are real and the end of a run never overwrites an unread
  // save. Without a data folder (some tests) there is nothing to read or write.
  if (!SaveSystem::IsLoaded && !Device::PersistentDataPath().empty()) {
    // A fresh install has no file to read: the first-start test makes it.
    if (FileAccess::Exists(SaveSystem::FilePath())) SaveSystem::Load(false);
    SaveSystem::FirstStart();
  }
  // With no save read (no data folder) the player still holds the starting weapon.
  if (!Inventory::_equipment) Inventory::SetEquipment(Inventory::StartEquipment());
  // The language picked in the settings, else the device's (or --lang), English when it is not one of ours.
  const std::string language = LanguageChoice::StartLanguage(Device::Language());
  Localization::InitializationOperation();
  Localization::SelectLocale(Localization::FindLocale(language) != nullptr ? language : "en");
  GameObject* host = GameObject::Create("DontDestroy");
  host->AddComponent<DontDestroy>();
  host->AddComponent<SoundAssets>();
  host->AddComponent<AdManager>();
  TurnPhoneCard::Build(host);
}

void HoldvaneScene::BuildServices(DataReader& data) {
  GameObject::Create("EventSystem")->AddComponent<MyEventSystem>();
  auto* assets = GameObject::Create("GameAssets")->AddComponent<GameAssets>();
  assets->Load();
  GameObject::Create("PoolObjects")->AddComponent<PoolObjects>();
  auto* blood = GameObject::Create("Blood")->AddComponent<Blood>();
  blood->bloodsBurst = Templates(data, "bloodsBurst");
  blood->bloodsSimple = Templates(data, "bloodsSimple");
  blood->bloodsFlows = Templates(data, "bloodsFlows");
}

void HoldvaneScene::BuildCamera(DataReader& data, HoldvaneGameManager& manager) {
  const Vector2 at = StageBounds::Point(data, "camera", {0.0f, 0.2f});
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform()->SetPosition({at.x, at.y, -10.0f});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->orthographicSize = 1.7f;
  camera->backgroundColor = kSkyTop;
  GameObject* rigObject = Marker("CM vcam", at);
  rigObject->transform()->SetPosition({at.x, at.y, -10.0f});
  auto* rig = rigObject->AddComponent<CameraRig>();
  rig->lens.orthographicSize = 1.7f;
  rigObject->AddComponent<CameraNoise>();  // still until a noise shake raises its gains
  manager.virtualCamera = rig;
}

void HoldvaneScene::BuildStage(DataReader& data) {
  const Landscape::Parts parts = Landscape::Build(StageBounds::GroundTop(data, -1.0f), Landscape::Battle());
  parts.sky->AddComponent<ParalaxBackground>();  // the sky stays still on screen while the camera shakes
  parts.ground->SetLayer(kGroundLayer);
  // Wider than the drawn ground, so a limb thrown off the screen lands and comes to rest
  // out of sight instead of falling for ever.
  parts.ground->AddComponent<BoxCollider2D>(Vector2{40.0f, 3.0f});
}

GameObject* HoldvaneScene::BuildWall(DataReader& data) {
  const Vector2 at = StageBounds::Point(data, "wall", {-1.7f, -1.0f});
  GameObject* root = Marker("Wall", at);
  root->SetLayer(kWallLayer);
  GameObject* planks = GameObject::Create("Planks", root);
  const float xs[] = {-0.1f, 0.0f, 0.1f};
  const float heights[] = {0.78f, 0.84f, 0.76f};
  for (int i = 0; i < 3; ++i) {
    GameObject* plank = Marker(("Plank" + std::to_string(i + 1)).c_str(), {0, 0}, planks);
    plank->transform()->SetLocalPosition({xs[i], 0.0f, 0.0f});
    auto sprite = Sprite::RoundedRect({0.105f, heights[i]}, 0.02f);
    sprite->pivot = {0.5f, 0.0f};
    Draw(plank, sprite, i == 1 ? kPlankDark : kPlankLight, 40 + i);
  }
  const float bandY[] = {0.2f, 0.6f};
  for (int i = 0; i < 2; ++i) {
    GameObject* band = Marker(("Band" + std::to_string(i + 1)).c_str(), {0, 0}, planks);
    band->transform()->SetLocalPosition({0.0f, bandY[i], 0.0f});
    band->transform()->SetLocalRotation(i == 0 ? 8.0f : -6.0f);
    Draw(band, Sprite::RoundedRect({0.38f, 0.05f}, 0.015f), kMetal, 45);
  }
  root->AddComponent<Animator>(AnimationLibrary::LoadController("Barricade"));
  root->AddComponent<Wall>();
  return root;
}

GameObject* HoldvaneScene::BuildPlayer(DataReader& data) {
  return PlayerFigure::Build("Player", StageBounds::Point(data, "player", {-2.4f, -1.0f}));
}

void HoldvaneScene::BuildSpawner(DataReader& data, HoldvaneGameManager& manager, float ground) {
  DataReader s = data.Object("spawner");
  auto* spawner = GameObject::Create("EnemySpawner")->AddComponent<EnemySpawner>();
  // Every stage must have enemies to release and release them in batches of one or more:
  // a factor below 1 makes the first stage empty, a count of 0 a stage that never ends.
  spawner->coef = s.FloatIn("coef", 1.2f, 1.0f, 5.0f);
  spawner->delay = s.FloatIn("delay", 3.0f, 0.05f, 60.0f);
  spawner->CurrentCount = s.IntIn("CurrentCount", 5, 1, 1000);
  spawner->CompletleCount = s.IntIn("CompletleCount", 5, 1, 1000);
  const std::string prefab = s.String("prefab", "Enemies/Enemy");
  const std::string boss = s.String("boss1", "Enemies/Boss");
  spawner->prefab = Resources::Load(prefab);
  spawner->boss1 = Resources::Load(boss);
  // Without its enemy a battle has nothing to fight: the built-in one (every field at its
  // default) stands in, and the boss stages release it too when the boss is missing.
  if (!spawner->prefab) {
    s.Report("prefab", "names the template \"" + prefab + "\", which cannot be loaded; the built-in enemy stands in");
    spawner->prefab = Template::OfBuilder(prefab, "EnemyFigure");
  }
  if (!spawner->boss1) {
    s.Report("boss1", "names the template \"" + boss + "\", which cannot be loaded; the boss stages release the enemy");
    spawner->boss1 = spawner->prefab;
  }
  spawner->spawnpoint1 = Marker("SpawnPoint1", StageBounds::WalkPoint(data, "spawnpoint1", 4.2f, ground));
  spawner->spawnpoint2 = Marker("SpawnPoint2", StageBounds::WalkPoint(data, "spawnpoint2", 4.7f, ground));
  manager.enemySpawner = spawner;
}

void HoldvaneScene::BuildHud(HoldvaneGameManager& manager) { BattleHudBuilder::Build(manager); }
