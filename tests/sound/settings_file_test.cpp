/*
 * Pins down the 28-byte settings record and what reading and writing do when the file is short,
 * missing, too long or named in another case. The buffer tests call encodeSettings and
 * parseSettings directly, while the file tests go through writeSettings and readSettings in a
 * scratch directory. The file calls work on the one shared object behind soundkit::settings(), so
 * a test that reads a file resets that object first; otherwise values left from before could pass
 * for values read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "sound/settings_file.h"
#include "sound/sound_kit.h"
#include "sound_fixture.h"

namespace {

using soundkit::SoundSettings;

// The return value is a copy, so a test can parse into it without changing the shared settings.
SoundSettings resetValues() {
  soundkit::resetSettings();
  return soundkit::settings();
}

// A field added to SoundSettings has to be compared here as well, or a difference in it would go
// unnoticed.
bool same(const SoundSettings& a, const SoundSettings& b) {
  return a.device == b.device && a.cardType == b.cardType && a.port == b.port && a.irq == b.irq && a.dma == b.dma &&
         a.mixRate == b.mixRate && a.outputMode == b.outputMode;
}

TEST(SoundSettings, ResetGivesDetectionAt44100) {
  // Every field starts with a value other than its default, so a field that the reset skipped
  // would show.
  soundkit::settings() = SoundSettings{3, 5, 0x220, 7, 1, 22050, 10};
  const SoundSettings s = resetValues();
  EXPECT_TRUE(same(s, SoundSettings{-1, -1, -1, -1, -1, 44100, 0}));
}

TEST(SoundSettings, SevenLittleEndianValuesInFieldOrder) {
  const SoundSettings s{2, -1, 0x220, 7, 1, 44100, 10};
  std::uint8_t bytes[soundkit::settingsFileBytes];
  soundkit::encodeSettings(s, bytes);
  // The low byte comes first: 0x220 becomes 20 02 00 00, 44100 is 0xAC44 and becomes 44 AC 00 00,
  // and -1 becomes four FF bytes.
  const std::uint8_t expected[28] = {2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x20, 0x02, 0,  0, 7, 0,
                                     0, 0, 1, 0, 0,    0,    0x44, 0xAC, 0,    0,    10, 0, 0, 0};
  EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 28), std::vector<std::uint8_t>(expected, expected + 28));
  SoundSettings back = resetValues();
  EXPECT_TRUE(soundkit::parseSettings(bytes, sizeof bytes, back));
  EXPECT_TRUE(same(back, s));
}

// A short file keeps the whole values it holds; the rest stay as reset.
TEST(SoundSettings, ShortBufferTakesOnlyWholeValues) {
  const SoundSettings full{1, 2, 3, 4, 5, 32000, 6};
  // The buffer is larger than the record so that the 40-byte case reads inside the array. The 12
  // bytes past the record must change nothing.
  std::uint8_t bytes[40] = {};
  soundkit::encodeSettings(full, bytes);
  struct Case {
    std::size_t size;
    int valuesTaken;
    bool complete;
  };
  // The values taken are size / 4 rounded down, and at most 7. So 27 bytes give 6 values and an
  // incomplete result, while 28 is the first size reported as complete.
  const Case cases[] = {{0, 0, false},  {3, 0, false},  {4, 1, false}, {7, 1, false},
                        {24, 6, false}, {27, 6, false}, {28, 7, true}, {40, 7, true}};
  for (const Case& c : cases) {
    SoundSettings s = resetValues();
    EXPECT_EQ(soundkit::parseSettings(bytes, c.size, s), c.complete) << c.size;
    const std::int32_t got[7] = {s.device, s.cardType, s.port, s.irq, s.dma, s.mixRate, s.outputMode};
    const std::int32_t fromFile[7] = {1, 2, 3, 4, 5, 32000, 6};
    const std::int32_t reset[7] = {-1, -1, -1, -1, -1, 44100, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(got[i], i < c.valuesTaken ? fromFile[i] : reset[i]) << c.size << " " << i;
  }
}

class SoundSettingsFile : public soundtest::ScratchDir {};

TEST_F(SoundSettingsFile, WrittenFileIsExactly28BytesAndReadsBack) {
  soundkit::settings() = SoundSettings{0, -1, -1, -1, -1, 22050, 9};
  ASSERT_TRUE(soundkit::writeSettings("SOUND.CFG"));
  EXPECT_EQ(soundtest::readBytes("SOUND.CFG").size(), 28u);
  soundkit::resetSettings();
  EXPECT_TRUE(soundkit::readSettings("SOUND.CFG"));
  EXPECT_TRUE(same(soundkit::settings(), SoundSettings{0, -1, -1, -1, -1, 22050, 9}));
}

TEST_F(SoundSettingsFile, WritingEmptiesALongerOldFile) {
  // The old file is longer than a record, so a write that only covered its start would leave 72
  // stale bytes behind the new 28.
  soundtest::writeBytes("SOUND.CFG", std::vector<std::uint8_t>(100, 0x55));
  soundkit::resetSettings();
  ASSERT_TRUE(soundkit::writeSettings("SOUND.CFG"));
  EXPECT_EQ(soundtest::readBytes("SOUND.CFG").size(), 28u);
}

// The new settings go to a file of their own that is then renamed over the
// old one: the old file is never emptied in place, so a program killed while
// it writes leaves the old settings or the new ones. A leftover of such a kill
// beside the file is removed.
TEST_F(SoundSettingsFile, WritingReplacesTheOldFileInsteadOfEmptyingIt) {
  const std::vector<std::uint8_t> old(28, 0x55);
  soundtest::writeBytes("SOUND.CFG", old);
  soundtest::writeBytes(".SOUND.CFG.k1LL3d", {1, 2, 3});
  std::ifstream oldFile("SOUND.CFG", std::ios::binary); // holds on to the old file
  soundkit::settings() = SoundSettings{4, -1, -1, -1, -1, 8000, 5};
  ASSERT_TRUE(soundkit::writeSettings("SOUND.CFG"));
  // A rename gives the name to a new file and leaves the already open one alone, so this stream
  // still reads the 28 old bytes. Had the file been truncated in place, the stream would find
  // nothing.
  EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(oldFile), std::istreambuf_iterator<char>()), old);
  std::uint8_t expected[28];
  soundkit::encodeSettings(SoundSettings{4, -1, -1, -1, -1, 8000, 5}, expected);
  EXPECT_EQ(soundtest::readBytes("SOUND.CFG"), std::vector<std::uint8_t>(expected, expected + 28));
  EXPECT_FALSE(std::filesystem::exists(".SOUND.CFG.k1LL3d"));
  // Only SOUND.CFG may remain, so the writer's own temporary file has to be gone as well as the
  // leftover.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

TEST_F(SoundSettingsFile, MissingFileFailsAndKeepsDefaults) {
  soundkit::resetSettings();
  EXPECT_FALSE(soundkit::readSettings("SOUND.CFG"));
  EXPECT_TRUE(same(soundkit::settings(), SoundSettings{-1, -1, -1, -1, -1, 44100, 0}));
}

TEST_F(SoundSettingsFile, ShortFileFailsButKeepsWhatItHeld) {
  std::uint8_t bytes[28];
  soundkit::encodeSettings(SoundSettings{2, 1, 0x388, 5, 3, 11025, 5}, bytes);
  // Ten bytes hold two whole values and half of the third. Device 2 and card type 1 are therefore
  // kept, while the port falls back to -1, although readSettings reports failure.
  soundtest::writeBytes("SOUND.CFG", std::vector<std::uint8_t>(bytes, bytes + 10));
  soundkit::resetSettings();
  EXPECT_FALSE(soundkit::readSettings("SOUND.CFG"));
  EXPECT_TRUE(same(soundkit::settings(), SoundSettings{2, 1, -1, -1, -1, 44100, 0}));
}

TEST_F(SoundSettingsFile, NameMatchesWithoutRegardToCase) {
  soundkit::settings() = SoundSettings{4, -1, -1, -1, -1, 8000, 5};
  soundkit::writeSettings("SOUND.CFG");
  std::filesystem::rename("SOUND.CFG", "sound.cfg");
  soundkit::resetSettings();
  EXPECT_TRUE(soundkit::readSettings("SOUND.CFG"));
  // The rate 8000 differs from the default 44100, so it can only have come from the renamed file.
  EXPECT_EQ(soundkit::settings().mixRate, 8000);
}

} // namespace
