/*
 * Lays out the settings' export and import controls and wires them into one ProgressTransferUI.
 * Build places the two buttons on the settings card and adds the component to the panel; the three
 * helpers then each lay an initially hidden full-screen layer over that panel and store its
 * widgets in the component's fields. No button is given an action here: ProgressTransferUI
 * attaches its own listeners in OnStart, so the fields have to be filled before that runs.
 */
#include "game/ui/ProgressPanels.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTheme.h"
#include "game/ui/AcceptPanel.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/ProgressTransferUI.h"

namespace {

constexpr float kCardWidth = 1320.0f;
// Leaves 60 free at either side of the card.
constexpr float kTextWidth = 1200.0f;

// A full-screen layer over the settings: a dark veil that keeps the pointer from the card
// below, and an opaque card of its own.
RectTransform* Layer(const std::string& name, RectTransform& panel, float height, RectTransform*& card) {
  const UiTheme& theme = UiTheme::Current();
  RectTransform* layer = Ui::CreateElement(name, &panel);
  layer->Stretch();
  Image* veil = Ui::CreateImage("Dim", layer, Color::FromHex(0x05070b).WithAlpha(0.6f));
  veil->rectTransform()->Stretch();
  Image* back = Ui::CreatePanel("Card", layer);
  back->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {kCardWidth, height});
  back->SetColor(theme.panel.WithAlpha(1.0f));
  // The caller gets two objects: the card, to put its content on, and the layer, to show or hide
  // veil and card together.
  card = back->rectTransform();
  layer->gameObject()->SetActive(false);
  return layer;
}

Text* Paragraph(const char* name, RectTransform& card, float size, Color colour, float top, float height) {
  Text* text = Ui::CreateText(name, &card, "", size, colour);
  text->SetHorizontalOverflow(Text::Wrap::Wrap);
  // `top` counts downwards from the card's upper edge, so it is negated: 36 becomes an offset of
  // -36.
  text->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -top}, {kTextWidth, height});
  return text;
}

}  // namespace

ProgressTransferUI* ProgressPanels::Build(RectTransform& panel, RectTransform& card, float top) {
  Button* exporting = MenuScreen::LabelledButton("ExportProgress", card, "SettingsExport", false);
  // `top` is used as it comes, unlike in Paragraph, so the caller passes a signed offset. Buttons
  // 400 wide stand 416 apart, which leaves gaps of 16; the place at +416 stays free for a third
  // button of the row.
  exporting->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {-416.0f, top}, {400.0f, 100.0f});
  Button* importing = MenuScreen::LabelledButton("ImportProgress", card, "SettingsImport", false);
  importing->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {0.0f, top}, {400.0f, 100.0f});
  for (Button* b : {exporting, importing}) {
    if (Transform* caption = b->transform()->Find("Text")) {
      caption->gameObject()->GetComponent<Text>()->SetFontSize(kCaptionSize);
    }
  }
  // Sits on the settings panel itself, so closing the settings disables it and its OnDisable puts
  // the layers away.
  auto* ui = panel.gameObject()->AddComponent<ProgressTransferUI>();
  ui->ExportButton = exporting;
  ui->ImportButton = importing;
  BuildConfirm(*ui, panel);
  BuildList(*ui, panel);
  BuildNotice(*ui, panel);
  // Set last: Picked reaches the component through Current and needs the dialog and the notice in
  // place.
  ProgressTransferUI::Current = ui;
  return ui;
}

void ProgressPanels::BuildConfirm(ProgressTransferUI& ui, RectTransform& panel) {
  const UiTheme& theme = UiTheme::Current();
  RectTransform* card = nullptr;
  RectTransform* layer = Layer("ImportConfirm", panel, 480.0f, card);
  Text* question = Paragraph("Label", *card, theme.bodySize, theme.text, 36.0f, 240.0f);
  Button* yes = MenuScreen::LabelledButton("ImportYes", *card, "ImportYes", false);
  // The two buttons are 340 wide with centres at -200 and 200, which leaves 60 between them.
  yes->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {200.0f, 48.0f}, {340.0f, 120.0f});
  if (Transform* caption = yes->transform()->Find("Text")) {
    caption->gameObject()->GetComponent<Text>()->SetColor(theme.negative);
  }
  // A child of the Yes button, aligned right and ending 28 before its edge, so the timer shares
  // the button with the caption.
  Text* timer = Ui::CreateText("AcceptTimer", yes->GetComponent<RectTransform>(), "", theme.bodySize,
                               theme.textSecondary, TextAnchor::MiddleRight);
  timer->rectTransform()->SetOffsetMax({-28.0f, 0.0f});
  Button* no = MenuScreen::LabelledButton("ImportNo", *card, "DialogNo", true);
  no->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {-200.0f, 48.0f}, {340.0f, 120.0f});
  // The dialog goes on the layer, the object that Layer left inactive, not on the card.
  auto* dialog = layer->gameObject()->AddComponent<AcceptPanel>();
  dialog->Yeas = yes;
  dialog->No = no;
  dialog->Label = question;
  dialog->AcceptTimer = timer;
  ui.Confirm = dialog;
}

void ProgressPanels::BuildList(ProgressTransferUI& ui, RectTransform& panel) {
  const UiTheme& theme = UiTheme::Current();
  RectTransform* card = nullptr;
  RectTransform* layer = Layer("ImportList", panel, 680.0f, card);
  // The whole layer is stored, so switching List off removes the veil as well.
  ui.List = layer->gameObject();
  ui.ListText = Paragraph("Title", *card, theme.bodySize, theme.text, 28.0f, 88.0f);
  // Rows are 88 high at steps of 100, leaving 12 between them: row 0 is at -128, row 2 at -328.
  // The card's height is fixed, so a larger kListed needs a taller card. Captions stay empty until
  // ShowList writes them.
  for (std::size_t i = 0; i < ProgressTransferUI::kListed; ++i) {
    Button* file = Ui::CreateButton("ImportFile" + std::to_string(i), card, "", false);
    file->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {0.0f, -128.0f - 100.0f * static_cast<float>(i)},
                                               {kTextWidth, 88.0f});
    if (Transform* caption = file->transform()->Find("Text")) {
      caption->gameObject()->GetComponent<Text>()->SetFontSize(theme.smallSize);
    }
    // The order matters: button i stands for the i-th listed file.
    ui.ListButtons.emplace_back(file);
  }
  Button* close = MenuScreen::LabelledButton("ImportListClose", *card, "SettingsClose", true);
  close->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {0.0f, 32.0f}, {360.0f, 100.0f});
  ui.ListClose = close;
}

void ProgressPanels::BuildNotice(ProgressTransferUI& ui, RectTransform& panel) {
  const UiTheme& theme = UiTheme::Current();
  RectTransform* card = nullptr;
  RectTransform* layer = Layer("ProgressNotice", panel, 480.0f, card);
  // As with the list, the layer is what gets shown and hidden; the two paragraphs are rewritten
  // for each notice.
  ui.Notice = layer->gameObject();
  ui.NoticeText = Paragraph("Text", *card, theme.bodySize, theme.text, 44.0f, 130.0f);
  ui.NoticeDetail = Paragraph("Detail", *card, theme.smallSize, theme.textSecondary, 180.0f, 120.0f);
  Button* ok = MenuScreen::LabelledButton("ProgressNoticeOk", *card, "NoticeOk", true);
  ok->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {0.0f, 40.0f}, {360.0f, 110.0f});
  ui.NoticeOk = ok;
}
