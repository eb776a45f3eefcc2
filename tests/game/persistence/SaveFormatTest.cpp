#include <gtest/gtest.h>

#include <string>

#include "engine/io/FileAccess.h"
#include "engine/resources/Resources.h"
#include "game/persistence/SaveJson.h"

namespace {

// The source tree's folders beside the assets.
std::string SourcePath(const std::string& relative) { return Resources::AssetsFolder() + "/../" + relative; }

std::string Slurp(const std::string& path) {
  std::string text, error;
  EXPECT_TRUE(FileAccess::ReadText(path, text, error)) << error;
  return text;
}

template <class Record>
std::string Rewritten(const std::string& text) {
  Record record;
  std::string error;
  EXPECT_EQ(SaveJson::Read(text, record, error, {}), SaveJson::ReadResult::Record) << error;
  return SaveJson::Write(record);
}

// Every save and snapshot fixture that reads is written back to exactly the bytes the
// format has always had: the file itself for the ones the game wrote, the recorded text for
// the hand-made ones (unknown members dropped, defaults left out, members in the game's order).
TEST(SaveFormatTest, EveryFixtureIsWrittenByteForByteAsBefore) {
  struct Case {
    const char* input;
    const char* written;  // null: the input itself
    bool snapshot;
  };
  const Case cases[] = {
      {"tests/game/persistence/format/every-member-save.json",
       "tests/game/persistence/format/every-member-save.written.json", false},
      {"tests/game/persistence/format/every-member-snapshot.json",
       "tests/game/persistence/format/every-member-snapshot.written.json", true},
      {"fuzz/corpus/empty-save.json", nullptr, false},
      {"fuzz/corpus/save-two-items.json", nullptr, false},
      {"fuzz/corpus/snapshot-stage2.json", "tests/game/persistence/format/snapshot-stage2.written.json", true},
      {"tests/game/persistence/data/out-of-bounds-items/saveFile.json",
       "tests/game/persistence/format/out-of-bounds-items.written.json", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const std::string input = Slurp(SourcePath(c.input));
    ASSERT_FALSE(input.empty());
    const std::string expected = c.written == nullptr ? input : Slurp(SourcePath(c.written));
    EXPECT_EQ(c.snapshot ? Rewritten<TempSaveObject>(input) : Rewritten<SaveObject>(input), expected);
  }
}

}  // namespace
