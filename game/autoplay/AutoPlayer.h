#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Button;
class EnemyHelth;
class GameObject;
class HoldvaneGameManager;
class IItem;
class UIInventory;
class UIEventPanel;
class UIMenu;

// The automatic player of `--auto`. It lives on an object kept across scene loads, watches the
// battle and presses the interface's real buttons as a person would, about a second after a
// panel opens: automatic shooting fights and makes the perk choice, the first revive offer of a
// run is accepted with its advertisement button (and the advertisement closed once it has
// paid), any later offer declined, and the result panel closed. Each completed stage gives one
// line, the end of the run (the result closed) one JSON line with its summary; both go to `out`
// (standard output) and to `lines`. With untilStage above 0 the program quits once that stage
// is reached. With runs
// above 1 it plays that many runs in a row: after each run but the last it waits in the main
// menu, answers the resume prompt if one shows ("Accept") and presses Start. A start that
// opens the menu (not the very first) begins its first run there in the same way.
// With `manage` (the default) it first tends the inventory there as a sensible player does,
// through the menu's own buttons: it opens the inventory page, dismisses the badge, fuses
// every stack of three, equips the weapon with the best expected damage per second
// (WeaponValue), equips special ammunition when it carries some, and spends its coins on
// upgrades: the equipped weapon first, the others (best first) once it is at its highest
// level. What it did goes into the next run's summary.
class AutoPlayer : public Component {
 public:
  std::uint64_t seed = 0;
  int untilStage = 0;
  int runs = 1;
  bool manage = true;  // tend the inventory in the menu before each run (false: only Start)
  // Above 0: once a run reaches this stage it is left from the pause panel ("Leave the
  // run"), as a player who has seen enough does; the runs after it go on.
  int leaveAt = 0;
  std::FILE* out = nullptr;
  std::vector<std::string> lines;  // every line written, in order
  // A screen to stop at for its picture ("hud", "pause", "perks", "revive", "result"; "menu",
  // "settings" and "dialog" in the menu a start that is not the first opens; empty: none):
  // once it has settled onScreen is called (the program takes the picture of that frame), that
  // panel is left unanswered, and the program quits after the frame.
  std::string screenAt;
  std::function<void()> onScreen;

  // Turns automatic shooting on and puts a new automatic player on its own kept object.
  static AutoPlayer* Begin(std::uint64_t seed, int untilStage, std::FILE* out);

  // What tending the inventory did before a run.
  struct Tended {
    int fused = 0;
    int upgraded = 0;
    int equipped = 0;
    int coinsSpent = 0;
  };
  // Before the run being played (its summary reports it).
  const Tended& Prepared() const { return report_; }

  bool Finished() const { return finished_; }
  int RunsFinished() const { return runsFinished_; }

  // Real seconds the menu is looked at before the next run is started from it.
  static constexpr double kMenuSeconds = 1.0;
  // Real seconds between two presses while the inventory is tended.
  static constexpr double kActSeconds = 0.25;
  // Presses one visit of the menu may take at most (a guard: tending ends well before).
  static constexpr int kMaxActs = 400;
  // Real seconds a panel is looked at before it is answered.
  static constexpr double kAnswerSeconds = 1.0;
  // Real seconds the revive offer is given for a video to be ready (none may come: no
  // advertisement filled); then it is declined, as a person would.
  static constexpr double kAdWaitSeconds = 20.0;
  // Real seconds a screen is left to settle (its entrance over) before its picture.
  static constexpr double kSettleSeconds = 0.6;
  // Game seconds into the second stage for the picture of the HUD.
  static constexpr double kHudSeconds = 6.0;
  static bool IsScreen(const std::string& name) {
    return name == "hud" || name == "pause" || name == "perks" || name == "revive" || name == "result" ||
           IsMenuScreen(name);
  }
  static bool IsMenuScreen(const std::string& name) { return name == "menu" || name == "settings" || name == "dialog"; }

