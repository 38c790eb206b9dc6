// What a join password needs from the machine: random nonces, an HMAC-SHA-256
// over them (libsodium), a compare that takes the same time for every input,
// and the password itself from a mode-600 file or a terminal prompt without
// echo, never from the command line.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

constexpr int hmacBytes = 32;
constexpr int maxSecretBytes = 128; // longer passwords are refused, not cut

// A password in memory; wipeSecret clears it once it is no longer needed.
struct Secret {
  std::int32_t size; // 0: none
  std::uint8_t bytes[maxSecretBytes];
};
void wipeSecret(Secret& secret);

// False when the machine's random source (or this build) cannot give them.
bool randomBytes(std::uint8_t* out, std::size_t size);
// HMAC-SHA-256 keyed by the secret over the parts in order. False when this
// build has no libsodium.
bool hmacOverParts(const Secret& key, const std::uint8_t* const* parts, const std::size_t* sizes, int partCount,
                   std::uint8_t out[hmacBytes]);
// Equal bytes, in time that does not depend on where they differ.
bool sameBytesConstantTime(const std::uint8_t* a, const std::uint8_t* b, std::size_t size);

// The password from the first line of a file that only its owner may read or
// write (no group or other permission bits, owned by this user, a regular
// file). False with `problem` naming the file and the fault.
bool readSecretFile(const char* path, Secret& secret, std::string& problem);
// Asks on the terminal with echo off. False when standard input is no
// terminal, or the answer is empty or too long (`problem` says which).
bool promptSecret(const char* prompt, Secret& secret, std::string& problem);

} // namespace platform
