#include "online/online_round.h"

void beginOnlineRound(OnlineRound& round, RoundState& state, RoundScreen& screen, ComputerPlayers* computers,
                      platform::NetLink& link, const OnlineSlots& slots, const RollbackSettings& settings,
                      const std::uint8_t virtualKeys[maxPlayers][5]) {
  round.state = &state;
  round.screen = &screen;
  round.computers = computers;
  round.link = link;
  round.slots = slots;
  round.settings = settings;
  for (int p = 0; p < maxPlayers; ++p)
    for (int k = 0; k < 5; ++k) round.virtualKeys[p][k] = virtualKeys[p][k];
}
void setOnlineHooks(OnlineRound& round, const OnlineHooks& hooks) { round.hooks = hooks; }
InputStage onlineRoundSource(OnlineRound& round) { return InputStage{nullptr, &round}; }
void endOnlineRound(OnlineRound&) {}
void handleOnlinePacket(OnlineRound&, const platform::NetEvent&) {}
std::uint8_t agreedConsoleKey(OnlineRound&, InputMoment, std::uint8_t (*)(void*), void*) { return 27; }
OnlineOutcome onlineOutcome(const OnlineRound& round) { return round.outcome; }
const OnlineCounters& onlineCounters(const OnlineRound& round) { return round.counters; }
const OnlineSlots& onlineSlots(const OnlineRound& round) { return round.slots; }
std::uint32_t confirmedSampleCount(const OnlineRound&) { return 0; }
void confirmedSample(const OnlineRound&, std::uint32_t, FrameInput&) {}
InputStage confirmedPlaybackSource(ConfirmedPlayback& playback) { return InputStage{nullptr, &playback}; }
