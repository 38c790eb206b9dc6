// Repair around UFOs, UFO sprites with their looks, stealth, the turned view, aim dots.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "arena/ufo_looks.h"
#include "assets/graphics.h"
#include "base/random.h"
#include "platform/headless/headless.h"
#include "presentation/arena_drawing.h"
#include "presentation/pictures.h"

namespace {

// Marks frame pixels that nothing has drawn. This works because the opaque pixels set by
// fillGraphics are never 0.
constexpr std::uint8_t sentinel = 0;

// Tiles never hold colour 0 (so repaired places are told apart); tile 80 and 81 and
// the teleporter tiles 96..103 are see-through outside their centre 4x4. UFO sprite i
// pixel l is 1 + (l + 16 i) % 250: every pixel differs within a sprite and none is 0.
void fillGraphics() {
  for (int t = 0; t < tileCount; ++t) {
    for (int k = 0; k < 64; ++k) {
      const bool seeThrough =
          (t == 80 || t == 81 || (t >= 96 && t <= 103)) && !(k / 8 >= 2 && k / 8 < 6 && k % 8 >= 2 && k % 8 < 6);
      // Opaque values run from 1 to 251. The factor 7 gives neighbouring tiles different colours
      // at the same pixel, so a wrong tile code shows up.
      pictures().graphics.tiles.pixels[t * 64 + k] = seeThrough ? 0 : static_cast<std::uint8_t>((t * 7 + k) % 251 + 1);
    }
  }
  for (int i = 0; i < ufoSpriteCount; ++i) {
    for (int l = 0; l < 128; ++l)
      pictures().graphics.ufos.pixels[i][l] = static_cast<std::uint8_t>(1 + (l + 16 * i) % 250);
  }
}

// Makes a round with everything zero except the player count, the map, the places and the aim. All
// three UFOs get a place even when fewer play, and the places are far enough apart that their 16x8
// sprites do not overlap.
std::unique_ptr<RoundState> makeState(int players) {
  auto s = std::make_unique<RoundState>();
  // Clearing the bytes leaves all timers at 0, so a test switches on just the effects it needs.
  std::memset(s.get(), 0, sizeof(RoundState));
  s->setup.numPlayers = static_cast<std::uint8_t>(players);
  // Tile codes run from 0 to 6, below the see-through tiles, so a repaired map square is opaque
  // throughout.
  for (int i = 0; i < mapRows * mapColumns; ++i) s->map.tiles[i] = static_cast<std::uint8_t>(i % 7);
  const float spots[3][2] = {{60.0f, 60.0f}, {200.0f, 120.0f}, {100.0f, 160.0f}};
  for (int p = 0; p < 3; ++p) {
    UfoState& u = s->ufos[p];
    // The previous place equals the current one, so repair and drawing work on the same spot
    // unless a test moves one of them.
    u.x = u.prevX = spots[p][0];
    u.y = u.prevY = spots[p][1];
    // The whole aim history points down-right, so the result does not depend on which entry is
    // read.
    for (int i = 0; i < aimHistoryLength; ++i) u.aimX[i] = u.aimY[i] = 1;
  }
  return s;
}

std::uint8_t* fb() { return pictures().back.pixels; }
std::uint8_t at(int x, int y) { return fb()[y * frameWidth + x]; }
// Reads a pixel by its unturned coordinates in a picture turned by 180 degrees: (0, 0) is found at
// byte 63999, the bottom right corner.
std::uint8_t atTurned(int x, int y) { return fb()[frameBytes - 1 - (y * frameWidth + x)]; }

class SpriteDrawingTest : public ::testing::Test {
protected:
  void SetUp() override {
    headless::reset();
    // A fixed seed makes the stealth tests give the same result on every run.
    setRandomSeed(77);
    fillGraphics();
    std::memset(fb(), sentinel, frameBytes);
  }
};

} // namespace

