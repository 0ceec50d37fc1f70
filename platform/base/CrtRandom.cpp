#include "platform/base/CrtRandom.h"

#include <cstdint>

namespace platform {
namespace {

// Per thread, as the multithreaded Windows runtime keeps it.
thread_local std::uint32_t RandomState = 1;

} // namespace

int CrtRand()
{
    RandomState = RandomState * 214013u + 2531011u;
    return static_cast<int>((RandomState >> 16) & 0x7FFF);
}

void CrtSrand(unsigned seed)
{
    RandomState = seed;
}

} // namespace platform
