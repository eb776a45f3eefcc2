/*
 * Builds the inventory page in code: the equipment card on the left, the tabs with a scrolling
 * grid on the right, and the item details over the whole screen. Build adds UIInventory to the
 * page's root, and the helpers either return their part or write it into that component. No slots
 * are created here; UIInventory receives two functions that make one slot per call. The constants
 * below tie the parts together, so a change to one of them moves several elements.
 */
#include "game/ui/InventoryScreen.h"

#include "engine/loc/LocalizedLabel.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTheme.h"
#include "game/ui/InventoryLook.h"
#include "game/ui/InventoryPBHelper.h"
#include "game/ui/ItemDetailsScreen.h"
#include "game/ui/ItemPanel.h"
#include "game/ui/UIEquipment.h"
#include "game/ui/UIInventory.h"
#include "game/ui/itemSlot.h"

namespace {
constexpr float kInset = 24.0f;
constexpr float kMenuTop = 150.0f;     // the coins and the gear
constexpr float kMenuBottom = 176.0f;  // Start and the page buttons
constexpr float kBannerTop = 158.0f;   // the equipment card reaches down to the banner
constexpr float kEquipmentWidth = 420.0f;
constexpr float kTabBarHeight = 112.0f;
constexpr float kCell = 200.0f;
constexpr float kCellGap = 22.0f;

// A tile of the equipment view: a caption above a quality-coloured picture.
void EquipmentTile(RectTransform* card, const char* entry, float y, Image*& bg, Image*& picture) {
  // Both image pointers are outputs that each call overwrites, so the caller has to store them
  // before building the next tile. A tile spans 270 from y: the caption takes 44, and the
  // picture's frame starts at 50 and is 220 high. The first, at 104, ends at 374, and the second
  // starts at 394.
  const UiTheme& theme = UiTheme::Current();
  Text* caption =
      InventoryLook::LocText("Caption", card, entry, theme.smallSize, theme.textSecondary, TextAnchor::MiddleLeft);
  InventoryLook::PlaceTopLeft(caption->rectTransform(), 28.0f, y, {kEquipmentWidth - 56.0f, 44.0f});
  bg = Ui::CreateImage("BG", card, InventoryLook::kCommon);
  bg->SetCornerRadius(24.0f);
  bg->SetBorder(3.0f, InventoryLook::kDark);
  InventoryLook::PlaceTopLeft(bg->rectTransform(), 28.0f, y + 50.0f, {kEquipmentWidth - 56.0f, 220.0f});
  picture = Ui::CreateImage("Picture", bg->rectTransform(), Color::White());
  picture->SetPreserveAspect(true);
  picture->SetRaycastTarget(false);
  picture->rectTransform()->Stretch(28.0f);
}
}  // namespace

// Build calls this first, so the template's name is known to Resources before the UIInventory
// exists.
void InventoryScreen::RegisterTemplates() { Resources::RegisterBuilder("GameAsset/InfoCheker", BuildInfoCheker); }

// Returns the component with its panels, slot functions and details screen already set. The page
// passed in must sit under the screen's canvas, because the details are attached to the topmost
// rect above it.
UIInventory* InventoryScreen::Build(RectTransform* page) {
  RegisterTemplates();
  RectTransform* root = Ui::CreateElement("Inventory", page);
  root->Stretch();
  // Clear of the menu's top bar and of its buttons along the bottom.
  root->SetOffsetMin({0.0f, kMenuBottom});
  // The top offset is negative because it is measured downwards from the parent's top edge.
  root->SetOffsetMax({0.0f, -kMenuTop});
  auto* screen = root->gameObject()->AddComponent<UIInventory>();
  // The page covers the field: at wide aspects the menu's shooter would show in the gaps
  // beside the cards.
  Image* backdrop = Ui::CreateImage("Backdrop", root, InventoryLook::kDark);
  // Created before the cards, so it lies behind them.
  backdrop->rectTransform()->Stretch();
  backdrop->SetRaycastTarget(false);
  screen->PlayerPanel = BuildEquipment(root);
  screen->MainPanel = BuildMain(root, *screen);
  // The two functions differ only in the flag, which chooses between the weapon and the ammunition
  // form of the slot.
  screen->itemSlotTemplate = [](RectTransform* parent) { return BuildSlot(parent, false); };
  screen->AmmoSlotTemplate = [](RectTransform* parent) { return BuildSlot(parent, true); };
  // The details cover the whole screen, over the menu's bars too.
  RectTransform* canvas = page;
  while (canvas->parentRect() != nullptr) canvas = canvas->parentRect();
  // The loop has climbed to the rect that has no parent rect, which is the page itself if nothing
  // is above it. Building under the inventory's root would confine the details to the space
  // between the menu's bars.
  screen->itemPanel = ItemDetailsScreen::Build(canvas);
  return screen;
}

