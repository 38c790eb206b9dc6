// The menu message a joiner draws: no message may read out of bounds, and
// every one it accepts encodes back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/online_menu_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  OnlineMenuState state;
  std::string problem;
  if (!decodeMenuState(data, size, state, problem)) {
    if (problem.empty()) __builtin_trap(); // every refusal says why
    return 0;
  }
  std::vector<std::uint8_t> again;
  encodeMenuState(state, again);
  if (again.size() != size || std::memcmp(again.data(), data, size) != 0) __builtin_trap();
  return 0;
}
