// The session around the menu: the host admits joiners and tells them its
// menu; a joiner follows the host's menu until the match starts.
#include "frontend/online_session.h"

#include <cstring>

#include "base/rules_version.h"
#include "frontend/game.h"
#include "frontend/player_kinds.h"
#include "frontend/replay_file.h"
#include "platform/clock.h"
#include "platform/common/preferences.h"

namespace {

JoinVersions ourVersions() { return JoinVersions{rulesVersion, replayProgramVersion}; }

// An empty line means there is no news and leaves the earlier status standing, so callers can pass
// on a message without testing it.
void say(OnlineSession& s, const std::string& line) {
  if (line.empty()) return;
  s.status = line;
  s.statusAtMs = platform::millisecondsSinceStart();
}

bool isJoinerPeer(std::int32_t peer) { return peer >= 1 && peer < onlineMachines; }

void hostLeft(OnlineSession& s, int machine, const char* how) {
  // A peer that was never seated has no name or slot to give up; only its join is reset, and the
  // status line says nothing.
  if (!s.slots.connected[machine]) {
    s.joins[machine] = HostJoin{};
    return;
  }
  // The name must be used before it is cleared below.
  say(s, std::string(s.machineNames[machine][0] != '\0' ? s.machineNames[machine] : "A player") + how);
  unseatMachine(s.slots, machine);
  s.machineNames[machine][0] = '\0';
  s.joins[machine] = HostJoin{};
}

void hostPacket(Game& game, OnlineSession& s, const platform::NetEvent& event) {
  SessionPacket packet;
  // The peer check comes before any indexing: joins and machineNames are indexed by peer number,
  // and index 0 is the host itself.
  if (!readSessionPacket(event, packet, s.dropped) || !isJoinerPeer(event.peer)) return;
  const int machine = event.peer;
  HostJoin& join = s.joins[machine];
  if (packet.kind == SessionKind::bye) {
    hostLeft(s, machine, " left");
    s.link.disconnect(s.link.context, machine);
    return;
  }
  if (join.stage != JoinStage::waiting) return; // an admitted joiner sends nothing else in the menu
  std::string message;
  // The welcome names the joiner's machine: the slot it plays is the host's
  // choice, which the menu state carries as it changes.
  hostJoinPacket(join, packet, ourVersions(), s.password, static_cast<std::uint8_t>(machine),
                 platform::millisecondsSinceStart(), s.link, message);
  say(s, message);
  if (join.stage == JoinStage::admitted) {
    // The name came over the network, so it is fitted to the menu's rules before it is shown or
    // sent on to the other joiners.
    fitNameRules(join.name, s.machineNames[machine]);
    seatMachine(s.slots, machine, game.options.playerCount);
    s.lastMenu.clear(); // the newcomer needs the menu
  }
}

void hostPoll(Game& game, OnlineSession& s) {
  platform::NetEvent event;
  while (s.link.poll(s.link.context, event)) {
    if (event.kind == platform::NetEventKind::connected && isJoinerPeer(event.peer))
      beginHostJoin(s.joins[event.peer], event.peer);
    else if (event.kind == platform::NetEventKind::disconnected && isJoinerPeer(event.peer))
      hostLeft(s, event.peer, " left");
    else if (event.kind == platform::NetEventKind::packet)
      hostPacket(game, s, event);
  }
  // Refused joins are ticked on each pass, even when no event came in, since they depend on the
  // clock and not on packets.
  for (int m = 1; m < onlineMachines; ++m)
    if (s.joins[m].stage == JoinStage::refusing) hostJoinTick(s.joins[m], platform::millisecondsSinceStart(), s.link);
}

void sendMenuWhenChanged(const Game& game, OnlineSession& s) {
  std::vector<std::uint8_t> bytes;
  encodeMenuState(hostMenuState(game, s), bytes);
  // Comparing the encoded bytes catches a change in any field a joiner sees, with no flags to
  // maintain. An emptied lastMenu never equals a message, so clearing it forces a send to every
  // connected joiner.
  if (bytes == s.lastMenu) return;
  s.lastMenu = bytes;
  SessionPacket packet{};
  packet.kind = SessionKind::menu;
  packet.bytes = bytes.data();
  packet.size = static_cast<std::int32_t>(bytes.size());
  std::uint8_t out[platform::netPacketBytes];
  const std::int32_t size = encodeSessionPacket(packet, out);
  for (int m = 1; m < onlineMachines; ++m)
    if (s.slots.connected[m] && size > 0) s.link.send(s.link.context, m, platform::reliableChannel, out, size);
}

// The host's list rows as the joiner draws them: names of the visible rows,
// the selection of all.
void takeShownLevels(OnlineSession& s) {
  LevelList& list = s.shownLevels;
  list.count = s.shown.levelCount;
  for (std::int32_t i = 0; i < list.count; ++i) {
    LevelEntry& e = list.entries[i];
    e.selected = levelSelected(s.shown, i);
    // With top 5, level 7 takes row name 2. Levels outside the visible rows get an empty name,
    // because the message does not carry theirs.
    const std::int32_t row = i - s.shown.top;
    if (row >= 0 && row < visibleListRows)
      std::memcpy(e.name, s.shown.rowNames[row], levelNameSize);
    else
      e.name[0] = '\0';
  }
}

// Returns true only when the last piece of the match start has arrived; everything else is handled
// here and returns false.
bool joinerPacket(OnlineSession& s, const platform::NetEvent& event) {
  SessionPacket packet;
  // Only packets from the host count; those of another peer are ignored.
  if (!readSessionPacket(event, packet, s.dropped) || event.peer != platform::hostPeer) return false;
  if (packet.kind == SessionKind::bye) {
    s.ended = true;
    say(s, std::string("The host left: ") + packet.text);
    return false;
  }
  if (!s.joined) {
    std::string message;
    joinerJoinPacket(s.join, packet, PasswordSource{passwordFromChoice, &s.passwordChoice}, s.link, message);
    say(s, message);
    // Until this is set, packets go to the join exchange, so a menu or match start is not taken
    // before admission. A refusal ends the session.
    s.joined = s.join.stage == JoinStage::admitted;
    if (s.join.stage == JoinStage::refused) s.ended = true;
    return false;
  }
  if (packet.kind == SessionKind::menu) {
    std::string problem;
    // Decoded into a local so that a refused message leaves the last good menu on display.
    OnlineMenuState state;
    if (!decodeMenuState(packet.bytes, static_cast<std::size_t>(packet.size), state, problem)) {
      ++s.dropped;
      return false;
    }
    s.shown = state;
    takeShownLevels(s);
    s.shownChanged = true;
    return false;
  }
  if (packet.kind == SessionKind::matchStart) {
    // The match start may come in several pieces. A refused piece is counted as dropped, and the
    // menu goes on until the start is complete.
    const PieceResult result = addSessionPiece(s.matchStart, packet);
    if (result == PieceResult::refused) ++s.dropped;
    if (result != PieceResult::complete) return false;
    s.matchStartBytes = s.matchStart.bytes;
    return true;
  }
  ++s.dropped; // nothing else belongs to the menu
  return false;
}

bool joinerPoll(Game& game, OnlineSession& s) {
  platform::NetEvent event;
  bool started = false;
  // Stops as soon as the match start is complete, leaving later events in the link rather than
  // handling them as menu traffic.
  while (!started && !s.ended && s.link.poll(s.link.context, event)) {
    if (event.kind == platform::NetEventKind::connected) {
      char name[playerNameBytes];
      // Slot 0's name from this machine's own options is the one it introduces itself with.
      fitNameRules(game.options.playerNames[0], name);
      if (!beginJoin(s.join, ourVersions(), name, s.link)) {
        s.ended = true;
        say(s, "Cannot greet the host");
      } else {
        say(s, "Connected: waiting to be admitted");
      }
    } else if (event.kind == platform::NetEventKind::disconnected) {
      s.ended = true;
      // A goodbye or a refusal has already put its reason in the status, and the disconnect that
      // follows must not overwrite it with a general line.
      if (s.status.rfind("The host left", 0) != 0 && s.join.stage != JoinStage::refused)
        say(s, s.joined ? "The host left" : "Cannot reach the host");
    } else if (event.kind == platform::NetEventKind::packet) {
      started = joinerPacket(s, event);
    }
  }
  return started;
}

} // namespace

