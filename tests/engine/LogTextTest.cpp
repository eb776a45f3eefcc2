/*
 * Checks that text bound for the console is made harmless to a terminal while staying readable.
 * One table of inputs and expected outputs covers the escaping itself; the other tests cover
 * excerpts cut to a byte limit, JSON that must still parse to the same value, and the console,
 * which has to apply the escaping on its own.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Console.h"
#include "engine/core/LogText.h"

namespace {

TEST(LogTextTest, EverythingATerminalActsOnIsEscapedAndTheRestStays) {
  struct Case {
    const char* what;
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"plain", "saveFile.json: 42 {\"a\": [1]} \\path", "saveFile.json: 42 {\"a\": [1]} \\path"},
      {"Cyrillic and the infinity sign", "Загрузка ∞", "Загрузка ∞"},
      {"escape sequence", "\x1b[2J\x1b]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07"},
      {"line breaks and tabs", "a\nb\rc\td", "a\\nb\\rc\\td"},
      {"NUL and DEL", std::string("x\0y\x7fz", 5), "x\\x00y\\x7Fz"},
      {"C1 control sequence introducer",
       "\xc2\x9b"
       "31m",
       "\\u{009B}31m"},
      {"next line", "\xc2\x85", "\\u{0085}"},
      {"right-to-left override",
       "abc\xe2\x80\xae"
       "def",
       "abc\\u{202E}def"},
      {"isolate and line separator", "\xe2\x81\xa6\xe2\x80\xa8", "\\u{2066}\\u{2028}"},
      {"byte that is not UTF-8",
       "a\xff\x9b"
       "b",
       "a\\xFF\\x9Bb"},
      {"cut sequence", "\xd0", "\\xD0"},
      {"overlong slash", "\xc0\xaf", "\\xC0\\xAF"},
      {"surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LogText::Escape(c.in), c.out) << c.what;
    // This works because a backslash is left alone, as the "plain" case shows. The price is that
    // the output cannot be turned back into the input for certain.
    EXPECT_EQ(LogText::Escape(c.out), c.out) << c.what << ": escaping twice changes nothing";
  }
}

TEST(LogTextTest, ExcerptsAreCutOnACharacterAndSayHowLongTheTextWas) {
  EXPECT_EQ(LogText::Excerpt("short"), "short");
  // The default limit is 300 bytes, and the note gives the length before the cut.
  EXPECT_EQ(LogText::Excerpt(std::string(400, 'x')), std::string(300, 'x') + "... (400 bytes)");
  // "Ж" takes two bytes: a cut between them goes back to the character's start.
  EXPECT_EQ(LogText::Excerpt("abЖЖ", 3), "ab... (6 bytes)");
  // The limit counts input bytes, before escaping: two of them are kept and take eight characters
  // in the result.
  EXPECT_EQ(LogText::Excerpt("\x1b\x1b\x1b", 2), "\\x1B\\x1B... (3 bytes)");
}

TEST(LogTextTest, SafeJsonIsTheSameValueWithNothingUnsafeLeft) {
  nlohmann::json value = {{"name",
                           "a\xc2\x9b"
                           "b\xe2\x80\xae\x7f"},
                          {"ok", "Загрузка \x1b"}};
  // dump escapes the \x1b itself but leaves DEL and non-ASCII characters as they are, so those are
  // what SafeJson has to deal with.
  const std::string safe = LogText::SafeJson(value.dump(2));
  EXPECT_EQ(nlohmann::json::parse(safe), value);
  EXPECT_EQ(safe.find("\xc2\x9b"), std::string::npos);
  EXPECT_EQ(safe.find("\xe2\x80\xae"), std::string::npos);
  EXPECT_EQ(safe.find('\x7f'), std::string::npos);
  EXPECT_NE(safe.find("Загрузка"), std::string::npos);
}

TEST(LogTextTest, ConsoleLinesAreWrittenEscaped) {
  ConsoleCapture capture;
  Console::Error("file says \x1b[31mred\x07\nsecond line");
  // The newline inside the message is escaped too, so one call stays one line.
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0].text, "file says \\x1B[31mred\\x07\\nsecond line");
}

}  // namespace
