/*
 * Drives whole runs of the game by polling its state in PostUpdate and pressing the interface's
 * buttons, with no callbacks from the battle. During a battle, PostUpdate copies the manager's
 * state into members, counts kills, follows the open panel and then answers it. Those copies
 * outlive the battle scene, so Finish can still write a summary when the manager is gone. Between
 * runs, StartFromMenu tends the inventory one press at a time, and NextRun clears the per-run
 * members just before the press that starts the next run. A lastStage_ of -1 means that no battle
 * scene has been seen in the current run.
 */
#include "game/autoplay/AutoPlayer.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/ads/AdPlaceholder.h"
#include "engine/ads/Ads.h"
#include "engine/ads/LocalAdProvider.h"
#include "engine/core/Console.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/autoplay/WeaponValue.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemyHelth.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/battle/PlayerStats.h"
#include "game/items/AmmoItem.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryEquipment.h"
#include "game/items/WeaponItem.h"
#include "game/kinds/EnumTraits.h"
#include "game/ui/AcceptPanel.h"
#include "game/ui/InventoryPBHelper.h"
#include "game/ui/ItemPanel.h"
#include "game/ui/Pause.h"
#include "game/ui/PerkButton.h"
#include "game/ui/PerkPanel.h"
#include "game/ui/SettingsUI.h"
#include "game/ui/UI.h"
#include "game/ui/UIAwakePanel.h"
#include "game/ui/UIEventPanel.h"
#include "game/ui/UIInventory.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIResult.h"
#include "game/ui/itemSlot.h"

namespace {
std::string Join(const std::vector<std::string>& names, const char* empty) {
  // The placeholder keeps a list's position in the stage line filled when there is nothing to
  // list. Otherwise names are joined with bare commas: "a" and "b" give "a,b".
  if (names.empty()) return empty;
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : ",") + n;
  return text;
}
}  // namespace

// The caller sets the remaining options, such as runs, leaveAt or screenAt, on the returned player
// before its first update. The stream is only written to and flushed here, never closed, so it
// must stay open as long as the player lives.
AutoPlayer* AutoPlayer::Begin(std::uint64_t seed, int untilStage, std::FILE* out) {
  HoldvaneGameManager::AutoShooting = true;
  GameObject* object = GameObject::Create("AutoPlayer");
  KeepAcrossScenes(object);
  auto* player = object->AddComponent<AutoPlayer>();
  player->seed = seed;
  player->untilStage = untilStage;
  player->out = out;
  return player;
}

void AutoPlayer::PostUpdate() {
  // After a summary nothing in the battle is read any more. The player only waits for the menu,
  // and stops doing even that once all the runs are played.
  if (finished_) {
    if (runsFinished_ < runs) StartFromMenu();
    return;
  }
  HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  if (gm == nullptr) {
    // No run yet: a start that is not the very first opens the menu, where the run begins.
    if (lastStage_ < 0) StartFromMenu();
    return;
  }
  // The manager's identity marks a scene change, so this block runs once per battle scene. With
  // lastStage_ at 3 and a new manager at stage 4, the line written is for stage 3.
  if (gm != watched_.Get()) {
    // A new battle scene: the stage before it was completed when the run goes on from it.
    if (lastStage_ >= 0 && gm->CurrentStage > lastStage_) {
      // StageLine prints the copied members, so they are refreshed first. The line thus shows the
      // wall, gold and items as the new scene's manager holds them.
      Observe(*gm);
      StageLine(gm->CurrentStage - 1);
    }
    // Set only for the first battle scene of a run, which makes the stage times and run_seconds
    // count from the start of the run and not of the stage.
    if (lastStage_ < 0) runStarted_ = Time::timeAsDouble;
    watched_ = gm;
    lastStage_ = gm->CurrentStage;
    stageStarted_ = Time::timeAsDouble;
    sawDeath_ = false;
    // The stage is reached when its scene begins.
    if (untilStage > 0 && gm->CurrentStage >= untilStage) {
      // The members must describe the stage just reached before Finish prints them as
      // stage_reached and the rest.
      Observe(*gm);
      Finish(true);
      return;
    }
  }
  // The order matters: TrackPanel sets panel_ and panelSeconds_, which HoldScreen, the leaveAt
  // check and AnswerPanels all read. HoldScreen comes before the last two so that it can keep a
  // panel from being answered.
  Observe(*gm);
  WatchKills(*gm);
  CloseFinishedAdvertisement();
  TrackPanel();
  if (!screenAt.empty() && HoldScreen(*gm)) return;
  // The run is left only when no event panel is open, so the pause button is not pressed over a
  // result, a revive offer or a perk choice. LeaveRun is called again on later updates until the
  // run has ended.
  if (leaveAt > 0 && gm->CurrentStage >= leaveAt && !gm->RunEnded() && panel_.Get() == nullptr) LeaveRun(*gm);
  if (AnswerPanels()) Finish(true);
}

