// The ENet link over the real loopback: a host and a joiner in one process
// connect, carry packets both ways on both channels, count what they send and
// see each other leave. IPv6 goes through the relay beside ENet; it is tried
// wherever the machine has ::1.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/net_link.h"

namespace {

using platform::NetEvent;
using platform::NetEventKind;

bool hasIpv6Loopback() {
  const int fd = ::socket(AF_INET6, SOCK_DGRAM, 0);
  if (fd < 0) return false;
  sockaddr_in6 a{};
  a.sin6_family = AF_INET6;
  a.sin6_addr = in6addr_loopback;
  const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

// A port of its own, so tests in parallel do not meet.
std::uint16_t openHostOnFreePort(platform::EnetLink& host, int joiners) {
  std::string error;
  for (int attempt = 0; attempt < 200; ++attempt) {
    const auto port = static_cast<std::uint16_t>(20000 + (::getpid() * 131 + attempt * 977) % 40000);
    if (platform::openHostLink(host, port, joiners, error)) return port;
  }
  ADD_FAILURE() << "no free port: " << error;
  return 0;
}

// One end and the events polled from it that no wait has taken yet.
struct End {
  platform::NetLink link;
  std::deque<NetEvent> events;
};

// Polls both ends (ENet needs both served) until `on` has an event of `kind`;
// takes it and what came before it (packets into `seen`). Bounded, never hangs.
bool waitFor(End& a, End& b, End& on, NetEventKind kind, NetEvent& out, std::vector<std::string>* seen = nullptr) {
  for (int i = 0; i < 8000; ++i) { // 8000 x 1 ms at most
    for (End* end : {&a, &b}) {
      NetEvent e;
      while (end->link.poll(end->link.context, e)) end->events.push_back(e);
    }
    while (!on.events.empty()) {
      const NetEvent e = on.events.front();
      on.events.pop_front();
      if (e.kind == kind) {
        out = e;
        return true;
      }
      if (seen && e.kind == NetEventKind::packet)
        seen->push_back(std::string(reinterpret_cast<const char*>(e.bytes), std::size_t(e.size)));
    }
    ::usleep(1000);
  }
  return false;
}

void playSession(const char* address) {
  platform::EnetLink host{}, joiner{};
  const std::uint16_t port = openHostOnFreePort(host, 2);
  ASSERT_NE(port, 0);
  std::string error;
  ASSERT_TRUE(platform::openJoinLink(joiner, address, port, error)) << error;
  End hEnd{platform::netLinkOf(host), {}}, jEnd{platform::netLinkOf(joiner), {}};
  platform::NetLink &h = hEnd.link, &j = jEnd.link;
  NetEvent e;
  ASSERT_TRUE(waitFor(hEnd, jEnd, hEnd, NetEventKind::connected, e));
  EXPECT_EQ(e.peer, 1);
  ASSERT_TRUE(waitFor(hEnd, jEnd, jEnd, NetEventKind::connected, e));
  EXPECT_EQ(e.peer, platform::hostPeer);

  const std::uint8_t hello[3] = {1, 2, 3};
  EXPECT_FALSE(h.send(h.context, 2, platform::reliableChannel, hello, 3)); // nobody there
  EXPECT_FALSE(j.send(j.context, 0, 2, hello, 3));                         // no third channel
  EXPECT_FALSE(j.send(j.context, 0, 0, hello, 0));                         // nothing to send
  std::vector<std::uint8_t> big(platform::netPacketBytes + 1, 9);
  EXPECT_FALSE(j.send(j.context, 0, 0, big.data(), static_cast<std::int32_t>(big.size())));

  ASSERT_TRUE(j.send(j.context, 0, platform::reliableChannel, hello, 3));
  ASSERT_TRUE(waitFor(hEnd, jEnd, hEnd, NetEventKind::packet, e));
  EXPECT_EQ(e.peer, 1);
  EXPECT_EQ(e.channel, platform::reliableChannel);
  ASSERT_EQ(e.size, 3);
  EXPECT_EQ(e.bytes[2], 3);
  big.resize(platform::netPacketBytes);
  ASSERT_TRUE(h.send(h.context, 1, platform::unreliableChannel, big.data(), platform::netPacketBytes));
  ASSERT_TRUE(waitFor(hEnd, jEnd, jEnd, NetEventKind::packet, e));
  EXPECT_EQ(e.channel, platform::unreliableChannel);
  EXPECT_EQ(e.size, platform::netPacketBytes);
  EXPECT_GT(host.payloadBytesSent, std::uint64_t(platform::netPacketBytes)); // ENet's headers included
  EXPECT_GT(joiner.payloadBytesSent, 3u);

  // The joiner leaves: the host hears it.
  j.disconnect(j.context, platform::hostPeer);
  ASSERT_TRUE(waitFor(hEnd, jEnd, hEnd, NetEventKind::disconnected, e));
  EXPECT_EQ(e.peer, 1);
  platform::closeLink(joiner);
  platform::closeLink(host);
  EXPECT_EQ(host.state, nullptr);
}

TEST(NetLink, HostAndJoinerOverIpv4Loopback) { playSession("127.0.0.1"); }

TEST(NetLink, HostAndJoinerOverIpv6Loopback) {
  if (!hasIpv6Loopback()) GTEST_SKIP() << "no ::1 on this machine";
  playSession("::1");
}

TEST(NetLink, JoinerHearsTheHostLeave) {
  platform::EnetLink host{}, joiner{};
  const std::uint16_t port = openHostOnFreePort(host, 1);
  std::string error;
  ASSERT_TRUE(platform::openJoinLink(joiner, "localhost", port, error)) << error;
  End hEnd{platform::netLinkOf(host), {}}, jEnd{platform::netLinkOf(joiner), {}};
  platform::NetLink& h = hEnd.link;
  NetEvent e;
  ASSERT_TRUE(waitFor(hEnd, jEnd, jEnd, NetEventKind::connected, e));
  ASSERT_TRUE(waitFor(hEnd, jEnd, hEnd, NetEventKind::connected, e)); // the host hears of it last
  // A bye, then the disconnect: the joiner reads the bye before it hears the host go.
  const std::uint8_t bye[2] = {9, 0};
  ASSERT_TRUE(h.send(h.context, 1, platform::reliableChannel, bye, 2));
  h.disconnect(h.context, 1);
  ASSERT_TRUE(waitFor(hEnd, jEnd, hEnd, NetEventKind::disconnected, e));
  std::vector<std::string> seen;
  ASSERT_TRUE(waitFor(hEnd, jEnd, jEnd, NetEventKind::disconnected, e, &seen));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], std::string("\x09\x00", 2));
  platform::closeLink(host);
  platform::EnetLink none{};
  ASSERT_TRUE(platform::openHostLink(none, port, 1, error)) << error; // the port is free again
  platform::closeLink(none);
  platform::closeLink(joiner);
}

