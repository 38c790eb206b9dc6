#include "levels/level_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/random.h"
#include "level_fixtures.h"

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
  writeLevel("EMPTY.LVL", {});                       // first byte reads as 255, but no tiles
  writeLevel("SHORT.LVL", std::vector<std::uint8_t>(1000, 4)); // one tile short
  writeLevel("EXACT.LVL", LevelBytes(4).bytes);      // no list, no name: still playable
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
