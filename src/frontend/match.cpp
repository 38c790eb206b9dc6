#include "frontend/match.h"

#include <cstring>

#include "ai/computer_keys.h"
#include "ai/computer_player.h"
#include "arena/explosion.h"
#include "arena/round_builder.h"
#include "arena/round_loop.h"
#include "arena/round_screen.h"
#include "arena/status_line.h"
#include "arena/ufo_looks.h"
#include "assets/graphics.h"
#include "base/random.h"
#include "base/round_checksum.h"
#include "base/round_state.h"
#include "frontend/fatal_exit.h"
#include "frontend/game.h"
#include "frontend/hidden_options.h"
#include "frontend/match_options.h"
#include "frontend/music.h"
#include "frontend/player_kinds.h"
#include "input/key_table.h"
#include "presentation/arena_drawing.h"
#include "presentation/frame_buffer.h"
#include "presentation/pictures.h"
#include "presentation/text.h"
#include "sound/music_player.h"

namespace {

const int labelColours[3] = {36, 100, 146};

RoundSetup roundSetupFromOptions(const MatchOptions& options, const HiddenOptions& hidden, const GameConfig& config) {
  RoundSetup setup{};
  setup.numPlayers = static_cast<std::uint8_t>(options.playerCount);
  setup.weapons = options.weaponsOn;
  setup.boxesOn = options.boxesOn;
  setup.roundMinutes = options.roundMinutes;
  setup.hurry = hidden.hurry;
  setup.machinegun = hidden.machinegun;
  setup.showRedThing = hidden.showthatredthing;
  setup.lotsOfBoxes = hidden.lotsofbox;
  setup.statistics = hidden.statistics;
  // Unpacked afresh every round, which undoes an exchange by a turned screen.
  for (int p = 0; p < maxPlayers; ++p) unpackPlayerKeys(config, p, setup.keys[p]);
  return setup;
}

// The round before anything is shown: the state holds the level, the UFOs at their start
// tiles and every initial value; the tiles are drawn.
void prepareRound(Game& game, const MatchFeed& feed) {
  const MatchState& match = game.match;
  RoundState& state = game.round;
  RoundLevel level = matchRoundLevel(game.levels, match.playlist, match.roundIndex, match.randomLevels, match.tieRound);
  level.source = feed.levels;
  const StartResult result = buildRound(level, roundSetupFromOptions(game.options, game.hidden, game.config), state);
  if (result != StartResult::ok) throw FatalExit{startFailureMessage(result), 0};
  drawArenaTiles(pictures().back, pictures().graphics.tiles, state, false);
}


// The names the tables show: a computer slot by what its name field shows.
void shownNames(const MatchOptions& options, char names[3][playerNameBytes]) {
  for (int p = 0; p < 3; ++p) {
    std::strncpy(names[p], shownPlayerName(options, p), playerNameBytes - 1);
    names[p][playerNameBytes - 1] = 0;
  }
}

bool anyComputer(const MatchOptions& options) {
  for (int p = 0; p < options.playerCount; ++p)
    if (isComputer(options.playerKinds[p])) return true;
  return false;
}

void playOneRound(Game& game, MatchFeed& feed) {
  MatchState& match = game.match;
  const MatchOptions& options = game.options;
  RoundState& state = game.round;
  RoundScreen screen = programRoundScreen();
  screen.input = feed.input;
  prepareRound(game, feed);
  installKeyboard(*feed.keyboard);
  startRoundMusic(game.music);
  feed.keyboard->down[escapeKey].store(0);
  keyTable().down[escapeKey].store(0);
  // The computer players press their keys in the players stage of the input
  // path, so the recording holds them as any key. A replay's options name
  // people only: its recorded keys already hold the computers' presses.
  ComputerStage computers{game.computers.get(), &state};
  feed.input->players = InputStage{nullptr, nullptr};
  const bool withComputers = game.computers != nullptr && anyComputer(options);
  if (withComputers) {
    for (int p = 0; p < maxPlayers; ++p)
      setComputerPlayer(*game.computers, p, p < options.playerCount && isComputer(options.playerKinds[p]),
                        kindSkill(options.playerKinds[p]));
    startComputerRound(*game.computers, state, match.computerSeed, match.roundIndex);
    if (feed.roundBegins == nullptr) feed.input->players = computerPlayersStage(computers);
  }
  showRoundArena(state, screen, options.playerCount);
  if (feed.roundBegins != nullptr)
    feed.roundBegins(feed.roundContext, game, screen, withComputers ? game.computers.get() : nullptr);
  runRound(state, screen);
  if (feed.roundRan != nullptr) feed.roundRan(feed.roundContext, game);
  feed.input->players = InputStage{nullptr, nullptr};
  // Restores the keyboard and stops the round music on its way.
  explodeArena(state, screen);
  const std::uint64_t checksum = roundChecksum(state, randomSeed());

  std::int32_t held[3] = {0, 0, 0};
  for (int p = 0; p < options.playerCount; ++p) held[p] = state.ufos[p].heldFrames;
  char names[3][playerNameBytes];
  shownNames(options, names);
  drawScoringTable(match, held, options.playerCount, names);
  runScoringTable(match, *feed.input);
  clearKeyTable(*feed.keyboard);
  if (feed.roundEnded != nullptr) feed.roundEnded(feed.context, game, checksum);
}

} // namespace

void showRoundArena(RoundState& state, RoundScreen& screen, int players) {
  drawRoundUfos(pictures().back, pictures().graphics.ufos, state);
  drawTeleporters(pictures().back, pictures().graphics.tiles, state);
  if (state.setup.statistics)
    for (int p = 0; p < players; ++p) drawText(pictures().back, 9 + 30 * p, 1, "H:", labelColours[p]);
  drawClock(state, screen);
  showBackBuffer(pictures().back);
  for (int s = 0; s <= 64; ++s) {
    fadeToBlack(pictures().palette, s, 64);
    setMusicFade(musicPlayer(), s, 64);
    waitRetrace();
  }
}

void makeLiveFeed(LiveFeed& live) {
  live.path = InputPath{};
  live.path.source = liveKeyboardSource(live.keyboard);
  beginLiveMatch(live.keyboard, false);
  live.feed = MatchFeed{&live.path, &live.keyboard.keys, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
}

void playMatch(Game& game, MatchFeed& feed) {
  const MatchOptions& options = game.options;
  MatchState& match = game.match;
  match = MatchState{};
  buildPlaylist(game.levels, match.playlist);
  match.randomLevels = match.playlist.count == 0;
  match.roundCount = match.randomLevels ? 1 : match.playlist.count;
  match.roundIndex = 0;
  // The computer players' own generators start from the game's seed as it
  // stands (read, not drawn), so the match's draws are the same as without them.
  match.computerSeed = randomSeed();
  if (anyComputer(options) && game.computers == nullptr) game.computers = std::make_unique<ComputerPlayers>();

  while (match.roundIndex < match.roundCount) {
    playOneRound(game, feed);
    match.roundIndex += 1;
  }
  if (match.aborted || match.tieRound) return;
  char names[3][playerNameBytes];
  shownNames(options, names);
  showFinalStandings(match, options.playerCount, names, *feed.input);
}
