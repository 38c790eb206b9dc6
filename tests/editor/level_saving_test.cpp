// Names, opening and saving level files in a scratch game directory, and the
// creator's name from ZORBLATT.CFG.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/game_config.h"
#include "editor/drawing_tools.h"
#include "editor/level_saving.h"
#include "editor_fixtures.h"
#include "levels/level_file.h"
#include "levels/level_fixtures.h"
#include "levels/level_list.h"
#include "levels/level_preview.h"
#include "platform/files.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using editor_test::freshDocument;

// The tests check naming rules, saving, opening and the creator's name against real files under
// dir_. A good save is followed from saveLevelDocument to the bytes on disk, then through
// buildLevelList and loadLevel as the game would come to it. Failures are judged by what they
// leave behind: the error text, the files and the document's own name and changed flag. A level
// list is a snapshot, so listed() has to be called after the files it should show are in place.
class LevelSaving : public levels_test::GameDirTest {
protected:
  std::unique_ptr<LevelList> listed() {
    auto list = std::make_unique<LevelList>();
    buildLevelList(*list);
    return list;
  }
};

// Makes a list without touching the disk. Only the file names are filled in and the rest of each
// entry is zero; a name must fit the fileName field with its terminator.
std::unique_ptr<LevelList> listOf(std::initializer_list<const char*> names) {
  auto list = std::make_unique<LevelList>();
  list->count = 0;
  for (const char* n : names) {
    LevelEntry& e = list->entries[list->count++];
    std::memset(&e, 0, sizeof e);
    std::strcpy(e.fileName, n);
  }
  return list;
}

// A name is judged by the file it would become: GARDEN gives GARDEN.LVL, which differs from the
// listed garden.lvl only in case and is refused, while ARENA gives exactly ARENA.LVL and may
// replace it. Eight characters pass and nine do not.
TEST(LevelNames, FollowTheGamesListingAndRefuseCaseTwins) {
  auto list = listOf({"ARENA.LVL", "garden.lvl", "Mixed.LVL"});
  struct Case {
    const char* name;
    bool ok;
  };
  const Case cases[] = {
      {"NEW", true},  {"new_1-b", true},    {"ABCDEFGH", true}, {"ARENA", true}, // the same file: replaced
      {"", false},    {"ABCDEFGHI", false}, {"A B", false},     {"A.B", false},   {".HIDDEN", false},
      {"A/B", false}, {"\xe9t\xe9", false}, {"GARDEN", false},  {"mixed", false},
  };
  for (const Case& c : cases) {
    // Null means the name can be used; otherwise the result is the text that says why not.
    const char* problem = levelNameProblem(c.name, *list);
    EXPECT_EQ(problem == nullptr, c.ok) << '"' << c.name << "\": " << (problem ? problem : "");
  }
  EXPECT_TRUE(levelNameTaken("arena", *list));
  EXPECT_FALSE(levelNameTaken("NEW", *list));
  char fileName[levelFileNameSize];
  levelFileNameFor("my-lvl_2", fileName);
  EXPECT_STREQ(fileName, "MY-LVL_2.LVL");
}

// A file the game does not list is a file of the user's all the same.
TEST_F(LevelSaving, NamesCountTheFilesOnDiskThatTheListLeavesOut) {
  writeLevel("OLD.LVL", levels_test::LevelBytes(3).bytes);
  writeLevel("cut.lvl", std::vector<std::uint8_t>(10, 4));
  auto list = listed();
  // With nothing listed, the answers below can only come from looking at the disk.
  ASSERT_EQ(list->count, 0);
  EXPECT_TRUE(levelNameTaken("OLD", *list));
  EXPECT_EQ(levelNameProblem("OLD", *list), nullptr);
  EXPECT_NE(levelNameProblem("CUT", *list), nullptr);
  // Taken means that the very file CUT.LVL exists. The file cut.lvl does not count as that, yet it
  // still makes the name a problem.
  EXPECT_FALSE(levelNameTaken("CUT", *list));
}

