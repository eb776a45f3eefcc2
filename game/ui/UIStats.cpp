/*
 * Fills the item details with pooled lines for a weapon or an ammunition item and animates the
 * values that changed. Show and the toggle both end in Init, which takes every line back and lets
 * WeaponLines or AmmoLines build the list anew through ShowStat and ShowFeatures. ShowStat records
 * each value text in shown_. When CountUpNext was called beforehand, Init moves that record to
 * previous_, and ShowStat hands a text that differs to Answer for a flash and, where the number
 * moved far enough, a count.
 */
#include "game/ui/UIStats.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/loc/LocalizedLabel.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/foundation/Extensions.h"
#include "game/foundation/GameAssets.h"
#include "game/foundation/LocalisationExt.h"
#include "game/items/AmmoItem.h"
#include "game/items/EnumExtentions.h"
#include "game/items/FeatureExtentions.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryEquipment.h"
#include "game/items/WeaponItem.h"

namespace {
const Color kUpgradeGreen{0.0f, 1.0f, 0.0f, 1.0f};

// A stat number as the details show it: up to seven significant digits, no trailing zeros.
std::string Number(float value) { return fmt::format("{:.7g}", value); }

// The number a value text starts with, its decimals and the length of its digits.
struct Leading {
  float value = 0.0f;
  int decimals = 0;
  std::size_t length = 0;
};
// Scans digits from the start and takes a point only if a digit follows it: "12.5%" gives 12.5,
// one decimal and length 4, while "4/5" gives 4 and length 1. Texts such as "∞" or "—" have no
// leading digit and give nothing.
std::optional<Leading> LeadingNumber(const std::string& text) {
  std::size_t end = 0;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  if (end == 0) return std::nullopt;
  int decimals = 0;
  if (end + 1 < text.size() && text[end] == '.' && text[end + 1] >= '0' && text[end + 1] <= '9') {
    ++end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
      ++end;
      ++decimals;
    }
  }
  // The digits and the point only, read as the invariant culture does (libc++ 13, the browser
  // build's, has no std::from_chars for float).
  const float value = Extensions::TryPatseToFloat(std::string_view(text).substr(0, end));
  if (!std::isfinite(value)) return std::nullopt;
  return Leading{value, decimals, end};
}
}  // namespace

// The inner braces take the precision from decimals: 26 with one decimal and the suffix "%" reads
// "26.0%".
std::string UIStats::CountUp::Text(float v) const { return fmt::format("{:.{}f}", v, decimals) + suffix; }

std::optional<UIStats::CountUp> UIStats::CountBetween(const std::string& from, const std::string& to) {
  const auto before = LeadingNumber(from);
  const auto after = LeadingNumber(to);
  if (!before || !after) return std::nullopt;
  const float step = std::pow(10.0f, -static_cast<float>(after->decimals));
  // The half step of slack absorbs float error: 4.1 and 4.2 may differ by slightly more than 0.1
  // and still must not count, while 4.0 to 4.2 exceeds 0.15 and does.
  if (std::fabs(after->value - before->value) <= step * 1.5f) return std::nullopt;
  return CountUp{before->value, after->value, after->decimals, to.substr(after->length)};
}

void UIStats::OnCreate() {
  if (Toggle* toggle = _showStatsToggle.Get()) {
    // Set before the listener is added, so this first change cannot trigger a rebuild.
    toggle->SetIsOn(false);
    toggle->onValueChanged.AddListener(
        [this](bool on) {
          _allStats = on;
          Init();
        },
        this);
  }
}

void UIStats::Show(std::shared_ptr<IItem> item) {
  _item = std::move(item);
  Init();
  gameObject()->SetActive(true);
}

void UIStats::Hide() { gameObject()->SetActive(false); }

void UIStats::MakePools() {
  // Init can run before OnCreate, which waits for the object's first activation, so the pools are
  // made on first use. Making them again would drop the pools that track the lines already out.
  if (poolsMade_) return;
  poolsMade_ = true;
  RectTransform* root = _root.Get();
  RectTransform* featuresRoot = _featuresRoot.Get();
  _pool = Pool<StatUIView>(_slotPrefab, root != nullptr ? root->transform() : transform(), 3);
  _featurepool = Pool<ImageText>(_featurePrefab, featuresRoot != nullptr ? featuresRoot->transform() : transform(), 2);
}

