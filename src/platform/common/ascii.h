// Case folding of ASCII letters only: file names, mask matching and command
// words compare this way whatever the locale, and bytes above 127 stay as
// they are.
#pragma once

constexpr char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
