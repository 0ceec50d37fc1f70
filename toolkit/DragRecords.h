#pragma once
// The records the toolkit's drop targets and drop sources hand their windows with the private
// drag messages: the sender zeroes the record and sends its address as lParam with wParam 0;
// a window that answers writes `result` and returns non-zero. Pointer fields are pointer-sized.

#include "platform/base/WinTypes.h"
#include "toolkit/ToolkitMessages.h"

class CWnd;
class COleDataObject;

constexpr UINT WM_TK_DRAGSCROLL = 0x80B0;
constexpr UINT WM_TK_DROPEX = 0x80B2;
constexpr UINT WM_TK_GIVEFEEDBACK = 0x80B3;
constexpr UINT WM_TK_BEGINDRAG = 0x80B4;
constexpr UINT WM_TK_QUERYCONTINUEDRAG = 0x80B5;

struct TkDropTargetRecord {
    CWnd* window;               // the target's window object
    COleDataObject* dataObject;
    DWORD keyState;             // MK_ bits; for a drop, the drop effect
    LONG x;                     // client coordinates
    LONG y;
    DWORD defaultEffect;        // drop-ex only
    DWORD effectList;           // drop-ex only
    DWORD result;
};

struct TkDropSourceRecord {
    CWnd* window;     // begin-drag only
    DWORD keyState;
    BOOL escapePressed;
    DWORD dropEffect; // feedback only
    DWORD result;
};
