// The markup static's layout on arbitrary text and client sizes, with a font of fixed metrics:
// the first four bytes are the width and height, the rest UTF-16 text.

#include "controls/MarkupLayout.h"
#include "tests/about/FixedMetrics.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    MarkupStart start;
    start.width = static_cast<int>(data[0] | (data[1] << 8)) - 100;
    start.height = static_cast<int>(data[2] | (data[3] << 8)) * 4;
    std::u16string text((size - 4) / 2, u'\0');
    std::memcpy(text.data(), data + 4, text.size() * 2);
    FixedMetrics metrics;
    MarkupLayout layout = LayOutMarkup(text, start, metrics);
    for (const auto& link : layout.links) {
        if (link.rect.right < link.rect.left || link.rect.bottom < link.rect.top)
            std::abort();
    }
    return 0;
}
