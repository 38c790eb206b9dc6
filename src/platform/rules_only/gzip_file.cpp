// Without zlib (the rules-only build): plain files only.
#include "platform/common/gzip_file.h"

#include <cstdio>

namespace platform {

bool readGzipFile(const char* hostPath, std::size_t maxBytes, std::vector<std::uint8_t>& out) {
  std::FILE* file = std::fopen(hostPath, "rb");
  if (file == nullptr) return false;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[4096];
  std::size_t got = 0;
  // Reading ends soon after the limit: at most one chunk beyond maxBytes is kept, which is enough
  // for the size test below to refuse the file.
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && bytes.size() <= maxBytes)
    bytes.insert(bytes.end(), chunk, chunk + got);
  const bool readAll = std::ferror(file) == 0;
  std::fclose(file);
  const bool compressed = bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b;
  if (!readAll || compressed || bytes.size() > maxBytes) return false;
  // Appended after whatever out already holds; every failure returns before this, leaving out as
  // it was.
  out.insert(out.end(), bytes.begin(), bytes.end());
  return true;
}

} // namespace platform
