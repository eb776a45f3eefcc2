#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "game/battle/RunBounds.h"
#include "game/items/ItemBounds.h"
#include "game/items/ItemFabrica.h"
#include "game/persistence/ProgressFile.h"
#include "game/persistence/SaveJson.h"
#include "game/persistence/VersionData.h"
#include "tests/game/items/ItemFixture.h"

namespace {

namespace fs = std::filesystem;
using Refusal = ProgressFile::Refusal;

const ProgressFile::RunRules kRules{&RunBounds::Check, RunBounds::kMaxStage};

class ProgressFileTest : public ItemFixture {
 protected:
  void SetUp() override { Prefs::Open(folder); }

  static int Version() { return VersionData::Current().Version; }

  // A save of the player's: two items, coins, a best stage, three runs paid.
  static SaveObject Save() {
    SaveObject s;
    s.Persistent_weapons = std::make_shared<ItemList>();
    s.Persistent_weapons->push_back(ItemFabrica::Create<WeaponItem>(ItemType::Pistol, ItemQuality::common, 1));
    s.Persistent_weapons->push_back(ItemFabrica::Create<AmmoItem>(ItemType::ExplosiveAmmo, ItemQuality::common, 1));
    s.PersistentGoldAmount = 1234;
    s.MaxStage = 9;
    s.IsNotFirstEntry = true;
    s.Version = Version();
    s.LastPaidRunID = 3;
    return s;
  }
  // The run after the last paid one, at stage 4.
  static TempSaveObject Run() {
    TempSaveObject r;
    r.RunID = 4;
    r.Temp_stage = 4;
    r.Temp_GoldAmount = 50;
    r.Temp_BarrikadeHP = 20;
    r.Temp_BarrikadeMaxHP = 30;
    r.Temp_compleated = std::vector<bool>{false, true, true, true, false};
    r.Temp_items = std::make_shared<ItemList>();
    return r;
  }
  // The file's text with a checksum that matches what it holds (an edit made with care).
  static std::string Envelope(int dataVersion, const std::string& save, const std::optional<std::string>& snapshot,
                              int formatVersion = ProgressFile::kFormatVersion) {
    nlohmann::ordered_json file;
    file["format"] = ProgressFile::kFormat;
    file["formatVersion"] = formatVersion;
    file["dataVersion"] = dataVersion;
    file["save"] = save;
    file["snapshot"] = snapshot ? nlohmann::ordered_json(*snapshot) : nlohmann::ordered_json(nullptr);
    file["checksum"] = ProgressFile::Checksum(dataVersion, save, snapshot);
    return file.dump();
  }
  static std::string Good() { return Envelope(Version(), SaveJson::Write(Save()), SaveJson::Write(Run())); }
};

TEST_F(ProgressFileTest, WriteThenReadCarriesTheProgress) {
  const std::string save = SaveJson::Write(Save());
  std::string text;
  const ProgressFile::Result written = ProgressFile::Write(save, SaveJson::Write(Run()), kRules, text);
  ASSERT_TRUE(written.Ok()) << written.detail;
  EXPECT_TRUE(written.detail.empty());
  ProgressFile::Contents read;
  const ProgressFile::Result result = ProgressFile::Read(text, kRules, read);
  ASSERT_TRUE(result.Ok()) << result.detail;
  EXPECT_EQ(read.Coins(), 1234);
  EXPECT_EQ(read.BestStage(), 9);
  EXPECT_EQ(read.ItemCount(), 2u);
  EXPECT_EQ(read.save, save);
  ASSERT_TRUE(read.run.has_value());
  EXPECT_EQ(read.run->RunID, 4);
  EXPECT_EQ(read.dataVersion, Version());
}

// A snapshot the game would refuse is never written into an export: the save goes alone and
// the result says why.
TEST_F(ProgressFileTest, WriteLeavesOutARunItWouldRefuse) {
  TempSaveObject paid = Run();
  paid.RunID = 3;
  TempSaveObject beyond = Run();
  beyond.Temp_stage = RunBounds::kMaxStage + 1;
  for (const TempSaveObject& run : {paid, beyond}) {
    std::string text;
    const ProgressFile::Result written =
        ProgressFile::Write(SaveJson::Write(Save()), SaveJson::Write(run), kRules, text);
    ASSERT_TRUE(written.Ok()) << written.detail;
    EXPECT_NE(written.detail.find("the run in progress is left out"), std::string::npos) << written.detail;
    ProgressFile::Contents read;
    ASSERT_TRUE(ProgressFile::Read(text, kRules, read).Ok());
    EXPECT_FALSE(read.snapshot.has_value());
  }
  std::string text;
  EXPECT_FALSE(ProgressFile::Write("null", std::nullopt, kRules, text).Ok()) << "no progress, nothing to export";
}

TEST_F(ProgressFileTest, DamagedOrEditedFilesAreRefusedWithTheReason) {
  const std::string save = SaveJson::Write(Save());
  const std::string run = SaveJson::Write(Run());
  const auto saveWith = [](const std::function<void(SaveObject&)>& edit) {
    SaveObject s = Save();
    edit(s);
    return SaveJson::Write(s);
  };
  const auto runWith = [](const std::function<void(TempSaveObject&)>& edit) {
    TempSaveObject r = Run();
    edit(r);
    return SaveJson::Write(r);
  };
  const std::string good = Good();
  std::string wrongSum = good;
  const std::size_t sum = wrongSum.find("\"checksum\":\"") + 12;
  wrongSum[sum] = wrongSum[sum] == '0' ? '1' : '0';
  std::string editedCoins = good;
  const std::string coins = "PersistentGoldAmount\\\":1234";
  editedCoins.replace(editedCoins.find(coins), coins.size(), "PersistentGoldAmount\\\":9999");

  struct Case {
    const char* name;
    std::string text;
    Refusal refusal;
    const char* reason;  // a part of the detail
  };
  const Case cases[] = {
      {"the checksum changed", wrongSum, Refusal::Damaged, "checksum does not match"},
      {"the coins changed by hand", editedCoins, Refusal::Damaged, "checksum does not match"},
      {"cut off in the middle", good.substr(0, good.size() / 2), Refusal::Damaged, "cut off"},
      {"cut off at the end", good.substr(0, good.size() - 1), Refusal::Damaged, "cut off"},
      {"empty", "", Refusal::NotProgress, "not JSON"},
      {"another JSON file", R"({"Volume":0.5})", Refusal::NotProgress, "not an export"},
      {"a save file, not an export", save, Refusal::NotProgress, "not an export"},
      {"newer game data", Envelope(Version() + 1, saveWith([](SaveObject& s) { s.Version = Version() + 1; }), run),
       Refusal::NewerVersion, "update the game"},
      {"a newer export format", Envelope(Version(), save, run, ProgressFile::kFormatVersion + 1), Refusal::NewerVersion,
       "format is version"},
      {"data version 0", Envelope(0, saveWith([](SaveObject& s) { s.Version = 0; }), run), Refusal::OutOfBounds,
       "dataVersion is 0"},
      {"the save's version differs", Envelope(Version(), saveWith([](SaveObject& s) { s.Version = 1000; }), run),
       Refusal::Damaged, "is not the file's dataVersion"},
      {"negative coins", Envelope(Version(), saveWith([](SaveObject& s) { s.PersistentGoldAmount = -5; }), run),
       Refusal::Damaged, "PersistentGoldAmount"},
      {"a best stage beyond any run",
       Envelope(Version(), saveWith([](SaveObject& s) { s.MaxStage = RunBounds::kMaxStage + 1; }), run),
       Refusal::OutOfBounds, "MaxStage"},
      {"an item's level out of bounds",
       Envelope(Version(),
                saveWith([](SaveObject& s) { s.Persistent_weapons->at(0)->lvl = ItemBounds::kMaxLevel + 1; }), run),
       Refusal::OutOfBounds, "Persistent_weapons[0]"},
      {"a snapshot's stage out of bounds",
       Envelope(Version(), save, runWith([](TempSaveObject& r) { r.Temp_stage = RunBounds::kMaxStage + 1; })),
       Refusal::OutOfBounds, "Temp_stage"},
      {"a snapshot's gold out of bounds",
       Envelope(Version(), save, runWith([](TempSaveObject& r) { r.Temp_GoldAmount = RunBounds::kMaxGold + 1; })),
       Refusal::OutOfBounds, "Temp_GoldAmount"},
      {"a snapshot the save has paid", Envelope(Version(), save, runWith([](TempSaveObject& r) { r.RunID = 3; })),
       Refusal::PaidRun, "paid already"},
      {"a snapshot that does not read", Envelope(Version(), save, std::string("{\"$type\":1}")), Refusal::Damaged,
       "run snapshot in it cannot be read"},
      {"a save that holds nothing", Envelope(Version(), "null", std::nullopt), Refusal::Damaged, "holds no progress"},
  };
  for (const Case& c : cases) {
    ProgressFile::Contents out;
    out.dataVersion = -1;
    const ProgressFile::Result result = ProgressFile::Read(c.text, kRules, out);
    EXPECT_EQ(result.refusal, c.refusal) << c.name << ": " << result.detail;
    EXPECT_NE(result.detail.find(c.reason), std::string::npos) << c.name << ": " << result.detail;
    EXPECT_EQ(out.dataVersion, -1) << c.name << ": nothing is filled in for a refused file";
  }
  // The untouched file and one of an older data version are accepted (the start-up brings an
  // older save up to date as it does its own).
  ProgressFile::Contents out;
  EXPECT_TRUE(ProgressFile::Read(good, kRules, out).Ok());
  if (Version() > 1) {
    const std::string older = Envelope(Version() - 1, saveWith([](SaveObject& s) { s.Version = Version() - 1; }), run);
    EXPECT_TRUE(ProgressFile::Read(older, kRules, out).Ok());
  }
}

// The stored progress goes out to a file and comes back in over other progress: the replaced
// progress is kept aside as an export of its own, the device's run is replaced by the file's,
// and the memory is read again.
TEST_F(ProgressFileTest, ExportThenImportReplacesAndKeepsTheOldAside) {
  std::string error;
  ASSERT_TRUE(FileAccess::WriteTextAtomic(SaveSystem::FilePath(), SaveJson::Write(Save()), error)) << error;
  Prefs::SetString(SaveSystem::TempSaveKey, SaveJson::Write(Run()));
  const std::string exported = folder + "/" + ProgressFile::FileName(0);
  EXPECT_EQ(ProgressFile::FileName(0), "holdvane-progress-1970-01-01-000000.json");
  ASSERT_TRUE(SaveSystem::ExportProgress(exported, kRules).Ok());

  // This device's own progress: other coins, no run in progress.
  SaveObject mine = Save();
  mine.PersistentGoldAmount = 7;
  mine.MaxStage = 2;
  mine.LastPaidRunID = 40;
  ASSERT_TRUE(FileAccess::WriteTextAtomic(SaveSystem::FilePath(), SaveJson::Write(mine), error)) << error;
  TempSaveObject myRun = Run();
  myRun.RunID = 41;
  Prefs::SetString(SaveSystem::TempSaveKey, SaveJson::Write(myRun));
  SaveSystem::ReadAgain();
  EXPECT_EQ(Inventory::GetAllCoins(), 7);

  ProgressFile::Contents contents;
  ASSERT_TRUE(ProgressFile::ReadFile(exported, kRules, contents).Ok());
  std::string keptAs;
  const ProgressFile::Result done = SaveSystem::ImportProgress(contents, keptAs);
  ASSERT_TRUE(done.Ok()) << done.detail;
  SaveSystem::ReadAgain();
  EXPECT_EQ(Inventory::GetAllCoins(), 1234);
  EXPECT_EQ(SaveSystem::GetMaxStage(), 9);
  EXPECT_EQ(SaveSystem::LastPaidRunID, 3);
  EXPECT_EQ(Prefs::GetString(SaveSystem::TempSaveKey), SaveJson::Write(Run())) << "the file's run replaces this one's";

  // The replaced progress, run and all, is an export that reads back: importing it undoes this.
  ASSERT_FALSE(keptAs.empty());
  EXPECT_NE(keptAs.find("-before-import.json"), std::string::npos) << keptAs;
  ProgressFile::Contents kept;
  ASSERT_TRUE(ProgressFile::ReadFile(keptAs, kRules, kept).Ok());
  EXPECT_EQ(kept.Coins(), 7);
  ASSERT_TRUE(kept.run.has_value());
  EXPECT_EQ(kept.run->RunID, 41);
  const auto listed = ProgressFile::List(folder, 10);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(folder + "/" + listed[0], keptAs) << "newest first";

  // An export without a run clears the device's: its run is never paid into the imported save.
  ProgressFile::Contents noRun = contents;
  noRun.snapshot.reset();
  noRun.run.reset();
  ASSERT_TRUE(SaveSystem::ImportProgress(noRun, keptAs).Ok());
  EXPECT_FALSE(Prefs::HasKey(SaveSystem::TempSaveKey));
}

// A file that cannot be a regular export (a folder, a FIFO, one past the size bound) is
// refused before it is read.
TEST_F(ProgressFileTest, ReadFileRefusesWhatIsNotAFile) {
  ProgressFile::Contents out;
  EXPECT_EQ(ProgressFile::ReadFile(folder, kRules, out).refusal, Refusal::Unreadable);
  EXPECT_EQ(ProgressFile::ReadFile(folder + "/none.json", kRules, out).refusal, Refusal::Unreadable);
  std::string error;
  std::string big(ProgressFile::kMaxFileBytes + 1, ' ');
  ASSERT_TRUE(FileAccess::WriteTextAtomic(folder + "/big.json", big, error)) << error;
  EXPECT_EQ(ProgressFile::ReadFile(folder + "/big.json", kRules, out).refusal, Refusal::Unreadable);
}

}  // namespace

// Export names carry the UTC time in 64 bits, so they sort as their times do on every build,
// the browser's 32-bit time_t included (past 2038, before 1970).
TEST(ProgressFileName, NamesTheUtcTimeInSixtyFourBits) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "1970-01-01-000000"},          {951782400, "2000-02-29-000000"}, {1700000000, "2023-11-14-221320"},
      {4000000000, "2096-10-02-070640"}, {-1, "1969-12-31-235959"},        {253402300799, "9999-12-31-235959"},
  };
  for (const auto& [seconds, stamp] : cases) {
    EXPECT_EQ(ProgressFile::FileName(seconds), std::string("holdvane-progress-") + stamp + ".json") << seconds;
  }
  EXPECT_EQ(ProgressFile::FileName(0, "-replaced"), "holdvane-progress-1970-01-01-000000-replaced.json");
}
