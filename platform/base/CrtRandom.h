#pragma once
// The Windows C runtime's random generator, so seeded runs draw the same values as on Windows.
// It is not named rand/srand: the host's C library owns those symbols, and replacing them at
// link time would change every library in the process. Program code calls these two instead.

namespace platform {

// One state per thread, starting at seed 1: state = state * 214013 + 2531011, and the result is
// bits 16 to 30 of the state (0 to 32767).
int CrtRand();
void CrtSrand(unsigned seed);

constexpr int CrtRandMax = 0x7FFF;

} // namespace platform
