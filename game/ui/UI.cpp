#include "game/ui/UI.h"

#include <algorithm>
#include <array>

#include "engine/core/Console.h"
#include "engine/loc/TextFormat.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/battle/EnemySpawner.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/battle/PlayerStats.h"
#include "game/foundation/DontDestroy.h"
#include "game/foundation/EventKey.h"
#include "game/foundation/LocalisationExt.h"
#include "game/foundation/MyEventSystem.h"
#include "game/foundation/Refs.h"
#include "game/items/EnumExtentions.h"

void UI::INLocationInit() {}

void UI::UIDisplayed() {
  HoldvaneGameManager* gm = Refs::HoldvaneGM.Get();
  if (gm == nullptr) return;
  if (Text* t = gold.Get()) t->SetText(std::to_string(gm->GetGold()));
  if (Text* t = stage.Get()) {
    t->SetText(TextFormat::Format(LocalisationExt::GetLocalizedString("StageLabel", "UI"), {gm->CurrentStage}));
  }
  if (Text* t = enemies.Get()) t->SetText(std::to_string(std::max(0, EnemySpawner::DisplayedEnemyCount)));
  if (Text* t = wall.Get()) {
    ::Wall* w = gm->GetWall();
    t->SetText(w != nullptr ? std::to_string(w->GetHp()) + "/" + std::to_string(w->GetMaxHP()) : std::string());
  }
}

void UI::DefBarSetHP(float fraction) { barValue = std::clamp(fraction, 0.0f, 1.0f); }

void UI::NextLvlBtn() {
  DontDestroy* host = DontDestroy::I();
  if (host == nullptr) {
    Console::Warning("No DontDestroy object to reload the battle on; the stage does not change");
    return;
  }
  if (HoldvaneGameManager* gm = Refs::HoldvaneGM.Get()) gm->SaveBeforeReload();
  Next(false);
  host->StartRoutine(LoadNext());
}

Routine UI::LoadNext() {
  const std::string nextScene = SceneManager::ActiveSceneName();
  const Scene previous = SceneManager::GetActiveScene();
  SceneManager::SetActiveScene(SceneManager::CreateScene("LoadNext"));
  AsyncOperation operation = SceneManager::UnloadSceneAsync(previous);
  while (!operation.isDone()) co_await NextFrame();
  SceneManager::LoadScene(nextScene);
}

void UI::OnEnable() {
  MyEventSystem::StartListening(EventKey::StageComplete, this, &UI::OnStageComplete);
  MyEventSystem::StartListening(EventKey::ShowEventPanel, this, &UI::OnShowEventPanel);
  MyEventSystem::StartListening(EventKey::HideEventPanel, this, &UI::OnHideEventPanel);
  MyEventSystem::StartListening(EventKey::AttackWall, this, &UI::OnAttackWall);
  UIDisplayed();
}

void UI::OnCreate() {
  if (Button* b = NEXT.Get()) b->onClick.AddListener([this] { NextLvlBtn(); }, this);
  if (Button* b = AwakeClose.Get()) {
    b->onClick.AddListener(
        [this] {
          ShowAwakeClose(false);
          MyEventSystem::TriggerEvent(EventKey::ShowEventPanel, UIEvents::Result);
        },
        this);
  }
}

void UI::OnDisable() {
  MyEventSystem::StopListening(EventKey::StageComplete, this, &UI::OnStageComplete);
  MyEventSystem::StopListening(EventKey::ShowEventPanel, this, &UI::OnShowEventPanel);
  MyEventSystem::StopListening(EventKey::HideEventPanel, this, &UI::OnHideEventPanel);
  MyEventSystem::StopListening(EventKey::AttackWall, this, &UI::OnAttackWall);
}

void UI::OnAttackWall(int /*damage*/) {
  if (HoldvaneGameManager* gm = Refs::HoldvaneGM.Get(); gm != nullptr && gm->GetWall() != nullptr) {
    barValue = gm->GetWall()->GetPercentHP();
  }
  UIDisplayed();
}

void UI::OnStageComplete() {
  Next(true);
  UIDisplayed();
}

void UI::OnShowEventPanel(UIEvents panel) {
  Text* t = notice.Get();
  switch (panel) {
    case UIEvents::Awake:
      if (t != nullptr) t->SetText("You fell. A revive is offered once per run.");
      ShowAwakeClose(true);
      break;
    case UIEvents::Result:
      if (t != nullptr) t->SetText("The run is over.");
      ShowAwakeClose(false);
      Next(false);
      break;
    case UIEvents::LevelUp:
      if (t != nullptr) t->SetText("Level up!");
      if (HoldvaneGameManager::AutoShooting) StartRoutine(AutoPerk());
      break;
  }
}

void UI::OnHideEventPanel(UIEvents panel) {
  if (panel == UIEvents::LevelUp) NextLvlBtn();
}

Routine UI::AutoPerk() {
  // The level-up is raised in the middle of the stage's completion: the choice waits for it.
  co_await NextFrame();
  static constexpr std::array<Perk::PerkType, 9> kinds{
      Perk::PerkType::Damage,    Perk::PerkType::Krit,           Perk::PerkType::AttackSpeed,
      Perk::PerkType::Defends,   Perk::PerkType::Repair,         Perk::PerkType::BigKrit,
      Perk::PerkType::BigDamage, Perk::PerkType::BigAttackSpead, Perk::PerkType::BigDefends,
  };
  Perk perk;
  perk.perkTipe = EnumExtentions::Random(kinds);
  PlayerStats::AddPerk(perk);
  MyEventSystem::TriggerEvent(EventKey::HideEventPanel, UIEvents::LevelUp);
}

void UI::ShowAwakeClose(bool shown) {
  if (Button* b = AwakeClose.Get()) b->gameObject()->SetActive(shown);
}

void UI::Next(bool shown) {
  if (Button* b = NEXT.Get()) b->gameObject()->SetActive(shown);
}
