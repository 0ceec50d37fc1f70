/*
 * Builds owner-drawn popup menus whose items point back at records the menu owns, and hands their
 * measuring and painting to a menu skin. Append keeps each record in m_items and gives its address
 * to the system as the item data, which MeasureItem and DrawItem read back. The widths of all
 * labels are measured once in the menu font and shared by every item. TrackPopupMenu sets the
 * thread's tracked menu and a CBT hook for the length of the modal loop, so each popup-menu window
 * created meanwhile is subclassed to PopupProc and routed to the skin. The hook, the tracked menu
 * and the map of earlier procedures are per thread.
 */
#include "toolkit/BitmapMenu.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "platform/base/EnvironmentProfile.h"
#include "platform/framework/DC.h"
#include "platform/framework/Wnd.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/SystemFonts.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/DefWindowProc.h"
#include "platform/user/Hooks.h"
#include "platform/user/Menus.h"
#include "platform/user/User.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowData.h"
#include "platform/user/WindowDC.h"
#include "toolkit/ElementSkin.h"
#include "toolkit/MenuSkins.h"

IMPLEMENT_DYNAMIC(CTkBitmapMenu, CMenu)

namespace {

// The menu tracked on this thread, its creation hook and the popups it subclassed (a window
// belongs to its thread, so none of this is shared).
thread_local CTkBitmapMenu* trackedMenu = nullptr;
thread_local HHOOK creationHook = nullptr;

// Maps each subclassed popup to the procedure it had before PopupProc took over; as a
// function-local, the map is built on first use in each thread.
std::unordered_map<HWND, WNDPROC>& PreviousProcs()
{
    thread_local std::unordered_map<HWND, WNDPROC> procs;
    return procs;
}

LRESULT PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The skin is looked up on each message, so a popup still receiving messages after tracking
    // has ended (trackedMenu null) falls back to its earlier procedure.
    CTkMenuSkin* skin = trackedMenu ? trackedMenu->GetMenuSkin() : nullptr;
    LRESULT result = skin ? skin->PopupWindowProc(hwnd, message, wParam, lParam)
                          : CTkBitmapMenu::CallPreviousProc(hwnd, message, wParam, lParam);
    // The entry is erased only after the message is passed on, so the earlier procedure is still
    // found while it handles WM_NCDESTROY; the map then holds only live popups.
    if (message == WM_NCDESTROY)
        PreviousProcs().erase(hwnd);
    return result;
}

LRESULT CreationHook(int code, WPARAM wParam, LPARAM lParam)
{
    // Runs for each window created on the thread while a menu is tracked; only windows whose class
    // name equals POPUPMENU_CLASS are subclassed, and others pass through untouched.
    if (code == HCBT_CREATEWND && trackedMenu) {
        auto hwnd = reinterpret_cast<HWND>(wParam);
        WCHAR name[16] = {};
        // The name is read into a 16-character buffer, so a longer class name comes back cut and
        // fails the comparison.
        int length = ::GetClassNameW(hwnd, name, 16);
        if (length > 0 && std::u16string_view(name, static_cast<std::size_t>(length)) == POPUPMENU_CLASS) {
            auto previous = reinterpret_cast<WNDPROC>(
                ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PopupProc)));
            PreviousProcs()[hwnd] = previous;
        }
    }
    // The hook chain is continued for every window, subclassed or not.
    return ::CallNextHookEx(creationHook, code, wParam, lParam);
}

// Characters of a label measured at most: the rest is cut.
constexpr int LongestText = 510;

} // namespace

CTkBitmapMenu::CTkBitmapMenu() = default;

CTkBitmapMenu::~CTkBitmapMenu()
{
    // A menu destroyed while tracked must not leave the thread pointing at freed memory.
    if (trackedMenu == this)
        trackedMenu = nullptr;
    DestroyMenu();
}

