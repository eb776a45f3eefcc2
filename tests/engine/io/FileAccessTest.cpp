#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/io/FileAccess.h"
#include "engine/io/FolderLock.h"
#include "engine/io/StreamFile.h"
#include "engine/render/ImageFile.h"
#include "tests/engine/resources/FileSizeLimit.h"
#include "tests/engine/resources/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The order of a directory listing is unspecified, so a caller expecting more than one name has to
// sort before comparing.
std::vector<std::string> Names(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.Path())) names.push_back(entry.path().filename().string());
  return names;
}

}  // namespace

// Two writers replacing one file at the same moment: every reader sees one writer's whole
// text, never a mix, and no temporary file is left behind.
TEST(FileAccess, WritersAtTheSameMomentNeverMixTheirFiles) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  GTEST_SKIP() << "no threads in the browser build";
#endif
  TempFolder folder;
  const std::string path = folder.File("prefs.json");
  // The texts differ in length as well as in letter, so a cut-off text, or a short one followed by
  // the tail of the long one, matches neither.
  const std::string texts[] = {std::string(32768, 'a'), std::string(16384, 'b')};
  std::atomic<int> writing{2};
  std::atomic<int> failures{0};
  std::vector<std::thread> writers;
  for (const std::string& text : texts) {
    // The thread gets its own copy of the text but shares the path and both counters by reference,
    // so the writers must be joined before these locals go out of scope.
    writers.emplace_back([&, text] {
      for (int i = 0; i < 100; ++i) {
        std::string error;
        if (!FileAccess::WriteTextAtomic(path, text, error)) ++failures;
      }
      // Counted down after a writer's last write, so the reading loop below overlaps the writing
      // and ends once both writers are through.
      --writing;
    });
  }
  int reads = 0;
  int mixed = 0;
  while (writing.load() > 0) {
    std::string text, error;
    // Until the first write lands there is no file to read, so a failed read is skipped and not
    // counted as a mixed one.
    if (!FileAccess::ReadText(path, text, error)) continue;
    ++reads;
    if (text != texts[0] && text != texts[1]) ++mixed;
  }
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(mixed, 0) << "of " << reads << " reads";
  EXPECT_EQ(Names(folder), std::vector<std::string>{"prefs.json"});
}

TEST(FileAccess, ReadsStopAtTheCallersLimit) {
  TempFolder folder;
  const std::string path = folder.File("big.json");
  std::string error;
  ASSERT_TRUE(FileAccess::WriteTextAtomic(path, std::string(1025, 'x'), error)) << error;
  // Old contents in the caller's string show that a refused read empties it.
  std::string text = "stale";
  EXPECT_EQ(FileAccess::ReadFile(path, 1024, text, error), FileAccess::ReadOutcome::TooLarge);
  EXPECT_TRUE(text.empty());
  EXPECT_NE(error.find("larger than 1024 bytes"), std::string::npos) << error;
  // The limit is inclusive: 1025 bytes are refused at 1024 and read whole at 1025.
  EXPECT_EQ(FileAccess::ReadFile(path, 1025, text, error), FileAccess::ReadOutcome::Read);
  EXPECT_EQ(text.size(), 1025u);
  EXPECT_EQ(FileAccess::ReadFile(folder.File("none"), 1024, text, error), FileAccess::ReadOutcome::Failed);
}

