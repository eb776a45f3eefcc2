/*
 * Assembles the battle HUD and the pause panel in code, element by element, and wires them into
 * the UI component. Build puts UI on the root canvas first, because the section builders take it
 * by reference and store their widgets in its fields. The wall bar and controls go into the main
 * layer, the counters and boss bar into the top layer, the banner and first-run hint straight onto
 * the root canvas, and the pause panel onto a canvas of its own. Numbers that change in play start
 * empty. The manager receives the UI last, once those fields are filled.
 */
#include "game/ui/BattleHudBuilder.h"

#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTheme.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/foundation/LocalisationExt.h"
#include "game/ui/CoinIcon.h"
#include "game/ui/FullScreenButton.h"
#include "game/ui/Pause.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/SpriteTextButton.h"
#include "game/ui/UI.h"
#include "game/ui/UIAmmoToggle.h"
#include "game/ui/UIBattleController.h"

namespace {
constexpr Color kOutline = Color(0.04f, 0.05f, 0.08f, 1.0f);
constexpr Color kCoin = Color::FromHex(0xf4c542);
constexpr Color kBoss = Color::FromHex(0xf4a261);
constexpr float kMargin = 40.0f;  // from the safe area's edges, reference pixels

// Looks the key up in the "UI" table and returns a plain string, so a caption set from it holds
// the language of the moment it was built and does not follow a later switch by itself.
std::string Tr(const char* key) { return LocalisationExt::GetLocalizedString(key, "UI"); }

// A HUD number: bold, with the dark outline that keeps it readable over the battle.
Text* Number(const char* name, RectTransform* parent, float size, TextAnchor align = TextAnchor::MiddleCenter) {
  Text* t = Ui::CreateText(name, parent, "", size, UiTheme::Current().text, align);
  t->SetBold(true);
  t->SetOutline(3.0f, kOutline);
  // The boxes have fixed sizes while the values grow, so a long number runs past its box on one
  // line instead of wrapping.
  t->SetHorizontalOverflow(Text::Wrap::Overflow);
  return t;
}

// The box is a square of the given size; keeping the aspect stops art that is not square from
// being distorted in it. Pointer hits are off so that a press on the picture reaches the button or
// toggle under it.
Image* Icon(const char* name, RectTransform* parent, const char* art, Vector2 anchor, Vector2 at, float size) {
  Image* image = Ui::CreateImage(name, parent, Color::White());
  image->SetSprite(Sprite::Load(art));
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
  image->rectTransform()->Place(anchor, at, {size, size});
  return image;
}

// A full-screen layer inside the root canvas that keeps to the safe area; disabling its
// canvas hides it.
RectTransform* Layer(const char* name, RectTransform* root, Canvas** canvas) {
  // The caller gets two handles: the returned rect is the parent for the layer's content, and the
  // canvas is the switch for the whole layer. Switching by canvas leaves the active flags of the
  // children as they were, so a hint or button hidden on its own stays hidden when the layer
  // returns.
  RectTransform* layer = Ui::CreateElement(name, root);
  layer->Stretch();
  layer->gameObject()->AddComponent<SafeArea>();
  *canvas = layer->gameObject()->AddComponent<Canvas>();
  return layer;
}

// A radius of half the height gives a pill with round ends, as in the gold card (96 high, radius
// 48) and the enemies card (64 high, radius 32).
Image* Card(const char* name, RectTransform* parent, Vector2 anchor, Vector2 at, Vector2 size, float radius) {
  Image* card = Ui::CreatePanel(name, parent);
  card->SetCornerRadius(radius);
  card->rectTransform()->Place(anchor, at, size);
  return card;
}

// Positions here hang from the layer's top edge, so y is negative going down. The centre column is
// stacked by hand: the stage label takes 28 to 100 and the enemies card 108 to 172, and the boss
// bar in BuildBossBar starts at 188. Changing one height means moving whatever is below it.
void BuildTopBar(UI& hud, RectTransform* top) {
  // Gold, top-left: the coin and the run's gold.
  Image* gold = Card("Gold", top, {0.0f, 1.0f}, {kMargin, -32.0f}, {280.0f, 96.0f}, 48.0f);
  // The card only displays, so presses pass through it to what lies beneath.
  gold->SetRaycastTarget(false);
  CoinIcon::Create("Coin", gold->rectTransform(), {0.0f, 0.5f}, {14.0f, 0.0f}, 70.0f);
  Text* goldText = Number("GoldText", gold->rectTransform(), 48.0f, TextAnchor::MiddleLeft);
  goldText->SetColor(kCoin);
  // Starts the number to the right of the coin, which ends at 14 + 70 = 84, leaving a gap of 16.
  goldText->rectTransform()->SetOffsetMin({100.0f, 0.0f});
  hud.goldText = goldText;

  // The stage label, top-centre, with the enemies left under it.
  RectTransform* stage = Ui::CreateElement("Stage", top);
  stage->Place({0.5f, 1.0f}, {0.0f, -28.0f}, {640.0f, 72.0f});
  hud.stringEvent = Number("StageLabel", stage, 56.0f);
  Image* enemies = Card("Enemies", top, {0.5f, 1.0f}, {0.0f, -108.0f}, {190.0f, 64.0f}, 32.0f);
  enemies->SetRaycastTarget(false);
  Icon("EnemyIcon", enemies->rectTransform(), "Art/UI/Enemy.svg", {0.0f, 0.5f}, {14.0f, 0.0f}, 48.0f);
  Text* count = Number("EnemyAmount", enemies->rectTransform(), 36.0f, TextAnchor::MiddleLeft);
  // The icon ends at 14 + 48 = 62, so the count starts 14 after it.
  count->rectTransform()->SetOffsetMin({76.0f, 0.0f});
  hud.enemyAmount = count;

  // Pause, top-right.
  Button* pause = Ui::CreateButton("PauseBtn", top, "", false);
  auto* image = pause->GetComponent<Image>();
  // Half of the 112 side, which turns the button's square image into a disc.
  image->SetCornerRadius(56.0f);
  image->SetColor(UiTheme::Current().panel);
  pause->GetComponent<RectTransform>()->Place({1.0f, 1.0f}, {-kMargin, -24.0f}, {112.0f, 112.0f});
  Icon("Icon", pause->GetComponent<RectTransform>(), "Art/UI/Pause.svg", {0.5f, 0.5f}, {0.0f, 0.0f}, 60.0f);
  hud.PauseBtn = pause;
}

// The boss's hit points, under the enemies left (where the boss banner shows for a moment
// first); shown while a boss lives.
void BuildBossBar(UI& hud, RectTransform* top) {
  // The enemies card ends at 108 + 64 = 172 from the top, so 188 leaves 16 between them.
  Image* card = Card("BossBar", top, {0.5f, 1.0f}, {0.0f, -188.0f}, {660.0f, 64.0f}, 32.0f);
  card->SetRaycastTarget(false);
  Image* icon = Icon("BossIcon", card->rectTransform(), "Art/UI/Enemy.svg", {0.0f, 0.5f}, {12.0f, 0.0f}, 46.0f);
  // Uses the same colour as the fill below, which sets this picture apart from the identical one
  // beside the enemy count.
  icon->SetColor(UI::kBossFill);
  Image* track = Ui::CreateImage("Track", card->rectTransform(), UiTheme::Current().track);
  track->SetCornerRadius(20.0f);
  track->SetBorder(3.0f, kOutline);
  track->SetRaycastTarget(false);
  track->rectTransform()->Stretch();
  // On the left the track clears the icon, which ends at 12 + 46 = 58. The 12 cut from the top and
  // the bottom leaves it 64 - 24 = 40 high, and that is why a corner radius of 20 gives it round
  // ends.
  track->rectTransform()->SetOffsetMin({70.0f, 12.0f});
  track->rectTransform()->SetOffsetMax({-14.0f, -12.0f});
  RectTransform* area = Ui::CreateElement("FillArea", track->rectTransform());
  // The inset of 5 keeps both fills inside the track's border, which is 3 wide.
  area->Stretch(5.0f);
  // The pale bar covers the same area as the coloured one and is created first, so that it lies
  // under it. Swapping the two would hide the coloured fill while both are full.
  Image* hidden = Ui::CreateImage("HiddenBar", area, Color::FromHex(0xf5f5f5));
  hidden->SetCornerRadius(14.0f);
  hidden->SetRaycastTarget(false);
  hidden->rectTransform()->Stretch();
  Image* fill = Ui::CreateImage("Bar", area, UI::kBossFill);
  fill->SetCornerRadius(14.0f);
  fill->SetRaycastTarget(false);
  fill->rectTransform()->Stretch();
  Text* name = Number("BossName", track->rectTransform(), 26.0f);
  name->SetText(Tr("BossBar"));
  // The component sits on the card itself, so activating or deactivating its object shows or hides
  // the icon, track and name together.
  auto* bar = card->gameObject()->AddComponent<ProgressBar>();
  bar->bar = fill;
  bar->hiddenBar = hidden;
  bar->initFilling = ProgressBar::InitialFilling::Full;
  // Set for the boss only; the wall's bar keeps the component's own value.
  bar->speedDecline = 0.5f;
  card->gameObject()->SetActive(false);
  hud.BossBar = bar;
}

// The root is anchored to the layer's bottom-left corner with no offset, so a position written to
// it later through hud.WallBarRoot is measured from that corner.
void BuildWallBar(UI& hud, RectTransform* main) {
  RectTransform* root = Ui::CreateElement("WallBar", main);
  root->Place({0.0f, 0.0f}, {0.0f, 0.0f}, {300.0f, 40.0f});
  // Has to come after Place, which sets the pivot to the anchor, here the bottom-left corner; in
  // the other order this pivot would be lost and the bar would sit half its width to the right.
  root->SetPivot({0.5f, 0.0f});  // its bottom centre rides above the barricade
  // Starts fully transparent; the bar component receives this image as its glow, together with the
  // two tints below.
  Image* glow = Ui::CreateImage("Glow", root, Color(1.0f, 1.0f, 1.0f, 0.0f));
  glow->SetCornerRadius(26.0f);
  glow->SetRaycastTarget(false);
  // A negative inset grows the glow beyond the root by 12 on each side, from 300 x 40 to 324 x 64,
  // so that a rim of it can show around the track, which is created after it and covers its
  // middle.
  glow->rectTransform()->Stretch(-12.0f);
  Image* track = Ui::CreateImage("Track", root, UiTheme::Current().track);
  track->SetCornerRadius(20.0f);
  track->SetBorder(3.0f, kOutline);
  track->SetRaycastTarget(false);
  track->rectTransform()->Stretch();
  RectTransform* area = Ui::CreateElement("FillArea", root);
  // Leaves the fills 40 - 12 = 28 high, so their radius of 14 gives fully round ends.
  area->Stretch(6.0f);
  Image* hidden = Ui::CreateImage("HiddenBar", area, Color::FromHex(0xf5f5f5));
  hidden->SetCornerRadius(14.0f);
  hidden->SetRaycastTarget(false);
  hidden->rectTransform()->Stretch();
  Image* fill = Ui::CreateImage("Bar", area, UI::kWallFill);
  fill->SetCornerRadius(14.0f);
  fill->SetRaycastTarget(false);
  fill->rectTransform()->Stretch();
  // Created after the fills so that the number stays readable on top of them.
  Text* hp = Number("BarriHPAmount", root, 30.0f);
  auto* bar = root->gameObject()->AddComponent<ProgressBar>();
  bar->bar = fill;
  bar->hiddenBar = hidden;
  bar->glow = glow;
  bar->initFilling = ProgressBar::InitialFilling::Full;
  // Both directions glow: green when the bar fills and red when it declines. The boss's bar sets
  // none of this and has no glow image.
  bar->glowFill = true;
  bar->glowDecline = true;
  bar->colorGlowFill = Color(0.48f, 0.85f, 0.56f, 0.7f);
  bar->colorGlowDecline = Color(1.0f, 0.42f, 0.42f, 0.7f);
  hud.Bar = bar;
  hud.BarriHPAmount = hp;
  hud.WallBarRoot = root;
  // The fill image is handed over beside the component that drives it, so the HUD can reach the
  // image directly.
  hud.WallBarFill = fill;
}

// Fills hud.NEXT and hud.AutoAim. Both live in the main layer and so disappear with it.
void BuildControls(UI& hud, RectTransform* main) {
  const UiTheme& theme = UiTheme::Current();
  // NEXT, a large button at the right middle; hidden until the stage is complete.
  Button* next = Ui::CreateButton("NEXT", main, "", true);
  RectTransform* nextRt = next->GetComponent<RectTransform>();
  nextRt->Place({1.0f, 0.5f}, {-kMargin, 80.0f}, {360.0f, 140.0f});
  // Relies on CreateButton making a Text child even for an empty caption; the caption is then set
  // here together with its own size.
  Text* nextText = next->gameObject()->GetComponentInChildren<Text>();
  nextText->SetText(Tr("Next"));
  nextText->SetFontSize(56.0f);
  // Pulls the right edge of the caption's box in by 70, from 360 wide to 290, which moves its
  // centre 35 to the left and makes room for the arrow.
  nextText->rectTransform()->SetOffsetMax({-70.0f, 0.0f});
  Icon("Arrow", nextRt, "Art/UI/Next.svg", {1.0f, 0.5f}, {-28.0f, 0.0f}, 72.0f);
  next->gameObject()->SetActive(false);
  hud.NEXT = next;

  // Auto-aim, bottom-left: a card that lights up while the gun picks its targets.
  RectTransform* aim = Ui::CreateElement("AutoAim", main);
  aim->Place({0.0f, 0.0f}, {kMargin, kMargin}, {180.0f, 168.0f});
  Image* back = Ui::CreatePanel("Background", aim);
  back->rectTransform()->Stretch();
  back->SetCornerRadius(24.0f);
  // The translucent fill lets the panel show through while the border keeps the full accent. As
  // the toggle's graphic, this image marks the "on" state, and it takes no hits so that presses go
  // to the background.
  Image* mark = Ui::CreateImage("On", aim, theme.accent.WithAlpha(0.35f));
  mark->SetCornerRadius(24.0f);
  mark->SetBorder(5.0f, theme.accent);
  mark->SetRaycastTarget(false);
  mark->rectTransform()->Stretch();
  Icon("Icon", aim, "Art/UI/AutoAim.svg", {0.5f, 1.0f}, {0.0f, -14.0f}, 96.0f);
  Text* label = Ui::CreateText("Label", aim, Tr("AutoAim"), 20.0f, theme.text);  // "АВТОПРИЦЕЛ" fits the card
  label->SetBold(true);
  label->SetHorizontalOverflow(Text::Wrap::Overflow);
  label->SetOutline(2.0f, kOutline);
  label->rectTransform()->Place({0.5f, 0.0f}, {0.0f, 12.0f}, {180.0f, 40.0f});
  // The toggle is on the root, while the background serves as its target graphic and the mark as
  // its on-graphic; both must exist before they are wired here.
  auto* toggle = aim->gameObject()->AddComponent<Toggle>();
  toggle->SetTargetGraphic(back);
  toggle->SetGraphic(mark);
  hud.AutoAim = toggle;
}

// Factory for the pool that the battle controller holds: each call makes one complete toggle with
// no picture and no count, and the UIAmmoToggle keeps the references through which they are
// filled. The parent must be a UI element, because its RectTransform is looked up here.
GameObject* BuildAmmoToggle(Transform* parent) {
  const UiTheme& theme = UiTheme::Current();
  RectTransform* root = Ui::CreateElement("AmmoToggle", parent->gameObject()->GetComponent<RectTransform>());
  // Only the size is set, since the row's layout group decides the position. The height equals the
  // row's 150.
  root->SetSizeDelta({124.0f, 150.0f});
  Image* back = Ui::CreatePanel("Background", root);
  back->rectTransform()->Stretch();
  back->SetCornerRadius(22.0f);
  Image* mark = Ui::CreateImage("On", root, theme.accent.WithAlpha(0.3f));
  mark->SetCornerRadius(22.0f);
  mark->SetBorder(5.0f, theme.accent);
  mark->SetRaycastTarget(false);
  mark->rectTransform()->Stretch();
  Image* icon = Ui::CreateImage("Icon", root, Color::White());
  icon->SetPreserveAspect(true);
  icon->SetRaycastTarget(false);
  icon->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -12.0f}, {80.0f, 84.0f});
  Text* count = Number("Count", root, 34.0f);
  count->rectTransform()->Place({0.5f, 0.0f}, {0.0f, 8.0f}, {120.0f, 44.0f});
  auto* toggle = root->gameObject()->AddComponent<Toggle>();
  toggle->SetTargetGraphic(back);
  toggle->SetGraphic(mark);
  auto* ammo = root->gameObject()->AddComponent<UIAmmoToggle>();
  ammo->_toggle = toggle;
  ammo->_image = icon;
  ammo->_txt = count;
  return root->gameObject();
}

