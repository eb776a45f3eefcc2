#include "game/scenes/MenuScene.h"

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/io/FileAccess.h"
#include "engine/loc/Localization.h"
#include "engine/platform/Device.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/AdManager.h"
#include "game/battle/BattleTemplates.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/battle/Landscape.h"
#include "game/battle/Player.h"
#include "game/battle/PlayerFigure.h"
#include "game/debug/DebugPanel.h"
#include "game/foundation/DontDestroy.h"
#include "game/foundation/GameAssets.h"
#include "game/foundation/LanguageChoice.h"
#include "game/foundation/MyEventSystem.h"
#include "game/foundation/SoundAssets.h"
#include "game/persistence/SaveSystem.h"
#include "game/showcase/MenuShowcase.h"
#include "game/ui/MenuManager.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/SettingsUI.h"
#include "game/ui/TurnPhoneCard.h"
#include "game/ui/UI.h"
#include "game/ui/UIMenu.h"

namespace {
using Landscape::kSkyTop;
constexpr float kGroundTop = -1.0f;

GameObject* At(const char* name, Vector2 at, GameObject* parent = nullptr) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform()->SetLocalPosition({at.x, at.y, 0.0f});
  return o;
}

// Deleting all progress, once confirmed: nothing saved is left and the game starts over
// through the loading scene as a fresh install. The volume is a setting, not progress: the
// settings panel stores it again as it closes with the menu. What this process learnt of the
// player goes too: auto-aim is off and the first-run hints show, as on the very first day.
void DeleteAllProgress() {
  // The interface language is a setting, not progress: it outlives the deletion.
  const bool picked = LanguageChoice::Picked();
  const std::string language = picked ? Prefs::GetString(LanguageChoice::PrefKey) : std::string();
  SaveSystem::DeleteAllProgress();
  if (picked) LanguageChoice::Pick(language);
  HoldvaneGameManager::AutoShooting = false;
  UI::HintLearned = false;
  SceneManager::LoadScene("Load");
}
}  // namespace

void MenuScene::Build() {
  BattleTemplates::Register();
  const bool openedDirectly = BuildPersistent();
  BuildServices();
  GameObject* camera = BuildCamera();
  BuildStage();
  MenuShowcase::Build(BuildFigure());
  UIMenu* menu = MenuScreen::Build();
  if (SettingsUI* settings = menu->SettimgsUI.Get()) settings->DeleteAction = DeleteAllProgress;
  auto* manager = GameObject::Create("MenuManager")->AddComponent<MenuManager>();
  manager->uI = menu;
  manager->camera = camera->GetComponent<Camera>();
  // Someone who asked for the menu by name gets the menu, even on a fresh folder.
  manager->firstStartJump = !openedDirectly;
  DebugPanel::Build();
}

bool MenuScene::BuildPersistent() {
  if (!SaveSystem::IsLoaded && !Device::PersistentDataPath().empty() && FileAccess::Exists(SaveSystem::FilePath())) {
    SaveSystem::Load(false);
  }
  if (DontDestroy::I() != nullptr) return false;
  const std::string language = LanguageChoice::StartLanguage(Device::Language());
  Localization::InitializationOperation();
  Localization::SelectLocale(Localization::FindLocale(language) != nullptr ? language : "en");
  GameObject* host = GameObject::Create("DontDestroy");
  host->AddComponent<DontDestroy>();
  host->AddComponent<SoundAssets>();
  host->AddComponent<AdManager>();
  TurnPhoneCard::Build(host);
  return true;
}

void MenuScene::BuildServices() {
  GameObject::Create("EventSystem")->AddComponent<MyEventSystem>();
  GameObject::Create("GameAssets")->AddComponent<GameAssets>()->Load();
}

GameObject* MenuScene::BuildCamera() {
  GameObject* o = GameObject::Create("Main Camera");
  o->SetTag("MainCamera");
  o->transform()->SetPosition({0.0f, 0.0f, -10.0f});
  auto* camera = o->AddComponent<Camera>();
  camera->orthographicSize = 1.7f;
  camera->backgroundColor = kSkyTop;
  return o;
}

void MenuScene::BuildStage() {
  Landscape::Layout layout;
  layout.far = {{-3.4f, 1.8f, 0.8f}, {-0.6f, 2.4f, 0.6f}, {2.2f, 1.9f, 0.9f}, {4.4f, 2.2f, 0.7f}};
  layout.near = {{-2.2f, 1.6f, 0.42f}, {1.0f, 2.0f, 0.5f}, {3.6f, 1.5f, 0.45f}};
  Landscape::Build(kGroundTop, layout);
}

GameObject* MenuScene::BuildFigure() {
  // The same stroke figure as in battle, standing at ease with the weapon lowered; it has no
  // aim, so it never turns to a target or fires.
  GameObject* root = At("Player", {-1.9f, kGroundTop});
  // At ease: the legs a little closer, the back arm lower.
  GameObject* hand = PlayerFigure::Draw(root, {-10.0f, 12.0f, -3.0f, 60.0f});
  // The weapon held low, pointing at the ground ahead.
  hand->transform()->parent()->SetLocalRotation(-35.0f);
  At("Gun", {0.0f, 0.0f}, hand);
  root->AddComponent<Animator>(AnimationLibrary::LoadController("Player"));
  root->AddComponent<Player>()->weaponPos = hand;
  return root;
}
