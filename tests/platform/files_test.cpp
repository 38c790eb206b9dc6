// DOS-style names: case-insensitive resolution, directory search, masks, replacement.
#include "platform/files.h"
#include "save_guards.h"
#include "special_files.h"
#include "temp_dir.h"

#include <dirent.h>
#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

class FilesTest : public TempDirTest {
protected:
  // The names mix cases on purpose, since the tests ask for them in other spellings. The directory
  // named like a level and the link to a missing file are there to be left out by searches, while
  // the link to One.lvl counts as a file.
  void SetUp() override {
    TempDirTest::SetUp();
    makeFile("Levels/One.lvl");
    makeFile("Levels/TWO.LVL");
    makeFile("Levels/three.txt");
    fs::create_directories("Levels/sub.LVL");
    fs::create_symlink("One.lvl", "Levels/link.lvl");
    fs::create_symlink("missing.lvl", "Levels/dangling.lvl");
    makeFile("DATA/font5.fnt", "font");
    makeFile("sounds/Menu1.mod");
    makeFile("sounds/MENU22.S3M");
    makeFile("sounds/game.mod");
    fs::create_directories("Empty");
  }
};

struct ResolveCase {
  const char* dos;
  const char* host;
};

TEST_F(FilesTest, ResolvesEachComponentIgnoringCase) {
  const ResolveCase cases[] = {
      {"LEVELS\\ONE.LVL", "Levels/One.lvl"},     {"levels/two.lvl", "Levels/TWO.LVL"},
      {"data\\FONT5.FNT", "DATA/font5.fnt"},     {"DATA\\font5.fnt", "DATA/font5.fnt"},
      {"SOUNDS\\menu1.MOD", "sounds/Menu1.mod"}, {"LEVELS\\\\ONE.LVL", "Levels/One.lvl"}, // doubled separator
      {"DATA\\NEW.BIN", "DATA/NEW.BIN"},      // missing file keeps its spelling
      {"NOPE\\Inner\\X.Y", "NOPE/Inner/X.Y"}, // missing directory too
      {"ZORBLATT.CFG", "ZORBLATT.CFG"},          {"levels", "Levels"},
  };
  for (const ResolveCase& c : cases) EXPECT_EQ(platform::resolvePath(c.dos), c.host) << c.dos;
}

TEST_F(FilesTest, ExactSpellingWinsOverOtherCases) {
  // Needs a file system that tells cases apart; elsewhere both names would be one file.
  makeFile("Case.txt", "mixed");
  makeFile("CASE.TXT", "upper");
  EXPECT_EQ(platform::resolvePath("Case.txt"), "Case.txt");
  EXPECT_EQ(platform::resolvePath("CASE.TXT"), "CASE.TXT");
  // With no exact match the choice is stable: the first name in byte order.
  EXPECT_EQ(platform::resolvePath("case.TXT"), "CASE.TXT");
}

TEST_F(FilesTest, OpenFileReadsThroughMixedCase) {
  platform::FileError error;
  std::FILE* f = platform::openFileForReading("Data\\Font5.Fnt", error);
  ASSERT_NE(f, nullptr);
  char buf[8] = {};
  // Eight bytes are asked for and four arrive. The rest of buf stays zero, which ends the string
  // compared below.
  EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 4u);
  std::fclose(f);
  EXPECT_STREQ(buf, "font");
  EXPECT_EQ(platform::openFileForReading("DATA\\MISSING.FNT", error), nullptr);
  EXPECT_TRUE(platform::isMissing(error));
}

// Counts the entries of /proc/self/fd, so it works on Linux only. The descriptor used for listing
// the folder may be counted too, but it is so in every call; compare two results and do not read
// one alone.
int openDescriptors() {
  int n = 0;
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) n += e.exists() ? 1 : 0;
  return n;
}

