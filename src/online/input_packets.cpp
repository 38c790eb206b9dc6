#include "online/input_packets.h"

int encodeInputPacket(const InputPacket&, std::uint8_t*) { return 0; }
bool decodeInputPacket(const std::uint8_t*, int, int, std::int32_t, InputPacket&) { return false; }
