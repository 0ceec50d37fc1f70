// The LIST parser on arbitrary server output: whole listings and single lines.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/inet/FtpListParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto entries = platform::inet::ParseFtpListing(text);
    for (const auto& entry : entries)
        if (entry.name.empty())
            __builtin_trap();
    platform::inet::FtpListEntry entry;
    platform::inet::ParseFtpListLine(text, entry);
    return 0;
}
