// The join password's cryptography, by libsodium.
#include <sodium.h>

#include "platform/join_secret.h"

namespace platform {

namespace {
bool sodiumReady() {
  // sodium_init gives 0 the first time, 1 when already done and -1 on failure, so both 0 and 1
  // count as ready.
  static const bool ready = sodium_init() >= 0; // thread-safe, and safe to call again
  return ready;
}
} // namespace

bool randomBytes(std::uint8_t* out, std::size_t size) {
  if (!sodiumReady()) return false;
  randombytes_buf(out, size);
  return true;
}

bool hmacOverParts(const Secret& key, const std::uint8_t* const* parts, const std::size_t* sizes, int partCount,
                   std::uint8_t out[hmacBytes]) {
  // A negative size must be refused before the cast below, which would turn it into a huge length.
  if (!sodiumReady() || key.size < 0 || key.size > maxSecretBytes) return false;
  crypto_auth_hmacsha256_state state;
  if (crypto_auth_hmacsha256_init(&state, key.bytes, static_cast<std::size_t>(key.size)) != 0) return false;
  // The parts are hashed as one continuous run, so their order matters.
  for (int i = 0; i < partCount; ++i) crypto_auth_hmacsha256_update(&state, parts[i], sizes[i]);
  crypto_auth_hmacsha256_final(&state, out);
  // The state is derived from the key.
  sodium_memzero(&state, sizeof state);
  return true;
}

bool sameBytesConstantTime(const std::uint8_t* a, const std::uint8_t* b, std::size_t size) {
  return sodiumReady() && sodium_memcmp(a, b, size) == 0;
}

} // namespace platform
