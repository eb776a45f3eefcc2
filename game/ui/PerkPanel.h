#pragma once

#include <memory>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

class RandomStream;
class RectTransform;
class Sprite;

// The level-up perk choice. Each time it opens its PerkButtons spin through the perk icons,
// then stop one after the other, 0.5 s apart, on distinct perk kinds drawn at random, each
// pressable once stopped. Under automatic shooting one of them is pressed at random the
// moment the last one stops. Its draws come from a stream of the seeded generator of their
// own, so a seed replays the whole run. With fewer than three kinds in the perk table
// (damaged data) it logs the fault, closes the holder and the next stage starts.
class PerkPanel : public Component {
 public:
  static constexpr double kStopInterval = 0.5;  // seconds between two buttons stopping

  int perkCount = 0;
  std::vector<int> startArray;
  std::vector<int> resultArray;

  // The panel with its three buttons under the holder; inactive.
  static PerkPanel* Build(RectTransform* holder);

  void GetRandomInt();
  // startArray = 0 … perkCount − 1, then `length` of its entries by selection sampling.
  std::vector<int> ChooseSet(int length);

  // The stream the draws and the automatic choice take their numbers from.
  static RandomStream& Stream();

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  // The number of kinds the perk table offers: the perk kinds, fewer when the scene's
  // catalogue has icons for fewer.
  static int TableKinds();
  Routine Fill();

  RoutineHandle fill_;
};