void AutoPlayer::OnDestroy() {
  // The program ends before the run does (its frames are up, its window closed).
  if (!finished_ && lastStage_ >= 0) Finish(false);
}

void AutoPlayer::Observe(HoldvaneGameManager& gm) {
  stage_ = gm.CurrentStage;
  completed_ = static_cast<int>(std::count(gm.compleated.begin(), gm.compleated.end(), true));
  // Without a wall the last known values stay, so a summary can still report them.
  if (const ::Wall* wall = gm.GetWall()) {
    wallHP_ = wall->GetHp();
    wallMaxHP_ = wall->GetMaxHP();
  }
  gold_ = gm.GetGold();
  items_.clear();
  if (const auto list = gm.GetTemporaryItemList()) {
    for (const auto& item : *list) {
      if (item) items_.emplace_back(EnumName(item->IType), EnumName(item->IQuality));
    }
  }
  // The run's end takes the perks away: they are those it had.
  if (!gm.RunEnded()) {
    perks_.clear();
    for (const Perk& perk : PlayerStats::GetPerks()) perks_.push_back(EnumName(perk.perkTipe));
  }
  if (gm.GameOver) {
    // Remembers the fall across updates, because a revive is recognised only later, when GameOver
    // is false again.
    sawDeath_ = true;
    if (firstDeathStage_ == 0) firstDeathStage_ = gm.CurrentStage;
  }
  // A maximum above 0 shows that a wall has been read. Without that test the initial 0 of 0 would
  // count as a fallen wall.
  if (wallMaxHP_ > 0 && wallHP_ <= 0 && wallFellStage_ == 0) wallFellStage_ = gm.CurrentStage;
  // GameOver going back to false while the run has not ended means the player was revived. This is
  // judged from the battle itself, whereas reviveAsked_ only says that the button was pressed.
  if (sawDeath_ && !gm.GameOver && !gm.RunEnded()) {
    reviveUsed_ = true;
    sawDeath_ = false;
  }
}

void AutoPlayer::WatchKills(HoldvaneGameManager& gm) {
  for (const Ref<Enemy>& e : gm.Enemies) {
    const Enemy* enemy = e.Get();
    if (enemy == nullptr || !enemy->helth.IsAlive()) continue;
    // The health component is remembered while its enemy lives, so that its death can still be
    // noticed if the enemy leaves the manager's list. The search keeps an enemy from being
    // entered, and later counted, twice.
    if (std::find(enemies_.begin(), enemies_.end(), enemy->helth) == enemies_.end()) enemies_.push_back(enemy->helth);
  }
  // The predicate also does the counting. This works because remove_if applies it exactly once to
  // each element, and a counted entry is erased in the same pass. An entry whose component is gone
  // before its death was seen is dropped without a kill.
  enemies_.erase(std::remove_if(enemies_.begin(), enemies_.end(),
                                [this](const Ref<EnemyHelth>& h) {
                                  const EnemyHelth* helth = h.Get();
                                  if (helth == nullptr) return true;
                                  if (!helth->isDeath) return false;
                                  kills_ += 1;
                                  return true;
                                }),
                 enemies_.end());
}

