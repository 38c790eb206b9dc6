// Scratch folders for tests: each made fresh under the temporary directory,
// entered while it lives when asked, and removed with all it holds at the end,
// so a run leaves nothing behind and parallel tests never share one.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace support {

class ScratchDir {
public:
  // `stem` starts the folder's name; with `enter` it is the current directory
  // until the object goes, and the previous one comes back.
  explicit ScratchDir(const std::string& stem = "zorb_test", bool enter = true);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
  bool entered_;
};

// A fixture whose every test runs inside its own scratch folder (dir_).
class ScratchDirTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path dir_;

private:
  std::unique_ptr<ScratchDir> scratch_;
};

} // namespace support
