#pragma once
// Colour texts as markup writes them: "r,g,b", "#RRGGBB" or one of the 140 colour names.

#include "platform/base/WinTypes.h"

#include <span>

struct NamedColorEntry {
    COLORREF color;
    const char* name;
};

// The 140 names in alphabetical order, spelled as stored (the lookup ignores case).
std::span<const NamedColorEntry> NamedColor();

class CNamedColours {
public:
    explicit CNamedColours(LPCWSTR text) { ParseColor(text); }
    COLORREF GetRGB() const { return m_color; }
    void ParseColor(LPCWSTR text);

private:
    COLORREF m_color = 0; // black when the text is not recognised
};