namespace {
// Whether a component found before is still the one a search of the loaded scenes would find
// (each scene holds one): alive, not being destroyed, on an active object.
bool StillFound(const Component* c) {
  return c != nullptr && !c->gameObject()->IsDestroyed() && c->gameObject()->activeInHierarchy();
}
}  // namespace

const UIEventPanel* AutoPlayer::EventPanels() {
  // The cached reference saves a search of the scenes on each update. A hidden or destroyed one
  // fails the test and is looked up again, which also picks up the panels of a newly loaded scene.
  if (const UIEventPanel* kept = eventPanels_.Get(); StillFound(kept)) return kept;
  UIEventPanel* found = World::FindObjectOfType<UIEventPanel>();
  eventPanels_ = found;
  return found;
}

UIMenu* AutoPlayer::Menu() {
  if (UIMenu* kept = menu_.Get(); StillFound(kept)) return kept;
  UIMenu* found = World::FindObjectOfType<UIMenu>();
  menu_ = found;
  return found;
}

void AutoPlayer::TrackPanel() {
  const UIEventPanel* panels = EventPanels();
  GameObject* open = nullptr;
  if (panels != nullptr) {
    // The first active panel in this order is the one followed, so a result takes precedence over
    // a revive offer, and that over the perk choice.
    for (GameObject* p : {panels->Result.Get(), panels->AwakePanel.Get(), panels->LevelUP.Get()}) {
      if (p != nullptr && p->activeInHierarchy()) {
        open = p;
        break;
      }
    }
  }
  // A change of panel restarts the clock and returns, so the update that discovers a panel counts
  // as second 0. A closed panel is recorded as null in the same way.
  if (open != panel_.Get()) {
    panel_ = open;
    panelSeconds_ = 0.0;
    // The revive is taken once: an offer that opens after it was asked for is declined.
    declineOffer_ = open != nullptr && open->GetComponent<UIAwakePanel>() != nullptr && reviveAsked_;
    return;
  }
  if (open != nullptr) panelSeconds_ += Time::unscaledDeltaTime;
}

bool AutoPlayer::HoldScreen(HoldvaneGameManager& gm) {
  // Reached on the update after onScreen was called. Setting finished_ here also keeps OnDestroy
  // from writing a summary for a run that was only stopped for its picture.
  if (screenTaken_) {
    // The picture was drawn with the frame it was asked in.
    finished_ = true;
    Application::Quit();
    return true;
  }
  GameObject* open = panel_.Get();
  bool settled = false;
  if (screenAt == "perks") {
    if (open != nullptr && open->GetComponent<PerkPanel>() != nullptr) {
      // Held open to be looked at: no automatic choice.
      HoldvaneGameManager::AutoShooting = false;
      bool stopped = true;
      for (const PerkButton* b : open->GetComponentsInChildren<PerkButton>()) stopped = stopped && b->perk.has_value();
      // The clock is held at 0 until each button has its perk, so the settling time runs from the
      // last one filled and not from the panel's opening.
      if (!stopped) panelSeconds_ = 0.0;
      settled = stopped && panelSeconds_ >= kSettleSeconds;
    }
  } else if (screenAt == "revive") {
    const UIAwakePanel* offer = open != nullptr ? open->GetComponent<UIAwakePanel>() : nullptr;
    // False lets PostUpdate carry on playing until the wanted panel appears. Once it is open, the
    // branch returns true to keep AnswerPanels away from it.
    if (offer == nullptr) return false;
    settled = offer->Offering() && panelSeconds_ >= kSettleSeconds;
    if (!settled) return true;  // looked at, not answered
  } else if (screenAt == "result") {
    if (open == nullptr || open->GetComponent<UIResult>() == nullptr) return false;
    settled = panelSeconds_ >= kSettleSeconds;
    if (!settled) return true;
  } else if (screenAt == "hud" || screenAt == "pause") {
    // The second stage's fight, well under way (and for the pause, paused by its button).
    const bool fighting = open == nullptr && gm.CurrentStage >= 2 && !gm.StageCompleted() && !gm.GameOver &&
                          Time::timeAsDouble - stageStarted_ >= kHudSeconds;
    if (screenAt == "hud") {
      settled = fighting;
    } else {
      const UI* hud = dynamic_cast<const UI*>(gm.uI.Get());
      const Pause* pause = hud != nullptr ? hud->PausePanel.Get() : nullptr;
      if (pause != nullptr && pause->Shown()) {
        // Unscaled time is used because this clock has to advance even if the pause stops game
        // time.
        pausedSeconds_ += Time::unscaledDeltaTime;
        settled = pausedSeconds_ >= kSettleSeconds;
        if (!settled) return true;
      } else if (fighting && hud != nullptr) {
        Press(hud->PauseBtn.Get());
      }
    }
  }
  // Not there yet, so normal play goes on. For the perk choice this is harmless, since
  // AnswerPanels presses nothing on a panel that is neither a result nor a revive offer.
  if (!settled) return false;
  screenTaken_ = true;
  if (onScreen) onScreen();
  return true;
}

