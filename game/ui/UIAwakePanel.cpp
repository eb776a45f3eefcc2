/*
 * Builds the revive card in code and switches one slot of it between the watch button and a
 * waiting spinner. Refresh picks which one shows from AdManager::RewardedLoaded and pressed_, on
 * enable, on each Update and right after a press. A press goes through ShowAdds to the
 * advertisement manager, and the outcome returns through two events heard only while the panel is
 * enabled: a reward revives the player and hides the panel over the bus, an error takes the
 * decline path to the result.
 */
#include "game/ui/UIAwakePanel.h"

#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTheme.h"
#include "game/ads/AdManager.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/foundation/EventKey.h"
#include "game/foundation/LocalisationExt.h"
#include "game/foundation/MyEventSystem.h"
#include "game/foundation/UIEvents.h"

namespace {
constexpr float kWidth = 1000.0f;
constexpr float kHeight = 780.0f;
// One full turn takes 360 / 300 = 1.2 seconds.
constexpr float kSpinDegreesPerSecond = 300.0f;

std::string Loc(const char* key) { return LocalisationExt::GetLocalizedString(key, "UI"); }

// Places a line of text from the card's top centre; y is negative to go down. The width is 1000 -
// 120 = 880, which leaves 60 on either side.
Text* Label(const char* name, RectTransform* parent, const std::string& text, float size, Color colour, float y,
            float height) {
  Text* t = Ui::CreateText(name, parent, text, size, colour);
  t->rectTransform()->Place({0.5f, 1.0f}, {0.0f, y}, {kWidth - 120.0f, height});
  return t;
}
}  // namespace

UIAwakePanel* UIAwakePanel::Build(RectTransform* holder) {
  const UiTheme& theme = UiTheme::Current();
  Image* card = Ui::CreatePanel("AwakePanel", holder);
  card->SetColor(theme.panel.WithAlpha(1.0f));  // opaque like the pause card: the field must not show through
  RectTransform* rt = card->rectTransform();
  rt->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {kWidth, kHeight});
  Image* heart = Ui::CreateImage("Icon", rt, Color::White());
  heart->SetSprite(Sprite::Load("Art/Panels/Revive.svg"));
  heart->SetPreserveAspect(true);
  heart->SetRaycastTarget(false);
  heart->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -40.0f}, {150.0f, 150.0f});
  Text* title = Label("Title", rt, Loc("ReviveTitle"), theme.titleSize, theme.text, -196.0f, 90.0f);
  title->SetBold(true);
  Label("Body", rt, Loc("ReviveBody"), theme.bodySize, theme.textSecondary, -296.0f, 100.0f);

  Button* watch = Ui::CreateButton("Watch", rt, Loc("ReviveWatch"), true);
  watch->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {0.0f, 170.0f}, {600.0f, 124.0f});
  Image* play = Ui::CreateImage("Play", watch->GetComponent<RectTransform>(), Color::FromHex(0x0b0e14));
  play->SetSprite(Sprite::Load("Art/Panels/Play.svg"));
  play->SetPreserveAspect(true);
  play->SetRaycastTarget(false);
  play->rectTransform()->Place({0.0f, 0.5f}, {44.0f, 0.0f}, {56.0f, 56.0f});

  RectTransform* wait = Ui::CreateElement("Waiting", rt);
  // The same place and size as the watch button, since Refresh shows exactly one of the two.
  wait->Place({0.5f, 0.0f}, {0.0f, 170.0f}, {600.0f, 124.0f});
  Image* ring = Ui::CreateImage("Spinner", wait, theme.accent);
  ring->SetSprite(Sprite::Load("Art/Panels/Spinner.svg"));
  ring->SetPreserveAspect(true);
  ring->SetRaycastTarget(false);
  ring->rectTransform()->Place({0.0f, 0.5f}, {40.0f, 0.0f}, {72.0f, 72.0f});
  // The ring must turn about its own centre, so the pivot moves there. The new x keeps it in
  // place: left edge 40 plus half of its width 72 gives 76.
  ring->rectTransform()->SetPivot({0.5f, 0.5f});
  ring->rectTransform()->SetAnchoredPosition({76.0f, 0.0f});
  Text* caption = Ui::CreateText("Caption", wait, Loc("ReviveLoading"), theme.bodySize, theme.textSecondary,
                                 TextAnchor::MiddleLeft);
  // The caption starts clear of the ring, which ends at 40 + 72 = 112.
  caption->rectTransform()->SetOffsetMin({140.0f, 0.0f});

  Button* decline = Ui::CreateButton("Decline", rt, Loc("ReviveDecline"), false);
  decline->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {0.0f, 40.0f}, {420.0f, 100.0f});

  auto* panel = card->gameObject()->AddComponent<UIAwakePanel>();
  panel->watchButton = watch;
  panel->declineButton = decline;
  panel->waiting = wait->gameObject();
  panel->spinner = ring->rectTransform();
  card->gameObject()->SetActive(false);
  return panel;
}

