// The online round's input packets: the decoder, and a round's receiver fed
// the packet as any peer. Nothing may read or write out of bounds; a packet
// the decoder takes encodes to one it takes again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "arena/round_screen.h"
#include "online/input_packets.h"
#include "online/online_round.h"

namespace {

bool sendNothing(void*, std::int32_t, std::uint8_t, const std::uint8_t*, std::int32_t) { return true; }
bool pollNothing(void*, platform::NetEvent&) { return false; }
std::int64_t noTime(void*) { return 0; }
void noIdle(void*) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size > platform::netPacketBytes + 1) return 0;
  InputPacket p;
  if (decodeInputPacket(data + 1, static_cast<int>(size - 1), 3, 5000, p)) {
    std::uint8_t out[inputPacketMaxBytes];
    const int n = encodeInputPacket(p, out);
    InputPacket q;
    if (!decodeInputPacket(out, n, 3, 5000, q)) __builtin_trap();
  }
  static RoundScreen screen = programRoundScreen();
  static auto state = std::make_unique<RoundState>();
  static auto round = std::make_unique<OnlineRound>();
  std::memset(state.get(), 0, sizeof(RoundState));
  state->setup.numPlayers = 3;
  state->setup.roundMinutes = 1;
  platform::NetLink link{sendNothing, pollNothing, nullptr, nullptr, nullptr};
  // Host or joiner, by the first byte.
  const bool host = (data[0] & 1) != 0;
  OnlineSlots slots{3, static_cast<std::int8_t>(host ? 0 : 1), {host ? -1 : 0, host ? 1 : -1, host ? 2 : 0}, {}, {}};
  const std::uint8_t keys[maxPlayers][5] = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}};
  setOnlineHooks(*round, OnlineHooks{nullptr, noIdle, nullptr, noTime, nullptr, nullptr, nullptr});
  beginOnlineRound(*round, *state, screen, nullptr, link, slots, RollbackSettings{2, 12, 35}, keys);
  static platform::NetEvent event;
  event.kind = platform::NetEventKind::packet;
  event.peer = (data[0] >> 1) % 4;
  event.channel = (data[0] >> 3) & 1;
  event.size = static_cast<std::int32_t>(size - 1);
  std::memcpy(event.bytes, data + 1, size - 1);
  // The round number the packets carry is the count of begins, mod 256.
  if (event.size > 1 && event.bytes[0] == inputPacketKind) event.bytes[1] = round->roundNumber;
  handleOnlinePacket(*round, event);
  endOnlineRound(*round);
  return 0;
}
