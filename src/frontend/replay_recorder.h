// The recording of every match the game plays: REPLAYS\LAST.ZRP and a numbered
// copy beside the earlier ones (ZRP00001.ZRP and up, the newest 50 kept), both
// rewritten whole after every round, so a crash or a closed window leaves a
// readable file up to the last complete round. A failed write is reported on
// one line and play goes on unrecorded.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/match.h"
#include "frontend/replay_file.h"

struct Game;

constexpr int replaysKept = 50;

struct ReplayRecorder {
  bool recording;
  bool failed;
  std::vector<std::string> paths;  // DOS paths written after every round
  std::vector<std::uint8_t> bytes; // the file so far
  ReplayRound round;               // the round under way
  InputEncoder encoder;
  bool standingsShown;
  std::uint8_t standingsKey;
  const LevelList* levels;
  LevelSource levelSource;
};

// The header of a match about to start from the game's state (seed, options,
// modes, keys, level list, round music).
ReplayHeader replayHeaderOf(const Game& game);

// Starts recording into the given files (written at once with the header) and
// hooks the recorder into the feed: the input path's recorder stage, the level
// source and the round's end. `levels` is the list the match reads.
void beginRecording(ReplayRecorder& recorder, const ReplayHeader& header, std::vector<std::string> paths,
                    const LevelList& levels, MatchFeed& feed);
// The live game's files: "REPLAYS\LAST.ZRP" and the next numbered one, the
// oldest beyond 50 removed. Empty when the folder cannot be made (reported).
std::vector<std::string> nextReplayPaths();
// After the match: its end is written (also after a match left at a table).
void endRecording(ReplayRecorder& recorder);

// The number of a numbered replay's name ("ZRP00042.ZRP" is 42), 0 for other names.
int replayNumber(const std::string& name);
