#include "levels/level_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/random.h"
#include "level_fixtures.h"
#include "levels/level_file.h"
#include "levels/level_name.h"

using levels_test::GameDirTest;
using levels_test::LevelBytes;

namespace {

std::vector<std::string> names(const LevelList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.count; ++i) out.emplace_back(list.entries[i].name);
  return out;
}

std::unique_ptr<LevelList> listOf(int count, std::vector<int> selected = {}) {
  auto list = std::make_unique<LevelList>();
  list->count = count;
  for (int i = 0; i < count; ++i) {
    std::snprintf(list->entries[i].name, levelNameSize, "L%d", i);
    std::snprintf(list->entries[i].fileName, levelFileNameSize, "L%d.LVL", i);
    list->entries[i].selected = false;
  }
  for (int i : selected) list->entries[i].selected = true;
  return list;
}

class LevelListTest : public GameDirTest {};

TEST_F(LevelListTest, FirstByteDecidesWhetherALevelIsListed) {
  struct Case {
    std::uint8_t version;
    bool listed;
  } cases[] = {{0, false}, {1, false}, {2, false}, {3, false}, {4, true}, {5, true}, {200, true}, {255, true}};
  for (const Case& c : cases) {
    writeLevel("A.LVL", LevelBytes(c.version).bytes);
    LevelList list;
    buildLevelList(list);
    EXPECT_EQ(list.count, c.listed ? 1 : 0) << "version " << int(c.version);
    if (list.count == 1) {
      EXPECT_STREQ(list.entries[0].name, "A");
    }
  }
}

TEST_F(LevelListTest, FilesThatCannotBePlayedAreLeftOut) {
  writeLevel("EMPTY.LVL", {});                                 // first byte reads as 255, but no tiles
  writeLevel("SHORT.LVL", std::vector<std::uint8_t>(1000, 4)); // one tile short
  writeLevel("EXACT.LVL", LevelBytes(4).bytes);                // no list, no name: still playable
  std::filesystem::create_directory(dir_ / "LEVELS" / "DIR.LVL");
  writeLevel("NOTALVL.TXT", LevelBytes(4).bytes);
  writeLevel(".HIDDEN.LVL", LevelBytes(4).bytes);
  writeLevel(".LVL", LevelBytes(4).bytes);
  LevelList list;
  buildLevelList(list);
  EXPECT_EQ(names(list), std::vector<std::string>{"EXACT"});
}

TEST_F(LevelListTest, SortedWithLettersFoldedWhateverTheDirectoryOrder) {
  // Written in an order unlike the sorted one; the file system may return any order.
  for (const char* n : {"zeta.lvl", "B.LVL", "a-b.LVL", "Alpha.Lvl", "A.LVL", "_X.LVL", "10.LVL", "9.LVL"})
    writeLevel(n, LevelBytes(4).bytes);
  LevelList list;
  buildLevelList(list);
  // '_' (95) sorts before the folded letters (97..), though after the upper-case ones;
  // a name sorts before the longer names it begins.
  EXPECT_EQ(names(list), (std::vector<std::string>{"10", "9", "_X", "A", "A-B", "ALPHA", "B", "ZETA"}));
  EXPECT_STREQ(list.entries[5].fileName, "Alpha.Lvl");
  for (int i = 0; i < list.count; ++i) EXPECT_FALSE(list.entries[i].selected);
}

TEST_F(LevelListTest, LongNamesAreShownCutButKeepTheirFile) {
  writeLevel("LONGLEVELNAME.LVL", LevelBytes(4).bytes);
  writeLevel(std::string(70, 'Q') + ".LVL", LevelBytes(4).bytes); // too long to keep
  LevelList list;
  buildLevelList(list);
  ASSERT_EQ(list.count, 1);
  EXPECT_STREQ(list.entries[0].name, "LONGLEVE");
  EXPECT_STREQ(list.entries[0].fileName, "LONGLEVELNAME.LVL");
}

// Names beyond ASCII: UTF-8 when the whole name is valid UTF-8, else Latin-1,
// shown in code page 437 in upper case (or lower case where the code page has
// only that), '?' for what it lacks; eight characters, however many bytes.
TEST_F(LevelListTest, NamesBeyondAsciiAreShownInTheGameCharacterSet) {
  struct Case {
    const char* file;
    const char* shown;
  } cases[] = {
      {"\xE9t\xE9.LVL", "\x90T\x90"},             // Latin-1 "ete" with acute accents
      {"\xC3\xA9t\xC3\xA9.LVL", "\x90T\x90"},     // the same in UTF-8
      {"na\xC3\xAFve.LVL", "NA\x8BVE"},           // no capital I with diaeresis: its small form
      {"\xD0\x96\xD1\x83\xD0\xBA.LVL", "???"},    // Cyrillic: not in the code page
      {"\xE2\x82\xAC\xF0\x9F\x98\x80.LVL", "??"}, // a euro sign and a four-byte emoji
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9.LVL",
       "\x90\x90\x90\x90\x90\x90\x90\x90"},
      {"\xC3(\xFF.LVL", "?(\x98"},       // not UTF-8: Latin-1, so the cut sequence is a character
      {"\xC0\xAF.LVL", "??"},            // an overlong slash is not UTF-8
      {"\xED\xA0\x80.LVL", "\xA1\xFF?"}, // nor a surrogate: Latin-1 i-acute, no-break space, a control
      {"a\x01\x7F.LVL", "A??"},          // control characters
      {"stra\xC3\x9F"
       "e.LVL",
       "STRA\xE1"
       "E"}, // sharp s has no capital
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir_ / "LEVELS");
    std::filesystem::create_directories(dir_ / "LEVELS");
    writeLevel(c.file, LevelBytes(4).bytes);
    LevelList list;
    buildLevelList(list);
    ASSERT_EQ(list.count, 1) << c.file;
    EXPECT_STREQ(list.entries[0].name, c.shown) << c.file;
    EXPECT_STREQ(list.entries[0].fileName, c.file);
  }
}

