/*
 * Builds message-map entries for window messages as brace-initialised rows of six fields: message,
 * notification code, first and last control id, a signature tag and the handler as a member
 * pointer. Each macro first casts the handler to the exact shape for its message, so a handler
 * with the wrong parameters fails to compile. It then widens the handler to a CCmdTarget member
 * pointer, so every row stores one handler type. The shapes in platform::shapes and the tags in
 * AfxWndSig are paired by name through the entry macro. Each macro ends with a comma, so entries
 * are written one after another inside a map.
 */
#pragma once
// Message-map entries for window messages: each ON_WM_* entry names the handler of the usual name
// (OnCreate for WM_CREATE, ...) and the shape its arguments are cracked into; ON_MESSAGE takes the
// raw parameters. Control notifications (ON_CONTROL and the BN/CBN/LBN/EN shortcuts), WM_NOTIFY
// (ON_NOTIFY) and the reflected forms a control handles itself (_REFLECT; _REFLECT_EX answers
// whether the parent should still get the notification) go through OnCmdMsg.

#include "platform/framework/FrameworkMessages.h"
#include "platform/framework/MessageMap.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/UserTypes.h"

// Only pointers and by-value CPoint appear in function types here, so forward declarations are
// enough.
class CDC;
class CMenu;
class CPoint;
class CScrollBar;
class CWnd;
struct NMHDR;
// HDROP is spelled as a pointer to an incomplete struct so that DropFiles can name it without the
// header that defines it.
struct HDROP__;
using HDROP = HDROP__*;
using LPCREATESTRUCT = CREATESTRUCTW*;

namespace platform::shapes {
using Message = LRESULT(WPARAM, LPARAM);
using Create = int(LPCREATESTRUCT);
using Void = void();
using Size = void(UINT, int, int);
using Move = void(int, int);
using EraseBackground = BOOL(CDC*);
using Timer = void(UINT_PTR);
using Mouse = void(UINT, CPoint);
using Key = void(UINT, UINT, UINT);
using Focus = void(CWnd*);
using ContextMenu = void(CWnd*, CPoint);
using DrawItem = void(int, LPDRAWITEMSTRUCT);
using MeasureItem = void(int, LPMEASUREITEMSTRUCT);
using CtlColor = HBRUSH(CDC*, CWnd*, UINT);
using SysCommand = void(UINT, LPARAM);
using InitMenuPopup = void(CMenu*, UINT, BOOL);
using MenuSelect = void(UINT, UINT, HMENU);
using MenuChar = LRESULT(UINT, UINT, CMenu*);
using CopyData = BOOL(CWnd*, COPYDATASTRUCT*);
using DropFiles = void(HDROP);
using MinMaxInfo = void(MINMAXINFO*);
using Sizing = void(UINT, LPRECT);
using HitTest = LRESULT(CPoint);
using SetCursor = BOOL(CWnd*, UINT, UINT);
using Scroll = void(UINT, UINT, CScrollBar*);
using ShowWindow = void(BOOL, UINT);
using Query = BOOL();
using Activate = void(UINT, CWnd*, BOOL);
using Enable = void(BOOL);
using ReflectDrawItem = void(LPDRAWITEMSTRUCT);
using ReflectMeasureItem = void(LPMEASUREITEMSTRUCT);
using ReflectCtlColor = HBRUSH(CDC*, UINT);
using ReflectScroll = void(UINT, UINT);
} // namespace platform::shapes

// The shapes by tag; the dispatcher (CWnd::OnWndMsg) cracks the parameters for each.
enum AfxWndSig : UINT_PTR {
    // Tags run consecutively from AfxSigWnd_First; inserting or moving one shifts the value of
    // every tag after it.
    AfxSig_Message = AfxSigWnd_First,
    AfxSig_Create,
    AfxSig_Void,
    AfxSig_Size,
    AfxSig_Move,
    AfxSig_EraseBackground,
    AfxSig_Timer,
    AfxSig_Mouse,
    AfxSig_Key,
    AfxSig_Focus,
    AfxSig_ContextMenu,
    AfxSig_DrawItem,
    AfxSig_MeasureItem,
    AfxSig_CtlColor,
    AfxSig_SysCommand,
    AfxSig_InitMenuPopup,
    AfxSig_MenuSelect,
    AfxSig_MenuChar,
    AfxSig_CopyData,
    AfxSig_DropFiles,
    AfxSig_MinMaxInfo,
    AfxSig_Sizing,
    AfxSig_HitTest,
    AfxSig_SetCursor,
    AfxSig_Scroll,
    AfxSig_ShowWindow,
    AfxSig_Query,
    AfxSig_Activate,
    AfxSig_Enable,
    AfxSig_ReflectDrawItem,
    AfxSig_ReflectMeasureItem,
    AfxSig_ReflectCtlColor,
    AfxSig_ReflectScroll,
};

