/*
 * Checks module playback in the sound kit on the headless platform: song position, volume, stop
 * and restart, refused files and the life of handles. A module is loaded to get a module handle,
 * and starting it gives a play handle through which position and volume are read and set. Song
 * time passes only as frames are rendered, so tests choose the position they want by the number of
 * frames they pull. Rendering a little after a volume change lets the ramp finish before a peak is
 * measured.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "sound/sound_kit.h"
#include "sound_fixture.h"
#include "special_files.h"

namespace {

using soundtest::bringUpKit;
using soundtest::peak;
using soundtest::renderStereo16;

// One second at 44100 Hz, the rate the render lengths below count on.
constexpr int secondFrames = 44100;

class SoundModule : public soundtest::ScratchDir {
protected:
  soundkit::ModuleHandle loadTiny(int orders) {
    // Written with one spelling and loaded with another, so the load also has to cope with
    // backslashes and with letter case that differs from the file on disk.
    soundtest::writeBytes("SOUNDS/tune.mod", soundtest::tinyMod(orders));
    return soundkit::loadModuleFile("sounds\\TUNE.MOD");
  }
};

// Each pattern of the tiny module lasts 1.28 s.
TEST_F(SoundModule, SongPositionIsReadJumpedToAndLoops) {
  bringUpKit();
  const soundkit::ModuleHandle module = loadTiny(3);
  ASSERT_NE(module, 0u);
  const soundkit::PlayHandle play = soundkit::startModule(module, 1);
  ASSERT_NE(play, 0u);
  EXPECT_EQ(soundkit::moduleStatus(play), 0);
  EXPECT_GT(peak(renderStereo16(secondFrames / 2)), 500);
  EXPECT_EQ(soundkit::moduleStatus(play), 0);
  // Now 1.5 s in all, past the 1.28 s of the first pattern, so the position becomes 1.
  renderStereo16(secondFrames);
  EXPECT_EQ(soundkit::moduleStatus(play), 1);
  EXPECT_TRUE(soundkit::jumpToPosition(play, 2));
  renderStereo16(secondFrames / 10);
  EXPECT_EQ(soundkit::moduleStatus(play), 2);
  // With the 0.1 s since the jump this makes 1.6 s, which is longer than order 2 lasts, so the
  // song wraps to 0.
  renderStereo16(secondFrames * 3 / 2);
  EXPECT_EQ(soundkit::moduleStatus(play), 0); // repeats from the start without end
  EXPECT_GT(peak(renderStereo16(secondFrames / 4)), 500);
  // Three orders are numbered 0 to 2, so both 3 and -1 are refused.
  EXPECT_FALSE(soundkit::jumpToPosition(play, 3));
  EXPECT_FALSE(soundkit::jumpToPosition(play, -1));
}

// The round loop's pause: read the position, stop, start again, jump back.
TEST_F(SoundModule, RestartKeepsThePlayHandleAndContinuesFromTheSavedOrder) {
  bringUpKit();
  const soundkit::ModuleHandle module = loadTiny(3);
  const soundkit::PlayHandle play = soundkit::startModule(module, 1);
  // 1.5 s is inside the second pattern, which runs from 1.28 to 2.56 s, so the saved position is 1
  // and can't be confused with a fresh start at 0.
  renderStereo16(secondFrames * 3 / 2);
  const int position = soundkit::moduleStatus(play);
  ASSERT_EQ(position, 1);
  soundkit::setModuleVolume(play, 0); // faded out before the stop
  EXPECT_TRUE(soundkit::stopModulePlay(play));
  EXPECT_EQ(peak(renderStereo16(1024)), 0);
  // -1 marks a handle that isn't playing, which sets it apart from a volume of 0.
  EXPECT_EQ(soundkit::moduleVolume(play), -1);
  const soundkit::PlayHandle again = soundkit::startModule(module, 1);
  EXPECT_EQ(again, play);
  EXPECT_EQ(soundkit::moduleVolume(again), 0); // comes back silent, no burst before the fade-in
  EXPECT_EQ(peak(renderStereo16(2048)), 0);
  // Going to 0 first makes sure that the later 1 comes from the jump to the saved position. A jump
  // shows in the status at once, before anything is rendered.
  soundkit::jumpToPosition(again, 0);
  EXPECT_EQ(soundkit::moduleStatus(again), 0);
  EXPECT_TRUE(soundkit::jumpToPosition(again, position));
  EXPECT_EQ(soundkit::moduleStatus(again), 1);
}

TEST_F(SoundModule, VolumeZeroIsSilentWhileTheSongMovesOn) {
  bringUpKit();
  const soundkit::PlayHandle play = soundkit::startModule(loadTiny(2), 1);
  EXPECT_EQ(soundkit::moduleVolume(play), 64);
  EXPECT_TRUE(soundkit::setModuleVolume(play, 0));
  EXPECT_EQ(soundkit::moduleVolume(play), 0);
  renderStereo16(1024); // the step down is ramped within one chunk
  EXPECT_EQ(peak(renderStereo16(secondFrames * 3 / 2)), 0);
  // 1.5 s plus the 1024 frames before it are past 1.28 s, so the song has moved to its second
  // pattern while silent.
  EXPECT_EQ(soundkit::moduleStatus(play), 1);
  soundkit::setModuleVolume(play, 64);
  renderStereo16(1024);
  const int full = peak(renderStereo16(secondFrames / 4));
  soundkit::setModuleVolume(play, 32);
  renderStereo16(1024);
  const int half = peak(renderStereo16(secondFrames / 4));
  EXPECT_GT(full, 500);
  // The two peaks come from different stretches of the tune, hence the wide margin of a tenth.
  EXPECT_NEAR(half * 2, full, full / 10);
  EXPECT_TRUE(soundkit::setModuleVolume(play, 200)); // clamped to 64
  EXPECT_EQ(soundkit::moduleVolume(play), 64);
}

TEST_F(SoundModule, RejectedOrMissingFilesGiveASilentModule) {
  bringUpKit();
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> truncated = soundtest::tinyMod(2);
  truncated.resize(600);
  const Case cases[] = {
      {"empty.mod", {}},
      {"noise.mod", std::vector<std::uint8_t>(3000, 0x5A)},
      {"short.mod", truncated},
  };
  for (const Case& c : cases) {
    soundtest::writeBytes(c.name, c.bytes);
    const soundkit::ModuleHandle module = soundkit::loadModuleFile(c.name);
    const soundkit::PlayHandle play = soundkit::startModule(module, 1);
    // The handle from the load isn't checked here. What matters is that starting, rendering,
    // asking for the status and stopping can all follow a bad file as usual, and that nothing is
    // heard.
    EXPECT_EQ(peak(renderStereo16(4096)), 0) << c.name;
    EXPECT_EQ(soundkit::moduleStatus(play), 0);
    soundkit::stopModulePlay(play);
    soundkit::unloadModule(module);
  }
  // A missing file gives handle 0, and the calls below refuse 0, so a failed load can be passed on
  // without a check in between.
  EXPECT_EQ(soundkit::loadModuleFile("absent.mod"), 0u);
  EXPECT_EQ(soundkit::startModule(0, 1), 0u);
  EXPECT_FALSE(soundkit::setModuleVolume(0, 10));
  EXPECT_FALSE(soundkit::unloadModule(0));
}

// Never waited on (a named pipe has no end), and named on standard error with
// what stands there; a missing file stays without a word.
TEST_F(SoundModule, WhatIsNotAReadableFileLoadsNothingAndIsNamed) {
  bringUpKit();
  for (const specialfiles::Case& c : specialfiles::allCases) {
    // A kind that can't be created on this system is passed over.
    if (!specialfiles::make("sounds/thing.mod", c.kind)) continue;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(soundkit::loadModuleFile("SOUNDS\\THING.MOD"), 0u) << c.name;
    // The message quotes the name as the caller wrote it, not as it is spelled on disk.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              std::string("Zorblatt: SOUNDS\\THING.MOD: ") + c.described + "; the music stays silent\n");
  }
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(soundkit::loadModuleFile("absent.mod"), 0u);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(SoundModule, UnloadStopsItAndStaleHandlesAreRefused) {
  bringUpKit();
  const soundkit::ModuleHandle first = loadTiny(2);
  const soundkit::PlayHandle play = soundkit::startModule(first, 1);
  EXPECT_GT(peak(renderStereo16(4096)), 0);
  EXPECT_TRUE(soundkit::unloadModule(first));
  EXPECT_EQ(peak(renderStereo16(4096)), 0);
  const soundkit::ModuleHandle second = loadTiny(2); // same slot, new generation
  EXPECT_NE(second, first);
  // The old handles must not reach the new module that now occupies their slot: starting the first
  // one gives 0, and its play handle can't stop anything.
  EXPECT_EQ(soundkit::startModule(first, 1), 0u);
  EXPECT_FALSE(soundkit::stopModulePlay(play));
  EXPECT_NE(soundkit::startModule(second, 1), 0u);
}

TEST_F(SoundModule, OneModulePlaysAtATime) {
  bringUpKit();
  const soundkit::ModuleHandle a = loadTiny(2);
  const soundkit::ModuleHandle b = loadTiny(2);
  const soundkit::PlayHandle playA = soundkit::startModule(a, 1);
  const soundkit::PlayHandle playB = soundkit::startModule(b, 1);
  // Starting the second module ends the first without a stop call, so the old play handle reports
  // -1.
  EXPECT_EQ(soundkit::moduleVolume(playA), -1);
  EXPECT_EQ(soundkit::moduleVolume(playB), 64);
}

TEST_F(SoundModule, ShutdownStopsTheMusicAndClosesTheDevice) {
  bringUpKit();
  const soundkit::PlayHandle play = soundkit::startModule(loadTiny(2), 1);
  EXPECT_TRUE(soundkit::shutdown());
  EXPECT_FALSE(headless::audioIsOpen());
  EXPECT_EQ(soundkit::moduleVolume(play), -1);
  EXPECT_TRUE(soundkit::shutdown()); // twice is harmless
}

TEST_F(SoundModule, ModulesPlayWithoutADeviceToo) {
  // Set before bringUpKit, which opens the device.
  headless::setAudioPresent(false);
  bringUpKit();
  const soundkit::PlayHandle play = soundkit::startModule(loadTiny(2), 1);
  EXPECT_NE(play, 0u);
  EXPECT_TRUE(soundkit::setModuleVolume(play, 20));
  EXPECT_EQ(soundkit::moduleStatus(play), 0);
  EXPECT_TRUE(soundkit::jumpToPosition(play, 1));
  // No frames can be pulled without a device, so the new position comes from the jump alone.
  EXPECT_EQ(soundkit::moduleStatus(play), 1);
}

} // namespace
