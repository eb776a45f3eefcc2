#include "game/ui/UIEventPanel.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "game/foundation/EventKey.h"
#include "game/foundation/MyEventSystem.h"
#include "game/ui/PerkPanel.h"
#include "game/ui/UIAwakePanel.h"
#include "game/ui/UIResult.h"

namespace {
constexpr int kSortingOrder = 25;  // above the HUD's canvases and its pause panel
constexpr float kEnterSeconds = 0.2f;
constexpr float kEnterFrom = 0.8f;
// The cards' height and a margin: a phone's short screen draws them a little smaller instead of
// cutting them.
constexpr float kCardsHeight = 820.0f;
}  // namespace

UIEventPanel* UIEventPanel::Build() {
  RectTransform* canvas = Ui::CreateCanvas("EventPanels", kSortingOrder);
  canvas->gameObject()->GetComponent<Canvas>()->SetMinimumReferenceHeight(kCardsHeight);
  auto* panels = canvas->gameObject()->AddComponent<UIEventPanel>();
  // The dimmed world takes every press, so nothing of the battle reacts behind a panel.
  Image* dim = Ui::CreateImage("UIEventPanel", canvas, Color::FromHex(0x05070b).WithAlpha(0.62f));
  dim->rectTransform()->Stretch();
  RectTransform* holder = dim->rectTransform();
  panels->holder = holder->gameObject();
  panels->AwakePanel = UIAwakePanel::Build(holder)->gameObject();
  panels->Result = UIResult::Build(holder)->gameObject();
  panels->LevelUP = PerkPanel::Build(holder)->gameObject();
  holder->gameObject()->SetActive(false);
  return panels;
}

void UIEventPanel::OnEnable() {
  MyEventSystem::StartListening(EventKey::ShowEventPanel, this, &UIEventPanel::ShowEventPanel);
  MyEventSystem::StartListening(EventKey::HideEventPanel, this, &UIEventPanel::HideEventPanel);
}

void UIEventPanel::OnDisable() {
  MyEventSystem::StopListening(EventKey::ShowEventPanel, this, &UIEventPanel::ShowEventPanel);
  MyEventSystem::StopListening(EventKey::HideEventPanel, this, &UIEventPanel::HideEventPanel);
}

GameObject* UIEventPanel::PanelOf(UIEvents kind) const {
  switch (kind) {
    case UIEvents::Awake:
      return AwakePanel.Get();
    case UIEvents::Result:
      return Result.Get();
    case UIEvents::LevelUp:
      return LevelUP.Get();
  }
  return nullptr;
}

void UIEventPanel::ShowEventPanel(UIEvents kind) {
  // The holder comes first and without regard to the kind, so an unknown kind still dims the
  // world.
  if (GameObject* h = holder.Get()) h->SetActive(true);
  GameObject* panel = PanelOf(kind);
  if (panel == nullptr) return;
  panel->SetActive(true);
  // The card enters with a short scale-up.
  Transform* t = panel->transform();
  t->SetLocalScale({kEnterFrom, kEnterFrom, 1.0f});
  // Grows from 0.8 to 1 in 0.2 seconds; the OutBack curve runs slightly past full size before it
  // settles.
  Tweens::Scale(t, 1.0f, kEnterSeconds).SetEase(Ease::OutBack).SetUpdate(true);
}

bool UIEventPanel::CloseTop() {
  const auto shown = [](const Ref<GameObject>& panel) { return panel && panel->activeInHierarchy(); };
  Button* button = nullptr;
  // The revive offer stays: a key meant as "pause" must not throw the revive away.
  if (shown(AwakePanel)) return false;
  if (shown(Result)) {
    if (auto* result = Result->GetComponent<UIResult>()) button = result->closeButton.Get();
  }
  if (button == nullptr || !button->interactable()) return false;
  button->Press();
  return true;
}

void UIEventPanel::HideEventPanel(UIEvents kind) {
  if (GameObject* panel = PanelOf(kind)) {
    Tweens::Kill(panel);
    // A panel hidden during its entrance would otherwise keep a scale between 0.8 and 1.
    panel->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    panel->SetActive(false);
  }
  // Goes off whatever the kind, taking any other panel still open out of view with it.
  if (GameObject* h = holder.Get()) h->SetActive(false);
}
