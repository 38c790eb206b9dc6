// Joining: versions, then the password's challenge and response.
#include "online/join_check.h"

#include <cstring>

namespace {

// Each proof names its direction, so neither side's proof answers for the other.
constexpr char joinerLabel[] = "zorblatt join: joiner";
// The two labels differ, so the two proofs over the same pair of nonces differ as well: a host
// that only sends the joiner's proof back fails the comparison in joinerWelcome.
constexpr char hostLabel[] = "zorblatt join: host";

// The HMAC runs over label, host nonce, joiner nonce, in that fixed order. Both sides must build
// it alike, whoever calls, or equal passwords would give different proofs.
bool proofOf(const platform::Secret& password, const char* label, const std::uint8_t* hostNonce,
             const std::uint8_t* joinerNonce, std::uint8_t out[sessionProofBytes]) {
  const std::uint8_t* parts[] = {reinterpret_cast<const std::uint8_t*>(label), hostNonce, joinerNonce};
  // The label's closing zero is hashed too (strlen + 1), so the end of the label is marked and no
  // byte of a nonce can pass for part of it.
  const std::size_t sizes[] = {std::strlen(label) + 1, sessionNonceBytes, sessionNonceBytes};
  return platform::hmacOverParts(password, parts, sizes, 3, out);
}

void sendPacket(platform::NetLink& link, std::int32_t peer, const SessionPacket& packet) {
  std::uint8_t out[platform::netPacketBytes];
  const std::int32_t n = encodeSessionPacket(packet, out);
  if (n > 0) link.send(link.context, peer, platform::reliableChannel, out, n);
}

// Sends a refuse or bye with its text, then ends the connection once it is out.
void sendAndLeave(platform::NetLink& link, std::int32_t peer, SessionKind kind, const char* text) {
  // The text has to be sent before the disconnect, since nothing can follow on a closed
  // connection. The caller sets the stage afterwards.
  SessionPacket packet{};
  packet.kind = kind;
  setSessionText(packet.text, sessionTextBytes, text);
  sendPacket(link, peer, packet);
  link.disconnect(link.context, peer);
}

std::string versionText(std::uint16_t rules, const char* program) {
  return std::string(program) + ", rules version " + std::to_string(rules);
}

// A joiner has no name until its hello has been read, so a refusal or a bye before that speaks of
// "a joiner".
std::string nameOf(const HostJoin& join) {
  return join.name[0] != 0 ? std::string("\"") + join.name + "\"" : "a joiner";
}

// Refuses at once, without the delay kept for wrong passwords. The stage becomes final, so
// hostJoinPacket ignores whatever this peer still sends.
void refuseNow(HostJoin& join, platform::NetLink& link, const std::string& reason, std::string& message) {
  sendAndLeave(link, join.peer, SessionKind::refuse, reason.c_str());
  join.stage = JoinStage::refused;
  message = "Refused " + nameOf(join) + ": " + reason;
}

void hostHello(HostJoin& join, const SessionPacket& hello, const JoinVersions& versions,
               const platform::Secret& password, std::uint8_t slot, platform::NetLink& link, std::string& message) {
  // The name is stored before the versions are compared, so a version refusal can name the joiner.
  // A stored name also makes a second hello count as out of turn.
  std::memcpy(join.name, hello.name, sizeof join.name);
  // Both the rules number and the program text must match exactly; a newer joiner is refused just
  // as an older one is.
  if (hello.rulesVersion != versions.rulesVersion || std::strcmp(hello.programVersion, versions.programVersion) != 0) {
    refuseNow(join, link,
              "the host runs " + versionText(versions.rulesVersion, versions.programVersion) + "; the joiner runs " +
                  versionText(hello.rulesVersion, hello.programVersion),
              message);
    return;
  }
  SessionPacket reply{};
  if (password.size > 0) {
    // Each challenge needs a new nonce, otherwise an earlier response could be used again. Without
    // a random source the joiner is refused rather than let in unchecked.
    if (!platform::randomBytes(join.hostNonce, sessionNonceBytes)) {
      refuseNow(join, link, "the host has no random source for the password", message);
      return;
    }
    reply.kind = SessionKind::challenge;
    std::memcpy(reply.nonce, join.hostNonce, sessionNonceBytes);
    // The stage stays waiting; this flag alone switches hostJoinPacket from expecting a hello to
    // expecting a response.
    join.challenged = true;
    sendPacket(link, join.peer, reply);
    return;
  }
  reply.kind = SessionKind::welcome;
  reply.slot = slot;
  sendPacket(link, join.peer, reply);
  join.stage = JoinStage::admitted;
  message = nameOf(join) + " joined";
}

void hostResponse(HostJoin& join, const SessionPacket& response, const platform::Secret& password,
                  std::uint8_t slot, std::uint32_t nowMs, platform::NetLink& link, std::string& message) {
  std::uint8_t expected[sessionProofBytes];
  SessionPacket reply{};
  // The host's own proof is made in the same step, straight into the reply, but the reply leaves
  // only after the joiner's proof has matched. If either HMAC fails, the joiner is treated as
  // having a wrong password.
  const bool computed = proofOf(password, joinerLabel, join.hostNonce, response.nonce, expected) &&
                        proofOf(password, hostLabel, join.hostNonce, response.nonce, reply.proof);
  if (!computed || !platform::sameBytesConstantTime(expected, response.proof, sessionProofBytes)) {
    // The host's screen gets its line now, while the joiner hears nothing until hostJoinTick sends
    // the stored text. With nowMs 5000 the refuse is due at 7000; packets arriving in between are
    // ignored because the stage is no longer waiting.
    join.stage = JoinStage::refusing;
    join.refuseAtMs = nowMs + joinRefuseDelayMs;
    setSessionText(join.refuseText, sessionTextBytes, "wrong join password");
    message = "Refused " + nameOf(join) + ": wrong join password";
    return;
  }
  reply.kind = SessionKind::welcome;
  reply.slot = slot;
  reply.hasProof = true;
  sendPacket(link, join.peer, reply);
  join.stage = JoinStage::admitted;
  message = nameOf(join) + " joined";
}

// Two texts are needed: reason travels to the host in the bye, why is the line for this machine's
// own screen.
void joinerLeaves(JoinerJoin& join, platform::NetLink& link, const char* reason, const std::string& why,
                  std::string& message) {
  sendAndLeave(link, platform::hostPeer, SessionKind::bye, reason);
  join.stage = JoinStage::refused;
  message = why;
}

void joinerChallenge(JoinerJoin& join, const SessionPacket& challenge, const PasswordSource& passwords,
                     platform::NetLink& link, std::string& message) {
  platform::Secret password{};
  std::string problem;
  if (!passwords.get(passwords.context, password, problem)) {
    // The source may have filled part of the secret before it failed, so it is wiped on this path
    // as well.
    platform::wipeSecret(password);
    joinerLeaves(join, link, "no join password given", "The host asks for a join password: " + problem, message);
    return;
  }
  SessionPacket response{};
  response.kind = SessionKind::response;
  std::memcpy(join.hostNonce, challenge.nonce, sessionNonceBytes);
  // The host's proof is worked out in advance, while the password is at hand. The welcome can then
  // be checked against expectedHostProof without keeping the password. The nonce must come first,
  // as both proofs cover it.
  const bool made = platform::randomBytes(join.joinerNonce, sessionNonceBytes) &&
                    proofOf(password, joinerLabel, join.hostNonce, join.joinerNonce, response.proof) &&
                    proofOf(password, hostLabel, join.hostNonce, join.joinerNonce, join.expectedHostProof);
  // Wiped before the result is looked at, so success and failure both leave no password behind.
  platform::wipeSecret(password);
  if (!made) {
    joinerLeaves(join, link, "no join password given", "The join password cannot be proved on this machine", message);
    return;
  }
  std::memcpy(response.nonce, join.joinerNonce, sessionNonceBytes);
  sendPacket(link, platform::hostPeer, response);
  join.answered = true;
}

void joinerWelcome(JoinerJoin& join, const SessionPacket& welcome, platform::NetLink& link, std::string& message) {
  // A proof must be present exactly when this side answered a challenge. An open host sends none
  // and is accepted; a welcome without proof after a response, or with one that was never asked
  // for, makes the joiner leave.
  if (join.answered != welcome.hasProof ||
      (join.answered && !platform::sameBytesConstantTime(welcome.proof, join.expectedHostProof, sessionProofBytes))) {
    // Only a host that knows the password can admit a joiner that proved it.
    joinerLeaves(join, link, "the host did not prove the join password",
                 "Left: the host did not prove that it knows the join password", message);
    return;
  }
  join.stage = JoinStage::admitted;
  join.slot = welcome.slot;
  // Slots count from 0 and players from 1, so slot 0 reads "player 1".
  message = "Joined as player " + std::to_string(welcome.slot + 1);
}

} // namespace

