/*
 * Checks the conversions around the fixed-layout game record and the text and colours shown at the
 * end of play. One group copies record bytes into match options and back, taking care that bytes
 * the options do not own, or names that did not change, survive a round trip. The others feed
 * small inputs to the key, volume, palette and credits functions and compare the results exactly.
 * Each test builds its own data, so they can run in any order.
 */
#include "frontend/match_options.h"

#include <gtest/gtest.h>

#include <cstring>

#include "frontend/program.h"
#include "frontend/standings.h"

namespace {

TEST(MatchOptionsFromRecord, TakesTheFieldsAndKeepsEveryCountInBounds) {
  struct Case {
    std::uint8_t count;
    int expected;
  };
  // A count outside 2..3 becomes 2 instead of moving to the nearest bound, so 4 gives 2, not 3.
  for (Case c : {Case{2, 2}, Case{3, 3}, Case{0, 2}, Case{1, 2}, Case{4, 2}, Case{255, 2}}) {
    GameConfig config = defaultGameConfig();
    config.bytes[cfgPlayerCount] = c.count;
    MatchOptions options{};
    takeMatchOptions(config, options);
    EXPECT_EQ(options.playerCount, c.expected) << int(c.count);
  }
}

TEST(MatchOptionsFromRecord, NamesSwitchesAndRoundLength) {
  GameConfig config{};
  std::memcpy(config.bytes + 1, "Ann", 3);
  // The next field starts right behind this one, so a read that looked only for a zero byte would
  // run on into "Cy".
  std::memcpy(config.bytes + 12, "ABCDEFGHIJK", 11); // no zero byte at all
  std::memcpy(config.bytes + 23, "Cy\0junk", 7);
  config.bytes[cfgWeaponsOn] = 0;
  config.bytes[cfgBoxesOn] = 7;
  // Above 127, so reading the byte as signed would give a negative length.
  config.bytes[cfgRoundMinutes] = 200;
  MatchOptions options{};
  takeMatchOptions(config, options);
  EXPECT_STREQ(options.playerNames[0], "Ann");
  EXPECT_STREQ(options.playerNames[1], "ABCDEFGHIJK") << "the field's end ends the name";
  EXPECT_STREQ(options.playerNames[2], "Cy");
  EXPECT_FALSE(options.weaponsOn);
  EXPECT_TRUE(options.boxesOn);
  EXPECT_EQ(options.roundMinutes, 200);
}

TEST(MatchOptionsIntoRecord, ChangesOnlyBytesUpTo36) {
  GameConfig config{};
  // Gives every byte a distinct nonzero value, so a stray write shows up and all three names count
  // as changed.
  for (int i = 0; i < gameConfigBytes; ++i) config.bytes[i] = static_cast<std::uint8_t>(0xA0 + i);
  GameConfig before = config;
  MatchOptions options{};
  options.playerCount = 3;
  std::strcpy(options.playerNames[0], "Zed");
  std::strcpy(options.playerNames[1], "");
  std::strcpy(options.playerNames[2], "TenLetters");
  options.weaponsOn = false;
  options.boxesOn = true;
  options.roundMinutes = 300; // low eight bits: 44
  putMatchOptions(options, config);
  EXPECT_EQ(config.bytes[0], 3);
  EXPECT_EQ(std::memcmp(config.bytes + 1, "Zed", 4), 0);
  EXPECT_EQ(config.bytes[5], before.bytes[5]); // leftovers after the zero byte stay
  EXPECT_EQ(config.bytes[12], 0);
  // Ten letters and the zero byte fill the 11-byte field exactly.
  EXPECT_EQ(std::memcmp(config.bytes + 23, "TenLetters", 11), 0);
  EXPECT_EQ(config.bytes[34], 0);
  EXPECT_EQ(config.bytes[35], 1);
  EXPECT_EQ(config.bytes[36], 44);
  EXPECT_EQ(std::memcmp(config.bytes + 37, before.bytes + 37, gameConfigBytes - 37), 0);
}

// Names are written only when they changed: an unchanged name, whether it
// fills its field or has leftovers after its zero byte, leaves its 11 bytes
// alone; a changed one ends with a zero byte and keeps the bytes after it.
TEST(MatchOptionsIntoRecord, UnchangedNamesLeaveTheirFieldsByteForByte) {
  // The whole record is compared below, so its other fields must also survive the trip; a player
  // count of 0, for example, would come back as 2.
  GameConfig config = defaultGameConfig();
  std::memcpy(config.bytes + 1, "ABCDEFGHIJK", 11);
  // Ten characters are spelled out and the literal's own zero byte is the eleventh; the other
  // 11-byte literals here count the same way.
  std::memcpy(config.bytes + 12, "Bo\0junkjun", 11);
  std::memcpy(config.bytes + 23, "Cyd\0\0\0\0\0\0\0", 11);
  const GameConfig before = config;
  MatchOptions options{};
  takeMatchOptions(config, options);
  putMatchOptions(options, config);
  EXPECT_EQ(std::memcmp(config.bytes, before.bytes, gameConfigBytes), 0);

  std::strcpy(options.playerNames[2], "Al");
  putMatchOptions(options, config);
  EXPECT_EQ(std::memcmp(config.bytes + 1, before.bytes + 1, 22), 0);
  EXPECT_EQ(std::memcmp(config.bytes + 23, "Al\0\0\0", 5), 0);
  std::strcpy(options.playerNames[1], "Bobby");
  putMatchOptions(options, config);
  // "Bobby" and its zero byte cover offsets 0 to 5 of the field, so the old "kjun" at offsets 6 to
  // 9 remains.
  EXPECT_EQ(std::memcmp(config.bytes + 12, "Bobby\0kjun", 11), 0) << "bytes after the zero byte kept";
  EXPECT_EQ(config.bytes[34], before.bytes[34]);
}

TEST(ConfiguredKeys, UnpackIntoRoundOrderAndMaskIntoTheTable) {
  GameConfig config = defaultGameConfig();
  std::uint8_t keys[5];
  unpackPlayerKeys(config, 0, keys);
  const std::uint8_t player1[5] = {0x4B, 0x4D, 0x48, 0x50, 0x36};
  EXPECT_EQ(0, std::memcmp(keys, player1, 5));
  unpackPlayerKeys(config, 2, keys);
  const std::uint8_t player3[5] = {0x24, 0x26, 0x17, 0x25, 0x30};
  EXPECT_EQ(0, std::memcmp(keys, player3, 5));

  // Each byte carries its own position plus the top bit. The expected 2, 3, 0, 1, 4 thus shows
  // both the reordering and the dropped bit: the first key comes from position 2, where 0x82
  // becomes 2.
  for (int i = 0; i < 5; ++i) config.bytes[cfgKeys + 5 + i] = static_cast<std::uint8_t>(0x80 + i);
  unpackPlayerKeys(config, 1, keys);
  const std::uint8_t masked[5] = {2, 3, 0, 1, 4};
  EXPECT_EQ(0, std::memcmp(keys, masked, 5));
}

TEST(Volumes, ClampAt64) {
  EXPECT_EQ(clampedVolume(0), 0);
  EXPECT_EQ(clampedVolume(48), 48);
  EXPECT_EQ(clampedVolume(64), 64);
  EXPECT_EQ(clampedVolume(65), 64);
  EXPECT_EQ(clampedVolume(255), 64);
}

TEST(StandingsPalette, RampsInThePlacedPlayersColours) {
  Palette base{};
  for (int i = 0; i < 768; ++i) base.rgb[i] = static_cast<std::uint8_t>(i * 7);
  base.eightBit = true;
  // Indexed by place, holding player numbers from 0. Colour follows the player and the entries
  // follow the place: player 3's blue goes to first place's entries 208 to 223.
  const int order[3] = {2, 0, 1}; // player 3 first, player 1 second, player 2 third
  Palette p = standingsPalette(base, order);
  EXPECT_TRUE(p.eightBit);
  for (int k = 0; k < 16; ++k) {
    // Runs from 252 at k = 0 down to 12 at k = 15, so no ramp reaches black.
    std::uint8_t level = static_cast<std::uint8_t>(252 - 16 * k);
    const std::uint8_t* first = p.rgb + 3 * (208 + k);
    const std::uint8_t* second = p.rgb + 3 * (192 + k);
    const std::uint8_t* third = p.rgb + 3 * (224 + k);
    EXPECT_EQ(first[0], 0);
    EXPECT_EQ(first[1], 0);
    EXPECT_EQ(first[2], level);
    EXPECT_EQ(second[0], level);
    EXPECT_EQ(second[1], 0);
    EXPECT_EQ(second[2], 0);
    EXPECT_EQ(third[0], 0);
    EXPECT_EQ(third[1], level);
    EXPECT_EQ(third[2], 0);
  }
  for (int i = 0; i < 3 * 192; ++i) EXPECT_EQ(p.rgb[i], base.rgb[i]);
  for (int i = 3 * 240; i < 768; ++i) EXPECT_EQ(p.rgb[i], base.rgb[i]);
}

TEST(Credits, LabelsLineUpAndTheTitleAndFooterStand) {
  std::string text = creditsText();
  // Searching backwards from position 0 can only match at the start, which makes this a prefix
  // test. The underline is as long as the 19-character title.
  EXPECT_EQ(text.rfind("Zorblatt 2.1 by VKR\n" + std::string(19, '\xDF') + "\n\n", 0), 0u);
  EXPECT_NE(text.find("\n\n\nRead README.TXT for more information and help.\n\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
  struct Label {
    const char* text;
    std::size_t colonColumn; // 1-based
  };
  const Label labels[] = {
      {"Programmer:", 13}, {"Graphics:", 13}, {"Musics:", 13}, {"Other:", 12}, {"Beta testers:", 13}};
  for (const Label& label : labels) {
    std::size_t at = text.find(label.text);
    ASSERT_NE(at, std::string::npos) << label.text;
    // On the first line no newline is found, and npos + 1 wraps to 0, the correct line start.
    std::size_t lineStart = text.rfind('\n', at) + 1;
    std::size_t colon = at + std::strlen(label.text) - 1;
    // "Graphics:" has 9 characters, so a colon in column 13 means 4 spaces before it.
    EXPECT_EQ(colon - lineStart + 1, label.colonColumn) << label.text;
    EXPECT_EQ(text.substr(lineStart, at - lineStart), std::string(at - lineStart, ' '));
    EXPECT_EQ(text[colon + 1], ' ');
  }
}

} // namespace
