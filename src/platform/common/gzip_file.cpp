/*
 * Inflates a file in chunks of 4096 bytes. The limit is checked after each append, so on failure
 * `out` may keep partial data, up to one chunk past maxBytes.
 */
#include "platform/common/gzip_file.h"

#include <zlib.h>

namespace platform {

bool readGzipFile(const char* hostPath, std::size_t maxBytes, std::vector<std::uint8_t>& out) {
  gzFile file = gzopen(hostPath, "rb");
  if (file == nullptr) return false;
  std::uint8_t chunk[4096];
  bool ok = true;
  for (;;) {
    const int got = gzread(file, chunk, sizeof chunk);
    if (got < 0) {
      ok = false;
      break;
    }
    if (got == 0) break;
    out.insert(out.end(), chunk, chunk + got);
    if (out.size() > maxBytes) {
      ok = false;
      break;
    }
  }
  gzclose(file);
  return ok;
}

} // namespace platform
