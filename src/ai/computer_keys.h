// The computer players' keys into a frame's input record: the players stage
// of an InputPath, after the keyboard's sample and before the rules read it.
#pragma once
#include "ai/computer_player.h"
#include "input/frame_input.h"

// Sets each active computer player's pressable keys to its decision for this
// frame (held or not); every other key of the record is left as it is.
void pressComputerKeys(ComputerPlayers& players, const RoundState& state, FrameInput& input);

// What the players stage needs: the players and the round they play.
struct ComputerStage {
  ComputerPlayers* players;
  const RoundState* round;
};
// The stage for an InputPath: acts on round samples only.
InputStage computerPlayersStage(ComputerStage& stage);