TEST_F(LevelSaving, ASavedLevelIsListedPreviewedAndReadByTheGameAsDrawn) {
  auto doc = freshDocument("Level Maker");
  // Tile 3 along row 10 from column 5 to 15, plus its mirror image; the check of the miniature at
  // column 10 relies on it.
  applyTool(*doc, Tool::line, Symmetry::leftRight, 3, 5, 10, 15, 10);
  placeTeleporter(*doc, TeleporterKind::paired, 5, 5);
  placeTeleporter(*doc, TeleporterKind::random, 30, 18);
  std::string error;
  ASSERT_TRUE(saveLevelDocument(*doc, "WALL.LVL", error)) << error;
  EXPECT_STREQ(doc->fileName, "WALL.LVL");
  EXPECT_TRUE(doc->named);
  EXPECT_FALSE(doc->changed);

  std::vector<std::uint8_t> expected;
  encodeLevelDocument(*doc, expected);
  EXPECT_EQ(support::readFileBytes(dir_ / "LEVELS" / "WALL.LVL"), expected);

  auto list = listed();
  ASSERT_EQ(list->count, 1);
  EXPECT_STREQ(list->entries[0].name, "WALL");
  LevelPreview preview;
  ASSERT_TRUE(loadLevel(*list, 0, preview));
  // The miniature has one cell for each tile. ASSERT stops at the first mismatch, where EXPECT
  // could report a thousand.
  for (int i = 0; i < levelTileCount; ++i) ASSERT_EQ(preview.miniature[i], previewColour(doc->tiles[i])) << i;
  // The loop compares with the document itself; this pins one cell to the tile that was drawn.
  EXPECT_EQ(preview.miniature[10 * 40 + 10], previewColour(3));
  EXPECT_STREQ(preview.creatorName, "Level Maker");

  // Opening it again gives the same level and the same bytes.
  auto opened = freshDocument();
  ASSERT_TRUE(openLevelFile("WALL.LVL", *opened, error)) << error;
  EXPECT_TRUE(sameLevel(*doc, *opened));
  EXPECT_STREQ(opened->fileName, "WALL.LVL");
  EXPECT_TRUE(opened->named);
  std::vector<std::uint8_t> again;
  encodeLevelDocument(*opened, again);
  EXPECT_EQ(again, expected);
}

TEST_F(LevelSaving, NeverLandsOnAnotherFileWhoseNameDiffersInCase) {
  const std::vector<std::uint8_t> other = levels_test::LevelBytes(4, 9).byte(0).name("Other").bytes;
  writeLevel("arena.lvl", other);
  auto doc = freshDocument();
  std::string error;
  EXPECT_FALSE(saveLevelDocument(*doc, "ARENA.LVL", error));
  // The message must give the name of the file in the way, in that file's own case, not the name
  // asked for.
  EXPECT_NE(error.find("arena.lvl"), std::string::npos) << error;
  EXPECT_EQ(support::readFileBytes(dir_ / "LEVELS" / "arena.lvl"), other);
  EXPECT_FALSE(fs::exists(dir_ / "LEVELS" / "ARENA.LVL"));
  // A refused save must not give the document a name, or it would seem to belong to a file it was
  // never written to.
  EXPECT_FALSE(doc->named);
  // Its own name is fine.
  EXPECT_TRUE(saveLevelDocument(*doc, "arena.lvl", error)) << error;
}

