// The music's volume at every retrace from the menu through one round to its
// table, played by the whole program with modules from the generated data.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "frontend/program_runner.h"
#include "sound/music_watch.h"

namespace {

using musicwatch::fade;
using musicwatch::Frame;
using musicwatch::volumes;

struct Stretch {
  soundkit::PlayHandle play;
  std::size_t first, count;
};

// The frames split where the game's module handle changes.
std::vector<Stretch> stretches(const std::vector<Frame>& frames) {
  std::vector<Stretch> out;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (out.empty() || out.back().play != frames[i].play) out.push_back(Stretch{frames[i].play, i, 0});
    ++out.back().count;
  }
  return out;
}

TEST(MusicFades, MenuLeaveArenaFadeInAndExplosionFollowTheMusicVolume) {
  headless::reset();
  TempDirScope dir;
  writeFixtureGame({{"A.LVL", true, ""}});
  for (const char* name : {"MENUPOD.MOD", "ZORBRUSH.MOD"}) {
    const std::filesystem::path module = musicwatch::generatedModule(name);
    ASSERT_TRUE(std::filesystem::is_regular_file(module)) << module << " (the build generates it)";
    std::filesystem::copy_file(module, std::filesystem::path("SOUNDS") / name);
  }
  GameConfig config = defaultGameConfig();
  config.bytes[cfgMusicVolume] = 50;
  config.bytes[cfgRoundMinutes] = 1;
  writeConfigFile(config);
  headless::consoleKey(0, ' ');
  clickAt(2000, 150, 166);   // Start game
  tapKey(2000 + 2400, 0x01); // Esc in the round
  musicwatch::Watch watch;
  const RunResult run = runGame({});
  ASSERT_TRUE(run.exhausted) << "the run ends at the table's key wait";

  const std::vector<Frame>& f = watch.frames;
  const std::vector<Stretch> parts = stretches(f);
  // Nothing on the loading screen, the menu module, the round module, nothing at the table.
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[0].play, 0u);
  EXPECT_EQ(parts[3].play, 0u);
  const Stretch menu = parts[1], round = parts[2];
  ASSERT_GT(menu.count, 65u);
  ASSERT_GT(round.count, 130u);
  EXPECT_NE(menu.play, round.play);

  // The menu plays at half the music volume, then fades out with the screen by s / 128.
  const std::size_t menuFade = menu.first + menu.count - 65;
  EXPECT_EQ(volumes(f, menu.first, menuFade - menu.first), std::vector<int>(menuFade - menu.first, 25));
  EXPECT_EQ(volumes(f, menuFade, 65), fade(50, 64, 0, 128));

  // The arena's fade-in raises the round module from 0 by s / 64; the explosion
  // lowers it by (64 - k) / 64 over its 65 frames.
  const std::size_t explosion = round.first + round.count - 65;
  EXPECT_EQ(volumes(f, round.first, 65), fade(50, 0, 64, 64));
  EXPECT_EQ(volumes(f, round.first + 65, explosion - round.first - 65),
            std::vector<int>(explosion - round.first - 65, 50));
  EXPECT_EQ(volumes(f, explosion, 65), fade(50, 64, 0, 64));
}

} // namespace
