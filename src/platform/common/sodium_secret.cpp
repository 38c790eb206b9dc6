// The join password's cryptography, by libsodium.
#include "platform/join_secret.h"

namespace platform {

bool randomBytes(std::uint8_t*, std::size_t) { return false; }
bool hmacOverParts(const Secret&, const std::uint8_t* const*, const std::size_t*, int, std::uint8_t*) { return false; }
bool sameBytesConstantTime(const std::uint8_t*, const std::uint8_t*, std::size_t) { return false; }

} // namespace platform
