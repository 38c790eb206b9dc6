/*
 * Makes a uniquely named folder and may move the process into it, then undoes both on destruction;
 * the current directory is process-wide, so objects that enter must end in reverse order of
 * creation.
 */
#include "support/scratch_dir.h"

#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace support {

ScratchDir::ScratchDir(const std::string& stem, bool enter) : entered_(enter) {
  const std::string pattern = (std::filesystem::temp_directory_path() / (stem + "_XXXXXX")).string();
  // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder from " + pattern);
  path_ = name.data();
  if (enter) {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  // Step out before the folder is removed; the error-code overloads keep the destructor from
  // throwing.
  if (entered_) std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void ScratchDirTest::SetUp() {
  scratch_ = std::make_unique<ScratchDir>();
  dir_ = scratch_->path();
}

void ScratchDirTest::TearDown() { scratch_.reset(); }

} // namespace support
