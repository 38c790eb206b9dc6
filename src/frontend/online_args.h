// The command line's online words: "--host [PORT]" and "--join HOST[:PORT]".
#pragma once
#include <cstdint>
#include <string>

enum class OnlineRole : std::uint8_t { offline, host, join };

struct OnlineArgs {
  OnlineRole role;
  std::uint16_t port;  // the host's port; 0: the default one
  std::string address; // the joiner's "HOST[:PORT]" as typed, split by the link
  std::string problem; // empty when the words make sense
};

// Both words at once, a missing or bad argument, or either beside --replay is
// a problem (one line, for the terminal). Other arguments are left alone: the
// hidden mode words are read elsewhere.
OnlineArgs parseOnlineArgs(int argc, const char* const* argv);

