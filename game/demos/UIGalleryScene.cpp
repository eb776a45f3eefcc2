/*
 * Lays out a screen of sample widgets and keeps it moving with a GalleryDirector component on the
 * canvas object. Build creates the director first, then four builders create the top bar and three
 * cards, store the widgets that will change in the director's fields, and bind listeners that
 * write to them. OnStart then starts the tweens: some loop on their own, while the spinner, the
 * colour chip and the damage numbers restart themselves from completion callbacks. OnStart uses
 * those fields without null tests, so the builders must all have run before it.
 */
#include "game/demos/UIGalleryScene.h"

#include <fmt/format.h>

#include <array>
#include <string>

#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/runtime/ProcessReset.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTheme.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {
const Color kSky = Color::FromHex(0x18202e);
const Color kCoin = Color::FromHex(0xf4c542);
// Indexed by NextColour and by the inventory slots; the slot formula relies on there being at
// least five entries.
const std::array<Color, 5> kQuality = {Color::FromHex(0x9aa0a6), Color::FromHex(0x4caf50), Color::FromHex(0x2f80ed),
                                       Color::FromHex(0x9b51e0), Color::FromHex(0x00ffff)};

// Pins an element to its parent's top edge: y from the top, a height, side insets.
void PlaceTop(RectTransform* rt, float y, float height, float inset = 24.0f) {
  rt->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  rt->SetPivot({0.5f, 1.0f});
  rt->SetAnchoredPosition({0.0f, -y});
  rt->SetSizeDelta({-2.0f * inset, height});
}

// A card spanning a horizontal band of the screen (fractions of its width).
Image* Card(const char* name, RectTransform* canvas, float from, float to) {
  // The side offsets of 16 leave 32 between neighbouring cards. The top offset of 140 clears the
  // top bar, whose lowest element, the subtitle, ends at 96 + 36 = 132.
  Image* card = Ui::CreatePanel(name, canvas);
  RectTransform* rt = card->rectTransform();
  rt->SetAnchors({from, 0.0f}, {to, 1.0f});
  rt->SetOffsetMin({16.0f, 32.0f});
  rt->SetOffsetMax({-16.0f, -140.0f});
  return card;
}

// Left-aligned across the full width, so a caller can put a right-aligned label at the same y, as
// the "Ammo" and "Inventory" headings do. For parents without a layout group, since it sets the
// position itself.
Text* Header(RectTransform* parent, const std::string& text, float y) {
  const UiTheme& theme = UiTheme::Current();
  Text* t = Ui::CreateText("Header", parent, text, theme.bodySize, theme.textSecondary, TextAnchor::MiddleLeft);
  t->SetBold(true);
  PlaceTop(t->rectTransform(), y, 52.0f);
  return t;
}

// The scene's live parts: counters, the percentage, and the looping tweens.
class GalleryDirector : public Component {
 public:
  // Plain pointers into the canvas the director sits on, filled by the builders. Only hudNumber is
  // tested for null before use.
  Text* clicks = nullptr;
  Text* toggleState = nullptr;
  Text* percent = nullptr;
  Text* selection = nullptr;
  Text* hudNumber = nullptr;
  RectTransform* spinner = nullptr;
  RectTransform* pulse = nullptr;
  RectTransform* slidingChip = nullptr;
  Image* colourChip = nullptr;
  RectTransform* coin = nullptr;
  RectTransform* damageArea = nullptr;
  // Shared by the click listeners of all the buttons in the left card, so the label shows their
  // total.
  int clickCount = 0;
  int hits = 0;

