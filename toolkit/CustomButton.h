#pragma once
// A custom button: a child control (a combo box, an edit) that a cool toolbar shows in place of
// a button where its dock state allows, and as a plain button with an image elsewhere. Objects are
// registered with the bars once per process (CTkCoolToolBar::RegisterCustomButton).

#include "platform/base/WinTypes.h"
#include "platform/framework/Forward.h"
#include "toolkit/Forward.h"

class CTkCustomButton {
public:
    virtual ~CTkCustomButton() = default;
    // The control window, or null before it is made.
    virtual CWnd* GetWindow() = 0;
    // Makes the control window with the button's id on `toolbar`; non-zero on success.
    virtual BOOL CreateWindowOn(UINT controlId, CTkCoolToolBar* toolbar, DWORD style, LPCWSTR className,
                                LPCWSTR windowName, DWORD exStyle) = 0;
    // A copy of the object that serves `toolbar` (the registered one already serves another bar);
    // null when it cannot.
    virtual CTkCustomButton* CopyFor(CTkCoolToolBar* toolbar) = 0;
    // Its button left a bar: release the control.
    virtual void OnDeleted() = 0;
    // The object's own data in the saved bar settings.
    virtual void SaveData(CArchive& archive) = 0;
    virtual void LoadData(CArchive& archive) = 0;
};

// Allowed states of a custom button's control.
constexpr int TKCB_DOCKED_VERTICALLY = 1;
constexpr int TKCB_DOCKED_HORIZONTALLY = 2;
constexpr int TKCB_FLOATING = 4;
constexpr int TKCB_ALL_STATES = 7;

struct TkCustomButtonDescriptor {
    CTkCustomButton* object = nullptr;
    int controlId = 0;
    int width = -1;  // of the separator that holds the control
    int height = -1; // of the control: centred when smaller than the button
    int allowedStates = TKCB_ALL_STATES;
    int image = -1;  // shown where the control cannot be
};
