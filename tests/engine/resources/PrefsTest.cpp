#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Console.h"
#include "engine/io/FileAccess.h"
#include "engine/prefs/Prefs.h"
#include "tests/engine/resources/FileSizeLimit.h"
#include "tests/engine/resources/TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const std::string& path) {
  std::string text, error;
  FileAccess::ReadText(path, text, error);
  return text;
}

// A store whose "a" holds `levels` - 1 containers inside each other (the store itself is the first).
std::string Nested(int levels, char open) {
  std::string text = "{\"SoundVolume\": 0.5, \"a\": ";
  for (int i = 1; i < levels; ++i) text += open == '[' ? "[" : "{\"k\": ";
  text += "1";
  for (int i = 1; i < levels; ++i) text += open == '[' ? "]" : "}";
  return text + "}";
}

void Write(const std::string& path, const std::string& text) {
  std::string error;
  ASSERT_TRUE(FileAccess::WriteTextAtomic(path, text, error)) << error;
}

std::vector<std::string> CorruptFiles(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.Path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("prefs.json.corrupt-", 0) == 0) names.push_back(name);
  }
  return names;
}

}  // namespace

TEST(Prefs, ValuesSurviveSaveAndReopen) {
  TempFolder folder;
  Prefs::Open(folder.Path());
  Prefs::SetFloat("SoundVolume", 0.7f);
  Prefs::SetString("TempSaveLocationData", "{\"Stage\":3} и ещё");
  Prefs::SetInt("Runs", -12);
  Prefs::SetString("Gone", "x");
  Prefs::DeleteKey("Gone");
  EXPECT_TRUE(Prefs::HasUnsavedChanges());
  ASSERT_TRUE(Prefs::Save());
  EXPECT_FALSE(Prefs::HasUnsavedChanges());
  EXPECT_NE(Read(folder.File("prefs.json")).find("0.7"), std::string::npos);  // stored as written, not 0.69999…

  Prefs::OpenInMemory();
  EXPECT_FALSE(Prefs::HasKey("SoundVolume"));
  Prefs::Open(folder.Path());
  EXPECT_EQ(Prefs::GetFloat("SoundVolume", 1.0f), 0.7f);
  EXPECT_EQ(Prefs::GetString("TempSaveLocationData"), "{\"Stage\":3} и ещё");
  EXPECT_EQ(Prefs::GetInt("Runs"), -12);
  EXPECT_FALSE(Prefs::HasKey("Gone"));
  EXPECT_EQ(Prefs::GetFloat("Missing", 1.0f), 1.0f);

  Prefs::DeleteAll();
  ASSERT_TRUE(Prefs::Save());
  Prefs::Open(folder.Path());
  EXPECT_FALSE(Prefs::HasKey("SoundVolume"));
  EXPECT_FALSE(Prefs::HasKey("TempSaveLocationData"));
}

TEST(Prefs, DamagedFileIsKeptAsideReportedAndTheStoreStartsEmpty) {
  struct Case {
    std::string text;
    std::string reason;  // part of the error line; "" when the parser's words are enough
  };
  const Case damaged[] = {
      {"{\"SoundVolume\": 0.5,", ""},
      {"[1, 2]", "the top level is array"},
      {"", ""},
      {"\xff\xfe garbage", ""},
      // 200 KB of nested arrays: refused before any value is made, so no deep copy or
      // destruction can run out of stack.
      {"{\"SoundVolume\": 0.5, \"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
       "nests deeper than 32 levels"},
      {Nested(33, '{'), "nests deeper than 32 levels"},
      // Far larger than any real store: refused without being read whole.
      {"{\"SoundVolume\": 0.5, \"a\": \"" + std::string(std::size_t{2} << 20, 'x') + "\"}", "larger than 1 MiB"},
      // A NUL byte after a whole object is damage, not the end of the file.
      {std::string("{\"SoundVolume\": 0.5}\0{\"SoundVolume\": 0.9}", 41), "a NUL byte at byte 20"},
  };
  for (const Case& c : damaged) {
    const std::string& text = c.text;
    SCOPED_TRACE(text.substr(0, 60));
    TempFolder folder;
    Write(folder.File("prefs.json"), text);
    ConsoleCapture capture;
    Prefs::Open(folder.Path());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "is damaged"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.reason));
    EXPECT_FALSE(Prefs::HasKey("SoundVolume"));
    const auto aside = CorruptFiles(folder);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Read(folder.File(aside[0])), text);  // the damaged bytes are kept as they were
    EXPECT_FALSE(FileAccess::Exists(folder.File("prefs.json")));

    // Saving again writes a fresh file and leaves the kept copy alone.
    Prefs::SetFloat("SoundVolume", 0.25f);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Open(folder.Path());
    EXPECT_EQ(Prefs::GetFloat("SoundVolume"), 0.25f);
    EXPECT_EQ(CorruptFiles(folder).size(), 1u);
  }
}

TEST(Prefs, NestingUpToTheLimitIsKept) {
  for (const char open : {'[', '{'}) {
    SCOPED_TRACE(open);
    TempFolder folder;
    Write(folder.File("prefs.json"), Nested(Prefs::kMaxDepth, open));
    ConsoleCapture capture;
    Prefs::Open(folder.Path());
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    EXPECT_EQ(Prefs::GetFloat("SoundVolume"), 0.5f);
    EXPECT_TRUE(Prefs::HasKey("a"));
    // Written back whole, and read again the same way.
    Prefs::SetFloat("SoundVolume", 0.25f);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Open(folder.Path());
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    EXPECT_EQ(Prefs::GetFloat("SoundVolume"), 0.25f);
    EXPECT_TRUE(Prefs::HasKey("a"));
    EXPECT_TRUE(CorruptFiles(folder).empty());
  }
}

