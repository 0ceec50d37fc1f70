// The saved bar layout comes from the profile, which anyone can edit: reading any text must end
// without a crash, and what is read must write back to a text that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/framework/BarState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Each byte is one character: the format is plain ASCII, and so are the seeds.
    std::u16string text(data, data + size);
    auto entries = platform::ParseBarState(text);
    std::u16string written = platform::FormatBarState(entries);
    auto again = platform::ParseBarState(written);
    if (platform::FormatBarState(again) != written)
        std::abort();
    for (const auto& entry : entries) {
        POINT corner = platform::ClampOntoScreen(entry.floatPos, SIZE{200, 80}, SIZE{800, 600});
        if (corner.x < 0 || corner.y < 0 || corner.x > 600 || corner.y > 520)
            std::abort();
    }
    return 0;
}