// Builds the spinner, the reload button and the row first, because the controller added at the end
// needs a reference to each of them.
void BuildAmmoControls(UI& hud, RectTransform* main) {
  const UiTheme& theme = UiTheme::Current();
  RectTransform* corner = Ui::CreateElement("BattleController", main);
  corner->Place({1.0f, 0.0f}, {-kMargin, kMargin}, {220.0f, 220.0f});
  // The reload button: a disc with the ammunition's icon over the rounds left, ringed by the
  // spinner that turns once per reload.
  RectTransform* spinner = Ui::CreateElement("Spinner", corner);
  // The spinner is a sibling of the button, not its parent, so turning it rotates the ring alone
  // and leaves the icon and the count upright. It fills the 220 corner while the disc takes 180,
  // so 20 of the ring's box shows on each side.
  spinner->Stretch();
  Image* ring = Ui::CreateImage("Ring", spinner, Color::White());
  ring->SetSprite(Sprite::Load("Art/UI/ReloadRing.svg"));
  ring->SetRaycastTarget(false);
  ring->rectTransform()->Stretch();
  Button* reload = Ui::CreateButton("Reload", corner, "", false);
  auto* disc = reload->GetComponent<Image>();
  // Half of the 180 side, which makes the button a full disc.
  disc->SetCornerRadius(90.0f);
  disc->SetColor(theme.panel);
  disc->SetBorder(3.0f, theme.panelBorder);
  RectTransform* discRt = reload->GetComponent<RectTransform>();
  discRt->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {180.0f, 180.0f});
  Image* icon = Icon("Icon", discRt, "Art/Ammo/StandartAmmo.svg", {0.5f, 1.0f}, {0.0f, -22.0f}, 78.0f);
  Text* caption = reload->gameObject()->GetComponentInChildren<Text>();
  caption->SetBold(true);
  caption->SetOutline(3.0f, kOutline);
  caption->SetHorizontalOverflow(Text::Wrap::Overflow);
  caption->rectTransform()->Place({0.5f, 0.0f}, {0.0f, 24.0f}, {260.0f, 56.0f});
  auto* button = reload->gameObject()->AddComponent<SpriteTextButton>();
  button->_btn = reload;
  button->_image = icon;
  button->_txt = caption;

  // The row of ammunition toggles, growing leftwards from the reload button.
  RectTransform* row = Ui::CreateElement("AmmoRow", main);
  // The right edge lies 40 + 240 = 280 from the screen layer's edge, 20 clear of the reload
  // corner, which ends at 40 + 220 = 260. Vertically both are centred at 150: 75 + 150 / 2 for the
  // row and 40 + 220 / 2 for the corner.
  row->Place({1.0f, 0.0f}, {-kMargin - 240.0f, kMargin + 35.0f}, {800.0f, 150.0f});
  auto* layout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  layout->spacing = 16.0f;
  // Aligning to the right and leaving the children's sizes alone packs the toggles next to the
  // reload button at their own 124 x 150. Five of them take 5 * 124 + 4 * 16 = 684 of the 800; a
  // sixth would need 824.
  layout->childAlignment = TextAnchor::LowerRight;
  layout->childControlWidth = false;
  layout->childControlHeight = false;
  layout->childForceExpandWidth = false;
  auto* group = row->gameObject()->AddComponent<ToggleGroup>();
  // Permits a state with no toggle on, so no special ammunition has to be selected.
  group->allowSwitchOff = true;
  row->gameObject()->SetActive(false);

  auto* controller = corner->gameObject()->AddComponent<UIBattleController>();
  // The pool gets the building function instead of a finished object, so no toggle is created at
  // this point.
  controller->p_toggle = PoolPrefab<UIAmmoToggle>("AmmoToggle", BuildAmmoToggle);
  controller->_reloadBtn = button;
  controller->_reloadBtnRotate = spinner->gameObject();
  controller->_btnsRoot = row;
  hud.ReloadCorner = corner;
  hud.AmmoRow = row->gameObject();
}

