#include "online/snapshot.h"

void saveSnapshot(FrameSnapshot&, const RoundState&, const ComputerPlayers*) {}
void restoreSnapshot(const FrameSnapshot&, RoundState&, ComputerPlayers*) {}
