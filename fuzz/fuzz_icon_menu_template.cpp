// Menu templates come from resources; the reader must stay within any bytes it is handed.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "controls/MenuTemplateReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<MenuTemplateItem> items;
    ReadMenuTemplate(data, size, items);
    return 0;
}
