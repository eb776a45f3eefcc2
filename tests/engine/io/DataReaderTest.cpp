#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Console.h"
#include "engine/core/LogRateLimit.h"
#include "engine/io/DataReader.h"
#include "engine/io/FileAccess.h"
#include "tests/engine/resources/TempFolder.h"

namespace {

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A data file is refused past its size or nesting limit, or when it is not JSON, with a
// reason that names the file; within the limits it is read as written.
TEST(DataReaderFile, ReadsWithinTheLimitsAndNamesTheFileOtherwise) {
  TempFolder folder;
  struct Case {
    const char* what;
    std::string text;  // "" with missing: no file
    bool missing;
    DataLimits limits;
    const char* reason;  // "" when it reads
  };
  const DataLimits small{64, 4};
  const Case cases[] = {
      {"within both", R"({"a": [[1]]})", false, small, ""},
      {"exactly at the size", std::string(R"({"a": ")") + std::string(55, 'x') + "\"}", false, small, ""},
      {"one byte past the size", std::string(R"({"a": ")") + std::string(56, 'x') + "\"}", false, small,
       "larger than the limit of 64 bytes"},
      {"at the depth", "[[[[1]]]]", false, small, ""},
      {"one level past the depth", "[[[[[1]]]]]", false, small, "nests deeper than 4 levels"},
      {"100 000 levels", Nested(100000), false, DataLimits{}, "nests deeper than 32 levels"},
      {"20 MB", std::string(20 << 20, ' '), false, DataLimits{}, "larger than the limit of 1048576 bytes"},
      {"a NUL byte", std::string("{\"a\": 1}\0junk", 13), false, small, "a NUL byte at byte 8"},
      {"not JSON", "{\"a\": 1,,}", false, small, "is not valid JSON"},
      {"missing", "", true, small, "cannot open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder.File("data.json");
    std::string error;
    if (c.missing) {
      ASSERT_TRUE(FileAccess::Remove(path, error));
    } else {
      ASSERT_TRUE(FileAccess::WriteTextAtomic(path, c.text, error)) << error;
    }
    nlohmann::json data = 5;
    const bool read = DataReader::ReadFile(path, data, error, c.limits);
    if (std::string(c.reason).empty()) {
      EXPECT_TRUE(read) << error;
      EXPECT_FALSE(data.is_null());
    } else {
      EXPECT_FALSE(read);
      EXPECT_TRUE(data.is_null());
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
      EXPECT_NE(error.find(path), std::string::npos) << error;
      EXPECT_EQ(error.find('\n'), std::string::npos);
    }
  }
}

// Open gives a reader that owns its file; a damaged one reads as empty, reported once.
TEST(DataReaderFile, OpenOwnsItsDataAndFallsBackOnDamage) {
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(FileAccess::WriteTextAtomic(folder.File("good.json"), R"({"speed": 2.5})", error));
  ASSERT_TRUE(FileAccess::WriteTextAtomic(folder.File("list.json"), "[1, 2]", error));
  ConsoleCapture capture;
  EXPECT_EQ(DataReader::Open(folder.File("good.json")).Float("speed", 1.0f), 2.5f);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
  DataReader list = DataReader::Open(folder.File("list.json"));
  EXPECT_EQ(list.Float("speed", 1.0f), 1.0f);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "the top level must be an object, not array"));
  DataReader missing = DataReader::Open(folder.File("missing.json"));
  EXPECT_EQ(missing.Float("speed", 1.0f, DataReader::Need::Required), 1.0f);
  EXPECT_EQ(capture.Count(LogLevel::Error), 3);
}

// Numbers beyond a float, points outside their box: reported with the file and field and
// replaced by the fallback; each field of a file is reported once however often it is read.
TEST(DataReaderFields, OutOfRangeValuesAreReportedOnceAndReplaced) {
  DataReader::ResetReports();
  const nlohmann::json data = nlohmann::json::parse(R"({
    "huge": 1e308, "at": [1e308, 0], "far": [50, 0], "near": [2, -1], "hp": 1e300, "tint": [1e300, 0, 0]
  })");
  ConsoleCapture capture;
  for (int copy = 0; copy < 3; ++copy) {
    DataReader r(data, "assets/Settings/Stage.json");
    EXPECT_EQ(r.Float("huge", 1.0f), 1.0f);
    EXPECT_EQ(r.Vec2("at", {4, -1}), Vector2(4, -1));
    EXPECT_EQ(r.Vec2In("far", {4, -1}, {-10, -3}, {10, 3}), Vector2(4, -1));
    EXPECT_EQ(r.Vec2In("near", {4, -1}, {-10, -3}, {10, 3}), Vector2(2, -1));
    EXPECT_EQ(r.IntIn("hp", 2, 1, 1000), 2);
    EXPECT_EQ(r.Colour("tint", Color(0, 1, 0, 1)), Color(0, 1, 0, 1));
    EXPECT_EQ(r.Problems(), 5);
  }
  EXPECT_EQ(capture.Count(LogLevel::Error), 5);
  EXPECT_TRUE(capture.Contains(
      LogLevel::Error,
      "assets/Settings/Stage.json: field \"huge\": 1e+308 is beyond any number the game can use; using 1"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error,
                               "assets/Settings/Stage.json: field \"far\": [50, 0] is outside [-10, -3] … [10, 3]; "
                               "using [4, -1]"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error,
                               "field \"at\": [1e+308,0] holds a number beyond any the game can use; using [4, -1]"));
  // A new start reports them again.
  DataReader::ResetReports();
  DataReader(data, "assets/Settings/Stage.json").Float("huge", 1.0f);
  EXPECT_EQ(capture.Count(LogLevel::Error), 6);
}

// One line a second for each key; the next one says how many were held back.
TEST(LogRateLimitTest, OneLineASecondForEachKey) {
  LogRateLimit limit(1.0);
  struct Step {
    const char* key;
    double at;
    bool allowed;
    int heldBack;
  };
  const Step steps[] = {
      {"spawn", 0.0, true, 0}, {"spawn", 0.2, false, 0}, {"spawn", 0.9, false, 0}, {"other", 0.9, true, 0},
      {"spawn", 1.0, true, 2}, {"spawn", 1.5, false, 0}, {"spawn", 5.0, true, 1},  {"spawn", 6.5, true, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.key) + " at " + std::to_string(s.at));
    int heldBack = -1;
    EXPECT_EQ(limit.Allow(s.key, s.at, heldBack), s.allowed);
    EXPECT_EQ(heldBack, s.heldBack);
  }
}

TEST(LogRateLimitTest, ConsoleLimitedWritesTheFirstLineOfABurst) {
  Console::ResetLimits();
  ConsoleCapture capture;
  for (int i = 0; i < 100000; ++i) Console::Limited(LogLevel::Error, "burst", "the same thing again");
  EXPECT_GE(capture.Count(LogLevel::Error), 1);
  EXPECT_LE(capture.Count(LogLevel::Error), 3);  // the loop may cross a second or two on a slow machine
  EXPECT_EQ(capture.Lines().front().text, "the same thing again");
}

}  // namespace
