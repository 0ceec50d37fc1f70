/*
 * Lays text out in a rectangle and draws it through the context's font face. DrawTextExW first
 * splits the text into paragraphs at CR, LF or CRLF, or joins it into one line for DT_SINGLELINE.
 * StripPrefix then removes '&' marks while remembering the underlined character, Wrap breaks
 * paragraphs under DT_WORDBREAK, and Ellipsize shortens lines that are too wide. Layout holds the
 * context, the format and the tab width in pixels. All widths are measured and all runs drawn
 * through it, so measuring and drawing expand tabs the same way. With DT_CALCRECT the function
 * only rewrites the rectangle; otherwise it aligns and draws each line.
 */
#include "platform/gdi/DrawText.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/TextDrawing.h"

using namespace platform::ui;

namespace {

// One laid-out line: the text as shown, plus the index of the character to underline, or -1 for
// none.
struct Line {
    std::u16string text; // mnemonics removed
    int underline = -1; // index into text
};

// Removes mnemonic marks: "&x" underlines x, "&&" is one ampersand, a final '&' is dropped.
Line StripPrefix(std::u16string_view raw, UINT format)
{
    Line line;
    // With DT_NOPREFIX every ampersand stays in the text, and nothing is underlined.
    if (format & DT_NOPREFIX) {
        line.text = raw;
        return line;
    }
    // For example, "A&&B&c" becomes "A&Bc" with underline 3, on the 'c'. When there are several
    // marks, the last one wins.
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == u'&') {
            if (i + 1 < raw.size() && raw[i + 1] == u'&') {
                line.text += u'&';
                ++i;
            } else if (i + 1 < raw.size()) {
                line.underline = static_cast<int>(line.text.size());
            }
            continue;
        }
        line.text += raw[i];
    }
    // DT_HIDEPREFIX still removes the marks, but it draws no underline.
    if (format & DT_HIDEPREFIX)
        line.underline = -1;
    return line;
}

// tabWidth is in pixels and is at least 1, as DrawTextExW builds it, so the tab-stop arithmetic
// never divides by zero.
struct Layout {
    DeviceContext& dc;
    UINT format;
    int tabWidth;

    // Width with tabs expanded (when asked) at multiples of the tab width.
    int Width(std::u16string_view text) const
    {
        // Without DT_EXPANDTABS, or without a tab in the text, tabs are measured like any other
        // character.
        if (!(format & DT_EXPANDTABS) || text.find(u'\t') == std::u16string_view::npos)
            return TextWidth(dc, text);
        int x = 0;
        size_t begin = 0;
        // The loop runs one step past the end so that the run after the last tab is also measured.
        // Each tab moves x to the next multiple of tabWidth. With a tab width of 48, a 30-pixel
        // run moves to 48, and a run ending exactly at 48 moves on to 96.
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i] != u'\t')
                continue;
            x += TextWidth(dc, text.substr(begin, i - begin));
            if (i < text.size())
                x = (x / tabWidth + 1) * tabWidth;
            begin = i + 1;
        }
        return x;
    }

    // This follows the same tab rule as Width, so each line lands where its measurement put it.
    void Draw(int x, int y, const Line& line) const
    {
        std::u16string_view text = line.text;
        if (!(format & DT_EXPANDTABS) || text.find(u'\t') == std::u16string_view::npos) {
            DrawPiece(x, y, text, line.underline);
            return;
        }
        int offset = 0;
        size_t begin = 0;
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i] != u'\t')
                continue;
            std::u16string_view piece = text.substr(begin, i - begin);
            // The underline index is shifted into the piece's own positions, because pieces
            // exclude the tabs. Pieces that do not hold the underlined character get -1.
            int under = line.underline >= static_cast<int>(begin) && line.underline < static_cast<int>(i) ? line.underline - static_cast<int>(begin) : -1;
            DrawPiece(x + offset, y, piece, under);
            offset += TextWidth(dc, piece);
            if (i < text.size())
                offset = (offset / tabWidth + 1) * tabWidth;
            begin = i + 1;
        }
    }

    void DrawPiece(int x, int y, std::u16string_view text, int underline) const
    {
        if (format & DT_PREFIXONLY) {
            // Under DT_PREFIXONLY, a piece without the underlined character draws nothing at all.
            if (underline < 0)
                return;
            // Only the underline: draw the run invisibly by measuring, then the bar itself.
            std::u16string bar(text.size(), u' ');
            // The background mode is forced to transparent for the run of blanks and then
            // restored. This keeps the blanks from painting a background box over what is already
            // drawn.
            int saved = dc.state.bkMode;
            dc.state.bkMode = TRANSPARENT;
            DrawTextRun(dc, x, y, bar, -1);
            dc.state.bkMode = saved;
            return;
        }
        DrawTextRun(dc, x, y, text, underline);
    }
};

