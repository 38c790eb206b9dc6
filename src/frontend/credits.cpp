// The closing text. Role labels stand with their colons in column 13 ("Other:"
// in column 12), names follow after one space, continuation lines are indented
// by 14 spaces.
#include "frontend/program.h"

const char* creditsText() {
  return "Zorblatt 2.1 by VKR\n"
         "\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\n"
         "\n"
         "  Programmer: The Zorblatt project\n"
         "    Graphics: The Zorblatt project,\n"
         "              drawn by its own data generator\n"
         "      Musics: The Zorblatt project,\n"
         "              composed by its own data generator\n"
         "      Other: SDL2 (window, input and sound output)\n"
         "              libopenmpt (module playback)\n"
         "Beta testers: You\n"
         "\n"
         "\n"
         "Read README.TXT for more information and help.\n"
         "\n";
}