// ThisClass must name the class whose map holds the entry. The inner cast rejects a member whose
// type is not exactly the shape, and the outer cast from a derived-class member pointer to a
// CCmdTarget one lets handlers of any derived class share a row type. Code and ids stay 0 for
// window messages.
#define BRIMVALE_WND_ENTRY(message, shape, memberFxn)                                             \
    {static_cast<UINT>(message), 0, 0, 0, AfxSig_##shape,                                          \
     platform::ToMessageHandler(static_cast<platform::shapes::shape CCmdTarget::*>(                \
         static_cast<platform::shapes::shape ThisClass::*>(memberFxn)))},

// The handler receives the raw wParam and lParam and returns an LRESULT.
#define ON_MESSAGE(message, memberFxn) BRIMVALE_WND_ENTRY(message, Message, memberFxn)
// The message slot holds the marker AfxRegisteredMessageEntry and the signature slot holds the
// variable's address, not its value. The number is therefore read at dispatch, after the variable
// has been filled at run time, and the variable must live as long as the map.
#define ON_REGISTERED_MESSAGE(registeredVariable, memberFxn)                                     \
    {AfxRegisteredMessageEntry, 0, 0, 0, reinterpret_cast<UINT_PTR>(&(registeredVariable)),         \
     platform::ToMessageHandler(static_cast<platform::shapes::Message CCmdTarget::*>(               \
         static_cast<platform::shapes::Message ThisClass::*>(memberFxn)))},

