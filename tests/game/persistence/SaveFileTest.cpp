/*
 * Checks how saved progress travels between a SaveObject record, its JSON text, the file on disk
 * and the game's static state in SaveSystem and Inventory. The first tests call SaveJson directly
 * with exact texts. The later ones plant a file, run Load, FirstStart or Save, and then look at
 * memory, the console and the files left in the folder. NextProcess stands for a restart between a
 * save and a load, so that what is found afterwards came from disk. Damaged input has two
 * outcomes: an unreadable file is set aside whole, while an item out of bounds is repaired alone.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/io/FileAccess.h"
#include "game/items/InventoryEquipment.h"
#include "game/items/ItemBounds.h"
#include "game/items/ItemFabrica.h"
#include "game/persistence/SaveJson.h"
#include "game/persistence/SaveReport.h"
#include "game/persistence/VersionData.h"
#include "tests/game/items/ItemFixture.h"

namespace {

namespace fs = std::filesystem;

// The helpers work on the real save path and its folder, so a test can plant any bytes for
// SaveSystem to find and see which copies it leaves beside them. The two searches tell the copies
// apart by name: "corrupt" for a file that could not be read, "before-repair" for one that was
// read but had items changed.
class SaveFileTest : public ItemFixture {
 protected:
  // Writes the text unchecked, which is what lets tests plant broken saves. The ASSERT leaves only
  // this helper, so after a failed write the test goes on with the failure recorded.
  void WriteFile(const std::string& text) {
    std::string error;
    ASSERT_TRUE(FileAccess::WriteTextAtomic(SaveSystem::FilePath(), text, error)) << error;
  }
  // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value.
  std::string ReadFile() {
    std::string text, error;
    EXPECT_TRUE(FileAccess::ReadText(SaveSystem::FilePath(), text, error)) << error;
    return text;
  }
  // rfind with position 0 matches only at the start of the name, so it works as a prefix test.
  // Folders with such a name are not counted, as a copy has to be a regular file.
  std::vector<std::string> CopiesBeforeRepair() {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(folder)) {
      if (e.path().filename().string().rfind("saveFile.json.before-repair-", 0) == 0 && e.is_regular_file())
        found.push_back(e.path().string());
    }
    return found;
  }
  // Directory order is unspecified, so callers check that there is exactly one copy before they
  // use the first entry.
  std::vector<std::string> CorruptCopies() {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(folder)) {
      if (e.path().filename().string().rfind("saveFile.json.corrupt-", 0) == 0) found.push_back(e.path().string());
    }
    return found;
  }

  // A weapon and an ammunition item with every kind of member set.
  static std::shared_ptr<ItemList> SampleItems() {
    // IQuality and itsNew stay at their defaults here, and kExpected has neither for this weapon.
    // A new member set here needs its place in that text too.
    auto w = std::make_shared<WeaponItem>();
    w->ID = 5;
    w->Stats.MaxDamage = 20;
    w->Stats.MinDamage = 10;
    w->Stats.ReloadTime = 1.5f;
    w->Stats.bulletCount = 12;
    w->Stats.shotReload = 0.25f;
    // The С in this member's name is the Cyrillic letter, here and in the JSON key. Typed with a
    // Latin C it is another identifier, and in the JSON an unknown member that reading would drop.
    w->Stats.criticalСhance = 0.1f;
    w->Stats.criticalDamage = 2.0f;
    w->Stats.UpgradeAdd = 2;
    w->isEquiped = true;
    // Only the type and the quality are given. The isPassive flag that kExpected shows for the
    // first feature, and not for the second, is not set here.
    w->AvailableFeatures = {{Features::PassWeapAddCritChance, ItemQuality::common}};
    w->NextFeatures = {{Features::Explosive, ItemQuality::uncommon}};
    w->lvl = 1;
    w->MaxLvl = 5;
    w->amountInStack = 3;
    w->IType = ItemType::Pistol;
    auto a = std::make_shared<AmmoItem>();
    a->ID = 9;
    a->Stats.Count = 6;
    a->Stats.DamageBonus = 1.0f;
    a->Stats.CritDamageBonus = 20.0f;
    a->Stats.CritChanceBonus = 100.0f;
    a->itsNew = true;
    a->lvl = 2;
    a->MaxLvl = 10;
    a->amountInStack = 1;
    a->IType = ItemType::ExplosiveAmmo;
    a->IQuality = ItemQuality::uncommon;
    auto r = std::make_shared<WeaponItem>();  // a common Revolver: kind, quality, ID and stats all default
    r->IType = ItemType::Revolver;
    r->lvl = 1;
    return std::make_shared<ItemList>(ItemList{w, a, r});
  }
};

// The text is compared byte for byte, so member order counts as much as the values. Members at
// their default are left out: the common Revolver, whose kind is 0, shows only its type, its empty
// lists and lvl. Empty lists are still written. Floats keep a decimal point (2.0) and take their
// short form (0.1, not the widened 0.10000000149). HaveStack follows from the stack: 3 gives true,
// 1 gives no member.
const char* const kExpected =
    R"({"$type":"SaveSystem+SaveObject, Holdvane","Persistent_weapons":{"$type":"List<Items.IItem>, Holdvane","$values":[)"
    R"({"$type":"Items.WeaponItem, Holdvane","ID":5,"Stats":{"$type":"Items.WeaponStats, Holdvane","MaxDamage":20,)"
    R"("MinDamage":10,"ReloadTime":1.5,"bulletCount":12,"shotReload":0.25,"criticalСhance":0.1,"criticalDamage":2.0,)"
    R"("UpgradeAdd":2},"isEquiped":true,"AvailableFeatures":{"$type":"List<Items.FeaturesData>, Holdvane","$values":[)"
    R"({"$type":"Items.FeaturesData, Holdvane","Type":101,"isPassive":true}]},"NextFeatures":{"$type":)"
    R"("List<Items.FeaturesData>, Holdvane","$values":[{"$type":"Items.FeaturesData, Holdvane","Type":2,)"
    R"("ReqiredQuality":1}]},"lvl":1,"MaxLvl":5,"amountInStack":3,"HaveStack":true,"IType":1},)"
    R"({"$type":"Items.AmmoItem, Holdvane","ID":9,"Stats":{"$type":"Items.AmmoStats, Holdvane","Count":6,)"
    R"("DamageBonus":1.0,"CritDamageBonus":20.0,"CritChanceBonus":100.0},"itsNew":true,"AvailableFeatures":)"
    R"({"$type":"List<Items.FeaturesData>, Holdvane","$values":[]},"NextFeatures":{"$type":)"
    R"("List<Items.FeaturesData>, Holdvane","$values":[]},"lvl":2,"MaxLvl":10,"amountInStack":1,"IType":21,)"
    R"("IQuality":1},{"$type":"Items.WeaponItem, Holdvane","AvailableFeatures":{"$type":)"
    R"("List<Items.FeaturesData>, Holdvane","$values":[]},"NextFeatures":{"$type":)"
    R"("List<Items.FeaturesData>, Holdvane","$values":[]},"lvl":1}]},"PersistentGoldAmount":150,)"
    R"("MaxStage":7,"EquippedWeaponID":5,"EquippedAmmoID":9,"IsNotFirstEntry":true,"Version":3})";

// Compares in both directions: the record must give the exact text, and the text read back must
// give a record that writes the same text again. The first comparison is what catches a member
// that is never written, since the second would lose it on both sides.
TEST_F(SaveFileTest, TextFormatMemberByMemberAndBack) {
  SaveObject record;
  record.Persistent_weapons = SampleItems();
  record.PersistentGoldAmount = 150;
  record.MaxStage = 7;
  record.EquippedWeaponID = 5;
  record.EquippedAmmoID = 9;
  record.IsNotFirstEntry = true;
  record.Version = 3;
  EXPECT_EQ(SaveJson::Write(record), kExpected);

  SaveObject back;
  std::string error;
  ASSERT_EQ(SaveJson::Read(kExpected, back, error, {}), SaveJson::ReadResult::Record) << error;
  EXPECT_EQ(SaveJson::Write(back), kExpected);
  // The list holds base pointers, so the cast shows that the reader built the class named by the
  // item's "$type".
  const auto ammo = std::dynamic_pointer_cast<AmmoItem>(back.Persistent_weapons->at(1));
  ASSERT_NE(ammo, nullptr);
  EXPECT_EQ(ammo->Stats.CritDamageBonus, 20.0f);  // both crit bonuses come back
  EXPECT_EQ(ammo->Stats.CritChanceBonus, 100.0f);

  // Zero coins and an empty record write nothing but the type; an absent list is left out.
  EXPECT_EQ(SaveJson::Write(SaveObject{}), R"({"$type":"SaveSystem+SaveObject, Holdvane"})");
}

// The type is deliberately not the first member of the record, and unknown members sit both in the
// record and in an item. Missing members end up at their defaults, which is why the coins are 0 at
// the end.
TEST_F(SaveFileTest, ReadingToleratesMissingAndUnknownMembers) {
  const std::string text =
      R"({"IsNotFirstEntry":true,"Extra":{"deep":[1,2]},"$type":"SaveSystem+SaveObject, Holdvane",)"
      R"("Persistent_weapons":{"$type":"List<Items.IItem>, Holdvane","$values":[)"
      R"({"$type":"Items.AmmoItem, Holdvane","IType":22,"Colour":"red","HaveStack":true},)"
      R"({"$type":"Items.WeaponItem, Holdvane","IType":3,"lvl":4,"Stats":null},null]}})";
  SaveObject r;
  std::string error;
  ASSERT_EQ(SaveJson::Read(text, r, error, {}), SaveJson::ReadResult::Record) << error;
  // The list has three entries, but the null one is dropped instead of being kept as an empty
  // pointer. The weapon's null Stats does not cost the weapon its place.
  ASSERT_EQ(r.Persistent_weapons->size(), 2u);
  const auto& ammo = r.Persistent_weapons->at(0);
  EXPECT_EQ(ammo->IType, ItemType::IncendiaryAmmo);
  EXPECT_EQ(ammo->amountInStack, 0);  // HaveStack is derived, never read
  EXPECT_TRUE(ammo->AvailableFeatures.empty());
  EXPECT_EQ(r.Persistent_weapons->at(1)->lvl, 4);
  EXPECT_EQ(r.PersistentGoldAmount, 0);
  EXPECT_TRUE(r.IsNotFirstEntry);
  // "null" has a result of its own, apart from Error, because a cleared save holds exactly that
  // and must not be treated as damage.
  EXPECT_EQ(SaveJson::Read("null", r, error, {}), SaveJson::ReadResult::Null);
}

TEST_F(SaveFileTest, UnknownMembersAtEveryLevelAreDroppedWhileReading) {
  // After the "$type" of every object, members no class has, holding nested values, and
  // members that belong to other classes (of the run snapshot, of a perk).
  std::string noisy = kExpected;
  const std::string typeKey = "\"$type\":\"";
  const std::string junk =
      R"(,"Junk":{"a":[1,{"b":[[2],"x"]}],"$values":[3],"MaxDamage":9},"Dump":[[[{"ID":4}]]],"perkTipe":7,)"
      R"("Temp_stage":3,"Temp_items":[{"$type":"Items.WeaponItem, Holdvane"}])";
  // Takes each "$type" in turn and inserts the junk right behind its value. For the first one, at
  // is 1, the key is 9 characters long, so the name starts at 10, its closing quote is at 41 and
  // the junk goes in at 42.
  for (std::size_t at = noisy.find(typeKey); at != std::string::npos;) {
    const std::size_t end = noisy.find('"', at + typeKey.size()) + 1;
    noisy.insert(end, junk);
    // The search goes on behind the inserted junk, because the junk holds a "$type" of its own.
    // Starting at end would find that one and insert without end.
    at = noisy.find(typeKey, end + junk.size());
  }
  SaveObject r;
  std::string error;
  ASSERT_EQ(SaveJson::Read(noisy, r, error, {}), SaveJson::ReadResult::Record) << error;
  // Equality with the unpolluted text also shows that known names inside the junk, such as
  // MaxDamage or ID, did not reach the record or an item from the wrong level.
  EXPECT_EQ(SaveJson::Write(r), kExpected);
  // A member the class has keeps being checked: only what it holds that is unknown goes.
  for (const char* wrong : {R"("PersistentGoldAmount":{"Junk":5})", R"("Version":[1])"}) {
    const std::string text = std::string(R"({"$type":"SaveSystem+SaveObject, Holdvane",)") + wrong + "}";
    EXPECT_EQ(SaveJson::Read(text, r, error, {}), SaveJson::ReadResult::Error) << text;
  }
}

// Every text must be refused as a whole, with a reason and without touching the record passed in.
// Most cases spoil one thing in an otherwise valid head, list and weapon, so the refusal can be
// traced to that part.
TEST_F(SaveFileTest, ReadingRefusesForeignTypesWrongKindsAndAbsurdSizes) {
  const std::string head = R"({"$type":"SaveSystem+SaveObject, Holdvane",)";
  const std::string list = R"("Persistent_weapons":{"$type":"List<Items.IItem>, Holdvane","$values":[)";
  const std::string weapon = R"({"$type":"Items.WeaponItem, Holdvane")";
  // The limits are small enough for short texts to pass them, yet leave room for the other cases.
  // The deepest of those, a feature in a weapon's list, is 7 levels down, so it is refused for its
  // Type 77 and not for depth. The longest type name has 34 bytes, well under 64.
  SaveJson::Limits small;
  small.maxListCount = 3;
  small.maxStringBytes = 64;
  small.maxDepth = 8;
  // The coin values sit on the edges: 2147483648 is one more than an int holds, while -2147483648
  // fits an int and fails only for being negative. The NUL bytes are added as one-character
  // strings because a string built from a plain literal would end at the NUL.
  const std::string cases[] = {
      R"({"$type":"System.IO.FileInfo, Other"})",
      R"({"$type":"SaveSystem+SaveObject, Elsewhere"})",
      head + list + R"({"$type":"Items.Grenade, Holdvane"}]}})",
      head + list + R"({"IType":1}]}})",                                     // an item needs its type
      head + list + weapon + R"(,"IType":21}]}})",                           // a weapon of an ammo kind
      head + list + R"({"$type":"Items.AmmoItem, Holdvane","IType":0}]}})",  // ammunition of a weapon kind
      head + list + weapon + R"(,"IType":57}]}})",                           // no such kind
      head + list + weapon + R"(,"IQuality":5}]}})",
      head + list + weapon + R"(,"lvl":"three"}]}})",
      head + list + weapon + R"(,"lvl":2.5}]}})",
      head + list + weapon + R"(,"amountInStack":99999999999}]}})",
      head + list + weapon + R"(,"Stats":{"$type":"Items.AmmoStats, Holdvane"}}]}})",
      head + list + weapon + R"(,"Stats":{"ReloadTime":1e300}}]}})",
      head + list + weapon +
          R"(,"AvailableFeatures":{"$type":"List<Items.FeaturesData>, Holdvane","$values":[{"Type":77}]}}]}})",
      head + list + weapon + R"(,"isEquiped":1}]}})",
      head + R"("PersistentGoldAmount":"lots"})",
      head + R"("PersistentGoldAmount":2147483648})",
      head + R"("PersistentGoldAmount":-2147483648})",  // coins are at least 0
      head + R"("PersistentGoldAmount":-1})",
      head + R"("PersistentGoldAmount":5})" + std::string(1, '\0') + "{\"junk\":",  // a NUL is damage, not the end
      head + R"("Version":1,"Tag":"a)" + std::string(1, '\0') + R"(b"})",
      head + R"("Persistent_weapons":{"$type":"List<Items.IItem>, Holdvane"}})",
      head + R"("Persistent_weapons":{"$type":"List<Other>, Holdvane","$values":[]}})",
      head + R"("Persistent_weapons":7})",
      head + list + "null,null,null,null]}}",                              // too many entries
      head + R"("Version":1,"Junk":")" + std::string(100, 'x') + R"("})",  // too long a text
      head + R"("Junk":[[[[[[[[[[1]]]]]]]]]]})",                           // too deep
      "[1,2,3]",
      "{\"$type\":\"SaveSystem+SaveObject, Holdvane\",",
      "",
      "\"\xff\xfe\"",
  };
  for (const std::string& text : cases) {
    SaveObject r;
    // A marker value. In the case where a valid amount of 5 comes before the damage, a reader that
    // filled in members as it went would leave 5 here.
    r.PersistentGoldAmount = 123;
    std::string error;
    EXPECT_EQ(SaveJson::Read(text, r, error, small), SaveJson::ReadResult::Error) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_EQ(r.PersistentGoldAmount, 123) << "half-applied: " << text;
  }
}

// Covers a new install: a load without a file reports errors and leaves IsLoaded false, and
// FirstStart then creates the inventory and writes it.
TEST_F(SaveFileTest, FirstStartWritesTheStartingInventoryOnce) {
  SaveSystem::Load(false);
  EXPECT_TRUE(console.Contains(LogLevel::Error, "SaveManager No Save File"));
  EXPECT_TRUE(console.Contains(LogLevel::Error, "SaveSystem Load saveObject   "));
  EXPECT_FALSE(SaveSystem::IsLoaded);
  EXPECT_TRUE(SaveSystem::FirstStart());
  // The second call answers false in the same process, so asking again cannot reset the inventory
  // that was just made.
  EXPECT_FALSE(SaveSystem::FirstStart());
  ASSERT_TRUE(FileAccess::Exists(SaveSystem::FilePath()));

  // The next process finds the pistol equipped with the standard rounds.
  NextProcess();
  SaveSystem::Load(false);
  ASSERT_TRUE(SaveSystem::IsLoaded);
  EXPECT_FALSE(SaveSystem::FirstStart());
  const auto list = Inventory::GetItemList();
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ(list->front()->IType, ItemType::Pistol);
  EXPECT_NE(list->front()->ID, 0);  // a new weapon gets its identity at the load
  EXPECT_EQ(Inventory::GetEquipment()->Weapon, list->front());
  EXPECT_EQ(Inventory::GetEquipment()->Ammo(), InventoryEquipment::StandartAmmo());
  EXPECT_EQ(ReadFile().find("StandartAmmo"), std::string::npos);
}

// The first save carries the build's data version, so the next start does not take it for an
// outdated one (which would rebuild every item and abandon the run).
TEST_F(SaveFileTest, TheFirstSaveCarriesTheBuildsDataVersion) {
  // Has to be set before FirstStart, which is the call that writes the file.
  VersionData::SetCurrent(3);
  SaveSystem::Load(false);
  ASSERT_TRUE(SaveSystem::FirstStart());
  NextProcess();
  SaveSystem::Load(false);
  ASSERT_TRUE(SaveSystem::IsLoaded);
  // The test never assigns SaveSystem::Version, so the 3 got here from the build's data version by
  // way of the saved file.
  EXPECT_EQ(SaveSystem::Version, 3);
}

// Deleting all progress leaves nothing of the old state in memory or on disk: the next
// first-start test sets up a fresh install, and what it writes holds nothing of before.
TEST_F(SaveFileTest, DeletingAllProgressResetsTheWholeSavedState) {
  // Gives every part of the state a value that differs from a fresh install: extra items, equipped
  // special rounds, coins, best stage, flag, run snapshot and a setting. Whatever the deletion
  // forgot would then show up below.
  VersionData::SetCurrent(2);
  Inventory::StartUp();
  ItemFabrica::CreateItem(ItemType::Revolver, ItemQuality::rare, 4);
  Inventory::EquipItem(ItemFabrica::CreateItem(ItemType::ExplosiveAmmo, ItemQuality::common, 1));
  Inventory::AddCoins(900);
  SaveSystem::SetMaxStage(12);
  SaveSystem::IsNotFirstEntry = true;
  SaveSystem::Version = 2;
  ASSERT_TRUE(SaveSystem::Save());
  // A precondition: with progress present FirstStart answers false, so the true expected after the
  // deletion is the deletion's doing.
  ASSERT_FALSE(SaveSystem::FirstStart());
  Prefs::SetString(SaveSystem::TempSaveKey, "{}");
  Prefs::SetFloat("SoundVolume", 0.3f);

  SaveSystem::DeleteAllProgress();
  // The save file is not removed but overwritten with "null", which the next load takes as holding
  // no record.
  EXPECT_EQ(ReadFile(), "null");
  EXPECT_FALSE(Prefs::HasKey(SaveSystem::TempSaveKey));
  EXPECT_FALSE(Prefs::HasKey("SoundVolume"));
  EXPECT_TRUE(Inventory::GetItemList()->empty());
  EXPECT_EQ(Inventory::GetAllCoins(), 0);
  // Looks at the field itself, so the equipment object must be gone and not merely emptied. It
  // could otherwise keep pointing at an item that has left the list.
  EXPECT_EQ(Inventory::_equipment, nullptr);
  EXPECT_EQ(SaveSystem::GetMaxStage(), 0);
  EXPECT_FALSE(SaveSystem::IsNotFirstEntry);

  // The restart through the loading scene: the load has nothing to read, the first-start
  // test answers true and writes the starting inventory.
  SaveSystem::Load(false);
  // There is no NextProcess before this, so the answer depends on the deletion having reset the
  // flags in memory as well as the file.
  ASSERT_TRUE(SaveSystem::FirstStart());
  const auto list = Inventory::GetItemList();
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ(list->front()->IType, ItemType::Pistol);
  EXPECT_EQ(Inventory::GetEquipment()->Weapon, list->front());
  NextProcess();
  SaveSystem::Load(false);
  ASSERT_TRUE(SaveSystem::IsLoaded);
  EXPECT_EQ(Inventory::GetAllCoins(), 0);
  EXPECT_EQ(SaveSystem::GetMaxStage(), 0);
  // The fresh save again carries the data version set at the top of the test.
  EXPECT_EQ(SaveSystem::Version, 2);
  ASSERT_EQ(Inventory::GetItemList()->size(), 1u);
  EXPECT_EQ(Inventory::GetEquipment()->Weapon, Inventory::GetItemList()->front());
  EXPECT_EQ(Inventory::GetEquipment()->Ammo(), InventoryEquipment::StandartAmmo());
}

TEST_F(SaveFileTest, RoundTripOfARealFileAndEquipmentByIdentity) {
  Inventory::StartUp();
  auto special = ItemFabrica::CreateItem(ItemType::ExplosiveAmmo, ItemQuality::rare, 3);
  Inventory::EquipItem(special);
  auto spare = ItemFabrica::CreateItem(ItemType::Revolver, ItemQuality::mythical, 12);
  Inventory::AddCoins(4321);
  SaveSystem::SetMaxStage(9);
  // The best stage only rises: 5 after 9 leaves 9, both here and in the file.
  SaveSystem::SetMaxStage(5);
  EXPECT_EQ(SaveSystem::GetMaxStage(), 9);
  SaveSystem::IsNotFirstEntry = true;
  SaveSystem::Version = 2;
  // The standard rounds never go into the file, even if they got into the list.
  Inventory::GetItemList()->push_back(InventoryEquipment::StandartAmmo());
  SaveSystem::Save();
  const std::string first = ReadFile();

  NextProcess();
  SaveSystem::Load(false);
  ASSERT_TRUE(SaveSystem::IsLoaded);
  EXPECT_EQ(Inventory::GetAllCoins(), 4321);
  EXPECT_EQ(SaveSystem::GetMaxStage(), 9);
  EXPECT_EQ(SaveSystem::Version, 2);
  const auto equipment = Inventory::GetEquipment();
  ASSERT_NE(equipment->_specAmmo, nullptr);
  EXPECT_EQ(equipment->_specAmmo->ID, special->ID);
  EXPECT_EQ(equipment->Weapon->IType, ItemType::Pistol);  // saved with ID 0: found by its equipped flag
  // Three are the starting pistol, the explosive rounds and the revolver. The standard rounds
  // pushed into the list before the save are not among them.
  EXPECT_EQ(Inventory::GetItemList()->size(), 3u);
  // Saved again, the file differs only by the identities given to the weapons at the load.
  SaveSystem::Save();
  SaveObject a, b;
  std::string error;
  ASSERT_EQ(SaveJson::Read(first, a, error, {}), SaveJson::ReadResult::Record);
  ASSERT_EQ(SaveJson::Read(ReadFile(), b, error, {}), SaveJson::ReadResult::Record);
  // Copies the identities from the second save into the first, entry by entry, which relies on
  // both files holding the items in the same order. EquippedAmmoID is not evened out, so the
  // special rounds must have kept theirs.
  for (std::size_t i = 0; i < a.Persistent_weapons->size(); ++i)
    a.Persistent_weapons->at(i)->ID = b.Persistent_weapons->at(i)->ID;
  a.EquippedWeaponID = b.EquippedWeaponID;
  EXPECT_EQ(SaveJson::Write(a), SaveJson::Write(b));
  EXPECT_EQ(spare->lvl, 12);
  // Once every item has its identity, a load and a save give the same bytes again.
  const std::string second = ReadFile();
  // This second restart starts from a file whose weapons already have identities. A load that
  // handed out new ones each time would change the bytes.
  NextProcess();
  SaveSystem::Load(false);
  SaveSystem::Save();
  EXPECT_EQ(ReadFile(), second);
}

TEST_F(SaveFileTest, LoadSetsIdentitiesAndKeepsMaxStageWhenMissing) {
  // The file planted below has no MaxStage. A load that took the missing member for 0 would lose
  // this 4.
  SaveSystem::SetMaxStage(4);
  WriteFile(
      R"({"$type":"SaveSystem+SaveObject, Holdvane","Persistent_weapons":{"$type":"List<Items.IItem>, Holdvane",)"
      R"("$values":[{"$type":"Items.AmmoItem, Holdvane","IType":23,"ID":77},)"
      R"({"$type":"Items.WeaponItem, Holdvane","IType":6,"lvl":3},{"$type":"Items.WeaponItem, Holdvane","ID":78}]},)"
      R"("EquippedAmmoID":12345})");
  SaveSystem::Load(false);
  ASSERT_TRUE(SaveSystem::IsLoaded);
  EXPECT_EQ(SaveSystem::GetMaxStage(), 4);
  // Copies the vector but not the items, so the comparisons below with the equipped weapon are
  // still between pointers to the same objects.
  const auto list = *Inventory::GetItemList();
  ASSERT_EQ(list.size(), 3u);
  for (const auto& item : list) EXPECT_NE(item->ID, 0);
  EXPECT_NE(list[1]->ID, 77);  // new identities stay clear of the loaded ones
  EXPECT_NE(list[1]->ID, 78);
  EXPECT_EQ(Inventory::GetEquipment()->Weapon, list[1]);  // EquippedWeaponID 0: the first weapon
  EXPECT_EQ(Inventory::GetEquipment()->Ammo(), InventoryEquipment::StandartAmmo());  // 12345 is not in the list
}

// Each case is a different way for a file to be unreadable. The load must move nothing into memory
// and keep the bytes, and only then may a first start write a new save in that place.
TEST_F(SaveFileTest, AnUnreadableFileIsKeptAsideBeforeANewOneIsWritten) {
  struct Case {
    const char* what;
    std::string text;
    std::uintmax_t zeros = 0;  // when set, the file is this many zero bytes instead
  };
  const Case cases[] = {
      {"not JSON", "{\"$type\":\"SaveSystem+SaveObject, Hold"},
      {"empty", ""},
      {"foreign type", R"({"$type":"Some.Other, Thing","PersistentGoldAmount":5})"},
      {"wrong kind", R"({"$type":"SaveSystem+SaveObject, Holdvane","PersistentGoldAmount":"5"})"},
      {"deep", std::string(200, '[') + std::string(200, ']')},
      {"far too large", "", FileAccess::kMaxTextBytes + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NextProcess();
    // Removes the copies of the case before, so that the single copy counted below belongs to this
    // one.
    for (const auto& old : CorruptCopies()) fs::remove(old);
    // A marker in memory: the foreign-type and wrong-kind files both hold the amount 5, and
    // neither may replace the 55.
    Inventory::LoadCoins(55);
    WriteFile(c.text);
    // Grows the file on disk to one byte past the text limit, without building a text of that size
    // in memory. For the same reason its copy is compared by size and not by content.
    if (c.zeros != 0) fs::resize_file(SaveSystem::FilePath(), c.zeros);
    SaveSystem::Load(false);
    EXPECT_FALSE(SaveSystem::IsLoaded);
    EXPECT_EQ(Inventory::GetAllCoins(), 55);  // nothing half-applied
    const auto copies = CorruptCopies();
    // Checked before FirstStart is called, so the copy is known to come from the load and to exist
    // before a new save is written.
    ASSERT_EQ(copies.size(), 1u);
    std::string kept, error;
    if (c.zeros != 0) {
      EXPECT_EQ(fs::file_size(copies[0]), c.zeros);
    } else {
      ASSERT_TRUE(FileAccess::ReadText(copies[0], kept, error));
      EXPECT_EQ(kept, c.text);
    }
    EXPECT_TRUE(console.Contains(LogLevel::Error, "it was kept as"));
    EXPECT_TRUE(SaveSystem::FirstStart());  // starts afresh, beside the kept copy
    EXPECT_NE(ReadFile().find("SaveSystem+SaveObject"), std::string::npos);
  }
}

// Runs the weapon form of each case and, where there is one, an ammunition form. In each, one
// damaged item sits beside a sound one, and the test follows the load, the warning, the repair and
// the copy made at the next save.
TEST_F(SaveFileTest, ItemsOutsideTheBoundsAreRebuiltAndTheFileAsReadIsKeptOnce) {
  struct Case {
    const char* item;  // the members of the damaged item
    const char* warning;
  };
  const char* const weapon =
      R"("$type":"Items.WeaponItem, Holdvane","IType":1,"IQuality":1,"ID":40,"amountInStack":2,)";
  const char* const ammo = R"("$type":"Items.AmmoItem, Holdvane","IType":21,"ID":40,"amountInStack":2,)";
  // Each weapon case spoils one number and keeps the others in bounds, so the warning has to name
  // that number. Several do it by leaving the member out, which reads as 0: without bulletCount
  // the warning says "has bulletCount 0".
  const Case cases[] = {
      {R"("lvl":3,"Stats":{"MinDamage":4,"MaxDamage":6,"ReloadTime":-1.5,"bulletCount":6,"shotReload":0.2})",
       "has ReloadTime -1.5 outside 0 to 3600"},
      {R"("lvl":3,"Stats":{"MinDamage":4,"MaxDamage":6,"ReloadTime":1,"shotReload":0.2})", "has bulletCount 0 outside"},
      {R"("lvl":3,"Stats":{"MinDamage":4,"MaxDamage":6,"bulletCount":-8,"shotReload":0.2})",
       "has bulletCount -8 outside"},
      {R"("lvl":3,"Stats":{"MinDamage":9,"MaxDamage":6,"bulletCount":6,"shotReload":0.2})",
       "has MinDamage 9 above MaxDamage 6"},
      {R"("lvl":3,"Stats":{"MinDamage":-9,"MaxDamage":6,"bulletCount":6,"shotReload":0.2})", "has MinDamage -9"},
      {R"("lvl":3,"Stats":{"MinDamage":4,"MaxDamage":6,"bulletCount":6})", "has shotReload 0 outside"},
      {R"("lvl":3,"Stats":{"MinDamage":4,"MaxDamage":6,"bulletCount":6,"shotReload":0.2,"criticalСhance":-1})",
       "has criticalСhance -1 outside"},
      {R"("lvl":3,"Stats":{"MinDamage":4,"MaxDamage":6,"bulletCount":6,"shotReload":0.2,"UpgradeAdd":-7})",
       "has UpgradeAdd -7 outside"},
      {R"("Stats":{"MinDamage":4,"MaxDamage":6,"bulletCount":6,"shotReload":0.2})",
       "has lvl 0 below 1; its level is raised to 1 and its stats"},
  };
  for (const Case& c : cases) {
    for (bool isAmmo : {false, true}) {
      std::string item = c.item;
      // Ammunition has a Count in place of the weapon numbers, so only two cases carry over: the
      // one without a level and the one with the negative ReloadTime, which becomes Count -4. The
      // others are skipped, which makes eleven runs out of nine cases.
      if (isAmmo) {
        // The ammunition form of the case: a negative count, or the level.
        if (item.find("\"lvl\"") == std::string::npos) {
          item = R"("Stats":{"Count":1})";
        } else if (item.find("ReloadTime\":-") != std::string::npos) {
          item = R"("lvl":3,"Stats":{"Count":-4})";
        } else {
          continue;
        }
      }
      SCOPED_TRACE(std::string(isAmmo ? ammo : weapon) + item);
      NextProcess();
      // Empties the folder so that neither a save nor a kept copy from the run before can be
      // counted in this one.
      fs::remove_all(folder);
      fs::create_directories(folder);
      console.Clear();
      // The sound Revolver has ID 41 and the damaged item ID 40. The checks below find them by
      // these numbers and not by their place in the list.
      const std::string text =
          R"({"$type":"SaveSystem+SaveObject, Holdvane","PersistentGoldAmount":500,"Persistent_weapons":{"$values":[)"
          R"({"$type":"Items.WeaponItem, Holdvane","IType":0,"ID":41,"lvl":2,"Stats":{"MinDamage":3,"MaxDamage":4,)"
          R"("bulletCount":5,"shotReload":0.5}},{)" +
          std::string(isAmmo ? ammo : weapon) + item + "}]}}";
      WriteFile(text);
      SaveSystem::Load(false);
      ASSERT_TRUE(SaveSystem::IsLoaded);
      EXPECT_EQ(Inventory::GetAllCoins(), 500);
      const auto list = *Inventory::GetItemList();
      ASSERT_EQ(list.size(), 2u);
      std::shared_ptr<IItem> repaired, untouched;
      // The conditional picks the pointer that is assigned to, so one pass sorts the two items by
      // ID. The ASSERT after it fails if either was lost or got another identity.
      for (const auto& i : list) (i->ID == 40 ? repaired : untouched) = i;
      ASSERT_TRUE(repaired && untouched);
      // The cases that write a level use 3, which the repair keeps. Those without one read as 0
      // and are raised to 1.
      const int level = item.find("\"lvl\":3") != std::string::npos ? 3 : 1;
      EXPECT_EQ(repaired->lvl, level);
      EXPECT_EQ(repaired->amountInStack, 2);
      if (isAmmo) {
        EXPECT_EQ(repaired->IType, ItemType::ExplosiveAmmo);
        // At level 3 the count is 9, at level 1 it is 3. The repaired count follows the level and
        // not the number that was in the file.
        EXPECT_EQ(std::dynamic_pointer_cast<AmmoItem>(repaired)->Stats.Count, 3 * level);  // a level's worth each
      } else {
        EXPECT_EQ(repaired->IType, ItemType::Pistol);
        EXPECT_EQ(repaired->IQuality, ItemQuality::uncommon);
        // All the stats are replaced, not just the bad one: a file with damage 4 to 6 and only a
        // wrong ReloadTime still comes back with 10 to 20.
        const WeaponStats& s = std::dynamic_pointer_cast<WeaponItem>(repaired)->Stats;
        EXPECT_EQ(s.MinDamage, 10);  // the template's numbers
        EXPECT_EQ(s.MaxDamage, 20);
        EXPECT_EQ(s.bulletCount, 12);
        EXPECT_FLOAT_EQ(s.shotReload, 0.25f);
        EXPECT_FLOAT_EQ(s.ReloadTime, 1.5f);
        EXPECT_GT(s.UpgradeAdd, 0);
      }
      // The sound item keeps its numbers as they were written.
      EXPECT_EQ(std::dynamic_pointer_cast<WeaponItem>(untouched)->Stats.bulletCount, 5);
      const std::string kind = isAmmo ? "ExplosiveAmmo" : "Pistol";
      // One warning for the damaged item and none for the sound one.
      EXPECT_EQ(console.Count(LogLevel::Warning), 1);
      EXPECT_TRUE(console.Contains(LogLevel::Warning, "the saved " + kind));
      EXPECT_TRUE(
          console.Contains(LogLevel::Warning, isAmmo && level == 3 ? "has Count -4 outside 0 to 30000" : c.warning));

      // Before the repaired record replaces the file, the file as read is kept beside it,
      // once, even when it was read twice (as a data version update does).
      SaveSystem::IsLoaded = false;
      SaveSystem::Load(true);
      // Loading, even twice, leaves the folder as it was. The copy is made by the first save, the
      // step that would overwrite the original.
      EXPECT_TRUE(CopiesBeforeRepair().empty());
      EXPECT_TRUE(SaveSystem::Save());
      // The second save must not add a copy: by then the file already holds the repaired record,
      // and the count below has to stay at one.
      EXPECT_TRUE(SaveSystem::Save());
      const auto copies = CopiesBeforeRepair();
      ASSERT_EQ(copies.size(), 1u);
      std::string kept, error;
      ASSERT_TRUE(FileAccess::ReadText(copies[0], kept, error));
      EXPECT_EQ(kept, text);
      EXPECT_NE(ReadFile(), text);
      EXPECT_TRUE(console.Contains(LogLevel::Warning, "is kept as " + copies[0]));
    }
  }
}

// Repair takes its numbers from a template. Without one there is nothing to rebuild from, and the
// item stays in the inventory with its bad value instead of being dropped.
TEST_F(SaveFileTest, AnItemWithoutATemplateIsReportedAndKeptAsRead) {
  ItemTemplates::Install(ItemType::Rifle, nullptr);  // and no catalogue to fall back on
  WriteFile(R"({"$type":"SaveSystem+SaveObject, Holdvane","Persistent_weapons":{"$values":[)"
            R"({"$type":"Items.WeaponItem, Holdvane","IType":3,"lvl":2,"ID":6,"Stats":{"bulletCount":-1}}]}})");
  SaveSystem::Load(false);
  ASSERT_TRUE(SaveSystem::IsLoaded);
  const auto rifle = std::dynamic_pointer_cast<WeaponItem>(Inventory::GetItemList()->at(0));
  ASSERT_NE(rifle, nullptr);
  EXPECT_EQ(rifle->Stats.bulletCount, -1);
  EXPECT_TRUE(console.Contains(LogLevel::Warning, "the saved Rifle (common, level 2, ID 6) has bulletCount -1"));
  EXPECT_TRUE(console.Contains(LogLevel::Warning, "no template, so it is kept as read"));
  EXPECT_TRUE(SaveSystem::Save());
  EXPECT_TRUE(CopiesBeforeRepair().empty());  // nothing was changed, nothing to keep
}

// Covers the order of steps inside Save: the copy comes first, and if it fails the original must
// stay in place, as it is then the only record of the values before the repair.
TEST_F(SaveFileTest, ARepairedFileIsNotReplacedWhenItsCopyCannotBeKept) {
  const std::string text = R"({"$type":"SaveSystem+SaveObject, Holdvane","Persistent_weapons":{"$values":[)"
                           R"({"$type":"Items.WeaponItem, Holdvane","IType":1,"lvl":2,"Stats":{"bulletCount":-1}}]}})";
  WriteFile(text);
  SaveSystem::Load(false);
  ASSERT_TRUE(SaveSystem::IsLoaded);
  // Folders in the way of every name the copy could take in the next seconds.
  const std::time_t now = std::time(nullptr);
  // A folder already standing at a name keeps a file from being created there. The names carry the
  // UTC time to the second, so five are blocked: a start at 12:00:00 covers up to 12:00:04, and
  // the save below has to fall within that time. The format has to match the one SaveSystem uses
  // for its copies.
  for (std::time_t t = now; t < now + 5; ++t) {
    std::tm parts{};
    gmtime_r(&t, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    fs::create_directories(SaveSystem::FilePath() + ".before-repair-" + stamp);
  }
  console.Clear();
  // False means that nothing was written. The next check confirms that the file still has its
  // unrepaired bytes.
  EXPECT_FALSE(SaveSystem::Save());
  EXPECT_EQ(ReadFile(), text);
  EXPECT_EQ(console.Count(LogLevel::Error), 1);
  EXPECT_TRUE(console.Contains(LogLevel::Error, "before its items were repaired, could not be kept"));
}

// There is no Load here, so Save itself has to find out that the file on disk is unreadable and
// set it aside before writing over it.
TEST_F(SaveFileTest, AWriteBeforeAnyReadNeverReplacesAnUnreadableFile) {
  WriteFile("{broken");
  Inventory::StartUp();
  SaveSystem::Save();
  ASSERT_EQ(CorruptCopies().size(), 1u);
  EXPECT_NE(ReadFile().find("SaveSystem+SaveObject"), std::string::npos);
  // Cleared saves hold null: no record, nothing kept aside, a fresh start next time.
  SaveSystem::Clear();
  EXPECT_EQ(ReadFile(), "null");
  NextProcess();
  SaveSystem::Load(false);
  EXPECT_FALSE(SaveSystem::IsLoaded);
  // Still the one copy from the broken file: the "null" left by Clear was not taken for damage.
  EXPECT_EQ(CorruptCopies().size(), 1u);
}

TEST_F(SaveFileTest, SaveReturnsItsOutcomeAndLogsAFailureOnce) {
  Inventory::StartUp();
  EXPECT_TRUE(SaveSystem::Save());
  EXPECT_FALSE(SaveSystem::LastSaveFailed());
  EXPECT_EQ(console.Count(LogLevel::Error), 0);
  // The data folder replaced by a file: nothing can be written there.
  fs::remove_all(folder);
  { std::ofstream(folder) << "not a folder"; }
  // The stream above is a temporary that closes at the end of its statement, so the file is
  // already in the folder's place when this save runs.
  EXPECT_FALSE(SaveSystem::Save());
  EXPECT_TRUE(SaveSystem::LastSaveFailed());  // what the program's exit code reports
  EXPECT_EQ(console.Count(LogLevel::Error), 1);
  EXPECT_TRUE(console.Contains(LogLevel::Error, "SaveSystem Save: progress not saved: "));
  // Has to go first, as a folder cannot be created at a path where a file stands.
  fs::remove(folder);
  // Only the last save counts: a later one that works clears the failure.
  fs::create_directories(folder);
  EXPECT_TRUE(SaveSystem::Save());
  EXPECT_FALSE(SaveSystem::LastSaveFailed());
}

// Empty text and "null" both give no object without logging, as ordinary signs that nothing is
// stored. Only broken text is an error, and the message quotes it.
TEST_F(SaveFileTest, DeserializeObjectReportsAndGivesNothing) {
  EXPECT_FALSE(SaveSystem::DeserializeObject<SaveObject>("").has_value());
  EXPECT_FALSE(SaveSystem::DeserializeObject<SaveObject>("null").has_value());
  EXPECT_EQ(console.Count(LogLevel::Error), 0);
  EXPECT_FALSE(SaveSystem::DeserializeObject<SaveObject>("{\"x\":").has_value());
  EXPECT_TRUE(console.Contains(LogLevel::Error, "DeserializeObject {\"x\": / "));
}

// The report is built from the files in the folder it is given, so the progress is saved first. It
// is a reading tool: the rest of the test damages the files and checks that each failure is
// reported and the bytes stay as they were.
TEST_F(SaveFileTest, PrintedReportShowsTheStoredProgressAndChangesNothing) {
  Inventory::StartUp();
  Inventory::AddCoins(77);
  SaveSystem::SetMaxStage(3);
  SaveSystem::IsNotFirstEntry = true;
  SaveSystem::Save();
  const std::string saved = ReadFile();
  std::string text, error;
  ASSERT_TRUE(SaveReport::Build(folder, text, error)) << error;
  const auto report = nlohmann::json::parse(text);
  EXPECT_EQ(report["save"]["coins"], 77);
  EXPECT_EQ(report["save"]["bestStage"], 3);
  EXPECT_EQ(report["save"]["isNotFirstEntry"], true);
  // The report gives kinds, qualities and features by name, where the save file holds numbers.
  EXPECT_EQ(report["save"]["items"][0]["kind"], "Pistol");
  EXPECT_EQ(report["save"]["items"][0]["quality"], "common");
  EXPECT_EQ(report["save"]["items"][0]["equipped"], true);
  EXPECT_EQ(report["save"]["items"][0]["stats"]["bulletCount"], 12);
  EXPECT_EQ(report["save"]["items"][0]["availableFeatures"][0]["feature"], "PassWeapAddCritChance");
  // With no run stored, the member is present and null.
  EXPECT_TRUE(report["snapshot"].is_null());

  // A run snapshot that cannot be read fails the report too, and stays where it is.
  const std::string prefs = FileAccess::Join(folder, Prefs::kFileName);
  // Goes straight into the preferences file, past Prefs. The snapshot is JSON text inside a JSON
  // string, hence the escaped quotes. Both layers parse, and what makes it unreadable is the list
  // where Temp_stage needs a number.
  const std::string damagedSnapshot = R"({"TempSaveLocationData": "{\"Temp_stage\": []}"})";
  ASSERT_TRUE(FileAccess::WriteTextAtomic(prefs, damagedSnapshot, error));
  EXPECT_FALSE(SaveReport::Build(folder, text, error));
  EXPECT_NE(error.find("run snapshot"), std::string::npos) << error;
  std::string kept;
  ASSERT_TRUE(FileAccess::ReadText(prefs, kept, error));
  EXPECT_EQ(kept, damagedSnapshot);

  // The snapshot is still damaged at this point, yet the error has to name the save file.
  WriteFile("{\"$type\":7}");
  EXPECT_FALSE(SaveReport::Build(folder, text, error));
  EXPECT_NE(error.find("saveFile.json"), std::string::npos);
  // Load would have set such a file aside. The report must not, so no copy appears and the next
  // check finds the file unchanged.
  EXPECT_TRUE(CorruptCopies().empty());
  EXPECT_EQ(ReadFile(), "{\"$type\":7}");

  // A file named as the data folder is refused, not read as an empty folder.
  EXPECT_FALSE(SaveReport::Build(SaveSystem::FilePath(), text, error));
  EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
  (void)saved;
}

}  // namespace

namespace {

// A save whose first-entry flag is false or missing but that holds progress is never reset as
// a first start: it is kept, with a warning, and the flag is set. Only a save with nothing in
// it starts afresh.
TEST_F(SaveFileTest, ASaveWithProgressIsNeverResetAsAFirstStart) {
  // The coins and the revolver are checked only where the save is kept, so their values in a fresh
  // case are not used.
  struct Case {
    const char* name;
    std::string members;  // of the record, besides its type
    bool fresh;           // a first start
    int coins;
    bool revolver;  // the saved revolver is kept
  };
  const std::string revolver =
      R"("Persistent_weapons":{"$values":[{"$type":"Items.WeaponItem, Holdvane","IType":0,"ID":41,"lvl":2,)"
      R"("amountInStack":3,"Stats":{"MinDamage":3,"MaxDamage":4,"bulletCount":5,"shotReload":0.5}}]})";
  // The last case shows where progress begins: a best stage of 3 without items or coins still
  // counts as a first start.
  const Case cases[] = {
      {"items, flag missing", revolver, false, 0, true},
      {"items, flag false", revolver + R"(,"IsNotFirstEntry":false)", false, 0, true},
      {"coins only", R"("PersistentGoldAmount":250)", false, 250, false},
      {"nothing", R"("MaxStage":3)", true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextProcess();
    fs::remove_all(folder);
    fs::create_directories(folder);
    console.Clear();
    WriteFile(R"({"$type":"SaveSystem+SaveObject, Holdvane",)" + c.members + "}");
    SaveSystem::Load(false);
    ASSERT_TRUE(SaveSystem::IsLoaded);
    EXPECT_EQ(SaveSystem::FirstStart(), c.fresh);
    EXPECT_EQ(console.Contains(LogLevel::Warning, "it is kept as it is and marked"), !c.fresh);
    std::optional<SaveObject> saved;
    std::string error;
    // Reads the file back instead of looking at memory, which shows that the flag was stored and
    // will hold at the next start. That goes for the fresh case as well.
    ASSERT_TRUE(SaveSystem::Inspect(SaveSystem::FilePath(), saved, error)) << error;
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->IsNotFirstEntry);
    // A fresh start has written the starting inventory over the old content, so the checks on kept
    // items and coins do not apply.
    if (c.fresh) continue;
    EXPECT_EQ(saved->PersistentGoldAmount, c.coins);
    if (!c.revolver) continue;
    ASSERT_TRUE(saved->Persistent_weapons);
    ASSERT_EQ(saved->Persistent_weapons->size(), 1u) << "the revolver is kept, no pistol replaces it";
    EXPECT_EQ(saved->Persistent_weapons->front()->ID, 41);
    EXPECT_EQ(saved->Persistent_weapons->front()->amountInStack, 3);
  }
}

// One item with a level, maximum or stack far outside its bounds costs that item its
// counters and stats, repaired within bounds, never the rest of the save; the file as read
// is kept beside it.
TEST_F(SaveFileTest, AnItemsOutOfRangeCountersAreRepairedAndTheRestKept) {
  // lvl, maxLvl and stack are the values expected after the repair, not those in the file.
  struct Case {
    const char* members;
    int lvl, maxLvl, stack;
    const char* warning;
  };
  // The level is held within 1 to 100000 and also under the item's own maximum: 2147483647 with
  // MaxLvl 5 becomes 5. Without a MaxLvl that reads as 0, which does not cap, so 1000000000
  // becomes 100000. The stack is held within 0 to 1000000, so -3 becomes 0.
  const Case cases[] = {
      {R"("lvl":2147483647,"MaxLvl":5,"amountInStack":2)", 5, 5, 2, "has lvl 2147483647 outside 1 to 100000"},
      {R"("lvl":1000000000,"amountInStack":2)", 100000, 0, 2, "has lvl 1000000000 outside"},
      {R"("lvl":-5,"MaxLvl":5,"amountInStack":2)", 1, 5, 2, "has lvl -5 below 1; its level is raised to 1"},
      {R"("lvl":3,"MaxLvl":2147483647,"amountInStack":2)", 3, 100000, 2, "has MaxLvl 2147483647 outside"},
      {R"("lvl":3,"MaxLvl":5,"amountInStack":2147483647)", 3, 5, 1000000,
       "has amountInStack 2147483647 outside 0 to 1000000"},
      {R"("lvl":3,"MaxLvl":5,"amountInStack":1000000000)", 3, 5, 1000000, "its stack to 1000000"},
      {R"("lvl":3,"MaxLvl":5,"amountInStack":-3)", 3, 5, 0, "has amountInStack -3 outside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.members);
    NextProcess();
    fs::remove_all(folder);
    fs::create_directories(folder);
    console.Clear();
    // The damaged Pistol has no Stats at all, and missing numbers such as bulletCount are out of
    // bounds too. The warning looked for below is still the one about the counter.
    const std::string text =
        R"({"$type":"SaveSystem+SaveObject, Holdvane","PersistentGoldAmount":500,"IsNotFirstEntry":true,)"
        R"("Persistent_weapons":{"$values":[)"
        R"({"$type":"Items.WeaponItem, Holdvane","IType":0,"ID":41,"lvl":2,"Stats":{"MinDamage":3,"MaxDamage":4,)"
        R"("bulletCount":5,"shotReload":0.5}},{"$type":"Items.WeaponItem, Holdvane","IType":1,"IQuality":1,"ID":40,)" +
        std::string(c.members) + "}]}}";
    WriteFile(text);
    SaveSystem::Load(false);
    ASSERT_TRUE(SaveSystem::IsLoaded) << "the save is read, not set aside";
    // These numbers all fit an int, so the text itself reads without error. Setting the whole file
    // aside would cost the player the 500 coins and the sound item.
    EXPECT_TRUE(CorruptCopies().empty());
    EXPECT_EQ(Inventory::GetAllCoins(), 500);
    std::shared_ptr<IItem> repaired, untouched;
    for (const auto& i : *Inventory::GetItemList()) (i->ID == 40 ? repaired : untouched) = i;
    ASSERT_TRUE(repaired && untouched);
    EXPECT_EQ(repaired->lvl, c.lvl);
    EXPECT_EQ(repaired->MaxLvl, c.maxLvl);
    EXPECT_EQ(repaired->amountInStack, c.stack);
    std::string reason;
    // Runs the bounds check over the whole repaired item, so its stats have to be valid as well as
    // the three counters compared above.
    EXPECT_TRUE(ItemBounds::Check(*repaired, reason)) << reason;
    EXPECT_EQ(std::dynamic_pointer_cast<WeaponItem>(untouched)->Stats.bulletCount, 5);
    EXPECT_TRUE(console.Contains(LogLevel::Warning, c.warning));
    EXPECT_TRUE(SaveSystem::Save());
    const auto copies = CopiesBeforeRepair();
    ASSERT_EQ(copies.size(), 1u);
    std::string kept, error;
    ASSERT_TRUE(FileAccess::ReadText(copies[0], kept, error));
    // The copy holds the counters as they were in the file, so the values the repair cut down can
    // still be looked up.
    EXPECT_EQ(kept, text);
  }
}

}  // namespace
