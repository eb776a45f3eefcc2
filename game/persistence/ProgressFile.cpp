/*
 * Packs the save text and an optional run snapshot into one JSON file with a checksum, and reads
 * such a file back. Write and Read apply the same checks to the save and the run, so a file is
 * judged by the same bounds on the way out and on the way in. They differ on a bad snapshot: Write
 * leaves it out and still succeeds, while Read refuses the whole file. Read goes from the outer
 * shape to the versions, the checksum and then the contents, and fills its output only when every
 * step has passed. The file names carry a UTC time, which is what lets List put the newest first.
 */
#include "game/persistence/ProgressFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/io/FileAccess.h"
#include "game/items/AmmoItem.h"
#include "game/items/ItemBounds.h"
#include "game/persistence/SaveJson.h"
#include "game/persistence/SaveSystem.h"
#include "game/persistence/VersionData.h"

namespace {

using Refusal = ProgressFile::Refusal;
using Result = ProgressFile::Result;

Result Refuse(Refusal kind, std::string detail) { return Result{kind, std::move(detail)}; }

// The envelope holds four short members and two long texts; nothing in it nests.
SaveJson::Limits EnvelopeLimits() {
  SaveJson::Limits limits;
  limits.maxTextBytes = ProgressFile::kMaxFileBytes;
  limits.maxDepth = 2;
  // The save travels as a single string, so one string may be as long as the whole file.
  limits.maxStringBytes = ProgressFile::kMaxFileBytes;
  limits.maxListCount = 16;
  return limits;
}

// The first item out of bounds in the list, if any.
bool ItemsWithin(const std::shared_ptr<ItemList>& items, const char* where, std::string& reason) {
  if (!items) return true;
  for (std::size_t i = 0; i < items->size(); ++i) {
    const auto& item = (*items)[i];
    // An empty slot is no fault, and neither is a missing list above.
    if (!item) continue;
    std::string why;
    if (!ItemBounds::Check(*item, why)) {
      reason = fmt::format("{}[{}] ({}) has {}", where, i, EnumName(item->IType), why);
      return false;
    }
  }
  return true;
}

// The save's own bounds beyond its reader's: what an import would otherwise repair or clamp
// is refused, since the file came from outside.
Result CheckSave(const SaveObject& r, const ProgressFile::RunRules& rules) {
  // Both ends are allowed; the upper one comes from the caller's rules.
  if (r.MaxStage < 0 || r.MaxStage > rules.maxStage) {
    return Refuse(Refusal::OutOfBounds,
                  fmt::format("the best stage (MaxStage) is {}, outside 0 to {}", r.MaxStage, rules.maxStage));
  }
  if (r.Version < 1) return Refuse(Refusal::OutOfBounds, fmt::format("the save's Version is {}", r.Version));
  std::string reason;
  if (!ItemsWithin(r.Persistent_weapons, "Persistent_weapons", reason)) return Refuse(Refusal::OutOfBounds, reason);
  return {};
}

// The snapshot against the run's bounds and the save's payments.
Result CheckRun(const TempSaveObject& run, const SaveObject& save, const ProgressFile::RunRules& rules) {
  std::string reason;
  // Without a check function the run is refused rather than let through, and the empty reason then
  // reads "cannot be judged".
  if (rules.check == nullptr || !rules.check(run, reason)) {
    return Refuse(Refusal::OutOfBounds,
                  "the run snapshot " + (reason.empty() ? std::string("cannot be judged") : reason));
  }
  if (!ItemsWithin(run.Temp_items, "Temp_items", reason)) return Refuse(Refusal::OutOfBounds, reason);
  // Run 0 is exempt from the payment test. With a last paid run of 7, runs 5 and 7 are refused and
  // 8 passes.
  if (run.RunID != 0 && run.RunID <= save.LastPaidRunID) {
    return Refuse(
        Refusal::PaidRun,
        fmt::format("the run snapshot is of run {}, which the save has paid already (its last paid run is {})",
                    run.RunID, save.LastPaidRunID));
  }
  return {};
}

Result ReadSaveText(const std::string& text, SaveObject& out) {
  std::string error;
  // The error case leaves the switch for the shared return below, which adds the reader's message.
  switch (SaveJson::Read(text, out, error, SaveSystem::SerializerSettingsFull)) {
    case SaveJson::ReadResult::Record:
      return {};
    case SaveJson::ReadResult::Null:
      return Refuse(Refusal::Damaged, "the save in it holds no progress");
    case SaveJson::ReadResult::Error:
      break;
  }
  return Refuse(Refusal::Damaged, "the save in it cannot be read: " + error);
}

Result ReadRunText(const std::string& text, TempSaveObject& out) {
  std::string error;
  // A snapshot text that reads as null is refused here; a file without a run has no snapshot text
  // and does not get this far.
  switch (SaveJson::Read(text, out, error, SaveSystem::SerializerSettingsFull)) {
    case SaveJson::ReadResult::Record:
      return {};
    case SaveJson::ReadResult::Null:
      return Refuse(Refusal::Damaged, "the run snapshot in it is null");
    case SaveJson::ReadResult::Error:
      break;
  }
  return Refuse(Refusal::Damaged, "the run snapshot in it cannot be read: " + error);
}

}  // namespace

