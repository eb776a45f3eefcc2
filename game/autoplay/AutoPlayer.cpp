/*
 * Plays runs by itself from a per-frame hook: it samples the battle, follows which event panel is
 * open and for how long, and presses buttons once their waiting time is over. PostUpdate works the
 * menu before and between runs; during a battle it observes, counts kills, tracks the panel and
 * only then answers it, since each later step reads what the earlier ones stored. The run's
 * figures are kept as plain copies in members, so the summary can still be written once the battle
 * objects are gone. Finish closes a run, and NextRun clears its state before the next start.
 */
#include "game/autoplay/AutoPlayer.h"

#include <algorithm>

#include "engine/ads/AdPlaceholder.h"
#include "engine/ads/Ads.h"
#include "engine/ads/LocalAdProvider.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemyHelth.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/battle/PlayerStats.h"
#include "game/foundation/Refs.h"
#include "game/kinds/EnumTraits.h"
#include "game/ui/AcceptPanel.h"
#include "game/ui/Pause.h"
#include "game/ui/PerkButton.h"
#include "game/ui/PerkPanel.h"
#include "game/ui/SettingsUI.h"
#include "game/ui/UI.h"
#include "game/ui/UIAwakePanel.h"
#include "game/ui/UIEventPanel.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIResult.h"

namespace {
// StageLine passes "-" for an empty list, so the field is never blank: {"a","b"} gives "a,b" and
// {} gives "-".
std::string Join(const std::vector<std::string>& names, const char* empty) {
  if (names.empty()) return empty;
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : ",") + n;
  return text;
}
}  // namespace

// The other settings (runs, screenAt, onScreen) keep their defaults here; a caller that wants them
// sets them on the returned player before its first PostUpdate.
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

// A null manager with lastStage_ at 0 or more means the battle scene has gone in the middle of a
// run, so nothing is pressed until the next one appears. Only a run that has not seen a battle yet
// (lastStage_ is -1) goes to the menu.
void AutoPlayer::PostUpdate() {
  if (finished_) {
    if (runsFinished_ < runs) StartFromMenu();
    return;
  }
  HoldvaneGameManager* gm = Refs::HoldvaneGM.Get();
  if (gm == nullptr) {
    // No run yet: a start that is not the very first opens the menu, where the run begins.
    if (lastStage_ < 0) StartFromMenu();
    return;
  }
  if (gm != watched_.Get()) {
    // A new battle scene: the stage before it was completed when the run goes on from it.
    if (lastStage_ >= 0 && gm->CurrentStage > lastStage_) {
      // The figures come from the new scene's manager, so the line shows what was carried out of
      // the finished stage. With lastStage_ 1 and a new manager at stage 2, the line is for stage
      // 1; a manager at the same or a lower stage writes none.
      Observe(*gm);
      StageLine(gm->CurrentStage - 1);
    }
    watched_ = gm;
    lastStage_ = gm->CurrentStage;
    stageStarted_ = Time::timeAsDouble;
    sawDeath_ = false;
    // The stage is reached when its scene begins.
    if (untilStage > 0 && gm->CurrentStage >= untilStage) {
      Observe(*gm);
      Finish(true);
      return;
    }
  }
  Observe(*gm);
  WatchKills(*gm);
  CloseFinishedAdvertisement();
  // Must come before HoldScreen and AnswerPanels, which both decide by panel_ and panelSeconds_ as
  // set here.
  TrackPanel();
  if (!screenAt.empty() && HoldScreen(*gm)) return;
  if (AnswerPanels()) Finish(true);
}

// A run already summed up has finished_ set, and one that never met a battle has lastStage_ at -1;
// neither writes a summary here. The others are summed up from the stored figures, without
// touching scene objects, and quit is false because the program is already ending.
void AutoPlayer::OnDestroy() {
  // The program ends before the run does (its frames are up, its window closed).
  if (!finished_ && lastStage_ >= 0) Finish(false);
}

// Copies what the summary needs out of the manager. A missing wall leaves the last known health in
// place, while a missing item list leaves the items empty.
void AutoPlayer::Observe(HoldvaneGameManager& gm) {
  stage_ = gm.CurrentStage;
  completed_ = static_cast<int>(std::count(gm.compleated.begin(), gm.compleated.end(), true));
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
  // A revive is recognised by its effect, not by the button: GameOver seen true in one frame and
  // false in a later one, with the run still on, counts as a used revive. If the run ends instead,
  // sawDeath_ stays set and reviveUsed_ stays false.
  if (gm.GameOver) sawDeath_ = true;
  if (sawDeath_ && !gm.GameOver && !gm.RunEnded()) {
    reviveUsed_ = true;
    sawDeath_ = false;
  }
}

