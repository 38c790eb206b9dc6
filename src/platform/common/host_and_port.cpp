// "HOST[:PORT]" as typed after --join.

#include "platform/net_link.h"

namespace platform {

namespace {
// Five digits at most keep the value to 99999, so the sum cannot overflow. `port` is written only
// on success, which leaves the caller's default in place otherwise.
bool parsePort(const std::string& text, std::uint16_t& port) {
  if (text.empty() || text.size() > 5) return false;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value < 1 || value > 65535) return false;
  port = static_cast<std::uint16_t>(value);
  return true;
}
} // namespace

bool parseHostAndPort(const char* text, std::string& host, std::uint16_t& port, std::string& error) {
  const std::string t = text != nullptr ? text : "";
  host.clear();
  port = defaultNetPort;
  std::string portText;
  bool hasPort = false;
  if (!t.empty() && t[0] == '[') {
    const std::size_t close = t.find(']');
    // A closing bracket at index 1 means "[]", which holds no address.
    if (close == std::string::npos || close == 1) {
      error = "\"" + t + "\": an IPv6 address in brackets needs its closing ]";
      return false;
    }
    host = t.substr(1, close - 1);
    const std::string rest = t.substr(close + 1);
    if (!rest.empty()) {
      if (rest[0] != ':') {
        error = "\"" + t + "\": only :PORT may follow the ]";
        return false;
      }
      // "[::1]:" leaves an empty port text here; since hasPort is set, parsePort refuses it
      // instead of the default being used.
      portText = rest.substr(1);
      hasPort = true;
    }
  } else {
    // The number of colons decides: "::1" has two or more and is all host, "box:80" splits into
    // host and port, and "box" keeps the default port.
    const std::size_t colon = t.find(':');
    if (colon != std::string::npos && t.find(':', colon + 1) != std::string::npos) {
      host = t; // a bare IPv6 address: no port
    } else if (colon != std::string::npos) {
      host = t.substr(0, colon);
      portText = t.substr(colon + 1);
      hasPort = true;
    } else {
      host = t;
    }
  }
  if (host.empty()) {
    error = "\"" + t + "\" names no host";
    return false;
  }
  // The cast matters where char is signed: bytes from 128 up would be negative there and count as
  // control characters.
  for (char c : host)
    if (static_cast<unsigned char>(c) <= 32 || c == '[' || c == ']' || c == '/') {
      error = "\"" + t + "\" is no host name or address";
      host.clear();
      return false;
    }
  if (hasPort && !parsePort(portText, port)) {
    error = "\"" + t + "\": the port must be a number from 1 to 65535";
    host.clear();
    port = defaultNetPort;
    return false;
  }
  return true;
}

} // namespace platform
