#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "arena/explosion.h"
#include "arena/round_screen.h"
#include "assets/graphics.h"
#include "base/random.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "presentation/frame_buffer.h"
#include "presentation/pictures.h"
#include "round_fixture.h"

using namespace fixture;

class ExplosionTest : public ::testing::Test {
protected:
  void SetUp() override {
    resetMachine(31);
    s = makeRound(2);
    Palette& pal = pictures().palette;
    for (int i = 0; i < 768; ++i) pal.rgb[i] = static_cast<std::uint8_t>(i % 64);
    pal.eightBit = false;
  }
  std::unique_ptr<RoundState> s;
  ExplosionPieces pieces;
};

TEST_F(ExplosionTest, PiecesFlyAwayFromTheExploderAndStayFinite) {
  // x = 8 * 10 + 5 and y = 8 * 10 + 5 make ox + 1 and oy + 1 exactly 0 for column and row 10.
  const float spots[][2] = {{85.0f, 85.0f}, {84.0f, 84.0f}, {300.5f, 12.25f}};
  for (const auto& spot : spots) {
    s->bombState = 1;
    placeUfo(*s, 0, spot[0], spot[1]);
    setupExplosion(*s, pieces);
    for (int i = 0; i < explosionPieces; ++i) {
      ASSERT_TRUE(std::isfinite(pieces.pieceDx[i]) && std::isfinite(pieces.pieceDy[i])) << i;
      const float ox = pieces.pieceX[i] - (spot[0] - 4.0f);
      // Outward at nearly 3 (summed), plus a push of at most 49 / 30 in the same direction.
      if (ox > 0.0f) {
        ASSERT_GE(pieces.pieceDx[i], 0.0f);
      }
      if (ox < -1.0f) {
        ASSERT_LE(pieces.pieceDx[i], 0.0f);
      }
      ASSERT_LE(std::fabs(pieces.pieceDx[i]), 3.0f + 49.0f / 30.0f + 1e-4f);
    }
  }
  // The bomb on its way to player 2 centres the pieces on player 2.
  s->bombState = 5;
  placeUfo(*s, 0, 44.0f, 44.0f);
  placeUfo(*s, 1, 244.0f, 164.0f);
  setupExplosion(*s, pieces);
  EXPECT_GT(pieces.pieceDx[20 * mapColumns + 31], 0.0f);
  EXPECT_LT(pieces.pieceDx[20 * mapColumns + 29], 0.0f);
  EXPECT_LT(pieces.pieceDy[19 * mapColumns + 30], 0.0f);
  // The piece at the very centre: no outward part, only a positive push.
  s->bombState = 1;
  placeUfo(*s, 0, 84.0f, 84.0f);
  setupExplosion(*s, pieces);
  const int centre = 10 * mapColumns + 10;
  EXPECT_GE(pieces.pieceDx[centre], 0.0f);
  EXPECT_GE(pieces.pieceDy[centre], 0.0f);
  EXPECT_EQ(pieces.pieceCode[0], 69);
}

// Exploder at (84, 84), so the centre is (80, 80); seed 31. The pushes come from
// the draws of piece i (2i for x, 2i + 1 for y): r mod 50 = 17, 46 for the corner,
// 4, 24 for the piece at the centre, 6, 39 for (30, 10), 28, 40 for the last.
TEST_F(ExplosionTest, PiecesForAFixedSeed) {
  s->bombState = 1;
  placeUfo(*s, 0, 84.0f, 84.0f);
  setRandomSeed(31);
  setupExplosion(*s, pieces);
  const struct {
    int col, row;
    float dx, dy;
  } cases[] = {
      {0, 0, -240.0f / 161.0f - 17.0f / 30.0f, -240.0f / 161.0f - 46.0f / 30.0f},
      {10, 10, 4.0f / 30.0f, 24.0f / 30.0f},
      {30, 10, 480.0f / 161.0f + 6.0f / 30.0f, 0.0f + 39.0f / 30.0f},
      {39, 24, 696.0f / 345.0f + 28.0f / 30.0f, 336.0f / 345.0f + 40.0f / 30.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.col);
    const int i = c.row * mapColumns + c.col;
    EXPECT_FLOAT_EQ(pieces.pieceX[i], 8.0f * c.col);
    EXPECT_FLOAT_EQ(pieces.pieceY[i], 8.0f * c.row);
    EXPECT_FLOAT_EQ(pieces.pieceDx[i], c.dx);
    EXPECT_FLOAT_EQ(pieces.pieceDy[i], c.dy);
  }
  std::uint32_t seed = 31; // two draws per piece, no more
  for (int n = 0; n < 2 * explosionPieces; ++n) seed = seed * 1103515245u + 12345u;
  EXPECT_EQ(randomSeed(), seed);
}

TEST_F(ExplosionTest, ExplosionFadesToWhiteIn65FramesAroundTheBombsReceiver) {
  s->bombState = 5; // on its way to player 2: player 2 explodes
  const std::uint64_t before = headless::retraceCount();
  const int mark = effectStartCount();
  explodeArena(*s, fixture::roundScreen());
  EXPECT_EQ(headless::retraceCount() - before, 65u);
  EXPECT_EQ(effectsSince(mark)[0], SoundEffect::bigexp);
  const std::uint8_t* dac = platform::dac();
  for (int i = 0; i < 768; ++i) ASSERT_EQ(dac[i], 63) << i;
}

TEST_F(ExplosionTest, WhiteFlashRedrawsTheMapTurnedAndRestoresThePalette) {
  std::memset(pictures().back.pixels, 0, frameBytes);
  const std::uint64_t before = headless::retraceCount();
  whiteFlash(*s, fixture::roundScreen(), true);
  EXPECT_EQ(headless::retraceCount() - before, 34u);
  const std::uint8_t* dac = platform::dac();
  for (int i = 0; i < 768; ++i) ASSERT_EQ(dac[i], pictures().palette.rgb[i]) << i;
  // The top-left pixel of tile 69 (the corner) lands at the last byte.
  EXPECT_EQ(pictures().back.pixels[frameBytes - 1], pictures().graphics.tiles.pixels[69 * 64]);
  EXPECT_EQ(pictures().back.pixels[0], pictures().graphics.tiles.pixels[71 * 64 + 63]);
}
