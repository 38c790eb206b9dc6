// The virtual clock: it moves only in retrace waits and delays.
#include "platform/clock.h"

#include "platform/headless/machine.h"

namespace platform {

std::uint32_t millisecondsSinceStart() { return headless::detail::nowMsOf(headless::detail::machine()); }

void delay(std::uint32_t milliseconds) {
  auto& m = headless::detail::machine();
  headless::detail::beginKeyBatch();
  headless::detail::pump();
  headless::detail::advanceTo(m.units + milliseconds * headless::detail::unitsPerMs, "a delay");
  headless::detail::pump();
}

} // namespace platform