// Keeps its own list of health references, because an enemy may leave the manager's list when it
// dies, before its death has been looked at here.
void AutoPlayer::WatchKills(HoldvaneGameManager& gm) {
  for (const Ref<Enemy>& e : gm.Enemies) {
    const Enemy* enemy = e.Get();
    if (enemy == nullptr || !enemy->helth.IsAlive()) continue;
    if (std::find(enemies_.begin(), enemies_.end(), enemy->helth) == enemies_.end()) enemies_.push_back(enemy->helth);
  }
  // The predicate also counts, which works because remove_if applies it exactly once to each
  // element. An object that vanished before isDeath was seen is dropped without counting as a
  // kill.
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

// The first active panel in the order result, revive offer, level-up is taken as the open one. A
// change restarts the clock at 0 and adds no time in that frame; unscaled time keeps it running
// while the game's time is stopped.
void AutoPlayer::TrackPanel() {
  const UIEventPanel* panels = World::FindObjectOfType<UIEventPanel>();
  GameObject* open = nullptr;
  if (panels != nullptr) {
    for (GameObject* p : {panels->Result.Get(), panels->AwakePanel.Get(), panels->LevelUP.Get()}) {
      if (p != nullptr && p->activeInHierarchy()) {
        open = p;
        break;
      }
    }
  }
  if (open != panel_.Get()) {
    panel_ = open;
    panelSeconds_ = 0.0;
    // The revive is taken once: an offer that opens after it was asked for is declined.
    declineOffer_ = open != nullptr && open->GetComponent<UIAwakePanel>() != nullptr && reviveAsked_;
    return;
  }
  if (open != nullptr) panelSeconds_ += Time::unscaledDeltaTime;
}

// Called each frame while a screen is wanted; true makes PostUpdate skip AnswerPanels, so the
// panel stays up. The picture takes two calls: the first settled one sets screenTaken_ and calls
// onScreen, the next one quits. Setting finished_ directly, not through Finish, means that no
// summary line is written.
bool AutoPlayer::HoldScreen(HoldvaneGameManager& gm) {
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
      // The settling time starts only when each button has its perk, so the clock is held at 0
      // until then.
      if (!stopped) panelSeconds_ = 0.0;
      settled = stopped && panelSeconds_ >= kSettleSeconds;
    }
  } else if (screenAt == "revive") {
    const UIAwakePanel* offer = open != nullptr ? open->GetComponent<UIAwakePanel>() : nullptr;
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
      // The pause panel is not among the panels TrackPanel follows, so it has its own clock,
      // pausedSeconds_. Until it shows, its button is pressed again on each frame that still
      // counts as fighting.
      const Pause* pause = hud != nullptr ? hud->PausePanel.Get() : nullptr;
      if (pause != nullptr && pause->Shown()) {
        pausedSeconds_ += Time::unscaledDeltaTime;
        settled = pausedSeconds_ >= kSettleSeconds;
        if (!settled) return true;
      } else if (fighting && hud != nullptr) {
        Press(hud->PauseBtn.Get());
      }
    }
  }
  if (!settled) return false;
  screenTaken_ = true;
  if (onScreen) onScreen();
  return true;
}

// The result matters to callers: a press that did not happen leaves their state unchanged, so they
// try again on a later frame.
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

// Returns true only when the result's close button was really pressed, which is what ends the run.
// For a revive offer it returns false, as the run may go on.
bool AutoPlayer::AnswerPanels() {
  GameObject* open = panel_.Get();
  if (open == nullptr || panelSeconds_ < kAnswerSeconds) return false;
  if (const UIResult* result = open->GetComponent<UIResult>()) return Press(result->closeButton.Get());
  const UIAwakePanel* offer = open->GetComponent<UIAwakePanel>();
  if (offer == nullptr) return false;  // the perk choice makes itself under automatic shooting
  // declineOffer_ was fixed when the panel opened, so setting reviveAsked_ below does not turn the
  // offer now on screen into one to decline; only the next offer is.
  if (declineOffer_) {
    Press(offer->declineButton.Get());
  } else if (offer->Offering() && Press(offer->watchButton.Get())) {
    reviveAsked_ = true;
  }
  return false;
}

