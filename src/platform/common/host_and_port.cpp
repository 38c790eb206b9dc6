// "HOST[:PORT]" as typed after --join.
#include "platform/net_link.h"

namespace platform {

bool parseHostAndPort(const char*, std::string&, std::uint16_t&, std::string& error) {
  error = "not yet";
  return false;
}

} // namespace platform