TEST_F(LevelSaving, RefusesFileNamesTheGameWouldNotList) {
  auto doc = freshDocument();
  std::string error;
  // In turn: no name, nothing before the extension, a leading dot, another extension, and a path
  // with each kind of slash.
  for (const char* name : {"", ".LVL", ".X.LVL", "A.TXT", "../A.LVL", "SUB\\A.LVL"}) {
    EXPECT_FALSE(saveLevelDocument(*doc, name, error)) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
  EXPECT_EQ(listed()->count, 0);
}

// A disk that fills up halfway through the write: a file size limit makes
// the write fail (for root too), and the old level must stay as it was.
TEST_F(LevelSaving, AFailedSaveKeepsTheOldFileWhole) {
  const std::vector<std::uint8_t> old = levels_test::LevelBytes(4, 2).byte(0).name("Old").bytes;
  writeLevel("KEEP.LVL", old);
  auto doc = freshDocument();
  doc->changed = true;
  std::string error;
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
  // write return an error that the save can report.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // A level takes at least 1001 bytes, so 512 stops it partway. Only the soft limit is lowered, so
  // it can be raised again without special rights.
  small.rlim_cur = 512;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool ok = saveLevelDocument(*doc, "KEEP.LVL", error);
  // Limit and handler go back before any result is checked, so the test's own report is not
  // written under the 512-byte limit.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(ok);
  EXPECT_NE(error.find("KEEP.LVL"), std::string::npos) << error;
  EXPECT_EQ(support::readFileBytes(dir_ / "LEVELS" / "KEEP.LVL"), old);
  // The changes are still unsaved, so the flag has to stay set.
  EXPECT_TRUE(doc->changed);
  EXPECT_FALSE(doc->named);
  // KEEP.LVL must be the only entry; a half-written temporary file would make it two.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "LEVELS"), fs::directory_iterator()), 1); // no leftovers
}

TEST_F(LevelSaving, OpeningABadFileSaysWhichAndKeepsTheDocument) {
  writeLevel("SHORT.LVL", std::vector<std::uint8_t>(400, 4));
  fs::create_directories(dir_ / "LEVELS" / "DIR.LVL");
  auto doc = freshDocument("Kept");
  std::string error;
  // Three ways to fail: 400 bytes where at least 1001 are needed, no file at all, and a directory
  // with a level's name.
  for (const char* name : {"SHORT.LVL", "MISSING.LVL", "DIR.LVL"}) {
    EXPECT_FALSE(openLevelFile(name, *doc, error)) << name;
    EXPECT_NE(error.find(name), std::string::npos) << error;
    // openLevelDocument empties its document when the bytes are too short, so openLevelFile must
    // not let that reach the caller's level.
    EXPECT_STREQ(doc->creatorName, "Kept") << name;
  }
  EXPECT_NE(std::string(error), "");
}

TEST_F(LevelSaving, AnInstalledCopySavesIntoThePlayersLevelsFolder) {
  fs::create_directories(dir_ / "share" / "LEVELS");
  support::writeFileBytes(dir_ / "share" / "LEVELS" / "SHIPPED.LVL",
                          levels_test::LevelBytes().byte(0).name("Crew").bytes);
  // Two roots: the shipped level is found under share, while the save has to go to player.
  platform::setFileRoots({(dir_ / "share").string(), (dir_ / "player").string()});
  fs::create_directories(dir_ / "player"); // LEVELS in it is made by the save
  auto doc = freshDocument();
  std::string error;
  ASSERT_TRUE(openLevelFile("SHIPPED.LVL", *doc, error)) << error;
  // Start and end are the same tile, so one tile changes and the saved copy differs from the
  // shipped one.
  applyTool(*doc, Tool::pencil, Symmetry::none, 1, 4, 4, 4, 4);
  const bool saved = saveLevelDocument(*doc, "SHIPPED.LVL", error);
  // Listed while both roots are still set, since the list has to merge the two folders.
  auto list = listed();
  // The roots are reset before the save's result is asserted, because a failed ASSERT returns at
  // once and would leave them set for later tests.
  platform::setFileRoots({});
  ASSERT_TRUE(saved) << error;
  EXPECT_TRUE(fs::exists(dir_ / "player" / "LEVELS" / "SHIPPED.LVL"));
  EXPECT_EQ(support::readFileBytes(dir_ / "share" / "LEVELS" / "SHIPPED.LVL"),
            levels_test::LevelBytes().byte(0).name("Crew").bytes);
  ASSERT_EQ(list->count, 1); // the player's copy stands for the shipped one
  EXPECT_STREQ(doc->creatorName, "Crew");
}

TEST_F(LevelSaving, TheCreatorComesFromTheConfigurationAndStaysWithAnOpenedLevel) {
  GameConfig config = defaultGameConfig();
  writeConfigText(config, cfgLevelCreatorName, creatorNameBytes, "Setup Person");
  support::writeFileBytes(dir_ / "ZORBLATT.CFG",
                          std::vector<std::uint8_t>(config.bytes, config.bytes + gameConfigBytes));
  char name[creatorNameSize];
  readConfigCreatorName(name);
  EXPECT_STREQ(name, "Setup Person");

  // A full field of 30 characters has no terminator in the record.
  writeConfigText(config, cfgLevelCreatorName, creatorNameBytes, std::string(30, 'w').c_str());
  // Read from the record in memory, as the file still holds the earlier name. The copy has to stop
  // after 30 characters and add its own terminator.
  configCreatorName(config, name);
  EXPECT_EQ(std::string(name), std::string(30, 'w'));

  writeLevel("THEIRS.LVL", levels_test::LevelBytes().byte(0).name("Someone Else").bytes);
  auto doc = freshDocument();
  std::string error;
  ASSERT_TRUE(openLevelFile("THEIRS.LVL", *doc, error)) << error;
  EXPECT_STREQ(doc->creatorName, "Someone Else");
  // Opening keeps the level's own creator; a different configured name is only reported, and
  // replaceCreator is the separate step that puts it in.
  EXPECT_TRUE(creatorDiffers(*doc, "Setup Person"));
  EXPECT_FALSE(creatorDiffers(*doc, "Someone Else"));
  replaceCreator(*doc, "Setup Person");
  EXPECT_STREQ(doc->creatorName, "Setup Person");
  EXPECT_TRUE(doc->changed);

  fs::remove(dir_ / "ZORBLATT.CFG");
  // The buffer still holds the earlier name, so a missing configuration must write an empty string
  // and not leave the buffer alone.
  readConfigCreatorName(name);
  EXPECT_STREQ(name, "");
}

} // namespace
