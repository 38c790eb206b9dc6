// Joining a session: the joiner says hello (program and rules version, its
// player's name); a host of other versions refuses it, naming both. When the
// host set a join password, it challenges: each side sends a fresh nonce and
// proves the password with an HMAC over both (labelled by direction, so the
// host's proof is no replay of the joiner's); the password never travels. A
// wrong proof is refused only after joinRefuseDelayMs, against guessing.
#pragma once
#include <cstdint>
#include <string>

#include "online/session_packets.h"
#include "platform/join_secret.h"
#include "platform/net_link.h"

constexpr std::uint32_t joinRefuseDelayMs = 2000;

// What the machine runs: sent in hello, compared by the host.
struct JoinVersions {
  std::uint16_t rulesVersion;
  const char* programVersion;
};

enum class JoinStage : std::uint8_t {
  waiting,  // for the other side's next packet
  refusing, // host: a refuse is due at refuseAtMs
  admitted, // done: the joiner plays `slot`
  refused,  // done: not admitted (`message` says why)
};

// The host's view of one joiner.
struct HostJoin {
  std::int32_t peer;
  JoinStage stage;
  bool challenged;
  std::uint8_t hostNonce[sessionNonceBytes];
  std::uint32_t refuseAtMs;
  char refuseText[sessionTextBytes + 1];
  char name[sessionNameBytes + 1]; // from hello; the menu's rules apply before use
};

// A new connection: waits for its hello.
void beginHostJoin(HostJoin& join, std::int32_t peer);
// One session packet from the joiner. Sends the challenge, the welcome (giving
// `slot`) or the refuse; `message` gets a line for the host's screen when
// something happened worth saying (a refusal, an admission). `password` of
// size 0: the session is open.
void hostJoinPacket(HostJoin& join, const SessionPacket& packet, const JoinVersions& versions,
                    const platform::Secret& password, std::uint8_t slot, std::uint32_t nowMs, platform::NetLink& link,
                    std::string& message);
// Sends a delayed refuse once its time has come (and drops the peer).
void hostJoinTick(HostJoin& join, std::uint32_t nowMs, platform::NetLink& link);

// Where the joiner takes the password from when the host asks for one: false
// with `problem` when it has none to give.
struct PasswordSource {
  bool (*get)(void* context, platform::Secret& password, std::string& problem);
  void* context;
};

// The joiner's side.
struct JoinerJoin {
  JoinStage stage;
  bool answered;
  std::uint8_t hostNonce[sessionNonceBytes];
  std::uint8_t joinerNonce[sessionNonceBytes];
  std::uint8_t expectedHostProof[sessionProofBytes];
  std::uint8_t slot;
};

// Says hello to the host (call on the `connected` event). False when the link refused it.
bool beginJoin(JoinerJoin& join, const JoinVersions& versions, const char* playerName, platform::NetLink& link);
// One session packet from the host: answers a challenge, takes a welcome or a
// refuse. `message` gets the line for the joiner's screen on every end (and
// when the host's proof is wrong: the joiner leaves).
void joinerJoinPacket(JoinerJoin& join, const SessionPacket& packet, const PasswordSource& passwords,
                      platform::NetLink& link, std::string& message);

// The usual password source: the file named by ZORBPREF.TXT's netpasswordfile
// when set, else a prompt on the terminal.
struct PasswordChoice {
  std::string file; // empty: prompt
};
bool passwordFromChoice(void* choice, platform::Secret& password, std::string& problem);
