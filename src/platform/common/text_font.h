// The 8x16 code page 437 console font and the drawing of text cells with it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

constexpr int textPixelWidth = 640;  // 80 cells of 8
constexpr int textPixelHeight = 400; // 25 cells of 16

// Loads console-data's default8x16.psf.gz (PSF1, gzip) once; on failure returns
// false and sets error to a message naming the file.
bool loadConsoleFont(std::string& error);
// The same from another PSF1 file (gzip or plain), replacing the font in use
// when it loads; for tests of the reader.
bool loadConsoleFontFile(const char* path, std::string& error);
// The same from the bytes of an uncompressed PSF1 file (`name` for the message).
bool loadConsoleFontData(const std::uint8_t* data, std::size_t size, const char* name, std::string& error);

// Draws the 4000-byte cell buffer into rgb (640*400*3). blinkOn shows the cursor
// (shape 0xSSEE: start and end scan line; bit 13 of the shape hides it).
void renderTextCells(const std::uint8_t* cells, std::uint16_t cursorShape, int cursorColumn, int cursorRow,
                     bool blinkOn, std::uint8_t* rgb);
// The same for one cell of the picture (the cursor drawn over it if it is there).
void renderTextCell(const std::uint8_t* cells, int column, int row, std::uint16_t cursorShape, int cursorColumn,
                    int cursorRow, bool blinkOn, std::uint8_t* rgb);

} // namespace platform
