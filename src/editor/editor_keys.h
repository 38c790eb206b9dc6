// The editor's keys: each console key (a character, a control code from
// Ctrl+letter, or an extended key's scan code) and the command it gives.
#pragma once
#include <cstdint>

#include "editor/editor_state.h"

// Command::none for a key without a command.
Command commandForKey(std::uint8_t key, bool extended);
