#include "platform/controls/ProgressPainter.h"

#include <algorithm>

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"

namespace platform::ui {
namespace {

COLORREF Resolve(COLORREF color, int systemColor) { return color == CLR_DEFAULT ? GetSysColor(systemColor) : color; }

void Fill(HDC dc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

constexpr int BlockGap = 2;

} // namespace

int ProgressDoneLength(const ProgressState& state, int length)
{
    // A range without width shows nothing done rather than dividing by it.
    if (state.high <= state.low || length <= 0)
        return 0;
    long long span = static_cast<long long>(state.high) - state.low;
    long long done = std::clamp(static_cast<long long>(state.position) - state.low, 0LL, span);
    return static_cast<int>(done * length / span);
}

void PaintProgress(HDC dc, const RECT& client, DWORD style, const ProgressState& state)
{
    Fill(dc, client, Resolve(state.backColor, COLOR_BTNFACE));
    RECT inner{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    if (inner.right <= inner.left || inner.bottom <= inner.top)
        return;
    bool vertical = (style & PBS_VERTICAL) != 0;
    int length = vertical ? inner.bottom - inner.top : inner.right - inner.left;
    int done = ProgressDoneLength(state, length);
    if (done == 0)
        return;
    COLORREF bar = Resolve(state.barColor, COLOR_HIGHLIGHT);
    if (style & PBS_SMOOTH) {
        RECT part = inner;
        if (vertical)
            part.top = inner.bottom - done;
        else
            part.right = inner.left + done;
        Fill(dc, part, bar);
        return;
    }
    // Blocks two thirds as long as the bar is thick, two pixels apart; a block is drawn whole
    // once the done part reaches into it, cut only at the bar's end.
    int thickness = vertical ? inner.right - inner.left : inner.bottom - inner.top;
    int block = std::max(1, thickness * 2 / 3);
    for (int start = 0; start < done; start += block + BlockGap) {
        int end = std::min(start + block, length);
        RECT part = inner;
        if (vertical) {
            part.bottom = inner.bottom - start;
            part.top = inner.bottom - end;
        } else {
            part.left = inner.left + start;
            part.right = inner.left + end;
        }
        Fill(dc, part, bar);
    }
}

} // namespace platform::ui
