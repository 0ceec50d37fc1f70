/*
 * Copies the text into a global memory block and hands that block to the clipboard as
 * CF_UNICODETEXT. It fails when the clipboard cannot be opened, or when the block cannot be
 * allocated or locked.
 */
#include "shell/logwindow/CopyTextToClipboard.h"

#include <cstring>

#include "platform/base/GlobalMemory.h"
#include "platform/user/Clipboard.h"

bool CopyTextToClipboard(const CString& text)
{
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    SIZE_T bytes = (static_cast<SIZE_T>(text.GetLength()) + 1) * sizeof(WCHAR);
    HGLOBAL memory = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, bytes);
    void* data = memory ? GlobalLock(memory) : nullptr;
    if (!data) {
        // The clipboard never took the block, so it is still ours to free.
        if (memory)
            GlobalFree(memory);
        CloseClipboard();
        return false;
    }
    // The terminator is not copied. GMEM_ZEROINIT has already zeroed the block's last WCHAR, so
    // the clipboard text still ends in a zero.
    std::memcpy(data, text.GetString(), bytes - sizeof(WCHAR));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    return true;
}
