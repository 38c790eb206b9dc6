// A fresh temporary directory per test, made the current directory and
// removed afterwards, so DOS-style names resolve against known contents.
#pragma once
#include <string>

#include "support/file_bytes.h"
#include "support/scratch_dir.h"

class TempDirTest : public support::ScratchDirTest {
protected:
  static void makeFile(const std::string& path, const std::string& contents = "x") {
    support::writeFileText(path, contents);
  }
  static std::string readFile(const std::string& path) { return support::readFileText(path); }
};
