// A scratch game directory for loader tests: made fresh per test, entered as the
// current directory, and removed afterwards.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/scratch_dir.h"

using Bytes = std::vector<std::uint8_t>;

class DataDirTest : public support::ScratchDirTest {
protected:
  void SetUp() override {
    support::ScratchDirTest::SetUp();
    std::filesystem::create_directories(dir_ / "DATA");
  }
  void writeData(const std::string& name, const Bytes& bytes) { support::writeFileBytes(dir_ / "DATA" / name, bytes); }
};