TEST(NetLink, JoiningNobodyEndsInADisconnect) {
  platform::EnetLink probe{}, joiner{};
  const std::uint16_t port = openHostOnFreePort(probe, 1);
  platform::closeLink(probe); // a port where nobody listens now
  std::string error;
  ASSERT_TRUE(platform::openJoinLink(joiner, "127.0.0.1", port, error)) << error;
  End jEnd{platform::netLinkOf(joiner), {}};
  NetEvent e;
  ASSERT_TRUE(waitFor(jEnd, jEnd, jEnd, NetEventKind::disconnected, e)); // ENet gives up within its connect timeout
  EXPECT_EQ(e.peer, platform::hostPeer);
  platform::closeLink(joiner);
}

TEST(NetLink, JoinRefusesNamesThatDoNotResolve) {
  platform::EnetLink joiner{};
  std::string error;
  EXPECT_FALSE(platform::openJoinLink(joiner, "no-such-host.invalid", 41170, error));
  EXPECT_NE(error.find("no-such-host.invalid"), std::string::npos) << error;
  EXPECT_EQ(joiner.state, nullptr);
}

TEST(NetLink, HostAndPortAsTyped) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    std::uint16_t port;
  } cases[] = {
      {"example.org", true, "example.org", platform::defaultNetPort},
      {"example.org:5000", true, "example.org", 5000},
      {"10.0.0.2:65535", true, "10.0.0.2", 65535},
      {"[::1]", true, "::1", platform::defaultNetPort},
      {"[fe80::1%eth0]:7", true, "fe80::1%eth0", 7},
      {"::1", true, "::1", platform::defaultNetPort},
      {"", false, "", 0},
      {":5000", false, "", 0},
      {"host:", false, "", 0},
      {"host:0", false, "", 0},
      {"host:65536", false, "", 0},
      {"host:12a", false, "", 0},
      {"host:-1", false, "", 0},
      {"[::1", false, "", 0},
      {"[]:5", false, "", 0},
      {"[::1]x", false, "", 0},
      {"[::1]:", false, "", 0},
      {"a b", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string host, error;
    std::uint16_t port = 0;
    const bool ok = platform::parseHostAndPort(c.text, host, port, error);
    EXPECT_EQ(ok, c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(host, c.host) << c.text;
      EXPECT_EQ(port, c.port) << c.text;
    } else {
      EXPECT_FALSE(error.empty()) << c.text;
    }
  }
}

} // namespace
