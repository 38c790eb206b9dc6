// The join password from its file or the terminal.
#include "platform/join_secret.h"

namespace platform {

void wipeSecret(Secret& secret) {
  volatile std::uint8_t* p = secret.bytes;
  for (int i = 0; i < maxSecretBytes; ++i) p[i] = 0;
  secret.size = 0;
}
bool readSecretFile(const char*, Secret&, std::string& problem) {
  problem = "not yet";
  return false;
}
bool promptSecret(const char*, Secret&, std::string& problem) {
  problem = "not yet";
  return false;
}

} // namespace platform
