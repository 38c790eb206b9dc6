// Joining: versions, then the password's challenge and response.
#include "online/join_check.h"

void beginHostJoin(HostJoin& join, std::int32_t peer) {
  join = HostJoin{};
  join.peer = peer;
}
void hostJoinPacket(HostJoin&, const SessionPacket&, const JoinVersions&, const platform::Secret&, std::uint8_t,
                    std::uint32_t, platform::NetLink&, std::string&) {}
void hostJoinTick(HostJoin&, std::uint32_t, platform::NetLink&) {}
bool beginJoin(JoinerJoin& join, const JoinVersions&, const char*, platform::NetLink&) {
  join = JoinerJoin{};
  return false;
}
void joinerJoinPacket(JoinerJoin&, const SessionPacket&, const PasswordSource&, platform::NetLink&, std::string&) {}
bool passwordFromChoice(void*, platform::Secret&, std::string& problem) {
  problem = "not yet";
  return false;
}
