#pragma once
// What every standard and common control shares: registration of their window classes, the
// library's version, the notification header, the common styles and custom drawing, with
// Windows' values. Each control's own records, styles, messages and notifications are in its
// <Control>Codes.h beside it; Controls.h includes them all.

#include "platform/base/ModuleTable.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/user/DialogCodes.h"
#include "platform/user/UserTypes.h"
#include "platform/user/OwnerDraw.h"

// Registration. InitCommonControlsEx registers the classes its flags name (each class once);
// the Register...Class calls do one class each and report whether it is registered.
struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};
using LPINITCOMMONCONTROLSEX = INITCOMMONCONTROLSEX*;
constexpr DWORD ICC_LISTVIEW_CLASSES = 0x00000001;
constexpr DWORD ICC_TREEVIEW_CLASSES = 0x00000002;
constexpr DWORD ICC_BAR_CLASSES = 0x00000004; // toolbar, status bar, trackbar, tooltips
constexpr DWORD ICC_TAB_CLASSES = 0x00000008;
constexpr DWORD ICC_UPDOWN_CLASS = 0x00000010;
constexpr DWORD ICC_PROGRESS_CLASS = 0x00000020;
constexpr DWORD ICC_HOTKEY_CLASS = 0x00000040;
constexpr DWORD ICC_ANIMATE_CLASS = 0x00000080;
constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;
constexpr DWORD ICC_DATE_CLASSES = 0x00000100;
constexpr DWORD ICC_USEREX_CLASSES = 0x00000200;
constexpr DWORD ICC_COOL_CLASSES = 0x00000400;
constexpr DWORD ICC_INTERNET_CLASSES = 0x00000800;
constexpr DWORD ICC_PAGESCROLLER_CLASS = 0x00001000;
constexpr DWORD ICC_NATIVEFNTCTL_CLASS = 0x00002000;
constexpr DWORD ICC_STANDARD_CLASSES = 0x00004000;
constexpr DWORD ICC_LINK_CLASS = 0x00008000;

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);
void InitCommonControls();

namespace platform::ui {
bool RegisterProgressClass();
bool RegisterStatusBarClass();
bool RegisterTrackbarClass();
bool RegisterTooltipsClass();
bool RegisterTreeViewClass();
bool RegisterHeaderClass();
bool RegisterListViewClass();
} // namespace platform::ui

// The library's version record, filled by its export "DllGetVersion" (reached through
// GetProcAddress on "comctl32.dll"); 20 bytes.
struct DLLVERSIONINFO {
    DWORD cbSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformID;
};
constexpr DWORD DLLVER_PLATFORM_WINDOWS = 0x00000001;
constexpr DWORD DLLVER_PLATFORM_NT = 0x00000002;
using DLLGETVERSIONPROC = HRESULT (*)(DLLVERSIONINFO*);
HRESULT DllGetVersion(DLLVERSIONINFO* info);

// Notifications (WM_NOTIFY) start with this header.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
using LPNMHDR = NMHDR*;
constexpr UINT NM_FIRST = 0U;
constexpr UINT NM_OUTOFMEMORY = NM_FIRST - 1;
constexpr UINT NM_CLICK = NM_FIRST - 2;
constexpr UINT NM_DBLCLK = NM_FIRST - 3;
constexpr UINT NM_RETURN = NM_FIRST - 4;
constexpr UINT NM_RCLICK = NM_FIRST - 5;
constexpr UINT NM_RDBLCLK = NM_FIRST - 6;
constexpr UINT NM_SETFOCUS = NM_FIRST - 7;
constexpr UINT NM_KILLFOCUS = NM_FIRST - 8;
constexpr UINT NM_CUSTOMDRAW = NM_FIRST - 12;
constexpr UINT NM_HOVER = NM_FIRST - 13;
constexpr UINT NM_RELEASEDCAPTURE = NM_FIRST - 16;

// Styles every common control shares.
constexpr DWORD CCS_TOP = 0x00000001;
constexpr DWORD CCS_NOMOVEY = 0x00000002;
constexpr DWORD CCS_BOTTOM = 0x00000003;
constexpr DWORD CCS_NORESIZE = 0x00000004;
constexpr DWORD CCS_NOPARENTALIGN = 0x00000008;
constexpr DWORD CCS_ADJUSTABLE = 0x00000020;
constexpr DWORD CCS_NODIVIDER = 0x00000040;
constexpr DWORD CCS_VERT = 0x00000080;
constexpr UINT CCM_FIRST = 0x2000;
constexpr UINT CCM_SETBKCOLOR = CCM_FIRST + 1;