// Works over several updates: the first presses the pause button, the following ones let the pause
// panel stand for kAnswerSeconds, and then the leave button is pressed. It does not finish the run
// itself; the summary still comes from closing the result or from OnDestroy.
void AutoPlayer::LeaveRun(HoldvaneGameManager& gm) {
  const UI* hud = dynamic_cast<const UI*>(gm.uI.Get());
  Pause* pause = hud != nullptr ? hud->PausePanel.Get() : nullptr;
  if (pause == nullptr) return;
  if (!pause->Shown()) {
    // Clears time left over from an earlier pause, so the wait counts from this opening.
    pausedSeconds_ = 0.0;
    Press(hud->PauseBtn.Get());
    return;
  }
  // Looked at for a moment, as any panel.
  pausedSeconds_ += Time::unscaledDeltaTime;
  if (pausedSeconds_ >= kAnswerSeconds && Press(pause->LeaveBtn.Get())) left_ = true;
}

// Null is accepted, so callers can hand over the result of a Ref's Get() directly. A false result
// usually means trying again on a later update.
bool AutoPlayer::Press(Button* button) {
  if (button == nullptr || !button->IsInteractable()) return false;
  button->Press();
  return true;
}

void AutoPlayer::CloseFinishedAdvertisement() {
  // In the window the placeholder waits for its close button once it has paid.
  LocalAdProvider* ads = Ads::Local();
  if (ads == nullptr || ads->Showing() == nullptr || !ads->ShowFinished()) return;
  if (AdPlaceholder* picture = ads->Picture()) Press(picture->CloseButton());
}

bool AutoPlayer::AnswerPanels() {
  GameObject* open = panel_.Get();
  if (open == nullptr || panelSeconds_ < kAnswerSeconds) return false;
  // If the close button cannot be pressed yet, false is returned and the next update tries again.
  // Finish therefore runs only after a press was really made.
  if (const UIResult* result = open->GetComponent<UIResult>()) return Press(result->closeButton.Get());
  const UIAwakePanel* offer = open->GetComponent<UIAwakePanel>();
  if (offer == nullptr) return false;  // the perk choice makes itself under automatic shooting
  const LocalAdProvider* ads = Ads::Local();
  const bool playing = ads != nullptr && ads->Showing() != nullptr;
  // The wait is measured from the opening of the offer and applies only while no advertisement is
  // showing, so a running video is not cut short by it.
  if (!declineOffer_ && !playing && panelSeconds_ >= kAdWaitSeconds) {
    Console::Info(fmt::format("AutoPlayer: no revive video within {} s; the offer is declined", kAdWaitSeconds));
    declineOffer_ = true;
  }
  // The decision holds until TrackPanel sees another panel, so the decline button is tried on
  // every update until it takes effect.
  if (declineOffer_) {
    Press(offer->declineButton.Get());
  } else if (offer->Offering() && Press(offer->watchButton.Get())) {
    reviveAsked_ = true;
  }
  return false;
}