// Breaks a paragraph into lines that fit the width: at spaces, or anywhere for the edit control.
std::vector<std::u16string> Wrap(const Layout& layout, const std::u16string& text, int width)
{
    // Produces at least one line, so an empty paragraph still takes one line's height. Widths are
    // measured on the stripped text, so the mnemonic marks do not count.
    std::vector<std::u16string> lines;
    size_t start = 0;
    while (true) {
        if (start >= text.size()) {
            if (lines.empty())
                lines.emplace_back();
            break;
        }
        size_t end = text.size();
        // When the rest of the paragraph fits, it becomes the last line as a whole.
        if (layout.Width(std::u16string_view(text).substr(start)) <= width) {
            lines.push_back(text.substr(start));
            break;
        }
        // The longest piece ending at a space that fits.
        size_t lastBreak = std::u16string::npos;
        // Spaces and tabs are scanned left to right, keeping the last one whose preceding text
        // fits. The scan stops at the first one that does not fit.
        for (size_t i = start; i < end; ++i) {
            if (text[i] == u' ' || text[i] == u'\t') {
                if (layout.Width(std::u16string_view(text).substr(start, i - start)) <= width)
                    lastBreak = i;
                else
                    break;
            }
        }
        size_t cut;
        size_t next;
        // A break at position start would give an empty piece, so it counts as no break at all.
        // Spaces after the break are skipped so the next line does not begin with them.
        if (lastBreak != std::u16string::npos && lastBreak > start) {
            cut = lastBreak;
            next = lastBreak;
            while (next < end && text[next] == u' ')
                ++next;
        } else if (layout.format & DT_EDITCONTROL) {
            // DT_EDITCONTROL breaks between characters. The cut takes at least one character, so
            // the loop always makes progress. For example, with 8-pixel characters and a width of
            // 20, two characters (16 pixels) fit and three (24) do not, so the piece is two
            // characters long.
            cut = start + 1;
            while (cut < end && layout.Width(std::u16string_view(text).substr(start, cut + 1 - start)) <= width)
                ++cut;
            next = cut;
        } else {
            // A word longer than the line stands alone and is clipped.
            cut = text.find(u' ', start);
            if (cut == std::u16string::npos)
                cut = end;
            next = cut;
            while (next < end && text[next] == u' ')
                ++next;
        }
        lines.push_back(text.substr(start, cut - start));
        start = next;
        if (start >= end)
            break;
    }
    return lines;
}

