#pragma once
// How the label progress bar looks: the filled part, the rest, and the text drawn twice, each
// time clipped to one part, so its colour changes where it crosses the edge.

#include "platform/base/CString.h"
#include "platform/gdi/GdiTypes.h"

struct LabelProgressLook {
    RECT client{};
    long long numerator = 0;   // position - minimum
    long long denominator = 1; // maximum - minimum, above 0
    bool vertical = false;
    bool showText = true;
    CString label;
    COLORREF bar = 0;        // resolved, never CLR_DEFAULT
    COLORREF background = 0; // resolved
    COLORREF textOnBar = 0;
    COLORREF textOnBackground = 0;
    UINT textFormat = 0;
    HFONT font = nullptr;
};

// The filled part's extent of `length` pixels, truncated toward zero; outside 0..length when the
// position lies outside the range.
long long FilledLength(long long numerator, long long denominator, int length);
// The text shown: "label: 25%" or "25%".
CString LabelProgressText(const CString& label, long long numerator, long long denominator);
void PaintLabelProgress(HDC dc, const LabelProgressLook& look);
