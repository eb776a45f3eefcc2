/*
 * Builds the end-of-run card and fills it from the battle's manager and the save when it is
 * activated. Build lays out the texts, rows and button, keeps Refs to the parts that change and
 * leaves the card inactive; OnEnable then runs addItems, addCoins and addPerks and settles the
 * stage figures through ShowBest. Some children are found again by name ("Amount", "Image", "BG"),
 * so the names given while building must match those lookups. Without a battle manager the card
 * still opens, with no loot, zero gold and a dash for the stage.
 */
#include "game/ui/UIResult.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/Console.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTheme.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/foundation/GameAssets.h"
#include "game/foundation/LocalisationExt.h"
#include "game/foundation/SoundManager.h"
#include "game/items/AmmoItem.h"
#include "game/items/EnumExtentions.h"
#include "game/items/WeaponItem.h"
#include "game/persistence/SaveSystem.h"
#include "game/ui/CoinIcon.h"
#include "game/ui/PerkRow.h"

namespace {
constexpr float kWidth = 1240.0f;
constexpr float kHeight = 780.0f;
constexpr float kSlot = 116.0f;
// The three tops are offsets down from the card's upper edge, stacked by hand. The loot row starts
// 46 below its caption, at -328, and with a height of 116 ends at -444, 16 above the perks caption
// at -460. A change to one height or offset has to be carried through to the sections below it.
constexpr float kFiguresTop = -128.0f;
constexpr float kLootTop = -282.0f;
constexpr float kPerksTop = -460.0f;
constexpr float kPerkSide = 84.0f;
constexpr float kGoldSeconds = 1.0f;
constexpr float kSlotGap = 20.0f;
constexpr float kMoreWidth = 110.0f;
constexpr Color kCoin = Color::FromHex(0xf4c542);

std::string Loc(const char* key) { return LocalisationExt::GetLocalizedString(key, "UI"); }

// A caption over a big number, centred at x in the card.
Text* Figure(RectTransform* card, const char* name, const std::string& caption, float x, Color colour) {
  const UiTheme& theme = UiTheme::Current();
  RectTransform* box = Ui::CreateElement(name, card);
  box->Place({0.5f, 1.0f}, {x, kFiguresTop}, {380.0f, 140.0f});
  Text* top = Ui::CreateText("Caption", box, caption, theme.smallSize, theme.textSecondary, TextAnchor::UpperCenter);
  top->rectTransform()->Place({0.5f, 1.0f}, {0.0f, 0.0f}, {380.0f, 40.0f});
  Text* value = Ui::CreateText("Amount", box, "0", 72.0f, colour, TextAnchor::MiddleCenter);
  value->SetBold(true);
  value->rectTransform()->Place({0.5f, 0.0f}, {0.0f, 0.0f}, {380.0f, 100.0f});
  // The caller gets the number and reaches the box through its parent: Build finds the best
  // stage's "Caption" that way and stores the coins' box, in which addCoins later looks up
  // "Amount".
  return value;
}

// A small grey caption across the card at the given distance from its top.
void Caption(RectTransform* card, const char* name, const std::string& text, float top) {
  const UiTheme& theme = UiTheme::Current();
  Text* t = Ui::CreateText(name, card, text, theme.smallSize, theme.textSecondary);
  t->rectTransform()->Place({0.5f, 1.0f}, {0.0f, top}, {kWidth - 120.0f, 40.0f});
}

GameObject* Child(GameObject* parent, const char* name) {
  // Looks at direct children only and takes the first of that name. The parent is used unchecked,
  // so callers test it beforehand.
  for (const auto& child : parent->children()) {
    if (child->name() == name) return child.get();
  }
  return nullptr;
}
}  // namespace

GameObject* UIResult::MakeSlot(RectTransform* parent) {
  RectTransform* slot = Ui::CreateElement("ItemSlot", parent);
  slot->SetSizeDelta({kSlot, kSlot});
  // This grey lasts only until addItems sets the item's own colour on "BG".
  Image* bg = Ui::CreateImage("BG", slot, Color::FromHex(0x9aa0a6));
  bg->SetCornerRadius(22.0f);
  bg->SetBorder(4.0f, Color::FromHex(0x10141c).WithAlpha(0.6f));
  bg->rectTransform()->Stretch();
  Image* shade = Ui::CreateImage("Shade", slot, Color::FromHex(0x10141c).WithAlpha(0.35f));
  shade->SetCornerRadius(18.0f);
  shade->rectTransform()->Stretch(8.0f);
  Image* icon = Ui::CreateImage("Image", slot, Color::White());
  icon->SetPreserveAspect(true);
  icon->rectTransform()->Stretch(18.0f);
  // Stays hidden until addItems has an item it can show in it.
  slot->gameObject()->SetActive(false);
  return slot->gameObject();
}

