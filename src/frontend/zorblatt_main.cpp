#include "frontend/program.h"

int main(int argc, char** argv) { return runZorblatt(argc, argv); }
