/*
 * Reads a menu template's header and then its items as little-endian 16-bit words. The result is a
 * flat list in which each item's level records how deeply it sits inside popups. A stack of open
 * levels decides when reading ends.
 */
#include "controls/MenuTemplateReader.h"

#include "platform/user/Menus.h"

namespace {

bool ReadWord(const BYTE* bytes, std::size_t size, std::size_t& at, WORD& value)
{
    // Testing at > size first stops size - at from wrapping around once at has run past the end.
    if (at > size || size - at < 2)
        return false;
    value = static_cast<WORD>(bytes[at] | (bytes[at + 1] << 8));
    at += 2;
    return true;
}

} // namespace

bool ReadMenuTemplate(const BYTE* bytes, std::size_t size, std::vector<MenuTemplateItem>& items)
{
    items.clear();
    std::size_t at = 0;
    WORD version = 0;
    WORD offset = 0;
    if (!bytes || !ReadWord(bytes, size, at, version) || !ReadWord(bytes, size, at, offset))
        return false;
    if (std::size_t(offset) + 4 > size)
        return false;
    // Items start after the four header bytes plus the offset that the header gives.
    at = std::size_t(offset) + 4;
    // Open levels; a level is complete once its MF_END item has been read.
    std::vector<bool> complete{false};
    while (!complete.empty()) {
        MenuTemplateItem item;
        WORD flags = 0;
        if (!ReadWord(bytes, size, at, flags))
            break;
        item.flags = flags & ~MF_END;
        item.endsLevel = (flags & MF_END) != 0;
        WORD id = 0;
        // A popup item has no id word, so its id stays 0.
        if (!(flags & MF_POPUP) && !ReadWord(bytes, size, at, id))
            break;
        item.id = id;
        bool terminated = false;
        WORD unit = 0;
        while (ReadWord(bytes, size, at, unit)) {
            if (unit == 0) {
                terminated = true;
                break;
            }
            item.text += static_cast<WCHAR>(unit);
        }
        if (!terminated)
            break;
        item.level = static_cast<int>(complete.size()) - 1;
        if (item.endsLevel)
            complete.back() = true;
        items.push_back(std::move(item));
        if (flags & MF_POPUP)
            complete.push_back(false);
        while (!complete.empty() && complete.back())
            complete.pop_back();
    }
    // A template cut short still returns true, with the items read up to that point.
    return true;
}
