// Engraved rules on the scoring table: single pixels lowered or raised by 2 in
// palette index, which the table's palette shows as a darker or lighter shade.
#pragma once

struct FrameBuffer;

// Adds `delta` to the palette index at (x, y), wrapping within a byte; pixels
// outside the frame are left alone.
void shadePixel(FrameBuffer& fb, int x, int y, int delta);

// The rules of the scoring table around its header, name and score columns.
void engraveScoringRules(FrameBuffer& fb);
// The rule under the column heads and the one under the names.
void engraveHeadRule(FrameBuffer& fb);
void engraveFootRule(FrameBuffer& fb);
