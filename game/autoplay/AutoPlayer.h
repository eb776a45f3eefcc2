#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class EnemyHelth;
class HoldvaneGameManager;

// The automatic player of `--auto`. It lives on an object kept across scene loads, watches the
// battle and presses the interface's real buttons as a person would: automatic shooting fights,
// the revive offer is declined with its close button. Each completed stage gives one line, the
// end of the run one JSON line with its summary; both go to `out` (standard output) and to
// `lines`. With untilStage above 0 the program quits once that stage is reached. With runs
// above 1 it plays that many runs in a row: after each run but the last it waits in the main
// menu, answers the resume prompt if one shows ("Accept") and presses Start. A start that
// opens the menu (not the very first) begins its first run there in the same way.
class AutoPlayer : public Component {
 public:
  std::uint64_t seed = 0;
  int untilStage = 0;
  int runs = 1;
  std::FILE* out = nullptr;
  std::vector<std::string> lines;  // every line written, in order

  // Turns automatic shooting on and puts a new automatic player on its own kept object.
  static AutoPlayer* Begin(std::uint64_t seed, int untilStage, std::FILE* out);

  bool Finished() const { return finished_; }
  int RunsFinished() const { return runsFinished_; }

  // Real seconds the menu is looked at before the next run is started from it.
  static constexpr double kMenuSeconds = 1.0;

 protected:
  void PostUpdate() override;
  void OnDestroy() override;

 private:
  void Observe(HoldvaneGameManager& gm);
  void WatchKills(HoldvaneGameManager& gm);
  void DeclineRevive(HoldvaneGameManager& gm);
  // Before a run: starts it from the menu once the menu has been open kMenuSeconds.
  void StartFromMenu();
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
};
