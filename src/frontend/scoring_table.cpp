// The table shown after every round.
#include <cstdint>

#include "assets/graphics.h"
#include "frontend/engraving.h"
#include "frontend/match.h"
#include "frontend/scoring.h"
#include "input/key_table.h"
#include "platform/clock.h"
#include "presentation/frame_buffer.h"
#include "presentation/pictures.h"
#include "presentation/text.h"

namespace {

constexpr int tableColour = 230;
constexpr int tableStep = 6;
constexpr std::uint8_t escCode = 27;

void emboss(FrameBuffer& fb, int x, int y, const char* text) {
  drawTextEmbossed(fb, x, y, text, tableColour, tableStep);
}
void embossNumber(FrameBuffer& fb, int x, int y, std::int32_t value) {
  drawNumberEmbossed(fb, x, y, value, tableColour, tableStep);
}

// After the last round: a tie adds a round (on a random level).
bool applyTieRule(MatchState& match, int playerCount) {
  // Before the last round nothing changes, and tieRound keeps its earlier value.
  if (match.roundIndex != match.roundCount - 1) return false;
  match.tieRound = matchTied(match.totalScore, playerCount);
  if (!match.tieRound) return false;
  // With random levels the index goes to -1 and the count stays. Otherwise the count grows, so the
  // round just played is no longer the last: index 4 of 5 becomes index 4 of 6.
  if (match.randomLevels)
    match.roundIndex = -1;
  else
    match.roundCount += 1;
  return true;
}

} // namespace

void drawScoringTable(MatchState& match, const std::int32_t held[3], int playerCount,
                      const char names[3][playerNameBytes]) {
  FrameBuffer& fb = pictures().back;
  fb = pictures().graphics.tables.scoringTable;
  // Presents the picture without its text; the text drawn below is presented by runScoringTable.
  showBackBuffer(fb);

  scoreRound(held, playerCount, match.roundScore);
  // The totals must include this round before applyTieRule compares them. A second call for the
  // same round would add its points twice.
  for (int p = 0; p < playerCount; ++p) match.totalScore[p] += match.roundScore[p];

  if (match.randomLevels) {
    emboss(fb, 13, 76, "Single round match");
  } else {
    emboss(fb, 13, 76, "Total rounds:");
    // Drawn before applyTieRule can raise the count, so a tie after round 5 of 5 still reads 5
    // here.
    embossNumber(fb, 105, 76, match.roundCount);
  }
  if (applyTieRule(match, playerCount)) {
    emboss(fb, 13, 105, "Tie game. You have to");
    emboss(fb, 13, 114, "play one more round");
  }
  // No round number is shown with random levels, where a tie has just set the index to -1.
  if (match.randomLevels) {
    emboss(fb, 70, 9, "Scoring:");
  } else {
    emboss(fb, 13, 9, "Scoring after round");
    embossNumber(fb, 145, 9, match.roundIndex + 1);
  }
  engraveScoringRules(fb);
  emboss(fb, 13, 23, "Player        Round Total");
  emboss(fb, 96, 32, "score score");
  engraveHeadRule(fb);
  for (int p = 0; p < playerCount; ++p) emboss(fb, 13, 45 + 9 * p, names[p]);
  engraveFootRule(fb);
  for (int p = 0; p < playerCount; ++p) {
    embossNumber(fb, 96, 45 + 9 * p, match.roundScore[p]);
    embossNumber(fb, 135, 45 + 9 * p, match.totalScore[p]);
  }
}

void runScoringTable(MatchState& match, InputPath& input) {
  const Palette& palette = pictures().graphics.tablePalette;
  showBackBuffer(pictures().back);
  // Counts down to 0, the plain palette, in 65 steps of one retrace each.
  for (int s = 64; s >= 0; --s) {
    fadeToWhite(palette, s, 64);
    waitRetrace();
  }
  platform::delay(500);
  // The live source drops the keys typed before this wait.
  const std::uint8_t key = sampleConsoleKey(input, InputMoment::tableKey);
  if (key == escCode) {
    match.aborted = true;
    // Puts the index past the last round, in addition to the aborted flag.
    match.roundIndex = match.roundCount;
    for (int s = 0; s <= 64; ++s) {
      fadeToWhite(palette, s, 64);
      waitRetrace();
    }
  } else {
    match.aborted = false;
    for (int s = 64; s >= 0; --s) {
      fadeToBlack(palette, s, 256);
      waitRetrace();
    }
  }
  // Both ways out clear the program's key table, so no flag set during the round is still read as
  // a held key afterwards.
  clearKeyTable();
}
