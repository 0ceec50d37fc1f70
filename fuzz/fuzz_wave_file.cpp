// Sound files: the check reads nothing outside the bytes it is given, whatever the header claims,
// and a file it passes still passes with bytes added at its end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/desktop/WaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (platform::IsPlayablePcmWave(bytes) && !platform::IsPlayablePcmWave(std::string(bytes) + std::string(16, '\0')))
        std::abort();
    return 0;
}
