/*
 * Entry point of the setup program: it answers a request for help or the version on the terminal
 * and ends, or else settles the file roots and runs the setup, whose result is the exit code.
 */
#include <cstdio>
#include <cstring>

#include "platform/install_roots.h"
#include "setup/setup_state.h"

namespace {

constexpr const char* helpText = "Usage: setup (installed: zorblatt-setup)\n"
                                 "The text-mode setup program of Zorblatt: sound device, volumes, the level\n"
                                 "creator's name and each player's five keys, saved in ZORBLATT.CFG and SOUND.CFG.\n"
                                 "  --help     show this and end\n"
                                 "  --version  show the version and end\n"
                                 "Run from a game directory, it uses the files there; installed, it keeps them\n"
                                 "in $XDG_DATA_HOME/zorblatt (~/.local/share/zorblatt), where the game reads them.\n";

// The first known option wins and other arguments are ignored. The comma operator drops the result
// of the print call, so the answer is true even if printing fails.
bool answeredOnTerminal(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) return std::fputs(helpText, stdout), true;
    if (std::strcmp(argv[i], "--version") == 0) return std::printf("zorblatt-setup %s\n", ZORB_VERSION), true;
  }
  return false;
}

} // namespace

int main(int argc, char** argv) {
  // Comes first, so that a help or version request ends with code 0 before file roots are chosen.
  if (answeredOnTerminal(argc, argv)) return 0;
  platform::chooseFileRoots();
  return runSetup();
}