// Custom drawing (NM_CUSTOMDRAW): the stages a control reports and the answers it takes.
struct NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage;
    HDC hdc;
    RECT rc;
    DWORD_PTR dwItemSpec;
    UINT uItemState;
    LPARAM lItemlParam;
};
using LPNMCUSTOMDRAW = NMCUSTOMDRAW*;
constexpr DWORD CDDS_PREPAINT = 0x00000001;
constexpr DWORD CDDS_POSTPAINT = 0x00000002;
constexpr DWORD CDDS_PREERASE = 0x00000003;
constexpr DWORD CDDS_POSTERASE = 0x00000004;
constexpr DWORD CDDS_ITEM = 0x00010000;
constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
constexpr DWORD CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;
constexpr DWORD CDDS_SUBITEM = 0x00020000;
constexpr LRESULT CDRF_DODEFAULT = 0x00000000;
constexpr LRESULT CDRF_NEWFONT = 0x00000002;
constexpr LRESULT CDRF_SKIPDEFAULT = 0x00000004;
constexpr LRESULT CDRF_NOTIFYPOSTPAINT = 0x00000010;
constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x00000020;
constexpr LRESULT CDRF_NOTIFYSUBITEMDRAW = 0x00000020;
constexpr LRESULT CDRF_NOTIFYPOSTERASE = 0x00000040;
// Toolbar answers to an item's prepaint.
constexpr LRESULT TBCDRF_NOEDGES = 0x00010000;
constexpr LRESULT TBCDRF_HILITEHOTTRACK = 0x00020000;
constexpr LRESULT TBCDRF_NOOFFSET = 0x00040000;
constexpr LRESULT TBCDRF_NOMARK = 0x00080000;
constexpr LRESULT TBCDRF_NOETCHEDEFFECT = 0x00100000;
constexpr UINT CDIS_SELECTED = 0x0001;
constexpr UINT CDIS_GRAYED = 0x0002;
constexpr UINT CDIS_DISABLED = 0x0004;
constexpr UINT CDIS_CHECKED = 0x0008;
constexpr UINT CDIS_FOCUS = 0x0010;
constexpr UINT CDIS_DEFAULT = 0x0020;
constexpr UINT CDIS_HOT = 0x0040;
constexpr UINT CDIS_MARKED = 0x0080;
constexpr UINT CDIS_INDETERMINATE = 0x0100;


// The standard controls, registered one class each (a second registration does nothing). The
// button and static codes the dialog manager sends itself come from DialogCodes.h.
namespace platform::ui {
// "Button": push, default push, check box, 3-state, radio, group box and owner-drawn buttons.
void RegisterButtonClass();
// "Static": text, images, frames and etched lines.
void RegisterStaticClass();
// Makes MessageBoxW show a real box (a modal dialog with its icon and buttons) when no test script
// answers it. Called once at start by whatever shows boxes to a person.
void UseDialogMessageBoxes();
} // namespace platform::ui


// The standard controls.
namespace platform::ui {
// "Edit": single- and multi-line text fields.
bool RegisterEditClass();
// "ScrollBar": a scroll bar as a child window (the window's own bars are in platform/user).
bool RegisterScrollBarClass();
} // namespace platform::ui

// The standard list controls.
namespace platform::ui {
// "ListBox": single, multiple and extended selection, owner-drawn fixed or variable items; the
// list a combo box drops down is the same control, as "ComboLBox".
bool RegisterListBoxClass();
// "ComboBox": simple, drop-down and drop-down list (registers the list box too).
bool RegisterComboBoxClass();
} // namespace platform::ui

namespace platform::ui {
bool RegisterToolbarClass();
} // namespace platform::ui
namespace platform::ui {
bool RegisterUpDownClass();
bool RegisterTabControlClass();
bool RegisterDateTimePickerClass();
} // namespace platform::ui

// Messages every control may send its parent or answer.
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT WM_UNDO = 0x0304;
