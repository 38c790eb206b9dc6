/*
 * Starts the program: a request for help or the version is answered on the terminal and ends it,
 * otherwise the file roots are chosen, the game is created and runZorblatt takes over with the
 * full command line.
 */
#include <cstdio>
#include <cstring>
#include <memory>

#include "frontend/game.h"
#include "frontend/program.h"
#include "platform/install_roots.h"

namespace {

constexpr const char* helpText = "Usage: zorblatt [hurry] [machinegun] [showthatredthing] [lotsofbox] [statistics]\n"
                                 "                [--host [PORT] | --join HOST[:PORT]]\n"
                                 "A bomb-passing arcade game for two or three players on one keyboard.\n"
                                 "The words (any case, any order) switch on hidden modes; README.TXT explains them.\n"
                                 "  --host [PORT]       host a game for players on other machines (port 41170\n"
                                 "                      unless given); your menu is the one that counts\n"
                                 "  --join HOST[:PORT]  join the game hosted there (a name, an IPv4 address\n"
                                 "                      or [IPv6]:PORT); README.TXT tells of the password file\n"
                                 "  --help     show this and end\n"
                                 "  --version  show the version and end\n"
                                 "Run from a game directory, the game uses the files there; installed, it keeps\n"
                                 "your files in $XDG_DATA_HOME/zorblatt (~/.local/share/zorblatt).\n"
                                 "ZORB_AUDIO_DEBUG=1 lets the sound library's own messages through.\n";

// --help and --version answer before any window opens.
bool answeredOnTerminal(int argc, char** argv) {
  // Looks at each argument after the program name, so the options work in any position, even
  // behind --host. The first match wins: "--version --help" prints only the version.
  for (int i = 1; i < argc; ++i) {
    // The comma operator drops the result of the output call, so true is returned even if writing
    // fails. Unlike the mode words, these options must match in case.
    if (std::strcmp(argv[i], "--help") == 0) return std::fputs(helpText, stdout), true;
    if (std::strcmp(argv[i], "--version") == 0) return std::printf("zorblatt %s\n", ZORB_VERSION), true;
  }
  return false;
}

} // namespace

int main(int argc, char** argv) {
  if (answeredOnTerminal(argc, argv)) return 0;
  // Comes before the Game is built, so that its construction and the run already find the roots
  // chosen.
  platform::chooseFileRoots();
  // The game lives on the heap, off main's stack, and is destroyed after runZorblatt has returned
  // the exit code.
  auto game = std::make_unique<Game>();
  return runZorblatt(*game, argc, argv);
}