BOOL CTkBitmapMenu::Append(UINT flags, UINT_PTR id, Item item)
{
    if (!m_hMenu && !CreatePopupMenu())
        return FALSE;
    // Each record is heap-held, so its address, given to the system as item data, stays fixed when
    // m_items grows.
    m_items.push_back(std::make_unique<Item>(std::move(item)));
    // New text can be wider, so the shared widths are measured again before the next measure or
    // draw.
    m_measured = false;
    // The item's data is its record here; the text stays readable to the system as well.
    BOOL done = ::AppendMenuW(m_hMenu, flags | MF_OWNERDRAW, id, reinterpret_cast<LPCWSTR>(m_items.back().get()));
    // On failure the record is dropped, so m_items keeps one entry per menu item and GetItem
    // positions stay in step.
    if (!done)
        m_items.pop_back();
    return done;
}

BOOL CTkBitmapMenu::AppendItem(UINT id, LPCWSTR text, int image, UINT look, UINT flags)
{
    Item item;
    item.text = text ? text : u"";
    item.image = image;
    // Only these three look bits and three state flags pass through; anything else the caller
    // gives is dropped.
    item.look = look & (TKMS_RARE | TKMS_RULEABOVE | TKMS_RULEBELOW);
    return Append(flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED), id, std::move(item));
}

BOOL CTkBitmapMenu::AppendCheckItem(UINT id, LPCWSTR text, int checkImage, BOOL checked)
{
    Item item;
    item.text = text ? text : u"";
    item.image = checkImage;
    // The image then shows only while the item is checked (see DrawItem).
    item.checkImage = TRUE;
    return Append(checked ? MF_CHECKED : 0, id, std::move(item));
}

BOOL CTkBitmapMenu::AppendSeparator()
{
    Item item;
    item.separator = true;
    return Append(MF_SEPARATOR, 0, std::move(item));
}

BOOL CTkBitmapMenu::AppendPopup(CTkBitmapMenu& popup, LPCWSTR text, int image)
{
    if (!popup.m_hMenu && !popup.CreatePopupMenu())
        return FALSE;
    Item item;
    item.text = text ? text : u"";
    item.image = image;
    // With MF_POPUP the id slot carries the submenu's handle, which is why the submenu must have
    // one first.
    return Append(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.m_hMenu), std::move(item));
}

BOOL CTkBitmapMenu::AppendExpandItem(UINT id)
{
    Item item;
    item.expand = true;
    return Append(0, id, std::move(item));
}

BOOL CTkBitmapMenu::AppendGlyphItem(UINT id, LPCWSTR text)
{
    Item item;
    item.text = text ? text : u"";
    item.glyph = true;
    return Append(0, id, std::move(item));
}

const CTkBitmapMenu::Item* CTkBitmapMenu::GetItem(int position) const
{
    // Positions count in append order; any position out of range, negative included, gives null.
    return position >= 0 && position < static_cast<int>(m_items.size()) ? m_items[static_cast<std::size_t>(position)].get()
                                                                         : nullptr;
}

TkPopupRecord* CTkBitmapMenu::FindPopupRecord(HWND popup)
{
    for (TkPopupRecord& record : m_record.popups)
        if (record.hwnd == popup)
            return &record;
    return nullptr;
}

void CTkBitmapMenu::AddPopupRecord(HWND popup)
{
    // A window is recorded once; new ones go to the front.
    if (!FindPopupRecord(popup))
        m_record.popups.push_front(TkPopupRecord{popup, {}, false});
}

void CTkBitmapMenu::RemovePopupRecord(HWND popup)
{
    m_record.popups.remove_if([popup](const TkPopupRecord& record) { return record.hwnd == popup; });
}

CTkMenuSkin* CTkBitmapMenu::GetMenuSkin() { return TkGetElementSkin(&CTkSkin::GetMenuSkin, OwnSkin); }

