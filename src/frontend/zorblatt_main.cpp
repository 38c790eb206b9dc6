#include <memory>

#include "frontend/game.h"
#include "frontend/program.h"

int main(int argc, char** argv) {
  auto game = std::make_unique<Game>();
  return runZorblatt(*game, argc, argv);
}
