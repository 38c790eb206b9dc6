// The match start a joiner takes from the host: no message may read out of
// bounds, and every one it accepts encodes back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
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
  std::vector<std::uint8_t> again;
  encodeMatchStart(start, again);
  if (again.size() != size || std::memcmp(again.data(), data, size) != 0) __builtin_trap();
  return 0;
}
