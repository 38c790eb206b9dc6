/*
 * Answers --help and --version on the terminal, or else picks the file roots, makes the Editor and
 * hands over to runEditor, whose result is the exit code.
 */
#include <cstdio>
#include <cstring>
#include <memory>

#include "editor/editor_program.h"
#include "editor/editor_state.h"
#include "platform/install_roots.h"

namespace {

constexpr const char* helpText = "Usage: editor [LEVEL] (installed: zorblatt-editor)\n"
                                 "The level editor of Zorblatt: draws, checks, saves and test-plays the levels\n"
                                 "in LEVELS, credited to the creator's name of the setup program.\n"
                                 "  LEVEL      open this level of LEVELS at once (NAME or NAME.LVL)\n"
                                 "  --help     show this and end\n"
                                 "  --version  show the version and end\n"
                                 "Run from a game directory, it saves into its LEVELS; installed, into\n"
                                 "$XDG_DATA_HOME/zorblatt/LEVELS (~/.local/share/zorblatt/LEVELS).\n"
                                 "F1 in the editor shows its keys.\n";

// True when the program has nothing more to do. The first of the two options found decides, and
// other arguments are left for runEditor. The comma prints first and then yields true.
bool answeredOnTerminal(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) return std::fputs(helpText, stdout), true;
    if (std::strcmp(argv[i], "--version") == 0) return std::printf("zorblatt-editor %s\n", ZORB_VERSION), true;
  }
  return false;
}

} // namespace

int main(int argc, char** argv) {
  if (answeredOnTerminal(argc, argv)) return 0;
  // Has to come before runEditor, which starts reading files at once.
  platform::chooseFileRoots();
  // make_unique clears the object, so flags that start-up does not set, such as leave and
  // doc.changed, begin as false.
  auto editor = std::make_unique<Editor>();
  return runEditor(*editor, argc, argv);
}