// Nothing but a regular file is read, nothing blocks, nothing stays open, and
// each refusal says what really stands there.
TEST_F(FilesTest, ReadingRefusesWhatIsNotAReadableRegularFileAndSaysWhy) {
  const int before = openDescriptors();
  for (const specialfiles::Case& c : specialfiles::allCases) {
    // Each kind takes the place of the previous one under the same name. A kind that cannot be
    // shown, such as mode 000 for root, is noted and passed over, not failed.
    if (!specialfiles::make("DATA/THING.BIN", c.kind)) {
      std::printf("note: %s not checked: root may read a file of mode 000\n", c.name);
      continue;
    }
    platform::FileError error{};
    std::FILE* f = platform::openFileForReading("data\\thing.bin", error);
    // This kind opens without trouble and fails at the first read, so the error has to come from
    // readFromFile and the stream must be closed here.
    if (c.kind == specialfiles::Kind::readFails) {
      ASSERT_NE(f, nullptr) << c.name;
      char buf[84];
      EXPECT_EQ(platform::readFromFile(f, buf, sizeof buf, error), 0u);
      std::fclose(f);
    } else {
      EXPECT_EQ(f, nullptr) << c.name;
      // Closed even when the check above has failed, so one wrong case does not also upset the
      // descriptor count at the end.
      if (f) std::fclose(f);
    }
    EXPECT_EQ(platform::describeFileError(error), c.described) << c.name;
    EXPECT_FALSE(platform::isMissing(error)) << c.name;
  }
  struct Other {
    const char* dos;
    const char* described;
    bool missing;
  };
  fs::create_symlink("/dev/null", "DATA/null.bin");
  fs::create_symlink("THING.BIN", "DATA/pipe.lnk");
  // The loop leaves whichever kind came last under this name, so the pipe is made anew for
  // pipe.lnk to point to.
  specialfiles::make("DATA/THING.BIN", specialfiles::Kind::fifo);
  const Other others[] = {
      {"DATA\\NULL.BIN", "is a character device", false},
      {"DATA\\PIPE.LNK", "is a named pipe", false}, // a link is followed to what it names
      {"DATA\\MISSING.BIN", "file not found", true},
      {"LEVELS\\DANGLING.LVL", "file not found", true},
      {"DATA\\FONT5.FNT\\X", "not a directory", false},
  };
  // A link to nothing counts as missing, just like an absent file. A path that goes through a
  // regular file does not: something stands there, and the caller should hear of it.
  for (const Other& o : others) {
    platform::FileError error{};
    EXPECT_EQ(platform::openFileForReading(o.dos, error), nullptr) << o.dos;
    EXPECT_EQ(platform::describeFileError(error), o.described) << o.dos;
    EXPECT_EQ(platform::isMissing(error), o.missing) << o.dos;
  }
  EXPECT_EQ(openDescriptors(), before);
}

TEST_F(FilesTest, ReadingARegularFileBlocksAsUsual) {
  for (const char* dos : {"Data\\Font5.Fnt", "levels\\LINK.LVL"}) {
    platform::FileError error{};
    std::FILE* f = platform::openFileForReading(dos, error);
    ASSERT_NE(f, nullptr) << dos;
    // Opening a named pipe for reading waits for a writer unless O_NONBLOCK is given, but the flag
    // must not remain on the stream handed to the caller.
    EXPECT_EQ(fcntl(fileno(f), F_GETFL) & O_NONBLOCK, 0) << dos;
    char buf[8] = {};
    // LINK.LVL leads to One.lvl, which was made without given contents and holds a single byte.
    EXPECT_EQ(platform::readFromFile(f, buf, sizeof buf, error), dos[0] == 'D' ? 4u : 1u);
    std::fclose(f);
    EXPECT_EQ(error.number, 0) << dos;
    EXPECT_EQ(error.type, 0u) << dos;
  }
}

// The limit at, below and past a file's length, and past the reader's block,
// under both policies.
TEST_F(FilesTest, ReadWholeFileCutsOrRefusesPastTheLimit) {
  // `kept` is the size of the result, which is 0 after a refusal: a caller never gets part of a
  // file together with false.
  struct Case {
    std::size_t size, limit;
    platform::OverLimit over;
    bool read;
    std::size_t kept;
  };
  const Case cases[] = {
      {10, 10, platform::OverLimit::refuse, true, 10},
      {10, 9, platform::OverLimit::refuse, false, 0},
      {10, 10, platform::OverLimit::cut, true, 10},
      {10, 9, platform::OverLimit::cut, true, 9},
      {40000, 16384, platform::OverLimit::cut, true, 16384},
      {40000, 16384, platform::OverLimit::refuse, false, 0},
      {40000, 40000, platform::OverLimit::refuse, true, 40000},
      {0, 5, platform::OverLimit::refuse, true, 0},
  };
  for (const Case& c : cases) {
    std::string contents(c.size, '\0');
    for (std::size_t i = 0; i < c.size; ++i) contents[i] = static_cast<char>(i * 7);
    makeFile("WHOLE.BIN", contents);
    // Filled beforehand to show that old contents are replaced and not added to, and that a
    // refusal empties the vector too.
    std::vector<std::uint8_t> bytes{1, 2, 3};
    platform::FileError error{};
    EXPECT_EQ(platform::readWholeFile("whole.bin", c.limit, c.over, bytes, error), c.read) << c.size << "/" << c.limit;
    ASSERT_EQ(bytes.size(), c.kept) << c.size << "/" << c.limit;
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), contents.begin(),
                           [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
    // Holds for refusals as well: false with error number 0 means the file was over the limit,
    // while a file that could not be opened sets the error, as the absent one below does.
    EXPECT_EQ(error.number, 0);
  }
  std::vector<std::uint8_t> bytes;
  platform::FileError error{};
  EXPECT_FALSE(platform::readWholeFile("absent.bin", 5, platform::OverLimit::cut, bytes, error));
  EXPECT_TRUE(platform::isMissing(error));
}