TEST(Prefs, StoreTooLargeToReadBackIsNotSaved) {
  TempFolder folder;
  Prefs::Open(folder.Path());
  Prefs::SetFloat("SoundVolume", 0.5f);
  ASSERT_TRUE(Prefs::Save());
  Prefs::SetString("TempSaveLocationData", std::string(Prefs::kMaxFileBytes, 'x'));
  ConsoleCapture capture;
  EXPECT_FALSE(Prefs::Save());
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "more than the 1 MiB"));
  EXPECT_TRUE(Prefs::HasUnsavedChanges());
  // The file on disk is the last one a start can read.
  Prefs::Open(folder.Path());
  EXPECT_EQ(Prefs::GetFloat("SoundVolume"), 0.5f);
  EXPECT_FALSE(Prefs::HasKey("TempSaveLocationData"));
}

TEST(Prefs, WrongKindsReadAsDefaultWithOneWarning) {
  TempFolder folder;
  Write(folder.File("prefs.json"),
        R"({"SoundVolume": "loud", "Whole": 3, "Big": 1e300, "Flag": true, "Text": 0.5, "Huge": 10000000000})");
  ConsoleCapture capture;
  Prefs::Open(folder.Path());
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
  EXPECT_EQ(Prefs::GetFloat("SoundVolume", 1.0f), 1.0f);
  EXPECT_EQ(Prefs::GetFloat("SoundVolume", 1.0f), 1.0f);
  EXPECT_EQ(Prefs::GetFloat("Whole"), 3.0f);  // an integer reads as a float
  EXPECT_EQ(Prefs::GetInt("Text", 9), 9);
  EXPECT_EQ(Prefs::GetFloat("Big", 2.0f), 2.0f);  // out of a float's range
  EXPECT_EQ(Prefs::GetString("Flag", "d"), "d");
  EXPECT_EQ(Prefs::GetInt("Huge", 5), 5);  // out of an integer's range
  EXPECT_EQ(Prefs::GetFloat("Huge"), 1e10f);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 5);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"SoundVolume\" holds text, not a float"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"Big\" holds 1e+300, beyond the range of a float"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"Huge\" holds 10000000000, beyond the range of an integer"));

  // A value that cannot be stored keeps the old one.
  Prefs::SetFloat("Whole", std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(Prefs::GetFloat("Whole"), 3.0f);
  // Entries of other kinds are written back untouched.
  Prefs::SetInt("Whole", 4);
  ASSERT_TRUE(Prefs::Save());
  EXPECT_NE(Read(folder.File("prefs.json")).find("\"Flag\": true"), std::string::npos);
}

TEST(Prefs, UnreadableFileIsNeverReplaced) {
  TempFolder folder;
  const std::string path = folder.File("prefs.json");
  Write(path, "{\"SoundVolume\": 0.25}");
  fs::permissions(path, fs::perms::none);
  std::string text, error;
  if (FileAccess::ReadText(path, text, error)) GTEST_SKIP() << "this user reads files without permission";
  ConsoleCapture capture;
  Prefs::Open(folder.Path());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "will not be saved"));
  Prefs::SetFloat("SoundVolume", 1.0f);
  EXPECT_TRUE(Prefs::Save());
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Read(path), "{\"SoundVolume\": 0.25}");
}

TEST(FileAccess, FailedWriteLeavesThePreviousFile) {
  TempFolder folder;
  const std::string path = folder.File("saveFile.json");
  Write(path, "old");
  std::string error;
  // The temporary file cannot be created: its folder is not there.
  EXPECT_FALSE(FileAccess::WriteTextAtomic(folder.File("gone/saveFile.json"), "new", error));
  EXPECT_NE(error.find("saveFile.json.tmp"), std::string::npos) << error;

  if (!FileSizeLimit::kAvailable) GTEST_SKIP() << "no file size limit on this system";
  {
    // The disk fills up in the middle of the write.
    FileSizeLimit full(2);
    ASSERT_TRUE(full.Active());
    EXPECT_FALSE(FileAccess::WriteTextAtomic(path, "new and longer", error));
  }
  EXPECT_NE(error.find("saveFile.json.tmp"), std::string::npos) << error;
  EXPECT_EQ(Read(path), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);  // no leftovers

  // Prefs report the failure and keep their values for a later attempt.
  Prefs::Open(folder.Path());
  Prefs::SetFloat("SoundVolume", 0.5f);
  ConsoleCapture capture;
  {
    FileSizeLimit full(2);
    EXPECT_FALSE(Prefs::Save());
  }
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "preferences not saved"));
  EXPECT_TRUE(Prefs::HasUnsavedChanges());
  // A folder where the file should be cannot be replaced either.
  fs::create_directories(folder.File("prefs.json/in-the-way"));
  EXPECT_FALSE(Prefs::Save());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "it is a folder, not a regular file"));
  fs::remove_all(folder.File("prefs.json"));
  EXPECT_TRUE(Prefs::Save());
  Prefs::Open(folder.Path());
  EXPECT_EQ(Prefs::GetFloat("SoundVolume"), 0.5f);
}

TEST(FileAccess, DataFolderIsCreatedOrRefusedWithAReason) {
  TempFolder folder;
  std::string error;
  const std::string nested = folder.File("a/b/c");
  EXPECT_TRUE(FileAccess::EnsureWritableFolder(nested, error)) << error;
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_TRUE(fs::is_empty(nested));  // the write probe is gone

  Write(folder.File("plain"), "x");
  EXPECT_FALSE(FileAccess::EnsureWritableFolder(folder.File("plain"), error));
  EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
  EXPECT_FALSE(FileAccess::EnsureWritableFolder(folder.File("plain/sub"), error));
  EXPECT_FALSE(FileAccess::EnsureWritableFolder("", error));
}
