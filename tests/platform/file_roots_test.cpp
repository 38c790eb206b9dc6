// The two folders of an installed copy: shipped data read-only, the player's
// files written apart; and how a program tells it is installed.
#include "platform/files.h"
#include "platform/install_roots.h"
#include "temp_dir.h"

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

struct ResolveCase {
  const char* dos;
  const char* host;
};

class FileRootsTest : public TempDirTest {
protected:
  // MAZE.LVL lies in both folders, under different cases, so the tests can tell which copy wins.
  // The roots are relative paths and hold only while the temporary folder is the current one.
  void SetUp() override {
    TempDirTest::SetUp();
    makeFile("share/DATA/FONT5.FNT", "shipped font");
    makeFile("share/LEVELS/MAZE.LVL", "shipped maze");
    makeFile("share/LEVELS/ARENA.LVL", "shipped arena");
    makeFile("player/levels/maze.lvl", "own maze");
    makeFile("player/levels/MINE.LVL", "own level");
    makeFile("player/ZORBLATT.CFG", "cfg");
    platform::setFileRoots({"share", "player"});
  }
  // The roots outlive a test object, so they are emptied here; otherwise later tests in the same
  // program would keep looking in "share" and "player".
  void TearDown() override {
    platform::setFileRoots({});
    TempDirTest::TearDown();
  }
};

TEST_F(FileRootsTest, ReadsThePlayersCopyFirstThenTheShippedOne) {
  const ResolveCase cases[] = {
      {"DATA\\FONT5.FNT", "share/DATA/FONT5.FNT"},
      {"LEVELS\\MAZE.LVL", "player/levels/maze.lvl"}, // the player's copy, whatever its case
      {"LEVELS\\ARENA.LVL", "share/LEVELS/ARENA.LVL"},
      {"ZORBLATT.CFG", "player/ZORBLATT.CFG"},
      {"SOUND.CFG", "share/SOUND.CFG"}, // missing in both: reading finds nothing
  };
  for (const ResolveCase& c : cases) EXPECT_EQ(platform::resolvePath(c.dos), c.host) << c.dos;
}

TEST_F(FileRootsTest, WritesGoToThePlayersFolderOnly) {
  ASSERT_TRUE(platform::replaceFile("SOUND.CFG", "snd", 3));
  ASSERT_TRUE(platform::overwriteFileStart("ZORBPREF.TXT", "p", 1));
  ASSERT_TRUE(platform::makeDirectory("REPLAYS"));
  ASSERT_TRUE(platform::makeDirectory("REPLAYS")); // already there is fine
  // Needs the folder made above, in the player's folder, since the shipped one has no REPLAYS.
  ASSERT_TRUE(platform::replaceFile("REPLAYS\\R1.REP", "r", 1));
  EXPECT_EQ(readFile("player/SOUND.CFG"), "snd");
  EXPECT_EQ(readFile("player/ZORBPREF.TXT"), "p");
  EXPECT_EQ(readFile("player/REPLAYS/R1.REP"), "r");
  EXPECT_FALSE(fs::exists("share/SOUND.CFG"));
  EXPECT_FALSE(fs::exists("SOUND.CFG"));
  // For a name in neither folder reading points to share; now that the player has a copy, the same
  // name resolves to that one.
  EXPECT_EQ(platform::resolvePath("SOUND.CFG"), "player/SOUND.CFG");
}

TEST_F(FileRootsTest, ListsThePlayersFilesAndTheShippedOnesOnce) {
  std::vector<std::string> names = platform::findFiles("LEVELS\\*.LVL");
  std::sort(names.begin(), names.end());
  // The shipped MAZE.LVL is the player's maze.lvl, which is the one read.
  EXPECT_EQ(names, (std::vector<std::string>{"ARENA.LVL", "MINE.LVL", "maze.lvl"}));
}

TEST_F(FileRootsTest, AGameDirectoryKeepsTheCurrentDirectory) {
  platform::setFileRoots({});
  EXPECT_FALSE(platform::hasPlayerFolder());
  // Without roots a name is looked up from the current directory, so the shipped file is reached
  // through its folder like any other.
  EXPECT_EQ(platform::resolvePath("share\\DATA\\FONT5.FNT"), "share/DATA/FONT5.FNT");
  EXPECT_EQ(platform::resolvePathForWriting("ZORBLATT.CFG"), "ZORBLATT.CFG");
  // The one .CFG file lies in player/, so an empty list shows that the folder is no longer
  // searched.
  EXPECT_EQ(platform::findFiles("*.CFG"), std::vector<std::string>{});
}

TEST_F(FileRootsTest, InstalledOnlyWithTheMarker) {
  const std::string here = fs::current_path().string();
  makeFile("prefix/bin/zorblatt");
  fs::create_directories("prefix/share/zorblatt");
  // Preset values show that a failed call leaves the result alone, so a caller can keep its
  // defaults.
  platform::FileRoots roots{"untouched", "untouched"};
  EXPECT_FALSE(
      platform::installedRootsFor(here + "/prefix/bin/zorblatt", "../share/zorblatt", nullptr, "/home/p", roots));
  EXPECT_EQ(roots.data, "untouched");
  // The marker is all that changes between the refused call and the accepted ones below.
  makeFile("prefix/share/zorblatt/INSTALLED");

  struct Case {
    const char* xdg;
    const char* home;
    std::string player;
  };
  const Case cases[] = {
      {"/xdg/data", "/home/p", "/xdg/data/zorblatt"},
      {"/xdg/data/", "/home/p", "/xdg/data/zorblatt"},
      {nullptr, "/home/p", "/home/p/.local/share/zorblatt"},
      {"", "/home/p", "/home/p/.local/share/zorblatt"},
      {"relative/xdg", "/home/p", "/home/p/.local/share/zorblatt"}, // the XDG rules ignore relative paths
  };
  // A trailing slash in the XDG value must not be doubled. An unset, empty or relative value falls
  // back to .local/share below the home folder.
  for (const Case& c : cases) {
    ASSERT_TRUE(platform::installedRootsFor(here + "/prefix/bin/zorblatt", "../share/zorblatt", c.xdg, c.home, roots));
    // The relative part is joined to the program's folder as it stands; the ".." is kept, so
    // compare such paths as text only in this form.
    EXPECT_EQ(roots.data, here + "/prefix/bin/../share/zorblatt");
    // A null pointer must not be streamed as a string, hence the replacement text.
    EXPECT_EQ(roots.player, c.player) << (c.xdg ? c.xdg : "(unset)");
  }
}

} // namespace