// open stays false until the link is up, so after a failure onlineMenuPass and closeOnlineSession
// do nothing with this session.
bool openOnlineSession(OnlineSession& s, const OnlineArgs& args, const Game& game, std::string& problem) {
  s.role = args.role;
  s.open = false;
  s.ended = false;
  s.joined = false;
  s.enet = platform::EnetLink{};
  std::memset(s.machineNames, 0, sizeof s.machineNames);
  const platform::Preferences prefs = platform::peekPreferencesFile(platform::preferencesFileName);
  s.passwordChoice.file = prefs.netPasswordFile;
  platform::wipeSecret(s.password);
  if (args.role == OnlineRole::host) {
    // The host's password only ever comes from its file: an open session without one.
    if (!prefs.netPasswordFile.empty() && !platform::readSecretFile(prefs.netPasswordFile.c_str(), s.password, problem))
      return false;
    // Port 0 in the arguments stands for the default port.
    const std::uint16_t port = args.port != 0 ? args.port : platform::defaultNetPort;
    if (!platform::openHostLink(s.enet, port, platform::maxNetJoiners, problem)) return false;
    // Slots start from the menu's own player kinds, and machine 0 gets its name here because the
    // host never goes through a join.
    s.slots = firstSlotChoice(game.options.playerKinds);
    fitNameRules(game.options.playerNames[0], s.machineNames[0]);
    say(s, "Hosting on port " + std::to_string(port) + (s.password.size > 0 ? " with a password" : ""));
  } else {
    std::string host;
    std::uint16_t port = 0;
    if (!platform::parseHostAndPort(args.address.c_str(), host, port, problem)) return false;
    if (!platform::openJoinLink(s.enet, host.c_str(), port, problem)) return false;
    say(s, "Joining " + args.address);
  }
  s.link = platform::netLinkOf(s.enet);
  s.open = true;
  return true;
}

