// The menu message a joiner draws: no message may read out of bounds, and
// every one it accepts encodes back to the same bytes.
#include <cstddef>
#include <cstdint>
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
  std::vector<std::uint8_t> once, twice;
  encodeMenuState(state, once);
  if (!decodeMenuState(once.data(), once.size(), state, problem)) __builtin_trap();
  encodeMenuState(state, twice);
  if (once != twice) __builtin_trap();
  return 0;
}
