// The toolbar's saved record comes from the registry, which anyone may have edited: any bytes are
// either refused or read into buttons that write back to the very same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/controls/Toolbar.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform::ui;
    auto buttons = ReadToolbarRecord(data, size);
    if (!buttons)
        return 0;
    std::vector<BYTE> again = WriteToolbarRecord(*buttons);
    // Pressed states are dropped on writing, so compare a second round trip.
    auto second = ReadToolbarRecord(again.data(), again.size());
    if (!second || WriteToolbarRecord(*second) != again)
        std::abort();
    return 0;
}
