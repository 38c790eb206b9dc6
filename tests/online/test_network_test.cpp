/*
 * Runs a simulated network on a clock the tests set by hand: a machine sends through its link, the
 * test moves `now` forward, and polling the receiver's link yields what has come due. The first
 * test covers delay, loss, duplication and reordering; the second covers what peers see when a
 * machine leaves. Polling before `now` is moved finds nothing that is still under way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "online/test_network.h"

namespace {

using platform::NetEvent;
using platform::NetEventKind;

// Drains one machine's events into numbers: a packet gives its first byte, anything else gives -1
// - peer. Peer 2 thus becomes -3, which cannot be mistaken for a byte.
std::vector<int> received(TestNetwork& n, int machine) {
  platform::NetLink link = testLinkOf(n, machine);
  std::vector<int> got;
  static NetEvent e;
  while (link.poll(link.context, e))
    got.push_back(e.kind == NetEventKind::packet ? e.bytes[0] : -1 - e.peer);
  return got;
}

TEST(TestNetwork, DelaysLosesDuplicatesAndKeepsOrderAsAsked) {
  TestNetwork n;
  makeTestNetwork(n, 2, LinkConditions{10000, 0, 0, 0, false}, 5);
  platform::NetLink host = testLinkOf(n, 0);
  for (std::uint8_t i = 0; i < 5; ++i) host.send(host.context, 1, platform::unreliableChannel, &i, 1);
  n.now = 9999;
  EXPECT_TRUE(received(n, 1).empty());
  n.now = 10000;
  EXPECT_EQ(received(n, 1), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(*host.payloadBytesSent, 5u);

  // Loss and duplication touch the unreliable channel only; the same seed gives the same run.
  auto lossy = [](std::uint32_t seed) {
    TestNetwork m;
    makeTestNetwork(m, 2, LinkConditions{1000, 5000, 30, 20, true}, seed);
    platform::NetLink a = testLinkOf(m, 0);
    // Bytes 0 to 49 go reliably and 50 to 99 do not, so the value alone tells the channel on
    // arrival.
    for (std::uint8_t i = 0; i < 100; ++i) a.send(a.context, 1, i < 50 ? platform::reliableChannel : 1, &i, 1);
    m.now = 100000;
    return received(m, 1);
  };
  const std::vector<int> run = lossy(9);
  EXPECT_EQ(run, lossy(9));
  std::vector<int> reliable, unreliable;
  for (int v : run) (v < 50 ? reliable : unreliable).push_back(v);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(reliable.at(static_cast<std::size_t>(i)), i);
  EXPECT_EQ(reliable.size(), 50u);
  EXPECT_NE(unreliable.size(), 50u); // some lost, some twice
  EXPECT_FALSE(std::is_sorted(unreliable.begin(), unreliable.end())); // and reordered
}

TEST(TestNetwork, ALeavingMachineIsReportedToItsPeers) {
  TestNetwork n;
  makeTestNetwork(n, 3, LinkConditions{1000, 0, 0, 0, false}, 1);
  platform::NetLink joiner = testLinkOf(n, 2);
  std::uint8_t b = 42;
  joiner.send(joiner.context, 0, 1, &b, 1);
  // Dropped while the clock is still at its start, so the packet with its delay of 1000 has not
  // arrived yet.
  dropTestMachine(n, 2);
  n.now = 5000;
  EXPECT_EQ(received(n, 0), (std::vector<int>{-1 - 2})); // its packet went with it
  dropTestMachine(n, 0);
  EXPECT_EQ(received(n, 1), (std::vector<int>{-1 - 0}));
  EXPECT_FALSE(joiner.send(joiner.context, 0, 1, &b, 1));
}

} // namespace
