/*
 * Feeds hand-built level bytes to the parser, then checks how parsed levels are applied to a round
 * state and loaded from files through a level list. Parsing reads the version, 1000 tiles, the
 * teleporter records and the creator's name in turn, so a wrong step in one part shifts what the
 * next part reads. The random generator is shared state: tests that check kinds or draws set the
 * seed, work out the expected draws, and set the same seed again before parsing. The loading tests
 * build the list first, because loadLevel finds its file through a list entry.
 */
#include "levels/level_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/random.h"
#include "level_fixtures.h"
#include "levels/level_list.h"
#include "special_files.h"

using levels_test::GameDirTest;
using levels_test::LevelBytes;

namespace {

// Hands the level back even when parsing is expected to fail, so callers can check what a refused
// buffer leaves in it.
LevelData parse(const LevelBytes& b, bool expectOk = true) {
  LevelData level;
  EXPECT_EQ(parseLevel(b.bytes.data(), b.bytes.size(), level), expectOk);
  return level;
}

// The kind a record of this type gets from the next random number.
int expectedKind(int type) { return 4 * type - 3 + nextRandom() % 4; }

TEST(ParseLevel, TilesAreRowMajorAfterTheVersionByte) {
  LevelBytes b(4);
  b.tile(0, 0, 9).tile(39, 0, 10).tile(5, 7, 130).tile(39, 24, 255);
  const LevelData level = parse(b.byte(0).name(""));
  EXPECT_EQ(level.version, 4);
  EXPECT_EQ(level.tiles[0], 9);
  EXPECT_EQ(level.tiles[39], 10);
  // Tile (5, 7) is index 7 * 40 + 5 = 285 in the level and byte 286 in the file, one later because
  // of the version byte.
  EXPECT_EQ(level.tiles[7 * 40 + 5], 130);
  EXPECT_EQ(level.tiles[999], 255);
}

TEST(ParseLevel, EmptyTeleporterListPutsTheNameLengthAt1002) {
  LevelBytes b(4);
  b.byte(0).name("Ann");
  // Version and tiles fill bytes 0 to 1000 and the list's end byte is 1001, so the name length
  // lands on 1002.
  ASSERT_EQ(b.bytes[1002], 3);
  setRandomSeed(5);
  const LevelData level = parse(b);
  EXPECT_EQ(level.teleporterCount, 0);
  EXPECT_STREQ(level.creatorName, "Ann");
  EXPECT_EQ(randomSeed(), 5u) << "no teleporter, no draw";
}

TEST(ParseLevel, KindsComeFromTypeAndOneDrawPerTeleporterInFileOrder) {
  LevelBytes b(4);
  b.record(1, 3, 4).record(7, 9, 9).record(2, 10, 11).record(1, 38, 23).byte(0).name("Bo");
  setRandomSeed(42);
  // Declarators are evaluated left to right, so the draws happen in file order. Type 1 gives kinds
  // 1 to 4 and type 2 gives 5 to 8; the type 7 record gets no draw.
  const int k0 = expectedKind(1), k1 = expectedKind(2), k2 = expectedKind(1);
  const std::uint32_t after = randomSeed();
  setRandomSeed(42);
  const LevelData level = parse(b);
  ASSERT_EQ(level.teleporterCount, 3) << "type 7 is skipped with its two bytes";
  EXPECT_EQ(randomSeed(), after);
  const Teleporter expected[] = {{k0, 3, 4}, {k1, 10, 11}, {k2, 38, 23}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(level.teleporters[i].kind, expected[i].kind) << i;
    EXPECT_EQ(level.teleporters[i].col, expected[i].col) << i;
    EXPECT_EQ(level.teleporters[i].row, expected[i].row) << i;
  }
  EXPECT_STREQ(level.creatorName, "Bo");
}

TEST(ParseLevel, EveryKindStaysInItsGroup) {
  LevelBytes b(4);
  // Types 1 and 2 alternate in column 5, rows 1 to 20: inside the border, so no record is dropped,
  // and with no zero row to end the list early.
  for (int i = 0; i < 20; ++i) b.record(static_cast<std::uint8_t>(1 + i % 2), 5, static_cast<std::uint8_t>(1 + i));
  b.byte(0);
  for (std::uint32_t seed = 0; seed < 20; ++seed) {
    setRandomSeed(seed);
    const LevelData level = parse(b);
    ASSERT_EQ(level.teleporterCount, 20);
    for (int i = 0; i < 20; ++i) {
      const int kind = level.teleporters[i].kind;
      const int group = i % 2 == 0 ? 1 : 5;
      EXPECT_TRUE(kind >= group && kind <= group + 3) << kind;
    }
  }
}

TEST(ParseLevel, ListEndsAfterARecordWhoseLastByteIsZero) {
  // Row 0 ends the list; the byte after it is already the name length.
  LevelBytes b(4);
  // The type 9 record yields no teleporter, yet its zero row still ends the list. A separate end
  // byte here would be taken as a name length of 0.
  b.record(1, 5, 5).record(9, 1, 0).name("Cy");
  const LevelData level = parse(b);
  EXPECT_EQ(level.teleporterCount, 1);
  EXPECT_STREQ(level.creatorName, "Cy");
}

TEST(ParseLevel, ListEndsAtTheEndOfTheFile) {
  struct Case {
    const char* what;
    LevelBytes bytes;
    int teleporters;
  } cases[] = {
      {"no list at all", LevelBytes(4), 0},
      {"records without an end byte", LevelBytes(4).record(1, 2, 3).record(2, 4, 5), 2},
      {"a record cut after its type", LevelBytes(4).record(1, 2, 3).byte(2), 1},
      {"a record cut after its column", LevelBytes(4).record(1, 2, 3).byte(2).byte(6), 1},
      {"a name length without its name", LevelBytes(4).record(1, 2, 3).byte(0).byte(30), 1},
  };
  for (const Case& c : cases) {
    // Once the tiles are complete, a cut list or name is no failure: parse still expects success,
    // whole records are kept and the partial one is dropped.
    const LevelData level = parse(c.bytes);
    EXPECT_EQ(level.teleporterCount, c.teleporters) << c.what;
    EXPECT_STREQ(level.creatorName, "") << c.what;
  }
}

TEST(ParseLevel, OlderVersionsStopEarlier) {
  // The same bytes mean tiles only (version 1), tiles and teleporters (2), and also a name (3+).
  struct Case {
    std::uint8_t version;
    int teleporters;
    const char* name;
  } cases[] = {{0, 0, ""}, {1, 0, ""}, {2, 1, ""}, {3, 1, "Di"}, {4, 1, "Di"}};
  // Version 0 behaves like version 1: the parse succeeds, and the bytes after the tiles are
  // ignored.
  for (const Case& c : cases) {
    LevelBytes b(c.version);
    const LevelData level = parse(b.record(1, 8, 8).byte(0).name("Di"));
    EXPECT_EQ(level.teleporterCount, c.teleporters) << int(c.version);
    EXPECT_STREQ(level.creatorName, c.name) << int(c.version);
  }
}

TEST(ParseLevel, ShortBufferGivesAnEmptyLevel) {
  // 1000 bytes is one short of the version byte plus 1000 tiles. The fill of 9 would show up in
  // tiles[0] if a short buffer were partly copied.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{1000}}) {
    LevelBytes b(4, 9);
    b.bytes.resize(size);
    const LevelData level = parse(b, false);
    EXPECT_EQ(level.teleporterCount, 0);
    EXPECT_EQ(level.tiles[0], 0);
    EXPECT_EQ(level.tiles[999], 0);
  }
  LevelData level;
  // The size alone would be enough here, so this shows that a null pointer is refused by itself.
  EXPECT_FALSE(parseLevel(nullptr, 5000, level));
}

