#include "setup/setup_state.h"

int main() { return runSetup(); }