void beginHostJoin(HostJoin& join, std::int32_t peer) {
  join = HostJoin{};
  join.peer = peer;
  join.stage = JoinStage::waiting;
}

// Accepts one hello, then, if challenged, one response. A bye is taken at any point while waiting,
// and any other packet or order gets an immediate refusal.
void hostJoinPacket(HostJoin& join, const SessionPacket& packet, const JoinVersions& versions,
                    const platform::Secret& password, std::uint8_t slot, std::uint32_t nowMs, platform::NetLink& link,
                    std::string& message) {
  if (join.stage != JoinStage::waiting) return; // a refusal is on its way, or the join is done
  if (packet.kind == SessionKind::bye) {
    join.stage = JoinStage::refused;
    message = nameOf(join) + " left before joining";
  } else if (packet.kind == SessionKind::hello && !join.challenged && join.name[0] == 0)
    hostHello(join, packet, versions, password, slot, link, message);
  else if (packet.kind == SessionKind::response && join.challenged)
    hostResponse(join, packet, password, slot, nowMs, link, message);
  else
    refuseNow(join, link, "a packet out of turn while joining", message);
}

void hostJoinTick(HostJoin& join, std::uint32_t nowMs, platform::NetLink& link) {
  // The signed difference keeps working when the millisecond counter wraps. A refusal set at
  // 4294967040 is due at 1744; at 4294967280 the difference is -1760, so it waits, and at 1744 it
  // is 0 and the refuse goes out.
  if (join.stage != JoinStage::refusing || static_cast<std::int32_t>(nowMs - join.refuseAtMs) < 0) return;
  sendAndLeave(link, join.peer, SessionKind::refuse, join.refuseText);
  join.stage = JoinStage::refused;
}