std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

struct SearchCase {
  const char* mask;
  std::vector<std::string> names; // sorted
};

TEST_F(FilesTest, SearchListsOrdinaryFilesMatchingTheMask) {
  const SearchCase cases[] = {
      // sub.LVL is a directory and dangling.lvl points nowhere: neither is listed.
      {"LEVELS\\*.LVL", {"One.lvl", "TWO.LVL", "link.lvl"}},
      {"levels\\t?o.*", {"TWO.LVL"}},
      {"Levels\\???.*", {"One.lvl", "TWO.LVL"}},
      {"SOUNDS\\MENU*.MOD", {"Menu1.mod"}},
      {"SOUNDS\\MENU*.S3M", {"MENU22.S3M"}},
      {"SOUNDS\\*.XM", {}},
      {"EMPTY\\*.LVL", {}},
      {"MISSING\\*.LVL", {}},
      {"*.LVL", {}},
  };
  // findFiles gives no sorted order, so the result is sorted first. Byte order puts capitals
  // before small letters, which is why link.lvl comes after TWO.LVL.
  for (const SearchCase& c : cases) EXPECT_EQ(sorted(platform::findFiles(c.mask)), c.names) << c.mask;
}

TEST_F(FilesTest, SearchKeepsTheFileSystemOrder) {
  std::vector<std::string> expected;
  // Lists the folder directly and keeps the same three names, so the expected order is whatever
  // this file system gives.
  DIR* d = opendir("Levels");
  ASSERT_NE(d, nullptr);
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "One.lvl" || name == "TWO.LVL" || name == "link.lvl") expected.push_back(name);
  }
  closedir(d);
  EXPECT_EQ(platform::findFiles("LEVELS\\*.LVL"), expected);
}

struct MaskCase {
  const char* name;
  const char* mask;
  bool matches;
};

