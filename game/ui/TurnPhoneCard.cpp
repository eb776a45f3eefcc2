/*
 * Builds a full-screen card on a canvas of its own and shows it whenever the screen is upright,
 * polling the orientation every frame. While the card is up over a living battle it holds the
 * game's time under its own key, and lets go as soon as either condition ends.
 */
#include "game/ui/TurnPhoneCard.h"

#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTheme.h"
#include "game/battle/BattleRefs.h"
#include "game/foundation/LocalisationExt.h"

namespace {
// Above every other canvas, the advertisements' included.
constexpr int kSortingOrder = 30000;
constexpr Color kBackground = Color(0.094f, 0.125f, 0.180f, 1.0f);  // the sky's top, #18202e
}  // namespace

TurnPhoneCard* TurnPhoneCard::Build(GameObject* host) {
  auto* self = host->AddComponent<TurnPhoneCard>();
  // Laid out for an upright screen: the reference is 1080 wide and the width is matched.
  RectTransform* canvas = Ui::CreateCanvas("TurnPhone", kSortingOrder, host->transform());
  auto* c = canvas->gameObject()->GetComponent<Canvas>();
  c->SetReferenceResolution({1080.0f, 1920.0f});
  c->SetMatchWidthOrHeight(0.0f);
  Image* back = Ui::CreateImage("Background", canvas, kBackground);
  back->rectTransform()->Stretch();  // opaque, and it takes every touch
  Image* picture = Ui::CreateImage("Picture", canvas, Color::White());
  picture->SetSprite(Sprite::Load("Art/UI/TurnPhone.svg"));
  picture->SetPreserveAspect(true);
  picture->SetRaycastTarget(false);
  picture->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 170.0f}, {560.0f, 560.0f});
  const UiTheme& theme = UiTheme::Current();
  Text* text = Ui::CreateText("Text", canvas, "", theme.headerSize * 1.1f, theme.text);
  text->rectTransform()->Place({0.5f, 0.5f}, {0.0f, -240.0f}, {980.0f, 240.0f});
  text->SetRaycastTarget(false);
  self->card_ = canvas->gameObject();
  self->text_ = text;
  // Only the canvas object is switched off. The component sits on the host, so its Update goes on
  // and can bring the card back.
  canvas->gameObject()->SetActive(false);
  return self;
}

bool TurnPhoneCard::Shown() const {
  const GameObject* card = card_.Get();
  return card != nullptr && card->activeSelf();
}

void TurnPhoneCard::Update() { Show(Screen::portrait()); }

void TurnPhoneCard::Show(bool shown) {
  GameObject* card = card_.Get();
  if (card != nullptr && card->activeSelf() != shown) {
    if (shown) {
      // Looked up at each showing, so a language changed since the last one is respected.
      if (Text* text = text_.Get()) text->SetText(LocalisationExt::GetLocalizedString("TurnPhone", "UI"));
    }
    card->SetActive(shown);
  }
  // The battle stands still behind the card; the menu and the loading go on.
  const bool hold = shown && BattleRefs::HoldvaneGM.IsAlive();
  // Decided on every call, outside the change check above, so a battle that starts while the card
  // is already up is held too.
  if (hold) {
    Time::Hold(this);
  } else {
    Time::Release(this);
  }
}

// Update no longer runs once disabled, so a hold left here would keep the battle frozen.
void TurnPhoneCard::OnDisable() { Time::Release(this); }

void TurnPhoneCard::OnDestroy() { OnDisable(); }
