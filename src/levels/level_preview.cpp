/*
 * Turns a level's tile codes into palette indices through a 256-entry table, which is expanded at
 * compile time from a short list of code ranges. Loading reads the level file into a local record,
 * converts that record into the caller's preview and returns the reader's result. The conversion
 * runs whether or not the read succeeded, so the preview is overwritten in both cases.
 */
#include "levels/level_preview.h"

#include <array>
#include <cstring>

namespace {

struct ColourRun {
  std::uint8_t first, last, colour;
};

// Each run sets the codes first..last; codes not named stay 0 (black).
constexpr ColourRun colourRuns[] = {
    {1, 1, 148},     {11, 11, 148},   {2, 2, 32},      {3, 3, 60},      {4, 4, 96},      {5, 5, 144},
    {6, 6, 121},     {13, 13, 121},   {7, 7, 185},     {8, 8, 105},     {9, 9, 36},      {10, 10, 100},
    {12, 12, 73},    {14, 14, 169},   {15, 15, 20},    {134, 134, 20},  {16, 16, 23},    {17, 17, 41},
    {18, 18, 208},   {19, 19, 106},   {20, 20, 124},   {21, 21, 153},   {22, 22, 170},   {23, 23, 188},
    {24, 24, 215},   {146, 146, 215}, {64, 71, 26},    {131, 131, 26},  {129, 129, 30},  {130, 130, 28},
    {132, 132, 24},  {144, 144, 24},  {133, 133, 22},  {135, 135, 18},  {136, 136, 16},  {137, 137, 45},
    {145, 145, 45},  {138, 138, 109}, {139, 139, 157}, {149, 149, 157}, {140, 140, 79},  {141, 141, 127},
    {142, 142, 173}, {143, 143, 29},  {147, 147, 108}, {148, 148, 125}, {150, 150, 174}, {151, 151, 190},
    {152, 152, 216},
};

constexpr std::array<std::uint8_t, 256> makeTable() {
  std::array<std::uint8_t, 256> table{};
  for (const ColourRun& run : colourRuns) {
    // The counter is an int, so a run ending at 255 would still finish, where a byte would wrap to
    // 0. The run {64, 71, 26} sets eight entries to 26.
    for (int code = run.first; code <= run.last; ++code) table[code] = run.colour;
  }
  return table;
}

constexpr std::array<std::uint8_t, 256> colourTable = makeTable();

} // namespace

std::uint8_t previewColour(std::uint8_t tileCode) { return colourTable[tileCode]; }

void buildPreview(const LevelData& level, LevelPreview& preview) {
  for (int i = 0; i < levelTileCount; ++i) preview.miniature[i] = previewColour(level.tiles[i]);
  std::memcpy(preview.creatorName, level.creatorName, creatorNameSize);
  // Whatever the copied bytes hold, the last one is made the terminator.
  preview.creatorName[creatorNameSize - 1] = '\0';
}

bool loadLevel(const LevelList& list, std::int32_t index, LevelPreview& preview) {
  LevelData level;
  const bool ok = readLevelFile(list, index, level);
  buildPreview(level, preview);
  return ok;
}
