// Matches played headless by scripted players, recorded as replays: the golden
// replays of the tests and the benchmark's rounds come from here, so they can
// be made again with one command when play changes on purpose.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/hidden_options.h"

struct MatchScript {
  const char* name; // the golden file is NAME.zrp
  std::uint32_t seed;
  int players;
  bool weapons, boxes;
  int minutes;
  HiddenOptions hidden;
  std::vector<const char*> levels; // selected by name; none: one round on a random level
  // Per round (missing: never): the sample at which Esc goes down, and the
  // sample at which P goes down to pause (and again 300 samples later to go on).
  std::vector<int> escAt, pauseAt;
};

// The golden matches: two and three players, weapons and boxes, teleporter
// levels, a pause, random levels and a tie round.
const std::vector<MatchScript>& goldenScripts();

// Plays the match on the headless backend with the levels of `gameDir` and
// writes its replay to `outPath`. The process's directory is changed to gameDir.
bool recordScriptedMatch(const MatchScript& script, const std::string& gameDir, const std::string& outPath,
                         std::string& problem);

// Verifies a replay headless. Exit code 0 when every round plays the same, 1
// when one differs, 2 when the file is unreadable, damaged or of other rules;
// `line` says which (the first round that differs).
int verifyReplay(const std::string& path, std::string& line);
