/*
 * Builds the level-up card and runs one round of perk choice each time the card is switched on.
 * OnEnable refreshes perkCount and starts Fill, which spins the buttons, has GetRandomInt shuffle
 * the kinds into resultArray, then stops button i on entry i. perkCount must be current before
 * either array is filled, since it sizes both. The draws and the automatic pick share one random
 * stream, so adding, dropping or reordering a draw changes what a given seed replays.
 */
#include "game/ui/PerkPanel.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/core/RandomStream.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTheme.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/battle/PerkInfo.h"
#include "game/foundation/EventKey.h"
#include "game/foundation/GameAssets.h"
#include "game/foundation/LocalisationExt.h"
#include "game/foundation/MyEventSystem.h"
#include "game/foundation/UIEvents.h"
#include "game/kinds/EnumTraits.h"
#include "game/ui/PerkButton.h"

namespace {
constexpr std::uint64_t kPerkStream = 0x7065726B;  // "perk"
constexpr int kButtons = 3;
constexpr float kCardWidth = 380.0f;
constexpr float kCardGap = 44.0f;

// After a failed opening: the holder closes and the next stage starts, a frame later so that
// nothing is switched off while it is being switched on.
Routine GiveUp(Ref<GameObject> panel) {
  co_await NextFrame();
  MyEventSystem::TriggerEvent(EventKey::HideEventPanel, UIEvents::LevelUp);
  // The event's listeners may already have closed or destroyed the holder, hence the test before
  // switching it off.
  if (GameObject* o = panel.Get(); o != nullptr && o->activeSelf()) o->SetActive(false);
}
}  // namespace

// Constructed at the first call and shared by every panel, so the draws of one opening move the
// stream on for the next.
RandomStream& PerkPanel::Stream() {
  static RandomStream stream(kPerkStream);
  return stream;
}

PerkPanel* PerkPanel::Build(RectTransform* holder) {
  const UiTheme& theme = UiTheme::Current();
  Image* card = Ui::CreatePanel("LevelUP", holder);
  card->SetColor(theme.panel.WithAlpha(1.0f));  // opaque like the pause card: the field must not show through
  RectTransform* rt = card->rectTransform();
  // Three cards, two gaps and a 60 margin at either side: 3 * 380 + 2 * 44 + 120 = 1348.
  const float width = kButtons * kCardWidth + (kButtons - 1) * kCardGap + 2 * 60.0f;
  rt->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {width, 860.0f});
  Text* title = Ui::CreateText("Title", rt, LocalisationExt::GetLocalizedString("LevelUpTitle", "UI"), theme.titleSize,
                               theme.accent);
  title->SetBold(true);
  title->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -36.0f}, {width - 80.0f, 90.0f});
  Text* hint = Ui::CreateText("Hint", rt, LocalisationExt::GetLocalizedString("LevelUpHint", "UI"), theme.smallSize,
                              theme.textSecondary);
  hint->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -128.0f}, {width - 80.0f, 44.0f});
  for (int i = 0; i < kButtons; ++i) PerkButton::Build(rt, i);
  auto* panel = card->gameObject()->AddComponent<PerkPanel>();
  card->gameObject()->SetActive(false);
  return panel;
}

void PerkPanel::OnCreate() { perkCount = TableKinds(); }

int PerkPanel::TableKinds() {
  const int kinds = static_cast<int>(EnumTraits<Perk::PerkType>::entries.size());
  const GameAssets* assets = GameAssets::Instance.Get();
  if (assets == nullptr) return kinds;  // no catalogue to fault: the kinds show without icons
  // With 7 kinds and 5 icons this gives 5, so kinds 0 to 4 are offered and the last two never come
  // up.
  return std::min(kinds, static_cast<int>(assets->perkSprites.size()));
}

void PerkPanel::OnEnable() {
  perkCount = TableKinds();
  // Three buttons need three distinct kinds; with fewer, the round is not started at all.
  if (perkCount < 3) {
    Console::Error("GameAssets.Instance.perkSprite   меньше 3");
    StartRoutine(GiveUp(gameObject()));
    return;
  }
  for (const auto& child : gameObject()->children()) {
    if (auto* b = child->GetComponent<Button>()) b->SetInteractable(false);
  }
  fill_ = StartRoutine(Fill());
}