// The block is 5 by 5 tiles and starts two tiles left of and above the UFO's tile, then is pushed
// inside the map. For x = 28 the tile is 3 and the block starts at 1. For x = 319 the tile is 39,
// and the start 37 is pulled back to 35, the last that fits in 40 columns.
TEST_F(SpriteDrawingTest, RepairBlockIsMovedInsideTheMap) {
  const struct {
    float x, y;
    int col0, row0;
  } cases[] = {
      {4.0f, 4.0f, 0, 0},       {12.0f, 15.9f, 0, 0},     {20.0f, 20.0f, 0, 0},     {28.0f, 100.0f, 1, 10},
      {300.0f, 180.0f, 35, 20}, {319.0f, 199.0f, 35, 20}, {295.9f, 183.9f, 34, 20}, {160.0f, 100.0f, 18, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    std::memset(fb(), sentinel, frameBytes);
    auto s = makeState(2);
    s->ufos[0].prevX = c.x;
    s->ufos[0].prevY = c.y;
    s->ufos[1].prevX = -1000.0f; // far off: moved to the corner block
    s->ufos[1].prevY = -1000.0f;
    repairAroundUfos(pictures().back, pictures().graphics.tiles, *s);
    for (int row = 0; row < mapRows; ++row) {
      for (int col = 0; col < mapColumns; ++col) {
        const bool inBlock = col >= c.col0 && col < c.col0 + 5 && row >= c.row0 && row < c.row0 + 5;
        const bool inCorner = col < 5 && row < 5;
        const std::uint8_t code = s->map.tiles[row * mapColumns + col];
        // One pixel stands for each tile: column 1, row 1, which is index 8 + 1 = 9. Tiles outside
        // both blocks must still hold the sentinel, so repairing too much fails as well.
        const std::uint8_t want = inBlock || inCorner ? pictures().graphics.tiles.pixels[code * 64 + 9] : sentinel;
        ASSERT_EQ(at(8 * col + 1, 8 * row + 1), want) << col << "," << row;
      }
    }
  }
}

// Player 1 at (60, 60) is on tile (7, 7), so the block covers tiles 5 to 9 both ways.
TEST_F(SpriteDrawingTest, TurnedRepairLandsMirrored) {
  auto s = makeState(2);
  s->rotateTimer = 5;
  repairAroundUfos(pictures().back, pictures().graphics.tiles, *s);
  // Tile (7, 7) is in player 1's block; its pixel (2, 3) goes to 63999 - o.
  const std::uint8_t code = s->map.tiles[7 * mapColumns + 7];
  EXPECT_EQ(atTurned(8 * 7 + 2, 8 * 7 + 3), pictures().graphics.tiles.pixels[code * 64 + 3 * 8 + 2]);
  EXPECT_EQ(at(8 * 7 + 2, 8 * 7 + 3), sentinel);
}

// The sprite number is the player's index plus 3 times the look. Bomb state 5 gives player 2 look
// 2, so 1 + 6 = 7, and state 1 gives player 1 look 1, so 0 + 3 = 3.
TEST_F(SpriteDrawingTest, LookFollowsTheBomb) {
  auto s = makeState(2);
  s->bombState = 5; // on its way to player 2
  drawRoundUfos(pictures().back, pictures().graphics.ufos, *s);
  // Top-left sprite pixel (l = 0): player 1 plain (sprite 0), player 2 sprite 1 + 3 * 2.
  EXPECT_EQ(at(60 - 8, 60 - 4), pictures().graphics.ufos.pixels[0][0]);
  EXPECT_EQ(at(200 - 8, 120 - 4), pictures().graphics.ufos.pixels[7][0]);
  s->bombState = 1;
  drawRoundUfos(pictures().back, pictures().graphics.ufos, *s);
  EXPECT_EQ(at(60 - 8, 60 - 4), pictures().graphics.ufos.pixels[3][0]);
}

TEST_F(SpriteDrawingTest, LeftEdgeTruncatesTowardZeroAndNothingWrapsOrLeavesTheFrame) {
  auto s = makeState(2);
  // Rounding down instead would start the sprite at column -1 and lose its first column.
  s->ufos[0].x = 7.5f; // trunc(-0.5) = 0
  s->ufos[1].x = 2.0f; // six columns off the left edge
  s->ufos[1].y = 150.0f;
  drawRoundUfos(pictures().back, pictures().graphics.ufos, *s);
  EXPECT_EQ(at(0, 56), pictures().graphics.ufos.pixels[0][0]);
  EXPECT_EQ(at(15, 56), pictures().graphics.ufos.pixels[0][15]);
  // The sprite starts at 2 - 8 = -6, so screen column 0 shows sprite column 6.
  EXPECT_EQ(at(0, 146), pictures().graphics.ufos.pixels[1][6]);
  // Without clipping, the six cut columns would appear at x 314 to 319, one row higher.
  for (int y = 140; y < 160; ++y) {
    for (int x = 300; x < frameWidth; ++x) ASSERT_EQ(at(x, y), sentinel) << "no wrap into the row above";
  }
  // Far outside on every side: nothing written, nothing read out of bounds.
  const float outside[][2] = {{-50.0f, 100.0f}, {400.0f, 100.0f}, {100.0f, -30.0f}, {100.0f, 230.0f}, {3.0f, 1.0f}};
  for (const auto& o : outside) {
    s->ufos[0].x = o[0];
    s->ufos[0].y = o[1];
    s->setup.weapons = true;
    drawRoundUfos(pictures().back, pictures().graphics.ufos, *s);
    // The turned view maps the same places to the opposite edges, so each is drawn that way too.
    // The timer then goes back to 0 for the next place.
    s->rotateTimer = 3;
    drawRoundUfos(pictures().back, pictures().graphics.ufos, *s);
    s->rotateTimer = 0;
  }
}

// The chance is (trunc(dx)^2 + trunc(dy)^2) / 100, at most 1. Speed 3.5 counts as 3 and gives
// 0.09, while 0.99 counts as 0 and hides the UFO fully. The speeds of 3.0e9 do not fit a 32-bit
// integer and must still give 1.
TEST_F(SpriteDrawingTest, StealthShowsPixelsWithTheChanceOfTheSpeed) {
  const struct {
    float dx, dy;
    double chance;
  } cases[] = {{0.0f, 0.0f, 0.0},  {0.99f, -0.99f, 0.0}, {3.5f, 0.0f, 0.09},      {-2.0f, 2.0f, 0.08},
               {10.0f, 0.0f, 1.0}, {0.0f, -10.5f, 1.0},  {-3.0e9f, -3.0e9f, 1.0}, {3.0e9f, 3.0e9f, 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    auto s = makeState(2);
    s->ufos[0].stealthTimer = 100;
    s->ufos[0].dx = c.dx;
    s->ufos[0].dy = c.dy;
    int shown = 0;
    const int passes = 200;
    for (int i = 0; i < passes; ++i) {
      std::memset(fb(), sentinel, frameBytes);
      drawRoundUfos(pictures().back, pictures().graphics.ufos, *s);
      for (int m = 0; m < 8; ++m) {
        for (int x = 0; x < 16; ++x) shown += at(52 + x, 56 + m) != sentinel;
      }
      ASSERT_NE(at(192, 116), sentinel) << "the other UFO is drawn whole";
    }
    // With 128 * 200 = 25600 pixel trials the spread is about 0.002 at a chance of 0.09, so a
    // tolerance of 0.02 leaves ample room.
    EXPECT_NEAR(static_cast<double>(shown) / (128.0 * passes), c.chance, 0.02);
  }
}

// Random numbers are used up even for pixels that stay hidden, so the sequence after drawing does
// not depend on speed. The two unstealthed UFOs use none.
TEST_F(SpriteDrawingTest, StealthDrawsOneRandomPerPixelPositionAndOneForTheDot) {
  for (bool weapons : {false, true}) {
    auto s = makeState(3);
    s->setup.weapons = weapons;
    s->ufos[1].stealthTimer = 1;
    const std::uint32_t seed = randomSeed();
    drawRoundUfos(pictures().back, pictures().graphics.ufos, *s);
    const std::uint32_t after = randomSeed();
    // Rewinds to the seed from before the drawing and replays the expected number of draws. Equal
    // seeds afterwards mean equal counts.
    setRandomSeed(seed);
    for (int k = 0; k < 128 + (weapons ? 1 : 0); ++k) nextRandom();
    EXPECT_EQ(after, randomSeed());
  }
}

TEST_F(SpriteDrawingTest, TurnedViewShowsThePickerUprightAndTheOthersUpsideDown) {
  auto s = makeState(2);
  s->rotateTimer = 100;
  s->ufos[1].rotatePicker = true;
  drawRoundUfos(pictures().back, pictures().graphics.ufos, *s);
  const std::uint8_t* plain = pictures().graphics.ufos.pixels[0];
  const std::uint8_t* picker = pictures().graphics.ufos.pixels[1];
  // On screen the turned place of a sprite at left L, top T spans x 304 - L .. 319 - L.
  for (int m = 0; m < 8; ++m) {
    // All 128 pixels are compared, because a sprite mirrored on just one axis could match at
    // single points.
    for (int c = 0; c < 16; ++c) {
      // Player 1: upside down, so screen pixel (c, m) of its box shows sprite pixel (15 - c, 7 - m).
      ASSERT_EQ(at(319 - 52 - 15 + c, 199 - 56 - 7 + m), plain[16 * (7 - m) + (15 - c)]);
      // Player 2 (the picker): upright at its turned place.
      ASSERT_EQ(at(319 - 192 - 15 + c, 199 - 116 - 7 + m), picker[16 * m + c]);
    }
  }
  EXPECT_EQ(at(192, 116), sentinel) << "nothing at the unturned place";
}

// The aim dot is colour 15 and is drawn after the sprite, so it wins where the two overlap.
TEST_F(SpriteDrawingTest, AimDotsAndTheirStealthRule) {
  auto s = makeState(2);
  s->setup.weapons = true;
  for (int i = 0; i < aimHistoryLength; ++i) s->ufos[1].aimX[i] = s->ufos[1].aimY[i] = 0;
  drawRoundUfos(pictures().back, pictures().graphics.ufos, *s);
  EXPECT_EQ(at(60 + 8, 60 + 8), 15) << "12 pixels down-right: 8.485 on each axis";
  EXPECT_EQ(at(200, 120), 15) << "no aim: the dot sits on the centre, over the sprite";
  // A stealthed picker of a turned screen never shows its dot, however fast.
  s->rotateTimer = 10;
  s->ufos[0].rotatePicker = true;
  s->ufos[0].stealthTimer = 5;
  s->ufos[0].dx = 12.0f;
  std::memset(fb(), sentinel, frameBytes);
  drawRoundUfos(pictures().back, pictures().graphics.ufos, *s);
  EXPECT_EQ(atTurned(68, 68), sentinel);
  // The other player's dot is unaffected by the picker's stealth.
  EXPECT_EQ(atTurned(200, 120), 15);
  // Not turned: trunc(dx)^2 + trunc(dy)^2 >= 25 always shows it, however large the speed.
  s->rotateTimer = 0;
  // Both speed components are set to dx, so 5 gives 25 + 25 = 50, above the limit for the dot
  // although the sprite itself shows just half its pixels. The picker flag is still set but has no
  // effect on an unturned screen.
  for (float dx : {5.0f, -5.0f, 3.0e9f, -3.0e9f}) {
    SCOPED_TRACE(dx);
    s->ufos[0].dx = dx;
    s->ufos[0].dy = dx;
    // Repeated because the stealth rule draws random numbers: a dot shown merely with some chance
    // could pass a single try.
    for (int i = 0; i < 50; ++i) {
      std::memset(fb(), sentinel, frameBytes);
      drawRoundUfos(pictures().back, pictures().graphics.ufos, *s);
      ASSERT_EQ(at(68, 68), 15);
    }
  }
}

// The first number of a box or teleporter picks its tile, the others are its column and row. Box 1
// uses tile 80, box 2 tile 81 and teleporter 6 tile 101.
TEST_F(SpriteDrawingTest, BoxesAndTeleportersAreDrawnSeeThrough) {
  auto s = makeState(2);
  s->boxCount = 2;
  s->boxes[0] = Box{1, 3, 4};
  s->boxes[1] = Box{2, 5, 4};
  s->teleporterCount = 1;
  s->teleporters[0] = Teleporter{6, 10, 10};
  drawBoxes(pictures().back, pictures().graphics.tiles, *s);
  drawTeleporters(pictures().back, pictures().graphics.tiles, *s);
  EXPECT_EQ(at(24 + 2, 32 + 2), pictures().graphics.tiles.pixels[80 * 64 + 2 * 8 + 2]);
  // The tile's corner is see-through, so the drawing must leave the sentinel there.
  EXPECT_EQ(at(24, 32), sentinel);
  EXPECT_EQ(at(40 + 3, 32 + 3), pictures().graphics.tiles.pixels[81 * 64 + 3 * 8 + 3]);
  EXPECT_EQ(at(80 + 2, 80 + 5), pictures().graphics.tiles.pixels[101 * 64 + 5 * 8 + 2]);
  EXPECT_EQ(at(80, 80), sentinel);
  redrawTeleporterTiles(pictures().back, pictures().graphics.tiles, *s);
  // Redrawing paints the map's own opaque tile over the teleporter, so the corner is filled this
  // time.
  EXPECT_EQ(at(80, 80), pictures().graphics.tiles.pixels[s->map.tiles[10 * mapColumns + 10] * 64]);
}

// Each point fails a different bound. (320, 5) matters most: its offset 5 * 320 + 320 is inside
// the buffer, at the start of row 6, so a check on the offset alone would let it through.
TEST_F(SpriteDrawingTest, ShotPixelsOutsideTheFrameAreSkipped) {
  auto s = makeState(2);
  const int points[][2] = {{-1, 0}, {320, 5}, {5, 200}, {0, -1}, {-100000, 100000}};
  for (const auto& p : points) {
    putArenaPixel(pictures().back, p[0], p[1], 15, false);
    putArenaPixel(pictures().back, p[0], p[1], 15, true);
    restoreArenaPixel(pictures().back, pictures().graphics.tiles, *s, p[0], p[1], true);
  }
  for (int i = 0; i < frameBytes; ++i) ASSERT_EQ(fb()[i], sentinel);
  restoreArenaPixel(pictures().back, pictures().graphics.tiles, *s, 13, 21, false);
  // Pixel (13, 21) is in tile column 1, row 2, at place (5, 5) within the tile.
  EXPECT_EQ(at(13, 21), pictures().graphics.tiles.pixels[s->map.tiles[2 * mapColumns + 1] * 64 + 5 * 8 + 5]);
}
