/*
 * Checks how times held in a round become points, when match totals count as tied, and in what
 * order players stand at the end. Each test walks a table of cases through one scoring function
 * and compares the result with hand-worked values. The functions keep no state between cases; two
 * of them fill an array the caller passes in.
 */
#include "frontend/scoring.h"

#include <gtest/gtest.h>

namespace {

struct ScoreCase {
  int players;
  std::int32_t held[3];
  std::int32_t expected[3];
};

TEST(ScoreRound, TwoAndThreePlayers) {
  // With three players a time below both others earns 5 and a time below just one earns 2, on top
  // of the 5 for never holding it: {0, 20, 30} gives 5 + 5 = 10 and 2.
  const ScoreCase cases[] = {
      // Two players: 5 for never holding it, 3 for the smaller time.
      {2, {0, 100, 0}, {8, 0, 0}},
      {2, {100, 0, 0}, {0, 8, 0}},
      {2, {40, 90, 0}, {3, 0, 0}},
      {2, {90, 40, 0}, {0, 3, 0}},
      {2, {50, 50, 0}, {0, 0, 0}},
      {2, {0, 0, 0}, {0, 0, 0}},   // nobody carried it: nobody scores
      {2, {0, 0, 777}, {0, 0, 0}}, // the unused third record is not looked at
      {2, {0, 50, 999}, {8, 0, 0}},
      // Three players.
      {3, {0, 20, 30}, {10, 2, 0}},
      {3, {10, 10, 30}, {2, 2, 0}},
      {3, {0, 0, 30}, {7, 7, 0}},
      {3, {30, 20, 10}, {0, 2, 5}},
      {3, {20, 10, 20}, {0, 5, 0}},
      {3, {10, 10, 10}, {0, 0, 0}},
      {3, {0, 0, 0}, {0, 0, 0}},
      {3, {5, 0, 9}, {2, 10, 0}},
  };
  for (const ScoreCase& c : cases) {
    // The -1 start values show that the third entry is written too, as 0, when only two play.
    std::int32_t score[3] = {-1, -1, -1};
    scoreRound(c.held, c.players, score);
    for (int p = 0; p < 3; ++p)
      EXPECT_EQ(score[p], c.expected[p]) << c.players << " players, h = " << c.held[0] << "," << c.held[1] << ","
                                         << c.held[2] << " player " << p;
  }
}

TEST(MatchTied, AnyTwoEqualTotals) {
  struct Case {
    int players;
    std::int32_t totals[3];
    bool tied;
  };
  // With two players {8, 5, 8} is not tied, since the third total is outside the match.
  const Case cases[] = {
      {2, {8, 8, 0}, true},  {2, {8, 5, 8}, false}, {2, {0, 0, 3}, true},   {3, {10, 4, 4}, true},
      {3, {4, 10, 4}, true}, {3, {4, 4, 10}, true}, {3, {10, 7, 4}, false}, {3, {0, 0, 0}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(matchTied(c.totals, c.players), c.tied) << c.totals[0] << "," << c.totals[1] << "," << c.totals[2];
}

TEST(StandingsOrder, HighestFirstAndEqualRunnersUpPutTheHigherNumberSecond) {
  struct Case {
    int players;
    std::int32_t totals[3];
    int order[3];
  };
  const Case cases[] = {
      {2, {3, 8, 0}, {1, 0, 2}},
      {2, {8, 3, 99}, {0, 1, 2}},
      {3, {10, 7, 4}, {0, 1, 2}},
      {3, {4, 7, 10}, {2, 1, 0}},
      {3, {7, 10, 4}, {1, 0, 2}},
      {3, {10, 4, 4}, {0, 2, 1}},
      {3, {4, 4, 10}, {2, 1, 0}},
      {3, {4, 10, 4}, {1, 2, 0}},
      // No clear leader (ruled out by the tie rule): still a permutation.
      {3, {5, 5, 5}, {0, 2, 1}},
  };
  for (const Case& c : cases) {
    // With two players the third place must still be filled, with index 2.
    int order[3] = {-1, -1, -1};
    standingsOrder(c.totals, c.players, order);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(order[i], c.order[i]) << c.totals[0] << "," << c.totals[1] << "," << c.totals[2] << " place " << i;
  }
}

} // namespace