bool beginJoin(JoinerJoin& join, const JoinVersions& versions, const char* playerName, platform::NetLink& link) {
  join = JoinerJoin{};
  join.stage = JoinStage::waiting;
  SessionPacket hello{};
  hello.kind = SessionKind::hello;
  hello.rulesVersion = versions.rulesVersion;
  if (!setSessionText(hello.programVersion, sessionTextBytes, versions.programVersion)) return false;
  const std::size_t length = std::strlen(playerName);
  // A name of exactly sessionNameBytes still fits, since the field has one more byte for the
  // closing zero. Longer ones fail instead of being cut.
  if (length > static_cast<std::size_t>(sessionNameBytes)) return false;
  std::memcpy(hello.name, playerName, length + 1);
  std::uint8_t out[platform::netPacketBytes];
  const std::int32_t n = encodeSessionPacket(hello, out);
  return n > 0 && link.send(link.context, platform::hostPeer, platform::reliableChannel, out, n);
}

// Works only while waiting, so packets after an end or an admission change nothing here. The
// answered flag allows a single challenge.
void joinerJoinPacket(JoinerJoin& join, const SessionPacket& packet, const PasswordSource& passwords,
                      platform::NetLink& link, std::string& message) {
  if (join.stage != JoinStage::waiting) return;
  switch (packet.kind) {
  case SessionKind::challenge:
    if (join.answered)
      joinerLeaves(join, link, "a second challenge", "Left: the host asked for the password twice", message);
    else
      joinerChallenge(join, packet, passwords, link, message);
    return;
  case SessionKind::welcome:
    joinerWelcome(join, packet, link, message);
    return;
  case SessionKind::refuse:
    // No bye goes back: the host ends the connection itself after sending a refuse.
    join.stage = JoinStage::refused;
    message = std::string("The host refused: ") + packet.text;
    return;
  case SessionKind::bye:
    join.stage = JoinStage::refused;
    message = std::string("The host left: ") + packet.text;
    return;
  default:
    return; // the menu and the rest start after the welcome
  }
}

bool passwordFromChoice(void* choice, platform::Secret& password, std::string& problem) {
  const PasswordChoice& c = *static_cast<const PasswordChoice*>(choice);
  // A named file decides alone: if it cannot be read, the join fails with its problem and no
  // prompt follows.
  if (!c.file.empty()) return platform::readSecretFile(c.file.c_str(), password, problem);
  return platform::promptSecret("Join password: ", password, problem);
}
