/*
 * Builds the menu's object tree in code and stores the controls it creates in the fields of
 * UIMenu, SettingsUI and AcceptPanel, which drive them afterwards. Build makes the canvas and a
 * safe area inside it, then adds the pages, the bars and finally the panels that cover them. It
 * keeps no state of its own: what the helpers make is passed on by pointer. Several object names
 * are looked up elsewhere, such as Settings, AcceptPanel, Resume, Close and No for the back
 * button, so renaming one here breaks that lookup.
 */
#include "game/ui/MenuScreen.h"

#include <memory>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/loc/LocalizedLabel.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTheme.h"
#include "game/battle/Landscape.h"
#include "game/persistence/VersionData.h"
#include "game/ui/AcceptPanel.h"
#include "game/ui/CoinIcon.h"
#include "game/ui/FullScreenButton.h"
#include "game/ui/InventoryScreen.h"
#include "game/ui/MenuPages.h"
#include "game/ui/ProgressPanels.h"
#include "game/ui/SettingsUI.h"
#include "game/ui/SoundSlider.h"
#include "game/ui/UIMenu.h"

#ifndef HOLDVANE_VERSION
// Used when the build defines no version; the settings panel shows it.
#define HOLDVANE_VERSION "0.0.0"
#endif

namespace {
constexpr Color kCoin = Color::FromHex(0xf4c542);
constexpr Color kDim = Color::FromHex(0x05070b);
// The barricade's wood and straps, as the battle draws them.
constexpr Color kPlankLight = Color::FromHex(0x8d6e63);
constexpr Color kPlankDark = Color::FromHex(0x6d4c41);
constexpr Color kMetal = Color::FromHex(0x9e9e9e);
constexpr Color kShooter = Color::FromHex(0xf2efe8);
constexpr Color kEnemy = Color::FromHex(0x17181f);
constexpr float kPictureHeight = 150.0f;  // the location picture at the top of the map card
constexpr float kBarricadeX = 96.0f;      // the barricade's centre in the picture

RectTransform* Card(const std::string& name, RectTransform& parent, Vector2 anchor, Vector2 position, Vector2 size) {
  Image* panel = Ui::CreatePanel(name, &parent);
  panel->rectTransform()->Place(anchor, position, size);
  return panel->rectTransform();
}

// A full-screen dark veil that also keeps the pointer from the screen behind it.
void Veil(RectTransform& parent) {
  Image* veil = Ui::CreateImage("Dim", &parent, kDim.WithAlpha(0.6f));
  veil->rectTransform()->Stretch();
}
}  // namespace

// The text is created empty because the LocalizedLabel on the same object supplies it. Callers
// that need arguments in the string fetch that component again with GetComponent, as the best
// stage and the version do.
Text* MenuScreen::Label(const std::string& name, RectTransform& parent, const std::string& entry, float size) {
  Text* text = Ui::CreateText(name, &parent, "", size, UiTheme::Current().text);
  auto* label = text->gameObject()->AddComponent<LocalizedLabel>();
  label->SetReference("UI", entry);
  return text;
}

Button* MenuScreen::LabelledButton(const std::string& name, RectTransform& parent, const std::string& entry,
                                   bool primary) {
  Button* button = Ui::CreateButton(name, &parent, "", primary);
  // The caption is the button's child named "Text". Without one the button is still returned, only
  // with no localized caption.
  Transform* caption = button->transform()->Find("Text");
  if (caption != nullptr) caption->gameObject()->AddComponent<LocalizedLabel>()->SetReference("UI", entry);
  return button;
}

UIMenu* MenuScreen::Build() {
  // Registered before the animator is added, so the property that slides the pages is already
  // known to it.
  MenuPages::RegisterProperty();
  RectTransform* canvas = Ui::CreateCanvas("Menu", 10);
  auto* menu = canvas->gameObject()->AddComponent<UIMenu>();
  canvas->gameObject()
      ->AddComponent<Animator>(AnimationLibrary::LoadController("Menu"))
      ->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
  RectTransform* safe = Ui::CreateElement("Safe", canvas);
  safe->Stretch();
  safe->gameObject()->AddComponent<SafeArea>();
  // The order is also the stacking order: the bars go over the sliding pages, and the resume
  // prompt and the settings go last so that their veils cover everything before them.
  BuildPages(*menu, *safe);
  BuildTopBar(*menu, *safe);
  BuildBottomBar(*menu, *safe);
  BuildResume(*menu, *safe);
  menu->SettimgsUI = BuildSettings(*safe);
  return menu;
}

