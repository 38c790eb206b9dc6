/*
 * Reads the command line into OnlineArgs in one pass from left to right. A problem with an online
 * word ends the pass with the role already set, so a caller must look at problem before it acts on
 * role. The clash with --replay is judged after the loop, since the words may come in either
 * order.
 */
#include "frontend/online_args.h"

#include <cstdlib>
#include <cstring>

namespace {

bool allDigits(const char* text) {
  if (*text == '\0') return false;
  for (; *text != '\0'; ++text)
    if (*text < '0' || *text > '9') return false;
  return true;
}

// "--host 41170": the value is optional, so only a number is taken for it.
bool isPortValue(const char* text) { return allDigits(text); }

} // namespace

OnlineArgs parseOnlineArgs(int argc, const char* const* argv) {
  OnlineArgs args{OnlineRole::offline, 0, {}, {}};
  bool replay = false;
  for (int i = 1; i < argc; ++i) {
    const char* word = argv[i];
    if (std::strcmp(word, "--replay") == 0) {
      replay = true;
      // Skips the word after --replay, so it is not itself read as an online word.
      ++i;
      continue;
    }
    const bool host = std::strcmp(word, "--host") == 0;
    const bool join = std::strcmp(word, "--join") == 0;
    if (!host && !join) continue;
    if (args.role != OnlineRole::offline) {
      args.problem = "--host and --join go one at a time";
      return args;
    }
    if (host) {
      args.role = OnlineRole::host;
      if (i + 1 < argc && isPortValue(argv[i + 1])) {
        const char* value = argv[++i];
        // More than five digits become 0 before any conversion and so fail the range check: 99999
        // is converted and refused, 000080 is refused for its length.
        long port = std::strlen(value) > 5 ? 0 : std::strtol(value, nullptr, 10);
        if (port < 1 || port > 65535) {
          args.problem = std::string("--host: the port ") + value + " is not between 1 and 65535";
          return args;
        }
        args.port = static_cast<std::uint16_t>(port);
      }
    } else {
      args.role = OnlineRole::join;
      if (i + 1 >= argc || argv[i + 1][0] == '\0' || argv[i + 1][0] == '-') {
        args.problem = "--join needs the host to join: --join HOST[:PORT]";
        return args;
      }
      args.address = argv[++i];
    }
  }
  if (replay && args.role != OnlineRole::offline) args.problem = "a replay plays alone: not with --host or --join";
  return args;
}