GameObject* InventoryScreen::BuildEquipment(RectTransform* page) {
  const UiTheme& theme = UiTheme::Current();
  Image* card = Ui::CreatePanel("PlayerPanel", page);
  card->SetColor(card->color().WithAlpha(1.0f));  // the menu's figure may stand behind it
  RectTransform* rect = card->rectTransform();
  // Pinned to the left edge over the full height, so the card follows the page's height while the
  // x offsets fix its width: from 24 to 444, which is 420.
  rect->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
  rect->SetPivot({0.0f, 0.5f});
  // Comes to 158 - 176 = -18, so the card reaches 18 below the root, whose own bottom is at 176.
  rect->SetOffsetMin({kInset, kBannerTop - kMenuBottom});
  rect->SetOffsetMax({kInset + kEquipmentWidth, -kInset});
  Text* header =
      InventoryLook::LocText("Header", rect, "InventoryEquipped", theme.headerSize, theme.text, TextAnchor::MiddleLeft);
  header->SetBold(true);
  InventoryLook::PlaceTopLeft(header->rectTransform(), 28.0f, 24.0f, {kEquipmentWidth - 56.0f, 64.0f});
  auto* view = card->gameObject()->AddComponent<UIEquipment>();
  Image* bg = nullptr;
  Image* picture = nullptr;
  // The same two variables serve both tiles, so the weapon's images are stored before the second
  // call replaces them.
  EquipmentTile(rect, "InventoryWeapon", 104.0f, bg, picture);
  view->WeaponBG = bg;
  view->WeaponImage = picture;
  EquipmentTile(rect, "InventoryAmmo", 394.0f, bg, picture);
  view->AmmoBG = bg;
  view->AmmoImage = picture;
  return card->gameObject();
}

GameObject* InventoryScreen::BuildMain(RectTransform* page, UIInventory& screen) {
  RectTransform* main = Ui::CreateElement("MainPanel", page);
  main->Stretch();
  // The equipment card ends at 24 + 420 = 444, so starting at 468 leaves one more inset between
  // the two.
  main->SetOffsetMin({2.0f * kInset + kEquipmentWidth, kInset});
  main->SetOffsetMax({-kInset, -kInset});
  RectTransform* bar = Ui::CreateElement("Tabs", main);
  bar->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  bar->SetPivot({0.5f, 1.0f});
  bar->SetAnchoredPosition({0.0f, 0.0f});
  // With the anchors stretched across the top, a width of 0 means exactly the parent's width.
  bar->SetSizeDelta({0.0f, kTabBarHeight});
  auto* group = bar->gameObject()->AddComponent<ToggleGroup>();
  GameObject* checker = nullptr;
  Toggle* weapon = BuildTab(bar, "Weapon", "InventoryWeapons", "Art/Weapons/Pistol.svg", 0.0f, checker);
  // The next BuildTab overwrites checker, so the weapon tab's dot must be stored before it.
  screen.WeaponChecker = checker;
  // The tabs are 360 wide, so 380 leaves a gap of 20.
  Toggle* ammo = BuildTab(bar, "Ammo", "InventoryAmmunition", "Art/Ammo/StandartAmmo.svg", 380.0f, checker);
  screen.AmmoChecker = checker;
  weapon->SetGroup(group);
  ammo->SetGroup(group);
  // Selects the weapons tab at the start without running change listeners, since the page is still
  // being wired. Both toggles are already in the group by then.
  weapon->SetIsOnWithoutNotify(true);
  screen.Weapon = weapon;
  screen.Ammo = ammo;
  screen.Mark = BuildBadge(bar);
  screen.itemSlotContaner = BuildGrid(main);
  if (RectTransform* grid = screen.itemSlotContaner.Get()) {
    // BuildGrid returns only the content, so the scroll view is found by searching upwards from
    // it.
    screen.itemScroll = grid->gameObject()->GetComponentInParent<ScrollRect>();
  }
  return main->gameObject();
}