void MenuScreen::BuildTopBar(UIMenu& menu, RectTransform& root) {
  const UiTheme& theme = UiTheme::Current();
  RectTransform* coins = Card("Coins", root, {0.0f, 1.0f}, {40.0f, -32.0f}, {360.0f, 104.0f});
  CoinIcon::Create("CoinIcon", coins, {0.0f, 0.5f}, {20.0f, 0.0f}, 72.0f);
  Text* gold = Ui::CreateText("Gold", coins, "0", theme.headerSize, kCoin, TextAnchor::MiddleLeft);
  gold->SetBold(true);
  // The icon takes 20 to 92 from the card's left edge, so the number starts at 108, 16 clear of
  // it.
  gold->rectTransform()->SetOffsetMin({108.0f, 0.0f});
  menu.goldText = gold;

  Button* gear = Ui::CreateButton("SettingsBtn", &root, "");
  gear->GetComponent<RectTransform>()->Place({1.0f, 1.0f}, {-40.0f, -32.0f}, {104.0f, 104.0f});
  Image* icon = Ui::CreateImage("Icon", gear->GetComponent<RectTransform>(), theme.text);
  icon->SetSprite(Sprite::Load("Art/Menu/Gear.svg", {64.0f, 64.0f}, 1.0f));
  // The picture must not catch the pointer, or a press on the middle of the gear would land on the
  // icon instead of the button.
  icon->SetRaycastTarget(false);
  icon->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f});
  menu.SettingsBtn = gear;
  // Beside the gear, where the browser offers full screen.
  if (Button* full = FullScreenButton::Create("FullScreenBtn", root, 104.0f)) {
    full->GetComponent<RectTransform>()->Place({1.0f, 1.0f}, {-164.0f, -32.0f}, {104.0f, 104.0f});
  }

  // The page buttons, side by side at the top centre; the one of the page shown is lit.
  Button* inventory = LabelledButton("InventoryPanelBtn", root, "MenuInventory", false);
  // Two buttons 280 wide with centres at -145 and 145 leave a gap of 10 in the middle.
  inventory->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {-145.0f, -32.0f}, {280.0f, 104.0f});
  menu.InventoryPanelBtn = inventory;
  Button* map = LabelledButton("MapBtn", root, "MenuMap", false);
  map->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {145.0f, -32.0f}, {280.0f, 104.0f});
  menu.MapBtn = map;
  // Comes after both page buttons are stored in the menu. Map is the right page to mark because
  // MenuPages starts at slide 0, which shows the map.
  menu.MarkPage("Map");
}

void MenuScreen::BuildPages(UIMenu& menu, RectTransform& root) {
  RectTransform* pages = Ui::CreateElement("Pages", &root);
  pages->Stretch();
  auto* slide = pages->gameObject()->AddComponent<MenuPages>();
  RectTransform* map = Ui::CreateElement(kMapPage, pages);
  map->Stretch();
  BuildMapCard(menu, *map);
  RectTransform* inventory = Ui::CreateElement(kInventoryPage, pages);
  inventory->Stretch();
  InventoryScreen::Build(inventory);
  // MenuPages skips a page it does not have yet and places both again on every Update, so they can
  // be handed over after their contents are built. At slide 0 the map sits at 0 and the inventory
  // one width to the left.
  slide->mapPage = map;
  slide->inventoryPage = inventory;
}

