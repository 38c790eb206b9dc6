// An online session as the game program runs it: the link, the joins, the
// host's slot choice and the menu state that joiners draw, and what a machine
// keeps of its own while it plays the host's match.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/hidden_options.h"
#include "frontend/match_options.h"
#include "frontend/music.h"
#include "frontend/online_args.h"
#include "frontend/online_menu_state.h"
#include "frontend/online_slots.h"
#include "levels/level_list.h"
#include "online/join_check.h"
#include "online/session_packets.h"
#include "platform/join_secret.h"
#include "platform/net_link.h"

struct Game;

struct OnlineSession {
  OnlineRole role;
  platform::EnetLink enet;
  platform::NetLink link;
  platform::Secret password; // the host's; size 0: an open session
  PasswordChoice passwordChoice;
  bool open;    // the link is up
  bool joined;  // joiner: admitted by the host
  bool ended;   // the session is over (host gone, refused): back to the machine's own menu
  HostJoin joins[onlineMachines]; // host: per joiner peer (1..2)
  JoinerJoin join;                // joiner
  SlotChoice slots;               // host
  char machineNames[onlineMachines][playerNameBytes];
  OnlineMenuState shown;             // joiner: the host's menu as last received
  bool shownChanged;                 // a new one waits to be drawn
  LevelList shownLevels;             // joiner: the host's list as far as it is seen
  std::vector<std::uint8_t> lastMenu; // host: the bytes last sent
  PieceAssembly matchStart;
  std::vector<std::uint8_t> matchStartBytes; // joiner: a whole match start received
  std::int32_t lastLevel;                    // the list index of the round's level
  std::uint32_t dropped;                     // packets refused
  std::string status;                        // one line for the screen
  std::uint32_t statusAtMs;
};

// Opens the host's or joiner's link for the command line's words. False with a
// line in `problem` (the port in use, a name that does not resolve...).
bool openOnlineSession(OnlineSession& session, const OnlineArgs& args, const Game& game, std::string& problem);
// Says bye to the others and closes the link.
void closeOnlineSession(OnlineSession& session, const char* reason);

// The host's menu state for its game and slot choice.
OnlineMenuState hostMenuState(const Game& game, const OnlineSession& session);
// What a slot's name field shows in an online menu.
const char* onlineSlotName(const Game& game, const OnlineSession& session, int slot);

// Once per menu pass: takes what arrived (joins, leaves, the host's menu, a
// match start) and, on the host, sends the menu when it changed. Sets the
// status line. True when a joiner's match start arrived whole.
bool onlineMenuPass(Game& game, OnlineSession& session);
// The host may start: every connected machine plays a slot of the match.
bool onlineMayStart(const Game& game, const OnlineSession& session);
