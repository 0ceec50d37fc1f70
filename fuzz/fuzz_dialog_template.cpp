// Dialog templates of either layout: any bytes are read within their size or refused; a template
// that is read describes no more controls than its bytes can hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/user/DialogTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly the size, so a read past it is caught.
    std::vector<std::uint8_t> bytes(data, data + size);
    platform::ui::DialogDescription description;
    if (platform::ui::ReadDialogTemplate(bytes.data(), bytes.size(), description)) {
        if (description.items.size() * 18 > size)
            std::abort();
        for (const auto& item : description.items)
            if (item.creationData.size() > size)
                std::abort();
    }
    return 0;
}
