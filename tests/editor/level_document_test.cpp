// The level document against the game's own reader: what is written reads
// back the same, and what is read is what the game would read.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/random.h"
#include "editor/drawing_tools.h"
#include "editor/level_document.h"
#include "editor_fixtures.h"
#include "levels/level_file.h"
#include "levels/level_fixtures.h"

namespace {

using editor_test::freshDocument;
using levels_test::LevelBytes;

// These tests carry levels between a LevelDocument and file bytes, with encodeLevelDocument one
// way and openLevelDocument the other, and hold the results against parseLevel. The bytes are a
// version, 1000 tiles, three-byte teleporter records closed by a zero, then the creator's name
// after its length. Some levels are built with the editor's calls and encoded; others are put
// together byte by byte with LevelBytes, so that damage sits at a chosen place.
TEST(LevelDocument, NewLevelHasTheBorderRingFloorAndTheCreator) {
  auto doc = freshDocument("Ann Example");
  std::uint8_t ring[40 * 25] = {};
  // The array starts zeroed and zero is floor, so one comparison covers both the ring and the
  // interior.
  writeBorder(ring);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(doc->tiles[i], ring[i]) << "tile " << i;
  EXPECT_EQ(doc->teleporterCount, 0);
  EXPECT_STREQ(doc->creatorName, "Ann Example");
  EXPECT_FALSE(doc->named);
  EXPECT_FALSE(doc->changed);

  // A name longer than the reader keeps is cut where the reader cuts it.
  const std::string longName(120, 'n');
  newLevelDocument(*doc, longName.c_str());
  EXPECT_EQ(std::string(doc->creatorName), std::string(79, 'n'));
}

TEST(LevelDocument, EncodesTheFileLayoutTheGameReads) {
  auto doc = freshDocument("Zed");
  doc->tiles[5 * 40 + 7] = 3;
  ASSERT_EQ(placeTeleporter(*doc, TeleporterKind::paired, 2, 3), TeleporterPlacing::placed);
  ASSERT_EQ(placeTeleporter(*doc, TeleporterKind::random, 37, 22), TeleporterPlacing::placed);
  std::vector<std::uint8_t> bytes;
  encodeLevelDocument(*doc, bytes);
  // 1 version byte and 1000 tiles, two records of 3 bytes, the end byte, the name's length and its
  // 3 letters: 1012 in all.
  ASSERT_EQ(bytes.size(), 1001u + 2 * 3 + 1 + 1 + 3);
  EXPECT_EQ(bytes[0], 4);
  EXPECT_EQ(bytes[1 + 5 * 40 + 7], 3);
  const std::vector<std::uint8_t> tail(bytes.begin() + 1001, bytes.end());
  // A record is type, column, row, with type 1 for paired and 2 for random.
  EXPECT_EQ(tail, (std::vector<std::uint8_t>{1, 2, 3, 2, 37, 22, 0, 3, 'Z', 'e', 'd'}));

  // And the game's reader gets every piece back.
  LevelData level;
  ASSERT_TRUE(parseLevel(bytes.data(), bytes.size(), level));
  EXPECT_EQ(level.version, 4);
  EXPECT_EQ(level.teleporterCount, 2);
  // The reader gives a paired record a kind from 1 to 4 and a random one a kind from 5 to 8, so
  // the range is tested and not one value.
  EXPECT_TRUE(level.teleporters[0].kind >= 1 && level.teleporters[0].kind <= 4);
  EXPECT_TRUE(level.teleporters[1].kind >= 5 && level.teleporters[1].kind <= 8);
  EXPECT_EQ(level.teleporters[1].col, 37);
  EXPECT_EQ(level.teleporters[1].row, 22);
  EXPECT_STREQ(level.creatorName, "Zed");
}

// The name is written in pieces because a hex escape takes in every hex digit that follows: joined
// up, the b and e of the last piece would become part of the escape before them.
TEST(LevelDocument, SavedBytesOpenAndSaveAgainByteForByte) {
  // A level with the most a round holds: 50 teleporters of both kinds, tiles
  // of every palette code, and a creator name with bytes above 127.
  auto doc = freshDocument("J\x94"
                           "rg \x81"
                           "ber");
  TileChoices choices;
  paletteTiles(choices);
  // Walks the interior row by row, 38 tiles to a row: i = 38 gives column 1, row 2. The palette
  // starts over when its codes run out.
  for (int i = 0; i < 38 * 23; ++i) doc->tiles[(1 + i / 38) * 40 + 1 + i % 38] = choices.codes[i % choices.count];
  for (int i = 0; i < teleporterSlots; ++i) {
    // 7 shares no factor with 38, nor 3 with 23, so no spot comes twice: the column first repeats
    // at i = 38, where the row is 23 and not 1.
    const int col = 1 + (i * 7) % 38, row = 1 + (i * 3) % 23;
    // The tile is set first, so that placing does not depend on which palette code landed here.
    doc->tiles[row * 40 + col] = (i % 3 == 0) ? 0 : 130;
    ASSERT_EQ(placeTeleporter(*doc, i % 2 ? TeleporterKind::random : TeleporterKind::paired, col, row),
              TeleporterPlacing::placed)
        << i;
  }
  std::vector<std::uint8_t> first, second;
  encodeLevelDocument(*doc, first);
  auto opened = std::make_unique<LevelDocument>();
  ASSERT_TRUE(openLevelDocument(first.data(), first.size(), *opened));
  EXPECT_TRUE(sameLevel(*doc, *opened));
  encodeLevelDocument(*opened, second);
  EXPECT_EQ(first, second);
}

TEST(LevelDocument, OpeningLeavesTheGamesRandomSequenceAlone) {
  const std::vector<std::uint8_t> bytes = LevelBytes().record(1, 3, 3).record(2, 4, 4).byte(0).name("Q").bytes;
  // Seeded before both the new document and the opening, so neither may move the sequence.
  setRandomSeed(12345);
  auto doc = freshDocument();
  ASSERT_TRUE(openLevelDocument(bytes.data(), bytes.size(), *doc));
  EXPECT_EQ(randomSeed(), 12345u);
  EXPECT_EQ(doc->teleporterCount, 2);
  // The document keeps one fixed kind for each group, so no random draw is needed to open a file.
  EXPECT_EQ(doc->teleporters[0].kind, documentPairedKind);
  EXPECT_EQ(doc->teleporters[1].kind, documentRandomKind);
}

// Damaged or odd files open as far as the game's reader reads them: the same
// tiles, teleporters (by group) and creator as parseLevel gives.
TEST(LevelDocument, DamagedFilesOpenAsFarAsTheReaderReads) {
  std::vector<std::uint8_t> tooMany = LevelBytes().bytes;
  // Row 5 has only 38 interior columns, so from i = 38 on the records repeat a spot. The 50
  // expected below therefore include repeats.
  for (int i = 0; i < 60; ++i) tooMany.insert(tooMany.end(), {1, std::uint8_t(1 + i % 38), 5});
  tooMany.push_back(0);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    // Written out by hand as well as compared with parseLevel, so a mistake shared by both readers
    // still shows.
    std::int32_t teleporters;
    const char* creator;
  };
  const Case cases[] = {
      {"the grid alone", LevelBytes().bytes, 0, ""},
      {"version 1: no list read", LevelBytes(1).record(1, 3, 3).byte(0).name("A").bytes, 0, ""},
      {"version 2: no name read", LevelBytes(2).record(1, 3, 3).byte(0).name("A").bytes, 1, ""},
      {"an unknown record type skipped", LevelBytes().record(7, 3, 3).record(2, 4, 4).byte(0).name("B").bytes, 1, "B"},
      {"a record on the ring skipped", LevelBytes().record(1, 0, 5).record(1, 6, 6).byte(0).name("C").bytes, 1, "C"},
      {"a cut-off record dropped", LevelBytes().record(1, 3, 3).byte(2).byte(9).bytes, 1, ""},
      {"no end byte", LevelBytes().record(1, 3, 3).bytes, 1, ""},
      {"a name cut short by the end", LevelBytes().byte(0).byte(20).byte('D').byte('E').bytes, 0, "DE"},
      {"more than 50 teleporters", tooMany, 50, ""},
  };
  for (const Case& c : cases) {
    // The fresh document has a creator already, so an expected empty name shows that opening
    // replaces the old one.
    auto doc = freshDocument();
    ASSERT_TRUE(openLevelDocument(c.bytes.data(), c.bytes.size(), *doc)) << c.what;
    LevelData level;
    ASSERT_TRUE(parseLevel(c.bytes.data(), c.bytes.size(), level)) << c.what;
    EXPECT_EQ(0, std::memcmp(doc->tiles, level.tiles, sizeof doc->tiles)) << c.what;
    EXPECT_EQ(doc->teleporterCount, c.teleporters) << c.what;
    ASSERT_EQ(doc->teleporterCount, level.teleporterCount) << c.what;
    for (int i = 0; i < doc->teleporterCount; ++i) {
      EXPECT_EQ(doc->teleporters[i].col, level.teleporters[i].col) << c.what;
      EXPECT_EQ(doc->teleporters[i].row, level.teleporters[i].row) << c.what;
      // Kinds agree only as far as the group, 4 or less against more than 4, because the reader
      // may pick another kind within it.
      EXPECT_EQ(doc->teleporters[i].kind <= 4, level.teleporters[i].kind <= 4) << c.what;
    }
    EXPECT_STREQ(doc->creatorName, c.creator) << c.what;
  }
}

TEST(LevelDocument, TooShortIsRefusedAndLeavesAnEmptyLevel) {
  // 1000 is the largest size that fails, one byte short of the version and the full grid.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{1000}}) {
    const std::vector<std::uint8_t> bytes(size, 7);
    auto doc = freshDocument("Kept");
    EXPECT_FALSE(openLevelDocument(bytes.data(), bytes.size(), *doc)) << size;
    EXPECT_EQ(editor_test::tileAt(*doc, 5, 5), 0) << size;
    EXPECT_EQ(doc->teleporterCount, 0) << size;
  }
}

} // namespace