  void OnStart() override {
    Spin();
    // Minus one repeats without end and Yoyo runs each second pass backwards, so the button grows
    // and shrinks in 1.2 seconds. The next two tweens work the same way with their own lengths.
    Tweens::Scale(pulse->transform(), 1.06f, 0.6f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    Tweens::AnchorPosX(slidingChip, 150.0f, 1.1f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
    Tweens::AnchorPosY(coin, 6.0f, 0.7f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    NextColour();
    ThrowNumber();
  }

  // Chains itself through OnComplete. A turn of -360 ends at the orientation it began with, so
  // FastBeyond360 is needed: taking the shortest way would not move at all.
  void Spin() {
    // A full clockwise turn each time, as the reload spinner does.
    Tweens::Rotate(spinner->transform(), -360.0f, 1.2f, RotateMode::FastBeyond360).OnComplete([this] { Spin(); });
  }

  void NextColour() {
    // Static, so the position in the palette outlives a director; the reset hook returns it to 0.
    // The second static makes the registration happen once, on the first call, however often this
    // method runs.
    static int next = 0;
    static const bool registered = ProcessReset::Register("UIGalleryScene colour", [] { next = 0; });
    (void)registered;
    // Advances before use, because the chip is created with colour 0: the first fade goes to 1,
    // and after 4 comes (4 + 1) % 5 = 0. A full round takes 5 * 0.8 = 4 seconds.
    next = (next + 1) % static_cast<int>(kQuality.size());
    Tweens::ColorTo(colourChip, kQuality[static_cast<std::size_t>(next)], 0.8f)
        .SetEase(Ease::InOutSine)
        .OnComplete([this] { NextColour(); });
  }

  // A damage number: rises, then fades and shrinks; every third one is a critical hit.
  void ThrowNumber() {
    // Counted before the test, so hits 3, 6, 9 and so on are the critical ones.
    ++hits;
    const bool crit = hits % 3 == 0;
    Text* label = Ui::CreateText("Damage", damageArea, crit ? "40!" : "12", 44.0f, crit ? Color::Red() : Color::White(),
                                 TextAnchor::MiddleCenter);
    label->SetBold(true);
    label->SetOutline(3.0f, Color::FromHex(0x0b0e14));
    RectTransform* rt = label->rectTransform();
    // Scatters the labels sideways in a repeatable way, from -30 to 29: hit 1 gives 37 - 30 = 7,
    // hit 2 gives 14 - 30 = -16 and hit 3 gives 51 - 30 = 21.
    rt->Place({0.5f, 0.0f}, {static_cast<float>((hits * 37) % 60) - 30.0f, 20.0f}, {160.0f, 60.0f});
    Transform* t = rt->transform();
    // Ends after 0.2 seconds, before the rise does at 0.25, so it is over when the shrinking tween
    // starts on the same transform.
    Tweens::Scale(t, crit ? 1.6f : 1.1f, 0.2f).SetEase(Ease::Linear);
    // MoveY is given a world position, so the rise in canvas units is multiplied by the parent's
    // world scale: at a scale of 0.5, 90 units become 45. The parent's scale is used because the
    // label's own is being animated.
    const float rise =
        t->position().y + (crit ? 120.0f : 90.0f) * rt->gameObject()->parent()->transform()->lossyScale().y;
    // Fading and shrinking start together once the rise is done and last equally long; the end of
    // the shrink destroys the label. A normal number lives 0.25 + 0.6 = 0.85 seconds and a
    // critical one 1.45.
    Tweens::MoveY(t, rise, 0.25f).SetEase(Ease::InSine).OnComplete([this, label, t, crit] {
      const float fade = crit ? 1.2f : 0.6f;
      Tweens::Fade(label, 0.0f, fade);
      Tweens::Scale(t, 0.0f, fade).OnComplete([label] { Destroy(label->gameObject()); });
      (void)this;
    });
    // Serves purely as a timer: the getter returns 0 and the setter discards its value. The next
    // number comes after 0.6 or 0.9 seconds, sooner than the current one vanishes, so labels
    // overlap in time.
    Tweens::To(
        gameObject(), [] { return 0.0f; }, [](float) {}, 1.0f, crit ? 0.9f : 0.6f)
        .OnComplete([this] { ThrowNumber(); });
  }

  void Update() override {
    // The HUD number counts up so the outline is seen on a changing label too.
    if (hudNumber != nullptr && Time::frameCount % 15 == 0) {
      gold += 5;
      hudNumber->SetText(fmt::format("{}", gold));
    }
  }
  // Must match the "1250" that BuildTopBar writes, or the label jumps at its first update.
  int gold = 1250;
};
// Top bar: title, coins.
void BuildTopBar(RectTransform* canvas, GalleryDirector* director) {
  const UiTheme& theme = UiTheme::Current();
  Text* title =
      Ui::CreateText("Title", canvas, "Interface gallery", theme.headerSize, theme.text, TextAnchor::MiddleLeft);
  title->SetBold(true);
  PlaceTop(title->rectTransform(), 28.0f, 84.0f, 48.0f);
  Text* subtitle = Ui::CreateText("Subtitle", canvas, "Every widget of the toolkit, live", theme.smallSize,
                                  theme.textSecondary, TextAnchor::MiddleLeft);
  PlaceTop(subtitle->rectTransform(), 96.0f, 36.0f, 50.0f);
  Image* coinPill = Ui::CreatePanel("Coins", canvas);
  coinPill->rectTransform()->Place({1.0f, 1.0f}, {-40.0f, -36.0f}, {300.0f, 84.0f});
  // A radius of half the height rounds the ends fully: 42 for the 84-unit pill. In the same way 26
  // turns the 52-unit coin into a circle.
  coinPill->SetCornerRadius(42.0f);
  Image* coin = Ui::CreateImage("Coin", coinPill->rectTransform(), kCoin);
  coin->SetCornerRadius(26.0f);
  coin->SetBorder(4.0f, Color::FromHex(0xc99a1e));
  coin->rectTransform()->Place({0.0f, 0.5f}, {18.0f, 0.0f}, {52.0f, 52.0f});
  Text* gold =
      Ui::CreateText("Gold", coinPill->rectTransform(), "1250", theme.headerSize, theme.text, TextAnchor::MiddleRight);
  gold->SetBold(true);
  gold->SetOutline(3.0f, Color::FromHex(0x0b0e14));
  gold->rectTransform()->SetOffsetMax({-28.0f, 0.0f});
  director->hudNumber = gold;
  director->coin = coin->rectTransform();
}

// Left card: buttons and a toggle group.
void BuildButtonsCard(RectTransform* canvas, GalleryDirector* director) {
  const UiTheme& theme = UiTheme::Current();
  RectTransform* left = Card("Buttons Card", canvas, 0.0f, 0.31f)->rectTransform();
  Header(left, "Buttons", 24.0f);
  Button* start = Ui::CreateButton("Start", left, "START", true);
  // Positions in this card are set by hand, each y leaving a gap below the previous element: this
  // button covers 88 to 208 and the next starts at 228. A changed height means moving everything
  // below it.
  PlaceTop(start->gameObject()->GetComponent<RectTransform>(), 88.0f, 120.0f, 32.0f);
  // Relies on the button having a child named "Text" with a Text component; neither lookup is
  // tested for null. The same holds for the locked button below.
  start->gameObject()->transform()->Find("Text")->gameObject()->GetComponent<Text>()->SetFontSize(theme.headerSize);
  director->pulse = start->gameObject()->GetComponent<RectTransform>();
  Button* settings = Ui::CreateButton("Settings", left, "Settings");
  PlaceTop(settings->gameObject()->GetComponent<RectTransform>(), 228.0f, 104.0f, 32.0f);
  Button* locked = Ui::CreateButton("Locked", left, "Locked");
  PlaceTop(locked->gameObject()->GetComponent<RectTransform>(), 348.0f, 104.0f, 32.0f);
  locked->SetInteractable(false);
  locked->gameObject()->transform()->Find("Text")->gameObject()->GetComponent<Text>()->SetColor(theme.textSecondary);
  Text* clicks =
      Ui::CreateText("Clicks", left, "Clicks: 0", theme.smallSize, theme.textSecondary, TextAnchor::MiddleCenter);
  PlaceTop(clicks->rectTransform(), 462.0f, 40.0f);
  director->clicks = clicks;
  // Each button gets its own copy of this lambda, but the copies hold the same director pointer
  // and so raise one counter.
  auto countClick = [director] {
    ++director->clickCount;
    director->clicks->SetText(fmt::format("Clicks: <color=#7BD88F>{}</color>", director->clickCount));
  };
  start->onClick.AddListener(countClick);
  settings->onClick.AddListener(countClick);
  locked->onClick.AddListener(countClick);  // never called: the button is not interactable

  Header(left, "Ammo", 524.0f);
  // Starts with the name of the first toggle, which is switched on below without notifying and so
  // would not write it.
  Text* toggleState =
      Ui::CreateText("Selected", left, "Standard", theme.smallSize, theme.accent, TextAnchor::MiddleRight);
  PlaceTop(toggleState->rectTransform(), 524.0f, 52.0f);
  director->toggleState = toggleState;
  RectTransform* toggles = Ui::CreateElement("Toggles", left);
  PlaceTop(toggles, 584.0f, 300.0f, 24.0f);
  auto* group = toggles->gameObject()->AddComponent<ToggleGroup>();
  const char* kinds[] = {"Standard", "Explosive", "Incendiary"};
  for (int i = 0; i < 3; ++i) {
    Toggle* toggle = Ui::CreateToggle(kinds[i], toggles, kinds[i], group);
    // Steps of 100 with a height of 96 leave gaps of 4; the third toggle ends at 296, inside the
    // 300-unit container.
    PlaceTop(toggle->gameObject()->GetComponent<RectTransform>(), 100.0f * static_cast<float>(i), 96.0f, 0.0f);
    const std::string name = kinds[i];
    // Notifications for switching off are ignored, so the label keeps the name of the toggle that
    // is on. The name is captured as a copy because the listener outlives this function.
    toggle->onValueChanged.AddListener([director, name](bool on) {
      if (on) director->toggleState->SetText(name);
    });
    if (i == 0) toggle->SetIsOnWithoutNotify(true);
  }
}

// A row of the column at a fixed height.
RectTransform* Fixed(RectTransform* rt, float height) {
  // Only has an effect under a layout group that reads preferred heights, as the column in
  // BuildTextCard does. It adds a new component on each call, so call it once per element;
  // returning the element lets creation and sizing be chained.
  rt->gameObject()->AddComponent<LayoutElement>()->preferredHeight = height;
  return rt;
}

// The text samples: English and Russian with coloured runs, and a wrapping paragraph.
void BuildTextSamples(RectTransform* column) {
  const UiTheme& theme = UiTheme::Current();
  Text* textHeader =
      Ui::CreateText("Header", column, "Text", theme.bodySize, theme.textSecondary, TextAnchor::MiddleLeft);
  textHeader->SetBold(true);
  Fixed(textHeader->rectTransform(), 52.0f);
  // This label and the two after it skip Fixed, leaving their height to the text, so a line that
  // wraps can make its row taller.
  Ui::CreateText("English", column, "Damage 120 (<color=#7BD88F>+15</color>)  Crit <color=#FF6B6B>x2</color>",
                 theme.bodySize, theme.text, TextAnchor::MiddleLeft);
  Ui::CreateText("Russian", column, "Урон 120 (<color=#7BD88F>+15</color>)  Патроны: ∞", theme.bodySize, theme.text,
                 TextAnchor::MiddleLeft);
  Ui::CreateText("Paragraph", column,
                 "Long labels wrap at the edge of their box. A label is drawn once and reused every frame until "
                 "its text changes.",
                 theme.smallSize, theme.textSecondary, TextAnchor::UpperLeft);
}

// The volume slider with its live percentage.
void BuildVolume(RectTransform* column, GalleryDirector* director) {
  const UiTheme& theme = UiTheme::Current();
  // The row has no layout group of its own, so both labels occupy the same area and are kept apart
  // by left and right alignment.
  RectTransform* volumeRow = Fixed(Ui::CreateElement("Volume Row", column), 60.0f);
  Text* volumeHeader =
      Ui::CreateText("Header", volumeRow, "Volume", theme.bodySize, theme.textSecondary, TextAnchor::MiddleLeft);
  volumeHeader->SetBold(true);
  Text* percent = Ui::CreateText("Percent", volumeRow, "50.0%", theme.bodySize, theme.text, TextAnchor::MiddleRight);
  percent->SetBold(true);
  director->percent = percent;
  Slider* slider = Ui::CreateSlider("Volume Slider", column);
  Fixed(slider->gameObject()->GetComponent<RectTransform>(), 96.0f);
  // Set before the listener is attached, so nothing rewrites the label now; the literal "50.0%"
  // above has to agree with this value. Later changes go through the listener: 0.375 shows as
  // "37.5%".
  slider->SetValue(0.5f);
  slider->onValueChanged.AddListener(
      [director](float v) { director->percent->SetText(fmt::format("{:.1f}%", v * 100.0f)); });
}

// The looping tweens: the reload spinner, the sliding and colour chips, the damage numbers.
void BuildTweens(RectTransform* column, GalleryDirector* director) {
  const UiTheme& theme = UiTheme::Current();
  Text* tweenHeader =
      Ui::CreateText("Header", column, "Tweens", theme.bodySize, theme.textSecondary, TextAnchor::MiddleLeft);
  tweenHeader->SetBold(true);
  Fixed(tweenHeader->rectTransform(), 52.0f);
  // The column sizes this stage as one row of 250 units; what is inside is placed by anchors, free
  // of the layout.
  RectTransform* stage = Fixed(Ui::CreateElement("Tween Stage", column), 250.0f);
  // The reload spinner: a ring, the rounds left, and a knob turning once a reload.
  Image* ring = Ui::CreateImage("Ring", stage, theme.track);
  ring->SetCornerRadius(70.0f);
  ring->SetBorder(10.0f, theme.accent.WithAlpha(0.45f));
  ring->rectTransform()->Place({0.0f, 0.5f}, {20.0f, 0.0f}, {140.0f, 140.0f});
  // An empty element over the ring that does the turning and carries the knob with it. The digits
  // are children of the ring instead, so they stay upright.
  RectTransform* turn = Ui::CreateElement("Spinner", ring->rectTransform());
  turn->Stretch();
  Image* knob = Ui::CreateImage("Knob", turn, theme.accent);
  knob->SetCornerRadius(14.0f);
  knob->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -5.0f}, {28.0f, 28.0f});
  // With the pivot in its centre, the knob's middle lies 5 units below the top of the ring, which
  // is the centre line of the 10-unit border.
  knob->rectTransform()->SetPivot({0.5f, 0.5f});
  Text* rounds =
      Ui::CreateText("Rounds", ring->rectTransform(), "12", theme.headerSize, theme.text, TextAnchor::MiddleCenter);
  rounds->SetBold(true);
  director->spinner = turn;
  // A chip sliding back and forth, and one cycling through the quality colours.
  RectTransform* lane = Ui::CreateImage("Lane", stage, theme.track)->rectTransform();
  lane->gameObject()->GetComponent<Image>()->SetCornerRadius(20.0f);
  lane->Place({1.0f, 0.5f}, {-10.0f, 60.0f}, {220.0f, 40.0f});
  Image* chip = Ui::CreateImage("Chip", lane, theme.text);
  chip->SetCornerRadius(16.0f);
  // Leaves 4 units around the chip at its starting place. The director slides it to x 150, where
  // its right edge is at 150 + 62 = 212 of the lane's 220.
  chip->rectTransform()->Place({0.0f, 0.5f}, {4.0f, 0.0f}, {62.0f, 32.0f});
  director->slidingChip = chip->rectTransform();
  // Colour 0 here goes with NextColour, whose first fade heads for colour 1.
  Image* colour = Ui::CreateImage("Colour Chip", stage, kQuality[0]);
  colour->SetCornerRadius(16.0f);
  colour->rectTransform()->Place({1.0f, 0.5f}, {-10.0f, -40.0f}, {220.0f, 80.0f});
  director->colourChip = colour;
  Text* quality = Ui::CreateText("Quality", colour->rectTransform(), "Quality", theme.smallSize,
                                 Color::FromHex(0x0b0e14), TextAnchor::MiddleCenter);
  quality->SetBold(true);

  // Damage numbers rise between the spinner and the chips, over everything else.
  RectTransform* damage = Ui::CreateElement("Damage Area", stage);
  // Both x anchors are in the middle, so the width is a fixed 200, while the y anchors stretch the
  // area to the full height of the stage. Labels start 20 above its bottom edge and rise from
  // there.
  damage->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
  damage->SetSizeDelta({200.0f, 0.0f});
  damage->SetAnchoredPosition({-40.0f, 0.0f});
  director->damageArea = damage;
}

// Middle card: a column of text, the slider and the tweens, stacked by a vertical layout
// so wrapped lines push the rest down on narrow screens.
void BuildTextCard(RectTransform* canvas, GalleryDirector* director) {
  RectTransform* middle = Card("Text Card", canvas, 0.31f, 0.67f)->rectTransform();
  RectTransform* column = Ui::CreateElement("Column", middle);
  column->Stretch();
  auto* stack = column->gameObject()->AddComponent<VerticalLayoutGroup>();
  stack->padding = {24.0f, 24.0f, 24.0f, 16.0f};
  stack->spacing = 8.0f;
  // The layout stacks children in the order they are created, so the order of these three calls is
  // the order on screen.
  BuildTextSamples(column);
  BuildVolume(column, director);
  BuildTweens(column, director);
}

// Right card: a scrolling grid of inventory slots.
void BuildInventoryCard(RectTransform* canvas, GalleryDirector* director) {
  const UiTheme& theme = UiTheme::Current();
  RectTransform* right = Card("Inventory Card", canvas, 0.67f, 1.0f)->rectTransform();
  Header(right, "Inventory", 24.0f);
  Text* selection =
      Ui::CreateText("Selection", right, "60 slots", theme.smallSize, theme.textSecondary, TextAnchor::MiddleRight);
  PlaceTop(selection->rectTransform(), 24.0f, 52.0f);
  director->selection = selection;
  ScrollRect* scroll = Ui::CreateScrollView("Slots", right);
  RectTransform* scrollRect = scroll->gameObject()->GetComponent<RectTransform>();
  scrollRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  scrollRect->SetOffsetMin({16.0f, 16.0f});
  // The top offset of 88 keeps the list below the header line, which ends at 24 + 52 = 76.
  scrollRect->SetOffsetMax({-16.0f, -88.0f});
  RectTransform* content = scroll->content();
  auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = {116.0f, 116.0f};
  grid->spacing = {12.0f, 12.0f};
  grid->padding = {8.0f, 8.0f, 8.0f, 8.0f};
  grid->childAlignment = TextAnchor::UpperCenter;
  // Makes the content as tall as the grid needs for its slots, which gives the scroll view its
  // range.
  content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < UIGalleryScene::kSlotCount; ++i) {
    // The first part yields 0 to 3 and every seventeenth slot goes one step higher, so the index
    // stays within 0 to 4. For i = 17 it is (119 + 3) % 4 + 1 = 3; only i = 51, with 367 % 4 + 1 =
    // 4, reaches the last colour.
    const Color q = kQuality[static_cast<std::size_t>((i * 7 + i / 5) % 4 + (i % 17 == 0 ? 1 : 0))];
    Image* slot = Ui::CreateImage(fmt::format("Slot {}", i + 1), content, Color::Lerp(theme.track, q, 0.35f));
    slot->SetCornerRadius(14.0f);
    slot->SetBorder(3.0f, q);
    auto* button = slot->gameObject()->AddComponent<Button>();
    Image* icon = Ui::CreateImage("Icon", slot->rectTransform(), q);
    // Half of the icon's 48 units makes a circle on even indices; odd ones become rounded squares.
    icon->SetCornerRadius(i % 2 == 0 ? 24.0f : 8.0f);
    icon->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 8.0f}, {48.0f, 48.0f});
    // Lets the pointer reach the slot beneath, which carries the button.
    icon->SetRaycastTarget(false);
    // Amounts run from 1 to 9 and levels from 1 to 6: i = 7 gives 1 + 35 % 9 = 9 and 1 + 7 % 6 =
    // 2.
    Text* count = Ui::CreateText("Amount", slot->rectTransform(), fmt::format("x{}", 1 + (i * 5) % 9), theme.smallSize,
                                 theme.text, TextAnchor::LowerRight);
    count->rectTransform()->Stretch(10.0f);
    Text* level = Ui::CreateText("Level", slot->rectTransform(), fmt::format("{}", 1 + i % 6), 24.0f,
                                 theme.textSecondary, TextAnchor::UpperLeft);
    level->rectTransform()->Stretch(10.0f);
    // A copy for the listener, counted from 1 to agree with the slot's object name. The 60 in the
    // text below and in "60 slots" is written by hand, so a new kSlotCount has to be carried to
    // both.
    const int index = i + 1;
    button->onClick.AddListener([director, index] {
      director->selection->SetText(fmt::format("Slot <color=#2EC4B6>{}</color> of 60", index));
    });
  }
}
}  // namespace

void UIGalleryScene::Build() {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->backgroundColor = kSky;

  RectTransform* canvas = Ui::CreateCanvas("Gallery Canvas", 0);
  // Created ahead of the builders because they fill its fields and capture its pointer in their
  // listeners.
  auto* director = canvas->gameObject()->AddComponent<GalleryDirector>();

  BuildTopBar(canvas, director);
  BuildButtonsCard(canvas, director);
  BuildTextCard(canvas, director);
  BuildInventoryCard(canvas, director);
}
