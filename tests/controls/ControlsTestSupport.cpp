/*
 * Support for control tests, built around three kinds of parent window that record what their
 * children report. The button parent keeps its reports in one global ParentRecord, and the list
 * parent keeps them in a mutex-guarded Notice list. Each list parent also gets its own answer
 * function, handed over through pendingAnswer and claimed when the window is created. Hosts live
 * in a deque and are reached by their handlers through captured pointers. StartStandardControls
 * must run before either parent is made, since it registers their classes once and empties both
 * records; Start registers the common controls for hosts. Pixel, key and snapshot helpers complete
 * the set.
 */
#include "tests/controls/ControlsTestSupport.h"

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/display/TestDriver.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibSurface.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/PngFiles.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/Snapshot.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowSurfaces.h"
#include "tests/support/SnapshotReference.h"
#include "tests/user/UiTestSupport.h"

namespace controlstest {

// The button parent.
namespace {

// Filled by ButtonParentProc, read through Record and CodesFrom, and replaced with an empty record
// by StartStandardControls.
ParentRecord record; // the button parent's

LRESULT ButtonParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // The low word of wParam is the control id and the high word the notification code.
        record.notifications.push_back(
            {LOWORD(static_cast<DWORD_PTR>(wParam)), HIWORD(static_cast<DWORD_PTR>(wParam)), reinterpret_cast<HWND>(lParam)});
        return 0;
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // The font is read before anything is drawn; the DrawTextW below uses that same font.
        record.drawItems.push_back({*item, static_cast<HFONT>(GetCurrentObject(item->hDC, OBJ_FONT))});
        // Something to see in the snapshot: a frame and the state as text.
        HBRUSH fill = CreateSolidBrush((item->itemState & ODS_SELECTED) ? RGB(0, 0, 128) : RGB(0, 128, 128));
        FillRect(item->hDC, &item->rcItem, fill);
        DeleteObject(fill);
        SetTextColor(item->hDC, RGB(255, 255, 255));
        SetBkMode(item->hDC, TRANSPARENT);
        // For example, a selected, focused item reads "owner-drawn selected focus".
        std::u16string text = u"owner-drawn";
        if (item->itemState & ODS_SELECTED)
            text += u" selected";
        if (item->itemState & ODS_FOCUS)
            text += u" focus";
        if (item->itemState & ODS_DISABLED)
            text += u" disabled";
        RECT r = item->rcItem;
        DrawTextW(item->hDC, text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        return TRUE;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        record.colourMessages.push_back(message);
        // CLR_INVALID means the text colour is left as the control set it.
        if (record.answerTextColour != CLR_INVALID)
            SetTextColor(reinterpret_cast<HDC>(wParam), record.answerTextColour);
        // The brush belongs to the test and is returned unchanged; without one the default
        // procedure answers.
        if (record.answerBrush)
            return reinterpret_cast<LRESULT>(record.answerBrush);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN:
        // Only clicks on the parent's own client area arrive here; the signed macros keep negative
        // coordinates.
        record.clicks.push_back(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace

ParentRecord& Record() { return record; }

HWND MakeParent(int width, int height)
{
    // The class is registered by StartStandardControls, which must have run first; the pump lets
    // the new window paint before it is returned.
    HWND parent = CreateWindowExW(0, u"ControlTestParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
        nullptr, nullptr, nullptr);
    platform::ui::TestDriver::PumpUntilIdle();
    return parent;
}

HWND MakeControl(const char16_t* className, const char16_t* text, DWORD style, HWND parent, RECT r, int id,
    DWORD exStyle)
{
    // WS_CHILD is added so callers need not pass it.
    HWND control = CreateWindowExW(exStyle, className, text, style | WS_CHILD, r.left, r.top, r.right - r.left,
        r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    // FALSE: the font is set without a redraw.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(DialogFont()), FALSE);
    return control;
}

HFONT DialogFont()
{
    // Created once on the first call and kept for the whole run. A height of -11 asks for an
    // 11-pixel character height, which is 8 points at 96 dpi (8 × 96 / 72 ≈ 10.7).
    static HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"MS Sans Serif");
    return font;
}

TEXTMETRICW DialogFontMetrics()
{
    TEXTMETRICW metrics{};
    // A memory DC is used only to measure; the old font is selected back before the DC is deleted.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, DialogFont());
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    DeleteDC(dc);
    return metrics;
}

std::vector<WORD> CodesFrom(HWND control)
{
    std::vector<WORD> codes;
    for (const Notification& n : record.notifications)
        if (n.control == control)
            codes.push_back(n.code);
    return codes;
}

std::shared_ptr<platform::ui::DibSurface> Pixels(HWND hwnd)
{
    // The pump lets pending painting land on the surface before it is read.
    platform::ui::TestDriver::PumpUntilIdle();
    return platform::ui::WindowImage(hwnd);
}

COLORREF PixelAt(const platform::ui::DibSurface& image, int x, int y)
{
    // The top byte is dropped so only the 24 colour bits are converted and compared.
    return platform::ui::ColorFromPixel(image.At(x, y) & 0xFFFFFF);
}

int CountColour(const platform::ui::DibSurface& image, COLORREF colour, RECT area)
{
    // Right and bottom are exclusive, and points outside the image are skipped: an area of {0, 0,
    // 4, 2} visits 8 pixels.
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (image.Contains(x, y) && PixelAt(image, x, y) == colour)
                ++count;
    return count;
}


// The list parent.
namespace {
// Guards notices, answers and pendingAnswer.
std::mutex lock; // guards what follows
std::vector<Notice> notices;
std::map<HWND, std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>> answers;
std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> pendingAnswer;

LRESULT ListParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The answer is copied out under the lock and called after it is released, so an answer that
    // sends messages re-entering this procedure cannot deadlock on the non-recursive mutex.
    std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> answer;
    {
        std::lock_guard guard(lock);
        if (message == WM_NCCREATE)
            answers[hwnd] = std::exchange(pendingAnswer, nullptr);
        if (auto it = answers.find(hwnd); it != answers.end())
            answer = it->second;
        if (message == WM_COMMAND)
            notices.push_back({message, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam), 0, 0, 0});
        if (message == WM_DRAWITEM) {
            auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            notices.push_back({message, static_cast<int>(d->CtlID), 0, d->hwndItem, d->itemID, d->itemAction, d->itemState});
        }
        if (message == WM_MEASUREITEM) {
            auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            // The height is recorded (in state) as the control asked, before any answer changes
            // it.
            notices.push_back({message, static_cast<int>(m->CtlID), 0, nullptr, m->itemID, 0, m->itemHeight});
        }
        if (message == WM_DELETEITEM) {
            auto* d = reinterpret_cast<DELETEITEMSTRUCT*>(lParam);
            // The item data is truncated into the state field.
            notices.push_back({message, static_cast<int>(d->CtlID), 0, d->hwndItem, d->itemID, 0, static_cast<UINT>(d->itemData)});
        }
        // The entry is dropped at WM_NCDESTROY, but the copy taken above still answers that
        // message.
        if (message == WM_NCDESTROY)
            answers.erase(hwnd);
    }
    // An answer returning std::nullopt passes the message on to the default procedure.
    if (answer)
        if (auto result = answer(hwnd, message, wParam, lParam))
            return *result;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
} // namespace

HWND MakeParent(RECT r, std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> answer)
{
    {
        std::lock_guard guard(lock);
        // Set before CreateWindowExW, whose WM_NCCREATE claims it for this window.
        pendingAnswer = std::move(answer);
    }
    HWND parent = CreateWindowExW(0, u"ListTestParent", u"Controls", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, r.left, r.top,
        r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(parent, nullptr);
    return parent;
}

HWND MakeControl(const char16_t* className, DWORD style, HWND parent, RECT r, int id, DWORD exStyle)
{
    // No text, and no font is sent; UseDialogFont does that separately.
    HWND hwnd = CreateWindowExW(exStyle, className, u"", style | WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top,
        parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    return hwnd;
}

void UseDialogFont(HWND control) { SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(DialogFont()), TRUE); }

std::vector<Notice> Notices()
{
    std::lock_guard guard(lock);
    // Returns a copy so callers can iterate without holding the lock.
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
    LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // LB_GETTEXTLEN returns a negative value (LB_ERR) for a bad index.
    if (length < 0)
        return u"<LB_ERR>";
    // One extra character holds the terminator: for "abc" the buffer holds 4 and is resized to 3.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::vector<std::u16string> ListTexts(HWND list)
{
    std::vector<std::u16string> texts;
    LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    // A negative count (LB_ERR) makes the loop run zero times.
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

void PressKeys(const std::vector<int>& keys)
{
    using platform::ui::TestDriver;
    // keys must not be empty. For {VK_CONTROL, 'A'}, Control is held, "A" is typed, then Control
    // is released.
    for (std::size_t k = 0; k + 1 < keys.size(); ++k)
        TestDriver::KeyDown(keys[k]);
    // Capital letters are typed as characters rather than pressed as keys.
    if (keys.back() >= 'A' && keys.back() <= 'Z')
        TestDriver::TypeText(std::u16string(1, static_cast<char16_t>(keys.back())));
    else
        TestDriver::PressKey(keys.back());
    for (std::size_t k = 0; k + 1 < keys.size(); ++k)
        TestDriver::KeyUp(keys[k]);
    TestDriver::PumpUntilIdle();
}

void SnapshotScreenArea(RECT area, const std::string& name)
{
    auto screen = platform::ui::ComposeScreen();
    // On failure the assertion returns from this function, so nothing is saved.
    ASSERT_TRUE(screen);
    platform::ui::DibSurface part(area.right - area.left, area.bottom - area.top);
    for (int y = 0; y < part.Height(); ++y)
        for (int x = 0; x < part.Width(); ++x)
            part.Row(y)[x] = screen->Contains(area.left + x, area.top + y) ? screen->At(area.left + x, area.top + y) & 0xFFFFFF : 0;
    std::filesystem::path folder = BRIMVALE_SNAPSHOT_DIR;
    std::filesystem::create_directories(folder);
    // Unlike SnapshotNow, no comparison with a reference is made.
    EXPECT_TRUE(platform::ui::SavePng(part, folder / (name + ".png"))) << name;
}

// Hosts and what every kind shares.
namespace {
// emplace_back on a deque keeps existing elements in place, so the pointers captured by earlier
// hosts' handlers stay valid until DestroyHosts clears it.
std::deque<Host> hosts; // stable addresses for the handlers that capture them
} // namespace

void DestroyHosts()
{
    // A test may already have destroyed a host's window; only live ones are destroyed before the
    // handlers' Host objects go away.
    for (Host& host : hosts)
        if (IsWindow(host.hwnd))
            DestroyWindow(host.hwnd);
    hosts.clear();
}

Host& MakeHost(DWORD style, RECT rect)
{
    Host& host = hosts.emplace_back();
    Host* h = &host;
    host.hwnd = uitest::Make(style, nullptr, rect, u"Controls", [h](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        switch (message) {
        case WM_HSCROLL:
        case WM_VSCROLL:
            // The low word is the scroll code and the high word the position.
            h->scrolls.push_back({message, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
            return 0;
        case WM_MEASUREITEM: {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            // Zero leaves the control's height; the record is taken after the override, so it
            // shows the height given.
            if (h->measureHeight)
                measure->itemHeight = h->measureHeight;
            h->measures.push_back(*measure);
            return TRUE;
        }
        case WM_DRAWITEM:
            h->drawItems.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
            // Recorded first, then handed to the test's drawing, if any.
            if (h->drawItem)
                h->drawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            // Every WM_NOTIFY code is kept, custom drawing included.
            h->notifyCodes.push_back(header->code);
            if (header->code == NM_CUSTOMDRAW) {
                // NMHDR is the first member of NMCUSTOMDRAW, so the header can be read as the
                // whole structure.
                auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(lParam);
                h->customDraws.push_back({draw->dwDrawStage, draw->dwItemSpec, draw->uItemState});
                return h->customDraw ? h->customDraw(*draw) : CDRF_DODEFAULT;
            }
            return h->notify ? h->notify(*header) : 0;
        }
        default:
            // Messages this handler does not answer are passed on.
            return std::nullopt;
        }
    });
    EXPECT_NE(host.hwnd, nullptr);
    return host;
}

HWND MakeControl(Host& host, LPCWSTR className, DWORD style, RECT r, int id, DWORD exStyle)
{
    // WS_CHILD and WS_VISIBLE are added, and the text is empty; no font is sent.
    HWND hwnd = CreateWindowExW(exStyle, className, u"", style | WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
        r.bottom - r.top, host.hwnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    return hwnd;
}

std::string Snapshot(HWND hwnd, const std::string& name)
{
    platform::ui::TestDriver::PumpUntilIdle();
    // The returned path is built the same way SnapshotNow builds it.
    SnapshotNow(hwnd, name);
    return (std::filesystem::path(BRIMVALE_SNAPSHOT_DIR) / (name + ".png")).string();
}

void SnapshotNow(HWND hwnd, const std::string& name)
{
    std::filesystem::path folder = BRIMVALE_SNAPSHOT_DIR;
    std::filesystem::create_directories(folder);
    std::filesystem::path file = folder / (name + ".png");
    EXPECT_TRUE(platform::ui::SnapshotWindow(hwnd, file)) << file;
    testsupport::CompareWithReferenceIfKept(file, "controls", name);
}

void ExpectSameAsReference(HWND hwnd, const std::string& name)
{
    Snapshot(hwnd, name);
    auto reference = std::filesystem::path(BRIMVALE_SOURCE_DIR) / "tests/controls/snapshots" / (name + ".png");
    // Only the exact value "1" allows a missing reference.
    const char* update = std::getenv("BRIMVALE_UPDATE_SNAPSHOTS");
    EXPECT_TRUE((update && std::string(update) == "1") || std::filesystem::exists(reference))
        << "no reference " << reference << " (BRIMVALE_UPDATE_SNAPSHOTS=1 writes it)";
}

COLORREF ClientPixel(HWND hwnd, int x, int y)
{
    // Reads through a window DC, which is released before returning.
    HDC dc = GetDC(hwnd);
    COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return colour;
}

HIMAGELIST MakeSquareImages(int size, int count)
{
    HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, count, 1);
    HDC dc = CreateCompatibleDC(nullptr);
    // The bitmap is one row of count squares: 16-pixel images × 3 give a 48 × 16 strip.
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, size * count, size);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, size * count, size};
    // Matches the mask colour passed to ImageList_AddMasked, so the ground around each square is
    // masked.
    HBRUSH mask = CreateSolidBrush(RGB(1, 2, 3));
    FillRect(dc, &all, mask);
    DeleteObject(mask);
    COLORREF colours[] = {RGB(255, 204, 0), RGB(0, 160, 0), RGB(0, 0, 200), RGB(200, 0, 0)};
    for (int i = 0; i < count; ++i) {
        // There is a 2-pixel margin: with size 16, image 1 covers {18, 2, 30, 14}. Colours repeat
        // every four images.
        RECT r{i * size + 2, 2, i * size + size - 2, size - 2};
        HBRUSH fill = CreateSolidBrush(colours[i % 4]);
        FillRect(dc, &r, fill);
        DeleteObject(fill);
        HBRUSH frame = CreateSolidBrush(RGB(0, 0, 0));
        FrameRect(dc, &r, frame);
        DeleteObject(frame);
    }
    // The bitmap is deselected and the DC deleted before the bitmap is added to the list.
    SelectObject(dc, old);
    DeleteDC(dc);
    ImageList_AddMasked(list, bitmap, RGB(1, 2, 3));
    DeleteObject(bitmap);
    return list;
}

void Start()
{
    platform::ui::InstallDrawing();
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS |
        ICC_TAB_CLASSES | ICC_DATE_CLASSES};
    // On failure the assertion returns from Start.
    ASSERT_TRUE(InitCommonControlsEx(&init));
}

void StartStandardControls()
{
    platform::ui::InstallDrawing();
    platform::ui::RegisterButtonClass();
    platform::ui::RegisterStaticClass();
    platform::ui::RegisterComboBoxClass(); // the list box too
    for (const char16_t* name : {u"ListBox", u"ComboBox"}) {
        WNDCLASSEXW info{};
        info.cbSize = sizeof info;
        // Confirms that both list classes exist after the registrations above.
        ASSERT_TRUE(GetClassInfoExW(nullptr, name, &info));
    }
    // The parent classes are registered once per process, while the records below are emptied on
    // every call.
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEXW button{};
        button.cbSize = sizeof button;
        button.style = CS_DBLCLKS;
        button.lpfnWndProc = ButtonParentProc;
        // A system colour index plus one serves as the class background brush.
        button.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
        button.lpszClassName = u"ControlTestParent";
        RegisterClassExW(&button);
        WNDCLASSEXW list{};
        list.cbSize = sizeof list;
        list.lpfnWndProc = ListParentProc;
        list.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        list.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
        list.lpszClassName = u"ListTestParent";
        RegisterClassExW(&list);
    });
    // Clears the previous test's reports along with its answer brush and text colour; the brush
    // itself is not deleted here.
    record = ParentRecord{};
    ClearNotices();
}

} // namespace controlstest