std::size_t ProgressFile::Contents::ItemCount() const {
  // A save without a weapon list counts as empty. Below, empty slots and StandartAmmo entries are
  // not counted.
  if (!record.Persistent_weapons) return 0;
  return static_cast<std::size_t>(
      std::count_if(record.Persistent_weapons->begin(), record.Persistent_weapons->end(),
                    [](const std::shared_ptr<IItem>& item) { return item && item->IType != ItemType::StandartAmmo; }));
}

std::string ProgressFile::Checksum(int dataVersion, const std::string& save,
                                   const std::optional<std::string>& snapshot) {
  // This is 64-bit FNV-1a, which relies on unsigned multiplication wrapping. It detects changes
  // but is not a signature: anyone can compute it.
  std::uint64_t hash = 14695981039346656037ull;
  const auto feed = [&hash](const std::string& bytes) {
    for (const char c : bytes) {
      // The cast keeps bytes above 127 from being sign-extended, which would change the hash where
      // char is signed.
      hash ^= static_cast<unsigned char>(c);
      hash *= 1099511628211ull;
    }
  };
  // Each part ends with its length, so no two different sets of parts run together alike.
  const auto part = [&feed](const std::string& bytes) {
    // The text "ab" is fed as "ab", a newline, "2" and a newline.
    feed(bytes);
    feed(fmt::format("\n{}\n", bytes.size()));
  };
  part(std::to_string(kFormatVersion));
  part(std::to_string(dataVersion));
  part(save);
  // The "s" keeps a present snapshot apart from an absent one: an empty text gives "s", the text
  // "-" gives "s-", and no snapshot gives "-".
  part(snapshot ? "s" + *snapshot : std::string("-"));
  // Zero-padded to 16 hex digits, since Read compares the checksums as text.
  return fmt::format("{:016x}", hash);
}

ProgressFile::Result ProgressFile::Write(const std::string& saveText, const std::optional<std::string>& snapshotText,
                                         const RunRules& rules, std::string& text) {
  SaveObject save;
  // An unreadable save ends the export, and text is left untouched.
  if (Result read = ReadSaveText(saveText, save); !read.Ok()) {
    read.detail = "there is no progress to export (" + read.detail + ")";
    return read;
  }
  if (Result checked = CheckSave(save, rules); !checked.Ok()) return checked;
  std::optional<std::string> snapshot = snapshotText;
  std::string left;
  if (snapshot) {
    TempSaveObject run;
    Result judged = ReadRunText(*snapshot, run);
    // The run is judged against the save it travels with, because the payment test needs that
    // save's LastPaidRunID.
    if (judged.Ok()) judged = CheckRun(run, save, rules);
    if (!judged.Ok()) {
      left = "the run in progress is left out: " + judged.detail;
      // From here on the file is written as if there were no run; the reason goes back to the
      // caller in left.
      snapshot.reset();
    }
  }
  // The ordered variant keeps the members in the order they are added.
  nlohmann::ordered_json file;
  file["format"] = kFormat;
  file["formatVersion"] = kFormatVersion;
  file["dataVersion"] = save.Version;
  // The text goes in as it was given, not rebuilt from the parsed record, so the checksum covers
  // the same characters that Read gets back.
  file["save"] = saveText;
  file["snapshot"] = snapshot ? nlohmann::ordered_json(*snapshot) : nlohmann::ordered_json(nullptr);
  // Computed after the snapshot may have been dropped; an earlier value would not match the file.
  file["checksum"] = Checksum(save.Version, saveText, snapshot);
  text = file.dump(1) + "\n";
  // A success may carry a detail, so callers must test the kind and not whether detail is empty.
  return Result{Refusal::None, left};
}