TEST(FileAccess, OnlyTemporariesLeftByUnfinishedWritesAreRemoved) {
  TempFolder folder;
  // What marks a leftover is a name, then ".tmp-", then exactly three groups of digits joined by
  // single hyphens.
  const std::vector<std::string> leftovers = {"prefs.json.tmp-4242-0-123456789", "saveFile.json.tmp-1-17-5",
                                              ".write-test.tmp-77-3-9"};
  // Near misses of that pattern: no numbers, two numbers, a letter at the end, four numbers,
  // nothing before ".tmp", an empty group between two hyphens, and a different suffix. Removing
  // one of these could delete a user's file.
  const std::vector<std::string> kept = {
      "prefs.json",    "prefs.json.tmp", "notes.tmp-1-2", "a.tmp-1-2-x",
      "a.tmp-1-2-3-4", ".tmp-1-2-3",     "b.tmp-1--2-3",  "prefs.json.corrupt-20261225-005337"};
  std::string error;
  for (const auto* names : {&leftovers, &kept}) {
    for (const std::string& name : *names) ASSERT_TRUE(FileAccess::WriteTextAtomic(folder.File(name), "x", error));
  }
  fs::create_directories(folder.File("c.tmp-1-2-3"));  // a folder is never a leftover
  EXPECT_EQ(FileAccess::RemoveLeftoverTemporaries(folder.Path()), 3);
  std::vector<std::string> expected = kept;
  expected.push_back("c.tmp-1-2-3");
  std::vector<std::string> names = Names(folder);
  std::sort(expected.begin(), expected.end());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, expected);
  EXPECT_EQ(FileAccess::RemoveLeftoverTemporaries(folder.File("no-such-folder")), 0);
}

// A save or preference file the player linked elsewhere (a synced folder) stays a link: the
// write replaces the link's target, through any chain of links, and leaves no temporary.
TEST(FileAccess, AWriteThroughALinkUpdatesItsTargetAndTheLinkStays) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link name, what it points to
    const char* target;                                      // the file the text must land in
    bool targetExists;
  };
  const std::vector<Case> cases = {
      {"relative", {{"data/save.json", "../synced/save.json"}}, "synced/save.json", true},
      {"absolute", {{"data/save.json", "@synced/save.json"}}, "synced/save.json", true},
      {"chain", {{"data/save.json", "hop.json"}, {"data/hop.json", "../synced/save.json"}}, "synced/save.json", true},
      {"dangling", {{"data/save.json", "../synced/new.json"}}, "synced/new.json", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    fs::create_directories(folder.File("data"));
    fs::create_directories(folder.File("synced"));
    std::string error;
    if (c.targetExists) {
      ASSERT_TRUE(FileAccess::WriteTextAtomic(folder.File(c.target), "old", error)) << error;
    }
    for (const auto& [link, to] : c.links) {
      const std::string points = to[0] == '@' ? folder.File(to.substr(1)) : to;
      std::error_code ec;
      fs::create_symlink(points, folder.File(link), ec);
      if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
    }
    ASSERT_TRUE(FileAccess::WriteTextAtomic(folder.File("data/save.json"), "new", error)) << error;
    for (const auto& [link, to] : c.links) EXPECT_TRUE(fs::is_symlink(folder.File(link))) << link;
    std::string text;
    ASSERT_TRUE(FileAccess::ReadText(folder.File(c.target), text, error)) << error;
    EXPECT_EQ(text, "new");
    ASSERT_TRUE(FileAccess::ReadText(folder.File("data/save.json"), text, error)) << error;
    EXPECT_EQ(text, "new");
    // The temporary was made beside the target, and is gone.
    EXPECT_EQ(FileAccess::RemoveLeftoverTemporaries(folder.File("data")), 0);
    EXPECT_EQ(FileAccess::RemoveLeftoverTemporaries(folder.File("synced")), 0);
  }
}