Routine PerkPanel::Fill() {
  // The buttons come alive after the panel: they are taken a frame later, and the stops keep
  // to the time the panel opened.
  const double opened = Time::timeAsDouble;
  co_await NextFrame();
  std::vector<std::shared_ptr<Sprite>> spin;
  for (int k = 0; k < perkCount; ++k) {
    Perk perk;
    // The index serves as the enum value, so the kinds must be numbered from 0 without gaps.
    perk.perkTipe = static_cast<Perk::PerkType>(k);
    spin.push_back(PerkInfo::GetSprite(perk));
  }
  std::vector<Ref<PerkButton>> buttons;
  for (PerkButton* b : gameObject()->GetComponentsInChildren<PerkButton>()) {
    // A button more than there are kinds would have nothing distinct to offer.
    if (static_cast<int>(buttons.size()) == perkCount) break;
    b->perk.reset();
    b->Twist(spin, "???", perkCount);
    buttons.emplace_back(b);
  }
  // Drawn before the first stop; there are at most perkCount buttons, so each has its own entry in
  // resultArray.
  GetRandomInt();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // Each wait is measured from the opening, not from the previous stop, so late frames do not
    // add up. If 0.02 s have passed, the first wait is 0.48 s; the stops fall at 0.5, 1.0 and 1.5
    // s.
    co_await WaitSeconds(opened + kStopInterval * static_cast<double>(i + 1) - Time::timeAsDouble);
    PerkButton* b = buttons[i].Get();
    if (b == nullptr) continue;
    Perk perk;
    perk.perkTipe = static_cast<Perk::PerkType>(resultArray[i]);
    b->Show(perk);
  }
  // Comes after the last Show, because a button has no perk to grant until it has stopped.
  if (HoldvaneGameManager::AutoShooting && !buttons.empty()) {
    const int pick = Stream().Range(0, static_cast<int>(buttons.size()));
    if (PerkButton* b = buttons[static_cast<std::size_t>(pick)].Get()) b->Clicked();
  }
}

// Walks the kinds from the highest down, taking each with the chance remaining / j. For 2 of 5,
// kind 4 is taken with chance 2/5; if it is, kind 3 has 1/4, otherwise 2/4. Once remaining equals
// j the chance is 1, so the set always fills up. It comes back in ascending order, and a length
// out of range is clamped.
std::vector<int> PerkPanel::ChooseSet(int length) {
  startArray.clear();
  for (int k = 0; k < perkCount; ++k) startArray.push_back(k);
  length = std::clamp(length, 0, perkCount);
  std::vector<int> chosen(static_cast<std::size_t>(length));
  int remaining = length;
  for (int j = perkCount; j >= 1 && remaining > 0; --j) {
    if (Stream().Value() <= static_cast<float>(remaining) / static_cast<float>(j)) {
      chosen[static_cast<std::size_t>(remaining - 1)] = startArray[static_cast<std::size_t>(j - 1)];
      remaining -= 1;
    }
  }
  return chosen;
}

// Asking for all perkCount kinds makes every chance 1, so source is simply 0, 1, 2 and so on,
// though each step still uses up a number of the stream. The shuffle is the loop below: it redraws
// until the kind is not among the entries already placed. It ends because source holds one
// distinct kind per position; with 0 and 2 placed out of three, only 1 is accepted.
void PerkPanel::GetRandomInt() {
  const std::vector<int> source = ChooseSet(perkCount);
  resultArray.assign(static_cast<std::size_t>(perkCount), -1);
  for (std::size_t position = 0; position < resultArray.size(); ++position) {
    int kind = -1;
    do {
      kind = source[static_cast<std::size_t>(Stream().Range(0, perkCount))];
    } while (std::find(resultArray.begin(), resultArray.begin() + static_cast<std::ptrdiff_t>(position), kind) !=
             resultArray.begin() + static_cast<std::ptrdiff_t>(position));
    resultArray[position] = kind;
  }
}
