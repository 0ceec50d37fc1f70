#pragma once
// The framework's own window messages and the command ids it handles itself, with the values
// the program's code and resources use.

#include "platform/base/WinTypes.h"

constexpr UINT WM_SIZEPARENT = 0x0361;       // lParam: AFX_SIZEPARENTPARAMS*
constexpr UINT WM_SETMESSAGESTRING = 0x0362; // wParam: string id, or lParam: the text
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;  // wParam: disable items nobody handles
constexpr UINT WM_INITIALUPDATE = 0x0364;    // to every view once its frame is built
// A notification a parent reflects to the child that sent it arrives at the child as
// WM_REFLECT_BASE + the message.
constexpr UINT WM_REFLECT_BASE = 0xBC00;

constexpr UINT AFX_IDW_PANE_FIRST = 0xE900; // 59648, the view
constexpr UINT AFX_IDW_PANE_LAST = 0xE9FF;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801; // 59393
constexpr UINT AFX_IDS_APP_TITLE = 0xE000;  // 57344, the application's name
constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001; // the status bar's prompt when no menu is open
constexpr UINT ID_FILE_NEW = 0xE100;        // 57600
constexpr UINT ID_FILE_OPEN = 0xE101;       // 57601
constexpr UINT ID_APP_ABOUT = 0xE140;       // 57664
constexpr UINT ID_APP_EXIT = 0xE141;        // 57665
constexpr UINT ID_EDIT_CLEAR = 0xE120;      // 57632
constexpr UINT ID_EDIT_COPY = 0xE122;       // 57634
constexpr UINT ID_EDIT_SELECT_ALL = 0xE12A; // 57642

namespace platform::afx {
// Window messages the window layer does not name yet; the numbers are the system's.
constexpr UINT CtlColorLegacy = 0x0019; // the one entry every WM_CTLCOLOR* kind is looked up under
constexpr UINT CtlColorFirst = 0x0132;  // WM_CTLCOLORMSGBOX ... WM_CTLCOLORSTATIC
constexpr UINT CtlColorLast = 0x0138;
constexpr UINT InitMenu = 0x0116;
constexpr UINT MenuSelect = 0x011F;
constexpr UINT DeleteItem = 0x002D;
constexpr UINT CompareItem = 0x0039;
constexpr UINT MenuSelectClosed = 0xFFFF; // WM_MENUSELECT flags when the menus close
} // namespace platform::afx
