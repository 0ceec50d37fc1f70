/*
 * Records the WM_COMMAND and owner-draw messages that parent windows of class ControlsTestParent
 * receive, and gives tests helpers to build those parents and their controls, read the record,
 * query list boxes, press keys and save snapshots. A test calls SetUpControls first, which
 * registers the parent class once per process and empties the record. MakeParent parks an optional
 * callback that ParentProc binds to the new window at WM_NCCREATE and drops at WM_NCDESTROY. All
 * shared state sits behind one mutex, and callbacks run outside it so that they can send messages
 * that come back into the procedure.
 */
#include "tests/controls/ListControlsSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>

#include "platform/display/TestDriver.h"
#include "platform/gdi/DibSurface.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PngFiles.h"
#include "platform/user/Snapshot.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowSurfaces.h"
#include "tests/support/SnapshotReference.h"

namespace listtest {
namespace {
// Each of the three globals below is touched both by the window procedure and by test code, so
// every access takes this mutex briefly and never holds it while a callback runs.
std::mutex lock; // guards what follows
std::vector<Notice> notices;
// One callback per live parent, keyed by window handle; the entry exists from WM_NCCREATE to
// WM_NCDESTROY, so a handle reused by a later window starts without a stale callback.
std::map<HWND, std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>> answers;
// Holds MakeParent's callback until the window being created reaches WM_NCCREATE; std::exchange
// leaves it empty, so the next parent starts without one.
std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> pendingAnswer;

LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Copied out under the lock and called after it is released: a callback that sends a message
    // to a control may make the control notify this parent again, and locking the non-recursive
    // std::mutex twice on one thread would deadlock.
    std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> answer;
    {
        std::lock_guard guard(lock);
        // Binding happens before the lookup below, so the callback already sees WM_NCCREATE
        // itself; anything that arrives earlier goes straight to DefWindowProcW.
        if (message == WM_NCCREATE)
            answers[hwnd] = std::exchange(pendingAnswer, nullptr);
        if (auto it = answers.find(hwnd); it != answers.end())
            answer = it->second;
        // A control's WM_COMMAND packs its id in the low word of wParam, the notification code in
        // the high word and its handle in lParam; the three owner-draw fields stay 0.
        if (message == WM_COMMAND)
            notices.push_back({message, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam), 0, 0, 0});
        if (message == WM_DRAWITEM) {
            auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            notices.push_back({message, static_cast<int>(d->CtlID), 0, d->hwndItem, d->itemID, d->itemAction, d->itemState});
        }
        if (message == WM_MEASUREITEM) {
            auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            // No control handle comes with WM_MEASUREITEM; itemHeight is recorded as it arrives,
            // before any callback below gets the chance to change it.
            notices.push_back({message, static_cast<int>(m->CtlID), 0, nullptr, m->itemID, 0, m->itemHeight});
        }
        if (message == WM_DELETEITEM) {
            auto* d = reinterpret_cast<DELETEITEMSTRUCT*>(lParam);
            // The low 32 bits of itemData go into the state slot.
            notices.push_back({message, static_cast<int>(d->CtlID), 0, d->hwndItem, d->itemID, 0, static_cast<UINT>(d->itemData)});
        }
        if (message == WM_NCDESTROY)
            answers.erase(hwnd);
    }
    // A callback that returns an empty optional lets the message fall through to DefWindowProcW,
    // so it need answer only the messages it cares about.
    if (answer)
        if (auto result = answer(hwnd, message, wParam, lParam))
            return *result;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
} // namespace

void SetUpControls()
{
    platform::ui::InstallDrawing();
    platform::ui::RegisterComboBoxClass(); // the list box too
    // A missing class fails the test here, and ASSERT_TRUE returns from SetUpControls at once,
    // skipping the parent registration and the clearing below.
    for (const char16_t* name : {u"ListBox", u"ComboBox"}) {
        WNDCLASSEXW info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetClassInfoExW(nullptr, name, &info));
    }
    // A second RegisterClassExW of the same class name would fail, so the parent class is
    // registered once per process while the lines above run on every call.
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = ParentProc;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // The system-colour index plus one is the brush convention for class backgrounds, giving
        // the parent the 3D face colour.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
        wc.lpszClassName = u"ControlsTestParent";
        RegisterClassExW(&wc);
    });
    // Each test starts from an empty record.
    ClearNotices();
}

