// What an online round takes from its peers: only each connection's own
// slot, only well-formed packets of the round; and the agreed console keys.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "arena/round_screen.h"
#include "online/online_round.h"
#include "online/test_network.h"

namespace {

struct Peer {
  RoundState state;
  std::unique_ptr<OnlineRound> round = std::make_unique<OnlineRound>();
  platform::NetLink link;
};

// The clock hooks below ignore their context and find the clock through this pointer, so a test
// must set it before a round can call them. Time is in microseconds: 1000 is one millisecond.
TestNetwork* network = nullptr;
std::int64_t virtualNow(void*) { return network->now; }
void passMillisecond(void*) { network->now += 1000; }

void beginPeer(Peer& p, TestNetwork& n, int machine, RoundScreen& screen) {
  std::memset(&p.state, 0, sizeof p.state);
  p.state.setup.numPlayers = 3;
  p.state.setup.roundMinutes = 1;
  p.link = testLinkOf(n, machine);
  OnlineSlots slots{};
  slots.numPlayers = 3;
  slots.localSlot = static_cast<std::int8_t>(machine);
  // Joiners reach every other slot through the host, peer 0, while the host has one peer per
  // joiner. Machine 0 gets {-1, 1, 2}, machine 1 gets {0, -1, 0}; -1 marks the machine's own slot.
  for (int s = 0; s < 3; ++s) slots.peerOfSlot[s] = s == machine ? -1 : (machine == 0 ? s : 0);
  const std::uint8_t keys[maxPlayers][5] = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}};
  // Set before the round begins, so that it starts on the virtual clock. The silence test further
  // down does it the other way round on purpose.
  setOnlineHooks(*p.round, OnlineHooks{nullptr, passMillisecond, nullptr, virtualNow, nullptr, nullptr, nullptr});
  beginOnlineRound(*p.round, p.state, screen, nullptr, p.link, slots, RollbackSettings{2, 12, 35}, keys);
}

platform::NetEvent packetFrom(int peer, const std::uint8_t* bytes, int size) {
  platform::NetEvent e{};
  e.kind = platform::NetEventKind::packet;
  e.peer = peer;
  e.channel = platform::unreliableChannel;
  e.size = size;
  std::memcpy(e.bytes, bytes, static_cast<std::size_t>(size));
  return e;
}

// Builds a packet whose frames are all zero input. The peer it arrives from and the slot it claims
// are separate arguments, so a test can make them disagree. The -1 entries say that no frame is
// held and no input has ended.
platform::NetEvent inputFrom(int peer, std::uint8_t round, int slot, std::int32_t first, int count) {
  InputPacket p;
  std::memset(&p, 0, sizeof p);
  p.round = round;
  p.frame = first;
  for (int s = 0; s < maxPlayers; ++s) p.have[s] = p.inputEnds[s] = -1;
  p.sectionCount = 1;
  p.sections[0].slot = static_cast<std::uint8_t>(slot);
  p.sections[0].first = first;
  p.sections[0].count = static_cast<std::uint8_t>(count);
  std::uint8_t bytes[inputPacketMaxBytes];
  return packetFrom(peer, bytes, encodeInputPacket(p, bytes));
}

TEST(OnlinePackets, EachConnectionSendsItsOwnSlotOnlyAndBadPacketsAreCounted) {
  // Static, so the global pointer set below stays valid after the test returns.
  static TestNetwork n;
  makeTestNetwork(n, 3, LinkConditions{1000, 0, 0, 0, false}, 1);
  network = &n;
  RoundScreen screen = programRoundScreen();
  auto host = std::make_unique<Peer>();
  beginPeer(*host, n, 0, screen);
  OnlineRound& r = *host->round;
  // Round numbers are one byte, so the next round's number, used near the end, is cast and wraps
  // from 255 to 0.
  const std::uint8_t number = r.roundNumber;

  // With these settings frames 0 and 1 count as held from the start, so have begins at 1 and frame
  // 2 is the next one wanted. Five frames from 2 end at 6.
  handleOnlinePacket(r, inputFrom(1, number, 1, 2, 5)); // joiner 1, its own slot: taken
  EXPECT_EQ(r.have[1], 6);
  EXPECT_EQ(r.counters.badPackets, 0u);

  struct Case {
    const char* what;
    platform::NetEvent event;
  };
  const std::uint8_t garbage[] = {32, 1, 2, 3};
  const std::uint8_t unknownKind[] = {40, 0, 0};
  // Peer 0 is the host itself and stands for no slot in its table. That case starts at frame 7,
  // the one slot 1 needs next, so the sender is all that is wrong with it.
  const Case cases[] = {
      {"joiner 1 speaking for slot 2", inputFrom(1, number, 2, 2, 5)},
      {"joiner 1 speaking for the host's slot", inputFrom(1, number, 0, 2, 5)},
      {"a peer that plays no slot", inputFrom(0, number, 1, 7, 5)},
      {"a cut packet", packetFrom(2, garbage, sizeof garbage)},
      {"an unknown kind of the round's range", packetFrom(2, unknownKind, sizeof unknownKind)},
      {"a console key of the wrong size", packetFrom(1, unknownKind, 2)},
  };
  std::uint64_t bad = 0;
  for (const Case& c : cases) {
    handleOnlinePacket(r, c.event);
    // Each case must add exactly one, so neither a missed nor a doubly counted packet gets by.
    EXPECT_EQ(r.counters.badPackets, ++bad) << c.what;
  }
  EXPECT_EQ(r.have[2], 1);
  EXPECT_EQ(r.have[0], 1);
  // Another round's packet is late, not hostile: dropped, not counted as bad.
  handleOnlinePacket(r, inputFrom(2, static_cast<std::uint8_t>(number + 1), 2, 2, 5));
  EXPECT_EQ(r.counters.badPackets, bad);
  EXPECT_EQ(r.counters.staleInputPackets, 1u);
  EXPECT_EQ(r.have[2], 1);
  endOnlineRound(r);
}