// Only regular files are replaced: a device (a private node like /dev/full), a FIFO or a
// folder, named directly or through a link, is refused with a reason and stays what it was.
TEST(FileAccess, AnythingButARegularFileIsRefusedAndLeftAsItIs) {
  struct Case {
    const char* name;
    const char* kind;  // as the reason says it
    int (*make)(const std::string& path);
    bool (*still)(const fs::file_status& status);
  };
  const std::vector<Case> cases = {
      {"device", "a device", [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 7)); },
       [](const fs::file_status& s) { return fs::is_character_file(s); }},
      {"FIFO", "a FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0666); },
       [](const fs::file_status& s) { return fs::is_fifo(s); }},
      {"folder", "a folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0777); },
       [](const fs::file_status& s) { return fs::is_directory(s); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string node = folder.File("node");
    // Refused (mknod needs privileges), or made as a plain file (the browser build's file system).
    const bool made = c.make(node) == 0;
    if (!made || !c.still(fs::symlink_status(node))) {
      std::cout << "[ SKIPPED  ] " << c.name << ": cannot be made here"
                << (made ? "" : std::string(" (") + std::strerror(errno) + ")") << "\n";
      continue;
    }
    std::error_code ec;
    fs::create_symlink("node", folder.File("link"), ec);
    for (const std::string& path : {node, folder.File("link")}) {
      if (path != node && ec) continue;
      std::string error;
      EXPECT_FALSE(FileAccess::WriteTextAtomic(path, "picture", error)) << path;
      EXPECT_NE(error.find(std::string("it is ") + c.kind + ", not a regular file"), std::string::npos) << error;
      EXPECT_NE(error.find(path), std::string::npos) << error;
      EXPECT_TRUE(c.still(fs::symlink_status(node))) << "the " << c.name << " was replaced";
      // A file written as it goes is held to the same rule.
      StreamFile stream;
      EXPECT_FALSE(stream.Open(path, error)) << path;
      EXPECT_NE(error.find(std::string("it is ") + c.kind + ", not a regular file"), std::string::npos) << error;
      EXPECT_TRUE(c.still(fs::symlink_status(node))) << "the " << c.name << " was replaced";
      // Reading it is refused at once too (a FIFO would hold the reader until a writer came).
      std::string text;
      if (!fs::is_directory(node)) {
        EXPECT_EQ(FileAccess::ReadFile(path, 1024, text, error), FileAccess::ReadOutcome::Failed);
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
      }
    }
    EXPECT_EQ(FileAccess::RemoveLeftoverTemporaries(folder.Path()), 0);
  }
}

// What is at a path, and a folder's listing: folders and regular files apart, sorted (also
// through the sub-folders), and
// a dangling link neither a file nor a folder (but something is there).
TEST(FileAccess, PathsAreToldApartAndFoldersListedInOrder) {
  TempFolder folder;
  std::string error;
  for (const char* name : {"b.json", "a.json", "c.txt"}) {
    ASSERT_TRUE(FileAccess::WriteTextAtomic(folder.File(name), "{}", error)) << error;
  }
  fs::create_directory(folder.File("ru"));
  fs::create_directory(folder.File("en"));
  fs::create_symlink(folder.File("nowhere"), folder.File("dangling"));
  EXPECT_EQ(FileAccess::List(folder.Path(), false), (std::vector<std::string>{"a.json", "b.json", "c.txt"}));
  EXPECT_EQ(FileAccess::List(folder.Path(), true), (std::vector<std::string>{"en", "ru"}));
  ASSERT_TRUE(FileAccess::WriteTextAtomic(folder.File("en/UI.json"), "{}", error)) << error;
  EXPECT_EQ(FileAccess::ListBelow(folder.Path()),
            (std::vector<std::string>{"a.json", "b.json", "c.txt", "en/UI.json"}));
  EXPECT_TRUE(FileAccess::List(folder.File("missing"), false).empty());
  EXPECT_TRUE(FileAccess::List(folder.File("a.json"), true).empty());

  struct Case {
    const char* name;
    bool file, isFolder, occupied;
  };
  const Case cases[] = {{"a.json", true, false, true},
                        {"en", false, true, true},
                        {"dangling", false, false, true},

                        {"missing", false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FileAccess::Exists(folder.File(c.name)), c.file);
    EXPECT_EQ(FileAccess::IsFolder(folder.File(c.name)), c.isFolder);
    EXPECT_EQ(FileAccess::Occupied(folder.File(c.name)), c.occupied);
  }
  EXPECT_EQ(FileAccess::FolderOf("shot.png"), ".");
  EXPECT_EQ(FileAccess::FolderOf("out/shot.png"), "out");
  EXPECT_EQ(FileAccess::FolderOf("/shot.png"), "/");
}

