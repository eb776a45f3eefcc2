/*
 * Builds the debug menu's object tree in code and hands DebugHelper the pieces it works with: the
 * template function, the toggle and the container. The helper calls MakeButton through that
 * function pointer for each button it needs, and the container's grid then places the result.
 */
#include "game/debug/DebugPanel.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTheme.h"
#include "game/debug/DebugButton.h"
#include "game/debug/DebugHelper.h"

namespace {
constexpr int kSortingOrder = 90;    // above every panel of the scene
constexpr float kCardLeft = 240.0f;  // reference pixels left free for the toggle
constexpr float kCardInset = 24.0f;

// Anchors at the parent's corners with a zero size delta keep the element exactly as large as its
// parent.
void Fill(RectTransform* rt) {
  rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition({0.0f, 0.0f});
  rt->SetSizeDelta({0.0f, 0.0f});
}
}  // namespace

void DebugPanel::Build() {
  RectTransform* canvas = Ui::CreateCanvas("Debug", kSortingOrder);
  // The helper switches off its parent when debugging is not activated, so it gets this element as
  // a parent of its own.
  RectTransform* menu = Ui::CreateElement("DebugMenu", canvas);
  Fill(menu);
  RectTransform* helperRect = Ui::CreateElement("DebugHelper", menu);
  Fill(helperRect);
  auto* helper = helperRect->gameObject()->AddComponent<DebugHelper>();
  helper->ButtonTemplate = &DebugPanel::MakeButton;

  Button* show = Ui::CreateButton("ShowBtn", helperRect, "DEBUG");
  RectTransform* showRt = show->GetComponent<RectTransform>();
  showRt->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
  showRt->SetPivot({0.0f, 0.5f});
  showRt->SetAnchoredPosition({32.0f, 140.0f});
  // The toggle spans 32 to 212 from the left edge, inside the 240 pixels the card leaves free.
  showRt->SetSizeDelta({180.0f, 96.0f});
  helper->ShowBtn = show;

  // The container of the buttons: a card from right of the toggle to the screen's right
  // edge, as many columns as fit its width.
  Image* card = Ui::CreatePanel("Root", helperRect);
  RectTransform* root = card->rectTransform();
  root->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  root->SetPivot({0.5f, 0.5f});
  // The width shrinks by 240 + 24 = 264, or 132 a side, and the shift of (240 - 24) / 2 = 108
  // turns that into 240 free on the left and 24 on the right.
  root->SetAnchoredPosition({(kCardLeft - kCardInset) / 2.0f, 0.0f});
  root->SetSizeDelta({-(kCardLeft + kCardInset), -2.0f * kCardInset});
  auto* grid = root->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = {360.0f, 96.0f};
  grid->spacing = {12.0f, 12.0f};
  grid->constraint = GridLayoutGroup::Constraint::Flexible;
  grid->padding = {20.0f, 20.0f, 20.0f, 20.0f};
  helper->Root = root;
}

DebugButton* DebugPanel::MakeButton(RectTransform* parent) {
  // The caption is empty here because DebugButton::Show sets it later.
  Button* button = Ui::CreateButton("DebugButton", parent, "");
  auto* debugButton = button->gameObject()->AddComponent<DebugButton>();
  debugButton->Button = button;
  for (const auto& child : button->gameObject()->children()) {
    if (Text* label = child->GetComponent<Text>()) {
      label->SetFontSize(26.0f);  // the longest label fits a cell
      debugButton->Text = label;
    }
  }
  return debugButton;
}
