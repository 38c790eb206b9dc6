#include "online/agreed_keys.h"

std::uint8_t slotByteOf(const KeyTable&, const std::uint8_t[5]) { return 0; }
void buildAgreedInput(FrameInput&, int, const std::uint8_t[maxPlayers][5], const std::uint8_t[maxPlayers], std::uint8_t) {}
void applyComputerBits(FrameInput&, const RoundSetup&, int, std::uint8_t) {}
std::uint8_t readLiveSlotKeys(void*) { return 0; }
