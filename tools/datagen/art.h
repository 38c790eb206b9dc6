// The pictures of the graphics archive, drawn by code.
#pragma once
#include <cstdint>
#include <vector>

#include "art_canvas.h"

namespace datagen {

using Bytes = std::vector<std::uint8_t>;

Canvas makeTileSheet();               // 144 x 144, archive palette
std::vector<Canvas> makeUfoSprites(); // nine 16 x 8
std::vector<Canvas> makeListArrows(); // four 12 x 11: up dim, up lit, down dim, down lit
Canvas makeLoadingScreen();           // palette file palette 0
Canvas makeMenuScreen();              // archive palette
Canvas makeEndOfMatchScreen();        // palette file palette 1
Canvas makeScoringScreen();           // palette file palette 2

// Tile t's 8 x 8 picture within the sheet.
void drawTile(Canvas& sheet, int t, const Canvas& tile);

} // namespace datagen