void AutoPlayer::StartFromMenu() {
  UIMenu* menu = Menu();
  if (menu == nullptr || SceneManager::ActiveSceneName() != "Menu") {
    // Any time spent outside the active menu scene restarts the wait, so the full kMenuSeconds
    // pass after each arrival.
    menuSeconds_ = 0.0;
    return;
  }
  // An advertisement in front of the menu is watched to its end first.
  CloseFinishedAdvertisement();
  // The menu's clock stands still while an advertisement is showing, but keeps what it had already
  // counted.
  if (const LocalAdProvider* ads = Ads::Local(); ads != nullptr && ads->Showing() != nullptr) return;
  menuSeconds_ += Time::unscaledDeltaTime;
  if (menuSeconds_ < kMenuSeconds) return;
  if (IsMenuScreen(screenAt)) {
    HoldMenuScreen(*menu);
    return;
  }
  GameObject* prompt = menu->resume.Get();
  Button* start = menu->Start.Get();
  Button* answer = nullptr;
  if (prompt != nullptr && prompt->activeInHierarchy()) {
    // The prompt's button is found by its name and by lying under the prompt, since other dialogs
    // may have a button with the same name.
    for (Button* b : World::FindObjectsOfType<Button>()) {
      if (b->gameObject()->name() == "Accept" && b->transform()->IsChildOf(prompt->transform())) answer = b;
    }
  }
  // A resume prompt is answered before any tending. Otherwise one step is taken every kActSeconds;
  // at 0.25 s the limit of 400 steps is reached after about 100 s, and the run then starts
  // whatever is left to do.
  if (answer == nullptr && manage && !tended_) {
    actSeconds_ += Time::unscaledDeltaTime;
    if (actSeconds_ < kActSeconds) return;
    actSeconds_ = 0.0;
    acts_ += 1;
    tended_ = Tend(*menu) || acts_ >= kMaxActs;
    return;
  }
  Button* press = answer != nullptr ? answer : start;
  if (press == nullptr || !press->interactable() || !press->gameObject()->activeInHierarchy()) return;
  // The state is cleared before the press, so that nothing set by the press or by the scene it
  // loads is wiped. The button was checked above, so the reset happens only when a press follows.
  // It also sets menuSeconds_ to 0, which delays another press while the menu is still there.
  NextRun();
  press->Press();
}

bool AutoPlayer::OpenSlot(UIInventory& inventory, bool ammoTab, const std::shared_ptr<IItem>& item) {
  const UIInventory::State tab = ammoTab ? UIInventory::State::Ammo : UIInventory::State::Weapon;
  if (inventory._state != tab) {
    Toggle* toggle = ammoTab ? inventory.Ammo.Get() : inventory.Weapon.Get();
    if (toggle == nullptr) return false;
    // Switching the tab uses up this step. The caller gets true as for a slot press, and the next
    // Tend makes its choice again and comes back here with the right tab showing.
    toggle->SetIsOn(true);
    return true;
  }
  // The grid holds one slot per item of the tab, in the tab's order.
  const ItemList items = inventory.GetItems();
  const auto at = std::find(items.begin(), items.end(), item);
  const RectTransform* grid = inventory.itemSlotContaner.Get();
  if (at == items.end() || grid == nullptr) return false;
  std::size_t index = static_cast<std::size_t>(at - items.begin());
  Transform* t = grid->transform();
  for (int i = 0; i < t->childCount(); ++i) {
    GameObject* child = t->GetChild(i)->gameObject();
    if (!child->activeSelf()) continue;
    // Inactive children are skipped without counting. For the item at position 2, the first two
    // active children take index from 2 to 0 and the third one is pressed.
    if (index-- > 0) continue;
    const itemSlot* slot = child->GetComponent<itemSlot>();
    return slot != nullptr && Press(slot->Button.Get());
  }
  return false;
}

