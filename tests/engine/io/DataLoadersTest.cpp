#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ads/AdSettings.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipSynthesizer.h"
#include "engine/core/Console.h"
#include "engine/loc/StringTable.h"
#include "engine/loc/Variables.h"
#include "engine/physics/PhysicsLayers.h"
#include "tests/support/HeadlessGame.h"

namespace {

// Every loader reads its text through the bounded reader: a text nested far deeper than any
// data file, or one holding a NUL byte (which the JSON parser alone would take for the end
// of the text, reading the part before it as the whole file), is refused with the loader's
// own message and its safe substitute.
TEST(DataLoadersTest, EveryLoaderRefusesDamagedTextWithItsMessage) {
  HeadlessGame game;
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string nul = std::string("{\"a\": 1}\0", 9);
  struct Loader {
    const char* name;
    std::function<bool(const std::string&, std::string&)> load;  // true: the data was taken
    const char* message;                                         // in the error or in the log
  };
  const Loader loaders[] = {
      {"ad settings",
       [](const std::string& text, std::string&) { return AdSettings::Parse(text, "Ads.json").density != 1.0; },
       "Ads.json is not a JSON object"},
      {"physics layers",
       [](const std::string& text, std::string&) { return PhysicsLayers::LoadFromText(text, "Layers.json"); },
       "Layers.json is not a JSON object"},
      {"audio mixer",
       [](const std::string& text, std::string& error) { return AudioMixer::FromJsonText(text, error) != nullptr; },
       "not a JSON object"},
      {"clip synthesiser",
       [](const std::string& text, std::string& error) {
         return ClipSynthesizer::Build(text, "Shot", error) != nullptr;
       },
       "not a JSON object"},
      {"string table",
       [](const std::string& text, std::string& error) {
         return StringTable::Parse(text, "UI", "en", "UI.json", error).has_value();
       },
       "UI.json"},
      {"variables",
       [](const std::string& text, std::string&) {
         return VariablesGroup::FromJson(text, "Variables.json")->Find("a") != nullptr;
       },
       "Variables.json is not a JSON object"},
  };
  for (const Loader& loader : loaders) {
    for (const std::string* text : {&deep, &nul}) {
      SCOPED_TRACE(std::string(loader.name) + (text == &deep ? ", deep" : ", NUL byte"));
      ConsoleCapture capture;
      std::string error;
      EXPECT_FALSE(loader.load(*text, error));
      bool said = error.find(loader.message) != std::string::npos;
      for (const auto& line : capture.Lines()) said = said || line.text.find(loader.message) != std::string::npos;
      EXPECT_TRUE(said) << error;
    }
  }
  PhysicsLayers::LoadFromFile(PhysicsLayers::DefaultPath());
}

}  // namespace
