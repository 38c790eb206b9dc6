// Placeholder until this generator lands.
#include "datagen.h"

namespace datagen {
void writeSounds(const std::string&) {}
} // namespace datagen
