// How a level's file name is shown in the menu.
#pragma once
#include <cstddef>

// Shown for a character the game's character set has no code for.
constexpr char levelNameStandIn = '?';

// The plain letter an accented letter of code page 437 is built on ('E' for
// E acute), for a font that has no glyph for the accented one; 0 for a code
// that is not such a letter.
char plainLetterOf(unsigned char code);

// The first maxChars characters of a host file name (length bytes, without its
// extension) in the game's character set, code page 437, into out (maxChars + 1
// bytes, terminated). The name is read as UTF-8 when all of it is valid UTF-8,
// else as Latin-1, so every byte stands for a character; letters are upper
// case where the code page has the upper-case form.
void shownLevelName(const char* name, std::size_t length, char* out, int maxChars);