// The callback is parked before CreateWindowExW so ParentProc can bind it during creation; if
// creation fails before WM_NCCREATE it stays pending and goes to the next parent made.
HWND MakeParent(RECT r, std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> answer)
{
    {
        std::lock_guard guard(lock);
        pendingAnswer = std::move(answer);
    }
    HWND parent = CreateWindowExW(0, u"ControlsTestParent", u"Controls", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, r.left, r.top,
        r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(parent, nullptr);
    return parent;
}

HWND MakeControl(const char16_t* className, DWORD style, HWND parent, RECT r, int id, DWORD exStyle)
{
    // WS_CHILD is always added, and the id travels in the menu argument as child windows take it.
    HWND hwnd = CreateWindowExW(exStyle, className, u"", style | WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top,
        parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    return hwnd;
}

HFONT DialogFont()
{
    // Created on first use and kept for the life of the process; the negative height asks GDI for
    // an 11-unit character height rather than cell height.
    static HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"MS Sans Serif");
    return font;
}

void UseDialogFont(HWND control) { SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(DialogFont()), TRUE); }

std::vector<Notice> Notices()
{
    std::lock_guard guard(lock);
    // Returns a copy, so callers can read it while the procedure keeps appending.
    return notices;
}

void ClearNotices()
{
    std::lock_guard guard(lock);
    notices.clear();
}

std::vector<WORD> Codes(HWND control)
{
    std::vector<WORD> codes;
    for (const Notice& n : Notices())
        if (n.message == WM_COMMAND && n.from == control)
            codes.push_back(n.code);
    return codes;
}

std::u16string ListText(HWND list, int index)
{
    // LB_GETTEXTLEN answers the negative LB_ERR for an index out of range, which yields a marker
    // string instead of text.
    LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0)
        return u"<LB_ERR>";
    // One extra character gives LB_GETTEXT room for its terminator; the resize then drops it.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::vector<std::u16string> ListTexts(HWND list)
{
    std::vector<std::u16string> texts;
    LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i)
        texts.push_back(ListText(list, i));
    return texts;
}

std::vector<int> Selected(HWND list)
{
    std::vector<int> result;
    LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i)
        if (SendMessageW(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
            result.push_back(i);
    return result;
}

// keys must hold at least one entry, since the last one is read unconditionally; for example
// {VK_CONTROL, 'A'} holds Control, types "A" as text, then releases Control.
void PressKeys(const std::vector<int>& keys)
{
    using platform::ui::TestDriver;
    for (std::size_t k = 0; k + 1 < keys.size(); ++k)
        TestDriver::KeyDown(keys[k]);
    if (keys.back() >= 'A' && keys.back() <= 'Z')
        TestDriver::TypeText(std::u16string(1, static_cast<char16_t>(keys.back())));
    else
        TestDriver::PressKey(keys.back());
    // Held keys are released in the order they were pressed, not reversed.
    for (std::size_t k = 0; k + 1 < keys.size(); ++k)
        TestDriver::KeyUp(keys[k]);
    TestDriver::PumpUntilIdle();
}

void Snapshot(HWND hwnd, const std::string& name)
{
    std::filesystem::path folder = BRIMVALE_SNAPSHOT_DIR;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::ui::SnapshotWindow(hwnd, folder / (name + ".png"))) << name;
    testsupport::CompareWithReferenceIfKept(folder / (name + ".png"), "controls", name);
}

void SnapshotScreenArea(RECT area, const std::string& name)
{
    auto screen = platform::ui::ComposeScreen();
    ASSERT_TRUE(screen);
    platform::ui::DibSurface part(area.right - area.left, area.bottom - area.top);
    for (int y = 0; y < part.Height(); ++y)
        for (int x = 0; x < part.Width(); ++x)
            part.Row(y)[x] = screen->Contains(area.left + x, area.top + y) ? screen->At(area.left + x, area.top + y) & 0xFFFFFF : 0;
    std::filesystem::path folder = BRIMVALE_SNAPSHOT_DIR;
    std::filesystem::create_directories(folder);
    // Unlike Snapshot, no comparison with a kept reference follows.
    EXPECT_TRUE(platform::ui::SavePng(part, folder / (name + ".png"))) << name;
}

} // namespace listtest
