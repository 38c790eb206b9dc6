// The screens of the kit's own setup dialog, in the setup program's text style:
// grey page, blue title with its upper-half-block underline, a white-framed blue
// box of choices with the highlighted one in white.
#pragma once
#include <cstdint>

namespace soundkit {

constexpr int dialogListMax = 40;

struct DialogList {
  const char* title;
  const char* items[dialogListMax];
  int count;
  int selected;
};

// Shows the list until Enter (returns the chosen index) or Esc (returns -1).
// Up and Down move the highlight; they do not wrap.
int chooseFromList(DialogList& list);

// A decimal number typed into a box under `prompt`: at most `maxDigits` digits,
// at most `maxValue`; Enter takes it if it is at least `minValue`. -1 on Esc.
int typeNumber(const char* title, const char* prompt, int maxDigits, int minValue, int maxValue);

} // namespace soundkit
