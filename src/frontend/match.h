// A match: rounds on the selected levels, the scoring table after each, an
// added round after a tied last round, and the final standings.
#pragma once
#include <cstdint>

#include "ai/computer_player.h"
#include "arena/round_builder.h"
#include "arena/round_screen.h"
#include "frontend/match_options.h"
#include "input/frame_input.h"
#include "levels/playlist.h"

struct Game;

struct MatchState {
  Playlist playlist;
  std::int32_t roundCount;
  std::int32_t roundIndex;
  bool randomLevels;
  bool tieRound;
  bool aborted;
  std::int32_t roundScore[3];
  std::int32_t totalScore[3];
  std::uint32_t computerSeed; // the computer players' generators start from it
};

// What a match takes its keys and levels through, and whom it tells of each
// round's end: live play with its recording, or a replay.
struct MatchFeed {
  InputPath* input;          // every key the match's rules read
  KeyTable* keyboard;        // the table the keyboard handler writes during rounds
  const LevelSource* levels; // null: the files in LEVELS
  // After each round's scoring table (may be null); the checksum is taken
  // after the explosion.
  void (*roundEnded)(void* context, const Game& game, std::uint64_t checksum);
  void* context;
  // Online play (null offline): told once the arena is shown, before the
  // round's first sample (with the round's computer players, or null), and
  // after its last, before the explosion. Its source then plays the computers.
  void (*roundBegins)(void* context, Game& game, RoundScreen& screen, ComputerPlayers* computers);
  void (*roundRan)(void* context, Game& game);
  void* roundContext;
};

// Live play: the keyboard as the source, nothing else (a lost focus presses
// nothing until beginLiveMatch says otherwise).
struct LiveFeed {
  LiveKeyboard keyboard;
  InputPath path;
  MatchFeed feed;
};
void makeLiveFeed(LiveFeed& live);

// Draws the round's objects and clock over its tiles in the back buffer, shows
// it and fades it in from black with the music rising, as every round begins.
void showRoundArena(RoundState& state, RoundScreen& screen, int players);

// Runs a whole match with the program's options. Expects the screen faded to
// black and the menu music stopped, and at least one listed level; returns with
// the screen faded to white. Throws FatalExit when a level has no room.
void playMatch(Game& game, MatchFeed& feed);

// Scores the round that just ended into `match` and draws the scoring table
// (with the tie rule applied after the last round) into the back buffer.
void drawScoringTable(MatchState& match, const std::int32_t held[3], int playerCount,
                      const char names[3][playerNameBytes]);

// Shows the drawn table, waits for a key and leaves it (Esc ends the match).
void runScoringTable(MatchState& match, InputPath& input);

// The final standings of a finished match.
void showFinalStandings(const MatchState& match, int playerCount, const char names[3][playerNameBytes],
                        InputPath& input);
