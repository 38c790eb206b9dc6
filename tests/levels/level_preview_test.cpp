/*
 * Checks the colours previewColour gives for tile codes, then the picture and creator name
 * loadLevel puts into a LevelPreview, once from a level file the test writes and once from a name
 * with no file behind it. The miniature holds one colour per tile, row by row and 40 to a row, so
 * column 20 of row 12 is entry 12 * 40 + 20 = 500.
 */
#include "levels/level_preview.h"

#include <gtest/gtest.h>

#include "base/random.h"
#include "level_fixtures.h"

using levels_test::GameDirTest;
using levels_test::LevelBytes;

namespace {

TEST(PreviewColour, TableOfCodes) {
  struct Case {
    int code, colour;
  } cases[] = {{0, 0},     {1, 148},   {11, 148},  {2, 32},    {6, 121}, {13, 121}, {9, 36},   {10, 100},
               {15, 20},   {134, 20},  {24, 215},  {146, 215}, {25, 0},  {63, 0},   {64, 26},  {71, 26},
               {131, 26},  {72, 0},    {96, 0},    {127, 0},   {128, 0}, {129, 30}, {137, 45}, {145, 45},
               {139, 157}, {149, 157}, {152, 216}, {153, 0},   {255, 0}};
  for (const Case& c : cases) EXPECT_EQ(previewColour(static_cast<std::uint8_t>(c.code)), c.colour) << c.code;
}

class PreviewTest : public GameDirTest {};

TEST_F(PreviewTest, MiniatureFromStoredTilesRingIncludedAndCreatorName) {
  LevelBytes b(4, 0);
  b.tile(0, 0, 9).tile(39, 24, 10).tile(20, 12, 1).tile(21, 12, 140);
  writeLevel("P.LVL", b.record(1, 5, 5).byte(0).name("Gil").bytes);
  LevelList list;
  buildLevelList(list);
  ASSERT_EQ(list.count, 1);
  LevelPreview preview;
  setRandomSeed(8);
  nextRandom();
  const std::uint32_t afterOne = randomSeed();
  // Back to seed 8, so that loadLevel starts where the reference draw did and the two seeds can be
  // compared.
  setRandomSeed(8);
  EXPECT_TRUE(loadLevel(list, 0, preview));
  EXPECT_EQ(randomSeed(), afterOne) << "the preview draws for its teleporter like a round";
  EXPECT_EQ(preview.miniature[0], 36) << "the ring shows what the file stores, not the border";
  EXPECT_EQ(preview.miniature[999], 100);
  EXPECT_EQ(preview.miniature[12 * 40 + 20], 148);
  EXPECT_EQ(preview.miniature[12 * 40 + 21], 79);
  EXPECT_EQ(preview.miniature[1], 0);
  EXPECT_STREQ(preview.creatorName, "Gil");
}

TEST_F(PreviewTest, UnreadableLevelGivesABlackMiniatureAndNoName) {
  LevelList list{};
  list.count = 1;
  std::snprintf(list.entries[0].fileName, levelFileNameSize, "NONE.LVL");
  LevelPreview preview;
  // Fills every byte first, so the zeros and the empty name below must come from the failed load.
  std::memset(&preview, 0x55, sizeof preview);
  EXPECT_FALSE(loadLevel(list, 0, preview));
  EXPECT_EQ(preview.miniature[0], 0);
  EXPECT_EQ(preview.miniature[999], 0);
  EXPECT_STREQ(preview.creatorName, "");
}

} // namespace
