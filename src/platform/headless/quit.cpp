// Closing the window, as scripted by headless::closeWindow.
#include "platform/quit.h"

#include "platform/headless/machine.h"

namespace platform {

bool quitRequested() { return headless::detail::machine().quit; }

} // namespace platform
