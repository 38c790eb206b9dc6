// Closing the window: the program leaves through its normal shutdown.
#pragma once

namespace platform {

// Thrown by any blocking platform call (retrace wait, key wait, delay, event
// pump) once the user has asked to close the window. Each program catches it at
// its top and runs its ordinary shutdown, as if the user had chosen to leave.
struct QuitRequest {};

// True once the window was asked to close (stays true).
bool quitRequested();

} // namespace platform