void UIAwakePanel::OnCreate() {
  if (Button* b = watchButton.Get()) b->onClick.AddListener([this] { GetPayment(Payment::Adds); }, this);
  if (Button* b = declineButton.Get()) b->onClick.AddListener([this] { CloseBtn(); }, this);
}

void UIAwakePanel::OnEnable() {
  AdManager::OnRewarded.Add(this, [this] { Reward(); });
  AdManager::OnRewardedEror.Add(this, [this] { ErorRevard(); });
  // Each opening starts without a pending press, and the Refresh below sets the slot before the
  // first Update.
  pressed_ = false;
  Refresh();
}

// The events are static and hold handlers that capture this panel, so they must be removed by the
// same owner key.
void UIAwakePanel::OnDisable() {
  AdManager::OnRewarded.Remove(this);
  AdManager::OnRewardedEror.Remove(this);
}

void UIAwakePanel::Update() {
  Refresh();
  if (RectTransform* ring = spinner.Get()) {
    // Real time: a paused world must not look frozen.
    ring->gameObject()->transform()->Rotate(-kSpinDegreesPerSecond * Time::unscaledDeltaTime);
  }
}

bool UIAwakePanel::Offering() const { return AdManager::RewardedLoaded && !pressed_; }

// After a press the advertisement may still count as loaded, so pressed_ keeps the spinner up.
// Once RewardedLoaded turns false pressed_ is cleared, and the next load brings the button back.
// SetActive is called only when the state differs.
void UIAwakePanel::Refresh() {
  // The advertisement the press used is gone once the manager asks for the next one.
  if (pressed_ && !AdManager::RewardedLoaded) pressed_ = false;
  const bool offering = Offering();
  if (Button* b = watchButton.Get(); b != nullptr && b->gameObject()->activeSelf() != offering) {
    b->gameObject()->SetActive(offering);
  }
  if (GameObject* w = waiting.Get(); w != nullptr && w->activeSelf() == offering) w->SetActive(!offering);
}

void UIAwakePanel::AwakiningPlayer(const std::string& /*payment*/) { ShowAdds(); }

void UIAwakePanel::GetPayment(Payment /*payment*/) { ShowAdds(); }

void UIAwakePanel::ShowAdds() {
  // Only an advertisement that is there can pay for the revival.
  if (!Offering()) return;
  // Set before the show is requested, so a second press is refused by Offering and the button is
  // already gone if the manager answers during the call.
  pressed_ = true;
  Refresh();
  AdManager::RewardedShow();
}

void UIAwakePanel::Reward() {
  if (HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get()) gm->PlayerResurrect();
  // Sent over the bus rather than closing the card directly, so that UIEventPanel also switches
  // off the holder with its dimmed background.
  MyEventSystem::TriggerEvent(EventKey::HideEventPanel, UIEvents::Awake);
}

void UIAwakePanel::Reward(int /*obj*/) { Reward(); }

void UIAwakePanel::ErorRevard() { CloseBtn(); }

void UIAwakePanel::CloseBtn() {
  // Only this card is switched off. The holder stays active, and the event below opens the result
  // inside it.
  gameObject()->SetActive(false);
  MyEventSystem::TriggerEvent(EventKey::ShowEventPanel, UIEvents::Result);
}
