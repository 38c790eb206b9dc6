// The names the key binding editor shows for scan codes.
#pragma once
#include <cstdint>

// 128 names of up to 12 characters; codes 59h and above have none.
struct KeyNameTable {
  char names[128][13];
};

const KeyNameTable& keyNameTable();

// The name of a code as stored in the file; a code of 128 or more has none.
const char* keyName(std::uint8_t code);
