/*
 * Assembles the item card as a tree of UI elements and returns the ItemPanel component that later
 * fills it. Build makes the root, the dim layer and the card, then its helpers add the picture
 * column, the stats view and the buttons, storing the parts that change in ItemPanel or UIStats.
 * Texts that depend on the item start empty, while fixed captions get a LocalizedLabel with a
 * table and an entry. The two line builders are handed to UIStats as pool prefabs and are not
 * placed on the card here. The root is left inactive until ItemPanel has filled in an item and
 * activates it.
 */
#include "game/ui/ItemDetailsScreen.h"

#include "engine/loc/LocalizedLabel.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTheme.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/ui/CoinIcon.h"
#include "game/ui/ImageText.h"
#include "game/ui/InventoryLook.h"
#include "game/ui/ItemPanel.h"
#include "game/ui/StatUIView.h"
#include "game/ui/UIStats.h"

namespace {
constexpr float kCardWidth = 1380.0f;
constexpr float kLeftWidth = 460.0f;
constexpr float kPad = 36.0f;
// Left edge of the stats view: 36 + 460 + 44 = 540. With 36 of padding at the right, 1380 - 540 -
// 36 = 804 units remain for the stat lines.
constexpr float kRightX = kPad + kLeftWidth + 44.0f;
constexpr float kLineHeight = 38.0f;
constexpr float kButtonsHeight = 116.0f;
constexpr float kHeaderSize = 40.0f;
constexpr float kMarginTop = 40.0f;
constexpr float kMarginBottom = 170.0f;  // clear of the banner along the bottom

// A column that stacks its children and grows to fit them.
RectTransform* Column(const char* name, RectTransform* parent, float spacing) {
  RectTransform* column = Ui::CreateElement(name, parent);
  auto* stack = column->gameObject()->AddComponent<VerticalLayoutGroup>();
  stack->spacing = spacing;
  stack->childForceExpandWidth = true;
  // Only the height follows the content; the width stays what the caller sets through anchors or
  // size.
  column->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  return column;
}

// Rows inside a Column are sized by its layout group, which reads the preferred height from a
// LayoutElement. A height set directly on the rectangle would not be what the group and its fitter
// add up.
void FixedHeight(RectTransform* rect, float height) {
  rect->gameObject()->AddComponent<LayoutElement>()->preferredHeight = height;
}

// A button with a localised label.
Button* ActionButton(const char* name, RectTransform* parent, const char* entry, bool primary, float right,
                     float width) {
  const UiTheme& theme = UiTheme::Current();
  Button* button = Ui::CreateButton(name, parent, "", primary);
  auto* rect = button->gameObject()->GetComponent<RectTransform>();
  // Anchored to the card's bottom right corner, so right counts leftwards from the card's edge and
  // a larger value puts the button further left.
  rect->Place({1.0f, 0.0f}, {-right, kPad}, {width, kButtonsHeight});
  // The caption is created empty, but its "Text" child has to exist under that name.
  // ItemPanel::BindEquip finds the same child and changes the entry of the LocalizedLabel added
  // below.
  Text* label = button->gameObject()->transform()->Find("Text")->gameObject()->GetComponent<Text>();
  label->SetFontSize(theme.bodySize);
  label->SetBold(true);
  label->gameObject()->AddComponent<LocalizedLabel>()->SetReference("UI", entry);
  return button;
}
}  // namespace

ItemPanel* ItemDetailsScreen::Build(RectTransform* page) {
  RectTransform* root = Ui::CreateElement("ItemPanel", page);
  root->Stretch();
  // Created before the card, so it is drawn behind it.
  Image* dim = Ui::CreateImage("Dim", root, InventoryLook::kDark.WithAlpha(0.7f));
  // The negative inset pushes each edge 4000 units outside the page, which darkens the area around
  // the page as well.
  dim->rectTransform()->Stretch(-4000.0f);
  Image* card = Ui::CreatePanel("Card", root);
  RectTransform* rect = card->rectTransform();
  // The card is centred across and stretched along the page's height. Its size delta of -(40 +
  // 170) = -210 makes it 210 shorter than the page, and the bottom pivot lifts it by 170. On a
  // page 1080 high it is 870 high and runs from 170 to 1040, leaving 40 at the top.
  rect->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
  rect->SetPivot({0.5f, 0.0f});
  rect->SetSizeDelta({kCardWidth, -(kMarginTop + kMarginBottom)});
  rect->SetAnchoredPosition({0.0f, kMarginBottom});
  card->SetColor(card->color().WithAlpha(1.0f));  // nothing of the menu shows through
  // The component sits on the root, not on the card, because ItemPanel opens and closes by
  // activating its own object: the dim layer and the card have to go with it.
  auto* panel = root->gameObject()->AddComponent<ItemPanel>();
  panel->Card = rect;
  BuildPicture(rect, *panel);
  panel->WeaponStats = BuildStats(rect);
  BuildButtons(rect, *panel);
  panel->Close = BuildClose(rect);
  root->gameObject()->SetActive(false);
  return panel;
}

