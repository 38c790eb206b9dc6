// A small game directory made by the tests themselves: a font whose glyphs
// differ per character, an archive of flat pictures, three palettes, levels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "assets/game_config.h"

struct FrameBuffer;

// Flat colours of the fixture's pictures, chosen apart from the text colours.
constexpr std::uint8_t loadingFill = 20;
constexpr std::uint8_t menuFill = 21;
constexpr std::uint8_t standingsFill = 22;
constexpr std::uint8_t scoringFill = 23;
constexpr std::uint8_t arrowFill[4] = {40, 41, 42, 43}; // up dim, up lit, down dim, down lit

struct FixtureLevel {
  std::string fileName; // "A.LVL"
  bool roomy;           // an open arena, or solid wall everywhere
  std::string creator;
};

// Writes DATA/, LEVELS/ (the levels given) and an empty SOUNDS/ into the
// current directory.
void writeFixtureGame(const std::vector<FixtureLevel>& levels);

// Replaces the font (glyphs 3 pixels wide for all 256 codes) with one of
// glyphs this wide for the codes below `codes`, and empty glyphs above.
void writeFixtureFont(int glyphWidth, int codes = 256);

// Writes ZORBLATT.CFG: the record, then `extra` bytes.
void writeConfigFile(const GameConfig& config, const std::vector<std::uint8_t>& extra = {});

// True when every pixel that `text` drawn embossed (colour 230, step 6) at
// (x, y) on an empty picture sets holds the same value in `fb`.
bool showsEmbossed(const FrameBuffer& fb, int x, int y, const char* text, int colour = 230, int step = 6);
bool showsEmbossedNumber(const FrameBuffer& fb, int x, int y, std::int32_t value, int colour = 230, int step = 6);
// The same for plain and for outlined text.
bool showsText(const FrameBuffer& fb, int x, int y, const char* text, int colour);
bool showsOutlined(const FrameBuffer& fb, int x, int y, const char* text, int colour, int outline);