ProgressFile::Result ProgressFile::Read(const std::string& text, const RunRules& rules, Contents& out) {
  // What went wrong with a file that does not parse: one that starts like ours was cut off or
  // damaged, anything else is another kind of file.
  const bool ours = text.find(kFormat) != std::string::npos;
  std::string error;
  // Size and nesting are bounded before the full parse below builds the document in memory.
  if (!SaveJson::CheckShape(text, EnvelopeLimits(), error)) {
    if (text.size() > kMaxFileBytes) return Refuse(Refusal::Unreadable, "the file " + error);
    return ours ? Refuse(Refusal::Damaged, "the file is damaged: " + error)
                : Refuse(Refusal::NotProgress, "the file is not an export of this game's progress (" + error + ")");
  }
  // With exceptions turned off, a failed parse returns a discarded value, which is tested next.
  nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
  if (file.is_discarded()) {
    return Refuse(ours ? Refusal::Damaged : Refusal::NotProgress,
                  ours ? "the file is cut off or damaged (it is not whole JSON)" : "the file is not JSON");
  }
  // The object test must come first, because value() throws on anything that is not an object.
  if (!file.is_object() || file.value("format", nlohmann::json()) != kFormat) {
    return Refuse(Refusal::NotProgress, "the file is not an export of this game's progress");
  }
  const auto member = [&file](const char* key) -> const nlohmann::json* {
    auto found = file.find(key);
    // A missing member gives a null pointer, while a member holding JSON null gives a valid one;
    // the snapshot test depends on that difference.
    return found == file.end() ? nullptr : &*found;
  };
  const nlohmann::json* format = member("formatVersion");
  if (format == nullptr || !format->is_number_integer()) {
    return Refuse(Refusal::Damaged, "the file has no whole formatVersion");
  }
  if (format->get<long long>() != kFormatVersion) {
    // A higher format number means a newer game wrote the file; a lower one is treated as no
    // export at all.
    return Refuse(
        format->get<long long>() > kFormatVersion ? Refusal::NewerVersion : Refusal::NotProgress,
        fmt::format("the file's format is version {}; this game reads version {}", format->dump(), kFormatVersion));
  }
  const nlohmann::json* version = member("dataVersion");
  const nlohmann::json* save = member("save");
  const nlohmann::json* snapshot = member("snapshot");
  const nlohmann::json* checksum = member("checksum");
  if (version == nullptr || !version->is_number_integer()) return Refuse(Refusal::Damaged, "dataVersion is missing");
  if (save == nullptr || !save->is_string()) return Refuse(Refusal::Damaged, "the save is missing");
  // The snapshot member must be present even without a run, and is null then.
  if (snapshot == nullptr || !(snapshot->is_string() || snapshot->is_null())) {
    return Refuse(Refusal::Damaged, "the snapshot member is missing or not a text");
  }
  if (checksum == nullptr || !checksum->is_string()) return Refuse(Refusal::Damaged, "the checksum is missing");
  const long long dataVersion = version->get<long long>();
  const int current = VersionData::Current().Version;
  // Tested in 64 bits, before the cast to int below could cut the number down.
  if (dataVersion < 1 || dataVersion > std::numeric_limits<int>::max()) {
    return Refuse(Refusal::OutOfBounds, fmt::format("dataVersion is {}", dataVersion));
  }
  // Tested before the checksum and the save's contents, so a file from a newer game asks for an
  // update instead of being called damaged.
  if (dataVersion > current) {
    return Refuse(Refusal::NewerVersion, fmt::format("the file holds game data of version {}; this game has version "
                                                     "{} (update the game first)",
                                                     dataVersion, current));
  }
  Contents read;
  read.dataVersion = static_cast<int>(dataVersion);
  read.save = save->get<std::string>();
  if (snapshot->is_string()) read.snapshot = snapshot->get<std::string>();
  // Hashes the decoded strings, so a change in the file's spacing or indentation alone does not
  // matter.
  if (checksum->get<std::string>() != Checksum(read.dataVersion, read.save, read.snapshot)) {
    return Refuse(Refusal::Damaged, "the checksum does not match the contents (the file was changed or damaged)");
  }
  if (Result r = ReadSaveText(read.save, read.record); !r.Ok()) return r;
  // The version stands both in the file and inside the save, and the two must agree.
  if (read.record.Version != read.dataVersion) {
    return Refuse(Refusal::Damaged, fmt::format("the save's Version {} is not the file's dataVersion {}",
                                                read.record.Version, read.dataVersion));
  }
  if (Result r = CheckSave(read.record, rules); !r.Ok()) return r;
  if (read.snapshot) {
    TempSaveObject run;
    if (Result r = ReadRunText(*read.snapshot, run); !r.Ok()) return r;
    // A run that the save in the same file has already paid makes the whole import fail.
    if (Result r = CheckRun(run, read.record, rules); !r.Ok()) return r;
    read.run = std::move(run);
  }
  // Filled only here, so after a refusal the caller's Contents is as it was.
  out = std::move(read);
  return {};
}