TEST(FolderLock, SecondHolderIsRefusedUntilTheFirstLetsGo) {
  if (!FolderLock::kExclusive) GTEST_SKIP() << "no folder locks on this platform";
  TempFolder folder;
  std::string error;
  FolderLock first;
  ASSERT_EQ(first.Acquire(folder.Path(), error), FolderLock::Outcome::Held) << error;
  {
    // The refused holder is destroyed at the end of this block, so the check after it also covers
    // its destructor: that must not give up a lock it did not get.
    FolderLock second;
    EXPECT_EQ(second.Acquire(folder.Path(), error), FolderLock::Outcome::InUse);
    EXPECT_NE(error.find("in use by another running copy"), std::string::npos) << error;
    EXPECT_FALSE(second.IsHeld());
  }
  EXPECT_TRUE(first.IsHeld());  // a refused holder leaves the lock where it was
  first.Release();
  FolderLock third;
  EXPECT_EQ(third.Acquire(folder.Path(), error), FolderLock::Outcome::Held) << error;

  FolderLock nowhere;
  // A folder that cannot be locked because it does not exist is Failed, not InUse, and the message
  // names the path.
  EXPECT_EQ(nowhere.Acquire(folder.File("no/such/folder"), error), FolderLock::Outcome::Failed);
  EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;
}

// The lock is the folder's own: what lies in the folder, a ".lock" folder of an older build
// included, and whatever is deleted from it while the lock is held, cannot let a second
// holder in.
TEST(FolderLock, NothingInTheFolderGetsPastIt) {
  if (!FolderLock::kExclusive) GTEST_SKIP() << "no folder locks on this platform";
  TempFolder folder;
  fs::create_directory(folder.File(".lock"));
  std::string error;
  FolderLock first;
  ASSERT_EQ(first.Acquire(folder.Path(), error), FolderLock::Outcome::Held) << error;
  FolderLock second;
  EXPECT_EQ(second.Acquire(folder.Path(), error), FolderLock::Outcome::InUse);
  for (const auto& entry : fs::directory_iterator(folder.Path())) fs::remove_all(entry.path());
  EXPECT_TRUE(fs::is_empty(folder.Path()));
  EXPECT_EQ(second.Acquire(folder.Path(), error), FolderLock::Outcome::InUse);
  EXPECT_NE(error.find("in use by another running copy"), std::string::npos) << error;

  // A file is no folder to lock.
  ASSERT_TRUE(FileAccess::WriteTextAtomic(folder.File("plain"), "x", error)) << error;
  FolderLock file;
  EXPECT_EQ(file.Acquire(folder.File("plain"), error), FolderLock::Outcome::Failed);
}

TEST(ImageFile, PictureOntoAFullDiskIsReportedAndLeavesNoFile) {
  if (!FileSizeLimit::kAvailable) GTEST_SKIP() << "no file size limit on this system";
  TempFolder folder;
  const std::string path = folder.File("shot.png");
  const int w = 64;
  const int h = 48;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  // The fixed non-zero start gives the same pixels on every run, and the shift-and-xor steps below
  // cannot turn a non-zero state into zero.
  std::uint32_t noise = 2463534242u;  // pixels that do not compress, so the file is a few KB
  for (std::uint8_t& byte : rgba) {
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    byte = static_cast<std::uint8_t>(noise);
  }
  std::string error;
  {
    // 512 bytes is far less than the picture needs, so the write breaks off partway. The limit has
    // to end with this block, because the same path is saved again below.
    FileSizeLimit full(512);
    ASSERT_TRUE(full.Active());
    EXPECT_FALSE(ImageFile::SavePng(path, rgba, w, h, error));
  }
  EXPECT_NE(error.find("File too large"), std::string::npos) << error;
  EXPECT_TRUE(Names(folder).empty());

  ASSERT_TRUE(ImageFile::SavePng(path, rgba, w, h, error)) << error;
  std::vector<std::uint8_t> back;
  int bw = 0;
  int bh = 0;
  ASSERT_TRUE(ImageFile::Load(path, back, bw, bh, error)) << error;
  EXPECT_EQ(bw, w);
  EXPECT_EQ(bh, h);
  // The alpha bytes are noise too, so this fails if saving or loading drops alpha or multiplies it
  // into the colours.
  EXPECT_EQ(back, rgba);
  EXPECT_EQ(Names(folder), std::vector<std::string>{"shot.png"});
}