TEST(ParseLevel, TeleportersOutsideTheBorderAreSkippedWithoutADraw) {
  struct Case {
    // Columns 1 to 38 and rows 1 to 23 are kept; column 0 or 39 and row 24 lie on the border ring,
    // and larger values are off the map.
    std::uint8_t col, row;
    bool kept;
  } cases[] = {{1, 1, true},   {38, 23, true}, {0, 5, false},  {39, 5, false},
               {5, 24, false}, {40, 5, false}, {5, 25, false}, {255, 255, false}};
  for (const Case& c : cases) {
    setRandomSeed(3);
    // The second record, at column 2, is valid in each case and takes one draw; the tested record
    // adds another only if it is kept.
    const int draws = c.kept ? 2 : 1;
    for (int i = 0; i < draws; ++i) nextRandom();
    const std::uint32_t expectedSeed = randomSeed();
    setRandomSeed(3);
    LevelBytes b(4);
    const LevelData level = parse(b.record(2, c.col, c.row).record(1, 2, 2).byte(0));
    EXPECT_EQ(level.teleporterCount, draws) << int(c.col) << "," << int(c.row);
    EXPECT_EQ(level.teleporters[draws - 1].col, 2);
    EXPECT_EQ(randomSeed(), expectedSeed);
  }
}

