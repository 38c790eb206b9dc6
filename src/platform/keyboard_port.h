// The keyboard port: the raw scan-code set 1 byte stream, and the console key input.
#pragma once
#include <cstdint>

namespace platform {

// Receives every byte the keyboard sends, in order: make codes, make code + 128 on
// release, E0 before grey keys, E1 1D 45 E1 9D C5 for Pause. Called on the
// program's own thread from inside the event pump. A release whose press came
// in the same pump arrives in the program's next call that pumps (a retrace
// wait, a delay, a key poll), so a program that reads its table between such
// calls sees every key held at least once.
using KeyByteHandler = void (*)(std::uint8_t byte);

// While a handler is installed nothing reaches the console input.
void installKeyByteHandler(KeyByteHandler handler);
// Puts the console input back; harmless without an earlier install.
void removeKeyByteHandler();

// Console input (outside rounds): is a key waiting in the buffer?
bool consoleKeyWaiting();
// Reads one key without echo, blocking: a character code, 13 Enter, 27 Esc,
// 8 Backspace, 9 Tab; an extended key reads as 0, then its scan code.
std::uint8_t readConsoleKey();

} // namespace platform