void ItemDetailsScreen::BuildPicture(RectTransform* card, ItemPanel& panel) {
  const UiTheme& theme = UiTheme::Current();
  // The common colour is only a starting value; ItemPanel::Fill tints this tile with the colour of
  // the item shown.
  Image* backdrop = Ui::CreateImage("PanelImage", card, InventoryLook::kCommon);
  backdrop->SetCornerRadius(28.0f);
  backdrop->SetBorder(3.0f, InventoryLook::kDark);
  InventoryLook::PlaceTopLeft(backdrop->rectTransform(), kPad, kPad, {kLeftWidth, 300.0f});
  panel.PanelImage = backdrop;
  // Added to the tile before the picture, so the gloss lies under the item and over the tile's
  // colour.
  Image* shine = Ui::CreateImage("Shine", backdrop->rectTransform(), Color::White().WithAlpha(0.12f));
  shine->SetCornerRadius(24.0f);
  shine->SetRaycastTarget(false);
  shine->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -6.0f}, {kLeftWidth - 12.0f, 130.0f});
  Image* picture = Ui::CreateImage("ItemImage", backdrop->rectTransform(), Color::White());
  picture->SetPreserveAspect(true);
  picture->SetRaycastTarget(false);
  picture->rectTransform()->Stretch(34.0f);
  panel.ItemImage = picture;

  RectTransform* column = Column("Caption", card, 6.0f);
  // The picture tile ends at 36 + 300 = 336, so an offset of 36 + 316 = 352 leaves a gap of 16.
  // The height of 0 is a placeholder that the column's size fitter replaces.
  InventoryLook::PlaceTopLeft(column, kPad, kPad + 316.0f, {kLeftWidth, 0.0f});
  Text* name = Ui::CreateText("Name", column, "", theme.headerSize, theme.text, TextAnchor::UpperLeft);
  name->SetBold(true);
  panel.Name = name;
  Text* quality = Ui::CreateText("Quality", column, "", theme.bodySize, theme.text, TextAnchor::UpperLeft);
  quality->SetBold(true);
  panel.Quality = quality;
  Text* amount = Ui::CreateText("Amount", column, "", theme.smallSize, theme.textSecondary, TextAnchor::UpperLeft);
  panel.Amount = amount;
}

