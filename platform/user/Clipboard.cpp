/*
 * Keeps one process-wide clipboard in a State object behind a recursive mutex: a map from format
 * number to handle, the thread and window that opened it, and the owner set by emptying it.
 * OpenClipboard must come first, and only the opening thread may empty, set or get data until
 * CloseClipboard. Text is tied to the host through the registered ClipboardBridge: text reads
 * first pull the host's text, and a close after changes offers the current CF_UNICODETEXT to the
 * host. Narrow text is widened as Latin-1 when set and narrowed, with '?' above 0xFF, when read.
 */
#include "platform/user/Clipboard.h"

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "platform/base/GlobalMemory.h"
#include "platform/base/LastError.h"

namespace platform::ui {

namespace {

struct State {
    // Holding this mutex again on the same thread does not deadlock, since the type is recursive.
    std::recursive_mutex lock; // guards every field
    bool open = false;
    std::thread::id opener;
    HWND openWindow = nullptr;
    HWND owner = nullptr;
    std::map<UINT, HANDLE> data;
    // Set by EmptyClipboard and SetClipboardData and cleared by OpenClipboard; CloseClipboard
    // offers text to the host only when it is set.
    bool changed = false; // set since the clipboard was opened
};

State& Board()
{
    // Never deleted, so the state stays usable while static objects are being destroyed.
    static auto* state = new State;
    return *state;
}

// Atomic because SetClipboardBridge writes it without taking the clipboard lock.
std::atomic<ClipboardBridge*> bridge{nullptr};

std::u16string TextOf(HANDLE block)
{
    auto* p = static_cast<const char16_t*>(GlobalLock(block));
    if (!p)
        return {};
    // The scan stops at the first NUL or at the block's size, whichever comes first, so a block
    // with no terminator still yields all its characters.
    size_t limit = GlobalSize(block) / sizeof(char16_t);
    size_t n = 0;
    while (n < limit && p[n])
        ++n;
    return std::u16string(p, n);
}

HANDLE BlockOf(const std::u16string& text)
{
    // One extra character, zeroed by GMEM_ZEROINIT, ends the text: u"hi" takes 6 bytes, the last
    // two being zero.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (text.size() + 1) * sizeof(char16_t));
    if (auto* p = static_cast<char16_t*>(GlobalLock(block)))
        std::memcpy(p, text.data(), text.size() * sizeof(char16_t));
    return block;
}

HANDLE NarrowBlockOf(const std::u16string& text)
{
    // Characters above 0xFF become '?': u"é€" becomes the bytes 0xE9 '?' 0.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1);
    if (auto* p = static_cast<char*>(GlobalLock(block)))
        for (size_t i = 0; i < text.size(); ++i)
            p[i] = text[i] < 0x100 ? static_cast<char>(text[i]) : '?';
    return block;
}

// Being open is not enough; the calling thread must be the one that opened it.
bool Holding(State& s) { return s.open && s.opener == std::this_thread::get_id(); }

// Lock held: text from the host replaces what the program no longer owns.
void PullHostText(State& s)
{
    ClipboardBridge* b = bridge.load();
    if (!b)
        return;
    // HostText gives nothing while the program owns the clipboard, so the local data stays;
    // otherwise every format, not just text, is dropped and no owner remains.
    if (auto text = b->HostText()) {
        for (auto& [format, block] : s.data)
            if (format != CF_BITMAP && block)
                GlobalFree(block);
        s.data.clear();
        s.owner = nullptr;
        s.data[CF_UNICODETEXT] = BlockOf(*text);
    }
}

} // namespace

void SetClipboardBridge(ClipboardBridge* b) { bridge = b; }

std::optional<std::u16string> ClipboardText()
{
    // Needs no open clipboard and does not pull host text, so it reports only what the program
    // holds.
    State& s = Board();
    std::lock_guard guard(s.lock);
    auto it = s.data.find(CF_UNICODETEXT);
    if (it == s.data.end() || !it->second)
        return std::nullopt;
    return TextOf(it->second);
}

} // namespace platform::ui

using namespace platform::ui;