// Each ON_WM_ entry fixes the handler's name: the class must have a member of that name with the
// listed shape, or the entry does not compile.
#define ON_WM_CREATE() BRIMVALE_WND_ENTRY(WM_CREATE, Create, &ThisClass::OnCreate)
#define ON_WM_DESTROY() BRIMVALE_WND_ENTRY(WM_DESTROY, Void, &ThisClass::OnDestroy)
#define ON_WM_NCDESTROY() BRIMVALE_WND_ENTRY(WM_NCDESTROY, Void, &ThisClass::OnNcDestroy)
#define ON_WM_CLOSE() BRIMVALE_WND_ENTRY(WM_CLOSE, Void, &ThisClass::OnClose)
#define ON_WM_PAINT() BRIMVALE_WND_ENTRY(WM_PAINT, Void, &ThisClass::OnPaint)
#define ON_WM_SIZE() BRIMVALE_WND_ENTRY(WM_SIZE, Size, &ThisClass::OnSize)
#define ON_WM_MOVE() BRIMVALE_WND_ENTRY(WM_MOVE, Move, &ThisClass::OnMove)
#define ON_WM_ERASEBKGND() BRIMVALE_WND_ENTRY(WM_ERASEBKGND, EraseBackground, &ThisClass::OnEraseBkgnd)
#define ON_WM_TIMER() BRIMVALE_WND_ENTRY(WM_TIMER, Timer, &ThisClass::OnTimer)
// The button and move entries share the Mouse shape, a UINT and a CPoint.
#define ON_WM_MOUSEMOVE() BRIMVALE_WND_ENTRY(WM_MOUSEMOVE, Mouse, &ThisClass::OnMouseMove)
#define ON_WM_LBUTTONDOWN() BRIMVALE_WND_ENTRY(WM_LBUTTONDOWN, Mouse, &ThisClass::OnLButtonDown)
#define ON_WM_LBUTTONUP() BRIMVALE_WND_ENTRY(WM_LBUTTONUP, Mouse, &ThisClass::OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() BRIMVALE_WND_ENTRY(WM_LBUTTONDBLCLK, Mouse, &ThisClass::OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() BRIMVALE_WND_ENTRY(WM_RBUTTONDOWN, Mouse, &ThisClass::OnRButtonDown)
#define ON_WM_RBUTTONUP() BRIMVALE_WND_ENTRY(WM_RBUTTONUP, Mouse, &ThisClass::OnRButtonUp)
// Key-down, key-up and character entries share the Key shape of three UINTs.
#define ON_WM_KEYDOWN() BRIMVALE_WND_ENTRY(WM_KEYDOWN, Key, &ThisClass::OnKeyDown)
#define ON_WM_KEYUP() BRIMVALE_WND_ENTRY(WM_KEYUP, Key, &ThisClass::OnKeyUp)
#define ON_WM_CHAR() BRIMVALE_WND_ENTRY(WM_CHAR, Key, &ThisClass::OnChar)
#define ON_WM_SETFOCUS() BRIMVALE_WND_ENTRY(WM_SETFOCUS, Focus, &ThisClass::OnSetFocus)
#define ON_WM_KILLFOCUS() BRIMVALE_WND_ENTRY(WM_KILLFOCUS, Focus, &ThisClass::OnKillFocus)
#define ON_WM_CONTEXTMENU() BRIMVALE_WND_ENTRY(WM_CONTEXTMENU, ContextMenu, &ThisClass::OnContextMenu)
#define ON_WM_DRAWITEM() BRIMVALE_WND_ENTRY(WM_DRAWITEM, DrawItem, &ThisClass::OnDrawItem)
#define ON_WM_MEASUREITEM() BRIMVALE_WND_ENTRY(WM_MEASUREITEM, MeasureItem, &ThisClass::OnMeasureItem)
// Keyed on platform::afx::CtlColorLegacy instead of a system message, so it matches only messages
// delivered under that framework value; the reflected form below adds WM_REFLECT_BASE to the same
// value.
#define ON_WM_CTLCOLOR() BRIMVALE_WND_ENTRY(platform::afx::CtlColorLegacy, CtlColor, &ThisClass::OnCtlColor)
#define ON_WM_SYSCOMMAND() BRIMVALE_WND_ENTRY(WM_SYSCOMMAND, SysCommand, &ThisClass::OnSysCommand)
#define ON_WM_INITMENUPOPUP() BRIMVALE_WND_ENTRY(WM_INITMENUPOPUP, InitMenuPopup, &ThisClass::OnInitMenuPopup)
// Also keyed on a framework value, platform::afx::MenuSelect, rather than on a system message.
#define ON_WM_MENUSELECT() BRIMVALE_WND_ENTRY(platform::afx::MenuSelect, MenuSelect, &ThisClass::OnMenuSelect)
#define ON_WM_MENUCHAR() BRIMVALE_WND_ENTRY(WM_MENUCHAR, MenuChar, &ThisClass::OnMenuChar)
#define ON_WM_COPYDATA() BRIMVALE_WND_ENTRY(WM_COPYDATA, CopyData, &ThisClass::OnCopyData)
#define ON_WM_DROPFILES() BRIMVALE_WND_ENTRY(WM_DROPFILES, DropFiles, &ThisClass::OnDropFiles)
#define ON_WM_GETMINMAXINFO() BRIMVALE_WND_ENTRY(WM_GETMINMAXINFO, MinMaxInfo, &ThisClass::OnGetMinMaxInfo)
#define ON_WM_SIZING() BRIMVALE_WND_ENTRY(WM_SIZING, Sizing, &ThisClass::OnSizing)
#define ON_WM_NCHITTEST() BRIMVALE_WND_ENTRY(WM_NCHITTEST, HitTest, &ThisClass::OnNcHitTest)
#define ON_WM_SETCURSOR() BRIMVALE_WND_ENTRY(WM_SETCURSOR, SetCursor, &ThisClass::OnSetCursor)
// Horizontal and vertical scrolling share one shape, with the CScrollBar* as the third parameter.
#define ON_WM_HSCROLL() BRIMVALE_WND_ENTRY(WM_HSCROLL, Scroll, &ThisClass::OnHScroll)
#define ON_WM_VSCROLL() BRIMVALE_WND_ENTRY(WM_VSCROLL, Scroll, &ThisClass::OnVScroll)
#define ON_WM_SHOWWINDOW() BRIMVALE_WND_ENTRY(WM_SHOWWINDOW, ShowWindow, &ThisClass::OnShowWindow)
#define ON_WM_QUERYENDSESSION() BRIMVALE_WND_ENTRY(WM_QUERYENDSESSION, Query, &ThisClass::OnQueryEndSession)
#define ON_WM_ACTIVATE() BRIMVALE_WND_ENTRY(WM_ACTIVATE, Activate, &ThisClass::OnActivate)
#define ON_WM_ENABLE() BRIMVALE_WND_ENTRY(WM_ENABLE, Enable, &ThisClass::OnEnable)
#define ON_WM_CANCELMODE() BRIMVALE_WND_ENTRY(WM_CANCELMODE, Void, &ThisClass::OnCancelMode)
#define ON_WM_SYSCOLORCHANGE() BRIMVALE_WND_ENTRY(WM_SYSCOLORCHANGE, Void, &ThisClass::OnSysColorChange)
#define ON_WM_MOUSELEAVE() BRIMVALE_WND_ENTRY(WM_MOUSELEAVE, Void, &ThisClass::OnMouseLeave)

