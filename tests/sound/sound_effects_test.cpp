/*
 * Loads generated effect files and checks which channel playEffect uses, what is heard and what
 * the log of starts records. loadSoundEffects also brings up the kit and freeSoundEffects closes
 * the device again, so a test writes its files, and SOUND.CFG if it needs one, before it loads.
 * The start count may already be above zero when a test begins, so log entries are looked up
 * relative to a count taken during the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/sound_effects.h"
#include "platform/headless/headless.h"
#include "sound/settings_file.h"
#include "sound/sound_kit.h"
#include "sound_fixture.h"

namespace {

// The order must match the SoundEffect values, since a test turns an index into an effect by a
// plain cast.
const char* const fileNames[soundEffectCount] = {"seina",   "explode", "box",      "torm",  "shoot",  "shoot2",
                                                 "stealth", "hit",     "teleport", "drunk", "speed",  "rotate1",
                                                 "rotate2", "scroll",  "ricochet", "tick",  "buzzer", "bigexp"};

class SoundEffects : public soundtest::ScratchDir {
protected:
  // Effect n is n + 1 frames long, so the channel's sound tells which file it came from.
  void writeEffects(const char* skip = nullptr) {
    for (int i = 0; i < soundEffectCount; ++i) {
      if (skip != nullptr && std::string(skip) == fileNames[i]) continue;
      // Effect n gets 100 * (n + 1) bytes, so box, number 2, gets 300. The level is constant and
      // not silent, which keeps the output nonzero until the effect ends.
      soundtest::writeBytes(std::string("SOUNDS/") + fileNames[i] + ".snd",
                            std::vector<std::uint8_t>(static_cast<std::size_t>(100 * (i + 1)), 200));
    }
  }
  void TearDown() override {
    // The effects are freed before the base class shuts down the kit. A test may have freed them
    // already, so a second call has to do no harm.
    freeSoundEffects();
    ScratchDir::TearDown();
  }
};

TEST_F(SoundEffects, LoadBringsUpTheKitFromSoundCfg) {
  writeEffects();
  soundkit::SoundSettings s{-1, -1, -1, -1, -1, 22050, 9};
  std::uint8_t bytes[28];
  soundkit::encodeSettings(s, bytes);
  soundtest::writeBytes("SOUND.CFG", std::vector<std::uint8_t>(bytes, bytes + 28));
  loadSoundEffects();
  EXPECT_EQ(soundkit::deviceRate(), 22050);
  EXPECT_TRUE(headless::audioIsOpen());
  freeSoundEffects();
  EXPECT_FALSE(headless::audioIsOpen());
}

TEST_F(SoundEffects, EachEffectPlaysItsOwnFileInTurnOnTenChannels) {
  writeEffects();
  loadSoundEffects();
  const int before = effectStartCount();
  // Two more effects than channels are started, so 10 and 11 wrap round and replace effects 0 and
  // 1.
  for (int i = 0; i < 12; ++i) {
    playEffect(static_cast<SoundEffect>(i));
    EXPECT_EQ(soundkit::lastEffectChannel(), i % 10);
  }
  EXPECT_EQ(effectStartCount() - before, 12);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(effectStartedAt(before + i), static_cast<SoundEffect>(i));
  // Render until each channel falls silent: effect n sounds 2 * 100 (n + 1) frames at 44.1 kHz.
  std::vector<std::int16_t> out = soundtest::renderStereo16(5000);
  // Only the left samples are searched. Of the effects not replaced, number 9 lasts longest and
  // ends near frame 2000, so the last sound near 2400 has to be effect 11.
  int lastSounding = 0;
  for (int f = 0; f < 5000; ++f)
    if (out[2 * f] != 0) lastSounding = f;
  EXPECT_NEAR(lastSounding, 2 * 100 * 12, 4); // effect 11, the last and longest, on channel 1
}

TEST_F(SoundEffects, AMissingFileLeavesThatEffectSilentAndTheRestPlaying) {
  writeEffects("box");
  loadSoundEffects();
  playEffect(SoundEffect::box);
  // The missing effect takes no channel and does not use up a turn, which is why tick then gets
  // channel 0. Its start is logged all the same, as the second latest entry.
  EXPECT_EQ(soundkit::lastEffectChannel(), -1);
  EXPECT_EQ(soundtest::peak(soundtest::renderStereo16(512)), 0);
  playEffect(SoundEffect::tick);
  EXPECT_EQ(soundkit::lastEffectChannel(), 0);
  EXPECT_GT(soundtest::peak(soundtest::renderStereo16(512)), 0);
  EXPECT_EQ(effectStartedAt(effectStartCount() - 2), SoundEffect::box);
}

TEST_F(SoundEffects, SoundVolumeZeroStartsEveryEffectSilent) {
  writeEffects();
  loadSoundEffects();
  setEffectVolume(0);
  for (int i = 0; i < soundEffectCount; ++i) playEffect(static_cast<SoundEffect>(i));
  EXPECT_EQ(soundtest::peak(soundtest::renderStereo16(4000)), 0);
  // Sound at volume 64 shows that the silence before came from the volume and not from effects
  // that failed to load.
  setEffectVolume(64);
  playEffect(SoundEffect::bigexp);
  EXPECT_GT(soundtest::peak(soundtest::renderStereo16(100)), 8000);
}

TEST_F(SoundEffects, TheLogKeepsTheLatestStarts) {
  headless::setAudioPresent(false);
  writeEffects();
  loadSoundEffects();
  const int before = effectStartCount();
  for (int i = 0; i < 300; ++i) playEffect(static_cast<SoundEffect>(i % soundEffectCount));
  EXPECT_EQ(effectStartCount(), before + 300);
  // After 300 starts the latest 256 must still be readable, which are numbers 44 to 299.
  for (int i = 300 - 256; i < 300; ++i)
    ASSERT_EQ(effectStartedAt(before + i), static_cast<SoundEffect>(i % soundEffectCount)) << i;
  // An index outside the log gives seina, which is also a real effect, so the result alone does
  // not tell whether the index was in range.
  EXPECT_EQ(effectStartedAt(-1), SoundEffect::seina);
  EXPECT_EQ(effectStartedAt(before + 300), SoundEffect::seina);
}

TEST_F(SoundEffects, WithoutSoundFilesOrDeviceNothingBreaks) {
  headless::setAudioPresent(false);
  loadSoundEffects();
  for (int i = 0; i < soundEffectCount; ++i) playEffect(static_cast<SoundEffect>(i));
  EXPECT_EQ(soundkit::lastEffectChannel(), -1);
}

} // namespace