TEST(ParseLevel, TeleportersPastFiftyAreDroppedAndTheNameStillRead) {
  LevelBytes b(4);
  // Sixty valid positions: columns 1 to 38 of row 1, then 1 to 22 of row 2. Slot 49 therefore
  // holds column 1 + 49 % 38 = 12.
  for (int i = 0; i < 60; ++i)
    b.record(1, static_cast<std::uint8_t>(1 + i % 38), static_cast<std::uint8_t>(1 + i / 38));
  b.byte(0).name("Ed");
  setRandomSeed(11);
  for (int i = 0; i < teleporterSlots; ++i) nextRandom();
  const std::uint32_t afterFifty = randomSeed();
  setRandomSeed(11);
  const LevelData level = parse(b);
  EXPECT_EQ(level.teleporterCount, teleporterSlots);
  EXPECT_EQ(level.teleporters[49].col, 1 + 49 % 38);
  EXPECT_STREQ(level.creatorName, "Ed");
  EXPECT_EQ(randomSeed(), afterFifty) << "records past the slots draw nothing";
}

TEST(ParseLevel, LongCreatorNamesAreCutTo79Characters) {
  const std::string longName(200, 'x');
  LevelBytes b(4);
  b.byte(0).byte(200);
  b.bytes.insert(b.bytes.end(), longName.begin(), longName.end());
  const LevelData level = parse(b);
  EXPECT_EQ(std::string(level.creatorName), std::string(79, 'x'));
}

TEST(ApplyLevel, BorderOverTheRingAndCounts) {
  LevelBytes b(4, 7); // every stored tile 7, ring included
  b.record(1, 3, 3).record(2, 4, 4).record(1, 5, 5).byte(0);
  const LevelData level = parse(b);
  auto state = levels_test::makeState();
  // Junk in the slots makes the later zero checks meaningful, since makeState leaves them zero
  // already.
  for (Teleporter& t : state->teleporters) t = Teleporter{9, 9, 9};
  applyLevel(level, *state);
  struct Case {
    int col, row, code;
  } cases[] = {{0, 0, 69},  {1, 0, 66},  {38, 0, 66},  {39, 0, 70},  {0, 1, 65}, {0, 23, 65}, {39, 1, 67}, {39, 23, 67},
               {0, 24, 68}, {1, 24, 64}, {38, 24, 64}, {39, 24, 71}, {1, 1, 7},  {38, 23, 7}, {20, 12, 7}};
  // Corners and edges have their own codes: the top row runs 69, 66, 70, the sides are 65 and 67,
  // and the bottom row runs 68, 64, 71. The stored 7 survives only inside the ring.
  for (const Case& c : cases) EXPECT_EQ(state->map.tiles[c.row * 40 + c.col], c.code) << c.col << "," << c.row;
  EXPECT_EQ(state->teleporterCount, 3);
  // Only the two type 1 records count as paired, whichever of kinds 1 to 4 they draw; type 2 does
  // not.
  EXPECT_EQ(state->pairedCount, 2);
  EXPECT_EQ(state->teleporters[3].kind, 0) << "slots past the level's teleporters are emptied";
  EXPECT_EQ(state->teleporters[49].kind, 0);
}

class LoadLevelTest : public GameDirTest {};

