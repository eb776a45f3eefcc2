/*
 * Holds a run snapshot to one table of ranges. Check walks the table and stops at the first value
 * out of range; Clamp asks Check first and edits the record only on a failure. The limits in Clamp
 * repeat those in the table, and the two must change together or a clamped record could still be
 * refused.
 */
#include "game/battle/RunBounds.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "game/battle/HoldvaneGameManager.h"

namespace {

struct Field {
  const char* name;
  long long value;
  long long lo;
  long long hi;
};

std::vector<Field> Fields(const TempSaveObject& r) {
  const int maxHP = RunBounds::MaxWallHP();
  // A null list counts as 0 entries and so passes.
  const long long compleated = r.Temp_compleated ? static_cast<long long>(r.Temp_compleated->size()) : 0;
  const long long perks = r.Perks ? static_cast<long long>(r.Perks->size()) : 0;
  // A stage out of range bounds the lists by the highest stage, so each fault is named once.
  const int stage = std::clamp(r.Temp_stage, 1, RunBounds::kMaxStage);
  return {
      {"Temp_stage", r.Temp_stage, 1, RunBounds::kMaxStage},
      {"Temp_GoldAmount", r.Temp_GoldAmount, 0, RunBounds::kMaxGold},
      {"Temp_BarrikadeHP", r.Temp_BarrikadeHP, 0, maxHP},
      {"Temp_BarrikadeMaxHP", r.Temp_BarrikadeMaxHP, 0, maxHP},
      // The list of completed stages holds one entry per stage up to the next one.
      {"Temp_compleated (entries)", compleated, 0, stage + 2LL},
      {"Perks (entries)", perks, 0, RunBounds::MaxPerks()},
  };
}

}  // namespace

int RunBounds::MaxPerks() { return static_cast<int>(std::size(HoldvaneGameManager::kLevelUpStages)); }

// With 8 level-up stages, for example, this is 30 + 10 * 8 = 110.
int RunBounds::MaxWallHP() { return kStartWallHP + kWallHPPerPerk * MaxPerks(); }

bool RunBounds::Check(const TempSaveObject& record, std::string& reason) {
  for (const Field& f : Fields(record)) {
    if (f.value >= f.lo && f.value <= f.hi) continue;
    reason = fmt::format("{} is {}, outside {} to {}", f.name, f.value, f.lo, f.hi);
    return false;
  }
  return true;
}

bool RunBounds::Clamp(TempSaveObject& record, std::string& reason) {
  // The reason keeps only the first fault found, though the steps below correct all of them.
  if (Check(record, reason)) return false;
  const int maxHP = MaxWallHP();
  record.Temp_stage = std::clamp(record.Temp_stage, 1, kMaxStage);
  record.Temp_GoldAmount = std::clamp(record.Temp_GoldAmount, 0, kMaxGold);
  record.Temp_BarrikadeHP = std::clamp(record.Temp_BarrikadeHP, 0, maxHP);
  record.Temp_BarrikadeMaxHP = std::clamp(record.Temp_BarrikadeMaxHP, 0, maxHP);
  const auto cut = [](auto& list, std::size_t most) {
    if (list && list->size() > most) list->resize(most);
  };
  // Uses the stage as already clamped, so that step must come first; stage 5 keeps at most 7
  // entries, and the cut drops them from the end.
  cut(record.Temp_compleated, static_cast<std::size_t>(record.Temp_stage) + 2);
  cut(record.Perks, static_cast<std::size_t>(MaxPerks()));
  return true;
}
