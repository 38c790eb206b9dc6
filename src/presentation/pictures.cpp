#include "presentation/pictures.h"

#include <cstring>
#include <memory>

Pictures& pictures() {
  static const std::unique_ptr<Pictures> record = std::make_unique<Pictures>();
  return *record;
}

void resetPictures() { std::memset(&pictures(), 0, sizeof(Pictures)); }