TEST_F(LoadLevelTest, LoadsByTheListedFileName) {
  writeLevel("mixed.Lvl", LevelBytes(4).tile(10, 10, 5).record(2, 6, 6).byte(0).name("Flo").bytes);
  LevelList list;
  buildLevelList(list);
  ASSERT_EQ(list.count, 1);
  EXPECT_STREQ(list.entries[0].name, "MIXED");
  auto state = levels_test::makeState();
  EXPECT_TRUE(loadLevel(list, 0, *state));
  EXPECT_EQ(state->map.tiles[10 * 40 + 10], 5);
  EXPECT_EQ(state->teleporterCount, 1);
  EXPECT_EQ(state->pairedCount, 0);
}

// Needs a file system that keeps names differing only in case apart; otherwise the second write
// would replace the first file.
TEST_F(LoadLevelTest, NamesDifferingOnlyInCaseEachLoadTheirOwnFile) {
  writeLevel("twin.lvl", LevelBytes(4).tile(5, 5, 11).bytes);
  writeLevel("TWIN.LVL", LevelBytes(4).tile(5, 5, 22).bytes);
  LevelList list;
  buildLevelList(list);
  ASSERT_EQ(list.count, 2);
  EXPECT_STREQ(list.entries[0].name, "TWIN");
  EXPECT_STREQ(list.entries[1].name, "TWIN");
  int seen = 0;
  for (int i = 0; i < 2; ++i) {
    auto state = levels_test::makeState();
    ASSERT_TRUE(loadLevel(list, i, *state));
    const int code = state->map.tiles[5 * 40 + 5];
    // The shown names are equal, so the first letter of the stored file name tells which tile code
    // to expect.
    EXPECT_EQ(code, list.entries[i].fileName[0] == 't' ? 11 : 22);
    seen |= code == 11 ? 1 : 2;
  }
  // Bit 1 stands for the lower-case file and bit 2 for the other; 3 means both were loaded, not
  // one of them twice.
  EXPECT_EQ(seen, 3);
}

// A listed file that is then replaced by a named pipe (or anything else that
// cannot be read) is not waited on: an empty arena, as for a vanished file.
TEST_F(LoadLevelTest, AFileReplacedByWhatCannotBeReadGivesAnEmptyArena) {
  writeLevel("GONE.LVL", LevelBytes(4, 3).record(1, 6, 6).byte(0).bytes);
  LevelList list;
  buildLevelList(list);
  ASSERT_EQ(list.count, 1);
  for (const specialfiles::Case& c : specialfiles::allCases) {
    // The list is already built, so its entry still names the file. Kinds that make reports it
    // could not create are skipped.
    if (!specialfiles::make((dir_ / "LEVELS" / "GONE.LVL").string(), c.kind)) continue;
    auto state = levels_test::makeState();
    EXPECT_FALSE(loadLevel(list, 0, *state)) << c.name;
    // makeState fills the map with 1 and the original file held 3, so 0 shows that the failed load
    // cleared the map.
    EXPECT_EQ(state->map.tiles[12 * 40 + 20], 0) << c.name;
    EXPECT_EQ(state->teleporterCount, 0) << c.name;
  }
}

TEST_F(LoadLevelTest, AVanishedFileGivesAnEmptyArena) {
  writeLevel("GONE.LVL", LevelBytes(4, 3).record(1, 6, 6).byte(0).bytes);
  LevelList list;
  buildLevelList(list);
  ASSERT_EQ(list.count, 1);
  std::filesystem::remove(dir_ / "LEVELS" / "GONE.LVL");
  auto state = levels_test::makeState();
  EXPECT_FALSE(loadLevel(list, 0, *state));
  // Index 5 lies past the list's single entry and fails in the same way.
  EXPECT_FALSE(loadLevel(list, 5, *state));
  // The border is laid even over an empty arena: 69 in the top left corner, 0 inside.
  EXPECT_EQ(state->map.tiles[0], 69);
  EXPECT_EQ(state->map.tiles[12 * 40 + 20], 0);
  EXPECT_EQ(state->teleporterCount, 0);
}

} // namespace