// A one-line hint in a pill beside a control of the bottom band, hidden until its moment.
GameObject* TeachingHint(const char* name, RectTransform* main, const char* key, Vector2 at, float width) {
  const UiTheme& theme = UiTheme::Current();
  // Anchor and pivot are the bottom-right corner, so the position names the pill's right and
  // bottom edges, and a wider pill grows to the left.
  Image* pill = Card(name, main, {1.0f, 0.0f}, at, {width, 92.0f}, 46.0f);
  pill->SetRaycastTarget(false);
  pill->SetBorder(3.0f, UI::kTeachBorder);
  Text* text = Ui::CreateText("Text", pill->rectTransform(), Tr(key), 34.0f, theme.text);
  text->SetBold(true);
  text->SetHorizontalOverflow(Text::Wrap::Overflow);
  pill->gameObject()->SetActive(false);
  return pill->gameObject();
}

// Both hints start inactive and are kept as objects in the HUD, to be switched one by one.
void BuildTeachingHints(UI& hud, RectTransform* main) {
  // Over the toggles, which grow leftwards from the reload button; over the reload button.
  hud.AmmoHint = TeachingHint("AmmoHint", main, "HintSpecialAmmo", {-kMargin - 240.0f, kMargin + 200.0f}, 960.0f);
  // The reload corner ends at kMargin + 220, so the pill floats 16 above it. The ammunition hint
  // clears the row in the same way: 240 against the row's top at 75 + 150 = 225.
  hud.ReloadHint = TeachingHint("ReloadHint", main, "HintReload", {-kMargin, kMargin + 236.0f}, 760.0f);
}

