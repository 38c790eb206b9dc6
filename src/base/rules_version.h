// The version of the rules of play. A replay records it and plays back only
// under the same number, so raise it in every commit that changes what a
// match does with the same input (and regenerate the golden replays there).
#pragma once

constexpr int rulesVersion = 1;
