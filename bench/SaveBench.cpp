// Writing and reading the save file for an inventory of 1 000 items: the text alone, and
// the whole save point (record, text, atomic write) and start-up load (read, parse, install);
// and reading a text at the size limit made of unknown members; a start with a save of many
// entries.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchStart.h"
#include "engine/core/Console.h"
#include "engine/core/Random.h"
#include "engine/io/FileAccess.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "game/items/Inventory.h"
#include "game/items/ItemFabrica.h"
#include "game/persistence/SaveJson.h"
#include "game/persistence/SaveSystem.h"

namespace {

constexpr int kItems = 1000;

// A mixed inventory as a long-played save holds: every kind, every quality, many levels.
std::shared_ptr<ItemList> MakeItems() {
  Random::Seed(3);
  const ItemType kinds[] = {ItemType::Revolver,      ItemType::Pistol,        ItemType::Butcher,
                            ItemType::Rifle,         ItemType::Crusher,       ItemType::Eagle,
                            ItemType::MK1,           ItemType::Saboteur,      ItemType::BrainOut,
                            ItemType::ExpansiveAmmo, ItemType::ExplosiveAmmo, ItemType::IncendiaryAmmo,
                            ItemType::RicochetAmmo};
  auto items = std::make_shared<ItemList>();
  for (int i = 0; i < kItems; ++i) {
    const ItemType kind = kinds[i % 13];
    const auto quality = static_cast<ItemQuality>((i / 13) % 5);
    auto item = ItemFabrica::Create<IItem>(kind, quality, 1 + i % 25);
    item->ID = item->IdentityHash();
    item->amountInStack = 1 + i % 3;
    items->push_back(item);
  }
  return items;
}

SaveObject MakeRecord() {
  SaveObject record;
  record.Persistent_weapons = MakeItems();
  record.PersistentGoldAmount = 123456;
  record.MaxStage = 60;
  record.IsNotFirstEntry = true;
  record.Version = 4;
  return record;
}

void BM_WriteSaveText(benchmark::State& state) {
  ConsoleCapture quiet;
  const SaveObject record = MakeRecord();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = SaveJson::Write(record);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteSaveText)->Unit(benchmark::kMillisecond);

// Reads the text into a fresh record once per iteration.
void ReadEachIteration(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    SaveObject record;
    std::string error;
    const auto result = SaveJson::Read(text, record, error, SaveSystem::SerializerSettingsFull);
    if (result != SaveJson::ReadResult::Record) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(record);
  }
}

void BM_ReadSaveText(benchmark::State& state) {
  ConsoleCapture quiet;
  const std::string text = SaveJson::Write(MakeRecord());
  ReadEachIteration(state, text);
}
BENCHMARK(BM_ReadSaveText)->Unit(benchmark::kMillisecond);

// A text at the size limit (8 MiB) that is almost all one member no class has: it is
// dropped while parsing, so the read costs the parse and little memory.
void BM_ReadSaveOfUnknownMembers(benchmark::State& state) {
  ConsoleCapture quiet;
  std::string text = R"({"$type":"SaveSystem+SaveObject, Holdvane","PersistentGoldAmount":3,"Junk":[)";
  const std::string unit = R"({"a":[0,1],"b":{}},)";
  while (text.size() + unit.size() + 2 <= SaveSystem::SerializerSettingsFull.maxTextBytes) text += unit;
  text.back() = ']';
  text += '}';
  ReadEachIteration(state, text);
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadSaveOfUnknownMembers)->Unit(benchmark::kMillisecond);

// The save point and the start-up load through the data folder.
class SaveFolder : public benchmark::Fixture {
 public:
  void SetUp(const benchmark::State&) override {
    quiet_ = std::make_unique<ConsoleCapture>();
    folder_ = (std::filesystem::temp_directory_path() / "holdvane-save-bench").string();
    std::filesystem::remove_all(folder_);
    StartBench(3, folder_);
    Inventory::StartUp();
    *Inventory::weaponItemList = *MakeItems();
    SaveSystem::IsNotFirstEntry = true;
    SaveSystem::Save();
  }
  void TearDown(const benchmark::State&) override {
    EndBench();
    std::filesystem::remove_all(folder_);
    quiet_.reset();
  }

 private:
  std::string folder_;
  std::unique_ptr<ConsoleCapture> quiet_;
};

BENCHMARK_DEFINE_F(SaveFolder, SaveToDisk)(benchmark::State& state) {
  for (auto _ : state) SaveSystem::Save();
}
BENCHMARK_REGISTER_F(SaveFolder, SaveToDisk)->Unit(benchmark::kMillisecond);

BENCHMARK_DEFINE_F(SaveFolder, LoadFromDisk)(benchmark::State& state) {
  for (auto _ : state) {
    SaveSystem::IsLoaded = false;
    SaveSystem::Load(false);
    if (!SaveSystem::IsLoaded) state.SkipWithError("the save did not load");
  }
  state.counters["items"] = static_cast<double>(Inventory::GetItemList()->size());
}
BENCHMARK_REGISTER_F(SaveFolder, LoadFromDisk)->Unit(benchmark::kMillisecond);

// The start of a returning player whose save holds `entries` items: the save read and the menu
// (its inventory page with it) opened and run for one second. The menu builds the grid's slots
// near the view only, so the time grows with the text to read, not with the slots.
void BM_StartWithSaveOfEntries(benchmark::State& state) {
  ConsoleCapture quiet;
  const std::string folder = (std::filesystem::temp_directory_path() / "holdvane-start-bench").string();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::string text = R"({"$type":"SaveSystem+SaveObject, Holdvane","PersistentGoldAmount":100,"MaxStage":7,)"
                     R"("IsNotFirstEntry":true,"Version":1,"Persistent_weapons":{"$values":[)";
  for (int i = 0; i < state.range(0); ++i) {
    text += (i > 0 ? "," : "") + std::string(R"({"$type":"Items.WeaponItem, Holdvane","ID":)") +
            std::to_string(1000 + i) + R"(,"Stats":{"MaxDamage":20,"bulletCount":12,"shotReload":0.25},"lvl":1})";
  }
  text += "]}}";
  std::string error;
  if (!FileAccess::WriteTextAtomic(folder + "/saveFile.json", text, error)) state.SkipWithError(error.c_str());
  for (auto _ : state) {
    StartBench(3, folder);
    SaveSystem::Load(false);
    SceneManager::LoadSceneNow("Menu");
    for (int i = 0; i < 30; ++i) Engine::Tick(1.0 / 30.0);
    state.counters["items"] = static_cast<double>(Inventory::GetItemList()->size());
    EndBench();
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StartWithSaveOfEntries)->Arg(5000)->Arg(60000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
