/*
 * Drives the sound kit on the headless platform, from the choice of device and output format to
 * the start, mixing, cut-off and unloading of effects. Audio moves on only when a test pulls
 * frames, so levels and end points can be checked to the frame. Tests content with the usual setup
 * call bringUpKit; the others set the settings first, then open the device, and add channels by
 * hand when they want to render. The kit's state is shared by the whole process, so tests that
 * open it repeatedly shut it down between cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "sound/device_list.h"
#include "sound/mixer.h"
#include "sound/sound_kit.h"
#include "sound_fixture.h"

namespace {

using soundtest::bringUpKit;
using soundtest::peak;
using soundtest::renderStereo16;

class SoundKit : public soundtest::ScratchDir {
protected:
  // The bytes go to a file in the scratch directory first, because the kit loads samples by name.
  // A handle of 0 means the load failed. Each byte is an unsigned 8-bit value with silence at 128.
  soundkit::SampleHandle sampleOf(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    soundtest::writeBytes(name, bytes);
    return soundkit::loadSampleFile(name.c_str(), 1, 0);
  }
};

TEST_F(SoundKit, DetectionOpensTheDefaultOutputWithASmallBuffer) {
  bringUpKit();
  EXPECT_EQ(soundkit::activeDevice(), 0);
  EXPECT_TRUE(soundkit::deviceOutputs());
  EXPECT_TRUE(headless::audioIsOpen());
  EXPECT_EQ(soundkit::deviceRate(), 44100);
  // At 44100 Hz, 1024 frames last about 23 ms and 256 about 6 ms, which bounds the delay between
  // starting an effect and hearing it.
  EXPECT_LE(soundkit::deviceBufferFrames(), 1024);
  EXPECT_GE(soundkit::deviceBufferFrames(), 256);
}

TEST_F(SoundKit, WithoutADeviceTheKitWorksSilently) {
  headless::setAudioPresent(false);
  bringUpKit();
  EXPECT_EQ(soundkit::activeDevice(), soundkit::noSoundDevice());
  EXPECT_STREQ(soundkit::deviceListName(soundkit::activeDevice()), "No Sound");
  EXPECT_FALSE(soundkit::deviceOutputs());
  const soundkit::SampleHandle s = sampleOf("a.snd", std::vector<std::uint8_t>(500, 200));
  ASSERT_NE(s, 0u);
  EXPECT_TRUE(soundtest::tinyMod(1).size() > 0);
  // The start succeeds and takes channel 0 although nothing can be heard, so a caller needs no
  // separate path for a machine without sound.
  EXPECT_TRUE(soundkit::startSample(s, soundkit::AutoChannel, 0, 22050, 64, 0));
  EXPECT_EQ(soundkit::lastEffectChannel(), 0);
  EXPECT_TRUE(renderStereo16(256).empty()); // nothing is open to pull from
  EXPECT_TRUE(soundkit::shutdown());
}

// The list is: default output, the machine's devices, "No Sound" (headless has one device).
TEST_F(SoundKit, StoredDeviceIsHonouredOrFallsBackToDetection) {
  struct Case {
    bool audioPresent;
    int stored;
    int opened;
    bool outputs;
  };
  // With audio, "No Sound" is index 2; without it the list shrinks and "No Sound" moves to 1. So a
  // stored 2 opens silence on the first machine but is out of range on the second, where detection
  // ends at 1. Out-of-range values such as 3, 99 and -7 act like -1.
  const Case cases[] = {{true, -1, 0, true},  {true, 0, 0, true},  {true, 1, 1, true},  {true, 2, 2, false},
                        {true, 3, 0, true},   {true, 99, 0, true}, {true, -7, 0, true}, {false, -1, 1, false},
                        {false, 1, 1, false}, {false, 2, 1, false}};
  for (const Case& c : cases) {
    headless::reset();
    headless::setAudioPresent(c.audioPresent);
    soundkit::resetSettings();
    soundkit::settings().device = c.stored;
    EXPECT_TRUE(soundkit::openDevice());
    EXPECT_EQ(soundkit::activeDevice(), c.opened) << c.stored;
    EXPECT_EQ(soundkit::deviceOutputs(), c.outputs) << c.stored;
    soundkit::shutdown();
  }
}

// Without a device the kit says so in one line of its own, once per run; a
// "No Sound" chosen in the setup program is no news and says nothing.
TEST_F(SoundKit, NoDeviceIsSaidOnceAndChosenSilenceNotAtAll) {
  headless::reset();
  headless::setAudioPresent(false);
  soundkit::resetSettings();
  // Asked for after the device is taken away, since the index of "No Sound" depends on the length
  // of the list. This silent half runs first: once the message had been given, an empty capture
  // would no longer prove that chosen silence is quiet.
  soundkit::settings().device = soundkit::noSoundDevice();
  testing::internal::CaptureStderr();
  soundkit::openDevice();
  soundkit::shutdown();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  soundkit::settings().device = -1; // detection
  testing::internal::CaptureStderr();
  // Both openings fall inside one capture, so the exact comparison below fails if the second
  // repeats the line.
  for (int run = 0; run < 2; ++run) {
    soundkit::openDevice();
    soundkit::shutdown();
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "Zorblatt: no sound device could be opened; playing without sound "
                  "(ZORB_AUDIO_DEBUG=1 shows the sound library's messages)\n");
  EXPECT_FALSE(soundkit::deviceOutputs());
}

TEST_F(SoundKit, MixRateAndOutputModeReachTheDevice) {
  struct Case {
    int mixRate;
    int outputMode;
    int rate, channels, bits;
  };
  // Modes 5, 6, 9 and 10 select 8-bit mono, 8-bit stereo, 16-bit mono and 16-bit stereo. The other
  // modes tried here, 3, 12 and -1, give 16-bit stereo, and the rates 0, 99999 and -1 give 44100.
  const Case cases[] = {{44100, 0, 44100, 2, 16},  {22050, 5, 22050, 1, 8},   {32000, 6, 32000, 2, 8},
                        {11025, 9, 11025, 1, 16},  {44100, 10, 44100, 2, 16}, {0, 3, 44100, 2, 16},
                        {99999, 12, 44100, 2, 16}, {-1, -1, 44100, 2, 16}};
  for (const Case& c : cases) {
    soundkit::resetSettings();
    soundkit::settings().mixRate = c.mixRate;
    soundkit::settings().outputMode = c.outputMode;
    soundkit::openDevice();
    const platform::AudioFormat& f = soundkit::mixer().format;
    EXPECT_EQ(f.rate, c.rate) << c.mixRate << "/" << c.outputMode;
    EXPECT_EQ(f.channels, c.channels) << c.mixRate << "/" << c.outputMode;
    EXPECT_EQ(f.bits, c.bits) << c.mixRate << "/" << c.outputMode;
    // Compares durations without dividing: the buffer may last no longer than 1024 frames at 44100
    // Hz. At 22050 Hz that allows 512 frames, at 11025 Hz 256.
    EXPECT_LE(f.bufferFrames * 44100L, 1024L * f.rate);
    soundkit::shutdown();
  }
}

TEST_F(SoundKit, EightBitMonoSilenceIsTheMidpoint) {
  soundkit::resetSettings();
  soundkit::settings().outputMode = 5;
  soundkit::openDevice();
  soundkit::openChannels(74);
  soundkit::reserveEffectChannels(10);
  // Filled with 0, which is not silence in unsigned 8-bit audio, so a byte the mixer failed to
  // write would be caught.
  std::vector<std::uint8_t> out(300, 0);
  ASSERT_TRUE(headless::renderAudio(out.data(), 300));
  for (std::uint8_t b : out) ASSERT_EQ(b, 128);
}

// The same centred effect in every output mode: one level, scaled to the sample size.
TEST_F(SoundKit, EveryOutputModeCarriesTheSameLevel) {
  struct Case {
    int outputMode;
    int channels, bytesPerValue;
  };
  const Case cases[] = {{5, 1, 1}, {6, 2, 1}, {9, 1, 2}, {10, 2, 2}};
  for (const Case& c : cases) {
    headless::reset();
    soundkit::resetSettings();
    soundkit::settings().outputMode = c.outputMode;
    soundkit::openDevice();
    soundkit::openChannels(74);
    soundkit::reserveEffectChannels(10);
    const soundkit::SampleHandle s = sampleOf("dc.snd", std::vector<std::uint8_t>(2000, 255));
    soundkit::startSample(s, soundkit::AutoChannel, 0, 22050, 64, 0);
    // At twice the sample's rate, 64 output frames use about 32 of its 2000 bytes, so the level
    // stays constant throughout the check.
    const int frames = 64;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(frames * c.channels * c.bytesPerValue));
    ASSERT_TRUE(headless::renderAudio(out.data(), static_cast<int>(out.size())));
    for (int v = 0; v < frames * c.channels; ++v) {
      double level = 0;
      if (c.bytesPerValue == 1) {
        level = (out[static_cast<std::size_t>(v)] - 128) / 127.0;
      } else {
        std::int16_t x;
        // Copied byte by byte because the buffer holds raw bytes; reading it through a 16-bit
        // pointer would break the aliasing rules.
        std::memcpy(&x, &out[static_cast<std::size_t>(v) * 2], 2);
        level = x / 32767.0;
      }
      // Byte 255 is (255 - 128) / 128 = 127/128 of full scale, and one centred effect at volume 64
      // gets half the output range, about 0.496. The tolerance of 0.01 leaves room for one 8-bit
      // step, 1/127 or about 0.008.
      ASSERT_NEAR(level, 0.5 * 127.0 / 128.0, 0.01) << c.outputMode << " value " << v;
    }
    soundkit::shutdown();
  }
}

TEST_F(SoundKit, EleventhStartReusesTheFirstChannel) {
  bringUpKit();
  std::vector<soundkit::SampleHandle> handles;
  for (int i = 0; i < 11; ++i)
    handles.push_back(sampleOf("s" + std::to_string(i) + ".snd", std::vector<std::uint8_t>(4000, 200)));
  // Nothing is rendered between the starts, so all ten channels are still busy when the eleventh
  // arrives and it has to take one over. The channel is chosen by turn: starts 0 to 9 fill
  // channels 0 to 9, and start 10 returns to 0.
  for (int i = 0; i < 11; ++i) {
    ASSERT_TRUE(soundkit::startSample(handles[i], soundkit::AutoChannel, 0, 22050, 64, 0));
    EXPECT_EQ(soundkit::lastEffectChannel(), i % 10);
  }
  EXPECT_EQ(soundkit::effectChannelSample(0), handles[10]); // the first start was cut off
  for (int c = 1; c < 10; ++c) EXPECT_EQ(soundkit::effectChannelSample(c), handles[c]);
  // Priority plays no part in the rotation.
  ASSERT_TRUE(soundkit::startSample(handles[0], soundkit::AutoChannel, 99, 22050, 64, 0));
  EXPECT_EQ(soundkit::lastEffectChannel(), 1);
}

TEST_F(SoundKit, FailedLoadsPlayNothingAndTakeNoChannel) {
  bringUpKit();
  EXPECT_EQ(soundkit::loadSampleFile("missing.snd", 1, 0), 0u);
  soundtest::writeBytes("x.snd", std::vector<std::uint8_t>(10, 1));
  EXPECT_EQ(soundkit::loadSampleFile("x.snd", 2, 0), 0u); // only 8-bit mono, unlooped
  EXPECT_FALSE(soundkit::startSample(0, soundkit::AutoChannel, 0, 22050, 64, 0));
  EXPECT_FALSE(soundkit::startSample(0x12345678, soundkit::AutoChannel, 0, 22050, 64, 0));
  // A refused start leaves the rotation where it was; -1 means that no effect has had a channel
  // yet.
  EXPECT_EQ(soundkit::lastEffectChannel(), -1);
  EXPECT_EQ(peak(renderStereo16(512)), 0);
}

TEST_F(SoundKit, VolumeScalesEffectsAndZeroIsSilent) {
  bringUpKit();
  const soundkit::SampleHandle s = sampleOf("loud.snd", std::vector<std::uint8_t>(2000, 255));
  int peaks[3] = {};
  const int volumes[3] = {0, 32, 64};
  for (int i = 0; i < 3; ++i) {
    soundkit::startSample(s, soundkit::AutoChannel, 0, 22050, volumes[i], 0);
    peaks[i] = peak(renderStereo16(400));
    // Clears the effect still sounding, as 400 frames use only about 200 of its 2000 bytes.
    // Otherwise it would add to the next peak.
    soundkit::releaseEffectChannels();
    soundkit::reserveEffectChannels(10);
  }
  EXPECT_EQ(peaks[0], 0);
  EXPECT_GT(peaks[2], 8000);
  // Volume is linear, so 32 gives half the peak of 64. The margin of 4 absorbs rounding, which the
  // doubling enlarges.
  EXPECT_NEAR(peaks[1] * 2, peaks[2], 4);
}

TEST_F(SoundKit, ResamplesWithLinearInterpolationAndEndsOnTime) {
  bringUpKit();
  // 22050 Hz into 44100 Hz: every second output frame lies between two input bytes.
  std::vector<std::uint8_t> wave(1000);
  // 192 and 64 lie 64 above and 64 below the midpoint of 128, so the input bytes have equal
  // magnitude and their interpolated midpoints are zero.
  for (std::size_t i = 0; i < wave.size(); ++i) wave[i] = i % 2 == 0 ? 192 : 64;
  const soundkit::SampleHandle s = sampleOf("wave.snd", wave);
  soundkit::startSample(s, soundkit::AutoChannel, 0, 22050, 64, 0);
  const std::vector<std::int16_t> out = renderStereo16(2200);
  const int full = std::abs(out[0]);
  ASSERT_GT(full, 1000);
  for (int f = 0; f < 1990; f += 2) {
    ASSERT_NEAR(std::abs(out[2 * f]), full, 1) << f;
    ASSERT_NEAR(out[2 * f + 2], 0, 1) << f; // the midpoint of +x and -x
    ASSERT_EQ(out[2 * f], out[2 * f + 1]);  // centred
  }
  // The 1000 bytes stretch over 2000 output frames, and byte 999 lands on frame 1998. The last
  // audible frame must therefore lie close to that, with the rest of the 2200 silent.
  int last = 0;
  for (int f = 0; f < 2200; ++f) {
    if (out[2 * f] != 0) last = f;
  }
  EXPECT_GE(last, 1996);
  EXPECT_LE(last, 2000);
  // A sample that has run out frees its channel during rendering, without a call from outside.
  EXPECT_EQ(soundkit::effectChannelSample(0), 0u);
}

TEST_F(SoundKit, CutOffFadesOutInsteadOfStepping) {
  bringUpKit();
  const soundkit::SampleHandle loud = sampleOf("loud.snd", std::vector<std::uint8_t>(20000, 255));
  // A sample of 128s is pure silence, so whatever is heard after the second start is the fading
  // rest of the loud one.
  const soundkit::SampleHandle quiet = sampleOf("quiet.snd", std::vector<std::uint8_t>(20000, 128));
  soundkit::startSample(loud, 0, 0, 22050, 64, 0);
  const std::vector<std::int16_t> before = renderStereo16(100);
  // Index 198 is the left value of frame 99, the last one rendered before the cut.
  const int level = before[198];
  ASSERT_GT(level, 8000);
  soundkit::startSample(quiet, 0, 0, 22050, 64, 0);
  const std::vector<std::int16_t> after = renderStereo16(200);
  EXPECT_GT(after[0], level * 9 / 10);
  int previous = level;
  for (int f = 0; f < 200; ++f) {
    ASSERT_LE(after[2 * f], previous) << f;
    // A drop of at most level / 32 per frame spreads the fade over at least 32 frames, while the
    // check after the loop demands silence by frame 199, about 4.5 ms after the cut.
    ASSERT_LE(previous - after[2 * f], level / 32) << f; // no step, only a ramp
    previous = after[2 * f];
  }
  EXPECT_EQ(after[2 * 199], 0);
}

TEST_F(SoundKit, UnloadingAPlayingSampleSilencesIt) {
  bringUpKit();
  const soundkit::SampleHandle s = sampleOf("a.snd", std::vector<std::uint8_t>(20000, 250));
  soundkit::startSample(s, soundkit::AutoChannel, 0, 22050, 64, 0);
  EXPECT_GT(peak(renderStereo16(64)), 0);
  EXPECT_TRUE(soundkit::unloadSample(s));
  EXPECT_FALSE(soundkit::unloadSample(s));
  // Unlike a cut-off by another start, unloading leaves no fading tail: the very next frames are
  // zero.
  EXPECT_EQ(peak(renderStereo16(64)), 0);
  EXPECT_FALSE(soundkit::startSample(s, soundkit::AutoChannel, 0, 22050, 64, 0));
}

TEST_F(SoundKit, PanningMovesTheSoundBetweenSides) {
  bringUpKit();
  const soundkit::SampleHandle s = sampleOf("a.snd", std::vector<std::uint8_t>(2000, 250));
  soundkit::startSample(s, 0, 0, 22050, 64, -64);
  std::vector<std::int16_t> out = renderStereo16(32);
  // Frames are interleaved, so 10 and 11 are the left and right values of frame 5. Panning of -64
  // puts the sound entirely on the left.
  EXPECT_GT(out[10], 0);
  EXPECT_EQ(out[11], 0);
  soundkit::startSample(s, 1, 0, 22050, 64, 64);
  soundkit::releaseEffectChannels();
}

} // namespace
