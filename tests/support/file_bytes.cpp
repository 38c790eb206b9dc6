/*
 * Copies whole files to and from memory in binary mode, so line endings and zero bytes pass
 * unchanged; text is written through the byte writer and so gets the same parent folders and
 * truncation.
 */
#include "support/file_bytes.h"

#include <fstream>
#include <iterator>

namespace support {

std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string readFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  // A bare file name has an empty parent path, and then there is no folder to create.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeFileText(const std::filesystem::path& path, const std::string& text) {
  writeFileBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

} // namespace support