// Leaves lines that fit unchanged. DT_PATH_ELLIPSIS keeps the last path separator and everything
// after it, and drops characters from the end of the part before it until head, dots and tail fit.
// If there is no separator past the first character, or if even the dots and tail are too wide,
// the end rule applies. That rule drops characters from the end until the text plus "..." fits;
// DT_WORD_ELLIPSIS also cuts back to the previous space after each drop.
void Ellipsize(const Layout& layout, Line& line, int width, UINT format)
{
    if (layout.Width(line.text) <= width)
        return;
    const std::u16string dots = u"...";
    if (format & DT_PATH_ELLIPSIS) {
        size_t slash = line.text.find_last_of(u"\\/");
        if (slash != std::u16string::npos && slash > 0) {
            std::u16string tail = line.text.substr(slash);
            std::u16string head = line.text.substr(0, slash);
            while (!head.empty() && layout.Width(head + dots + tail) > width)
                head.pop_back();
            if (!head.empty() || layout.Width(dots + tail) <= width) {
                line.text = head + dots + tail;
                // An underline at or past the cut is dropped. This includes one in the kept tail,
                // since its position has moved by the inserted dots.
                if (line.underline >= static_cast<int>(head.size()))
                    line.underline = -1;
                return;
            }
        }
    }
    std::u16string head = line.text;
    while (!head.empty() && layout.Width(head + dots) > width) {
        head.pop_back();
        if (format & DT_WORD_ELLIPSIS) {
            size_t space = head.find_last_of(u' ');
            // When no space remains, the head becomes empty and the line is just "...", even if
            // that is still wider than the width.
            head = space == std::u16string::npos ? std::u16string() : head.substr(0, space);
        }
    }
    line.text = head + dots;
    if (line.underline >= static_cast<int>(head.size()))
        line.underline = -1;
}

} // namespace