// Reflected owner drawing, colours and scrolling, handled by the control itself.
#define ON_WM_DRAWITEM_REFLECT() \
    BRIMVALE_WND_ENTRY(WM_REFLECT_BASE + WM_DRAWITEM, ReflectDrawItem, &ThisClass::DrawItem)
// Reflected entries add WM_REFLECT_BASE to the message. Their handlers have names without On and
// shapes without the control's id or window, since the control handling them is that window.
#define ON_WM_MEASUREITEM_REFLECT() \
    BRIMVALE_WND_ENTRY(WM_REFLECT_BASE + WM_MEASUREITEM, ReflectMeasureItem, &ThisClass::MeasureItem)
// ReflectCtlColor drops CtlColor's CWnd* and keeps the DC and the UINT.
#define ON_WM_CTLCOLOR_REFLECT() \
    BRIMVALE_WND_ENTRY(WM_REFLECT_BASE + platform::afx::CtlColorLegacy, ReflectCtlColor, &ThisClass::CtlColor)
// ReflectScroll drops the CScrollBar* of the Scroll shape.
#define ON_WM_HSCROLL_REFLECT() BRIMVALE_WND_ENTRY(WM_REFLECT_BASE + WM_HSCROLL, ReflectScroll, &ThisClass::HScroll)
#define ON_WM_VSCROLL_REFLECT() BRIMVALE_WND_ENTRY(WM_REFLECT_BASE + WM_VSCROLL, ReflectScroll, &ThisClass::VScroll)

// Control notifications through WM_COMMAND. The notification codes are the controls' own.
#define ON_CONTROL(code, id, memberFxn)                                                            \
    {WM_COMMAND, static_cast<UINT>(static_cast<WORD>(code)), static_cast<UINT>(id), static_cast<UINT>(id), \
     AfxSigCmd_v, static_cast<AFX_PMSG>(static_cast<void (ThisClass::*)()>(memberFxn))},
// As in ON_CONTROL, the code is cut to a WORD, the width of the notification half of WM_COMMAND's
// wParam, so 0x10005 would be stored as 5. ON_CONTROL casts its void() handler straight to
// AFX_PMSG, while this range form, whose handler takes a UINT, goes through ToMessageHandler.
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn)                                              \
    {WM_COMMAND, static_cast<UINT>(static_cast<WORD>(code)), static_cast<UINT>(id),                \
     static_cast<UINT>(idLast), AfxSigCmd_RANGE,                                                   \
     platform::ToMessageHandler(static_cast<void (CCmdTarget::*)(UINT)>(                            \
         static_cast<void (ThisClass::*)(UINT)>(memberFxn)))},
// Fixed to CN_COMMAND with a single id, stored as both first and last; the handler takes a UINT
// and returns BOOL.
#define ON_COMMAND_EX(id, memberFxn)                                                               \
    {WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(id), static_cast<UINT>(id),      \
     AfxSigCmd_RANGE_EX,                                                                           \
     platform::ToMessageHandler(static_cast<BOOL (CCmdTarget::*)(UINT)>(                            \
         static_cast<BOOL (ThisClass::*)(UINT)>(memberFxn)))},
