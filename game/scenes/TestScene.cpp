#include "game/scenes/TestScene.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTheme.h"
#include "game/scenes/HoldvaneScene.h"
#include "game/showcase/RaglingFigure.h"

void TestScene::Build() {
  HoldvaneScene::BuildBattle(true);            // a tester's scene: the tester keys always work here
  RaglingFigure::Spawn({-0.9f, -1.0f, 0.0f});  // the walking ragdoll to try out: D, A, J
  const UiTheme& theme = UiTheme::Current();
  RectTransform* canvas = Ui::CreateCanvas("TestSceneLabel", 1);
  Text* label = Ui::CreateText("Label", canvas, "TestScene", theme.smallSize, theme.textSecondary);
  RectTransform* rt = label->rectTransform();
  rt->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
  rt->SetPivot({0.5f, 0.0f});
  rt->SetAnchoredPosition({0.0f, 16.0f});
  rt->SetSizeDelta({400.0f, 44.0f});
}
