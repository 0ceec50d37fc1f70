// Internet shortcut files: any bytes give no URL or a URL with a scheme and no control character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/com/InternetShortcut.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto url = platform::ReadInternetShortcut(std::string_view(reinterpret_cast<const char*>(data), size));
    if (url && !platform::LooksLikeUrl(*url))
        std::abort();
    return 0;
}
