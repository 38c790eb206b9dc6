// Code page 437, the character set of the PC's text mode, against Unicode.
#pragma once
#include <cstdint>

namespace platform {

// The Unicode code point of a code page 437 character (0 stays 0; 1..31 and 127
// are the symbols the text mode shows for them).
std::uint16_t cp437ToUnicode(std::uint8_t code);

// The code page 437 code of a typed character: printable ASCII as is, other
// characters by the table; -1 when the code page has no such character.
int unicodeToCp437(std::uint32_t codePoint);

} // namespace platform
