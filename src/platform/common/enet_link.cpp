// The session over ENet.
#include "platform/net_link.h"

namespace platform {

bool openHostLink(EnetLink&, std::uint16_t, int, std::string& error) {
  error = "not yet";
  return false;
}
bool openJoinLink(EnetLink&, const char*, std::uint16_t, std::string& error) {
  error = "not yet";
  return false;
}
void closeLink(EnetLink&) {}
NetLink netLinkOf(EnetLink& link) { return NetLink{nullptr, nullptr, nullptr, link.state, &link.payloadBytesSent}; }

} // namespace platform
