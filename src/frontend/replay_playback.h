// Playing a replay: the recorded match runs through the real match flow with
// its keys, levels and modes taken from the file, never from the local
// LEVELS, SOUNDS or command line, and every round's checksum and scores are
// compared with the recorded ones.
#pragma once
#include <string>

#include "frontend/replay_file.h"

struct Game;

enum class ReplayOutcome {
  same,    // every recorded round played the same
  differs, // a round came out otherwise (or its level or length did)
  left,    // the viewer pressed Esc
};

struct ReplayReport {
  ReplayOutcome outcome;
  int roundsSame;   // rounds that played the same
  std::string text; // one line: what differed, or how far it went
};

// Reads and checks a replay file (host path). False with one line in `problem`
// naming the file; a file of other rules is refused naming both versions.
bool loadReplay(const char* hostPath, ReplayFile& file, std::string& problem);

// Plays the match into `game` (options, modes, keys, level list and round
// music replaced by the recorded ones). In the window (`viewer`), Space pauses,
// F runs as fast as the machine can, Esc leaves; without it nothing is read
// from the keyboard or the console. Expects the program's pictures set up and
// the screen faded out.
ReplayReport playReplay(Game& game, const ReplayFile& file, bool viewer);

// The game's record as the header has the match: options, modes, keys, a
// stand-in level list of its length and selection, the round music's
// presence, the generator. An online joiner plays the host's match so too.
void takeRecordedMatch(Game& game, const ReplayHeader& header);
