/*
 * Turns command-line words into flags by searching all arguments for each word of a small table,
 * so their order and repeats make no difference.
 */
#include "frontend/hidden_options.h"
#include "platform/common/ascii.h"

namespace {

// `word` is lower case.
bool sameWord(const char* argument, const char* word) {
  // The terminator of `word` also ends the loop: "hurryup" against "hurry" stops at the second "u"
  // and fails the final test.
  while (*argument != '\0' && lowerAscii(*argument) == *word) {
    ++argument;
    ++word;
  }
  return *argument == '\0' && *word == '\0';
}

} // namespace

HiddenOptions parseHiddenOptions(int argc, const char* const* argv) {
  HiddenOptions options{};
  struct Word {
    const char* text;
    bool HiddenOptions::*flag;
  };
  const Word words[] = {
      {"hurry", &HiddenOptions::hurry},
      {"machinegun", &HiddenOptions::machinegun},
      {"showthatredthing", &HiddenOptions::showthatredthing},
      {"lotsofbox", &HiddenOptions::lotsofbox},
      {"statistics", &HiddenOptions::statistics},
  };
  for (const Word& word : words)
    for (int i = 1; i < argc; ++i)
      if (argv[i] != nullptr && sameWord(argv[i], word.text)) options.*(word.flag) = true;
  return options;
}
