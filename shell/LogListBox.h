#pragma once
// The log's list until the coloured list box is in: a plain list box, one string per line, each
// line's two palette indices kept as its item data. It offers the calls the log bar makes of the
// coloured one, so the bar changes by one type when that lands.

#include "platform/base/CString.h"
#include "platform/framework/ControlWrappers.h"

class CLogListBox : public CListBox {
public:
    // Appends one line (line breaks become spaces) and shows it; a full list drops its oldest
    // 20 lines (all but the last when fewer) first. Reached only through the window's messages.
    void AddLine(int textColour, int backgroundColour, LPCWSTR text);
    void GetLineText(int index, CString& text) const;
    // The palette indices a line was added with (text colour, background).
    std::pair<int, int> GetLineColours(int index) const;
    virtual int ResetContent();
    virtual void SetFont(HFONT font, BOOL redraw = TRUE);
};