UIResult* UIResult::Build(RectTransform* holder) {
  const UiTheme& theme = UiTheme::Current();
  Image* card = Ui::CreatePanel("Result", holder);
  card->SetColor(theme.panel.WithAlpha(1.0f));  // opaque like the pause card: the field must not show through
  RectTransform* rt = card->rectTransform();
  rt->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {kWidth, kHeight});
  Text* title = Ui::CreateText("Message", rt, Loc("ResultTitle"), theme.titleSize, theme.text);
  title->SetBold(true);
  title->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -30.0f}, {kWidth - 120.0f, 90.0f});

  auto* panel = card->gameObject()->AddComponent<UIResult>();
  panel->Message = title;
  panel->stageReached = Figure(rt, "Stage", Loc("ResultStage"), -390.0f, theme.text);
  panel->bestStage = Figure(rt, "Best", Loc("ResultBest"), 0.0f, theme.accent);
  if (GameObject* box = panel->bestStage->gameObject()->parent()) {
    if (GameObject* caption = Child(box, "Caption")) panel->bestCaption = caption->GetComponent<Text>();
  }
  Text* gold = Figure(rt, "Coins", Loc("ResultGold"), 390.0f, kCoin);
  GameObject* coins = gold->gameObject()->parent();
  // The coin beside the number (the catalogue's coin, when it names one, replaces it as the panel opens).
  Image* coin = CoinIcon::Create("Coin", coins->GetComponent<RectTransform>(), {0.0f, 0.0f}, {4.0f, 22.0f}, 56.0f);
  panel->Coins = coins;
  panel->coinIcon = coin;

  Caption(rt, "LootCaption", Loc("ResultLoot"), kLootTop);
  RectTransform* row = Ui::CreateElement("Items", rt);
  row->Place({0.5f, 1.0f}, {0.0f, kLootTop - 46.0f}, {kWidth - 120.0f, kSlot});
  panel->itemSlotContaner = row;
  panel->itemSlotTemplate = &UIResult::MakeSlot;
  // A child of the same row as the slots, so Arrange can place it in their coordinates.
  Text* more = Ui::CreateText("More", row, "", theme.headerSize, theme.text);
  more->SetBold(true);
  more->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {kMoreWidth, kSlot});
  more->gameObject()->SetActive(false);
  panel->more = more;
  // Takes the same place as the loot row. addItems shows it only for an empty list, so the text
  // and the slots do not overlap.
  Text* none = Ui::CreateText("NoLoot", rt, Loc("ResultNoLoot"), theme.bodySize, theme.textSecondary);
  none->rectTransform()->Place({0.5f, 1.0f}, {0.0f, kLootTop - 46.0f}, {kWidth - 120.0f, kSlot});
  none->gameObject()->SetActive(false);
  panel->noLoot = none;

  Caption(rt, "PerksCaption", Loc("ResultPerks"), kPerksTop);
  panel->perks = PerkRow::Build(rt, "Perks", {0.5f, 1.0f}, {0.0f, kPerksTop - 46.0f}, {kWidth - 120.0f, kPerkSide},
                                Loc("ResultNoPerks"));

  Button* close = Ui::CreateButton("Close", rt, Loc("ResultClose"), true);
  close->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {0.0f, 36.0f}, {520.0f, 112.0f});
  panel->closeButton = close;
  // A later activation runs OnEnable, which replaces the zeros and blank texts left here.
  card->gameObject()->SetActive(false);
  return panel;
}

void UIResult::OnCreate() {
  if (Button* b = closeButton.Get()) b->onClick.AddListener([this] { CloseBtn(); }, this);
}

