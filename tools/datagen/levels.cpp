// Placeholder until this generator lands.
#include "datagen.h"

namespace datagen {
void writeLevels(const std::string&, const std::string&) {}
void writeLevelPreview(const std::string&, const std::string&) {}
} // namespace datagen
