#pragma once
// The device-context object as handlers receive it (WM_ERASEBKGND, WM_CTLCOLOR*). It wraps a
// handle; the drawing members come with the drawing wrappers.

#include "platform/framework/Forward.h"
#include "platform/base/Object.h"
#include "platform/user/UserTypes.h"

class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)

public:
    CDC() = default;
    ~CDC() override = default;

    HDC m_hDC = nullptr;
    operator HDC() const { return m_hDC; } // NOLINT: the framework's conversion
    HDC GetSafeHdc() const { return m_hDC; }

    // The calling thread's temporary wrapper of the handle, freed at the main loop's idle.
    static CDC* FromHandle(HDC dc);
    static void DeleteTempMap();
    BOOL Attach(HDC dc);
    HDC Detach();
};
