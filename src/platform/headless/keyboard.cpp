// The keyboard port and the console input over the script.
#include "platform/keyboard_port.h"

#include "platform/headless/machine.h"

#include <string>

namespace platform {

using headless::detail::machine;

// Bytes still held in the gate belong to the handler that was installed before, so they are
// dropped before the new one takes over.
void installKeyByteHandler(KeyByteHandler handler) {
  dropHeldKeyBytes(machine().keyGate);
  machine().handler = handler;
}

void removeKeyByteHandler() {
  dropHeldKeyBytes(machine().keyGate);
  machine().handler = nullptr;
}

bool consoleKeyWaiting() {
  auto& m = machine();
  // Starts the batch before delivering, so bytes held back from the last call go out ahead of new
  // ones.
  headless::detail::beginKeyBatch();
  const bool delivered = headless::detail::deliverDue();
  const bool waiting = !m.typeAhead.empty();
  headless::detail::inputPoll("polled for a console key", delivered || waiting);
  // inputPoll may let a millisecond pass and deliver a key itself, so the buffer is checked again.
  return waiting || !m.typeAhead.empty();
}

std::uint8_t readConsoleKey() {
  auto& m = machine();
  headless::detail::beginKeyBatch();
  for (;;) {
    // Pumping comes first, so a closed window throws even when a key is already buffered.
    headless::detail::pump();
    if (!m.typeAhead.empty()) {
      m.idlePolls = 0;
      const std::uint8_t code = m.typeAhead.front();
      m.typeAhead.pop_front();
      return code;
    }
    if (headless::detail::scriptDone())
      throw headless::ScriptExhausted("waited for a console key after the script ended, at " +
                                      std::to_string(headless::detail::nowMsOf(m)) + " ms");
    // Blocked: time passes until the next event arrives.
    headless::detail::advanceTo(m.script[m.next].atMs * headless::detail::unitsPerMs, "a console key wait");
  }
}

} // namespace platform

namespace headless {

bool keyByteHandlerInstalled() { return detail::machine().handler != nullptr; }

} // namespace headless