BOOL CTkBitmapMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* button)
{
    // One menu at a time per thread, as the system tracks them.
    if (trackedMenu || !m_hMenu)
        return FALSE;
    // The button rectangle stays in the record for the skin while tracking and is cleared
    // afterwards.
    m_record.buttonRect = button ? *button : RECT{};
    m_record.popups.clear();
    trackedMenu = this;
    // The hook is installed before TrackPopupMenuEx because its modal loop creates the popup
    // windows that CreationHook subclasses.
    creationHook = ::SetWindowsHookExW(WH_CBT, &CreationHook, nullptr, ::GetCurrentThreadId());
    TPMPARAMS params{};
    params.cbSize = sizeof params;
    if (button)
        params.rcExclude = *button;
    // The exclude rectangle is passed only with a button, so the system places the popup to keep
    // that area clear.
    BOOL result = ::TrackPopupMenuEx(m_hMenu, flags, x, y, owner ? owner->GetSafeHwnd() : nullptr, button ? &params : nullptr);
    ::UnhookWindowsHookEx(creationHook);
    creationHook = nullptr;
    trackedMenu = nullptr;
    m_record.popups.clear();
    m_record.buttonRect = RECT{};
    return result;
}

CTkBitmapMenu* CTkBitmapMenu::GetTrackedMenu() { return trackedMenu; }

LRESULT CTkBitmapMenu::CallPreviousProc(HWND popup, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto it = PreviousProcs().find(popup);
    // A popup never recorded, or one whose earlier procedure was null, gets the default window
    // procedure.
    if (it == PreviousProcs().end() || !it->second)
        return ::DefWindowProcW(popup, message, wParam, lParam);
    return ::CallWindowProcW(it->second, popup, message, wParam, lParam);
}

// Entries leave the map on WM_NCDESTROY, so once every subclassed popup is gone this is 0.
std::size_t CTkBitmapMenu::SubclassedPopupCount() { return PreviousProcs().size(); }

void CTkBitmapMenu::MeasureTexts()
{
    // Text is measured in the system's menu font on a memory DC compatible with the screen; font
    // and DC are freed before returning.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    HFONT font = ::CreateFontIndirectW(&metrics.lfMenuFont);
    HGDIOBJ old = ::SelectObject(dc, font);
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    m_record.textHeight = tm.tmHeight;
    m_record.widestText = 0;
    m_record.widestAccelerator = 0;
    // The icon width changes only when an image list reports a positive width; otherwise the
    // record's earlier value stays.
    if (m_images) {
        int cx = 0, cy = 0;
        if (ImageList_GetIconSize(m_images, &cx, &cy) && cx > 0)
            m_record.iconWidth = cx;
    }
    auto width = [dc](LPCWSTR text, int count, UINT format) {
        RECT rect{0, 0, 0, 0};
        ::DrawTextW(dc, text, std::min(count, LongestText), &rect, format | DT_CALCRECT | DT_SINGLELINE);
        return static_cast<int>(rect.right - rect.left);
    };
    for (const auto& item : m_items) {
        // Separators and the expand arrow have no text to measure.
        if (item->separator || item->expand)
            continue;
        LPCWSTR text = item->text.GetString();
        int length = item->text.GetLength(), label = 0;
        // Example: for "&Open\tCtrl+O" (12 characters) the label stops at 5 and the accelerator is
        // the 6 characters after the tab. The label is measured with prefix handling so & adds no
        // width; the accelerator with DT_NOPREFIX, so an & in it is measured as drawn.
        while (label < length && text[label] != u'\t')
            ++label;
        m_record.widestText = std::max(m_record.widestText, width(text, label, 0));
        // With no tab, or a tab as the last character, no accelerator width is taken.
        if (label + 1 < length)
            m_record.widestAccelerator =
                std::max(m_record.widestAccelerator, width(text + label + 1, length - label - 1, DT_NOPREFIX));
    }
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    ::DeleteDC(dc);
    m_measured = true;
}