// Returns the toggle and passes the tab's notice dot out through checker. The tab's own image is
// the toggle's target graphic, and the underline, as its graphic, marks the selected tab.
Toggle* InventoryScreen::BuildTab(RectTransform* bar, const char* name, const char* entry, const char* art, float x,
                                  GameObject*& checker) {
  const UiTheme& theme = UiTheme::Current();
  Image* back = Ui::CreateImage(name, bar, theme.button);
  back->SetCornerRadius(theme.panelRadius);
  back->SetBorder(theme.borderWidth, theme.panelBorder);
  back->rectTransform()->Place({0.0f, 0.5f}, {x, 0.0f}, {360.0f, 100.0f});
  RectTransform* rect = back->rectTransform();
  Image* underline = Ui::CreateImage("Selected", rect, theme.accent);
  underline->SetCornerRadius(4.0f);
  underline->SetRaycastTarget(false);
  underline->rectTransform()->Place({0.5f, 0.0f}, {0.0f, 8.0f}, {320.0f, 8.0f});
  InventoryLook::Icon("Icon", rect, art, {0.0f, 0.5f}, {18.0f, 2.0f}, {84.0f, 64.0f});
  Text* label = InventoryLook::LocText("Label", rect, entry, theme.bodySize, theme.text, TextAnchor::MiddleLeft);
  label->SetBold(true);
  // The icon ends at 18 + 84 = 102, so the label starts 14 after it.
  label->rectTransform()->SetOffsetMin({116.0f, 0.0f});
  Image* dot = Ui::CreateImage("Checker", rect, InventoryLook::kBadge);
  dot->SetCornerRadius(14.0f);
  dot->SetBorder(3.0f, InventoryLook::kDark);
  dot->SetRaycastTarget(false);
  // Positive offsets from the top-right corner push the dot 6 beyond the tab's edges.
  dot->rectTransform()->Place({1.0f, 1.0f}, {6.0f, 6.0f}, {28.0f, 28.0f});
  dot->gameObject()->SetActive(false);
  checker = dot->gameObject();
  auto* toggle = back->gameObject()->AddComponent<Toggle>();
  toggle->SetTargetGraphic(back);
  toggle->SetGraphic(underline);
  return toggle;
}

InventoryPBHelper* InventoryScreen::BuildBadge(RectTransform* bar) {
  const UiTheme& theme = UiTheme::Current();
  Image* pill = Ui::CreateImage("Badge", bar, InventoryLook::kBadge);
  pill->SetCornerRadius(48.0f);
  pill->SetBorder(3.0f, InventoryLook::kDark);
  pill->rectTransform()->Place({1.0f, 0.5f}, {0.0f, 0.0f}, {196.0f, 96.0f});
  // The button is in place before InventoryPBHelper is added to the same object.
  pill->gameObject()->AddComponent<Button>()->SetTargetGraphic(pill);
  InventoryLook::Icon("Star", pill->rectTransform(), "Art/Inventory/New.svg", {0.0f, 0.5f}, {14.0f, 0.0f},
                      {68.0f, 68.0f});
  Text* count =
      Ui::CreateText("Count", pill->rectTransform(), "", theme.headerSize, theme.text, TextAnchor::MiddleCenter);
  count->SetBold(true);
  count->SetOutline(3.0f, InventoryLook::kDark);
  // The star ends at 14 + 68 = 82. With 16 kept free on the right, the count has 196 - 84 - 16 =
  // 96 to be centred in.
  count->rectTransform()->SetOffsetMin({84.0f, 0.0f});
  count->rectTransform()->SetOffsetMax({-16.0f, 0.0f});
  auto* badge = pill->gameObject()->AddComponent<InventoryPBHelper>();
  // The mark is the object that carries the helper itself, so hiding the badge also deactivates
  // the helper; showing it again takes a call from outside.
  badge->Mark = pill->gameObject();
  badge->Text = count;
  pill->gameObject()->SetActive(false);
  return badge;
}

// Returns the scroll view's content, the parent that slots must be given for the grid to lay them
// out.
RectTransform* InventoryScreen::BuildGrid(RectTransform* main) {
  Image* card = Ui::CreatePanel("Grid", main);
  card->SetColor(card->color().WithAlpha(1.0f));
  RectTransform* rect = card->rectTransform();
  rect->Stretch();
  // Leaves the tab bar's 112 and a gap of 16 free at the top.
  rect->SetOffsetMax({0.0f, -(kTabBarHeight + 16.0f)});
  ScrollRect* scroll = Ui::CreateScrollView("Scroll", rect);
  scroll->gameObject()->GetComponent<RectTransform>()->Stretch(12.0f);
  RectTransform* content = scroll->content();
  auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = {kCell, kCell};
  grid->spacing = {kCellGap, kCellGap};
  grid->padding = {20.0f, 20.0f, 20.0f, 20.0f};
  // Makes the content as tall as its rows, which gives the scroll view something to scroll. Three
  // rows need 3 * 200 + 2 * 22 + 2 * 20 = 684.
  content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  return content;
}

