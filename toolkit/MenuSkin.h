#pragma once
// The element-skin interface for owner-drawn popup menus: the item parts (background, check
// frame, image, text, separator, customisation marks), the item layout and its metrics, and
// for the Office looks the popup window's frame. The base draws nothing.

#include <list>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/user/UserTypes.h"

class CDC;
class CTkMenuBarButtonWnd;

// Item state bits handed to the drawing operations.
constexpr UINT TKMS_SELECTED = 0x0001;
constexpr UINT TKMS_DISABLED = 0x0004;
constexpr UINT TKMS_CHECKED = 0x0008;
constexpr UINT TKMS_RARE = 0x1000;       // a rarely used item, shown lighter
constexpr UINT TKMS_RULEABOVE = 0x2000;
constexpr UINT TKMS_RULEBELOW = 0x4000;

// An item's image: the image stands for the check mark when checkImage is set.
struct TkMenuItemImage {
    HIMAGELIST images = nullptr;
    int index = -1;
    BOOL checkImage = FALSE;
    int selectedIndex = -1; // -1: the same as index
};

// One open popup-menu window of a tracked menu, and the screen pixels its shadow darkens: read
// once at its first paint, so that later paints darken the same background.
struct TkPopupRecord {
    HWND hwnd = nullptr;
    std::vector<COLORREF> pixels; // grown in steps of 1024
    bool saved = false;
};

// What the menu being drawn tells its skin.
struct TkMenuRecord {
    int iconWidth = 16;
    int textHeight = 16;
    int widestText = 0;
    int widestAccelerator = 0;
    RECT buttonRect{}; // of the menu-bar button that opened it, in screen coordinates
    std::list<TkPopupRecord> popups; // the newest first
};

// The rectangles LayoutItem gives an item.
struct TkMenuItemLayout {
    RECT image{};
    RECT check{};
    RECT text{};
    RECT accelerator{};
};

class CTkMenuSkin {
public:
    static constexpr int MetricCount = 10;

    CTkMenuSkin() = default;
    virtual ~CTkMenuSkin() = default;
    CTkMenuSkin(const CTkMenuSkin&) = delete;
    CTkMenuSkin& operator=(const CTkMenuSkin&) = delete;

    virtual void DrawItemBackground(CDC*, UINT, const RECT&, const RECT&, const RECT&, const TkMenuRecord&) { }
    virtual void DrawCheckFrame(CDC*, UINT, const RECT&, const RECT&) { }
    virtual void DrawItemImage(CDC*, UINT, const TkMenuItemImage&, const RECT&) { }
    virtual void DrawItemText(CDC*, UINT, LPCWSTR, const RECT&, const RECT&) { }
    virtual void DrawSeparator(CDC*, const RECT&, const TkMenuRecord&) { }
    virtual void DrawDragFrame(CDC*, const RECT&) { }
    // The same in every look: an outline 3 pixels high with bevelled ends, in the current pen.
    virtual void DrawInsertMark(CDC* dc, const RECT& rect, BOOL atTop);
    // An item shown as a glyph (a command of the menu itself rather than of the program).
    virtual void DrawItemGlyph(CDC*, UINT, LPCWSTR, const RECT&, const RECT&) { }
    virtual void DrawExpandArrow(CDC*, const RECT&, UINT) { }
    virtual const int* GetMetrics() const { return nullptr; }
    // The procedure of every popup-menu window while a CTkBitmapMenu is tracked; the base hands
    // each message to the window's previous procedure.
    virtual LRESULT PopupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The non-client area of a menu window.
    virtual void DrawMenuFrame(HWND) { }
    // The menu-bar button whose popup is open.
    virtual void DrawButtonFrame(CTkMenuBarButtonWnd*) { }
    virtual void HalveValue(int&) { }
    virtual void LayoutItem(const RECT&, TkMenuItemLayout&, const TkMenuRecord&) { }

protected:
    // The image of the record for the item's state, or -1 when nothing is to be drawn (no list,
    // an index past it, or a check image of an unchecked item).
    static int ImageFor(UINT state, const TkMenuItemImage& image);
    // The image as a single-colour shape in a brush (mono) or embossed as the system shows
    // disabled icons.
    static void DrawImageState(CDC* dc, const TkMenuItemImage& image, int index, int x, int y, HBRUSH brush, UINT how);
    // Label (up to the first tab, "&" underlining) and accelerator (right-aligned) in a colour.
    static void DrawTextParts(CDC* dc, LPCWSTR text, const RECT& textRect, const RECT& accelerator, COLORREF colour,
        bool embossed);
};
