// The game's bitmap font "DATA\FONT5.FNT": glyphs drawn as text, packed in the file format.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

constexpr int fontHeight = 6; // capitals on rows 0..4, descenders on row 5

// The rows of a character's glyph ('#' set), or nullptr when it has none.
const std::vector<std::string>* glyphRows(char code);

// The whole font file.
std::vector<std::uint8_t> buildFontFile();

} // namespace datagen
