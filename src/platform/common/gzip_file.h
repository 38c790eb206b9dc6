// A whole file that may be gzip-compressed, read through zlib; a plain file
// reads as it is. The rules-only build has no zlib: there a plain file still
// reads and a compressed one fails.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Appends the file's bytes (inflated) to out; false when it cannot be opened or
// read, is damaged, or inflates to more than maxBytes.
bool readGzipFile(const char* hostPath, std::size_t maxBytes, std::vector<std::uint8_t>& out);

} // namespace platform
