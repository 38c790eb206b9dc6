/*
 * Turns the host's match start into bytes and back. The replay header goes first, then a machine
 * byte and a kind byte for each of three slots, then the input delay, and the decoder reads them
 * in that same order. A start that breaks a rule is refused with a reason, and the output may then
 * be partly filled, so it counts only after true.
 */
#include "frontend/online_match_start.h"

#include "base/rules_version.h"
#include "frontend/online_menu_state.h"
#include "frontend/player_kinds.h"

void encodeMatchStart(const OnlineMatchStart& start, std::vector<std::uint8_t>& out) {
  out.clear();
  encodeReplayHeader(start.header, out);
  for (int p = 0; p < 3; ++p) {
    out.push_back(start.machine[p] == computerSlot ? 0xFF : static_cast<std::uint8_t>(start.machine[p]));
    out.push_back(start.kinds[p]);
  }
  out.push_back(start.inputDelay);
}

bool decodeMatchStart(const std::uint8_t* bytes, std::size_t size, OnlineMatchStart& start, std::string& problem) {
  start = OnlineMatchStart{};
  std::size_t pos = 0;
  if (!decodeReplayHeader(bytes, size, start.header, pos, problem)) return false;
  if (start.header.rulesVersion != rulesVersion) {
    problem = "the host plays rules version " + std::to_string(start.header.rulesVersion) + ", this program " +
              std::to_string(rulesVersion);
    return false;
  }
  // Seven bytes must remain, two for each of three slots and one for the delay, so the reads below
  // need no bounds checks of their own.
  if (size - pos != 7) {
    problem = size - pos < 7 ? "the match start is cut short" : "bytes after the match start";
    return false;
  }
  bool played[onlineMachines] = {false, false, false};
  for (int p = 0; p < 3; ++p) {
    const std::uint8_t machine = bytes[pos++], kind = bytes[pos++];
    const bool computer = machine == 0xFF;
    // Machine byte and kind must agree: 0xFF goes only with a computer kind. The range test runs
    // before played[machine], which keeps the index inside the array.
    if (kind > static_cast<std::uint8_t>(PlayerKind::hard) || computer != isComputer(kind) ||
        (!computer && (machine >= onlineMachines || played[machine]))) {
      problem = "a slot played by no one or by two";
      return false;
    }
    if (!computer) played[machine] = true;
    start.machine[p] = computer ? computerSlot : static_cast<std::int8_t>(machine);
    start.kinds[p] = kind;
    if (!passesNameRules(start.header.options.playerNames[p])) {
      problem = "a name the menu would not take";
      return false;
    }
  }
  start.inputDelay = bytes[pos];
  if (start.inputDelay > maxInputDelay) {
    problem = "an input delay beyond 3 frames";
    return false;
  }
  if (!played[0]) {
    problem = "the host plays no slot";
    return false;
  }
  return true;
}
