#pragma once
// The notifications and commands by which the toolkit's bars talk to their owners.

#include "platform/controls/Controls.h"

// A toolbar offers its custom drawing to its frame first (WM_NOTIFY with this code and a
// TkToolbarCustomDraw); a frame that clears doDefault has drawn, and its result is the answer.
constexpr UINT TKN_CUSTOMDRAW = 32891;
// A toolbar's customisation events go to its owner with this code and a TkToolbarNotify; a
// non-zero answer says the owner did the work and the bar does nothing.
constexpr UINT TKN_TOOLBAR = 32899;

// The events of TKN_TOOLBAR; 32893-32898 are also the commands of the customise menu.
constexpr int TK_EVENT_SELECTION_CHANGED = 32892;
constexpr UINT ID_TK_DELETE_BUTTON = 32893;
constexpr UINT ID_TK_CUSTOMIZE = 32894;
constexpr UINT ID_TK_IMAGE_ONLY = 32895;
constexpr UINT ID_TK_IMAGE_AND_TEXT = 32896;
constexpr UINT ID_TK_SEPARATOR_BEFORE = 32897;
constexpr UINT ID_TK_SEPARATOR_AFTER = 32898;

// The texts of those menu items.
constexpr UINT IDS_TK_DELETE_BUTTON = 26585;
constexpr UINT IDS_TK_CUSTOMIZE = 26586;
constexpr UINT IDS_TK_IMAGE_ONLY = 26587;
constexpr UINT IDS_TK_IMAGE_AND_TEXT = 26588;
constexpr UINT IDS_TK_SEPARATOR_BEFORE = 26589;
constexpr UINT IDS_TK_SEPARATOR_AFTER = 26590;

// A bar asks the main window whether it may run its own caption drag; 0 (the default answer of
// every window) leaves the framework's dock drag to run.
constexpr UINT WM_TK_QUERY_OWN_DRAG = 0x045C;

// The private messages of the toolkit's drop targets to their windows (wParam 0, lParam a
// pointer to the drag record).
constexpr UINT WM_TK_DRAGENTER = 0x80AD;
constexpr UINT WM_TK_DRAGLEAVE = 0x80AE;
constexpr UINT WM_TK_DRAGOVER = 0x80AF;
constexpr UINT WM_TK_DROP = 0x80B1;

struct TkToolbarCustomDraw {
    NMHDR hdr;                 // the custom-draw notification's window and id, code TKN_CUSTOMDRAW
    NMTBCUSTOMDRAW* customDraw;
    LRESULT result;
    BOOL doDefault;
};

struct TkToolbarNotify {
    NMHDR hdr; // the bar, its control id, code TKN_TOOLBAR
    int event;
    int value;
};