// Takes at most one step per call and works out the next one afresh from the inventory's current
// contents. Only intent_ and target_ are carried over, to tell the call that finds the details
// open what they were opened for. The order is fuse, equip a weapon, equip ammunition, upgrade.
bool AutoPlayer::Tend(UIMenu& menu) {
  UIInventory* inventory = World::FindObjectOfType<UIInventory>();
  ItemPanel* details = inventory != nullptr ? inventory->itemPanel.Get() : nullptr;
  // Without an inventory page there is nothing to tend; true lets the run start anyway.
  if (inventory == nullptr || details == nullptr) return true;
  if (!pageOpened_) {
    pageOpened_ = true;
    Press(menu.InventoryPanelBtn.Get());
    return false;
  }
  // The details are open: the press they were opened for, then they are closed.
  if (details->gameObject()->activeSelf()) {
    const std::shared_ptr<IItem> shown = ItemPanel::Item;
    // A press is made only if the panel shows the very item that was chosen. For anything else the
    // panel is just closed.
    const bool mine = shown != nullptr && shown == target_;
    if (mine && intent_ == Intent::Fuse && shown->HaveStack() && Press(details->Fuse.Get())) {
      tending_.fused += 1;
      intent_ = Intent::None;
      return false;
    }
    if (mine && intent_ == Intent::Equip && Press(details->EquipBtn.Get())) {
      tending_.equipped += 1;
      intent_ = Intent::None;
      return false;
    }
    // The intent is kept after a successful upgrade, so the next call upgrades the same item
    // again, until the coins or levels no longer allow it and the panel is closed.
    if (mine && intent_ == Intent::Upgrade && Inventory::CanUpgrade(*shown, ItemPanel::UpgradePrice(*shown))) {
      const int coins = Inventory::GetAllCoins();
      const int level = shown->lvl;
      Press(details->Upgrade.Get());
      // The level is compared before and after the press, so only an upgrade that took place is
      // counted, with the coins that actually went. If the level did not rise, the code goes on to
      // close the panel instead of pressing forever.
      if (shown->lvl > level) {
        tending_.upgraded += 1;
        tending_.coinsSpent += coins - Inventory::GetAllCoins();
        return false;
      }
    }
    intent_ = Intent::None;
    target_.reset();
    Press(details->Close.Get());
    return false;
  }
  // The badge is dismissed once it has been seen.
  if (InventoryPBHelper* badge = inventory->Mark.Get()) {
    const GameObject* mark = badge->Mark.Get();
    if (mark != nullptr && mark->activeInHierarchy() && Press(badge->GetComponent<Button>())) return false;
  }
  // Callers return the negated result. An opened slot or switched tab gives false, meaning more to
  // do, while an item that cannot be opened gives true and ends the tending rather than retrying
  // it on each step.
  auto open = [&](bool ammoTab, const std::shared_ptr<IItem>& item, Intent intent) {
    if (!OpenSlot(*inventory, ammoTab, item)) return false;
    intent_ = intent;
    target_ = item;
    return true;
  };
  const auto weapons = Inventory::GetItems<WeaponItem>();
  const auto ammo = Inventory::GetItems<AmmoItem>();
  // Every stack of three becomes one item of the next quality.
  for (const auto& w : weapons) {
    if (w->HaveStack() && w->IQuality != ItemQuality::legendary) return !open(false, w, Intent::Fuse);
  }
  for (const auto& a : ammo) {
    if (a->HaveStack() && a->IQuality != ItemQuality::legendary) return !open(true, a, Intent::Fuse);
  }
  // The weapon expected to deal the most damage per second (of equals, the one in hand).
  std::vector<std::shared_ptr<WeaponItem>> ranked = weapons;
  // The sort is stable, so weapons equal in value and in being equipped keep their inventory
  // order. Preferring the equipped one on a tie avoids a pointless swap.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    const float da = WeaponValue::ExpectedDps(*a);
    const float db = WeaponValue::ExpectedDps(*b);
    if (da != db) return da > db;
    return a->isEquiped && !b->isEquiped;
  });
  if (!ranked.empty() && !ranked.front()->isEquiped) return !open(false, ranked.front(), Intent::Equip);
  // Special ammunition when there is some: the best quality, then the highest level.
  if (!ammo.empty()) {
    auto best = *std::max_element(ammo.begin(), ammo.end(), [](const auto& a, const auto& b) {
      if (a->IQuality != b->IQuality) return QualityValue(a->IQuality) < QualityValue(b->IQuality);
      return a->lvl < b->lvl;
    });
    if (!best->isEquiped) return !open(true, best, Intent::Equip);
  }
  // The coins go into the weapon in hand, and into the next best once it is at its top.
  for (const auto& w : ranked) {
    if (Inventory::CanUpgrade(*w, ItemPanel::UpgradePrice(*w))) return !open(false, w, Intent::Upgrade);
    // A weapon below its top level that cannot be upgraded now stops the search, so the coins are
    // not spent on a weaker one. Only weapons at MaxLvl are passed over.
    if (w->lvl < w->MaxLvl) break;  // saving for it
  }
  return true;
}

