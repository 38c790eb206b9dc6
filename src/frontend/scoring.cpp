/*
 * Turns the time each player held the bomb into points, where less is better. scoreRound clears
 * the result and picks the rule for two or three players, while matchTied and standingsOrder work
 * on totals the caller has summed. Nothing is kept between calls.
 */
#include "frontend/scoring.h"

namespace {

void scoreTwo(const std::int32_t h[3], std::int32_t score[3]) {
  for (int p = 0; p < 2; ++p)
    if (h[p] == 0) score[p] += 5;
  if (h[0] < h[1]) score[0] += 3;
  if (h[1] < h[0]) score[1] += 3;
}

void scoreThree(const std::int32_t h[3], std::int32_t score[3]) {
  for (int p = 0; p < 3; ++p) {
    // The other two in index order.
    int o1 = p == 0 ? 1 : 0;
    int o2 = p == 2 ? 1 : 2;
    if (h[p] == 0) score[p] += 5;
    // Times of 0, 10 and 20 score 5 + 5 = 10, 2 and 0. Times of 10, 10 and 20 give the first two
    // players 2 each, since neither beats both others.
    if (h[p] < h[o1] && h[p] < h[o2]) score[p] += 5;
    if (h[p] < h[o1] && h[p] >= h[o2]) score[p] += 2;
    if (h[p] < h[o2] && h[p] >= h[o1]) score[p] += 2;
  }
}

} // namespace

void scoreRound(const std::int32_t held[3], int playerCount, std::int32_t roundScore[3]) {
  for (int p = 0; p < 3; ++p) roundScore[p] = 0;
  std::int64_t sum = 0;
  for (int p = 0; p < playerCount && p < 3; ++p) sum += held[p];
  // When nobody held the bomb nobody scores; without this return each zero would earn 5 points.
  if (sum == 0) return;
  if (playerCount == 3)
    scoreThree(held, roundScore);
  else
    scoreTwo(held, roundScore);
}

bool matchTied(const std::int32_t totals[3], int playerCount) {
  if (playerCount == 3) return totals[0] == totals[1] || totals[0] == totals[2] || totals[1] == totals[2];
  return totals[0] == totals[1];
}

void standingsOrder(const std::int32_t totals[3], int playerCount, int order[3]) {
  if (playerCount != 3) {
    order[0] = totals[1] > totals[0] ? 1 : 0;
    order[1] = 1 - order[0];
    order[2] = 2;
    return;
  }
  // The leader beats both others; should no one do so (the tie rule prevents
  // it), the first of the highest totals leads.
  int first = 0;
  for (int p = 1; p < 3; ++p)
    if (totals[p] > totals[first]) first = p;
  int a = first == 0 ? 1 : 0;
  int b = first == 2 ? 1 : 2;
  order[0] = first;
  order[1] = totals[a] > totals[b] ? a : b;
  order[2] = order[1] == a ? b : a;
}
