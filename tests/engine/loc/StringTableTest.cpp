#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Console.h"
#include "engine/io/FileAccess.h"
#include "engine/loc/StringTable.h"
#include "engine/resources/Resources.h"

namespace {

// What the general JSON reader makes of the text: the entries with text values, or nothing
// when the text is not one JSON object.
std::optional<std::map<std::string, std::string>> Oracle(const std::string& text) {
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return std::nullopt;
  std::map<std::string, std::string> entries;
  for (const auto& [name, value] : root.items()) {
    if (value.is_string()) entries[name] = value.get<std::string>();
  }
  return entries;
}

std::map<std::string, std::string> Entries(const StringTable& table) {
  std::map<std::string, std::string> entries;
  for (const std::string& name : table.EntryNames()) entries[name] = *table.Find(name);
  return entries;
}

void ExpectSameAsOracle(const std::string& text, const std::string& source) {
  std::string error;
  const auto table = StringTable::Parse(text, "T", "en", source, error);
  const auto expected = Oracle(text);
  ASSERT_EQ(table.has_value(), expected.has_value()) << error;
  if (table) {
    EXPECT_EQ(Entries(*table), *expected);
  }
}

// A table reads to exactly what the general JSON reader gives, whether it takes the quick
// way (a flat object of texts) or falls back to the general one.
TEST(StringTableTest, ReadsExactlyWhatTheGeneralReaderGives) {
  ConsoleCapture quiet;
  const std::string cases[] = {
      "{}",
      " \r\n\t{ \"a\" : \"b\" , \"c\":\"\" }\n",
      R"({"a": "first", "a": "last"})",
      R"({"e": "\"\\\/\b\f\n\r\t\u0041\u00e9\u20AC\ud83d\ude00\u0000x"})",
      "{\"ru\": \"Привет ∞ 😀\", \"\u00e9\": \"key\"}",
      "\xEF\xBB\xBF{\"bom\": \"yes\"}",  // a byte order mark: read by the general reader
      R"({"n": 5, "t": "kept", "o": {"x": "y"}, "l": ["z"], "z": null})",
      R"({"a": "b",})",
      R"({"a": "\ud800"})",
      R"({"a": "\udc00"})",
      R"({"a": "\ud800\u0041"})",
      R"({"a": "\x"})",
      R"({"a": "\u12G4"})",
      "{\"a\": \"\x01\"}",
      "{\"a\": \"\xC0\xAF\"}",          // an overlong form
      "{\"a\": \"\xED\xA0\x80\"}",      // an encoded surrogate
      "{\"a\": \"\xF4\x90\x80\x80\"}",  // beyond U+10FFFF
      "{\"a\": \"\xE2\x82\"}",          // cut short
      R"({"a": "b"} x)",
      R"({"a": "b")",
      R"({"a" "b"})",
      R"(["a"])",
      "",
      R"({"a": "unterminated)",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    ExpectSameAsOracle(text, "case.json");
  }
  // And every table the game ships.
  const std::string root = Resources::AssetPath("Localization");
  for (const std::string& locale : FileAccess::List(root, true)) {
    for (const std::string& file : FileAccess::List(FileAccess::Join(root, locale), false)) {
      const std::string path = FileAccess::Join(FileAccess::Join(root, locale), file);
      SCOPED_TRACE(path);
      std::string text, error;
      ASSERT_TRUE(FileAccess::ReadText(path, text, error)) << error;
      ExpectSameAsOracle(text, path);
    }
  }
}

TEST(StringTableTest, DamagedTablesAreNamedWithWhatIsWrong) {
  struct Case {
    std::string text;
    const char* error;    // in the reason when no table comes back; null: a table comes back
    const char* warning;  // a warning that must be written; null: none
  };
  const Case cases[] = {
      {R"({"Hello": )", "T.json is not valid JSON", nullptr},
      {R"(["Hello"])", "T.json must hold one JSON object", nullptr},
      {R"({"Number": 5, "Hello": "Hi"})", nullptr, "entry 'Number' is not a text; skipped"},
      {std::string("{\"a\": \"b\"}\0", 11), "T.json is not valid JSON: a NUL byte", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ConsoleCapture capture;
    std::string error;
    const auto table = StringTable::Parse(c.text, "T", "en", "T.json", error);
    EXPECT_EQ(table.has_value(), c.error == nullptr);
    if (c.error != nullptr) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    if (c.warning != nullptr) {
      EXPECT_TRUE(capture.Contains(LogLevel::Warning, c.warning));
    }
  }
  std::string error;
  EXPECT_FALSE(StringTable::LoadFile("/nonexistent/T.json", "T", "en", error));
  EXPECT_NE(error.find("cannot open /nonexistent/T.json"), std::string::npos) << error;
}

}  // namespace
