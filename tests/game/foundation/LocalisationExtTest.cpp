/*
 * Checks how game values become localised texts: which table and entry a value asks for, how found
 * texts are cached, and whether the English and Russian tables are complete. A fixture selects
 * English and installs an observer that records the look-ups, so a test can tell a cached answer
 * from a fresh one. Tests that switch language do it through Localization::SelectLocale, which
 * also empties the cache. The last test reads named variables out of nested groups instead of
 * tables.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Console.h"
#include "engine/loc/Localization.h"
#include "game/foundation/LocalisationExt.h"
#include "tests/support/HeadlessGame.h"

namespace {
// Starts every test from a fresh game: the game's tables in English, an empty cache; records
// which table and entry each look-up asked for.
class LocalisationExtTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so the language and the observer are set on the
  // service of the fresh game.
  LocalisationExtTest() {
    Localization::SelectLocale("en");
    Localization::SetLookupObserver(
        [this](const std::string& table, const std::string& entry) { asked.push_back(table + "/" + entry); });
  }
  HeadlessGame game;  // first: the service and the cache start empty
  // Look-ups in the order they were made, as "table/entry". Tests clear it just before the calls
  // they want to examine.
  std::vector<std::string> asked;
};

TEST_F(LocalisationExtTest, EveryNamingRuleAsksItsTableForItsEntry) {
  struct Case {
    // The call is stored and not made here, so that its look-up happens inside the loop, after the
    // record was cleared.
    std::function<std::string()> call;
    const char* lookup;
    const char* english;
  };
  // Item types add "Name" in the UI table, perks are wrapped as "Perk...Hint" in Perks, and the
  // other enums use their bare value name in Global. No entry appears twice, because a repeated
  // one would be answered from the cache and record nothing.
  const std::vector<Case> cases = {
      {[] { return LocalisationExt::GetLoclisedStringName(ItemType::Pistol); }, "UI/PistolName", "Pistol"},
      {[] { return LocalisationExt::GetLoclisedStringName(ItemType::StandartAmmo); }, "UI/StandartAmmoName",
       "Standard Rounds"},
      {[] { return LocalisationExt::GetLoclisedStringName(ItemQuality::legendary); }, "Global/legendary", "Legendary"},
      {[] { return LocalisationExt::GetLoclisedStringName(LocaliseItemStatKeys::Rateoffire); }, "Global/Rateoffire",
       "Fire rate"},
      {[] { return LocalisationExt::GetLoclisedStringName(LocalisedConstants::Reloading); }, "Global/Reloading",
       "Reloading"},
      {[] { return LocalisationExt::GetPerkHint(Perk::PerkType::BigKrit); }, "Perks/PerkBigKritHint",
       "Deadly hits\n+20% critical damage"},
      {[] { return LocalisationExt::GeLocalizedtStringName(Features::Pyro, "Global"); }, "Global/Pyro",
       "Incendiary rounds"},
  };
  for (const auto& c : cases) {
    asked.clear();
    EXPECT_EQ(c.call(), c.english) << c.lookup;
    // Comparing the whole record also proves that one call makes exactly one look-up.
    EXPECT_EQ(asked, std::vector<std::string>{c.lookup});
  }
  asked.clear();
  EXPECT_EQ(LocalisationExt::GetDiscriptionsKey(ItemType::Eagle), "EagleDiscriptions");
  EXPECT_TRUE(asked.empty()) << "the description key is only a key";
}

TEST_F(LocalisationExtTest, FoundTextsAreCachedByEntryNameAndMissesAreRetried) {
  // This first request fills the cache under the bare name "Damage".
  EXPECT_EQ(LocalisationExt::GetLocalizedString("Damage", "Global"), "Damage");
  asked.clear();
  // Entry names therefore have to be unique across tables, or a text from one table would answer
  // for another.
  EXPECT_EQ(LocalisationExt::GetLocalizedString("Damage", "Perks"), "Damage") << "the cache ignores the table";
  EXPECT_TRUE(asked.empty());

  ConsoleCapture capture;
  // A miss returns an empty text and is not remembered, so the second round looks it up and logs
  // it again.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(LocalisationExt::GetLocalizedString("NoSuchEntry", "UI"), "");
  EXPECT_EQ(capture.Count(LogLevel::Error), 2) << "once per request";
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Failed to load localized string NoSuchEntry from table UI"));
  EXPECT_EQ(LocalisationExt::LocalisedStrings.count("NoSuchEntry"), 0u);
  // The record was empty before the loop, so both look-ups belong to the two misses.
  EXPECT_EQ(asked.size(), 2u);

  // A change of language empties the cache, so no text stays in the old language.
  Localization::SelectLocale("ru");
  // "Damage" was cached in English above; a cache that survived the switch would return that text
  // here.
  EXPECT_EQ(LocalisationExt::GetLocalizedString("Damage", "Global"), "Урон");
  Localization::SelectLocale("en");
}

TEST_F(LocalisationExtTest, EveryValueHasEnglishAndRussianTexts) {
  // Opened before the loops so that an error logged by any request below is still there for the
  // check at the end.
  ConsoleCapture capture;
  for (const char* code : {"en", "ru"}) {
    Localization::SelectLocale(code);
    for (ItemType v : EnumValues<ItemType>()) {
      EXPECT_FALSE(LocalisationExt::GetLoclisedStringName(v).empty()) << code << " " << EnumName(v);
      // There is only a key function for descriptions, so the table is asked directly. Find gives
      // a null pointer for an entry it does not have.
      EXPECT_NE(Localization::FindTable("UI", code)->Find(LocalisationExt::GetDiscriptionsKey(v)), nullptr)
          << code << " " << EnumName(v);
    }
    for (ItemQuality v : EnumValues<ItemQuality>()) EXPECT_FALSE(LocalisationExt::GetLoclisedStringName(v).empty());
    for (auto v : EnumValues<LocaliseItemStatKeys>()) EXPECT_FALSE(LocalisationExt::GetLoclisedStringName(v).empty());
    for (auto v : EnumValues<LocalisedConstants>()) EXPECT_FALSE(LocalisationExt::GetLoclisedStringName(v).empty());
    for (auto v : EnumValues<Perk::PerkType>()) EXPECT_FALSE(LocalisationExt::GetPerkHint(v).empty());
    for (auto v : EnumValues<Features>()) EXPECT_FALSE(LocalisationExt::GeLocalizedtStringName(v, "Global").empty());
    // The reload-time stat and the reloading caption are different things: they read differently.
    EXPECT_NE(LocalisationExt::GetLoclisedStringName(LocaliseItemStatKeys::ReloadTime),
              LocalisationExt::GetLoclisedStringName(LocalisedConstants::Reloading))
        << code;
    // Each language's tables stand on their own: no entry falls back to another language.
    for (const char* table : {"UI", "Global", "Perks"}) {
      const StringTable* en = Localization::FindTable(table, "en");
      const StringTable* mine = Localization::FindTable(table, code);
      ASSERT_NE(mine, nullptr) << code << " " << table;
      // Equal name lists catch a missing entry as well as one that exists in a single language.
      // The assertion above keeps a missing table from being dereferenced here.
      EXPECT_EQ(mine->EntryNames(), en->EntryNames()) << code << " " << table;
    }
  }
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front().text;
  Localization::SelectLocale("en");
}

// The button labels a native reader expects, and an auto-aim hint that tells what the switch
// does: it aims, picks the perks and presses NEXT (named by the language's own NEXT label).
TEST_F(LocalisationExtTest, ButtonLabelsAndTheAutoAimHintReadAsMeant) {
  struct Case {
    const char* code;
    const char* entry;
    const char* text;
  };
  for (const Case& c :
       {Case{"ru", "ItemEquip", "Надеть"}, Case{"ru", "ItemFuse", "Объединить"},
        Case{"ru", "ItemAllStats", "Подробнее"}, Case{"en", "ItemEquip", "Equip"}, Case{"en", "ItemFuse", "Fuse"}}) {
    Localization::SelectLocale(c.code);
    EXPECT_EQ(LocalisationExt::GetLocalizedString(c.entry, "UI"), c.text) << c.code << " " << c.entry;
  }
  struct Hint {
    const char* code;
    const char* perks;  // the word for the perks
  };
  for (const Hint& h : {Hint{"en", "perks"}, Hint{"ru", "навыки"}}) {
    Localization::SelectLocale(h.code);
    // The hint must quote the button label that the same language shows, so renaming the button
    // without the hint fails here.
    const std::string hint = LocalisationExt::GetLocalizedString("HintAutoAim", "UI");
    const std::string next = LocalisationExt::GetLocalizedString("Next", "UI");
    // An empty label would be found at position 0 of any hint and make the next check meaningless,
    // so the test stops here instead.
    ASSERT_FALSE(next.empty());
    EXPECT_NE(hint.find(next), std::string::npos) << h.code << ": " << hint;
    EXPECT_NE(hint.find(h.perks), std::string::npos) << h.code << ": " << hint;
  }
  Localization::SelectLocale("en");
}

TEST_F(LocalisationExtTest, VariablesByGroupNestedGroupAndKind) {
  VariablesGroup& root = Localization::Variables();
  // The parent group owns what is added; Add returns a plain pointer for filling it, usable until
  // the group is removed.
  auto* group = root.Add("player", std::make_unique<VariablesGroup>());
  group->Add("title", std::make_unique<StringVariable>("Captain"));
  group->Add("kills", std::make_unique<IntVariable>(12));
  auto* nested = group->Add("stats", std::make_unique<VariablesGroup>());
  nested->Add("rank", std::make_unique<StringVariable>("Gold"));
  nested->Add("score", std::make_unique<IntVariable>(3));

  EXPECT_EQ(LocalisationExt::GetGlobalStringValue("GameName"), "Holdvane");
  EXPECT_EQ(LocalisationExt::GetStringVariable("player", "title"), "Captain");
  // A missing variable and a missing group look the same to the caller: no value.
  EXPECT_EQ(LocalisationExt::GetStringVariable("player", "missing"), std::nullopt);
  EXPECT_EQ(LocalisationExt::GetStringVariable("nobody", "title"), std::nullopt);
  EXPECT_EQ(LocalisationExt::GetValueFromNestedVariable("player", "stats", "rank"), "Gold");
  // The score exists but is an integer, so the string reader gives no value rather than "3".
  EXPECT_EQ(LocalisationExt::GetValueFromNestedVariable("player", "stats", "score"), std::nullopt);
  EXPECT_EQ(LocalisationExt::GetVariable<IntVariable>("player", "kills")->value, 12);

  ConsoleCapture capture;
  // For a variable of the wrong kind the result is also empty, but an error names the variable and
  // its real kind, which tells it from a missing one.
  EXPECT_EQ(LocalisationExt::GetStringVariable("player", "kills"), std::nullopt);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "player.kills is of kind integer"));
  // This destroys the group with its nested group and variables; the pointers taken above are dead
  // from here on.
  root.Remove("player");
}
}  // namespace