void UIStats::Init() {
  MakePools();
  previous_.clear();
  // The swap has to come before shown_ is cleared, or the old texts would be lost. Without the
  // flag previous_ stays empty, so a plain Show or a toggle switch animates nothing.
  if (countUpNext_) previous_.swap(shown_);
  countUpNext_ = false;
  shown_.clear();
  _pool.ReturnAll();
  _featurepool.ReturnAll();
  if (GameObject* root = _discriptionRoot.Get()) root->SetActive(false);
  if (!_item) return;
  if (std::dynamic_pointer_cast<WeaponItem>(_item)) {
    WeaponLines();
  } else if (std::dynamic_pointer_cast<AmmoItem>(_item)) {
    AmmoLines();
  }
}

void UIStats::WeaponLines() {
  const auto weapon = std::dynamic_pointer_cast<WeaponItem>(_item);
  const WeaponStats& stats = weapon->GetStats();
  ShowStat(0, LocaliseItemStatKeys::LvL, fmt::format("{0}/{1}", weapon->lvl, weapon->MaxLvl));
  // The damage an upgrade adds, in green beside the damage: "26 +6". Nothing at the top level.
  const bool grows = stats.UpgradeAdd > 0 && weapon->lvl < weapon->MaxLvl;
  const std::string g = grows ? " " + Extensions::InColor(fmt::format("+{0}", stats.UpgradeAdd), kUpgradeGreen) : "";
  // No time between shots has no rate to show.
  const std::string rate = stats.shotReload > 0.0f ? fmt::format("{:.1f}", 1.0f / stats.shotReload) : "—";
  if (_allStats) {
    ShowStat(1, LocaliseItemStatKeys::DamageMax, fmt::format("{0}{1}", stats.MaxDamage, g));
    ShowStat(2, LocaliseItemStatKeys::DamageMin, fmt::format("{0}{1}", stats.MinDamage, g));
    ShowStat(3, LocaliseItemStatKeys::Magazine, fmt::format("{0}", stats.bulletCount));
    ShowStat(4, LocaliseItemStatKeys::ReloadTime, Number(stats.ReloadTime));
    ShowStat(5, LocaliseItemStatKeys::Rateoffire, rate);
    // The chance is a fraction: 0.05 reads "5%". With the sign attached a zero becomes "0%", which
    // ShowStat does not drop.
    ShowStat(6, LocaliseItemStatKeys::CriticalC, Number(stats.criticalСhance * 100.0f) + "%");
    const float critDamage = stats.criticalDamage > 0.0f ? stats.criticalDamage * 100.0f : 0.0f;
    ShowStat(7, LocaliseItemStatKeys::CriticalD, Number(critDamage) + "%");
  } else {
    ShowStat(1, LocaliseItemStatKeys::Damage, fmt::format("{0}{1}", stats.MaxDamage, g));
    ShowStat(2, LocaliseItemStatKeys::Magazine, fmt::format("{0}", stats.bulletCount));
    ShowStat(3, LocaliseItemStatKeys::Rateoffire, rate);
  }
  ShowFeatures(stats);
}

void UIStats::AmmoLines() {
  const auto ammo = std::dynamic_pointer_cast<AmmoItem>(_item);
  const AmmoStats& stats = ammo->GetStats();
  ShowStat(0, LocaliseItemStatKeys::LvL, fmt::format("{0}/{1}", ammo->lvl, ammo->MaxLvl));
  std::string count = "∞";
  if (!stats.Infinite) {
    // Count is multiplied by the equipped weapon's magazine: 4 with a magazine of 30 reads "120".
    // With no weapon the product is 0 and ShowStat leaves the line out.
    const auto& weapon = Inventory::GetEquipment()->Weapon;
    const int magazine = weapon ? weapon->GetStats().bulletCount : 0;
    count = fmt::format("{0}", stats.Count * magazine);
  }
  ShowStat(1, LocaliseItemStatKeys::Count, count);
  if (_allStats) {
    // Ammunition does not grow with its level: its bonuses stand alone.
    ShowStat(2, LocaliseItemStatKeys::CriticalC, stats.CritChanceBonus);
    ShowStat(3, LocaliseItemStatKeys::CriticalD, stats.CritDamageBonus);
    ShowStat(4, LocaliseItemStatKeys::Damage, stats.DamageBonus);
  } else if (GameObject* root = _discriptionRoot.Get()) {
    if (LocalizedLabel* label = _discription.Get()) label->SetEntry(LocalisationExt::GetDiscriptionsKey(ammo->IType));
    root->SetActive(true);
    // Each ShowStat call moved its own line last, so the description has to be moved after them to
    // follow the stats under a shared parent.
    root->transform()->SetAsLastSibling();
  }
  ShowFeatures(stats);
}