 protected:
  void PostUpdate() override;
  void OnDestroy() override;

 private:
  void Observe(HoldvaneGameManager& gm);
  void WatchKills(HoldvaneGameManager& gm);
  // Follows the event panel on screen and how long it has been open.
  void TrackPanel();
  // The battle's event panels (searched for only when the last one found is gone or hidden).
  const UIEventPanel* EventPanels();
  // The menu, likewise.
  UIMenu* Menu();
  // Answers the event panel on screen once it has been open kAnswerSeconds; true when the
  // run is over (the result closed).
  bool AnswerPanels();
  // With screenAt: true while the player only looks (the screen or its picture).
  bool HoldScreen(HoldvaneGameManager& gm);
  void CloseFinishedAdvertisement();
  // With leaveAt: opens the pause panel and presses its leave button.
  void LeaveRun(HoldvaneGameManager& gm);
  // Presses the button when it is there to be pressed; whether it was.
  static bool Press(Button* button);
  // Before a run: starts it from the menu once the menu has been open kMenuSeconds.
  void StartFromMenu();
  // With a menu screen to stop at: opens the settings (and the dialog) as a person would and
  // takes the picture once it has settled.
  void HoldMenuScreen(UIMenu& menu);
  // With `manage`: one press of the menu's buttons towards a tended inventory; true once
  // there is nothing left to do.
  bool Tend(UIMenu& menu);
  // Opens the details of the item from its slot on the tab (switching tabs first): whether
  // a press was made.
  bool OpenSlot(UIInventory& inventory, bool ammoTab, const std::shared_ptr<IItem>& item);
  // Forgets the run just summed up.
  void NextRun();
  void StageLine(int stage);
  // The summary line; `quit` ends the program after this frame.
  void Finish(bool quit);
  void Write(std::string line);

  Ref<HoldvaneGameManager> watched_;
  int lastStage_ = -1;
  bool finished_ = false;
  int runsFinished_ = 0;
  double menuSeconds_ = 0.0;
  bool sawDeath_ = false;
  bool reviveUsed_ = false;
  bool reviveAsked_ = false;       // the advertisement button was pressed in this run
  bool declineOffer_ = false;      // the offer on screen came after the revive was asked for
  Ref<UIEventPanel> eventPanels_;  // the last found, kept while it stays on screen
  Ref<UIMenu> menu_;
  Ref<GameObject> panel_;      // the event panel on screen
  double panelSeconds_ = 0.0;  // real seconds it has been
  double stageStarted_ = 0.0;  // game time the battle scene began
  bool screenTaken_ = false;
  double pausedSeconds_ = 0.0;  // real seconds the pause panel has been shown
  int kills_ = 0;
  std::vector<Ref<EnemyHelth>> enemies_;
  // What the run stands at, kept while the battle scene lives.
  int stage_ = 0;
  int completed_ = 0;
  int wallHP_ = 0;
  int wallMaxHP_ = 0;
  int gold_ = 0;
  std::vector<std::pair<std::string, std::string>> items_;  // template and quality
  std::vector<std::string> perks_;
  int firstDeathStage_ = 0;         // the stage where the player first fell in this run (0: never)
  int wallFellStage_ = 0;           // the stage where the wall first fell in this run (0: never)
  bool left_ = false;               // the run was left at leaveAt
  double runStarted_ = 0.0;         // game time the run's first stage began
  std::vector<double> stageTimes_;  // game seconds into the run at each completed stage

  // Tending the inventory in the menu.
  enum class Intent { None, Fuse, Equip, Upgrade };
  bool tended_ = false;  // this visit of the menu is done with the inventory
  bool pageOpened_ = false;
  int acts_ = 0;
  double actSeconds_ = 0.0;
  Intent intent_ = Intent::None;
  std::shared_ptr<IItem> target_;
  Tended tending_;  // this visit's
  Tended report_;   // what the run being played was prepared with
};
