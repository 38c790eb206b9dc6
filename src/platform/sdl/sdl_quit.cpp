#include "platform/quit.h"
#include "platform/sdl/machine.h"

namespace platform {

bool quitRequested() { return sdl::machine().quit; }

} // namespace platform
