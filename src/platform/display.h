// The display: VGA mode 13h with its DAC and retrace, and the 80x25 colour text mode.
#pragma once
#include <cstdint>

namespace platform {

constexpr int screenWidth = 320;
constexpr int screenHeight = 200;
constexpr int screenBytes = screenWidth * screenHeight;
constexpr int textColumns = 80;
constexpr int textRows = 25;
constexpr int textBytes = textColumns * textRows * 2;

// Mode switches. Both clear what the mode shows (the Screen, or the text cells).
void setGraphicsMode();
void setTextMode();

// The visible 320x200 picture: one palette index per pixel, row-major.
// It keeps its contents until written.
std::uint8_t* screen();

// One DAC entry, components 0..63; shows from the next refresh on.
void writeDac(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// The DAC as it stands now (768 bytes, 6-bit components), for screenshots and tests.
const std::uint8_t* dac();

// Blocks until the next 1/70 s boundary of a steady 70 Hz clock (never twice in
// one period); the window is refreshed from the Screen and the DAC there.
void waitVerticalRetrace();

// While on, waitVerticalRetrace does not wait: it handles events and refreshes
// the window when a refresh is due, as pumpEvents does (a replay's fast-forward).
void setUnpacedRetrace(bool on);

// Handles pending window and input events without blocking, so that a program
// that does not wait (the "hurry" mode) still sees keys and a live window.
void pumpEvents();

// Text mode: 4000 bytes of cells, character then attribute, as in VGA text memory.
std::uint8_t* textCells();
// Cursor shape as the CRT controller takes it: 0x0607 underline, 0x2000 hidden.
void setCursorShape(std::uint16_t shape);
void setCursorPosition(int column, int row);
// Fills every cell with a blank in the given attribute and puts the cursor at 0,0.
void clearText(std::uint8_t attribute);

// Standard output of the program (messages and the credits).
void printText(const char* text);

} // namespace platform
