// File lists dropped by other programs: any bytes give Windows paths that hold no zero and no
// forward slash, each on a drive.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/desktop/UriList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const std::u16string& path : platform::ParseUriList(text, "brimvale-host")) {
        if (path.size() < 2 || path[1] != u':' || path.find(u'\0') != std::u16string::npos
            || path.find(u'/') != std::u16string::npos)
            std::abort();
    }
    return 0;
}
