/*
 * Builds one perk card and drives it from spin to choice. Twist starts an endless routine that
 * swaps random icons, Show cancels it and puts up the perk handed in, and Clicked grants that perk
 * and switches off the card's parent. PerkPanel clears perk and makes the buttons unpressable
 * before a spin, since Twist does neither; Show sets both.
 */
#include "game/ui/PerkButton.h"

#include <algorithm>

#include "engine/core/RandomStream.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTheme.h"
#include "game/battle/PerkInfo.h"
#include "game/battle/PlayerStats.h"
#include "game/foundation/EventKey.h"
#include "game/foundation/MyEventSystem.h"
#include "game/foundation/UIEvents.h"
#include "game/kinds/EnumTraits.h"

namespace {
constexpr std::uint64_t kSpinStream = 0x7370696E;  // "spin": the icons shown while spinning
constexpr float kWidth = 380.0f;
constexpr float kHeight = 560.0f;
constexpr float kGap = 44.0f;
constexpr float kSpinTextSize = 84.0f;
constexpr float kHintTextSize = 32.0f;

// One stream shared by the cards, apart from PerkPanel::Stream. How many icons a spin draws
// depends on the frame rate, so taking them from the perk draws' stream would let that rate change
// which perks come up.
RandomStream& SpinStream() {
  static RandomStream stream(kSpinStream);
  return stream;
}

// "Title\nwhat it does": the title bright, the rest in the secondary colour.
std::string Styled(const std::string& hint) {
  // Only the first line break splits; later ones stay inside the second colour. A hint without one
  // comes back untagged.
  const std::size_t cut = hint.find('\n');
  if (cut == std::string::npos) return hint;
  return "<color=#f5f5f5>" + hint.substr(0, cut) + "</color>\n<color=#a9b1bc>" + hint.substr(cut + 1) + "</color>";
}
}  // namespace

PerkButton* PerkButton::Build(RectTransform* parent, int index) {
  const UiTheme& theme = UiTheme::Current();
  Image* card = Ui::CreateImage("PerkButton" + std::to_string(index + 1), parent, Color::FromHex(0x1a2130));
  card->SetCornerRadius(24.0f);
  card->SetBorder(3.0f, Color::FromHex(0x2a3344));
  // Index 1 sits in the middle: (index - 1) * (380 + 44) gives x = -424, 0 and 424 for indices 0,
  // 1 and 2.
  card->rectTransform()->Place({0.5f, 0.5f}, {(static_cast<float>(index) - 1.0f) * (kWidth + kGap), -70.0f},
                               {kWidth, kHeight});
  auto* button = card->gameObject()->AddComponent<::Button>();
  // A card not yet pressable keeps its colours: the spin is the waiting state.
  button->colors.disabled = Color::White();
  Image* glow = Ui::CreateImage("IconBack", card->rectTransform(), theme.accent.WithAlpha(0.12f));
  glow->SetCornerRadius(120.0f);
  glow->SetRaycastTarget(false);
  glow->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -44.0f}, {240.0f, 240.0f});
  Image* icon = Ui::CreateImage("Icon", card->rectTransform(), Color::White());
  icon->SetPreserveAspect(true);
  icon->SetRaycastTarget(false);
  icon->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -64.0f}, {200.0f, 200.0f});
  ::Text* text = Ui::CreateText("Text", card->rectTransform(), "???", theme.bodySize, theme.text);
  text->SetRichText(true);
  text->SetLineSpacing(1.1f);
  text->rectTransform()->Place({0.5f, 0.0f}, {0.0f, 36.0f}, {kWidth - 28.0f, 228.0f});
  auto* perkButton = card->gameObject()->AddComponent<PerkButton>();
  perkButton->Icon = icon;
  perkButton->Text = text;
  perkButton->button = button;
  return perkButton;
}

void PerkButton::OnCreate() {
  if (::Button* b = button.Get()) b->onClick.AddListener([this] { Clicked(); }, this);
}

void PerkButton::Twist(std::vector<std::shared_ptr<Sprite>> s, const std::string& /*text*/, int length) {
  // A spin still running must end first, or its handle would be overwritten and two routines would
  // write to the same card.
  StopTwist();
  if (::Text* t = Text.Get()) {
    t->SetFontSize(kSpinTextSize);
    t->SetBold(true);
  }
  if (auto* card = GetComponent<Image>()) card->SetBorder(3.0f, Color::FromHex(0x2a3344));
  twist = StartRoutine(Twisterator(std::move(s), "???", length));
}

Routine PerkButton::Twisterator(std::vector<std::shared_ptr<Sprite>> s, std::string /*text*/, int length) {
  // One frame of the moment the spin starts; a paused frame would spin without waiting.
  const double step = Time::deltaTime > 0.0f ? Time::deltaTime : 1.0 / 30.0;
  // Bounds the draw by both the length asked for and the list, so the index stays inside s. At 0
  // the icon is left alone and only the text is set.
  const int count = std::min(length, static_cast<int>(s.size()));
  // The loop has no exit of its own; it runs until the routine is stopped from outside.
  while (true) {
    co_await WaitSeconds(step);
    if (Image* icon = Icon.Get(); icon != nullptr && count > 0) {
      std::shared_ptr<Sprite> art = s[static_cast<std::size_t>(SpinStream().Range(0, count))];
      // A missing icon shows nothing rather than a blank square.
      icon->SetColor(art != nullptr ? Color::White().WithAlpha(0.55f) : Color::Clear());
      // Moved only after the null test above, which needs the pointer intact.
      icon->SetSprite(std::move(art));
    }
    if (::Text* t = Text.Get()) t->SetText("???");
  }
}

void PerkButton::StopTwist() {
  if (twist) StopRoutine(twist);
  twist = {};
}

void PerkButton::Show(Perk stopped) {
  StopTwist();
  if (::Button* b = button.Get()) b->SetInteractable(true);
  perk = stopped;
  if (Image* icon = Icon.Get()) {
    std::shared_ptr<Sprite> art = PerkInfo::GetSprite(stopped);
    icon->SetColor(art != nullptr ? Color::White() : Color::Clear());
    icon->SetSprite(std::move(art));
  }
  if (::Text* t = Text.Get()) {
    t->SetFontSize(kHintTextSize);
    t->SetBold(false);
    t->SetText(Styled(PerkInfo::GetHint(stopped)));
  }
  if (auto* card = GetComponent<Image>()) card->SetBorder(3.0f, UiTheme::Current().accent);
}

void PerkButton::Clicked() {
  const int kinds = static_cast<int>(EnumTraits<Perk::PerkType>::entries.size());
  // An empty perk, or a kind outside the enum, grants nothing and raises no event; the parent is
  // switched off either way.
  if (perk && static_cast<int>(perk->perkTipe) >= 0 && static_cast<int>(perk->perkTipe) < kinds) {
    PlayerStats::AddPerk(*perk);
    MyEventSystem::TriggerEvent(EventKey::HideEventPanel, UIEvents::LevelUp);
  }
  if (GameObject* parent = gameObject()->parent()) parent->SetActive(false);
}