void UIResult::OnEnable() {
  try {
    // The order decides what survives a failure: an exception ends the filling at that point, so
    // the parts before it stay filled and the stage figures, which come last, are skipped.
    addItems();
    addCoins();
    addPerks();
    const HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
    // The manager's figure is preferred because the saved best may already include this run;
    // compared with that, a run from 12 to 15 would look like 15 against 15 and no new best.
    // Without a manager the saved value serves, and no new best is announced.
    const int before = gm != nullptr ? gm->BestBeforeRun() : SaveSystem::GetMaxStage();
    MaxStageValue = SaveSystem::GetMaxStage();
    if (Text* t = stageReached.Get()) t->SetText(gm != nullptr ? std::to_string(gm->CurrentStage) : "-");
    const bool best = gm != nullptr && IsNewBest(before, gm->CurrentStage);
    // Taking the larger value covers a save not yet raised: with 12 saved and stage 15 reached,
    // the card shows 15.
    ShowBest(best, before, std::max(MaxStageValue, gm != nullptr ? gm->CurrentStage : 0));
  } catch (const std::exception& e) {
    Console::Error(e.what());
  }
}

// Equalling the old best is not a new one: 12 after 12 gives false, 13 gives true. Stage 0 or
// below does not count, whatever came before.
bool UIResult::IsNewBest(int bestBefore, int reached) { return reached > bestBefore && reached > 0; }

std::string UIResult::BestText(int bestBefore, int best) {
  // 12 and 15 give "12 → 15". With 0 before, or with an old value not below the new one, as in 15
  // and 15, only the new number is shown.
  if (bestBefore <= 0 || bestBefore >= best) return std::to_string(best);
  return std::to_string(bestBefore) + " → " + std::to_string(best);
}

void UIResult::ShowBest(bool newBest, int before, int best) {
  const UiTheme& theme = UiTheme::Current();
  if (Text* t = Message.Get()) {
    t->SetText(Loc(newBest ? "ResultNewBest" : "ResultTitle"));
    // Text and colour are written for both outcomes, so nothing of an earlier new best remains in
    // them.
    t->SetColor(newBest ? kCoin : theme.text);
    if (newBest) {
      // A short beat in real time: the battle's clock may stand still behind the panel.
      Transform* tr = t->transform();
      // Ends a scaling still running on the title before a new one starts; otherwise two tweens
      // would write the same scale. The title then grows from 0.6 past full size and settles at 1,
      // as OutBack overshoots.
      Tweens::Kill(t->gameObject());
      tr->SetLocalScale({0.6f, 0.6f, 1.0f});
      Tweens::Scale(tr, 1.0f, 0.45f).SetEase(Ease::OutBack).SetDelay(0.15f).SetUpdate(true);
    }
  }
  // The "was" caption goes with the arrow form of BestText, so both need an old best above 0. A
  // first best of 5 shows the plain caption and "5".
  if (Text* t = bestCaption.Get()) t->SetText(Loc(newBest && before > 0 ? "ResultBestWas" : "ResultBest"));
  if (Text* t = bestStage.Get()) t->SetText(newBest ? BestText(before, best) : std::to_string(best));
  if (newBest) SoundManager::PlaySound(Sound::NewBest);
}

void UIResult::addPerks() {
  const HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  // Without a manager the row still gets a call, with an empty list, so it does not keep earlier
  // perks.
  if (PerkRow* row = perks.Get()) row->Show(gm != nullptr ? gm->RunPerks() : std::vector<Perk>{});
}

void UIResult::addItems() {
  const HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  const auto items = gm != nullptr ? gm->GetTemporaryItemList() : nullptr;
  RectTransform* row = itemSlotContaner.Get();
  const std::size_t count = items ? items->size() : 0;
  // Set before the early return, so the notice is right even when there is no row or template to
  // fill.
  if (Text* t = noLoot.Get()) t->gameObject()->SetActive(count == 0);
  if (row == nullptr || !itemSlotTemplate) return;
  std::vector<RectTransform*> shown;
  for (std::size_t i = 0; i < count && i < static_cast<std::size_t>(kShownItems); ++i) {
    const std::shared_ptr<IItem>& item = (*items)[i];
    GameObject* slot = itemSlotTemplate(row);
    if (slot == nullptr) continue;
    GameObject* image = Child(slot, "Image");
    GameObject* bg = Child(slot, "BG");
    // Only weapons and ammunition are shown. For a null or any other kind the slot stays inactive
    // and is not handed to Arrange, so it takes no width in the row.
    if (!item || (dynamic_cast<const WeaponItem*>(item.get()) == nullptr &&
                  dynamic_cast<const AmmoItem*>(item.get()) == nullptr)) {
      continue;
    }
    slot->SetActive(true);
    if (auto* rt = slot->GetComponent<RectTransform>()) {
      rt->SetAnchoredPosition({0.0f, 0.0f});
      shown.push_back(rt);
    }
    if (Image* icon = image != nullptr ? image->GetComponent<Image>() : nullptr) {
      std::shared_ptr<Sprite> art = EnumExtentions::GetSprite(item->IType);
      icon->SetColor(art != nullptr ? Color::White() : Color::Clear());  // no blank square for a missing icon
      // Moves the sprite away, so the colour test above has to come first.
      icon->SetSprite(std::move(art));
    }
    if (Image* back = bg != nullptr ? bg->GetComponent<Image>() : nullptr) back->SetColor(item->GetColor());
  }
  const bool extra = count > static_cast<std::size_t>(kShownItems);
  if (Text* t = more.Get()) {
    // Worked out only when there are more than six, since the unsigned subtraction would wrap
    // below that. Nine items give "+3".
    if (extra) t->SetText("+" + std::to_string(count - static_cast<std::size_t>(kShownItems)));
    t->gameObject()->SetActive(extra);
  }
  Arrange(shown, extra);
}

