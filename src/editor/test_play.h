// Test play: one round of the game on the level being edited, with the keys,
// options and computer players the game would use, then the round's scoring
// table, and back to the editor with the level as it was.
#pragma once
#include "editor/editor_state.h"

void testPlay(Editor& editor);

// The round's setup from the game's options and keys (tests look at it).
RoundSetup testRoundSetup(const Editor& editor);