// The parent is the root canvas and not a layer, so these elements stay visible when the main or
// top layer's canvas is disabled.
void BuildOverlays(UI& hud, RectTransform* root) {
  const UiTheme& theme = UiTheme::Current();
  // The boss banner, shown for a moment when a boss stage starts.
  Text* banner = Number("BossBanner", root, theme.titleSize);
  banner->SetColor(kBoss);
  banner->SetOutline(4.0f, kOutline);
  banner->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -180.0f}, {1200.0f, 110.0f});  // under the enemies left
  banner->gameObject()->SetActive(false);
  hud.BossBanner = banner;

  // The first-run hint: how to shoot, and where the auto-aim switch is.
  RectTransform* hint = Ui::CreateElement("Hint", root);
  hint->Stretch();
  Image* pill = Card("Shoot", hint, {0.5f, 0.5f}, {160.0f, 170.0f}, {860.0f, 100.0f}, 50.0f);
  // At the same share of the height: between the enemies left and the wall's bar also on a
  // phone's shorter canvas (on the reference's 1080 pixels it sits 170 above the middle).
  pill->rectTransform()->SetAnchors({0.5f, 710.0f / 1080.0f}, {0.5f, 710.0f / 1080.0f});
  // The height now comes from the anchors alone, so the y offset Place set must go back to 0 or it
  // would be added on top. On a canvas 900 high the pill is centred at 900 * 710 / 1080, about 592
  // from the bottom.
  pill->rectTransform()->SetAnchoredPosition({160.0f, 0.0f});
  pill->SetRaycastTarget(false);
  Text* shoot = Ui::CreateText("Text", pill->rectTransform(), Tr("HintShoot"), 44.0f, theme.text);
  shoot->SetBold(true);
  shoot->SetHorizontalOverflow(Text::Wrap::Overflow);
  RectTransform* aimHint = Ui::CreateElement("AutoAimHint", hint);
  // This hint is outside the main layer, so it needs its own safe area to line up with the
  // auto-aim switch, which is inside one.
  aimHint->gameObject()->AddComponent<SafeArea>();
  aimHint->Stretch();
  // Beside the switch, over the ground: above it the pill would cover the figure's legs.
  // Two lines: the switch aims, picks the perks and presses NEXT, and the hint says all of it.
  Image* aimPill = Card("AutoAim", aimHint, {0.0f, 0.0f}, {kMargin + 204.0f, kMargin + 16.0f}, {700.0f, 112.0f}, 36.0f);
  // The switch ends at 40 + 180 = 220 and the pill starts at 244, which leaves 24 between them.
  aimPill->SetRaycastTarget(false);
  Text* aim = Ui::CreateText("Text", aimPill->rectTransform(), Tr("HintAutoAim"), theme.smallSize, theme.text);
  aim->SetBold(true);
  // Wraps, unlike the other hints, within the 700 - 2 * 32 = 636 left by the insets below.
  aim->SetHorizontalOverflow(Text::Wrap::Wrap);
  aim->rectTransform()->SetOffsetMin({32.0f, 8.0f});
  aim->rectTransform()->SetOffsetMax({-32.0f, -8.0f});
  // The HUD holds the common parent, so both pills are switched together. It is left active here,
  // unlike the banner.
  hud.Hint = hint->gameObject();
}

