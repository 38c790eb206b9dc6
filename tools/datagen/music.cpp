// Placeholder until this generator lands.
#include "datagen.h"

namespace datagen {
void writeMusic(const std::string&) {}
} // namespace datagen
