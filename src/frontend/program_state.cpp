/*
 * Hands out the program's one level list, created on first use.
 */
#include "frontend/program_state.h"

LevelList& levelList() {
  static LevelList list{};
  return list;
}