// Runs each frame until a start is pressed. Leaving the menu resets its clock, while an
// advertisement in front only stops it, so time already counted is kept.
void AutoPlayer::StartFromMenu() {
  UIMenu* menu = World::FindObjectOfType<UIMenu>();
  if (menu == nullptr || SceneManager::ActiveSceneName() != "Menu") {
    menuSeconds_ = 0.0;
    return;
  }
  // An advertisement in front of the menu is watched to its end first.
  CloseFinishedAdvertisement();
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
    for (Button* b : World::FindObjectsOfType<Button>()) {
      if (b->gameObject()->name() == "Accept" && b->transform()->IsChildOf(prompt->transform())) answer = b;
    }
  }
  // With the resume prompt open its "Accept" button goes first; without such a button Start is
  // pressed.
  Button* press = answer != nullptr ? answer : start;
  if (press == nullptr || !press->interactable() || !press->gameObject()->activeInHierarchy()) return;
  // The reset comes before the press, so whatever the press sets off meets a fresh run. It also
  // puts menuSeconds_ back to 0: if the press only opens the resume prompt, the menu is looked at
  // for another second and then "Accept" is pressed.
  NextRun();
  press->Press();
}

void AutoPlayer::HoldMenuScreen(UIMenu& menu) {
  if (screenTaken_) {
    finished_ = true;
    // Marks all runs as played; otherwise PostUpdate would see finished_ with runs left and come
    // back to the menu.
    runsFinished_ = runs;
    Application::Quit();
    return;
  }
  SettingsUI* settings = menu.SettimgsUI.Get();
  GameObject* panel = settings != nullptr ? settings->gameObject() : nullptr;
  const AcceptPanel* dialog = settings != nullptr ? settings->AcceptPanel.Get() : nullptr;
  if (screenAt != "menu" && panel != nullptr && !panel->activeSelf()) {
    Press(menu.SettingsBtn.Get());
    // Restarts the settling time from this press, so the wait below is measured from the last
    // panel opened.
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
  // For "menu" this is reached after 1.0 s; for the other two after 1.0 + 0.6 + 0.5 = 2.1 s on the
  // clock, which is 1.1 s after the last press.
  screenTaken_ = true;
  if (onScreen) onScreen();
}

// Clears what belongs to one run. runsFinished_ and lines are left alone because they span all
// runs. lastStage_ at -1 keeps the next battle's first stage from being taken for a continuation.
void AutoPlayer::NextRun() {
  finished_ = false;
  watched_ = nullptr;
  lastStage_ = -1;
  sawDeath_ = false;
  reviveUsed_ = false;
  reviveAsked_ = false;
  declineOffer_ = false;
  panel_ = nullptr;
  panelSeconds_ = 0.0;
  kills_ = 0;
  enemies_.clear();
  stage_ = completed_ = wallHP_ = wallMaxHP_ = gold_ = 0;
  items_.clear();
  perks_.clear();
  menuSeconds_ = 0.0;
}

void AutoPlayer::StageLine(int stage) {
  std::vector<std::string> items;
  for (const auto& [kind, quality] : items_) items.push_back(kind + ":" + quality);
  Write("stage " + std::to_string(stage) + " wall " + std::to_string(wallHP_) + "/" + std::to_string(wallMaxHP_) +
        " gold " + std::to_string(gold_) + " items " + Join(items, "-") + " perks " + Join(perks_, "-"));
}

void AutoPlayer::Finish(bool quit) {
  finished_ = true;
  // Counted before the test below: with runs at 3 and no stage limit, the first two ends give 1
  // and 2 and cancel the quit, and the third gives 3 and lets it through.
  runsFinished_ += 1;
  // Runs still to play go on from the menu; the stage limit ends the program at once.
  if (runsFinished_ < runs && untilStage <= 0) quit = false;
  std::string line = "{\"seed\":" + std::to_string(seed);
  // The value goes in as it is, so it must already be valid JSON: numbers and booleans bare, lists
  // with their brackets.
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
  // Frames and game seconds are read from Time as they stand, with nothing subtracted for earlier
  // runs.
  field("frames", std::to_string(Time::frameCount));
  field("game_seconds", std::to_string(Time::timeAsDouble));
  line += '}';
  Write(std::move(line));
  if (quit) Application::Quit();
}

// Flushed after each line, so a reader of out gets it at once and lines already written outlast an
// abrupt end. A null out still fills lines.
void AutoPlayer::Write(std::string line) {
  if (out != nullptr) {
    std::fputs(line.c_str(), out);
    std::fputc('\n', out);
    std::fflush(out);
  }
  lines.push_back(std::move(line));
}
