#pragma once
// The off-screen DC an icon menu item is drawn through: drawing lands on a bitmap of the item's
// rectangle, in the target's coordinates, and is copied to the target when it goes.

#include "platform/framework/DC.h"
#include "platform/framework/Geometry.h"

class CIconMenuMemDC : public CDC {
public:
    CIconMenuMemDC(CDC* target, const RECT& rect);
    ~CIconMenuMemDC() override;
    bool IsMemDC() const { return m_IsMemDC; }

private:
    HBITMAP m_Bitmap = nullptr;
    HGDIOBJ m_OldBitmap = nullptr;
    CDC* m_Target = nullptr;
    CRect m_Rect;
    bool m_IsMemDC = false;
};