namespace {
// One piece of the location picture. With a null sprite it stays a plain rectangle of the given
// colour, and it never takes the pointer, since the picture is only decoration.
Image* Shape(const char* name, RectTransform& parent, std::shared_ptr<Sprite> sprite, Color colour, Vector2 anchor,
             Vector2 at, Vector2 size) {
  Image* image = Ui::CreateImage(name, &parent, colour);
  if (sprite) image->SetSprite(std::move(sprite));
  image->SetRaycastTarget(false);
  image->rectTransform()->Place(anchor, at, size);
  return image;
}

// A small stick figure standing on the picture's ground at x: legs, body, head, and an arm
// held out towards the field when it carries a gun.
void Figure(RectTransform& picture, float x, Color colour, bool armed) {
  // One unit below the top of the 22 high ground, so the feet sink in slightly. The parts overlap
  // by 2 to leave no seam: legs 21 to 45, body 43 to 67, head 65 to 81. Each is shifted left by
  // about half its width to centre the figure on x.
  constexpr float kGround = 21.0f;
  Shape("Leg", picture, nullptr, colour, {0.0f, 0.0f}, {x - 5.0f, kGround}, {4.0f, 24.0f});
  Shape("Leg", picture, nullptr, colour, {0.0f, 0.0f}, {x + 1.0f, kGround}, {4.0f, 24.0f});
  Shape("Body", picture, nullptr, colour, {0.0f, 0.0f}, {x - 3.0f, kGround + 22.0f}, {6.0f, 24.0f});
  Shape("Head", picture, Sprite::Ellipse({1.0f, 1.0f}), colour, {0.0f, 0.0f}, {x - 8.0f, kGround + 44.0f},
        {16.0f, 16.0f});
  if (armed) Shape("Arm", picture, nullptr, colour, {0.0f, 0.0f}, {x, kGround + 38.0f}, {22.0f, 4.0f});
}
}  // namespace

void MenuScreen::BuildLocationPicture(RectTransform& card) {
  // The battle's place in small: the sky over its horizon, two rows of hills, the ground, the
  // shooter behind the barricade and two figures coming, in the landscape's own colours.
  Image* sky = Ui::CreateImage("Picture", &card, Landscape::kSkyTop);
  sky->SetRaycastTarget(false);
  sky->SetCornerRadius(10.0f);
  sky->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -16.0f}, {528.0f, kPictureHeight});
  // The hills are ellipses larger than the part to be seen and start below the picture's bottom
  // edge; the mask cuts off what hangs out.
  sky->gameObject()->AddComponent<RectMask2D>();
  RectTransform& p = *sky->rectTransform();
  // Bands of the sky from its top colour to the horizon's, as the battle's backdrop has them.
  for (int band = 1; band <= 3; ++band) {
    // All bands start at the bottom and each is shorter than the last, so a later one covers the
    // lower part of the one before. The heights are 117, 84 and 51 of 150, with t at 1/3, 2/3 and
    // 1; the top 33 keep the sky's own colour.
    const float t = static_cast<float>(band) / 3.0f;
    Shape("Band", p, nullptr, Color::Lerp(Landscape::kSkyTop, Landscape::kSkyHorizon, t), {0.0f, 0.0f}, {0.0f, 0.0f},
          {528.0f, kPictureHeight * (1.0f - 0.22f * static_cast<float>(band))});
  }
  // One unit ellipse is shared by the three hills; each Image stretches it to its own size.
  auto hill = Sprite::Ellipse({1.0f, 1.0f});
  Shape("Far", p, hill, Landscape::kHillsFar, {0.2f, 0.0f}, {-150.0f, -56.0f}, {320.0f, 140.0f});
  Shape("Far", p, hill, Landscape::kHillsFar, {0.75f, 0.0f}, {-180.0f, -64.0f}, {380.0f, 160.0f});
  Shape("Near", p, hill, Landscape::kHillsNear, {0.45f, 0.0f}, {-160.0f, -60.0f}, {340.0f, 116.0f});
  Image* ground = Shape("Ground", p, nullptr, Landscape::kGround, {0.0f, 0.0f}, {0.0f, 0.0f}, {528.0f, 22.0f});
  // Anchored to both sides, the strip takes its width from the picture: a size delta of 0 across
  // means exactly as wide as the parent, and replaces the 528 given above. The edge line below is
  // treated the same way and covers 20 to 23, straddling the ground's top at 22.
  ground->rectTransform()->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  ground->rectTransform()->SetSizeDelta({0.0f, 22.0f});
  Image* edge = Shape("Edge", p, nullptr, Landscape::kGroundEdge, {0.0f, 0.0f}, {0.0f, 20.0f}, {528.0f, 3.0f});
  edge->rectTransform()->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  edge->rectTransform()->SetSizeDelta({0.0f, 3.0f});
  Figure(p, 44.0f, kShooter, true);
  const float xs[] = {-11.0f, 0.0f, 11.0f};
  const float hs[] = {58.0f, 64.0f, 54.0f};
  for (int i = 0; i < 3; ++i) {
    // The left edges fall at 79, 90 and 101 with a width of 12, so neighbours overlap by 1 and the
    // barricade spans 79 to 113. The straps run from 76 to 116, 3 past the planks on either side.
    Image* plank = Shape("Plank", p, nullptr, i == 1 ? kPlankDark : kPlankLight, {0.0f, 0.0f},
                         {kBarricadeX + xs[i] - 6.0f, 21.0f}, {12.0f, hs[i]});
    plank->SetCornerRadius(2.0f);
  }
  Shape("Strap", p, nullptr, kMetal, {0.0f, 0.0f}, {kBarricadeX - 20.0f, 32.0f}, {40.0f, 4.0f});
  Shape("Strap", p, nullptr, kMetal, {0.0f, 0.0f}, {kBarricadeX - 20.0f, 56.0f}, {40.0f, 4.0f});
  Figure(p, 392.0f, kEnemy, false);
  Figure(p, 452.0f, kEnemy, false);
}

