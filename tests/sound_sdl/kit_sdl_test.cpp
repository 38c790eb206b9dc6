// The kit over the real SDL backend, run with SDL's dummy audio driver (no
// sound card needed) and with no usable driver at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "support/scratch_dir.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sound/device_list.h"
#include "sound/sound_kit.h"

namespace {

void bringUp() {
  soundkit::resetSettings();
  soundkit::openDevice();
  soundkit::startPlayback(0);
  soundkit::openChannels(74);
  soundkit::reserveEffectChannels(10);
}

class SdlAudio : public ::testing::Test {
protected:
  void SetUp() override {
    // One folder per case: ctest runs the cases side by side.
    scratch = std::make_unique<support::ScratchDir>("zorb-sound-sdl", false);
    path = scratch->path() / "test.snd";
    std::ofstream out(path, std::ios::binary);
    const std::vector<char> bytes(22050, static_cast<char>(200));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void TearDown() override {
    soundkit::shutdown();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    scratch.reset();
  }
  std::unique_ptr<support::ScratchDir> scratch;
  std::filesystem::path path;
};

// ALSA on a machine without a sound card (as here) prints its errors to
// standard error; the kit keeps them off the terminal unless ZORB_AUDIO_DEBUG
// asks for them. Where ALSA opens a card it prints nothing either way.
TEST_F(SdlAudio, AlsaPrintsNothingOfItsOwn) {
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  unsetenv("ZORB_AUDIO_DEBUG");
  testing::internal::CaptureStderr();
  bringUp();
  soundkit::shutdown();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << said;
}

TEST_F(SdlAudio, NoUsableDriverGivesTheSilentDevice) {
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  bringUp();
  EXPECT_EQ(soundkit::activeDevice(), soundkit::noSoundDevice());
  EXPECT_FALSE(soundkit::deviceOutputs());
  const soundkit::SampleHandle s = soundkit::loadSampleFile(path.c_str(), 1, 0);
  EXPECT_NE(s, 0u);
  EXPECT_TRUE(soundkit::startSample(s, soundkit::AutoChannel, 0, 22050, 64, 0));
  EXPECT_TRUE(soundkit::unloadSample(s));
}

TEST_F(SdlAudio, DummyDriverOpensAndTheKitRuns) {
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  bringUp();
  EXPECT_EQ(soundkit::activeDevice(), 0);
  EXPECT_TRUE(soundkit::deviceOutputs());
  EXPECT_GE(soundkit::deviceRate(), 8000);
  EXPECT_LE(soundkit::deviceBufferFrames() * 44100L, 1024L * soundkit::deviceRate());
  const soundkit::SampleHandle s = soundkit::loadSampleFile(path.c_str(), 1, 0);
  for (int i = 0; i < 11; ++i) EXPECT_TRUE(soundkit::startSample(s, soundkit::AutoChannel, 0, 22050, 64, 0));
  EXPECT_EQ(soundkit::lastEffectChannel(), 0);
  EXPECT_TRUE(soundkit::stopPlayback());
  EXPECT_TRUE(soundkit::releaseEffectChannels());
  EXPECT_TRUE(soundkit::unloadSample(s));
  EXPECT_TRUE(soundkit::shutdown());
  EXPECT_EQ(soundkit::activeDevice(), -1);
}

} // namespace
