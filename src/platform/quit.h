// Closing the window: the program leaves through its normal shutdown.
#pragma once

namespace platform {

// Thrown by any blocking platform call (retrace wait, key wait, delay, event
// pump) once the user has asked to close the window: by the call that is running
// when the request arrives and by every such call after it, so a program cannot
// get stuck in a later wait. Each program catches it at its top and runs its
// ordinary shutdown, as if the user had chosen to leave; that shutdown should
// use only calls that do not wait (mode switch, printing, closing files and sound).
struct QuitRequest {};

// True once the window was asked to close (stays true).
bool quitRequested();

} // namespace platform
