#pragma once
// What the shortcut bar's look draws: group headers, item frames, backgrounds and (Office 2003)
// the title band. The skins read the bar and its item lists through two small views that the
// shortcut bar's windows implement, so the skins need nothing else of them.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "toolkit/Forward.h"

class CDC;
class CWnd;
struct DRAWITEMSTRUCT;

// The bar's styles the skins look at.
constexpr DWORD TKSB_BOLDEXPANDED = 0x0040;
constexpr DWORD TKSB_FLATHEADERS = 0x8000;

// One group of the bar, as its header is drawn.
struct TkShortcutGroupView {
    CString text;
    COLORREF backgroundColor = 0;
    COLORREF textColor = 0;
    HFONT font = nullptr; // null: the system's default GUI font
    HIMAGELIST images = nullptr;
    int image = -1;
    int expandedImage = -1;
};

// The shortcut bar as its skins see it; indexes are group positions, -1 for none.
class CTkShortcutBarView {
public:
    virtual ~CTkShortcutBarView() = default;
    virtual DWORD GetBarStyle() const = 0;
    virtual BOOL GetGroup(int index, TkShortcutGroupView& group) const = 0;
    virtual int GetExpandedGroup() const = 0;
    virtual int GetHotGroup() const = 0;
    virtual int GetPressedGroup() const = 0;
    // The group being dragged, and the header it would be dropped on.
    virtual int GetDraggedGroup() const = 0;
    virtual int GetDropTargetGroup() const = 0;
    // While the bar drags a group every header is drawn flat.
    virtual BOOL IsInDragState() const = 0;
    virtual HWND GetBarWindow() const = 0;
};

// An item list of a group (a CTkSHBListCtrl), as its skins see it.
class CTkShortcutListView {
public:
    virtual ~CTkShortcutListView() = default;
    // Its group's background colour.
    virtual COLORREF GetListBackgroundColor() const = 0;
};

class CTkShortcutBarSkin {
public:
    static constexpr int SkinTypeClassic = 0;
    static constexpr int SkinTypeXP = 1;
    static constexpr int SkinType2003 = 2;
    static constexpr int SkinTypeBare = 3;

    CTkShortcutBarSkin() = default;
    virtual ~CTkShortcutBarSkin() = default;
    CTkShortcutBarSkin(const CTkShortcutBarSkin&) = delete;
    CTkShortcutBarSkin& operator=(const CTkShortcutBarSkin&) = delete;

    virtual COLORREF GetBackgroundColor() = 0;
    virtual COLORREF GetTextColor() = 0;
    virtual void DrawItemFrame(CDC* dc, const RECT& rect, BOOL hot, BOOL pressed, CTkShortcutListView* list) = 0;
    // `window` is the bar or one of its item lists (a CTkShortcutListView).
    virtual void FillBackground(CDC* dc, const RECT& rect, CWnd* window, BOOL useColour, COLORREF colour) = 0;
    // itemID is the group's index, rcItem its header.
    virtual void DrawGroupHeader(const DRAWITEMSTRUCT* item, CTkShortcutBarView* bar) = 0;
    virtual void Reserved() { }
    virtual int GetSkinType() { return SkinTypeBare; }
    virtual void DrawTitleBar(CTkShortcutBarView* bar, CDC* dc) { (void)bar, (void)dc; }

    // The bar animates a group's opening only when its skin allows it.
    BOOL AnimationAllowed = TRUE;
};

// The shades of a header or item frame: offset(colour; 64) and offset(colour; -128).
COLORREF TkShortcutLightShade(COLORREF colour);
COLORREF TkShortcutDarkShade(COLORREF colour);
// The drop mark's colour over a header colour: red, or blue over a colour near red.
COLORREF TkShortcutDropMarkColor(COLORREF header);
// A bold face's weight: weight + 300 (400 when unset), at most 1000.
LONG TkShortcutBoldWeight(LONG weight);
