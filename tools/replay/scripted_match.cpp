/*
 * Plays whole matches on the headless backend with generated key presses, writes them out as
 * replays, and plays stored replays again to compare them. For a recording, the Bot sits as the
 * source of the live input feed, so playMatch gets its keys from playBots, which follows the
 * script's seed and per-round events. Recording and verifying both start from a reset backend, a
 * reset Game and the default config. The recorder must be attached to the feed before the match
 * starts and ended before its failure flag is read.
 */
#include "scripted_match.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "assets/game_config.h"
#include "base/random.h"
#include "frontend/game.h"
#include "frontend/match.h"
#include "frontend/music.h"
#include "frontend/replay_playback.h"
#include "frontend/replay_recorder.h"
#include "platform/headless/headless.h"
#include "presentation/pictures.h"

namespace {

constexpr std::uint8_t escScan = 0x01;
constexpr std::uint8_t pauseScan = 0x19;

// Players that hold a few keys for a while, then others: steering, thrust
// and fire, with their own generator so the game's draws are left alone.
struct Bot {
  const MatchScript* script;
  std::uint8_t keys[3][5];
  std::uint32_t dice;
  int round;
  std::uint32_t sample;
  // Sample number at which each player's held keys are drawn again; zero at the start, so the
  // first sample draws for everyone.
  std::uint32_t nextChange[3];
  bool held[3][5];

  std::uint32_t roll() {
    dice = dice * 1664525u + 1013904223u;
    return dice >> 8;
  }
};

// A round past the end of the list gives -1, the same as an explicit -1, so scripts list rounds
// only up to their last event.
int roundEvent(const std::vector<int>& at, int round) {
  return round < static_cast<int>(at.size()) ? at[static_cast<std::size_t>(round)] : -1;
}

// The key stays down for 12 samples: 900 covers samples 900 to 911. A negative `at` never matches.
bool near(std::uint32_t sample, int at) {
  return at >= 0 && sample >= static_cast<std::uint32_t>(at) && sample < static_cast<std::uint32_t>(at) + 12;
}

void playBots(void* context, InputMoment moment, FrameInput& input) {
  Bot& b = *static_cast<Bot*>(context);
  if (!isRoundSample(moment)) {
    input.consoleKey = ' ';
    // The key at a table marks the end of a round, so the event index moves on and samples count
    // from 0 again.
    if (moment == InputMoment::tableKey) {
      ++b.round;
      b.sample = 0;
    }
    return;
  }
  // The key state is rebuilt from `held` on each sample; without clearing, a released key would
  // stay down.
  std::memset(input.down, 0, sizeof input.down);
  for (int p = 0; p < b.script->players; ++p) {
    if (b.sample >= b.nextChange[p]) {
      const std::uint32_t r = b.roll();
      for (int k = 0; k < 4; ++k) b.held[p][k] = (r >> (2 * k)) % 3 == 0;
      b.held[p][4] = (r >> 10) % 3 == 0;
      // Each choice lasts 10 to 59 samples, and each key is down in about one choice out of three.
      b.nextChange[p] = b.sample + 10 + (r >> 12) % 50;
    }
    for (int k = 0; k < 5; ++k)
      if (b.held[p][k]) input.down[b.keys[p][k]] = 1;
  }
  const int pause = roundEvent(b.script->pauseAt, b.round);
  // The inner test keeps "no pause" at -1; otherwise -1 + 300 would press P at sample 299.
  if (near(b.sample, pause) || near(b.sample, pause < 0 ? -1 : pause + 300)) input.down[pauseScan] = 1;
  const int esc = roundEvent(b.script->escAt, b.round);
  // Unlike P, Esc stays down from its sample until the round ends.
  if (esc >= 0 && b.sample >= static_cast<std::uint32_t>(esc)) input.down[escScan] = 1;
  ++b.sample;
}

void freshMachine() {
  headless::reset();
  headless::setIdleTimeLimitMs(0);
  resetPictures();
}

} // namespace

const std::vector<MatchScript>& goldenScripts() {
  static const std::vector<MatchScript> scripts = {
      {"duel", 7, 2, true, true, 1, HiddenOptions{false, false, false, false, true}, {"CIRCUIT", "ARENA"}, {}, {900}},
      {"trio",
       11,
       3,
       true,
       true,
       1,
       HiddenOptions{false, true, false, true, false},
       {"FORTRESS", "GARDEN"},
       {},
       {-1, 1500}},
      {"tie", 23, 3, true, true, 1, HiddenOptions{}, {}, {100}, {}},
  };
  return scripts;
}

bool recordScriptedMatch(const MatchScript& script, const std::string& gameDir, const std::string& outPath,
                         std::string& problem) {
  // Made absolute before chdir, or a relative output path would land in the game directory.
  const std::string out = std::filesystem::absolute(outPath).string();
  if (chdir(gameDir.c_str()) != 0) {
    problem = gameDir + ": " + std::strerror(errno);
    return false;
  }
  freshMachine();
  auto game = std::make_unique<Game>();
  resetGame(*game);
  game->config = defaultGameConfig();
  buildLevelList(game->levels);
  buildMusicList(game->music);
  for (const char* name : script.levels) {
    bool found = false;
    // The search does not stop at a match, so entries sharing a name are all selected.
    for (std::int32_t i = 0; i < game->levels.count; ++i)
      if (std::strcmp(game->levels.entries[i].name, name) == 0) found = game->levels.entries[i].selected = true;
    if (!found) {
      problem = std::string("no level ") + name + " in " + gameDir + "/LEVELS";
      return false;
    }
  }
  MatchOptions& o = game->options;
  o.playerCount = script.players;
  o.weaponsOn = script.weapons;
  o.boxesOn = script.boxes;
  o.roundMinutes = script.minutes;
  std::strcpy(o.playerNames[0], "Ann");
  std::strcpy(o.playerNames[1], "Bob");
  std::strcpy(o.playerNames[2], "Cyd");
  game->hidden = script.hidden;

  auto bot = std::make_unique<Bot>();
  bot->script = &script;
  bot->dice = script.seed * 2654435761u;
  for (int p = 0; p < 3; ++p) unpackPlayerKeys(game->config, p, bot->keys[p]);
  auto live = std::make_unique<LiveFeed>();
  makeLiveFeed(*live);
  live->path.source = InputStage{playBots, bot.get()};
  auto recorder = std::make_unique<ReplayRecorder>();
  // Seeded after the set-up, so random draws made before this point cannot change the match.
  setRandomSeed(script.seed);
  beginRecording(*recorder, replayHeaderOf(*game), {out}, game->levels, live->feed);
  playMatch(*game, live->feed);
  endRecording(*recorder);
  if (recorder->failed) {
    problem = out + ": not written";
    return false;
  }
  return true;
}

int verifyReplay(const std::string& path, std::string& line) {
  auto file = std::make_unique<ReplayFile>();
  std::string problem;
  // Loading comes first, so an unreadable replay returns 2 before the backend is touched.
  if (!loadReplay(path.c_str(), *file, problem)) {
    line = problem;
    return 2;
  }
  freshMachine();
  auto game = std::make_unique<Game>();
  resetGame(*game);
  game->config = defaultGameConfig();
  const ReplayReport report = playReplay(*game, *file, false);
  line = path + ": " + report.text;
  return report.outcome == ReplayOutcome::same ? 0 : 1;
}
