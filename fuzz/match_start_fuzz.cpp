// The match start a joiner takes from the host: no message may read out of
// bounds, and what it accepts encodes to a message that
// decodes and encodes to itself (a byte the reader reads as a flag may be any
// non-zero value on the wire, so the first encoding need not be the input).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/online_match_start.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static OnlineMatchStart start;
  std::string problem;
  if (!decodeMatchStart(data, size, start, problem)) {
    if (problem.empty()) __builtin_trap(); // every refusal says why
    return 0;
  }
  std::vector<std::uint8_t> once, twice;
  encodeMatchStart(start, once);
  if (!decodeMatchStart(once.data(), once.size(), start, problem)) __builtin_trap();
  encodeMatchStart(start, twice);
  if (once != twice) __builtin_trap();
  return 0;
}