int DrawTextExW(HDC dc, LPWSTR text, int count, LPRECT rect, UINT format, DRAWTEXTPARAMS* params)
{
    auto c = LookupDC(dc);
    // A missing context sets ERROR_INVALID_HANDLE. A missing rectangle with a known context sets
    // ERROR_INVALID_PARAMETER. Either way the function returns 0.
    if (!c || !rect) {
        SetLastError(c ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!text)
        count = 0;
    // A negative count means the text ends at its terminator. A null text is always empty.
    if (count < 0)
        count = static_cast<int>(std::char_traits<char16_t>::length(text));
    int tabChars = 8;
    // DT_TABSTOP carries the tab size in characters in bits 8 to 15. For example, format 0x0480
    // gives 4. Those bits are cleared so they are not read as other flags later.
    if (format & DT_TABSTOP) {
        tabChars = static_cast<int>((format >> 8) & 0xFF);
        format &= ~0xFF00u;
        format |= DT_TABSTOP;
    }
    // A positive iTabLength in the parameters overrides both the default of 8 and the size packed
    // in the format.
    if (params && params->iTabLength > 0)
        tabChars = params->iTabLength;
    auto face = FaceOf(*c);
    if (!face)
        return 0;
    const TEXTMETRICW& tm = face->Metrics();
    // The tab width in pixels is the number of characters times the face's average character
    // width, at least 1. For example, 8 times 6 gives 48.
    Layout layout{*c, format, std::max(1, tabChars * tm.tmAveCharWidth)};
    int leftMargin = params ? params->iLeftMargin : 0;
    int rightMargin = params ? params->iRightMargin : 0;
    int left = rect->left + leftMargin;
    // The text area lies between the margins. The width can come out zero or negative when the
    // margins exceed the rectangle.
    int width = rect->right - rightMargin - left;
    int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    std::u16string_view all(text ? text : u"", static_cast<size_t>(count));

    // Paragraphs at line ends, unless the text is one line.
    std::vector<std::u16string> paragraphs;
    // Single-line text drops CR and LF outright; it does not turn them into spaces.
    if (format & DT_SINGLELINE) {
        std::u16string one;
        for (char16_t ch : all)
            if (ch != u'\r' && ch != u'\n')
                one += ch;
        paragraphs.push_back(one);
    } else {
        std::u16string current;
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i] == u'\r' || all[i] == u'\n') {
                paragraphs.push_back(current);
                current.clear();
                // CRLF counts as one break, and a lone CR or LF is a break of its own. Text ending
                // in a break gains an empty last paragraph. For example, "A\n" gives two lines.
                if (all[i] == u'\r' && i + 1 < all.size() && all[i + 1] == u'\n')
                    ++i;
                continue;
            }
            current += all[i];
        }
        paragraphs.push_back(current);
    }
    std::vector<Line> lines;
    for (const std::u16string& paragraph : paragraphs) {
        Line stripped = StripPrefix(paragraph, format);
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
            // Wrap the stripped text, carrying the mnemonic's underline into its piece.
            size_t offset = 0;
            // Wrap drops the separators between pieces, so each piece is found again by searching
            // from the end of the previous one. The underline can then be carried into the right
            // piece.
            for (std::u16string& piece : Wrap(layout, stripped.text, width)) {
                size_t at = stripped.text.find(piece, offset);
                if (at == std::u16string::npos)
                    at = offset;
                Line line{piece, -1};
                if (stripped.underline >= static_cast<int>(at) && stripped.underline < static_cast<int>(at + piece.size()))
                    line.underline = stripped.underline - static_cast<int>(at);
                offset = at + piece.size();
                lines.push_back(std::move(line));
            }
        } else {
            lines.push_back(std::move(stripped));
        }
    }
    if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) {
        for (Line& line : lines)
            Ellipsize(layout, line, width, format);
        // Only a single resulting line is written back.
        if ((format & DT_MODIFYSTRING) && text && lines.size() == 1) {
            // The caller's buffer holds count + 4 characters, the terminator included.
            size_t n = std::min(lines[0].text.size(), static_cast<size_t>(count) + 3);
            std::copy_n(lines[0].text.begin(), n, text);
            text[n] = 0;
        }
    }
    int totalHeight = lineHeight * static_cast<int>(lines.size());
    int widest = 0;
    for (const Line& line : lines)
        widest = std::max(widest, layout.Width(line.text));
    // The whole count is reported as drawn, whether or not the lines were wrapped or shortened.
    if (params)
        params->uiLengthDrawn = static_cast<UINT>(count);

    int top = rect->top;
    if (format & DT_SINGLELINE) {
        // Vertical placement applies to single-line text only. For example, a rectangle from 0 to
        // 30 with 13-pixel lines gives a top of 8.
        if (format & DT_VCENTER)
            top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - lineHeight;
    }
    // DT_CALCRECT measures but draws nothing. Horizontal alignment decides which edge of the
    // rectangle moves. Centred text keeps the middle: left 0, right 100 and a widest line of 40
    // give 30 to 70. The bottom is always the rectangle's top plus the total height.
    if (format & DT_CALCRECT) {
        if (format & DT_CENTER) {
            int middle = (rect->left + rect->right) / 2;
            rect->left = middle - widest / 2 - leftMargin;
            rect->right = rect->left + leftMargin + widest + rightMargin;
        } else if (format & DT_RIGHT) {
            rect->left = rect->right - rightMargin - widest - leftMargin;
        } else {
            rect->right = rect->left + leftMargin + widest + rightMargin;
        }
        rect->bottom = rect->top + totalHeight;
        return totalHeight;
    }

    // The clip to the rectangle lasts for the drawing only.
    int saved = SaveDC(dc);
    if (!(format & DT_NOCLIP))
        IntersectClipRect(dc, rect->left, rect->top, rect->right, rect->bottom);
    int y = top;
    for (const Line& line : lines) {
        int lineWidth = layout.Width(line.text);
        int x = left;
        // For example, centred in a 100-pixel area, a 40-pixel line starts 30 pixels in.
        // Right-aligned, it starts 60 pixels in.
        if (format & DT_CENTER)
            x = left + (width - lineWidth) / 2;
        else if (format & DT_RIGHT)
            x = left + width - lineWidth;
        layout.Draw(x, y, line);
        y += lineHeight;
    }
    RestoreDC(dc, saved);
    // Height returned for vertically placed single-line text includes the offset down to the line.
    // For example, a top of 8 and a 13-pixel line give 21.
    if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)))
        return top - rect->top + totalHeight;
    return totalHeight;
}

int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format)
{
    // Without DT_MODIFYSTRING the text is only read.
    return DrawTextExW(dc, const_cast<LPWSTR>(text), count, rect, format & ~DT_MODIFYSTRING, nullptr);
}