// For a font without accented glyphs: the letter under the accent, nothing for
// ligatures, signs, ASCII and the codes past the letters.
TEST(LevelName, PlainLetterOfAnAccentedOne) {
  const struct {
    unsigned char code;
    char plain;
  } cases[] = {{0x80, 'C'}, {0x82, 'E'}, {0x8B, 'I'}, {0x90, 'E'}, {0x91, 0},   {0x92, 0}, {0x93, 'O'}, {0x98, 'Y'},
               {0x9A, 'U'}, {0x9B, 0},   {0x9F, 0},   {0xA0, 'A'}, {0xA5, 'N'}, {0xA6, 0}, {0xE1, 0},   {'E', 0}};
  for (const auto& c : cases) EXPECT_EQ(plainLetterOf(c.code), c.plain) << int(c.code);
}

// Two names that show alike (Latin-1 and UTF-8 spellings) each load their own file.
TEST_F(LevelListTest, NamesThatShowAlikeLoadTheirOwnFiles) {
  writeLevel("\xE9t\xE9.LVL", LevelBytes(4).byte(0).name("Latin").bytes);
  writeLevel("\xC3\xA9t\xC3\xA9.LVL", LevelBytes(4).byte(0).name("Unicode").bytes);
  LevelList list;
  buildLevelList(list);
  ASSERT_EQ(list.count, 2);
  std::vector<std::string> creators;
  for (int i = 0; i < 2; ++i) {
    EXPECT_STREQ(list.entries[i].name, "\x90T\x90");
    LevelData level;
    ASSERT_TRUE(readLevelFile(list, i, level)) << list.entries[i].fileName;
    creators.emplace_back(level.creatorName);
  }
  std::sort(creators.begin(), creators.end());
  EXPECT_EQ(creators, (std::vector<std::string>{"Latin", "Unicode"}));
}

TEST_F(LevelListTest, AtMostFiveHundredAndTheFirstByName) {
  for (int i = 0; i < 503; ++i) {
    char n[16];
    std::snprintf(n, sizeof n, "L%03d.LVL", 502 - i);
    writeLevel(n, LevelBytes(4).bytes);
  }
  LevelList list;
  buildLevelList(list);
  ASSERT_EQ(list.count, maxLevels);
  EXPECT_STREQ(list.entries[0].name, "L000");
  EXPECT_STREQ(list.entries[499].name, "L499");
}

TEST_F(LevelListTest, NoDirectoryGivesAnEmptyList) {
  std::filesystem::remove_all(dir_ / "LEVELS");
  LevelList list;
  list.count = 7;
  buildLevelList(list);
  EXPECT_EQ(list.count, 0);
}

TEST(LevelSelection, ToggleFlipsAndIgnoresIndicesOutsideTheList) {
  auto list = listOf(3);
  toggleLevel(*list, 1);
  toggleLevel(*list, -1);
  toggleLevel(*list, 3);
  EXPECT_EQ(selectedCount(*list), 1);
  EXPECT_TRUE(list->entries[1].selected);
  toggleLevel(*list, 1);
  EXPECT_EQ(selectedCount(*list), 0);
}

TEST(LevelSelection, RandomSelectsOneMoreUntilAllAreSelected) {
  for (std::uint32_t seed = 0; seed < 50; ++seed) {
    setRandomSeed(seed);
    auto list = listOf(5, {1, 3});
    const std::int32_t i = selectRandomLevel(*list);
    ASSERT_GE(i, 0);
    ASSERT_LT(i, 5);
    EXPECT_TRUE(list->entries[i].selected);
    EXPECT_NE(i, 1);
    EXPECT_NE(i, 3);
    EXPECT_EQ(selectedCount(*list), 3) << "seed " << seed;
  }
}

TEST(LevelSelection, RandomSkipsSelectedLevelsToTheNextFree) {
  setRandomSeed(1234);
  const std::int32_t start = nextRandom() % 5;
  setRandomSeed(1234);
  auto list = listOf(5, {start, (start + 1) % 5});
  EXPECT_EQ(selectRandomLevel(*list), (start + 2) % 5);
}

TEST(LevelSelection, RandomWithAllSelectedReturnsTheStartAndChangesNothing) {
  setRandomSeed(99);
  const std::int32_t start = nextRandom() % 5;
  setRandomSeed(99);
  auto list = listOf(5, {0, 1, 2, 3, 4});
  EXPECT_EQ(selectRandomLevel(*list), start);
  EXPECT_EQ(selectedCount(*list), 5);
}

TEST(LevelSelection, EmptyListHasNothingToPickAndDrawsNothing) {
  setRandomSeed(7);
  auto list = listOf(0);
  EXPECT_EQ(selectRandomLevel(*list), -1);
  EXPECT_EQ(randomSeed(), 7u);
  EXPECT_EQ(selectedCount(*list), 0);
}

TEST(LevelSelection, ClearUnselectsEverything) {
  auto list = listOf(4, {0, 2, 3});
  clearSelection(*list);
  EXPECT_EQ(selectedCount(*list), 0);
}

} // namespace