// A star must be able to take more after a first try fails. For "abcbc" and "a*bc" the first "bc"
// leaves two characters over, so the star has to swallow it and match the second. "*?*?*?" needs
// at least three characters and "ab" has two. The dot is an ordinary character, so "LVL" does not
// match "*.LVL".
TEST(MatchesMask, StarAndQuestionMarkIgnoringCase) {
  const MaskCase cases[] = {
      {"MENU1.MOD", "MENU*.MOD", true},
      {"menu.mod", "MENU*.MOD", true},
      {"MENU1.S3M", "MENU*.MOD", false},
      {"XMENU.MOD", "MENU*.MOD", false},
      {"A.LVL", "?.LVL", true},
      {"AB.LVL", "?.LVL", false},
      {".LVL", "?.LVL", false},
      {"x.lvl.bak", "*.LVL", false},
      {"LVL", "*.LVL", false},
      {"a.b.lvl", "*.LVL", true},
      {"", "*", true},
      {"", "?", false},
      {"abc", "a**c", true},
      {"abcbc", "a*bc", true},
      {"level.lvl", "LEVEL.LVL", true},
      {"level.lv", "LEVEL.LVL", false},
      {"MENU.MOD", "*MENU*.MOD*", true},
      {"ab", "*?*?*?", false},
      {"mississippi", "m*iss*ppi", true},
      {"mississippi", "m*iss*pi*x", false},
  };
  for (const MaskCase& c : cases)
    EXPECT_EQ(platform::matchesMask(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
}

TEST_F(FilesTest, ReplaceFileLeavesExactlyTheBytes) {
  // Far longer than the new contents, so any of the old tail left behind would show.
  const std::string longer(200, 'L');
  makeFile("zorblatt.cfg", longer);
  // Zeros, a carriage return with line feed and byte 26 must all be written as they are, with no
  // text conversion and no stop at a zero.
  const unsigned char bytes[] = {0, 1, 2, 0, 255, 13, 10, 26};
  ASSERT_TRUE(platform::replaceFile("ZORBLATT.CFG", bytes, sizeof bytes));
  // The existing file was replaced under its own spelling; nothing else is left.
  EXPECT_EQ(readFile("zorblatt.cfg"), std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
  EXPECT_FALSE(fs::exists("ZORBLATT.CFG"));
  int entries = 0;
  // The fixture's folders are not regular files, so a count of 1 means that just the config file
  // is there and no temporary file beside it.
  for (const auto& e : fs::directory_iterator(".")) entries += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(entries, 1);
}

TEST_F(FilesTest, ReplaceFileCreatesAndEmpties) {
  ASSERT_TRUE(platform::replaceFile("data\\new.bin", "abc", 3));
  EXPECT_EQ(readFile("DATA/new.bin"), "abc");
  // An empty write must leave an empty file, not remove it, and it finds new.bin under the
  // spelling it was created with.
  ASSERT_TRUE(platform::replaceFile("DATA\\NEW.BIN", "", 0));
  EXPECT_TRUE(fs::exists("DATA/new.bin"));
  EXPECT_EQ(fs::file_size("DATA/new.bin"), 0u);
  // A missing folder is not created along the way; the call fails.
  EXPECT_FALSE(platform::replaceFile("NOWHERE\\X.BIN", "abc", 3));
}

} // namespace

namespace {

// Folders, links and names with a leading dot are listed too, so a stray temporary file cannot
// hide from the comparisons.
std::vector<std::string> namesIn(const char* dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Only a name replaceFile itself makes (a dot, the target's own spelling, a
// dot, six letters or digits) and only a plain file counts as a leftover.
TEST_F(FilesTest, ReplaceFileRemovesOnlyItsOwnLeftovers) {
  // An empty folder, so the final list holds nothing but what this test makes.
  fs::current_path("Empty");
  makeFile("ZORBLATT.CFG", "old");
  const char* const leftovers[] = {".ZORBLATT.CFG.a1B2c3", ".ZORBLATT.CFG.XXXXXX"};
  // Each of these misses the pattern in one respect: five or seven characters at the end, a
  // character that is neither letter nor digit, a missing dot, another case, another target, or
  // something in front. Deleting one would destroy a file that belongs to somebody else.
  const char* const others[] = {
      ".ZORBLATT.CFG.a1B2c", ".ZORBLATT.CFG.a1B2c3d", ".ZORBLATT.CFG.a1B2-3",
      "ZORBLATT.CFG.a1B2c3", ".zorblatt.cfg.a1B2c3",  ".SOUND.CFG.a1B2c3",
      ".ZORBLATT.CFG.",      ".ZORBLATT.CFGa1B2c3",   "x.ZORBLATT.CFG.a1B2c3",
  };
  for (const char* name : leftovers) makeFile(name, "stale");
  for (const char* name : others) makeFile(name);
  // Both names fit the pattern with six characters at the end, so only the check of the file type
  // spares them. The link must stay even though it leads to a plain file.
  fs::create_directory(".ZORBLATT.CFG.dir123");
  fs::create_symlink("ZORBLATT.CFG", ".ZORBLATT.CFG.link12");

  ASSERT_TRUE(platform::replaceFile("ZORBLATT.CFG", "new", 3));
  EXPECT_EQ(readFile("ZORBLATT.CFG"), "new");
  std::vector<std::string> expected(std::begin(others), std::end(others));
  expected.insert(expected.end(), {"ZORBLATT.CFG", ".ZORBLATT.CFG.dir123", ".ZORBLATT.CFG.link12"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(namesIn("."), expected);
}

// Root may write any file, so the check is shown from a child process without
// privileges: in a folder it may write, a file it may not write stays as it is.
TEST_F(FilesTest, ReplaceFileLeavesAFileItMayNotWriteAlone) {
  // The folder is open to everyone, so a refusal can come only from the mode of the file. A rename
  // asks for write permission on the folder alone, so without a check of its own replaceFile would
  // swap out a protected file.
  fs::permissions(".", fs::perms::all);
  struct Case {
    fs::perms mode;
    bool replaced;
  };
  for (const Case c : {Case{fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, false},
                       Case{fs::perms::all, true}}) {
    makeFile("ZORBLATT.CFG", "protected");
    fs::permissions("ZORBLATT.CFG", c.mode);
    const saveguard::ChildRun run = saveguard::runUnprivileged([] {
      // The child reports through its exit code: 0 for success, otherwise errno. Clearing it first
      // keeps an older value from passing as the reason.
      errno = 0;
      return platform::replaceFile("ZORBLATT.CFG", "edits", 5) ? 0 : errno;
    });
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    EXPECT_EQ(run.exitCode, c.replaced ? 0 : EACCES);
    // The exit code is the child's own account; the bytes on disk show what really happened.
    EXPECT_EQ(readFile("ZORBLATT.CFG"), c.replaced ? "edits" : "protected");
    EXPECT_EQ(namesIn("."), (std::vector<std::string>{"DATA", "Empty", "Levels", "ZORBLATT.CFG", "sounds"}));
    fs::remove("ZORBLATT.CFG");
  }
}

// A read-only folder and a full disk: nothing is replaced, the old file keeps
// its bytes, no temporary file stays, and errno tells why.
TEST_F(FilesTest, ReplaceFileThatFailsKeepsTheOldFileAndSaysWhy) {
  fs::create_directories("ro");
  fs::create_directories("full");
  makeFile("ro/ZORBLATT.CFG", "old");
  // The old file has to be in place before this mount, since nothing can be created in the folder
  // afterwards.
  saveguard::Mount readOnly((dir_ / "ro").string(), saveguard::ReadOnly{});
  if (!readOnly.ok()) GTEST_SKIP() << "no read-only folder without privileges: " << readOnly.why();
  saveguard::Mount small((dir_ / "full").string(), saveguard::SmallDisk{16});
  if (!small.ok()) GTEST_SKIP() << "no small disk without privileges: " << small.why();
  // Written after the mount, because a mounted disk hides what the folder held before, and ahead
  // of the filler, while there is still room.
  makeFile("full/ZORBLATT.CFG", "old");
  // The filler is named without a folder and so lands in the current directory, which must be the
  // small disk. Going back afterwards lets the relative targets below resolve.
  fs::current_path("full");
  ASSERT_TRUE(saveguard::fillDisk("filler"));
  fs::current_path("..");

  struct Case {
    const char* target;
    int error;
  };
  for (const Case c : {Case{"ro\\ZORBLATT.CFG", EROFS}, Case{"full\\ZORBLATT.CFG", ENOSPC}}) {
    // Reset for each case, so that EROFS from the first cannot be taken for the result of the
    // second.
    errno = 0;
    EXPECT_FALSE(platform::replaceFile(c.target, "new", 3)) << c.target;
    EXPECT_EQ(errno, c.error) << c.target;
    EXPECT_EQ(readFile(platform::resolvePath(c.target)), "old") << c.target;
  }
  // The old file and the filler alone: the temporary file has to be removed even when writing it
  // failed for lack of space.
  EXPECT_EQ(namesIn("full"), (std::vector<std::string>{"ZORBLATT.CFG", "filler"}));
}

// Unlike replaceFile this writes into the existing file: 3 bytes over "0123456789" give
// "abc3456789", with the length still 10. A file that does not exist is created.
TEST_F(FilesTest, OverwriteFileStartKeepsTheRestAndReportsAFullDisk) {
  makeFile("Zorblatt.cfg", "0123456789");
  ASSERT_TRUE(platform::overwriteFileStart("ZORBLATT.CFG", "abc", 3));
  EXPECT_EQ(readFile("Zorblatt.cfg"), "abc3456789");
  ASSERT_TRUE(platform::overwriteFileStart("DATA\\NEW.CFG", "xy", 2));
  EXPECT_EQ(readFile("DATA/NEW.CFG"), "xy");

  // On Linux a write to /dev/full fails with ENOSPC, which gives a full disk without mounting one.
  // A buffered write may fail only when it is flushed, so that failure has to be reported too.
  fs::create_symlink("/dev/full", "FULL.CFG");
  errno = 0;
  EXPECT_FALSE(platform::overwriteFileStart("FULL.CFG", "abc", 3));
  EXPECT_EQ(errno, ENOSPC);
  errno = 0;
  // The name resolves to the folder Levels, which cannot be opened for writing.
  EXPECT_FALSE(platform::overwriteFileStart("LEVELS", "abc", 3));
  EXPECT_EQ(errno, EISDIR);
}

} // namespace
