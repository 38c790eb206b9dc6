// The wobbling screen: each row's sideways shift at a phase, and the shifted copy.
#pragma once
#include <cstdint>

// The shift of row `row` at phase `phase`, computed in double precision and kept
// as a float (its truncation toward zero is the copy's shift).
float wobbleShift(int row, std::int32_t phase);

// Copies columns 0..318 of each row of `back` into `screen` with the circular
// shift of its row; column 319 of `screen` is left as it was.
void wobbleCopy(const std::uint8_t* back, std::uint8_t* screen, std::int32_t phase);