BOOL OpenClipboard(HWND owner)
{
    State& s = Board();
    std::lock_guard guard(s.lock);
    // A second open by the same thread succeeds and resets the change flag; another thread is
    // refused.
    if (s.open && s.opener != std::this_thread::get_id()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    s.open = true;
    s.opener = std::this_thread::get_id();
    s.openWindow = owner;
    s.changed = false;
    return TRUE;
}

BOOL CloseClipboard()
{
    // The text is copied under the lock and handed to the bridge only after the lock is released,
    // so TextClaimed runs without holding the clipboard.
    std::optional<std::u16string> claimed;
    {
        State& s = Board();
        std::lock_guard guard(s.lock);
        if (!Holding(s)) {
            SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
            return FALSE;
        }
        s.open = false;
        if (s.changed) {
            auto it = s.data.find(CF_UNICODETEXT);
            if (it != s.data.end() && it->second)
                claimed = TextOf(it->second);
        }
    }
    if (claimed)
        if (ClipboardBridge* b = bridge.load())
            b->TextClaimed(*claimed);
    return TRUE;
}

BOOL EmptyClipboard()
{
    State& s = Board();
    std::lock_guard guard(s.lock);
    if (!Holding(s)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    for (auto& [format, block] : s.data)
        if (format != CF_BITMAP && block)
            GlobalFree(block);
    s.data.clear();
    // Emptying makes the window passed to OpenClipboard the owner.
    s.owner = s.openWindow;
    s.changed = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data)
{
    State& s = Board();
    std::lock_guard guard(s.lock);
    if (!Holding(s)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    auto it = s.data.find(format);
    // The old block is freed unless the same handle is set again, since freeing it would
    // invalidate the new entry too.
    if (it != s.data.end() && it->second && it->second != data && format != CF_BITMAP)
        GlobalFree(it->second);
    s.data[format] = data;
    // A wide form is made only when none exists yet: the bytes 0x41 0xE9 0 become u"Aé".
    if (format == CF_TEXT && data && !s.data.count(CF_UNICODETEXT)) {
        // Narrow text is read as Latin-1 for the wide form.
        auto* p = static_cast<const unsigned char*>(GlobalLock(data));
        size_t limit = GlobalSize(data);
        std::u16string text;
        for (size_t i = 0; p && i < limit && p[i]; ++i)
            text += static_cast<char16_t>(p[i]);
        s.data[CF_UNICODETEXT] = BlockOf(text);
    }
    s.changed = true;
    return data;
}

HANDLE GetClipboardData(UINT format)
{
    State& s = Board();
    std::lock_guard guard(s.lock);
    if (!Holding(s)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    if (format == CF_UNICODETEXT || format == CF_TEXT || format == CF_OEMTEXT)
        PullHostText(s);
    if (auto it = s.data.find(format); it != s.data.end())
        return it->second;
    // The narrow form is built once from the wide text and stored, so later reads return the same
    // handle until the clipboard is emptied; CF_OEMTEXT gets the same Latin-1 conversion.
    if ((format == CF_TEXT || format == CF_OEMTEXT) && s.data.count(CF_UNICODETEXT)) {
        HANDLE narrow = NarrowBlockOf(TextOf(s.data[CF_UNICODETEXT]));
        s.data[format] = narrow;
        return narrow;
    }
    return nullptr;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    State& s = Board();
    std::lock_guard guard(s.lock);
    if (format == CF_UNICODETEXT || format == CF_TEXT || format == CF_OEMTEXT) {
        PullHostText(s);
        // Any of the three text formats counts as available when either the wide or the narrow
        // text is held.
        return s.data.count(CF_UNICODETEXT) || s.data.count(CF_TEXT) ? TRUE : FALSE;
    }
    return s.data.count(format) ? TRUE : FALSE;
}

int CountClipboardFormats()
{
    State& s = Board();
    std::lock_guard guard(s.lock);
    return static_cast<int>(s.data.size());
}

UINT EnumClipboardFormats(UINT format)
{
    State& s = Board();
    std::lock_guard guard(s.lock);
    // The map is ordered, so formats come in ascending number: with {1, 13} held, 0 gives 1, 1
    // gives 13 and 13 gives 0.
    auto it = format ? s.data.upper_bound(format) : s.data.begin();
    return it == s.data.end() ? 0 : it->first;
}

HWND GetClipboardOwner()
{
    State& s = Board();
    std::lock_guard guard(s.lock);
    return s.owner;
}

HWND GetOpenClipboardWindow()
{
    State& s = Board();
    std::lock_guard guard(s.lock);
    return s.open ? s.openWindow : nullptr;
}
