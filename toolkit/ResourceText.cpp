/*
 * Loads string-table texts from the program's module and splits a command string at its first
 * newline.
 */
#include "toolkit/ResourceText.h"

#include <vector>

#include "platform/base/ResourceModule.h"

namespace tk {

bool LoadResourceText(UINT id, CString& text)
{
    text = CString();
    std::vector<WCHAR> buffer(4096);
    int length = LoadStringW(nullptr, id, buffer.data(), static_cast<int>(buffer.size()));
    if (length <= 0)
        return false;
    text = CString(buffer.data());
    return true;
}

CString ResourceTextAfterNewline(const CString& full)
{
    int newline = full.Find(u'\n');
    // A string without a newline gives an empty text, not the whole string.
    return newline >= 0 ? full.Mid(newline + 1) : CString();
}

} // namespace tk