void MenuScreen::BuildMapCard(UIMenu& menu, RectTransform& page) {
  const UiTheme& theme = UiTheme::Current();
  // The top bar ends 136 below the safe area's top (32 and a height of 104), so the card starts 32
  // under it.
  RectTransform* card = Card("Location", page, {1.0f, 1.0f}, {-40.0f, -168.0f}, {560.0f, 448.0f});
  BuildLocationPicture(*card);
  // The name and the best stage under the picture, the next goal along the bottom.
  Text* title = Label("Name", *card, "MenuLocation", theme.headerSize);
  title->SetBold(true);
  // Offsets from the card's top follow the picture, which ends at 166: the name takes 172 to 236
  // and the best stage 234 to 286. The goal tile starts at 296, so a taller picture needs a taller
  // card.
  title->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -(kPictureHeight + 22.0f)}, {500.0f, 64.0f});
  Text* best = Label("BestStage", *card, "MenuBestStage", theme.bodySize);
  best->SetColor(theme.textSecondary);
  best->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -(kPictureHeight + 84.0f)}, {500.0f, 52.0f});
  best->SetHorizontalOverflow(Text::Wrap::Wrap);
  auto* label = best->GetComponent<LocalizedLabel>();
  // A getter on the menu rather than a number, so the string is not tied to the value at build
  // time. The menu sits on the canvas that holds this label, so the pointer has the same lifetime
  // as the label's tree.
  label->String().AddArgument("MaxStageValue", &menu, [](const UIMenu& m) { return m.MaxStageValue; });
  menu.bestStageLabel = label;
  // The next goal: the weapon kind the drops unlock next, with its icon.
  // On the common quality's grey, as the drop will come, so a dark weapon reads.
  Image* tile = Ui::CreateImage("NextGoalTile", card, Color::FromHex(0x9aa0a6));
  tile->SetCornerRadius(18.0f);
  tile->SetBorder(4.0f, Color::FromHex(0x10141c).WithAlpha(0.6f));
  tile->rectTransform()->Place({0.0f, 0.0f}, {30.0f, 28.0f}, {124.0f, 124.0f});
  // Fully transparent at first, so the tile looks empty until the menu has an icon to show.
  Image* icon = Ui::CreateImage("Icon", tile->rectTransform(), Color::Clear());
  icon->SetPreserveAspect(true);
  icon->rectTransform()->Stretch(14.0f);
  Text* goal = Ui::CreateText("NextGoal", card, "", theme.smallSize, theme.text, TextAnchor::MiddleLeft);
  goal->SetHorizontalOverflow(Text::Wrap::Wrap);
  // The tile ends at 154, so the text starts 22 beyond it and stops at 532, 28 short of the card's
  // right edge.
  goal->rectTransform()->Place({0.0f, 0.0f}, {176.0f, 28.0f}, {356.0f, 124.0f});
  menu.nextGoal = goal;
  menu.nextGoalIcon = icon;
}

void MenuScreen::BuildBottomBar(UIMenu& menu, RectTransform& root) {
  Button* start = LabelledButton("Start", root, "MenuStart", true);
  start->GetComponent<RectTransform>()->Place({1.0f, 0.0f}, {-40.0f, 40.0f}, {440.0f, 150.0f});
  if (Transform* caption = start->transform()->Find("Text")) {
    // Start's caption is set larger than an ordinary button's, in proportion to the theme's title
    // so that it follows a change of theme.
    caption->gameObject()->GetComponent<Text>()->SetFontSize(UiTheme::Current().titleSize * 0.8f);
  }
  menu.Start = start;
}

