// The generated game directory through the kit: every effect and module loads and sounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "assets/sound_effects.h"
#include "frontend/music.h"
#include "platform/headless/headless.h"
#include "sound/sound_kit.h"
#include "sound_fixture.h"

namespace {

// The function-local static is built on the first call and shared by later ones, so the list that
// buildMusicList fills is the same one read back through the next call.
MusicList& testMusic() {
  static MusicList list{};
  return list;
}

class GameData : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::filesystem::is_directory(std::filesystem::path(ZORB_GAME_DIR) / "SOUNDS"))
      GTEST_SKIP() << "no generated game data";
    headless::reset();
    previous = std::filesystem::current_path();
    std::filesystem::current_path(ZORB_GAME_DIR);
  }
  void TearDown() override {
    freeSoundEffects();
    // TearDown also runs after a skip in SetUp. An empty previous then shows that the directory
    // was never changed, so there is nothing to restore.
    if (!previous.empty()) std::filesystem::current_path(previous);
  }
  std::filesystem::path previous;
};

TEST_F(GameData, EveryEffectLoadsAndSounds) {
  loadSoundEffects();
  setEffectVolume(64);
  for (int i = 0; i < soundEffectCount; ++i) {
    // Read afresh in each pass because the check is relative: from -1, nothing played yet, the
    // next channel is 0, and from 9 it wraps to (9 + 1) % 10 = 0.
    const int before = soundkit::lastEffectChannel();
    playEffect(static_cast<SoundEffect>(i));
    EXPECT_EQ(soundkit::lastEffectChannel(), (before + 1) % 10) << i;
    // At 44100 Hz, 2205 frames are 50 ms, so an effect must be audible that soon after its start.
    EXPECT_GT(soundtest::peak(soundtest::renderStereo16(2205)), 100) << i;
    soundkit::releaseEffectChannels(); // one effect at a time
    soundkit::reserveEffectChannels(10);
  }
}

TEST_F(GameData, EveryListedModuleLoadsPlaysAndMovesOn) {
  loadSoundEffects();
  buildMusicList(testMusic());
  const MusicList& list = testMusic();
  if (list.gameCount + list.menuCount == 0) GTEST_SKIP() << "no modules generated yet";
  EXPECT_GE(list.menuCount, 1);
  // Game and menu modules share one index range in names.
  for (int i = 0; i < list.gameCount + list.menuCount; ++i) {
    const std::string path = std::string("sounds\\") + list.names[i];
    const soundkit::ModuleHandle module = soundkit::loadModuleFile(path.c_str());
    ASSERT_NE(module, 0u) << list.names[i];
    const soundkit::PlayHandle play = soundkit::startModule(module, 1);
    EXPECT_GT(soundtest::peak(soundtest::renderStereo16(44100 * 2)), 500) << list.names[i];
    EXPECT_TRUE(soundkit::jumpToPosition(play, 0));
    soundkit::stopModulePlay(play);
    soundkit::unloadModule(module);
  }
}

} // namespace