// The index is not used: lines stand in call order, because each one taken from the pool is moved
// to the end of its siblings.
void UIStats::ShowStat(int /*index*/, LocaliseItemStatKeys key, const std::string& data) {
  if (data.empty() || data == "0") return;
  StatUIView* line = _pool.GetFromPool();
  if (line == nullptr) return;
  line->transform()->SetAsLastSibling();
  // A count still running on this pooled line ends first.
  Tweens::Kill(line->gameObject(), true);
  // Must happen before Answer reads the text's colour: a half-finished flash would otherwise be
  // taken for the line's own colour, and the green tint would stay.
  if (Text* value = line->_dataTxt.Get()) Tweens::Kill(value->gameObject(), true);
  line->Show(Set(key), data);
  shown_[key] = data;
  // The whole text is compared, suffix included, so "26 +6" turning into "26 +7" flashes although
  // its leading number stays. A stat that had no line before is not animated.
  if (const auto before = previous_.find(key); before != previous_.end() && before->second != data) {
    Answer(*line, before->second, data);
  }
}

void UIStats::Answer(StatUIView& line, const std::string& before, const std::string& now) {
  Text* value = line._dataTxt.Get();
  if (value == nullptr) return;
  // The changed value flashes in the gain's green and settles back to its own colour.
  const Color own = value->color();
  value->SetColor(kUpgradeGreen);
  Tweens::ColorTo(value, own, kCountSeconds).SetUpdate(true);
  const auto count = CountBetween(before, now);
  if (!count) return;
  // The tween's getter and setter outlive this call, so they share the current value on the heap.
  auto shown = std::make_shared<float>(count->from);
  // Show has already written the final text, so the old number is put back at once, with the new
  // suffix: "26 +6" to "34 +8" starts at "26 +8".
  value->SetText(count->Text(count->from));
  // On completion the exact text replaces the formatted float, so the line ends on what ShowStat
  // recorded.
  Tweens::To(
      line.gameObject(), [shown] { return *shown; },
      [shown, value, c = *count](float v) {
        *shown = v;
        value->SetText(c.Text(v));
      },
      count->to, kCountSeconds)
      .SetUpdate(true)
      .SetEase(Ease::OutQuad)
      .OnComplete([value, now] { value->SetText(now); });
}

void UIStats::ShowStat(int v, LocaliseItemStatKeys key, float value) {
  if (value <= 0.0f) return;
  ShowStat(v, key, Number(value));
}

// Reads _item unchecked, so it relies on Init having returned early for an empty one. Unlocked
// lines take their list position as sibling index, and the single locked line goes last.
void UIStats::ShowFeatures(const IStats& stats) {
  GameAssets* assets = GameAssets::Instance.Get();
  const Color gold = assets != nullptr ? assets->MainGold : GameAssets{}.MainGold;
  const Color lockColor = assets != nullptr ? assets->LockColor : GameAssets{}.LockColor;
  const auto& unlocked = _item->AvailableFeatures;
  for (std::size_t i = 0; i < unlocked.size(); ++i) {
    const FeaturesData& slot = unlocked[i];
    ImageText* line = _featurepool.GetFromPool();
    if (line == nullptr) continue;
    line->Show(LocalisationExt::GeLocalizedtStringName(slot.Type, "Global") + " " +
                   FeatureExtentions::GetStringValue(slot.Type, slot, stats),
               nullptr);
    line->SetTextColor(gold);
    line->SetActiveImage(false);
    line->transform()->SetSiblingIndex(static_cast<int>(i));
  }
  // An item with every slot unlocked has no locked line to show.
  if (_item->NextFeatures.empty()) return;
  const FeaturesData& next = _item->NextFeatures.front();
  ImageText* line = _featurepool.GetFromPool();
  if (line == nullptr) return;
  const std::string quality = Extensions::InColor(LocalisationExt::GetLoclisedStringName(next.ReqiredQuality),
                                                  EnumExtentions::GetColor(next.ReqiredQuality));
  line->Show(LocalisationExt::GeLocalizedtStringName(next.Type, "Global") + " (" + quality + " " +
                 LocalisationExt::GetLoclisedStringName(LocalisedConstants::Unlock) + ") " +
                 FeatureExtentions::GetStringValue(next.Type, next, stats),
             nullptr);
  line->SetTextColor(lockColor);
  line->SetActiveImage(true);
  line->transform()->SetAsLastSibling();
}

std::string UIStats::Set(LocaliseItemStatKeys keys) { return LocalisationExt::GetLoclisedStringName(keys); }
