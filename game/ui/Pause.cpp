/*
 * Freezes the battle for as long as its panel is active. Opening and closing only switch the
 * object on and off; OnEnable stops the clock and OnDisable starts it, so each way of closing
 * restores time. The perks row is added to the card once, in OnCreate, and refilled at each
 * opening.
 */
#include "game/ui/Pause.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTheme.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/battle/Player.h"
#include "game/battle/PlayerStats.h"
#include "game/battle/Wall.h"
#include "game/foundation/LocalisationExt.h"
#include "game/foundation/Log.h"
#include "game/ui/PerkRow.h"

bool Pause::Shown() const { return gameObject()->activeSelf(); }

namespace {
constexpr float kCardHeight = 720.0f;  // the builder's card, grown to hold the perks
constexpr float kPerkSide = 80.0f;
std::string Tr(const char* key) { return LocalisationExt::GetLocalizedString(key, "UI"); }
}  // namespace

void Pause::OnCreate() {
  // A row that is already set is kept, so the card is not grown or filled twice.
  if (RectTransform* card = Card.Get(); card != nullptr && !Perks) BuildPerks(*card);
  if (Button* b = LeaveBtn.Get()) b->onClick.AddListener([this] { Leave(); }, this);
  if (Button* b = ResumeBtn.Get()) b->onClick.AddListener([this] { Hide(); }, this);
}

void Pause::Show() {
  Log::Info(std::string("Pause Show ") + (Shown() ? "True" : "False"));
  // A second call closes the panel, so one button can serve both ways; the advertisement is tried
  // only on opening.
  if (Shown()) {
    Hide();
    return;
  }
  Open();
  if (Random::Value() < 0.5f) {
    if (HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get()) gm->ShowADD();
  }
}

// Opens without the toggle and without the advertisement.
void Pause::Open() { gameObject()->SetActive(true); }

void Pause::Hide() { gameObject()->SetActive(false); }

void Pause::Leave() {
  if (HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get()) {
    if (::Wall* wall = gm->GetWall()) wall->FallingWalls();
  }
  // The walls and the player go first, while time still stands; Hide then sets the clock running.
  Player::Kill(false);
  Hide();
}

void Pause::BuildPerks(RectTransform& card) {
  const UiTheme& theme = UiTheme::Current();
  const float width = card.sizeDelta().x - 60.0f;
  // Only ever grows the card: one already taller than 720 keeps its height.
  card.SetSizeDelta({card.sizeDelta().x, std::max(card.sizeDelta().y, kCardHeight)});
  Text* caption = Ui::CreateText("PerksCaption", &card, Tr("PausePerks"), theme.smallSize, theme.textSecondary);
  // From the card's top: caption 152 to 192, perks 196 to 276, hint 284 to 360.
  caption->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -152.0f}, {width, 40.0f});
  PerkRow* row =
      PerkRow::Build(&card, "Perks", {0.5f, 1.0f}, {0.0f, -196.0f}, {width, kPerkSide}, Tr("PausePerksNone"));
  Text* hint = Ui::CreateText("PerkHint", &card, "", theme.smallSize, theme.text);
  hint->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -284.0f}, {width, 76.0f});
  row->hint = hint;
  row->idleHint = Tr("PausePerkTap");
  Perks = row;
  // Resume sits over Leave, under the perks; a short screen draws the taller card smaller.
  if (Button* resume = ResumeBtn.Get()) {
    // Only the position changes; the button keeps the size it was built with.
    if (auto* rt = resume->GetComponent<RectTransform>()) rt->Place({0.5f, 0.0f}, {0.0f, 204.0f}, rt->sizeDelta());
  }
  if (Canvas* canvas = gameObject()->GetComponent<Canvas>()) canvas->SetMinimumReferenceHeight(kCardHeight + 60.0f);
}

void Pause::OnEnable() {
  if (PerkRow* row = Perks.Get()) {
    const HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
    // The running battle's perks come first; without a manager the player's stats supply them.
    row->Show(gm != nullptr ? gm->RunPerks() : PlayerStats::GetPerks());
  }
  // The hold keeps the battle still even when something that closes behind the panel (an
  // advertisement that was up when it opened) puts the time scale back.
  Time::Hold(this);
  Time::timeScale = 0.0f;
  if (RectTransform* card = Card.Get()) {
    // Real time: the game's clock stands still behind the panel.
    card->transform()->SetLocalScale({0.85f, 0.85f, 1.0f});
    Tweens::Scale(card->transform(), 1.0f, 0.2f).SetEase(Ease::OutBack).SetUpdate(true);
  }
}

void Pause::OnDisable() {
  // The hold is keyed by this panel, so release needs the same pointer. The scale goes back to 1,
  // not to its value before the pause.
  Time::Release(this);
  Time::timeScale = 1.0f;
}
