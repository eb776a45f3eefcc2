/*
 * Checks how sounds described in JSON become sample data, and how the library loads and caches
 * them. The first test builds the shipped descriptions and measures length, peak and ending. The
 * next feeds the synthesizer faulty text and looks for the fault in the error string. The last
 * gives the library a temporary assets folder, so that cache hits, missing files and damaged files
 * can be told apart.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/ClipSynthesizer.h"
#include "engine/core/Console.h"

TEST(ClipSynthesizer, EveryShippedSoundIsShortPeaksAtItsLevelAndRepeatsExactly) {
  const std::filesystem::path folder = std::filesystem::path(AudioClipLibrary::AssetsRoot()) / "Audio" / "Sounds";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    ++count;
    const std::string name = entry.path().stem().string();
    auto clip = AudioClipLibrary::Load("Audio/Sounds/" + name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->name(), name);
    EXPECT_GT(clip->length(), 0.05f) << name;
    EXPECT_LE(clip->length(), 1.2f) << name;
    // -3 dB is a peak of about 0.708 of full scale. The common level keeps the shipped sounds
    // comparable before any mixer volume is applied.
    EXPECT_NEAR(20.0f * std::log10(clip->Peak()), -3.0f, 0.05f) << name;
    // A last sample away from zero would be an audible jump when the voice stops.
    EXPECT_LT(std::fabs(clip->data().back()), 1e-3f) << name << " ends with a click";
  }
  // An empty folder would run no checks at all and pass, so a minimum number of files is required.
  EXPECT_GE(count, 15);

  std::ifstream in(folder / "RifleShot.json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  // The same text is built twice under different names. Equal samples show that neither the name
  // nor an earlier build influences the result, not even where noise is used.
  auto a = ClipSynthesizer::Build(text, "a", error);
  auto b = ClipSynthesizer::Build(text, "b", error);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->data(), b->data());
}

// Each row pairs one faulty description with a word its error must contain, so that whoever wrote
// the description can find the mistake. For an unknown filter type the word is a valid choice,
// lowpass.
TEST(ClipSynthesizer, BadDescriptionsNameTheFault) {
  struct Case {
    const char* text;
    const char* mentions;
  } cases[] = {
      {"not json", "JSON"},
      {R"({"layers": []})", "layers"},
      {R"({"layers": [{"type": "bell"}]})", "type"},
      {R"({"layers": [{"type": "noise", "envelope": {"decay": -1}}]})", "decay"},
      {R"({"layers": [{"type": "voice", "vowels": ["y"]}]})", "vowel"},
      {R"({"layers": [{"type": "noise", "filter": {"type": "comb"}}]})", "lowpass"},
      {R"({"peakDb": 6, "layers": [{"type": "tone"}]})", "peakDb"},
      {R"({"layers": [{"type": "tone", "freq": {"from": 0}}]})", "freq"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ClipSynthesizer::Build(c.text, "x", error)) << c.text;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " -> " << error;
  }
  // Thousands of ten-second layers would need gigabytes while mixing.
  std::string many = R"({"layers": [)";
  // Each layer is valid alone, so only their number can be the reason for the refusal. The comma
  // goes before every layer but the first.
  for (int i = 0; i < 2000; ++i) many += std::string(i > 0 ? "," : "") + R"({"type": "noise", "start": 9})";
  many += "]}";
  std::string error;
  EXPECT_FALSE(ClipSynthesizer::Build(many, "x", error));
  EXPECT_NE(error.find("at most 64 layers"), std::string::npos) << error;
}

TEST(AudioClipLibrary, CachesClipsAndReportsDamagedFiles) {
  const auto root =
      std::filesystem::temp_directory_path() / ("holdvane_audio_library_test-" + std::to_string(::getpid()));
  // The process id in the folder's name keeps test runs going on at the same time out of each
  // other's files.
  std::filesystem::create_directories(root / "Audio" / "Sounds");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // library reads it.
  std::ofstream(root / "Audio" / "Sounds" / "Good.json") << R"({"layers": [{"type": "tone", "freq": 440}]})";
  std::ofstream(root / "Audio" / "Sounds" / "Broken.json") << R"({"layers": [{"type": )";
  AudioClipLibrary::SetAssetsRoot(root.string());

  ConsoleCapture capture;
  // The build count runs on from earlier tests, so only its increase can be checked.
  const int before = AudioClipLibrary::BuildCount();
  auto first = AudioClipLibrary::Load("Audio/Sounds/Good");
  EXPECT_EQ(AudioClipLibrary::Load("Audio/Sounds/Good"), first);
  EXPECT_EQ(AudioClipLibrary::BuildCount(), before + 1);
  // A missing file gives null without a log line, and a damaged one gives null with a warning. The
  // empty log therefore has to be checked before Broken is loaded.
  EXPECT_FALSE(AudioClipLibrary::Load("Audio/Sounds/Missing"));
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_FALSE(AudioClipLibrary::Load("Audio/Sounds/Broken"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Broken.json"));

  AudioClipLibrary::SetAssetsRoot("");
  std::filesystem::remove_all(root);
}
