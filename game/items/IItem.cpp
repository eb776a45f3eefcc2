/*
 * Handles what items have in common: feature slots, the level cap, the equipped flag and
 * identities. CreateFeatures settles a slot for each quality and splits the slots at the item's
 * own quality; UpgradeFeatures moves slots over that split for an item of higher quality. IQuality
 * must therefore be set before either runs. Identities are numbers from one book shared by the
 * whole process, taken at the first IdentityHash call and given back when the item's Identity is
 * destroyed.
 */
#include "game/items/IItem.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <unordered_set>

#include "game/foundation/Log.h"
#include "game/items/EnumExtentions.h"
#include "game/items/FeatureExtentions.h"
#include "game/items/ItemTemplates.h"
#include "game/items/ScriptableItem.h"

namespace {
const char* Flag(bool b) { return b ? "True" : "False"; }

// Stable, so slots of equal quality keep their order, which is also the order bonuses are applied
// in.
void SortByQuality(std::vector<FeaturesData>& slots) {
  std::stable_sort(slots.begin(), slots.end(), [](const FeaturesData& a, const FeaturesData& b) {
    return QualityValue(a.ReqiredQuality) < QualityValue(b.ReqiredQuality);
  });
}
}  // namespace

Color IItem::GetColor() const { return EnumExtentions::GetColor(IQuality); }

bool IItem::Compare(const IItem* item) const { return item != nullptr && item->ID == ID; }

const ScriptableItem* IItem::GetData() const { return ItemTemplates::Load(IType); }

void IItem::SetEquiped(bool eq) {
  // Logging the hash gives the item an identity if it had none.
  Log::Warning(fmt::format("SetEquiped {0}/Hash {1}/{2}/{3} {4}=>{5}", EnumName(IType), IdentityHash(),
                           EnumName(IQuality), Flag(HaveStack()), Flag(isEquiped), Flag(eq)));
  isEquiped = eq;
}

// Quality value 0 allows level 5, and 3 allows level 20.
void IItem::SetMaxLvl() { MaxLvl = 5 * QualityValue(IQuality) + 5; }

void IItem::CreateFeatures() {
  if (IType == ItemType::StandartAmmo) {
    AvailableFeatures = {FeaturesData{Features::StandartShoot, ItemQuality::common}};
    NextFeatures = {FeaturesData{Features::StandartShoot, ItemQuality::common}};
    return;
  }
  const ScriptableItem* data = GetData();
  std::vector<FeaturesData> working;
  // A kind without a template may roll an active feature.
  const bool allowRandom = data == nullptr || data->AlloweRandomActiveFeatures;
  bool activeTaken = false;
  if (data != nullptr && !data->FeaturesData.empty()) {
    working = data->FeaturesData;
    SortByQuality(working);
    if (allowRandom) {
      activeTaken = std::any_of(working.begin(), working.end(), [](const FeaturesData& s) { return !s.isPassive(); });
    } else {
      // Counting the active place as taken limits the rolls below to passive features.
      activeTaken = true;
    }
  } else {
    activeTaken = !allowRandom;
  }

  const bool weapon = IsWeaponKind(IType);
  for (int i = 0; i <= QualityValue(ItemQuality::mythical); ++i) {
    const auto quality = static_cast<ItemQuality>(i);
    // A slot whose type has value 0 does not cover its quality, so a feature is rolled beside it.
    const bool covered = std::any_of(working.begin(), working.end(), [&](const FeaturesData& s) {
      return s.ReqiredQuality == quality && static_cast<int>(s.Type) > 0;
    });
    if (covered) continue;
    std::function<bool(Features)> condition;
    // At most one active feature is rolled, at the lowest uncovered quality. Later rolls are
    // passive: 100-199 for weapons, 200 and up for other kinds.
    if (!activeTaken) {
      condition = [](Features f) { return static_cast<int>(f) > 0 && static_cast<int>(f) < 100; };
    } else if (weapon) {
      condition = [](Features f) { return static_cast<int>(f) >= 100 && static_cast<int>(f) < 200; };
    } else {
      condition = [](Features f) { return static_cast<int>(f) >= 200; };
    }
    working.push_back(ScriptableItem::RandomiseFeature(quality, condition));
    activeTaken = true;
  }

  AvailableFeatures.clear();
  NextFeatures.clear();
  // An item of quality value 2 gets the slots of 0 to 2 now and keeps the higher ones for later
  // merges.
  for (const FeaturesData& s : working) {
    (QualityValue(s.ReqiredQuality) <= QualityValue(IQuality) ? AvailableFeatures : NextFeatures).push_back(s);
  }
  SortByQuality(AvailableFeatures);
  SortByQuality(NextFeatures);
}

// Slots are copied, not rolled again, so a merge keeps the features already promised. The test is
// for equality, so it fits a rise of one quality at a time.
void IItem::UpgradeFeatures(const IItem& item) {
  AvailableFeatures = item.AvailableFeatures;
  NextFeatures.clear();
  for (const FeaturesData& s : item.NextFeatures) {
    (s.ReqiredQuality == IQuality ? AvailableFeatures : NextFeatures).push_back(s);
  }
}

namespace {
// Identities held by live items, and IDs read from files (kept for the process). Never
// destroyed, so items that outlive static destruction can still let go of theirs.
struct IdentityBook {
  std::unordered_set<int> live;
  std::unordered_set<int> reserved;
  // Where the next search starts; the number itself may be in use.
  int next = 1;

  bool InUse(int id) const { return live.count(id) != 0 || reserved.count(id) != 0; }
};
IdentityBook& Book() {
  static auto* book = new IdentityBook;
  return *book;
}
// Wraps to 1 because INT_MAX + 1 would overflow, and skips 0, which stands for no identity.
int After(int id) { return id == INT_MAX ? 1 : id + 1; }
}  // namespace

IItem::Identity::~Identity() {
  // Only the live entry goes; a number that was also reserved stays blocked.
  if (value != 0) Book().live.erase(value);
}

int IItem::IdentityHash() const {
  if (identity_.value == 0) {
    IdentityBook& book = Book();
    // Every positive number in use at once would take far more memory than a process has.
    int id = book.next;
    while (book.InUse(id)) id = After(id);
    book.live.insert(id);
    book.next = After(id);
    identity_.value = id;
  }
  return identity_.value;
}

// Live identities stay in the book, because their items still hold them; the search from 1 steps
// over them.
void IItem::ResetIdentities() {
  IdentityBook& book = Book();
  book.reserved.clear();
  book.next = 1;
}

void IItem::ReserveIdentity(int id) {
  if (id == 0) return;
  IdentityBook& book = Book();
  book.reserved.insert(id);
  // Reserving 40 while next is 5 moves next to 41. A lower number is only recorded, and the search
  // steps over it.
  if (id >= book.next) book.next = After(id);
}
