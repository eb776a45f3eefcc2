// Opening the preference store at start-up: a real store, and the hostile files a start
// must refuse cheaply (a 60 MB file, 200 KB of nested arrays); and one atomic write of a
// real store (temporary file, sync, rename, folder sync).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Console.h"
#include "engine/io/FileAccess.h"
#include "engine/prefs/Prefs.h"

namespace {

std::string RealStore() {
  return "{\n  \"SoundVolume\": 0.7,\n  \"TempSaveLocationData\": \"" + std::string(20000, 'x') + "\"\n}\n";
}

std::string DeepStore() { return "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}"; }

std::string HugeStore() { return "{\"a\": \"" + std::string(std::size_t{60} << 20, 'x') + "\"}"; }

// A data folder holding one prefs.json; each iteration opens the store, then puts a file
// that was set aside back in place (a rename, not timed).
void OpenStore(benchmark::State& state, const std::string& text) {
  ConsoleCapture quiet;
  const std::string folder = (std::filesystem::temp_directory_path() / "holdvane-prefs-bench").string();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string path = FileAccess::Join(folder, Prefs::kFileName);
  std::string error;
  if (!FileAccess::WriteTextAtomic(path, text, error)) state.SkipWithError(error.c_str());
  for (auto _ : state) {
    Prefs::Open(folder);
    benchmark::DoNotOptimize(Prefs::HasKey("SoundVolume"));
    state.PauseTiming();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
        std::filesystem::rename(entry.path(), path);
        break;
      }
    }
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  Prefs::OpenInMemory();
  std::filesystem::remove_all(folder);
}

void BM_PrefsOpenReal(benchmark::State& state) { OpenStore(state, RealStore()); }
BENCHMARK(BM_PrefsOpenReal)->Unit(benchmark::kMillisecond);

void BM_PrefsOpenDeep(benchmark::State& state) { OpenStore(state, DeepStore()); }
BENCHMARK(BM_PrefsOpenDeep)->Unit(benchmark::kMillisecond);

void BM_PrefsOpenHuge(benchmark::State& state) { OpenStore(state, HugeStore()); }
BENCHMARK(BM_PrefsOpenHuge)->Unit(benchmark::kMillisecond);

void BM_PrefsSaveReal(benchmark::State& state) {
  ConsoleCapture quiet;
  const std::string folder = (std::filesystem::temp_directory_path() / "holdvane-prefs-bench").string();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  Prefs::Open(folder);
  int n = 0;
  for (auto _ : state) {
    Prefs::SetString("TempSaveLocationData", std::string(20000, static_cast<char>('a' + n++ % 26)));
    if (!Prefs::Save()) state.SkipWithError("not saved");
  }
  Prefs::OpenInMemory();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PrefsSaveReal)->Unit(benchmark::kMillisecond);

}  // namespace