void AutoPlayer::HoldMenuScreen(UIMenu& menu) {
  if (screenTaken_) {
    finished_ = true;
    // Keeps PostUpdate from calling StartFromMenu again, and so from starting a run before the
    // program has quit.
    runsFinished_ = runs;
    Application::Quit();
    return;
  }
  SettingsUI* settings = menu.SettimgsUI.Get();
  GameObject* panel = settings != nullptr ? settings->gameObject() : nullptr;
  const AcceptPanel* dialog = settings != nullptr ? settings->AcceptPanel.Get() : nullptr;
  if (screenAt != "menu" && panel != nullptr && !panel->activeSelf()) {
    Press(menu.SettingsBtn.Get());
    // Puts the clock back to the moment the menu became ready, so the settling time below is
    // measured from this press.
    menuSeconds_ = kMenuSeconds;
    return;
  }
  if (screenAt == "dialog" && dialog != nullptr && !dialog->gameObject()->activeSelf()) {
    Press(settings->button.Get());
    menuSeconds_ = kMenuSeconds;
    return;
  }
  // Settled: the panel's entrance is over (the dialog's countdown has taken its first step).
  if (menuSeconds_ < kMenuSeconds + (screenAt == "menu" ? 0.0 : kSettleSeconds + 0.5)) return;
  screenTaken_ = true;
  if (onScreen) onScreen();
}

void AutoPlayer::NextRun() {
  finished_ = false;
  watched_ = nullptr;
  // With -1 the next battle scene is treated as the first of a run: it sets runStarted_ and writes
  // no line for a stage before it.
  lastStage_ = -1;
  sawDeath_ = false;
  reviveUsed_ = false;
  reviveAsked_ = false;
  declineOffer_ = false;
  panel_ = nullptr;
  panelSeconds_ = 0.0;
  kills_ = 0;
  // Cleared together with the kill count, so enemies of the last run cannot add to the new one.
  enemies_.clear();
  stage_ = completed_ = wallHP_ = wallMaxHP_ = gold_ = 0;
  items_.clear();
  perks_.clear();
  menuSeconds_ = 0.0;
  firstDeathStage_ = wallFellStage_ = 0;
  left_ = false;
  pausedSeconds_ = 0.0;
  stageTimes_.clear();
  // What was done in this menu visit becomes the report of the run about to start, and the
  // counters are then emptied for the next visit.
  report_ = tending_;
  tending_ = Tended{};
  tended_ = false;
  pageOpened_ = false;
  acts_ = 0;
  actSeconds_ = 0.0;
  intent_ = Intent::None;
  target_.reset();
}

