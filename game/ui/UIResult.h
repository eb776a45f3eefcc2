#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Button;
class PerkRow;
class GameObject;
class Image;
class RectTransform;
class Text;

// The result of a run: the stage reached and the best stage ("New best!" with the old and the
// new best, and a sound, when the run raised it), the gold collected counting up, up to six of
// the items picked up on their quality colours (with "+N" for the rest), the perks the run took,
// and a close button back to the menu. Filled anew each time it opens; a fault while filling is logged
// and the panel stays open with what it has.
class UIResult : public Component {
 public:
  static constexpr int kShownItems = 6;

  Ref<RectTransform> itemSlotContaner;
  // Makes one inactive slot under the parent, with child images "Image" and "BG".
  std::function<GameObject*(RectTransform*)> itemSlotTemplate;
  Ref<GameObject> Coins;  // with the label "Amount"
  Ref<Image> coinIcon;
  Ref<Text> Message;
  int MaxStageValue = 0;
  Ref<Text> stageReached;
  Ref<Text> bestStage;
  Ref<Text> more;    // "+N" after the six slots
  Ref<Text> noLoot;  // shown when nothing was picked up
  Ref<Button> closeButton;
  Ref<Text> bestCaption;  // over bestStage
  Ref<PerkRow> perks;
  int GoldShown = 0;  // the counting gold's current figure

  // Whether a run that reached `reached` raised the best stage from `bestBefore`.
  static bool IsNewBest(int bestBefore, int reached);
  // The best-stage figure of a new best: "old → new", or the new alone when there was none.
  static std::string BestText(int bestBefore, int best);

  // The panel under the holder; inactive.
  static UIResult* Build(RectTransform* holder);
  // One slot as the template makes it.
  static GameObject* MakeSlot(RectTransform* parent);

  void addItems();
  void addCoins();
  void addPerks();
  // Loads "Menu".
  void CloseBtn();

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  void ShowBest(bool newBest, int before, int best);
  void Arrange(const std::vector<RectTransform*>& slots, bool extra);
};