// Makes one slot with its fields wired and its item data left to be filled in. The ammo flag
// changes the object's name and the picture's box and nothing else.
itemSlot* InventoryScreen::BuildSlot(RectTransform* parent, bool ammo) {
  const UiTheme& theme = UiTheme::Current();
  Image* frame = Ui::CreateImage(ammo ? "AmmoSlot" : "ItemSlot", parent, InventoryLook::kTile);
  frame->SetCornerRadius(24.0f);
  frame->SetBorder(3.0f, InventoryLook::kDark);
  RectTransform* rect = frame->rectTransform();
  rect->SetSizeDelta({kCell, kCell});
  auto* slot = frame->gameObject()->AddComponent<itemSlot>();
  slot->SelfRect = rect;
  auto* button = frame->gameObject()->AddComponent<Button>();
  button->SetTargetGraphic(frame);
  slot->Button = button;
  Image* bg = Ui::CreateImage("BG", rect, InventoryLook::kCommon);
  bg->SetCornerRadius(20.0f);
  // The frame is the button's target, so the pictures laid over it take no hits and a press
  // anywhere on them still reaches it.
  bg->SetRaycastTarget(false);
  bg->rectTransform()->Stretch(6.0f);
  slot->BG = bg;
  Image* shade = Ui::CreateImage("Shade", bg->rectTransform(), InventoryLook::kDark.WithAlpha(0.35f));
  shade->SetCornerRadius(20.0f);
  shade->SetRaycastTarget(false);
  // The width matches the background, which is inset by 6 on each side: 200 - 12 = 188.
  shade->rectTransform()->Place({0.5f, 0.0f}, {0.0f, 0.0f}, {kCell - 12.0f, 56.0f});
  Image* icon = Ui::CreateImage("Image", rect, Color::White());
  icon->SetPreserveAspect(true);
  icon->SetRaycastTarget(false);
  icon->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 14.0f}, ammo ? Vector2{110.0f, 118.0f} : Vector2{160.0f, 118.0f});
  slot->Image = icon;
  Text* amount = Ui::CreateText("Amount", rect, "", theme.smallSize, theme.text, TextAnchor::MiddleRight);
  amount->SetBold(true);
  amount->SetOutline(3.0f, InventoryLook::kDark);
  amount->rectTransform()->Place({1.0f, 0.0f}, {-16.0f, 8.0f}, {100.0f, 44.0f});
  slot->Amount = amount;
  Text* level = InventoryLook::LocText("lvl", rect, "SlotLevel", theme.smallSize, theme.text, TextAnchor::MiddleLeft);
  level->SetBold(true);
  level->SetOutline(3.0f, InventoryLook::kDark);
  level->rectTransform()->Place({0.0f, 0.0f}, {16.0f, 8.0f}, {110.0f, 44.0f});
  // The level is read from the slot through this function, so the label needs no copy of the
  // number. It relies on LocText having put a LocalizedLabel on the text's object.
  level->gameObject()->GetComponent<LocalizedLabel>()->String().AddArgument("LVL", slot,
                                                                            [](const itemSlot& s) { return s.LVL; });
  slot->lvl = level->gameObject();
  // The fill is transparent, so only the border is seen, as a ring around the slot.
  Image* ring = Ui::CreateImage("EquipCheker2", rect, Color::Clear());
  ring->SetCornerRadius(24.0f);
  ring->SetBorder(6.0f, InventoryLook::kAccent);
  ring->SetRaycastTarget(false);
  ring->rectTransform()->Stretch();
  slot->EquipCheker2 = ring->gameObject();
  slot->EquipCheker = InventoryLook::Icon("EquipCheker", rect, "Art/Inventory/Equipped.svg", {1.0f, 1.0f},
                                          {-10.0f, -10.0f}, {48.0f, 48.0f})
                          ->gameObject();
  // Sits below the equipped mark in the same corner: that one ends at 10 + 48 = 58 and this starts
  // at 62, so both can show at once.
  slot->REDY =
      InventoryLook::Icon("REDY", rect, "Art/Inventory/Fuse.svg", {1.0f, 1.0f}, {-10.0f, -62.0f}, {48.0f, 48.0f})
          ->gameObject();
  slot->New = InventoryLook::Icon("New", rect, "Art/Inventory/New.svg", {0.0f, 1.0f}, {-8.0f, 8.0f}, {60.0f, 60.0f})
                  ->gameObject();
  // A new slot shows no markers; they stay off until they are switched on through the slot's
  // fields.
  for (GameObject* marker : {slot->EquipCheker.Get(), slot->EquipCheker2.Get(), slot->REDY.Get(), slot->New.Get()}) {
    marker->SetActive(false);
  }
  return slot;
}

// Builds the attention mark under the name and parent the template request supplies. It sets a
// size but no position, which is left to the code that asks for it. The RectTransform is added by
// hand because the object is created bare, without the Ui helpers.
GameObject* InventoryScreen::BuildInfoCheker(const TemplateContext& context) {
  GameObject* root = GameObject::Create(context.name, context.parent);
  auto* rect = root->AddComponent<RectTransform>();
  rect->SetSizeDelta({52.0f, 52.0f});
  auto* image = root->AddComponent<Image>();
  image->SetSprite(Sprite::Load("Art/Inventory/Attention.svg"));
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
  return root;
}
