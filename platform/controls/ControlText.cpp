/*
 * Draws control text, either plain or embossed for a disabled control, and trims long text to what
 * a box can show before it is drawn. VisibleText does the trimming by counting characters against
 * pixels. TextThatCanShow turns a DrawTextW format and the context's font into the width, line
 * count and wrap flag that VisibleText takes.
 */
#include "platform/controls/ControlText.h"

#include <algorithm>

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/TextDrawing.h"

namespace platform::ui {
namespace {
bool IsLineEnd(char16_t c) { return c == u'\r' || c == u'\n'; }
} // namespace

void DrawControlText(HDC dc, std::u16string_view text, RECT rect, UINT format, bool enabled, COLORREF colour)
{
    // The context's background mode and text colour are put back at the end, so callers see the
    // context as it was.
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

std::u16string VisibleText(std::u16string_view text, int width, int lines, bool wrap)
{
    // A run of more than width+1 characters must be wider than the box, since each character is at
    // least a pixel wide. Example: width 3 gives run 4, and with wrapping over 2 lines the total
    // cap is 2 × (2×4+2) = 20 characters.
    size_t run = static_cast<size_t>(std::max(width, 0)) + 1;
    size_t total = wrap ? static_cast<size_t>(std::max(lines, 1)) * (2 * run + 2) : text.size();
    std::u16string shown;
    int paragraphs = 0;
    size_t i = 0;
    while (i < text.size() && shown.size() < total && paragraphs < std::max(lines, 1)) {
        size_t runLength = 0;
        size_t kept = 0;
        bool blank = false;
        for (; i < text.size() && !IsLineEnd(text[i]); ++i) {
            bool isBlank = text[i] == u' ';
            // A run is a stretch of all blanks or all non-blanks; a change of kind, or the line's
            // first character, starts a new one.
            if (isBlank != blank || runLength == 0) {
                blank = isBlank;
                runLength = 0;
            }
            ++runLength;
            // Without wrapping a line shows its start only.
            if (runLength > run || (!wrap && kept >= run) || shown.size() >= total)
                continue;
            // Example with width 3: "abcdefg hi" keeps "abcd" without wrapping and "abcd hi" with
            // it, because each run is cut at four characters.
            shown += text[i];
            ++kept;
        }
        // The line end is copied too, a CR LF pair stays whole, and the line counts as one
        // paragraph toward the line limit.
        if (i < text.size()) {
            shown += text[i];
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                shown += text[++i];
            ++i;
        }
        ++paragraphs;
    }
    return shown;
}

std::u16string TextThatCanShow(HDC dc, std::u16string_view text, const RECT& rect, UINT format)
{
    int width = rect.right - rect.left;
    if (format & DT_SINGLELINE) {
        std::u16string joined;
        for (char16_t c : text) {
            if (!IsLineEnd(c))
                joined += c;
            // Collecting stops just past width+1 characters, which is more than one line could
            // show.
            if (joined.size() > static_cast<size_t>(std::max(width, 0)) + 1)
                break;
        }
        return VisibleText(joined, width, 1, false);
    }
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // The added line counts a partly shown last line, and a zero font height is treated as 1 so
    // the division stays defined. Example: 50 pixels tall with a 16-pixel font gives 50/16+1 = 4
    // lines.
    int lines = (rect.bottom - rect.top) / std::max<LONG>(1, metrics.tmHeight) + 1;
    return VisibleText(text, width, lines, (format & DT_WORDBREAK) != 0);
}

} // namespace platform::ui
