// Joining over an in-memory pair: versions are compared, the password is
// proved both ways without travelling, a wrong one is refused only after the
// delay, and each side ends with a message.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "online/join_check.h"
#include "online/memory_pair.h"

namespace {

// The text must fit in the secret's byte array, as its length isn't checked here. The terminator
// is not copied; size alone marks the end.
platform::Secret secretOf(const char* text) {
  platform::Secret s{};
  s.size = static_cast<std::int32_t>(std::strlen(text));
  std::memcpy(s.bytes, text, static_cast<std::size_t>(s.size));
  return s;
}

struct GivenPassword {
  const char* text; // nullptr: the joiner has none
  int asked = 0;
};

// The context must point to a GivenPassword. Calls are counted even when no password is given, and
// the problem text then ends up in the joiner's final message, after "The host asks for a join
// password: ".
bool givePassword(void* context, platform::Secret& password, std::string& problem) {
  GivenPassword& g = *static_cast<GivenPassword*>(context);
  ++g.asked;
  if (g.text == nullptr) {
    problem = "none given";
    return false;
  }
  password = secretOf(g.text);
  return true;
}

const JoinVersions ours{1, "Zorblatt 2.1"};

// Both sides of one join, pumped until neither has anything to read.
struct Join {
  // The links below hold pointers into this pair, and its two ends point at each other, so the
  // pair is declared first and a Join must stay where it was built: a copy's links would still
  // drive the old pair.
  MemoryPair pair;
  platform::NetLink hostLink = MemoryPair::linkOf(pair.host);
  platform::NetLink joinerLink = MemoryPair::linkOf(pair.joiner);
  HostJoin host{};
  JoinerJoin joiner{};
  // Left empty, this makes an open session: the host admits the joiner without a challenge.
  platform::Secret hostPassword{};
  GivenPassword given{nullptr};
  std::string hostMessage, joinerMessage;
  std::uint32_t now = 1000;
  std::uint32_t dropped = 0;