// No id is stored because the reflected notification is handled by the control itself.
#define ON_CONTROL_REFLECT(code, memberFxn)                                                        \
    {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(static_cast<WORD>(code)), 0, 0, AfxSigCmd_v,  \
     static_cast<AFX_PMSG>(static_cast<void (ThisClass::*)()>(memberFxn))},
#define ON_CONTROL_REFLECT_EX(code, memberFxn)                                                     \
    {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(static_cast<WORD>(code)), 0, 0, AfxSigCmd_b,  \
     platform::ToMessageHandler(static_cast<BOOL (CCmdTarget::*)()>(                               \
         static_cast<BOOL (ThisClass::*)()>(memberFxn)))},

// The shape is passed as a full type name, so the notify shapes declared further down can be used.
// The macros expand only where a map uses them, and by then the whole header has been read.
#define BRIMVALE_NOTIFY_ENTRY(message, code, id, idLast, sig, shape, memberFxn)                    \
    {message, static_cast<UINT>(static_cast<WORD>(code)), static_cast<UINT>(id), static_cast<UINT>(idLast), sig, \
     platform::ToMessageHandler(static_cast<shape CCmdTarget::*>(static_cast<shape ThisClass::*>(memberFxn)))},
// The code is cut to a WORD like the command codes: a notification code of -2 is stored as 0xFFFE.
#define ON_NOTIFY(code, id, memberFxn) \
    BRIMVALE_NOTIFY_ENTRY(WM_NOTIFY, code, id, id, AfxSigNotify_v, platform::shapes::NotifyV, memberFxn)
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn) \
    BRIMVALE_NOTIFY_ENTRY(WM_NOTIFY, code, id, idLast, AfxSigNotify_RANGE, platform::shapes::NotifyRange, memberFxn)
// ON_NOTIFY_EX is ON_NOTIFY_EX_RANGE with idLast equal to id: both use AfxSigNotify_EX and the
// NotifyEx shape, so the handler gets a UINT in either case.
#define ON_NOTIFY_EX(code, id, memberFxn) \
    BRIMVALE_NOTIFY_ENTRY(WM_NOTIFY, code, id, id, AfxSigNotify_EX, platform::shapes::NotifyEx, memberFxn)
#define ON_NOTIFY_EX_RANGE(code, id, idLast, memberFxn) \
    BRIMVALE_NOTIFY_ENTRY(WM_NOTIFY, code, id, idLast, AfxSigNotify_EX, platform::shapes::NotifyEx, memberFxn)
// Reflected notifications store no ids, for the same reason as ON_CONTROL_REFLECT.
#define ON_NOTIFY_REFLECT(code, memberFxn) \
    BRIMVALE_NOTIFY_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, AfxSigNotify_v, platform::shapes::NotifyV, memberFxn)
#define ON_NOTIFY_REFLECT_EX(code, memberFxn) \
    BRIMVALE_NOTIFY_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, AfxSigNotify_b, platform::shapes::NotifyB, memberFxn)

namespace platform::shapes {
using NotifyV = void(NMHDR*, LRESULT*);
using NotifyB = BOOL(NMHDR*, LRESULT*);
using NotifyRange = void(UINT, NMHDR*, LRESULT*);
using NotifyEx = BOOL(UINT, NMHDR*, LRESULT*);
} // namespace platform::shapes

// The common controls' notification codes, by the values the controls send.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(0, id, memberFxn)
// Codes repeat across control families: 5 is used by BN double-click, LBN kill-focus and CBN
// edit-change, which all expand to the same row, so only the id tells such entries apart.
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(5, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(6, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(7, id, memberFxn)
// Every EN value is above 0xFF but fits a WORD, so the cast in ON_CONTROL leaves it unchanged.
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(0x0100, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(0x0200, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(0x0300, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(0x0400, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(0x0501, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(1, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(2, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(3, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(4, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(5, id, memberFxn)
// The CBN values 1 to 5 coincide with the LBN values, so a CBN macro and an LBN macro with the
// same number and id give identical entries.
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(1, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(2, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(3, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(4, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(5, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(6, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(7, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(8, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(9, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(10, id, memberFxn)
