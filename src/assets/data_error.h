// A data file that is missing or damaged: the game stops with a message naming it.
#pragma once
#include <stdexcept>
#include <string>

struct DataFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "Cannot read DATA\FONT5.FNT: <what>" style message.
[[noreturn]] void failDataFile(const char* dosPath, const std::string& what);
