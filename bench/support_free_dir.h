// A scratch folder for a benchmark's files, removed when the program ends.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string freeScratchDir(const char* stem) {
  static std::string made;
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + ".XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) std::exit(1);
  made = pattern;
  std::atexit([] { std::filesystem::remove_all(made); });
  return made;
}
