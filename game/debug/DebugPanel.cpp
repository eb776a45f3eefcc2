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
constexpr int kSortingOrder = 90;  // above every panel of the scene

void Fill(RectTransform* rt) {
  rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition({0.0f, 0.0f});
  rt->SetSizeDelta({0.0f, 0.0f});
}
}  // namespace

void DebugPanel::Build() {
  RectTransform* canvas = Ui::CreateCanvas("Debug", kSortingOrder);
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
  showRt->SetSizeDelta({180.0f, 96.0f});
  helper->ShowBtn = show;

  // The container of the buttons: a card over the middle of the screen, four columns.
  Image* card = Ui::CreatePanel("Root", helperRect);
  RectTransform* root = card->rectTransform();
  root->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  root->SetPivot({0.5f, 0.5f});
  root->SetAnchoredPosition({110.0f, 0.0f});
  root->SetSizeDelta({1600.0f, 880.0f});
  auto* grid = root->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = {380.0f, 96.0f};
  grid->spacing = {12.0f, 12.0f};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 4;
  grid->padding = {20.0f, 20.0f, 20.0f, 20.0f};
  helper->Root = root;
}

DebugButton* DebugPanel::MakeButton(RectTransform* parent) {
  Button* button = Ui::CreateButton("DebugButton", parent, "");
  auto* debugButton = button->gameObject()->AddComponent<DebugButton>();
  debugButton->Button = button;
  for (const auto& child : button->gameObject()->children()) {
    if (Text* label = child->GetComponent<Text>()) {
      label->SetFontSize(UiTheme::Current().smallSize);
      debugButton->Text = label;
    }
  }
  return debugButton;
}
