// A condition that ends the game with a message (a level without room for the
// UFOs). Thrown from deep in a match; the program's top level switches to text
// mode, prints the message, shuts the sound kit down and returns the code.
#pragma once

struct FatalExit {
  const char* message; // printed as it is, no line break added
  int exitCode;
};
