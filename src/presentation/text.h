// The proportional bitmap font ("DATA\FONT5.FNT") and text drawing into a frame buffer.
#pragma once
#include <cstdint>

struct FrameBuffer;

// Reads the whole font file; returns the bytes read. A missing or damaged file
// throws DataFileError naming it.
int loadFont(const char* path);

int drawText(FrameBuffer& fb, int x, int y, const char* text, int colour);
int drawNumber(FrameBuffer& fb, int x, int y, std::int32_t value, int colour);
int drawNumber2(FrameBuffer& fb, int x, int y, std::int32_t value, int colour);
int drawTextOutlined(FrameBuffer& fb, int x, int y, const char* text, int colour, int outlineColour);
int drawNumberOutlined(FrameBuffer& fb, int x, int y, std::int32_t value, int colour, int outlineColour);
void drawTextEmbossed(FrameBuffer& fb, int x, int y, const char* text, int colour, int step);
void drawNumberEmbossed(FrameBuffer& fb, int x, int y, std::int32_t value, int colour, int step);
int textWidth(const char* text);
// True when the font draws something for the code: its glyph is not empty.
bool fontHasGlyph(std::uint8_t code);
int numberWidth(std::int32_t value);