UIStats* ItemDetailsScreen::BuildStats(RectTransform* card) {
  const UiTheme& theme = UiTheme::Current();
  RectTransform* view = Ui::CreateElement("UIStats", card);
  view->Stretch();
  // The bottom edge lies at 36 + 116 + 24 = 176, which keeps the stats 24 above the button row.
  view->SetOffsetMin({kRightX, kPad + kButtonsHeight + 24.0f});
  view->SetOffsetMax({-kPad, -kPad});
  auto* stats = view->gameObject()->AddComponent<UIStats>();

  Text* header =
      InventoryLook::LocText("Header", view, "ItemStats", theme.headerSize, theme.text, TextAnchor::MiddleLeft);
  header->SetBold(true);
  InventoryLook::PlaceTopLeft(header->rectTransform(), 0.0f, 0.0f, {400.0f, 72.0f});
  Toggle* toggle = Ui::CreateToggle("AllStats", view, "");
  // The view is already 36 inside the card, so the toggle's right edge is 36 + 84 = 120 from the
  // card's edge. That leaves the corner to the close button.
  toggle->gameObject()->GetComponent<RectTransform>()->Place({1.0f, 1.0f}, {-84.0f, 12.0f}, {330.0f, 96.0f});
  // A toggle's caption child is named "Label", where a button's is "Text".
  toggle->gameObject()->transform()->Find("Label")->gameObject()->AddComponent<LocalizedLabel>()->SetReference(
      "UI", "ItemAllStats");
  stats->_showStatsToggle = toggle;

  RectTransform* lines = Column("Lines", view, 14.0f);
  lines->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  // With the pivot at the top, the column grows downwards as lines are added. It starts 96 below
  // the view's top, which is the 72 of the header plus a gap of 24.
  lines->SetPivot({0.5f, 1.0f});
  lines->SetAnchoredPosition({0.0f, -96.0f});
  lines->SetSizeDelta({0.0f, 0.0f});
  // Stats and features get columns of their own inside the outer one, so when the first grows the
  // features header and its lines move down with it.
  RectTransform* statRoot = Column("Stats", lines, 0.0f);
  stats->_root = statRoot;
  Text* description =
      InventoryLook::LocText("Discription", statRoot, "", theme.smallSize, theme.textSecondary, TextAnchor::UpperLeft);
  FixedHeight(description->rectTransform(), 108.0f);  // up to three lines
  description->gameObject()->SetActive(false);
  stats->_discription = description->gameObject()->GetComponent<LocalizedLabel>();
  stats->_discriptionRoot = description->gameObject();
  Text* features = InventoryLook::LocText("FeaturesHeader", lines, "Feature", kHeaderSize, theme.text,
                                          TextAnchor::MiddleLeft, "Global");
  features->SetBold(true);
  FixedHeight(features->rectTransform(), 54.0f);
  RectTransform* featureRoot = Column("Features", lines, 0.0f);
  stats->_featuresRoot = featureRoot;
  // UIStats receives a way to build lines, not finished ones. Each builder must return an object
  // carrying the component named in the template argument, as BuildStatLine and BuildFeatureLine
  // do.
  stats->_slotPrefab = PoolPrefab<StatUIView>(
      "StatLine", [](Transform* parent) { return BuildStatLine(parent->gameObject()->GetComponent<RectTransform>()); });
  stats->_featurePrefab = PoolPrefab<ImageText>("FeatureLine", [](Transform* parent) {
    return BuildFeatureLine(parent->gameObject()->GetComponent<RectTransform>());
  });
  // Starts hidden; ItemPanel::Fill brings the stats up through UIStats::Show.
  view->gameObject()->SetActive(false);
  return stats;
}

GameObject* ItemDetailsScreen::BuildStatLine(RectTransform* parent) {
  const UiTheme& theme = UiTheme::Current();
  RectTransform* row = Ui::CreateElement("StatLine", parent);
  FixedHeight(row, kLineHeight);
  auto* line = row->gameObject()->AddComponent<StatUIView>();
  // Both texts share the whole row and are kept apart by alignment alone: the stat's name at the
  // left, its value at the right.
  Text* stat = Ui::CreateText("Stat", row, "", theme.smallSize, theme.textSecondary, TextAnchor::MiddleLeft);
  Text* data = Ui::CreateText("Data", row, "", theme.smallSize, theme.text, TextAnchor::MiddleRight);
  data->SetBold(true);
  Image* rule = Ui::CreateImage("Rule", row, Color::FromHex(0x2a3344));
  rule->SetRaycastTarget(false);
  // Anchored along the row's bottom edge, so the divider follows the row's width and stays 2
  // thick.
  rule->rectTransform()->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  rule->rectTransform()->SetPivot({0.5f, 0.0f});
  rule->rectTransform()->SetAnchoredPosition({0.0f, 0.0f});
  rule->rectTransform()->SetSizeDelta({0.0f, 2.0f});
  line->_statTxt = stat;
  line->_dataTxt = data;
  return row->gameObject();
}

