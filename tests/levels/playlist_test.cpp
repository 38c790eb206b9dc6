/*
 * Tests how buildPlaylist turns the selected entries of a level list into a shuffled list of their
 * indices, and how chooseRoundLevel then takes a round's level from it or draws one at random. The
 * tests share the random generator with the code they check: they set a seed before the calls, and
 * some compare the seed afterwards to see how many numbers were drawn.
 */
#include "levels/playlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "base/random.h"

namespace {

std::unique_ptr<LevelList> listOf(int count, const std::vector<int>& selected) {
  auto list = std::make_unique<LevelList>();
  list->count = count;
  for (int i = 0; i < count; ++i) list->entries[i].selected = false;
  for (int i : selected) list->entries[i].selected = true;
  return list;
}

TEST(Playlist, EverySelectedLevelOnceInAnyOrder) {
  const std::vector<int> selected = {1, 4, 5, 9};
  auto list = listOf(12, selected);
  bool orderChanged = false;
  for (std::uint32_t seed = 0; seed < 30; ++seed) {
    setRandomSeed(seed);
    auto playlist = std::make_unique<Playlist>();
    buildPlaylist(*list, *playlist);
    ASSERT_EQ(playlist->count, 4);
    std::vector<int> got(playlist->entries, playlist->entries + playlist->count);
    // A single seed may leave the order as it was, so a change on any of the 30 seeds is enough.
    orderChanged |= got != selected;
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, selected) << "seed " << seed;
    for (int round = 0; round < 4; ++round)
      EXPECT_EQ(chooseRoundLevel(*list, *playlist, round, false, false), playlist->entries[round]);
  }
  EXPECT_TRUE(orderChanged) << "the shuffle never moved anything";
}

TEST(Playlist, ShuffleIsFiveSwapsPerLevelOfTwoDraws) {
  struct Case {
    std::vector<int> selected;
  } cases[] = {{{}}, {{2}}, {{0, 1, 2}}, {{0, 1, 2, 3, 4, 5, 6}}};
  for (const Case& c : cases) {
    auto list = listOf(8, c.selected);
    const int n = static_cast<int>(c.selected.size());
    setRandomSeed(77);
    std::vector<int> expected = c.selected;
    // Three levels mean 15 swaps and 30 draws, and a swap with a equal to b still costs both. With
    // no levels the loop never runs, so % n cannot divide by zero.
    for (int k = 0; k < 5 * n; ++k) {
      const int a = nextRandom() % n;
      const int b = nextRandom() % n;
      std::swap(expected[a], expected[b]);
    }
    const std::uint32_t after = randomSeed();
    setRandomSeed(77);
    auto playlist = std::make_unique<Playlist>();
    buildPlaylist(*list, *playlist);
    EXPECT_EQ(randomSeed(), after) << n;
    EXPECT_EQ(std::vector<int>(playlist->entries, playlist->entries + playlist->count), expected) << n;
  }
}

TEST(ChooseRoundLevel, RandomOrTieRoundsPickAnyListedLevel) {
  auto list = listOf(6, {2});
  Playlist playlist{};
  buildPlaylist(*list, playlist);
  for (bool randomLevels : {true, false}) {
    setRandomSeed(31);
    // Only level 2 is selected, yet the draw covers all 6 entries of the list.
    const std::int32_t expected = nextRandom() % 6;
    setRandomSeed(31);
    EXPECT_EQ(chooseRoundLevel(*list, playlist, 0, randomLevels, !randomLevels), expected);
  }
}

TEST(ChooseRoundLevel, NothingToPlayGivesMinusOneWithoutADraw) {
  auto empty = listOf(0, {});
  auto list = listOf(3, {0});
  Playlist playlist{};
  buildPlaylist(*list, playlist);
  setRandomSeed(4);
  EXPECT_EQ(chooseRoundLevel(*empty, playlist, 0, true, false), -1);
  // The playlist has one entry, so round 1 lies just past its end and round -1 before its start.
  EXPECT_EQ(chooseRoundLevel(*list, playlist, 1, false, false), -1);
  EXPECT_EQ(chooseRoundLevel(*list, playlist, -1, false, false), -1);
  EXPECT_EQ(randomSeed(), 4u);
}

} // namespace