void MenuScreen::BuildResume(UIMenu& menu, RectTransform& root) {
  const UiTheme& theme = UiTheme::Current();
  // MenuManager knows this object by its name and gives it no closing button, so back does nothing
  // while the prompt is up.
  RectTransform* prompt = Ui::CreateElement("Resume", &root);
  prompt->Stretch();
  Veil(*prompt);
  RectTransform* card = Card("Card", *prompt, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 440.0f});
  card->GetComponent<Image>()->SetColor(theme.panel.WithAlpha(1.0f));  // the menu must not show through
  Text* question = Label("Question", *card, "MenuResume", theme.headerSize);
  question->SetHorizontalOverflow(Text::Wrap::Wrap);
  question->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -40.0f}, {820.0f, 200.0f});
  Button* accept = LabelledButton("Accept", *card, "MenuResumeAccept", true);
  accept->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {200.0f, 48.0f}, {360.0f, 120.0f});
  Button* cancel = LabelledButton("Cencel", *card, "MenuResumeCencel", false);
  cancel->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {-200.0f, 48.0f}, {360.0f, 120.0f});
  // Built hidden; the menu keeps the object itself in order to show it later.
  prompt->gameObject()->SetActive(false);
  menu.resume = prompt->gameObject();
}

SettingsUI* MenuScreen::BuildSettings(RectTransform& root) {
  const UiTheme& theme = UiTheme::Current();
  RectTransform* panel = Ui::CreateElement("Settings", &root);
  panel->Stretch();
  Veil(*panel);
  RectTransform* card = Card("Card", *panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {1320.0f, 700.0f});
  card->GetComponent<Image>()->SetColor(theme.panel.WithAlpha(1.0f));  // the inventory's slots must not show through
  Text* title = Label("Title", *card, "SettingsTitle", theme.headerSize);
  title->SetBold(true);
  title->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -28.0f}, {1200.0f, 72.0f});

  Text* volumeName = Label("VolumeName", *card, "SettingsVolume", theme.bodySize);
  volumeName->SetAlignment(TextAnchor::MiddleLeft);
  volumeName->rectTransform()->Place({0.0f, 1.0f}, {60.0f, -116.0f}, {560.0f, 60.0f});
  Text* percent = Ui::CreateText("Volume", card, "", theme.bodySize, theme.text, TextAnchor::MiddleRight);
  percent->rectTransform()->Place({1.0f, 1.0f}, {-60.0f, -116.0f}, {240.0f, 60.0f});
  Slider* slider = Ui::CreateSlider("Slider", card);
  // Rows are measured down from the card's top: the slider takes 180 to 276, the languages 286 to
  // 382 and the progress buttons 396 to 496. Close stands on the bottom edge and begins at 520, so
  // there is little room for another row.
  slider->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {0.0f, -180.0f}, {1200.0f, 96.0f});
  // The component sits on the card and is given both the slider and the percentage text, which it
  // needs as a pair.
  auto* sound = card->gameObject()->AddComponent<SoundSlider>();
  sound->Slider = slider;
  sound->Volume = percent;

  std::vector<Ref<Button>> languages = BuildLanguageRow(*card, -286.0f);

  // The progress row: export, import, and delete at the right.
  Button* erase = LabelledButton("DeleteSaves", *card, "SettingsDelete", false);
  // Centred at 416 with a width of 400, it covers 216 to 616 right of the middle, inside the
  // card's half width of 660.
  erase->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {416.0f, -396.0f}, {400.0f, 100.0f});
  if (Transform* caption = erase->transform()->Find("Text")) {
    caption->gameObject()->GetComponent<Text>()->SetColor(theme.negative);
    // Shares the caption size of ProgressPanels, whose buttons stand on the same row.
    caption->gameObject()->GetComponent<Text>()->SetFontSize(ProgressPanels::kCaptionSize);
  }
  Button* close = LabelledButton("Close", *card, "SettingsClose", true);
  close->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {0.0f, 70.0f}, {360.0f, 110.0f});
  Text* version = Label("Version", *card, "SettingsVersion", theme.smallSize);
  version->SetColor(theme.textSecondary);
  version->SetAlignment(TextAnchor::LowerRight);
  LocalizedString& versionText = version->GetComponent<LocalizedLabel>()->String();
  // Plain values, unlike the best stage's getter: both are taken once, when the panel is built.
  versionText.AddArgument(LocArgument("Version", std::string(HOLDVANE_VERSION)));
  versionText.AddArgument(LocArgument("Data", static_cast<std::int64_t>(VersionData::Current().Version)));
  version->rectTransform()->Place({1.0f, 0.0f}, {-28.0f, 16.0f}, {420.0f, 44.0f});

  auto* settings = panel->gameObject()->AddComponent<SettingsUI>();
  settings->button = erase;
  settings->LanguageButtons = std::move(languages);
  // The dialog is a child of the settings panel, added after the card so that it lies over it, and
  // it disappears whenever the settings are hidden.
  settings->AcceptPanel = BuildDialog(*panel);
  // Given the same top as the delete button, -396; move the two together or the row breaks.
  ProgressPanels::Build(*panel, *card, -396.0f);
  close->onClick.AddListener([settings] { settings->Show(); }, settings);
  // Hidden once everything is in place. The component returned sits on this inactive object, so
  // callers reach it through the pointer.
  panel->gameObject()->SetActive(false);
  return settings;
}