GameObject* ItemDetailsScreen::BuildFeatureLine(RectTransform* parent) {
  const UiTheme& theme = UiTheme::Current();
  RectTransform* row = Ui::CreateElement("FeatureLine", parent);
  FixedHeight(row, kLineHeight);
  auto* line = row->gameObject()->AddComponent<ImageText>();
  Image* icon = InventoryLook::Icon("Lock", row, "Art/Inventory/Lock.svg", {0.0f, 0.5f}, {2.0f, 0.0f}, {30.0f, 34.0f});
  Text* text = Ui::CreateText("Text", row, "", theme.smallSize, theme.text, TextAnchor::MiddleLeft);
  // The lock takes 2 + 30 = 32 units, so the text starts 14 after it.
  text->rectTransform()->SetOffsetMin({46.0f, 0.0f});
  line->_image = icon;
  line->_txt = text;
  return row->gameObject();
}

void ItemDetailsScreen::BuildButtons(RectTransform* card, ItemPanel& panel) {
  const UiTheme& theme = UiTheme::Current();
  // Offsets from the right are the sum of the buttons before plus a gap of 24: upgrade at 36, fuse
  // at 36 + 420 + 24 = 480, equip at 480 + 360 + 24 = 864. Changing one width means moving the
  // buttons to its left.
  Button* upgrade = ActionButton("Upgrade", card, "ItemUpgrade", false, kPad, 420.0f);
  RectTransform* upgradeRect = upgrade->gameObject()->GetComponent<RectTransform>();
  Text* label = upgrade->gameObject()->transform()->Find("Text")->gameObject()->GetComponent<Text>();
  label->SetAlignment(TextAnchor::MiddleLeft);
  // The label over a line saying what the next upgrade gives, both left of the price.
  label->rectTransform()->SetOffsetMin({32.0f, 38.0f});
  // The right inset of 88 clears the coin, which takes 24 + 56 = 80, and leaves 8 between them.
  // The gain line and the price use the same inset.
  label->rectTransform()->SetOffsetMax({-88.0f, -4.0f});
  Text* gain = Ui::CreateText("Gain", upgradeRect, "", theme.smallSize, InventoryLook::kGain, TextAnchor::MiddleLeft);
  gain->SetOutline(2.0f, InventoryLook::kDark);
  gain->rectTransform()->SetOffsetMin({32.0f, 10.0f});
  gain->rectTransform()->SetOffsetMax({-88.0f, -64.0f});
  gain->SetRaycastTarget(false);
  panel.Gain = gain;
  CoinIcon::Create("Coin", upgradeRect, {1.0f, 0.5f}, {-24.0f, 0.0f}, 56.0f);
  Text* price = Ui::CreateText("Price", upgradeRect, "", theme.bodySize, theme.text, TextAnchor::MiddleRight);
  price->SetBold(true);
  price->SetOutline(2.0f, InventoryLook::kDark);
  // The price shares the button's area with the label and the gain line; right alignment puts it
  // beside the coin.
  price->rectTransform()->SetOffsetMax({-88.0f, 0.0f});
  panel.Upgrade = upgrade;
  panel.Price = price;
  // Wide enough for the longest label ("Объединить") beside its icon.
  panel.Fuse = ActionButton("Fuse", card, "ItemFuse", false, kPad + 444.0f, 360.0f);
  RectTransform* fuseRect = panel.Fuse.Get()->gameObject()->GetComponent<RectTransform>();
  InventoryLook::Icon("Icon", fuseRect, "Art/Inventory/Fuse.svg", {0.0f, 0.5f}, {22.0f, 0.0f}, {52.0f, 52.0f});
  // The icon ends at 22 + 52 = 74, so the label starts 6 after it.
  panel.Fuse.Get()->gameObject()->transform()->Find("Text")->gameObject()->GetComponent<RectTransform>()->SetOffsetMin(
      {80.0f, 0.0f});
  panel.EquipBtn = ActionButton("Equip", card, "ItemEquip", true, kPad + 828.0f, 300.0f);
}

Button* ItemDetailsScreen::BuildClose(RectTransform* card) {
  const UiTheme& theme = UiTheme::Current();
  Button* close = Ui::CreateButton("Close", card, "✕");
  auto* rect = close->gameObject()->GetComponent<RectTransform>();
  rect->Place({1.0f, 1.0f}, {-16.0f, -16.0f}, {theme.touchTarget, theme.touchTarget});
  // Half the side length as radius turns the square button into a circle.
  close->gameObject()->GetComponent<Image>()->SetCornerRadius(theme.touchTarget * 0.5f);
  return close;
}