ProgressFile::Result ProgressFile::ReadFile(const std::string& path, const RunRules& rules, Contents& out) {
  std::string text;
  std::string error;
  switch (FileAccess::ReadFile(path, kMaxFileBytes, text, error)) {
    case FileAccess::ReadOutcome::Read:
      return Read(text, rules, out);
    case FileAccess::ReadOutcome::TooLarge:
      // The shift turns bytes into whole units of 1024 * 1024.
      return Refuse(Refusal::Unreadable, fmt::format("{} is larger than {} MB", path, kMaxFileBytes >> 20));
    case FileAccess::ReadOutcome::Failed:
      break;
  }
  return Refuse(Refusal::Unreadable, error);
}

std::string ProgressFile::FileName(std::int64_t unixSeconds, const std::string& suffix) {
  // The UTC date and time worked out in 64 bits: the browser build's time_t is 32 bits wide
  // and would wrap in 2038, and a wrapped name sorts before older files.
  std::int64_t days = unixSeconds / 86400;
  std::int64_t seconds = unixSeconds % 86400;
  // Division rounds toward zero, so times before 1970 need a step back: -1 becomes day -1, second
  // 86399, which is 23:59:59 on 1969-12-31.
  if (seconds < 0) {
    seconds += 86400;
    days -= 1;
  }
  // Days since 1970-01-01 to a civil date (proleptic Gregorian), in eras of 400 years.
  const std::int64_t z = days + 719468;
  // The subtraction makes the division round down for negative z too, so doe stays within 0 to
  // 146096.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // The corrections take out the leap days, leaving a year of the era from 0 to 399. For day 0 of
  // 1970, doe is 135080 and yoe is 369.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  // Counted from 1 March, which puts the leap day at the end of the year; 1 January 1970 gives
  // 306.
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months are counted from March as 0, so day 306 gives 10, which is January, and the next line
  // gives day 1.
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the next civil year: 369 + 4 * 400 + 1 = 1970.
  const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  // The zero-padded fields have a fixed width for four-digit years, which makes sorting by name
  // the same as sorting by time.
  return fmt::format("{}{:04}-{:02}-{:02}-{:02}{:02}{:02}{}.json", kNamePrefix, year, month, day, seconds / 3600,
                     seconds / 60 % 60, seconds % 60, suffix);
}

std::vector<std::string> ProgressFile::List(const std::string& folder, std::size_t limit) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that cannot be opened sets ec and gives an empty list; an error midway ends the walk
  // with the names found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Searching at position 0 only is a starts-with test. The length test keeps size() - 5 from
    // wrapping round on short names.
    if (name.rfind(kNamePrefix, 0) != 0 || name.size() < 5 || name.compare(name.size() - 5, 5, ".json") != 0) continue;
    // A separate error code, so one entry that cannot be examined is skipped without ending the
    // walk.
    std::error_code kind;
    if (!it->is_regular_file(kind)) continue;
    names.push_back(name);
  }
  // The date and time follow the prefix: the names sort as their times do.
  std::sort(names.begin(), names.end(), std::greater<>());
  // The sort is descending, so the cut drops the oldest names.
  if (names.size() > limit) names.resize(limit);
  return names;
}