// Has a canvas of its own, created with 20 where the HUD's has 0, so it shows over the HUD and is
// switched on and off as a whole.
void BuildPausePanel(UI& hud) {
  const UiTheme& theme = UiTheme::Current();
  RectTransform* canvas = Ui::CreateCanvas("Pause", 20);
  // Pointer hits stay on for this image, so a press beside the card stops here and does not reach
  // the HUD's controls.
  Image* dim = Ui::CreateImage("Dim", canvas, Color(0.0f, 0.0f, 0.0f, 0.6f));
  dim->rectTransform()->Stretch();
  Image* card = Card("Card", canvas, {0.5f, 0.5f}, {0.0f, 0.0f}, {760.0f, 560.0f}, theme.panelRadius);
  card->SetColor(theme.panel.WithAlpha(0.98f));  // the HUD's hints must not show through the title
  RectTransform* cardRt = card->rectTransform();
  Text* title = Ui::CreateText("Title", cardRt, Tr("PauseTitle"), theme.titleSize, theme.text);
  title->SetBold(true);
  title->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -48.0f}, {700.0f, 100.0f});
  Button* resume = Ui::CreateButton("Resume", cardRt, Tr("PauseResume"), true);
  resume->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.0f, -20.0f}, {520.0f, 120.0f});
  Button* leave = Ui::CreateButton("Leave", cardRt, Tr("PauseLeave"), false);
  leave->GetComponent<Image>()->SetBorder(3.0f, theme.negative);
  leave->gameObject()->GetComponentInChildren<Text>()->SetColor(theme.negative);
  leave->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {0.0f, 56.0f}, {520.0f, 120.0f});
  // In the card's top corner, where the browser offers full screen.
  if (Button* full = FullScreenButton::Create("FullScreenBtn", *cardRt, 96.0f)) {
    // Create only sizes the button, so it is placed here; where it returns null the panel simply
    // goes without it.
    full->GetComponent<RectTransform>()->Place({1.0f, 1.0f}, {-24.0f, -24.0f}, {96.0f, 96.0f});
  }
  auto* pause = canvas->gameObject()->AddComponent<Pause>();
  pause->LeaveBtn = leave;
  pause->ResumeBtn = resume;
  pause->Card = cardRt;
  // Deactivated last, after the Pause component has its buttons and card. The HUD keeps the
  // component, and through it the object to activate.
  canvas->gameObject()->SetActive(false);
  hud.PausePanel = pause;
}
}  // namespace

