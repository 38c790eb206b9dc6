// Points of a round from the time each player carried the bomb, the tie rule
// and the order of the final standings.
#pragma once
#include <cstdint>

// roundScore[p] for players 0..playerCount-1 (2 or 3) from heldFrames h[p];
// unused entries become 0.
void scoreRound(const std::int32_t held[3], int playerCount, std::int32_t roundScore[3]);

// Two players: tied when the totals are equal; three: when any two are equal.
bool matchTied(const std::int32_t totals[3], int playerCount);

// The players by total, highest first: order[0] first place, order[1] second,
// order[2] third (three players only). Of two equal totals below the leader
// the higher-numbered player comes second.
void standingsOrder(const std::int32_t totals[3], int playerCount, int order[3]);
