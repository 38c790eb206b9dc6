#include "presentation/pictures.h"

#include <cstring>

namespace {

Pictures record{}; // zero before start-up, like the DAC and the Screen

} // namespace

Pictures& pictures() { return record; }

void resetPictures() { std::memset(&record, 0, sizeof record); }