// The order matters: the UI component comes before the section builders that write to it, and both
// layers come before their content. The returned pointer is the one also stored in the manager.
UI* BattleHudBuilder::Build(HoldvaneGameManager& manager) {
  RectTransform* canvas = Ui::CreateCanvas("UI", 0);
  auto* hud = canvas->gameObject()->AddComponent<UI>();
  Canvas* mainCanvas = nullptr;
  Canvas* topCanvas = nullptr;
  RectTransform* main = Layer("MainPanel", canvas, &mainCanvas);
  RectTransform* top = Layer("TopPanel", canvas, &topCanvas);
  hud->MainPanel = mainCanvas;
  hud->TopPanel = topCanvas;
  BuildWallBar(*hud, main);
  BuildControls(*hud, main);
  BuildAmmoControls(*hud, main);
  BuildTeachingHints(*hud, main);
  BuildTopBar(*hud, top);
  BuildBossBar(*hud, top);
  BuildOverlays(*hud, canvas);
  // Each damage number is anchored to its parent's bottom-left corner, like the wall bar, so
  // positions given to it are measured from there. The parent must have a RectTransform.
  hud->DamageInfo = PoolPrefab<Text>("DamageInfo", [](Transform* parent) {
    Text* t = Number("DamageInfo", parent->gameObject()->GetComponent<RectTransform>(), 44.0f);
    t->rectTransform()->Place({0.0f, 0.0f}, {0.0f, 0.0f}, {240.0f, 60.0f});
    return t->gameObject();
  });
  // The event panels' holder goes here (between the HUD and the pause panel).
  BuildPausePanel(*hud);
  manager.uI = hud;
  return hud;
}