  // Peer 1 is the number under which the pair's host end knows the joiner; another number would
  // make its sends fail. The assertion returns from start alone, so a failed beginJoin skips the
  // pump but not the rest of the test.
  void start(const JoinVersions& joinerVersions = ours) {
    beginHostJoin(host, 1);
    ASSERT_TRUE(beginJoin(joiner, joinerVersions, "Ann", joinerLink));
    pump();
  }
  // One pass drains the host's inbox, ticks the host, then drains the joiner's. The tick comes
  // before the check for idleness, so a pump with both inboxes empty still lets the refusal delay
  // run out, and the joiner reads the result in the same pass. The guard ends an exchange that
  // would go on for ever. The 2 handed to the host is the slot on offer, counted from 0, hence
  // "player 3" in the messages.
  void pump() {
    for (int guard = 0; guard < 20; ++guard) {
      bool any = false;
      platform::NetEvent e;
      SessionPacket p;
      while (hostLink.poll(hostLink.context, e)) {
        any = true;
        if (readSessionPacket(e, p, dropped))
          hostJoinPacket(host, p, ours, hostPassword, 2, now, hostLink, hostMessage);
      }
      hostJoinTick(host, now, hostLink);
      PasswordSource source{givePassword, &given};
      while (joinerLink.poll(joinerLink.context, e)) {
        any = true;
        if (readSessionPacket(e, p, dropped)) joinerJoinPacket(joiner, p, source, joinerLink, joinerMessage);
      }
      if (!any) return;
    }
  }
};

TEST(JoinCheck, OpenSessionAdmitsWithoutAskingAPassword) {
  Join j;
  j.given.text = "spare"; // a password the host never asks for is never used
  j.start();
  EXPECT_EQ(j.host.stage, JoinStage::admitted);
  EXPECT_EQ(j.joiner.stage, JoinStage::admitted);
  EXPECT_EQ(j.joiner.slot, 2);
  EXPECT_STREQ(j.host.name, "Ann");
  EXPECT_EQ(j.given.asked, 0);
  EXPECT_EQ(j.hostMessage, "\"Ann\" joined");
  EXPECT_EQ(j.joinerMessage, "Joined as player 3");
  EXPECT_EQ(j.dropped, 0u);
}

TEST(JoinCheck, RightPasswordIsProvedBothWaysAndNeverSent) {
  Join j;
  j.hostPassword = secretOf("open sesame");
  j.given.text = "open sesame";
  j.start();
  EXPECT_EQ(j.host.stage, JoinStage::admitted);
  EXPECT_EQ(j.joiner.stage, JoinStage::admitted);
  EXPECT_EQ(j.given.asked, 1);
  EXPECT_TRUE(j.joiner.answered);
  EXPECT_EQ(j.joinerMessage, "Joined as player 3");
}

TEST(JoinCheck, PasswordNeverTravels) {
  // A link that records every byte sent: the password appears in none.
  Join j;
  j.hostPassword = secretOf("open sesame");
  j.given.text = "open sesame";
  std::string wire;
  struct Tap {
    platform::NetLink inner;
    std::string* wire;
  };
  // The taps copy the plain links before j's links are replaced below; copied afterwards, they
  // would call themselves. Both write to one string, so it holds the traffic of both directions in
  // the order it was sent.
  Tap hostTap{j.hostLink, &wire}, joinerTap{j.joinerLink, &wire};
  auto tapSend = [](void* c, std::int32_t peer, std::uint8_t ch, const std::uint8_t* b, std::int32_t n) {
    Tap& t = *static_cast<Tap*>(c);
    t.wire->append(reinterpret_cast<const char*>(b), static_cast<std::size_t>(n));
    return t.inner.send(t.inner.context, peer, ch, b, n);
  };
  auto tapPoll = [](void* c, platform::NetEvent& e) {
    Tap& t = *static_cast<Tap*>(c);
    return t.inner.poll(t.inner.context, e);
  };
  auto tapDisconnect = [](void* c, std::int32_t peer) {
    Tap& t = *static_cast<Tap*>(c);
    t.inner.disconnect(t.inner.context, peer);
  };
  // Replaced before start, so that the joiner's first packet is recorded too.
  j.hostLink = platform::NetLink{tapSend, tapPoll, tapDisconnect, &hostTap, nullptr};
  j.joinerLink = platform::NetLink{tapSend, tapPoll, tapDisconnect, &joinerTap, nullptr};
  j.start();
  // Without this, a join that broke off early would pass the searches below for lack of traffic.
  ASSERT_EQ(j.joiner.stage, JoinStage::admitted);
  EXPECT_EQ(wire.find("open sesame"), std::string::npos);
  EXPECT_EQ(wire.find("sesame"), std::string::npos);
}

TEST(JoinCheck, WrongPasswordIsRefusedOnlyAfterTheDelay) {
  Join j;
  j.hostPassword = secretOf("open sesame");
  // The right password is a prefix of this one, so a comparison that stopped at the shorter length
  // would let it in.
  j.given.text = "open sesame!";
  j.start();
  EXPECT_EQ(j.host.stage, JoinStage::refusing);
  EXPECT_EQ(j.hostMessage, "Refused \"Ann\": wrong join password");
  EXPECT_EQ(j.joiner.stage, JoinStage::waiting); // nothing said yet
  // The clock stood at 1000 when the host began refusing. One millisecond short of the delay the
  // joiner has still heard nothing; at exactly the delay the refusal goes out.
  j.now += joinRefuseDelayMs - 1;
  j.pump();
  EXPECT_EQ(j.joiner.stage, JoinStage::waiting);
  j.now += 1;
  j.pump();
  EXPECT_EQ(j.host.stage, JoinStage::refused);
  EXPECT_EQ(j.joiner.stage, JoinStage::refused);
  EXPECT_EQ(j.joinerMessage, "The host refused: wrong join password");
  EXPECT_TRUE(j.pair.host.disconnected);
}

TEST(JoinCheck, JoinerWithoutAPasswordLeavesWithAMessage) {
  Join j;
  j.hostPassword = secretOf("open sesame");
  // The joiner has no password, so it gives up at the challenge. hostMessage is filled from
  // packets the host handles, not by its tick, so the host learns of the departure through its own
  // inbox.
  j.start();
  EXPECT_EQ(j.given.asked, 1);
  EXPECT_EQ(j.joiner.stage, JoinStage::refused);
  EXPECT_EQ(j.joinerMessage, "The host asks for a join password: none given");
  EXPECT_EQ(j.host.stage, JoinStage::refused);
  EXPECT_EQ(j.hostMessage, "\"Ann\" left before joining");
}

TEST(JoinCheck, OtherVersionsAreRefusedNamingBoth) {
  Join j;
  j.start(JoinVersions{2, "Zorblatt 2.2"});
  EXPECT_EQ(j.host.stage, JoinStage::refused);
  EXPECT_EQ(j.joiner.stage, JoinStage::refused);
  const std::string why =
      "the host runs Zorblatt 2.1, rules version 1; the joiner runs Zorblatt 2.2, rules version 2";
  EXPECT_EQ(j.hostMessage, "Refused \"Ann\": " + why);
  EXPECT_EQ(j.joinerMessage, "The host refused: " + why);
}

// The joiner is driven by hand with no host behind it. Having answered a challenge, it must not
// accept a welcome without a valid proof: pass 0 has hasProof off, pass 1 has it on with filler
// bytes.
TEST(JoinCheck, JoinerLeavesAHostThatCannotProveThePassword) {
  // A host that welcomes without the proof, or with a wrong one, after a challenge.
  for (int forged = 0; forged < 2; ++forged) {
    MemoryPair pair;
    platform::NetLink joinerLink = MemoryPair::linkOf(pair.joiner);
    JoinerJoin joiner{};
    ASSERT_TRUE(beginJoin(joiner, ours, "Ann", joinerLink));
    GivenPassword given{"open sesame"};
    PasswordSource source{givePassword, &given};
    std::string message;
    SessionPacket challenge{};
    challenge.kind = SessionKind::challenge;
    joinerJoinPacket(joiner, challenge, source, joinerLink, message);
    SessionPacket welcome{};
    welcome.kind = SessionKind::welcome;
    welcome.hasProof = forged == 1;
    std::memset(welcome.proof, 0xab, sizeof welcome.proof);
    joinerJoinPacket(joiner, welcome, source, joinerLink, message);
    EXPECT_EQ(joiner.stage, JoinStage::refused) << forged;
    EXPECT_EQ(message, "Left: the host did not prove that it knows the join password");
    EXPECT_TRUE(pair.joiner.disconnected);
  }
}

TEST(JoinCheck, PacketsOutOfTurnAreRefused) {
  Join j;
  j.hostPassword = secretOf("pw");
  // Begun by hand because start would also send the joiner's opening packet. With no name received
  // yet, the refusal says "a joiner" where the other tests see "Ann".
  beginHostJoin(j.host, 1);
  SessionPacket response{};
  response.kind = SessionKind::response; // before any hello or challenge
  j.hostMessage.clear();
  hostJoinPacket(j.host, response, ours, j.hostPassword, 0, j.now, j.hostLink, j.hostMessage);
  EXPECT_EQ(j.host.stage, JoinStage::refused);
  EXPECT_EQ(j.hostMessage, "Refused a joiner: a packet out of turn while joining");
}

} // namespace