std::vector<Ref<Button>> MenuScreen::BuildLanguageRow(RectTransform& card, float top) {
  const UiTheme& theme = UiTheme::Current();
  Text* name = Label("LanguageName", card, "SettingsLanguage", theme.bodySize);
  name->SetAlignment(TextAnchor::MiddleLeft);
  name->rectTransform()->Place({0.0f, 1.0f}, {60.0f, top}, {300.0f, 96.0f});
  // Each language is named in itself, the same in every table.
  const char* entries[] = {"LanguageEn", "LanguageRu"};
  std::vector<Ref<Button>> buttons;
  float right = -60.0f;
  // Laid out from the right edge inwards: the second language at -60, then the first at -330, a
  // width of 250 and a gap of 20. Inserting at the front turns the list back into the order of
  // entries, so index 0 is English. A new language needs both an entry and a higher starting
  // index.
  for (int i = 1; i >= 0; --i) {
    Button* b = LabelledButton(std::string("Language") + std::to_string(i), card, entries[i], false);
    b->GetComponent<RectTransform>()->Place({1.0f, 1.0f}, {right, top}, {250.0f, 96.0f});
    right -= 270.0f;
    buttons.insert(buttons.begin(), Ref<Button>(b));
  }
  return buttons;
}

AcceptPanel* MenuScreen::BuildDialog(RectTransform& root) {
  const UiTheme& theme = UiTheme::Current();
  RectTransform* dialog = Ui::CreateElement("AcceptPanel", &root);
  dialog->Stretch();
  Veil(*dialog);
  RectTransform* card = Card("Card", *dialog, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 480.0f});
  // Over the settings card: opaque, so nothing of the card below shows through.
  card->GetComponent<Image>()->SetColor(theme.panel.WithAlpha(1.0f));
  // Plain text with no LocalizedLabel, because the question is set by whoever opens the dialog and
  // no label should write over it.
  Text* question = Ui::CreateText("Label", card, "", theme.bodySize, theme.text);
  question->SetHorizontalOverflow(Text::Wrap::Wrap);
  question->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -40.0f}, {800.0f, 220.0f});
  Button* yes = LabelledButton("Yeas", *card, "DialogYes", false);
  yes->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {200.0f, 48.0f}, {340.0f, 120.0f});
  if (Transform* caption = yes->transform()->Find("Text")) {
    // Yes carries the warning colour while No is the primary button, which steers the player away
    // from the step that can't be taken back.
    caption->gameObject()->GetComponent<Text>()->SetColor(theme.negative);
  }
  // A child of the Yes button, so the countdown moves with it. It is aligned right and ends 28
  // short of the edge, apart from the centred caption.
  Text* timer = Ui::CreateText("AcceptTimer", yes->GetComponent<RectTransform>(), "", theme.bodySize,
                               theme.textSecondary, TextAnchor::MiddleRight);
  timer->rectTransform()->SetOffsetMax({-28.0f, 0.0f});
  // Back presses the button of this name to dismiss the dialog.
  Button* no = LabelledButton("No", *card, "DialogNo", true);
  no->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {-200.0f, 48.0f}, {340.0f, 120.0f});
  auto* panel = dialog->gameObject()->AddComponent<AcceptPanel>();
  panel->Yeas = yes;
  panel->No = no;
  panel->Label = question;
  panel->AcceptTimer = timer;
  dialog->gameObject()->SetActive(false);
  return panel;
}
