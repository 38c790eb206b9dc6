// The kit over the real SDL backend, run with SDL's dummy audio driver (no
// sound card needed) and with no usable driver at all.
#include <unistd.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    // One file per process: ctest runs the cases side by side.
    path = std::filesystem::temp_directory_path() / ("zorb-sound-sdl-" + std::to_string(::getpid()) + ".snd");
    std::ofstream out(path, std::ios::binary);
    const std::vector<char> bytes(22050, static_cast<char>(200));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void TearDown() override {
    soundkit::shutdown();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::filesystem::remove(path);
  }
  std::filesystem::path path;
};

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
