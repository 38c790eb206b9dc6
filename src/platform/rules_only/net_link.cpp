// The rules-only build has no ENet and no libsodium: online play refuses to
// start, with a message, instead of failing to link.
#include "platform/join_secret.h"
#include "platform/net_link.h"

namespace platform {

namespace {
const char* const noNetwork = "this build has no online play";
}

bool openHostLink(EnetLink&, std::uint16_t, int, std::string& error) {
  error = noNetwork;
  return false;
}
bool openJoinLink(EnetLink&, const char*, std::uint16_t, std::string& error) {
  error = noNetwork;
  return false;
}
void closeLink(EnetLink&) {}
NetLink netLinkOf(EnetLink& link) { return NetLink{nullptr, nullptr, nullptr, link.state, &link.payloadBytesSent}; }

bool randomBytes(std::uint8_t*, std::size_t) { return false; }
bool hmacOverParts(const Secret&, const std::uint8_t* const*, const std::size_t*, int, std::uint8_t*) { return false; }
bool sameBytesConstantTime(const std::uint8_t*, const std::uint8_t*, std::size_t) { return false; }

} // namespace platform
