// Replays on the headless backend.
//
//   replay FILE...                 verifies each: plays it as fast as it can
//                                  (the drawing steps too, since some draw
//                                  random numbers) and compares every round's
//                                  checksum and scores with the recorded ones
//   replay --make-golden DIR [--game GAMEDIR]
//                                  plays the scripted golden matches with the
//                                  levels of GAMEDIR and writes DIR/NAME.zrp
//
// Exit code: 0 all the same; 1 a round differs (the first is named); 2 a file
// is unreadable, damaged or of other rules; 64 a wrong command line.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "scripted_match.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: replay FILE...\n       replay --make-golden DIR [--game GAMEDIR]\n");
  return 64;
}

int makeGolden(int argc, char** argv) {
  if (argc < 3) return usage();
  std::string dir = std::filesystem::absolute(argv[2]).string();
  std::string gameDir = ZORB_GAME_DIR;
  if (argc == 5 && std::strcmp(argv[3], "--game") == 0)
    gameDir = argv[4];
  else if (argc != 3)
    return usage();
  for (const MatchScript& script : goldenScripts()) {
    std::string problem;
    const std::string out = dir + "/" + script.name + ".zrp";
    if (!recordScriptedMatch(script, gameDir, out, problem)) {
      std::fprintf(stderr, "replay: %s\n", problem.c_str());
      return 2;
    }
    std::printf("%s\n", out.c_str());
  }
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  if (std::strcmp(argv[1], "--make-golden") == 0) return makeGolden(argc, argv);
  int worst = 0;
  for (int i = 1; i < argc; ++i) {
    std::string line;
    const int code = verifyReplay(argv[i], line);
    std::fprintf(code == 0 ? stdout : stderr, "%s\n", line.c_str());
    if (code > worst) worst = code;
  }
  return worst;
}
