// A level file back to its text map: every shipped level comes back as the
// same file, and what a text cannot say is refused with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "levels.h"

#include "base/tiles.h"
#include "levels/level_fixtures.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the line ends as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(LevelToText, EveryShippedLevelComesBackAsTheSameFile) {
  int levels = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(ZORB_SOURCE_DIR) / "data" / "levels")) {
    if (entry.path().extension() != ".txt") continue;
    ++levels;
    const datagen::LevelSource source = datagen::parseLevelSource(readText(entry.path()), entry.path().string());
    const std::vector<std::uint8_t> file = datagen::levelFileBytes(source);
    // Starts as true, so the check below passes only if the call really wrote false.
    bool reordered = true;
    const std::string text = datagen::levelSourceText(file, source.name, &reordered);
    EXPECT_FALSE(reordered) << source.name;
    const datagen::LevelSource back = datagen::parseLevelSource(text, source.name + " as text");
    // The files are compared and not the texts, which may differ in wording and still mean the
    // same level.
    EXPECT_EQ(datagen::levelFileBytes(back), file) << source.name << "\n" << text;
    // The level's name is not among the file's bytes, so the comparison above would not notice if
    // it were lost.
    EXPECT_EQ(back.name, source.name);
  }
  // A wrong or empty folder would leave the loop with nothing to check and the test would pass.
  EXPECT_GE(levels, 12);
}

TEST(LevelToText, TeleportersOnDecorationsAndManyTileKindsSurvive) {
  levels_test::LevelBytes level;
  // Walks the 874 inner tiles and repeats 89 codes: a remainder of 63 gives 63, 64 gives 128 and
  // 88 gives 152.
  for (int i = 0; i < 38 * 23; ++i) {
    const int code = i % 89 < 64 ? i % 89 : 128 + i % 89 - 64; // 0..63 and 128..152
    level.tile(1 + i % 38, 1 + i / 38, static_cast<std::uint8_t>(code));
  }
  // Teleporters need tiles that are not solid, so two get floor and the middle one a decoration.
  level.tile(3, 3, 0).tile(4, 3, 140).tile(5, 3, 0);
  // The calls append bytes, so their order is the file's: records in map order, the ending zero,
  // then the creator.
  level.record(1, 3, 3).record(2, 4, 3).record(1, 5, 3).byte(0).name("Mixed Up");
  const datagen::LevelSource back =
      datagen::parseLevelSource(datagen::levelSourceText(level.bytes, "mixed"), "mixed as text");
  std::vector<std::uint8_t> expected = level.bytes;
  // Parsing always draws the border ring, so the expected file needs it too; + 1 skips the version
  // byte.
  writeBorder(expected.data() + 1);
  EXPECT_EQ(datagen::levelFileBytes(back), expected);
  EXPECT_EQ(back.name, "MIXED");
}

TEST(LevelToText, WhatATextCannotSayIsRefusedWithTheReason) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* name;
    const char* reason;
  };
  using levels_test::LevelBytes;
  // Each case breaks one rule and is otherwise acceptable, so the reason found must belong to that
  // rule.
  const Case cases[] = {
      {"too short", std::vector<std::uint8_t>(500, 4), "A", "too short"},
      {"no creator", LevelBytes().byte(0).bytes, "A", "no creator"},
      {"a long creator", LevelBytes().byte(0).name(std::string(31, 'c')).bytes, "A", "30 characters"},
      {"a creator in spaces", LevelBytes().byte(0).name(" Pad ").bytes, "A", "space"},
      {"a teleporter in a wall", LevelBytes().tile(3, 3, 5).record(1, 3, 3).byte(0).name("W").bytes, "A", "solid"},
      {"two on a tile", LevelBytes().record(1, 3, 3).record(2, 3, 3).byte(0).name("W").bytes, "A", "one tile"},
      {"a name the menu cannot list", LevelBytes().byte(0).name("W").bytes, "TOO_LONG_NAME", "name"},
  };
  for (const Case& c : cases) {
    try {
      datagen::levelSourceText(c.bytes, c.name);
      ADD_FAILURE() << c.what << ": not refused";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.what << ": " << e.what();
      // Only a bare name is passed in, yet the message must speak of the level file.
      EXPECT_NE(std::string(e.what()).find(".LVL"), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

TEST(LevelToText, SaysWhenTheFileListsItsTeleportersOutOfMapOrder) {
  const std::vector<std::uint8_t> bytes =
      levels_test::LevelBytes().record(1, 9, 9).record(1, 3, 3).byte(0).name("T").bytes;
  bool reordered = false;
  // Row 3 comes before row 9 on a map, and a text holds teleporters only by their place, so the
  // listed order is lost. That is reported through the flag and not refused.
  datagen::levelSourceText(bytes, "ORDER", &reordered);
  EXPECT_TRUE(reordered);
}

} // namespace
