#include "platform/controls/ControlText.h"

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Rectangles.h"

namespace platform::ui {

void DrawControlText(HDC dc, std::u16string_view text, RECT rect, UINT format, bool enabled, COLORREF colour)
{
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColour = GetTextColor(dc);
    int count = static_cast<int>(text.size());
    if (enabled) {
        SetTextColor(dc, colour);
        DrawTextW(dc, text.data(), count, &rect, format);
    } else {
        RECT shadow = rect;
        OffsetRect(&shadow, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
        DrawTextW(dc, text.data(), count, &shadow, format);
        SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
        DrawTextW(dc, text.data(), count, &rect, format);
    }
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
}

} // namespace platform::ui
