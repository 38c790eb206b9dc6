/*
 * Checks the 84-byte ZORBLATT.CFG record: its defaults, reading, writing back and the text fields
 * inside it. Tests that touch files work in their own TempDirScope with relative names, and filler
 * bytes unlike the expected result show what a call changed. The text tests use a GameConfig in
 * memory alone. The last test holds the shell script's output against defaultGameConfig, so the
 * two sources of defaults cannot drift apart unnoticed.
 */
#include "assets/game_config.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "frontend/temp_dir.h"

namespace {

// Comparing vectors checks length as well as content, so a file equal to this copy has nothing
// after the record.
std::vector<unsigned char> recordBytes(const GameConfig& config) {
  return std::vector<unsigned char>(config.bytes, config.bytes + gameConfigBytes);
}

TEST(GameConfigDefaults, MatchTheSetupProgramsNewFile) {
  GameConfig config = defaultGameConfig();
  const unsigned char keys[15] = {0x48, 0x50, 0x4B, 0x4D, 0x36, 0x11, 0x1F, 0x1E,
                                  0x20, 0x0F, 0x17, 0x25, 0x24, 0x26, 0x30};
  // Every byte is compared, so an offset not named below must be zero.
  for (int i = 0; i < gameConfigBytes; ++i) {
    int expected = 0;
    if (i == cfgPlayerCount)
      expected = 2;
    else if (i == cfgWeaponsOn || i == cfgBoxesOn)
      expected = 1;
    else if (i == cfgRoundMinutes)
      expected = 3;
    else if (i >= cfgKeys && i < cfgKeys + 15)
      expected = keys[i - cfgKeys];
    else if (i == cfgMusicVolume)
      expected = 48;
    else if (i == cfgSoundVolume)
      expected = 64;
    EXPECT_EQ(config.bytes[i], expected) << "byte " << i;
  }
}

TEST(GameConfigRead, MissingFileIsReportedAndLeavesZeros) {
  TempDirScope dir;
  // Starting from the non-zero defaults shows that a failed read clears the record instead of
  // leaving the caller's old values.
  GameConfig config = defaultGameConfig();
  EXPECT_FALSE(readGameConfigForGame(config));
  for (unsigned char b : config.bytes) EXPECT_EQ(b, 0);
}

TEST(GameConfigRead, ShortFileReadsZerosPastItsEndAndLongFileStopsAt84) {
  struct Case {
    int size;
  };
  for (Case c : {Case{0}, Case{1}, Case{40}, Case{83}, Case{84}, Case{200}}) {
    TempDirScope dir;
    std::vector<unsigned char> bytes(c.size);
    // Byte i holds i + 1, so no stored byte is zero and even size 200 fits a byte. At size 40,
    // byte 39 must read 40 and byte 40 must read 0.
    for (int i = 0; i < c.size; ++i) bytes[i] = static_cast<unsigned char>(i + 1);
    writeHostFile("ZORBLATT.CFG", bytes);
    GameConfig config{};
    ASSERT_TRUE(readGameConfigForGame(config)) << c.size;
    for (int i = 0; i < gameConfigBytes; ++i)
      EXPECT_EQ(config.bytes[i], i < c.size ? i + 1 : 0) << "size " << c.size << " byte " << i;
  }
}

TEST(GameConfigRead, FindsTheFileWhateverItsCase) {
  TempDirScope dir;
  writeHostFile("zorblatt.cfg", std::vector<unsigned char>(84, 7));
  GameConfig config{};
  ASSERT_TRUE(readGameConfigForGame(config));
  EXPECT_EQ(config.bytes[83], 7);
}

TEST(GameConfigWriteBack, KeepsBytesAfterTheRecordAndCreatesAMissingFile) {
  TempDirScope dir;
  std::vector<unsigned char> original(100, 0xEE);
  writeHostFile("ZORBLATT.CFG", original);
  GameConfig config = defaultGameConfig();
  ASSERT_TRUE(writeBackGameConfig(config));
  std::vector<unsigned char> after = readHostFile("ZORBLATT.CFG");
  ASSERT_EQ(after.size(), 100u);
  EXPECT_EQ(std::vector<unsigned char>(after.begin(), after.begin() + 84), recordBytes(config));
  for (int i = 84; i < 100; ++i) EXPECT_EQ(after[i], 0xEE);

  // Without the old file there is no tail to keep, so the new one must be exactly the record.
  std::filesystem::remove("ZORBLATT.CFG");
  ASSERT_TRUE(writeBackGameConfig(config));
  EXPECT_EQ(readHostFile("ZORBLATT.CFG"), recordBytes(config));
}

TEST(GameConfigWriteBack, ShortFileGrowsToTheWholeRecord) {
  TempDirScope dir;
  writeHostFile("ZORBLATT.CFG", std::vector<unsigned char>(10, 1));
  GameConfig config = defaultGameConfig();
  ASSERT_TRUE(writeBackGameConfig(config));
  EXPECT_EQ(readHostFile("ZORBLATT.CFG"), recordBytes(config));
}

TEST(GameConfigWriteBack, UnwritableFileFailsWithItsCause) {
  TempDirScope dir;
  std::filesystem::create_directory("ZORBLATT.CFG"); // cannot be opened as a file
  // Cleared first so that a value left by an earlier call cannot satisfy the check below.
  errno = 0;
  EXPECT_FALSE(writeBackGameConfig(defaultGameConfig()));
  EXPECT_EQ(errno, EISDIR);
}

TEST(GameConfigText, ReadStopsAtZeroFieldEndOrLimit) {
  struct Case {
    const char* field; // up to 11 bytes, no terminator needed
    int length;
    int maxChars;
    const char* expected;
  };
  const Case cases[] = {
      {"", 0, 10, ""},
      {"Anna", 4, 10, "Anna"},
      {"Bo\0xyz", 6, 10, "Bo"},              // leftovers after the zero mean nothing
      {"ABCDEFGHIJK", 11, 10, "ABCDEFGHIJ"}, // no zero byte: at most ten characters
      {"ABCDEFGHIJK", 11, 11, "ABCDEFGHIJK"},
  };
  for (const Case& c : cases) {
    GameConfig config{};
    // Copied by length, since a string copy would stop at the embedded zero and lose the leftovers
    // after it.
    std::memcpy(config.bytes + 12, c.field, c.length);
    char out[32];
    // With no zero in the buffer beforehand, a missing terminator would show as extra X
    // characters.
    std::memset(out, 'X', sizeof out);
    readConfigText(config, 12, nameFieldBytes, c.maxChars, out);
    EXPECT_STREQ(out, c.expected);
  }
}

TEST(GameConfigText, ReadNeverPassesTheRecordEnd) {
  GameConfig config{};
  std::memset(config.bytes, 'Q', sizeof config.bytes);
  char out[64];
  // Offset 80 leaves only bytes 80 to 83, so four characters come out although both limits allow
  // 30.
  readConfigText(config, 80, 30, 30, out);
  EXPECT_STREQ(out, "QQQQ");
}

TEST(GameConfigText, WriteTerminatesShortTextAndKeepsLeftovers) {
  GameConfig config{};
  std::memset(config.bytes, 'z', sizeof config.bytes);
  writeConfigText(config, 1, nameFieldBytes, "Al");
  EXPECT_EQ(config.bytes[1], 'A');
  EXPECT_EQ(config.bytes[2], 'l');
  EXPECT_EQ(config.bytes[3], 0);
  EXPECT_EQ(config.bytes[4], 'z');
  EXPECT_EQ(config.bytes[12], 'z'); // the next field is untouched

  // Sixteen letters are cut to the field's eleven: bytes 12 to 22 become A to K without a
  // terminator, and byte 23 stays as it was.
  writeConfigText(config, 12, nameFieldBytes, "ABCDEFGHIJKLMNOP");
  for (int i = 0; i < 11; ++i) EXPECT_EQ(config.bytes[12 + i], 'A' + i);
  EXPECT_EQ(config.bytes[23], 'z');
}

} // namespace

namespace {

// The play script writes the same record for a first start.
TEST(DefaultConfigScript, WritesTheSetupDefaults) {
  TempDirScope dir;
  std::string command = std::string("bash ") + ZORB_SOURCE_DIR + "/scripts/default_config.sh out.cfg";
  ASSERT_EQ(std::system(command.c_str()), 0);
  GameConfig expected = defaultGameConfig();
  EXPECT_EQ(readHostFile("out.cfg"), std::vector<unsigned char>(expected.bytes, expected.bytes + gameConfigBytes));
}

} // namespace
