// datagen GAMEDIR LEVELSRCDIR      writes the game's data files below GAMEDIR
// datagen --preview DIR GAMEDIR    writes PNG sheets of that data into DIR
// datagen --icons DIR              writes the desktop icons into DIR
// datagen --to-text FILE.LVL [OUT] writes the level back as a text map for data/levels
#include <cstdio>
#include <exception>
#include <string>

#include "datagen.h"
#include "levels.h"

int main(int argc, char** argv) {
  try {
    if (argc == 4 && std::string(argv[1]) == "--preview") {
      datagen::writeGraphicsPreview(argv[3], argv[2]);
      datagen::writeLevelPreview(argv[3], argv[2]);
      return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--icons") {
      datagen::writeIcons(argv[2]);
      return 0;
    }
    if ((argc == 3 || argc == 4) && std::string(argv[1]) == "--to-text")
      return datagen::levelToText(argv[2], argc == 4 ? argv[3] : nullptr);
    if (argc == 3) {
      datagen::writeGraphics(argv[1]);
      datagen::writeSounds(argv[1]);
      datagen::writeMusic(argv[1]);
      datagen::writeLevels(argv[1], argv[2]);
      return 0;
    }
    std::fprintf(stderr, "usage: datagen GAMEDIR LEVELSRCDIR\n       datagen --preview DIR GAMEDIR\n"
                         "       datagen --icons DIR\n       datagen --to-text FILE.LVL [OUT.txt]\n");
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "datagen: %s\n", e.what());
    return 1;
  }
}
