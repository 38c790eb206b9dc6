// Without libpng (the rules-only build): no picture is ever written.
#include "platform/png_writer.h"

namespace platform {

bool writePng(const char*, int, int, const std::uint8_t*) { return false; }

} // namespace platform
