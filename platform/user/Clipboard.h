#pragma once
// The clipboard: one opener at a time, data handed over as global memory blocks that the
// clipboard then owns. Text in CF_UNICODETEXT (and CF_TEXT made from it) is bridged to the host's
// selection by the backend when it has one (the X11 backend's CLIPBOARD selection).

#include <optional>
#include <string>

#include "platform/gdi/GdiTypes.h"
#include "platform/user/UserTypes.h"

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_HDROP = 15;
constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
UINT EnumClipboardFormats(UINT format);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();

namespace platform::ui {

class ClipboardBridge {
public:
    virtual ~ClipboardBridge() = default;
    // The program put text on the clipboard: the host should offer it.
    virtual void TextClaimed(const std::u16string& text) = 0;
    // The host's clipboard text when another program owns it; nothing when the program itself
    // owns it or there is none.
    virtual std::optional<std::u16string> HostText() = 0;
};
void SetClipboardBridge(ClipboardBridge* bridge);
// The text on the clipboard, for tests and the bridge; nothing without text.
std::optional<std::u16string> ClipboardText();

} // namespace platform::ui
