#pragma once
// A device context that draws into a bitmap of the target's clip box and copies it to the target
// when it goes, so a control paints without flicker. Drawing uses the target's coordinates. A
// printer context is drawn on directly.

#include "platform/framework/DC.h"
#include "platform/gdi/GdiTypes.h"

class COffscreenDC : public CDC {
public:
    explicit COffscreenDC(CDC* dc);
    // Over the given rectangle (the clip box when null), filled with the target's background colour
    // first, for owners that draw only parts of it.
    COffscreenDC(CDC* dc, const RECT* rect);
    ~COffscreenDC() override;
    COffscreenDC(const COffscreenDC&) = delete;
    COffscreenDC& operator=(const COffscreenDC&) = delete;

private:
    void Begin(const RECT& rect);

    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    CDC* m_target = nullptr;
    RECT m_rect{};
    bool m_offscreen = false;
};