void UIResult::Arrange(const std::vector<RectTransform*>& slots, bool extra) {
  // One centred row: the slots, then "+N".
  const auto n = static_cast<float>(slots.size());
  // Six slots take 6 × 116 + 5 × 20 = 796; with "+N" another 20 + 110 makes 926. Half of that to
  // the left, -463, is where the row starts. The max keeps an empty row from getting a negative
  // gap.
  float width = n * kSlot + std::max(0.0f, n - 1.0f) * kSlotGap;
  if (extra) width += kSlotGap + kMoreWidth;
  float x = -width * 0.5f;
  for (RectTransform* slot : slots) {
    slot->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    slot->SetPivot({0.5f, 0.5f});
    // x is the slot's left edge and the pivot its middle, hence the half slot. In the full row
    // with "+N" the first centre is -463 + 58 = -405, and each further one lies 136 to the right.
    slot->SetAnchoredPosition({x + kSlot * 0.5f, 0.0f});
    x += kSlot + kSlotGap;
  }
  if (RectTransform* rt = extra && more.Get() != nullptr ? more->rectTransform() : nullptr) {
    // The loop has already added the gap after the last slot, so x is the label's left edge: 353
    // after six slots, which puts its centre at 408 and its right end at 463, matching the left
    // side.
    rt->SetAnchoredPosition({x + kMoreWidth * 0.5f, 0.0f});
  }
}

void UIResult::addCoins() {
  const GameAssets* assets = GameAssets::Instance.Get();
  if (Image* icon = coinIcon.Get(); icon != nullptr && assets != nullptr && assets->CoinsSprite != nullptr) {
    // The catalogue's sprite brings its own shape and colours, so the tint, rounding and border
    // are all neutralised with it. Without one the coin made in Build stays.
    icon->SetSprite(assets->CoinsSprite);
    icon->SetPreserveAspect(true);
    icon->SetColor(Color::White());
    icon->SetCornerRadius(0.0f);
    icon->SetBorder(0.0f, Color::Clear());
  }
  const HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  GameObject* coins = Coins.Get();
  if (coins == nullptr) return;
  GameObject* amount = Child(coins, "Amount");
  Text* t = amount != nullptr ? amount->GetComponent<Text>() : nullptr;
  if (t == nullptr) return;
  const int gold = gm != nullptr ? gm->GetGold() : 0;
  // Must be zero before the tween is made, since its getter takes the starting value from here.
  // With no gold the label stays at "0" and no tween is made.
  GoldShown = 0;
  t->SetText("0");
  if (gold <= 0) return;
  // The gold counts up in real time; the last step writes the exact sum.
  Ref<Text> label = t;
  Tweens::To(
      t->gameObject(), [this] { return static_cast<float>(GoldShown); },
      [this, label, gold](float v) {
        // Adding 0.5 before the cut rounds to the nearest whole coin: 99.4 shows 99 and 249.6
        // shows 250. The min keeps the figure from passing the real sum.
        GoldShown = std::min(gold, static_cast<int>(v + 0.5f));
        if (Text* l = label.Get()) l->SetText(std::to_string(GoldShown));
      },
      static_cast<float>(gold), kGoldSeconds)
      .SetEase(Ease::OutQuad)
      .SetDelay(0.2f)
      .SetUpdate(true);
}

void UIResult::CloseBtn() { SceneManager::LoadScene("Menu"); }
