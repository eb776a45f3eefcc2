#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Console.h"
#include "engine/io/FileAccess.h"
#include "engine/prefs/Prefs.h"
#include "tests/engine/resources/TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const std::string& path) {
  std::string text, error;
  FileAccess::ReadText(path, text, error);
  return text;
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
  const char* damaged[] = {"{\"SoundVolume\": 0.5,", "[1, 2]", "", "\xff\xfe garbage"};
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    TempFolder folder;
    Write(folder.File("prefs.json"), text);
    ConsoleCapture capture;
    Prefs::Open(folder.Path());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "is damaged"));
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

TEST(Prefs, WrongKindsReadAsDefaultWithOneWarning) {
  TempFolder folder;
  Write(folder.File("prefs.json"), R"({"SoundVolume": "loud", "Whole": 3, "Big": 1e300, "Flag": true, "Text": 0.5})");
  ConsoleCapture capture;
  Prefs::Open(folder.Path());
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
  EXPECT_EQ(Prefs::GetFloat("SoundVolume", 1.0f), 1.0f);
  EXPECT_EQ(Prefs::GetFloat("SoundVolume", 1.0f), 1.0f);
  EXPECT_EQ(Prefs::GetFloat("Whole"), 3.0f);  // an integer reads as a float
  EXPECT_EQ(Prefs::GetInt("Text", 9), 9);
  EXPECT_EQ(Prefs::GetFloat("Big", 2.0f), 2.0f);  // out of a float's range
  EXPECT_EQ(Prefs::GetString("Flag", "d"), "d");
  EXPECT_EQ(capture.Count(LogLevel::Warning), 4);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"SoundVolume\" holds text, not a float"));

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
  // The temporary file cannot be created: a folder stands in its way.
  fs::create_directories(path + ".tmp");
  std::string error;
  EXPECT_FALSE(FileAccess::WriteTextAtomic(path, "new", error));
  EXPECT_NE(error.find("saveFile.json.tmp"), std::string::npos) << error;
  EXPECT_EQ(Read(path), "old");

  // Prefs report the failure and keep their values for a later attempt.
  fs::create_directories(folder.File("prefs.json.tmp"));
  Prefs::Open(folder.Path());
  Prefs::SetFloat("SoundVolume", 0.5f);
  ConsoleCapture capture;
  EXPECT_FALSE(Prefs::Save());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "preferences not saved"));
  EXPECT_TRUE(Prefs::HasUnsavedChanges());
  fs::remove(folder.File("prefs.json.tmp"));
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