void closeOnlineSession(OnlineSession& s, const char* reason) {
  // Makes a second close harmless.
  if (!s.open) return;
  SessionPacket packet{};
  packet.kind = SessionKind::bye;
  setSessionText(packet.text, sessionTextBytes, reason);
  std::uint8_t out[platform::netPacketBytes];
  const std::int32_t size = encodeSessionPacket(packet, out);
  const bool host = s.role == OnlineRole::host;
  // The host says goodbye to connected machines 1 and 2, a joiner only to peer 0, the host. This
  // has to happen before the link is closed below.
  for (int m = host ? 1 : 0; m < (host ? onlineMachines : 1); ++m)
    if ((!host || s.slots.connected[m]) && size > 0) s.link.send(s.link.context, m, platform::reliableChannel, out, size);
  platform::closeLink(s.enet);
  s.open = false;
  platform::wipeSecret(s.password);
}

const char* onlineSlotName(const Game& game, const OnlineSession& s, int slot) {
  if (s.role == OnlineRole::join) return s.shown.names[slot];
  if (s.slots.machine[slot] != computerSlot) return s.machineNames[s.slots.machine[slot]];
  // Works on a copy of the options, so the kind chosen for this session gives the right computer
  // name without changing the saved choice.
  MatchOptions kinds = game.options;
  kinds.playerKinds[slot] = s.slots.kinds[slot];
  return shownPlayerName(kinds, slot);
}

// Builds the state so that the joiner's strict decoder accepts it: names are fitted, minutes cut
// to one byte and row names cleaned.
OnlineMenuState hostMenuState(const Game& game, const OnlineSession& s) {
  OnlineMenuState m{};
  m.playerCount = game.options.playerCount;
  m.weaponsOn = game.options.weaponsOn;
  m.boxesOn = game.options.boxesOn;
  // The message has one byte for the minutes, so 256 would be shown as 0.
  m.roundMinutes = game.options.roundMinutes & 0xFF;
  for (int p = 0; p < 3; ++p) {
    m.machine[p] = s.slots.machine[p];
    m.kinds[p] = s.slots.kinds[p];
    fitNameRules(onlineSlotName(game, s, p), m.names[p]);
  }
  m.levelCount = game.levels.count;
  m.top = game.menu.top;
  // One bit per level, lowest bit first: level 10 sets bit 2 of byte 1, as levelSelected reads it.
  for (std::int32_t i = 0; i < game.levels.count; ++i)
    if (game.levels.entries[i].selected) m.selected[i / 8] = static_cast<std::uint8_t>(m.selected[i / 8] | 1 << (i % 8));
  for (std::int32_t row = 0; row < visibleListRows && m.top + row < m.levelCount; ++row) {
    std::memcpy(m.rowNames[row], game.levels.entries[m.top + row].name, levelNameSize);
    m.rowNames[row][levelNameSize - 1] = '\0';
    for (char& c : m.rowNames[row]) // the joiner refuses control characters
      if (c != '\0' && static_cast<unsigned char>(c) < 0x20) c = '?';
  }
  return m;
}

// True only on a joiner whose match start is complete; the host always gets false. The host polls
// before sending, so a joiner admitted in this pass gets the menu in the same pass.
bool onlineMenuPass(Game& game, OnlineSession& s) {
  if (!s.open || s.ended) return false;
  if (s.role == OnlineRole::join) return joinerPoll(game, s);
  hostPoll(game, s);
  sendMenuWhenChanged(game, s);
  return false;
}

bool onlineMayStart(const Game& game, const OnlineSession& s) {
  return everyMachinePlays(s.slots, game.options.playerCount);
}