void CTkBitmapMenu::MeasureItem(LPMEASUREITEMSTRUCT measure)
{
    // The item data is the Item pointer Append gave the system; without it or the skin's metrics
    // the measure is left as the system filled it.
    auto* item = measure ? reinterpret_cast<Item*>(measure->itemData) : nullptr;
    CTkMenuSkin* skin = GetMenuSkin();
    // m is the skin's metrics array, read by index as they stand.
    const int* m = skin ? skin->GetMetrics() : nullptr;
    if (!item || !m)
        return;
    if (!m_measured)
        MeasureTexts();
    if (item->separator) {
        // Separators take m[7] as their height and ask for no width.
        measure->itemHeight = static_cast<UINT>(m[7]);
        measure->itemWidth = 0;
        return;
    }
    int icon = std::max(0, m_record.iconWidth);
    // Every text item gets the same height and, since the width is built from the widest label and
    // accelerator, the same width.
    measure->itemHeight = static_cast<UINT>(std::max(icon, m_record.textHeight) + m[6] + 2);
    int textLeft = m[0] + icon + m[2];
    int width = textLeft + m_record.widestText + m[3] + m_record.widestAccelerator + m[4] + m[9];
    // A label wider than the screen is cut, not a popup off the screen.
    int screen = platform::ui::ScreenSize().cx;
    // Example: a width of 1300 on a 1280-pixel screen cuts widestText by 20 and width to 1280; the
    // cut stays in m_record, so later items and drawing use it too.
    if (width > screen) {
        m_record.widestText = std::max(0, m_record.widestText - (width - screen));
        width = screen;
    }
    // The system adds the room of a check mark to what the owner asks for.
    measure->itemWidth = static_cast<UINT>(std::max(0, width - (::GetSystemMetrics(SM_CXMENUCHECK) - 1)));
}

void CTkBitmapMenu::DrawItem(LPDRAWITEMSTRUCT draw)
{
    auto* item = draw ? reinterpret_cast<Item*>(draw->itemData) : nullptr;
    CTkMenuSkin* skin = GetMenuSkin();
    // Nothing is drawn without the item record, a skin or a DC.
    if (!item || !skin || !draw->hDC)
        return;
    if (!m_measured)
        MeasureTexts();
    CDC dc;
    // The DC belongs to the system: it is attached only for the skin's calls and detached on every
    // return path.
    dc.Attach(draw->hDC);
    RECT rect = draw->rcItem;
    if (item->separator) {
        skin->DrawSeparator(&dc, rect, m_record);
        dc.Detach();
        return;
    }
    // The state combines the item's own look bits with the system's selected, disabled and checked
    // states.
    UINT state = item->look;
    if (draw->itemState & ODS_SELECTED)
        state |= TKMS_SELECTED;
    if (draw->itemState & (ODS_GRAYED | ODS_DISABLED))
        state |= TKMS_DISABLED;
    if (draw->itemState & ODS_CHECKED)
        state |= TKMS_CHECKED;
    TkMenuItemLayout layout;
    skin->LayoutItem(rect, layout, m_record);
    // Example: an unchecked item from AppendCheckItem shows neither image nor frame; once checked
    // it shows both.
    bool hasImage = m_images && item->image >= 0 && item->image < ImageList_GetImageCount(m_images)
                    && (!item->checkImage || (state & TKMS_CHECKED));
    // The background goes down first; arrow, frame, image and text are drawn over it.
    skin->DrawItemBackground(&dc, state, rect, layout.text, layout.image, m_record);
    // The expand item shows only its arrow, with no frame, image or text.
    if (item->expand) {
        skin->DrawExpandArrow(&dc, rect, state);
        dc.Detach();
        return;
    }
    // A frame stands for a check mark or around an image, never around nothing.
    if (hasImage || (state & TKMS_CHECKED))
        skin->DrawCheckFrame(&dc, state, rect, layout.check);
    if (hasImage)
        skin->DrawItemImage(&dc, state, TkMenuItemImage{m_images, item->image, item->checkImage, item->selectedImage},
            layout.image);
    // The text is cut at the item's right edge, however long it is.
    int saved = ::SaveDC(draw->hDC);
    ::IntersectClipRect(draw->hDC, rect.left, rect.top, rect.right, rect.bottom);
    // Glyph items go to the skin's glyph drawing with the same text and rectangles as plain text.
    if (item->glyph)
        skin->DrawItemGlyph(&dc, state, item->text, layout.text, layout.accelerator);
    else
        skin->DrawItemText(&dc, state, item->text, layout.text, layout.accelerator);
    ::RestoreDC(draw->hDC, saved);
    dc.Detach();
}