void AutoPlayer::StageLine(int stage) {
  stageTimes_.push_back(Time::timeAsDouble - runStarted_);
  std::vector<std::string> items;
  for (const auto& [kind, quality] : items_) items.push_back(kind + ":" + quality);
  // A line looks like "stage 3 wall 80/100 gold 45 items - perks -", with each item written as
  // kind:quality.
  Write("stage " + std::to_string(stage) + " wall " + std::to_string(wallHP_) + "/" + std::to_string(wallMaxHP_) +
        " gold " + std::to_string(gold_) + " items " + Join(items, "-") + " perks " + Join(perks_, "-"));
}

void AutoPlayer::Finish(bool quit) {
  finished_ = true;
  runsFinished_ += 1;
  // Runs still to play go on from the menu; the stage limit ends the program at once.
  if (runsFinished_ < runs && untilStage <= 0) quit = false;
  std::string line = "{\"seed\":" + std::to_string(seed);
  // Puts a comma before each field, which is right because the seed already opens the object.
  // Values go in as given, so text must arrive with its quotes and lists with their brackets.
  auto field = [&line](const char* name, const std::string& value) {
    line += ",\"";
    line += name;
    line += "\":";
    line += value;
  };
  field("stage_reached", std::to_string(stage_));
  field("stages_completed", std::to_string(completed_));
  field("kills", std::to_string(kills_));
  field("gold", std::to_string(gold_));
  std::string items;
  for (const auto& [kind, quality] : items_) {
    if (!items.empty()) items += ',';
    items += "{\"template\":\"";
    items += kind;
    items += "\",\"quality\":\"";
    items += quality;
    items += "\"}";
  }
  field("items", "[" + items + "]");
  std::string perks;
  for (const std::string& p : perks_) {
    if (!perks.empty()) perks += ',';
    perks += '"';
    perks += p;
    perks += '"';
  }
  field("perks", "[" + perks + "]");
  field("revive_used", reviveUsed_ ? "true" : "false");
  field("left", left_ ? "true" : "false");
  field("first_death_stage", std::to_string(firstDeathStage_));
  field("wall_fell_stage", std::to_string(wallFellStage_));
  field("fused", std::to_string(report_.fused));
  field("upgraded", std::to_string(report_.upgraded));
  field("equipped", std::to_string(report_.equipped));
  field("coins_spent", std::to_string(report_.coinsSpent));
  field("coins", std::to_string(Inventory::GetAllCoins()));
  // With no weapon equipped both the weapon and the ammo field are absent, so a reader of the
  // summary must not expect them in each line.
  if (const auto equipment = Inventory::_equipment; equipment && equipment->Weapon) {
    const WeaponItem& w = *equipment->Weapon;
    field("weapon", "{\"kind\":\"" + EnumName(w.IType) + "\",\"quality\":\"" + EnumName(w.IQuality) +
                        "\",\"level\":" + std::to_string(w.lvl) + "}");
    const auto ammo = equipment->Ammo();
    field("ammo", "\"" + EnumName(ammo->IType) + "\"");
  }
  std::string times;
  // The times add up from the start of the run, so the length of one stage is the difference
  // between neighbouring entries.
  for (const double t : stageTimes_) times += (times.empty() ? "" : ",") + fmt::format("{:.1f}", t);
  field("stage_times", "[" + times + "]");
  field("run_seconds", fmt::format("{:.1f}", Time::timeAsDouble - runStarted_));
  field("frames", std::to_string(Time::frameCount));
  field("game_seconds", std::to_string(Time::timeAsDouble));
  line += '}';
  Write(std::move(line));
  if (quit) Application::Quit();
}

void AutoPlayer::Write(std::string line) {
  if (out != nullptr) {
    std::fputs(line.c_str(), out);
    std::fputc('\n', out);
    // Flushed after each line, so a reader following the stream sees it at once and a sudden end
    // of the program does not lose it.
    std::fflush(out);
  }
  // The move must come last, since the text is still needed for the stream above. Lines are kept
  // here even when there is no stream.
  lines.push_back(std::move(line));
}