// Hooks set after begin bring their own clock: the peers' silence counts on it.
TEST(OnlinePackets, HooksSetAfterBeginTimeTheSilenceOnTheirOwnClock) {
  static TestNetwork n;
  makeTestNetwork(n, 2, LinkConditions{1000, 0, 0, 0, false}, 1);
  network = &n;
  RoundScreen screen = programRoundScreen();
  auto joiner = std::make_unique<Peer>();
  std::memset(&joiner->state, 0, sizeof joiner->state);
  joiner->state.setup.numPlayers = 2;
  joiner->state.setup.roundMinutes = 1;
  joiner->link = testLinkOf(n, 1);
  const OnlineSlots slots{2, 1, {0, -1, -1}, {}, {}};
  const std::uint8_t keys[maxPlayers][5] = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {}};
  OnlineRound& r = *joiner->round;
  beginOnlineRound(r, joiner->state, screen, nullptr, joiner->link, slots, RollbackSettings{0, 1, 35}, keys);
  // The round noted its start on another clock. If that time were kept, the gap between the two
  // clocks would count as silence, and the host could be declared lost at once or far too late.
  n.now = 500000000; // far from the game's clock the round began on
  setOnlineHooks(r, OnlineHooks{nullptr, passMillisecond, nullptr, virtualNow, nullptr, nullptr, nullptr});
  InputPath path{};
  path.source = onlineRoundSource(r);
  sampleRoundInput(path); // frame 0 needs nothing of the host
  sampleRoundInput(path); // frame 1 waits for the host's frame 0, which never comes
  EXPECT_EQ(onlineOutcome(r), OnlineOutcome::hostLost);
  // The idle hook moves this clock a millisecond at a time, so the wait can end. The lower bound
  // shows that the whole limit passed on the new clock.
  EXPECT_GE(n.now - 500000000, defaultSilenceLimitMicros);
  endOnlineRound(r);
}

std::uint8_t pressed = 0;
std::uint8_t readPressed(void*) { return pressed; }

// The joiner's proposal reaches the host while the host waits.
Peer* proposer = nullptr;
// Runs as the host's idle hook, since agreedConsoleKey holds the one thread while it waits and the
// joiner could not act otherwise. It sends the proposal once, then moves the clock as
// passMillisecond does: at 20000 microseconds of latency the packet needs about 20 calls to
// arrive.
void proposeThenPass(void*) {
  if (proposer != nullptr) {
    const std::uint8_t proposal[] = {consoleProposalKind, 1, 0, 0, 0, 'j'};
    proposer->link.send(proposer->link.context, 0, platform::reliableChannel, proposal, sizeof proposal);
    proposer = nullptr;
  }
  network->now += 1000;
}

TEST(OnlinePackets, EveryMachineTakesTheFirstConsoleKeyAnyMachinePressed) {
  static TestNetwork n;
  makeTestNetwork(n, 2, LinkConditions{20000, 0, 0, 0, false}, 1);
  network = &n;
  RoundScreen screen = programRoundScreen();
  auto host = std::make_unique<Peer>(), joiner = std::make_unique<Peer>();
  beginPeer(*host, n, 0, screen);
  beginPeer(*joiner, n, 1, screen);
  // Both rounds are ended first: the keys are agreed on between rounds, over links that must still
  // work then.
  endOnlineRound(*host->round);
  endOnlineRound(*joiner->round);

  // First wait: the joiner presses 'j' while the host's player presses nothing.
  proposer = joiner.get();
  pressed = 0;
  host->round->hooks.idle = proposeThenPass;
  // The host's call has to come first. It settles the key and returns, and the joiner's call then
  // finds the answer on its way. In the opposite order the joiner would wait for a host that isn't
  // running.
  EXPECT_EQ(agreedConsoleKey(*host->round, InputMoment::tableKey, readPressed, nullptr), 'j');
  EXPECT_EQ(agreedConsoleKey(*joiner->round, InputMoment::tableKey, readPressed, nullptr), 'j');
  // Second wait: the host's player presses first.
  host->round->hooks.idle = passMillisecond;
  pressed = 'h';
  EXPECT_EQ(agreedConsoleKey(*host->round, InputMoment::standingsKey, readPressed, nullptr), 'h');
  // Cleared so that the joiner's 'h' can have come from nowhere but the host.
  pressed = 0;
  EXPECT_EQ(agreedConsoleKey(*joiner->round, InputMoment::standingsKey, readPressed, nullptr), 'h');
  // The host gone: the joiner's wait ends with Esc.
  dropTestMachine(n, 0);
  EXPECT_EQ(agreedConsoleKey(*joiner->round, InputMoment::tableKey, readPressed, nullptr), 27);
}

} // namespace
