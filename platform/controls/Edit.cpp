/*
 * Implements a single- and multi-line text field window class whose per-window EditState lives in
 * the window's extra bytes; it is created at WM_NCCREATE and freed at WM_NCDESTROY, and Handle
 * takes every other message. Text changes go through ReplaceSelection, SetText or Undo, which call
 * Changed: it rebuilds the shown text and line table (Relayout), scrolls the caret into view,
 * repaints and tells the parent EN_UPDATE then EN_CHANGE. All measuring uses a private memory DC
 * that holds the current font, so layout works outside painting. Positions are character indices
 * into the text, lines are index ranges, and pixels come from the format rectangle, xOffset and
 * topLine.
 */
#include "platform/controls/Edit.h"

#include <algorithm>
#include <cwctype>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/GlobalMemory.h"
#include "platform/controls/Controls.h"
#include "platform/controls/EditPainter.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/Clipboard.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"

namespace platform::ui {
namespace {

// What a user may type into a single-line field unless told otherwise; multi-line fields too.
constexpr std::size_t DefaultLimit = 32767;
// EM_LIMITTEXT with zero, and any larger request, ends up at this limit.
constexpr std::size_t LargestLimit = 0x7FFFFFFE;

// An index range into the text; after a hard break, start + length + breakLength is the next
// line's start, while wrap points and the final line have breakLength 0.
struct Line {
    std::size_t start = 0;
    std::size_t length = 0; // without the line break
    std::size_t breakLength = 0;
};

// The single undo step: the whole text and selection as they were before the last undoable change.
struct Snapshot {
    std::u16string text;
    std::size_t anchor = 0, caret = 0;
};

// Anchor and caret are character indices with 0 <= index <= text size; lines and shown must be
// rebuilt by Relayout after any change to text, style, font or format.
struct EditState {
    HWND hwnd = nullptr;
    std::u16string text;
    std::size_t anchor = 0; // the selection runs from the anchor to the caret
    std::size_t caret = 0;
    std::size_t limit = DefaultLimit;
    bool modified = false;
    // Empty when there is nothing to undo; EM_CANUNDO reports exactly this.
    std::optional<Snapshot> undo;
    bool typing = false; // consecutive typed characters undo together
    char16_t passwordChar = u'*';
    HFONT font = nullptr;
    // The formatting rectangle in client coordinates: lines are wrapped to its width and drawn
    // from its top-left, offset by scrolling.
    RECT format{};
    bool ownFormat = false; // set by EM_SETRECT: kept through size changes
    int leftMargin = 1, rightMargin = 1;
    // Pixels the text is scrolled to the left; topLine is the index of the first line shown.
    int xOffset = 0;
    int topLine = 0;
    // -1 means unset; the first vertical move takes it from the caret's x, and every other move or
    // edit resets it.
    int desiredX = -1; // kept through Up and Down
    bool focused = false;
    // True from a left button press until release or loss of capture; mouse moves extend the
    // selection only meanwhile.
    bool tracking = false;
    // A memory DC owned by the state, holding the current font; every width and line-height
    // measurement goes through it.
    HDC measure = nullptr;
    int lineHeight = 13;
    std::vector<Line> lines;
    // Always the same length as text, so an index means the same character in both.
    std::u16string shown; // the text as drawn
};

// Null before WM_NCCREATE stores the state and after WM_NCDESTROY clears it.
EditState* StateOf(HWND hwnd) { return reinterpret_cast<EditState*>(GetWindowLongPtrW(hwnd, 0)); }
DWORD Style(const EditState& e) { return static_cast<DWORD>(GetWindowLongW(e.hwnd, GWL_STYLE)); }
bool Multi(const EditState& e) { return Style(e) & ES_MULTILINE; }
// Only a multi-line field without horizontal scrolling wraps; a single-line field never does.
bool Wraps(const EditState& e)
{
    DWORD style = Style(e);
    return (style & ES_MULTILINE) && !(style & (ES_AUTOHSCROLL | WS_HSCROLL));
}

// WM_COMMAND carries the control id in the low word and the code in the high word; nothing is sent
// when there is no parent.
void Notify(const EditState& e, WORD code)
{
    HWND parent = GetParent(e.hwnd);
    if (parent)
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(e.hwnd), code), reinterpret_cast<LPARAM>(e.hwnd));
}

// ---- layout ---------------------------------------------------------------------------------

std::u16string Shown(const EditState& e, const std::u16string& text)
{
    // Masking applies only to single-line fields, and a zero password character shows the text as
    // it is.
    if ((Style(e) & ES_PASSWORD) && e.passwordChar && !Multi(e))
        return std::u16string(text.size(), e.passwordChar);
    return text;
}

// Empty text is 0 wide without asking GDI.
int TextWidth(const EditState& e, std::u16string_view text)
{
    SIZE size{};
    if (!text.empty())
        GetTextExtentPoint32W(e.measure, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// At least 1, so fitting and alignment never work with a zero or negative width.
int FormatWidth(const EditState& e) { return std::max<int>(1, e.format.right - e.format.left); }
int VisibleLines(const EditState& e)
{
    // Whole lines that fit the format height, at least 1; e.g. a 40-pixel height with 13-pixel
    // lines gives 3.
    return std::max(1, static_cast<int>((e.format.bottom - e.format.top) / std::max(1, e.lineHeight)));
}

// Splits the text into lines at CR LF (or a lone LF) and, for a wrapping field, at the last
// space that fits the formatting rectangle (a word longer than the width is cut where it fits).
std::vector<Line> LayOut(const EditState& e, const std::u16string& text, const std::u16string& shown)
{
    std::vector<Line> lines;
    // A single-line field is one line holding the whole text, line breaks included.
    if (!Multi(e)) {
        lines.push_back(Line{0, text.size(), 0});
        return lines;
    }
    bool wrap = Wraps(e);
    // The wrap width in pixels is also the cap on characters measured per pass below.
    int width = FormatWidth(e);
    std::size_t pos = 0;
    std::vector<int> extents;
    while (true) {
        std::size_t end = text.find(u'\n', pos);
        std::size_t hardEnd = end == std::u16string::npos ? text.size() : end;
        std::size_t breakLength = end == std::u16string::npos ? 0 : 1;
        // A CR just before the LF belongs to the break: "ab\r\n" gives a line of length 2 with
        // breakLength 2.
        if (breakLength && hardEnd > pos && text[hardEnd - 1] == u'\r') {
            --hardEnd;
            breakLength = 2;
        }
        std::size_t start = pos;
        // A remainder of one character is never wrapped further, so each pass makes progress.
        while (wrap && hardEnd - start > 1) {
            // A line holds at most one character per pixel, so a long paragraph is measured a
            // line's worth at a time rather than to its end for every line.
            std::size_t count = std::min<std::size_t>(hardEnd - start, static_cast<std::size_t>(width) + 1);
            extents.assign(count, 0);
            int fit = 0;
            SIZE size{};
            // fit is how many of the count characters fit in width pixels; the extents themselves
            // are not used afterwards.
            GetTextExtentExPointW(e.measure, shown.data() + start, static_cast<int>(count), width, &fit, extents.data(), &size);
            // The rest of the paragraph fits, so it becomes the last line of this paragraph,
            // pushed below with the hard break.
            if (static_cast<std::size_t>(fit) >= hardEnd - start)
                break;
            // At least one character goes on each wrapped line even when none fits.
            std::size_t cut = start + std::clamp<std::size_t>(static_cast<std::size_t>(fit), 1, count);
            // Back up to just after the last space inside the part that fits; spaces stay at the end of the line.
            std::size_t space = cut;
            // If the part that fits holds no space or tab, cut stays where the fit ended and the
            // word is split there.
            while (space > start && text[space - 1] != u' ' && text[space - 1] != u'\t')
                --space;
            if (space > start)
                cut = space;
            // Spaces after the cut stay on this line, so the next line does not start with them;
            // e.g. "aaa bbb" fitting 5 characters cuts back to 4, giving "aaa " and "bbb".
            while (cut < hardEnd && text[cut] == u' ')
                ++cut;
            lines.push_back(Line{start, cut - start, 0});
            start = cut;
        }
        // An empty paragraph still yields an empty line, so lines is never empty.
        lines.push_back(Line{start, hardEnd - start, breakLength});
        if (end == std::u16string::npos)
            break;
        // Skips the LF; text ending in a break gets a final empty line from the next pass.
        pos = end + 1;
    }
    return lines;
}

void Relayout(EditState& e)
{
    e.shown = Shown(e, e.text);
    e.lines = LayOut(e, e.text, e.shown);
    // Keeps topLine within the new line count after the text shrinks.
    int maxTop = std::max(0, static_cast<int>(e.lines.size()) - 1);
    e.topLine = std::clamp(e.topLine, 0, maxTop);
}

int LineOf(const EditState& e, std::size_t index)
{
    // The line whose start is the last one not after the index; an index at a wrap point opens the next line.
    auto it = std::upper_bound(e.lines.begin(), e.lines.end(), index, [](std::size_t i, const Line& l) { return i < l.start; });
    return std::max(0, static_cast<int>(it - e.lines.begin()) - 1);
}

int LineWidth(const EditState& e, int line)
{
    const Line& l = e.lines[static_cast<std::size_t>(line)];
    return TextWidth(e, std::u16string_view(e.shown).substr(l.start, l.length));
}

// Where the line's first character starts, after alignment and horizontal scrolling.
int LineX(const EditState& e, int line)
{
    int x = e.format.left - e.xOffset;
    DWORD align = Style(e) & (ES_CENTER | ES_RIGHT);
    if (align) {
        int spare = FormatWidth(e) - LineWidth(e, line);
        if (spare > 0)
            x += (align & ES_RIGHT) ? spare : spare / 2;
    }
    return x;
}

// Lines above topLine get a y above the format rectangle's top.
int LineY(const EditState& e, int line) { return e.format.top + (line - e.topLine) * e.lineHeight; }

POINT PositionOf(const EditState& e, std::size_t index)
{
    int line = LineOf(e, index);
    const Line& l = e.lines[static_cast<std::size_t>(line)];
    // An index beyond the line's visible characters, such as inside its break, is placed at the
    // line's end.
    std::size_t inLine = std::min(index, l.start + l.length) - l.start;
    return POINT{LineX(e, line) + TextWidth(e, std::u16string_view(e.shown).substr(l.start, inLine)), LineY(e, line)};
}

// The character boundary nearest to x on a line.
std::size_t IndexAtX(const EditState& e, int line, int x)
{
    const Line& l = e.lines[static_cast<std::size_t>(line)];
    int left = LineX(e, line);
    if (l.length == 0)
        return l.start;
    // One measurement gives the end of every character.
    std::vector<int> ends(l.length, 0);
    SIZE size{};
    // After this, ends[i] is the width of the line's first i + 1 characters, all from one call.
    GetTextExtentExPointW(e.measure, e.shown.data() + l.start, static_cast<int>(l.length), 0, nullptr, ends.data(), &size);
    int previous = 0;
    for (std::size_t i = 0; i < l.length; ++i) {
        // A point left of a character's midpoint lands before it: with ends 10 and 20, offsets
        // 0..4 give index 0, 5..14 give 1, and 15 or more give 2.
        if (x - left < (previous + ends[i] + 1) / 2)
            return l.start + i;
        previous = ends[i];
    }
    return l.start + l.length;
}

std::size_t IndexAtPoint(const EditState& e, POINT pt)
{
    // Division rounds toward zero, so the extra -1 puts a point above the format rectangle on the
    // line before topLine; clamping then keeps the result on a real line.
    int line = e.topLine + (pt.y - e.format.top) / std::max(1, e.lineHeight) - (pt.y < e.format.top ? 1 : 0);
    line = std::clamp(line, 0, static_cast<int>(e.lines.size()) - 1);
    return IndexAtX(e, line, pt.x);
}

// ---- scrolling ------------------------------------------------------------------------------

void UpdateScrollBars(EditState& e);

void ScrollCaretIntoView(EditState& e)
{
    DWORD style = Style(e);
    int width = FormatWidth(e);
    if (!Wraps(e)) {
        // The caret's distance from the unscrolled left edge of the text.
        int x = PositionOf(e, e.caret).x + e.xOffset - e.format.left;
        // Scrolls right only when horizontal scrolling is allowed, overshooting by a quarter
        // width: width 100 and the caret at 130 with offset 0 give 130 - 100 + 1 + 25 = 56.
        if (x - e.xOffset > width - 1 && (style & (ES_AUTOHSCROLL | WS_HSCROLL)))
            e.xOffset = std::max(0, x - width + 1 + width / 4);
        // Scrolling back left happens whatever the style, leaving a quarter width of text before
        // the caret.
        if (x < e.xOffset)
            e.xOffset = std::max(0, x - width / 4);
    } else {
        e.xOffset = 0;
    }
    // topLine moves just far enough for the caret's line to be the first or last visible one.
    if (Multi(e)) {
        int line = LineOf(e, e.caret);
        int visible = VisibleLines(e);
        if (line < e.topLine)
            e.topLine = line;
        else if (line >= e.topLine + visible)
            e.topLine = line - visible + 1;
    }
    // The bars follow every reveal, including when nothing moved.
    UpdateScrollBars(e);
}

// A field with its own scroll bars keeps them in step: lines vertically, pixels sideways; they
// stay, disabled, while there is nothing to scroll.
void UpdateScrollBars(EditState& e)
{
    DWORD style = Style(e);
    if (!(style & ES_MULTILINE))
        return;
    if (style & WS_VSCROLL) {
        // The range runs from 0 to the last line index with a page of visible lines, so the thumb
        // position is topLine.
        SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0,
            std::max(0, static_cast<int>(e.lines.size()) - 1), static_cast<UINT>(VisibleLines(e)), e.topLine, 0};
        SetScrollInfo(e.hwnd, SB_VERT, &info, TRUE);
    }
    if (style & WS_HSCROLL) {
        // Every line is measured each time, to find the widest one in pixels.
        int widest = 0;
        for (int i = 0; i < static_cast<int>(e.lines.size()); ++i)
            widest = std::max(widest, LineWidth(e, i));
        SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, widest,
            static_cast<UINT>(FormatWidth(e)), e.xOffset, 0};
        SetScrollInfo(e.hwnd, SB_HORZ, &info, TRUE);
    }
}

// WM_VSCROLL and WM_HSCROLL from the field's own bars.
void Scroll(EditState& e, bool vertical, WORD code, int thumb)
{
    if (vertical) {
        int page = VisibleLines(e);
        // last keeps the final page full: with 20 lines and 5 visible, topLine stays within 0..15.
        int last = std::max(0, static_cast<int>(e.lines.size()) - page);
        int top = e.topLine;
        switch (code) {
        case SB_LINEUP: top -= 1; break;
        case SB_LINEDOWN: top += 1; break;
        case SB_PAGEUP: top -= page; break;
        case SB_PAGEDOWN: top += page; break;
        case SB_TOP: top = 0; break;
        case SB_BOTTOM: top = last; break;
        case SB_THUMBTRACK:
        // thumb is the bar's 16-bit position, sign-extended by the caller.
        case SB_THUMBPOSITION: top = thumb; break;
        default: return;
        }
        top = std::clamp(top, 0, last);
        // An unchanged position sends no notification and does not repaint.
        if (top == e.topLine)
            return;
        e.topLine = top;
        Notify(e, EN_VSCROLL);
    } else {
        int width = FormatWidth(e);
        int x = e.xOffset;
        // One sideways line step is the width of an 'x' in the current font.
        int step = std::max(1, TextWidth(e, u"x"));
        switch (code) {
        case SB_LINELEFT: x -= step; break;
        case SB_LINERIGHT: x += step; break;
        case SB_PAGELEFT: x -= width; break;
        case SB_PAGERIGHT: x += width; break;
        case SB_LEFT: x = 0; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: x = thumb; break;
        default: return;
        }
        // Only the left edge is clamped; scrolling right is not bounded by the text width here.
        x = std::max(0, x);
        if (x == e.xOffset)
            return;
        e.xOffset = x;
        Notify(e, EN_HSCROLL);
    }
    UpdateScrollBars(e);
    InvalidateRect(e.hwnd, nullptr, TRUE);
}

// ---- changing the text ----------------------------------------------------------------------

std::size_t SelectionFrom(const EditState& e) { return std::min(e.anchor, e.caret); }
std::size_t SelectionTo(const EditState& e) { return std::max(e.anchor, e.caret); }

// Upper case wins when both styles are set; each UTF-16 unit is mapped on its own.
std::u16string Cased(const EditState& e, std::u16string text)
{
    DWORD style = Style(e);
    for (char16_t& c : text) {
        if (style & ES_UPPERCASE)
            c = static_cast<char16_t>(std::towupper(c));
        else if (style & ES_LOWERCASE)
            c = static_cast<char16_t>(std::towlower(c));
    }
    return text;
}

// Whether the text would no longer fit a field that does not scroll to show more.
bool Overflows(const EditState& e, const std::u16string& text)
{
    // A scrolling field never overflows: a single line compares pixel width, and multi-line text
    // without ES_AUTOVSCROLL compares its new line count with the visible lines.
    DWORD style = Style(e);
    if (!(style & ES_MULTILINE))
        return !(style & ES_AUTOHSCROLL) && TextWidth(e, Shown(e, text)) > FormatWidth(e);
    if (!(style & ES_AUTOVSCROLL))
        return static_cast<int>(LayOut(e, text, Shown(e, text)).size()) > VisibleLines(e);
    return false;
}

// Order matters: the layout comes first so scrolling and painting see the new lines, EN_UPDATE
// precedes the repaint request, and EN_CHANGE comes last.
void Changed(EditState& e)
{
    Relayout(e);
    ScrollCaretIntoView(e);
    Notify(e, EN_UPDATE);
    InvalidateRect(e.hwnd, nullptr, TRUE);
    Notify(e, EN_CHANGE);
}

// Replaces the selection. The limit cuts what is inserted (EN_MAXTEXT tells the parent); a
// field that cannot scroll refuses text it cannot show.
bool ReplaceSelection(EditState& e, std::u16string insert, bool canUndo, bool typed = false)
{
    insert = Cased(e, std::move(insert));
    // room is what the limit leaves once the selection is removed: limit 10, text 8 with 2
    // selected gives room 4.
    std::size_t from = SelectionFrom(e), to = SelectionTo(e);
    std::size_t kept = e.text.size() - (to - from);
    std::size_t room = e.limit > kept ? e.limit - kept : 0;
    // Text past the limit is dropped and the rest is still inserted.
    bool cut = insert.size() > room;
    if (cut) {
        insert.resize(room);
        // Never leave half of a CR LF pair or of a surrogate pair behind.
        if (!insert.empty() && (insert.back() == u'\r' || (insert.back() >= 0xD800 && insert.back() < 0xDC00)))
            insert.pop_back();
    }
    // With nothing to insert and nothing to delete there is no change, but the parent still hears
    // EN_MAXTEXT if the limit cut everything.
    if (insert.empty() && from == to) {
        if (cut)
            Notify(e, EN_MAXTEXT);
        return false;
    }
    std::u16string next = e.text;
    next.replace(from, to - from, insert);
    // A refused change leaves the text, selection and undo untouched.
    if (Overflows(e, next)) {
        Notify(e, EN_MAXTEXT);
        return false;
    }
    // A change that cannot be undone leaves nothing earlier to undo either.
    if (!canUndo)
        e.undo.reset();
    else if (!(typed && e.typing && e.undo))
        e.undo = Snapshot{e.text, e.anchor, e.caret};
    // A run of single typed characters shares the snapshot taken before its first character; any
    // other edit, caret move or focus loss clears typing and ends the run.
    e.typing = typed && insert.size() == 1;
    e.text = std::move(next);
    // The caret lands after the inserted text with nothing selected.
    e.anchor = e.caret = from + insert.size();
    e.modified = true;
    e.desiredX = -1;
    Changed(e);
    if (cut)
        Notify(e, EN_MAXTEXT);
    return true;
}

// Null sets empty text; the limit cuts silently without EN_MAXTEXT, and undo and the modified flag
// are cleared.
void SetText(EditState& e, const char16_t* text)
{
    std::u16string value = text ? std::u16string(text) : std::u16string();
    if (value.size() > e.limit)
        value.resize(e.limit);
    e.text = Cased(e, std::move(value));
    e.anchor = e.caret = 0;
    e.xOffset = 0;
    e.topLine = 0;
    e.modified = false;
    e.undo.reset();
    e.typing = false;
    Changed(e);
}

bool Undo(EditState& e)
{
    if (!e.undo)
        return false;
    Snapshot now{e.text, e.anchor, e.caret};
    e.text = e.undo->text;
    e.anchor = e.undo->anchor;
    e.caret = e.undo->caret;
    e.undo = std::move(now); // a second undo takes the change back again
    e.typing = false;
    // Undoing counts as a modification, and ends any typing run.
    e.modified = true;
    Changed(e);
    return true;
}

// ---- the clipboard --------------------------------------------------------------------------

void Copy(EditState& e)
{
    std::size_t from = SelectionFrom(e), to = SelectionTo(e);
    // A password field never gives its text away.
    if (from == to || (Style(e) & ES_PASSWORD))
        return;
    if (!OpenClipboard(e.hwnd))
        return;
    // Earlier clipboard content is dropped before the allocation, even if the allocation then
    // fails.
    EmptyClipboard();
    std::size_t count = to - from;
    // Room for the selected characters plus a terminating zero.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (count + 1) * sizeof(char16_t));
    if (block) {
        auto* out = static_cast<char16_t*>(GlobalLock(block));
        e.text.copy(out, count, from);
        out[count] = 0;
        GlobalUnlock(block);
        SetClipboardData(CF_UNICODETEXT, block);
    }
    CloseClipboard();
}

void Paste(EditState& e)
{
    if (Style(e) & ES_READONLY)
        return;
    if (!OpenClipboard(e.hwnd))
        return;
    std::u16string text;
    if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
        auto* in = static_cast<const char16_t*>(GlobalLock(block));
        // Reading stops at the first zero or at the block's size, whichever comes first.
        std::size_t most = GlobalSize(block) / sizeof(char16_t);
        if (in) {
            std::size_t n = 0;
            while (n < most && in[n])
                ++n;
            text.assign(in, n);
        }
        GlobalUnlock(block);
    }
    CloseClipboard();
    // One line takes the text up to its first line break.
    if (!Multi(e))
        text = text.substr(0, text.find_first_of(u"\r\n"));
    e.typing = false;
    ReplaceSelection(e, std::move(text), true);
}

void Clear(EditState& e)
{
    // Nothing happens in a read-only field or without a selection.
    if ((Style(e) & ES_READONLY) || SelectionFrom(e) == SelectionTo(e))
        return;
    e.typing = false;
    ReplaceSelection(e, u"", true);
}

// ---- keys -----------------------------------------------------------------------------------

bool Down(int key) { return GetKeyState(key) < 0; }

// Only spaces, tabs and line breaks separate words; punctuation belongs to words.
bool IsWordChar(char16_t c) { return c != u' ' && c != u'\t' && c != u'\r' && c != u'\n'; }

// Skips separators left of i, then the word: in "ab  cd", from 6 it lands on 4 and from 4 on 0.
std::size_t WordLeft(const EditState& e, std::size_t i)
{
    while (i > 0 && !IsWordChar(e.text[i - 1]))
        --i;
    while (i > 0 && IsWordChar(e.text[i - 1]))
        --i;
    return i;
}

// Skips the rest of the word and then the separators after it, landing at the next word's start or
// the text end.
std::size_t WordRight(const EditState& e, std::size_t i)
{
    while (i < e.text.size() && IsWordChar(e.text[i]))
        ++i;
    while (i < e.text.size() && !IsWordChar(e.text[i]))
        ++i;
    return i;
}

// One step left or right, taking a CR LF pair as one.
std::size_t StepLeft(const EditState& e, std::size_t i)
{
    if (i == 0)
        return 0;
    if (i >= 2 && e.text[i - 1] == u'\n' && e.text[i - 2] == u'\r')
        return i - 2;
    return i - 1;
}

std::size_t StepRight(const EditState& e, std::size_t i)
{
    if (i >= e.text.size())
        return e.text.size();
    if (e.text[i] == u'\r' && i + 1 < e.text.size() && e.text[i + 1] == u'\n')
        return i + 2;
    return i + 1;
}

std::size_t LineEnd(const EditState& e, int line)
{
    const Line& l = e.lines[static_cast<std::size_t>(line)];
    return l.start + l.length;
}

// desiredX holds the column across successive vertical moves, so passing a short line does not
// drag the caret left for good; the target is clamped to the first and last lines.
std::size_t VerticalMove(EditState& e, int lines)
{
    int line = LineOf(e, e.caret);
    if (e.desiredX < 0)
        e.desiredX = PositionOf(e, e.caret).x;
    int target = std::clamp(line + lines, 0, static_cast<int>(e.lines.size()) - 1);
    return IndexAtX(e, target, e.desiredX);
}

// The target is clamped to the text length; extend keeps the anchor, so the selection grows or
// shrinks.
void MoveCaret(EditState& e, std::size_t to, bool extend, bool keepDesiredX = false)
{
    e.caret = std::min(to, e.text.size());
    if (!extend)
        e.anchor = e.caret;
    if (!keepDesiredX)
        e.desiredX = -1;
    e.typing = false;
    ScrollCaretIntoView(e);
    InvalidateRect(e.hwnd, nullptr, TRUE);
}

void KeyDown(EditState& e, int key)
{
    bool shift = Down(VK_SHIFT), control = Down(VK_CONTROL);
    bool multi = Multi(e);
    std::size_t from = SelectionFrom(e), to = SelectionTo(e);
    switch (key) {
    case VK_LEFT:
        // Without Shift, Left on a selection collapses it to its start instead of moving.
        if (!shift && from != to)
            MoveCaret(e, from, false);
        else
            MoveCaret(e, control ? WordLeft(e, e.caret) : StepLeft(e, e.caret), shift);
        break;
    case VK_RIGHT:
        if (!shift && from != to)
            MoveCaret(e, to, false);
        else
            MoveCaret(e, control ? WordRight(e, e.caret) : StepRight(e, e.caret), shift);
        break;
    case VK_UP:
    case VK_DOWN:
        // A single-line field treats Up and Down as Left and Right.
        if (!multi)
            KeyDown(e, key == VK_UP ? VK_LEFT : VK_RIGHT);
        else
            MoveCaret(e, VerticalMove(e, key == VK_UP ? -1 : 1), shift, true);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        if (multi)
            MoveCaret(e, VerticalMove(e, (key == VK_PRIOR ? -1 : 1) * VisibleLines(e)), shift, true);
        break;
    case VK_HOME:
        // Home goes to the start of the caret's display line (wrap points count), and Ctrl+Home to
        // the text start.
        MoveCaret(e, control ? 0 : e.lines[static_cast<std::size_t>(LineOf(e, e.caret))].start, shift);
        break;
    case VK_END:
        MoveCaret(e, control ? e.text.size() : LineEnd(e, LineOf(e, e.caret)), shift);
        break;
    case VK_DELETE:
        if (Style(e) & ES_READONLY)
            break;
        if (shift) {
            // Shift+Delete cuts.
            SendMessageW(e.hwnd, WM_CUT, 0, 0);
        } else {
            // With no selection, the next character (a CR LF pair as one) is selected from the
            // anchor and then deleted.
            if (from == to)
                e.caret = StepRight(e, e.caret);
            e.typing = false;
            ReplaceSelection(e, u"", true);
        }
        break;
    case VK_INSERT:
        // Ctrl+Insert copies and Shift+Insert pastes; Insert alone does nothing.
        if (control)
            SendMessageW(e.hwnd, WM_COPY, 0, 0);
        else if (shift)
            SendMessageW(e.hwnd, WM_PASTE, 0, 0);
        break;
    default:
        break;
    }
}

void Character(EditState& e, char16_t c)
{
    DWORD style = Style(e);
    bool multi = style & ES_MULTILINE;
    switch (c) {
    // Ctrl shortcuts arrive as control characters and are passed on as the matching messages,
    // handled the same as if sent from outside.
    case 0x03: // Ctrl+C
        SendMessageW(e.hwnd, WM_COPY, 0, 0);
        return;
    case 0x16: // Ctrl+V
        SendMessageW(e.hwnd, WM_PASTE, 0, 0);
        return;
    case 0x18: // Ctrl+X
        SendMessageW(e.hwnd, WM_CUT, 0, 0);
        return;
    case 0x1A: // Ctrl+Z
        SendMessageW(e.hwnd, WM_UNDO, 0, 0);
        return;
    default:
        break;
    }
    bool line = c == u'\r' || c == u'\n';
    // Control characters are dropped except Backspace, and Enter and Tab in a multi-line field.
    bool printable = c >= 0x20 || (multi && (line || c == u'\t'));
    if (c != u'\b' && !printable)
        return;
    if (style & ES_READONLY) {
        MessageBeep(0);
        return;
    }
    if (c == u'\b') {
        if (SelectionFrom(e) == SelectionTo(e)) {
            if (e.caret == 0)
                return;
            // Backspace with no selection selects one step back, a whole CR LF pair included, and
            // deletes it.
            e.anchor = StepLeft(e, e.caret);
        }
        e.typing = false;
        ReplaceSelection(e, u"", true);
        return;
    }
    // A digits-only field refuses anything else typed (pasted text is not checked).
    if ((style & ES_NUMBER) && !(c >= u'0' && c <= u'9')) {
        MessageBeep(0);
        return;
    }
    // Enter inserts CR LF and never joins a typing run; every other character is typed.
    ReplaceSelection(e, line ? std::u16string(u"\r\n") : std::u16string(1, c), true, !line);
}

// ---- painting -------------------------------------------------------------------------------

void Paint(EditState& e)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(e.hwnd, &ps);
    DWORD style = Style(e);
    bool enabled = IsWindowEnabled(e.hwnd);
    // Read-only and disabled fields ask for the static colours and stand on the dialog's face.
    bool asStatic = !enabled || (style & ES_READONLY);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(asStatic ? COLOR_3DFACE : COLOR_WINDOW));
    HBRUSH brush = nullptr;
    // The parent may return a brush and set the DC's colours through WM_CTLCOLOREDIT or
    // WM_CTLCOLORSTATIC; without a brush, the system colour brush is used.
    if (HWND parent = GetParent(e.hwnd))
        brush = reinterpret_cast<HBRUSH>(SendMessageW(parent, asStatic ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
            reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(e.hwnd)));
    if (!brush)
        brush = GetSysColorBrush(asStatic ? COLOR_3DFACE : COLOR_WINDOW);
    EditLook look;
    GetClientRect(e.hwnd, &look.client);
    look.format = e.format;
    look.font = e.font ? e.font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    look.background = brush;
    // The text colour is read back from the DC so a colour set by the parent takes effect;
    // disabled text is always gray.
    look.textColour = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    look.backColour = GetBkColor(dc);
    look.lineHeight = e.lineHeight;
    // One line past the visible count is handed over, so a partly visible last line is drawn.
    int last = std::min(static_cast<int>(e.lines.size()), e.topLine + VisibleLines(e) + 1);
    for (int i = e.topLine; i < last; ++i) {
        const Line& l = e.lines[static_cast<std::size_t>(i)];
        look.lines.push_back(EditLine{std::u16string_view(e.shown).substr(l.start, l.length), l.start, LineX(e, i), LineY(e, i)});
    }
    // The selection goes to the painter only while focused or with ES_NOHIDESEL.
    if (e.focused || (style & ES_NOHIDESEL)) {
        look.selectionFrom = SelectionFrom(e);
        look.selectionTo = SelectionTo(e);
    }
    look.caretShown = e.focused && look.selectionFrom == look.selectionTo;
    look.caret = PositionOf(e, e.caret);
    PaintEdit(dc, look);
    EndPaint(e.hwnd, &ps);
}

// ---- set-up ---------------------------------------------------------------------------------

void DefaultFormat(EditState& e)
{
    // The client area inset by the margins; right never ends left of left, so FormatWidth stays at
    // least 1.
    RECT client;
    GetClientRect(e.hwnd, &client);
    e.format = client;
    e.format.left += e.leftMargin;
    e.format.right -= e.rightMargin;
    // A line of text sits one pixel below the top when there is room for it.
    if (client.bottom - client.top >= e.lineHeight + 2)
        e.format.top += 1;
    if (e.format.right < e.format.left)
        e.format.right = e.format.left;
}

// Null selects the system font; the line height follows tmHeight, at least 1, and the format
// rectangle is recomputed unless EM_SETRECT fixed it.
void SetFont(EditState& e, HFONT font)
{
    e.font = font;
    SelectObject(e.measure, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(e.measure, &metrics);
    e.lineHeight = std::max<int>(1, metrics.tmHeight);
    if (!e.ownFormat)
        DefaultFormat(e);
    Relayout(e);
}

LRESULT GetDlgCode(const EditState& e, LPARAM lParam)
{
    // A single-line field leaves Tab, Enter and Escape to the dialog.
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (!Multi(e))
        return code;
    // A multi-line field takes every key but those the dialog keeps: Tab moves on, Escape
    // cancels, and Enter presses the default button unless the field wants returns.
    if (auto* msg = reinterpret_cast<const MSG*>(lParam); msg && msg->message == WM_KEYDOWN) {
        if (msg->wParam == VK_TAB || msg->wParam == VK_ESCAPE)
            return code;
        if (msg->wParam == VK_RETURN && !(Style(e) & ES_WANTRETURN))
            return code;
    }
    return code | DLGC_WANTALLKEYS;
}

std::size_t ClampIndex(const EditState& e, LPARAM value)
{
    // A negative value means the text end; values past the end are clamped to it.
    if (value < 0)
        return e.text.size();
    return std::min(static_cast<std::size_t>(value), e.text.size());
}

int LineFromChar(const EditState& e, WPARAM index)
{
    // -1 asks for the line of the selection's start.
    if (static_cast<LONG_PTR>(index) < 0)
        return LineOf(e, SelectionFrom(e));
    return LineOf(e, std::min(static_cast<std::size_t>(index), e.text.size()));
}

LRESULT Handle(EditState& e, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = e.hwnd;
    switch (message) {
    case WM_SETTEXT:
        SetText(e, reinterpret_cast<const char16_t*>(lParam));
        return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char16_t*>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        // wParam counts the terminator: a buffer of 5 gets at most 4 characters, and the return
        // excludes the zero.
        std::size_t n = std::min<std::size_t>(e.text.size(), wParam - 1);
        e.text.copy(buffer, n);
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(e.text.size());
    case WM_SETFONT:
        SetFont(e, reinterpret_cast<HFONT>(wParam));
        ScrollCaretIntoView(e);
        // Repaints only if the low word of lParam asks for it.
        if (LOWORD(static_cast<DWORD_PTR>(lParam)))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(e.font);
    case WM_SIZE:
        if (!e.ownFormat)
            DefaultFormat(e);
        Relayout(e);
        ScrollCaretIntoView(e);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_PAINT:
        Paint(e);
        return 0;
    case WM_ERASEBKGND:
        return 1; // painting fills the background
    case WM_ENABLE:
    case WM_STYLECHANGED:
        Relayout(e);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        // The thumb position is in the high word, sign-extended.
        Scroll(e, message == WM_VSCROLL, LOWORD(static_cast<DWORD>(wParam)), static_cast<SHORT>(HIWORD(static_cast<DWORD>(wParam))));
        return 0;
    case WM_GETDLGCODE:
        return GetDlgCode(e, lParam);
    case WM_SETFOCUS:
        e.focused = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(e, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        e.focused = false;
        e.typing = false;
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(e, EN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        KeyDown(e, static_cast<int>(wParam));
        return 0;
    case WM_CHAR:
        Character(e, static_cast<char16_t>(wParam));
        return 0;
    case WM_LBUTTONDOWN: {
        // Capture keeps mouse moves arriving while the drag leaves the field.
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        MoveCaret(e, IndexAtPoint(e, pt), (wParam & MK_SHIFT) != 0);
        SetCapture(hwnd);
        e.tracking = true;
        return 0;
    }
    case WM_MOUSEMOVE:
        if (e.tracking) {
            POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            std::size_t at = IndexAtPoint(e, pt);
            // Moves only when the index changes, so a still mouse does not repaint.
            if (at != e.caret)
                MoveCaret(e, at, true);
        }
        return 0;
    case WM_LBUTTONUP:
        if (e.tracking) {
            e.tracking = false;
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Losing capture elsewhere ends the drag without a button release.
        e.tracking = false;
        return 0;
    case WM_LBUTTONDBLCLK: {
        // The word under the mouse (with the spaces after it) is selected.
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        std::size_t at = IndexAtPoint(e, pt);
        std::size_t start = at;
        while (start > 0 && IsWordChar(e.text[start - 1]))
            --start;
        e.anchor = start;
        // WordRight puts the separators after the word inside the selection.
        MoveCaret(e, WordRight(e, at), true);
        return 0;
    }
    case WM_CUT:
        // A password or read-only field cannot be cut; Copy refuses password text as well.
        if (!(Style(e) & (ES_READONLY | ES_PASSWORD))) {
            Copy(e);
            Clear(e);
        }
        return 0;
    case WM_COPY:
        Copy(e);
        return 0;
    case WM_PASTE:
        Paste(e);
        return 0;
    case WM_CLEAR:
        Clear(e);
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        return Undo(e) ? TRUE : FALSE;
    case EM_CANUNDO:
        return e.undo ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        e.undo.reset();
        e.typing = false;
        return 0;
    case EM_GETSEL: {
        auto from = static_cast<DWORD>(SelectionFrom(e)), to = static_cast<DWORD>(SelectionTo(e));
        // Full indices go through the pointers, while the return packs each into 16 bits, capped
        // at 0xFFFF.
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = from;
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = to;
        return MAKELRESULT(std::min<DWORD>(from, 0xFFFF), std::min<DWORD>(to, 0xFFFF));
    }
    case EM_SETSEL: {
        // Each parameter is read as a 32-bit int, so -1 passed in a wider WPARAM still counts as
        // negative.
        auto start = static_cast<LONG_PTR>(static_cast<int>(wParam));
        auto end = static_cast<LONG_PTR>(static_cast<int>(lParam));
        if (start < 0) {
            // -1 as the start takes the selection away and leaves the caret where it was.
            e.anchor = e.caret;
        } else {
            // A negative end selects to the text end: (0, -1) selects everything.
            e.anchor = ClampIndex(e, start);
            e.caret = ClampIndex(e, end);
        }
        e.typing = false;
        e.desiredX = -1;
        ScrollCaretIntoView(e);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case EM_REPLACESEL:
        e.typing = false;
        // wParam says whether the replacement can be undone; a null string deletes the selection.
        ReplaceSelection(e, lParam ? std::u16string(reinterpret_cast<const char16_t*>(lParam)) : std::u16string(),
            wParam != 0);
        return 0;
    case EM_LIMITTEXT: {
        // Zero asks for the largest limit; lowering the limit does not shorten text already
        // present.
        std::size_t limit = wParam ? static_cast<std::size_t>(wParam) : LargestLimit;
        e.limit = std::min(limit, LargestLimit);
        return 0;
    }
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(e.limit);
    case EM_GETMODIFY:
        return e.modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        // Any nonzero wParam sets the flag; it is cleared otherwise.
        e.modified = wParam != 0;
        return 0;
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(e.lines.size());
    case EM_LINEFROMCHAR:
        return LineFromChar(e, wParam);
    case EM_LINEINDEX: {
        // -1 asks for the caret's line; a line past the last gives -1.
        int line = static_cast<int>(wParam) < 0 ? LineOf(e, e.caret) : static_cast<int>(wParam);
        if (line >= static_cast<int>(e.lines.size()))
            return -1;
        return static_cast<LRESULT>(e.lines[static_cast<std::size_t>(line)].start);
    }
    case EM_LINELENGTH: {
        if (!Multi(e))
            return static_cast<LRESULT>(e.text.size());
        if (static_cast<int>(wParam) < 0) {
            // The characters on the selection's lines that are not selected.
            int first = LineOf(e, SelectionFrom(e)), last = LineOf(e, SelectionTo(e));
            // "abc\r\nde" selected from 1 to 6 leaves "a" and "e", giving 2; the min keeps after
            // at 0 when the selection ends inside a line break.
            std::size_t before = SelectionFrom(e) - e.lines[static_cast<std::size_t>(first)].start;
            std::size_t after = LineEnd(e, last) - std::min(LineEnd(e, last), SelectionTo(e));
            return static_cast<LRESULT>(before + after);
        }
        // Here wParam is a character index, not a line number: the length of the line holding it
        // is returned.
        if (wParam > e.text.size())
            return 0;
        return static_cast<LRESULT>(e.lines[static_cast<std::size_t>(LineOf(e, wParam))].length);
    }
    case EM_GETLINE: {
        auto* buffer = reinterpret_cast<char16_t*>(lParam);
        int line = Multi(e) ? static_cast<int>(wParam) : 0;
        if (!buffer || line < 0 || line >= static_cast<int>(e.lines.size()))
            return 0;
        // The buffer's first word says how many characters it holds; no terminator is added.
        std::size_t room = static_cast<WORD>(buffer[0]);
        const Line& l = e.lines[static_cast<std::size_t>(line)];
        std::size_t n = std::min(room, l.length);
        e.text.copy(buffer, n, l.start);
        return static_cast<LRESULT>(n);
    }
    case EM_GETRECT:
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = e.format;
        return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
        // A null rectangle returns to the margin-based rectangle; EM_SETRECTNP does the same
        // without repainting.
        if (lParam) {
            e.format = *reinterpret_cast<const RECT*>(lParam);
            e.ownFormat = true;
        } else {
            e.ownFormat = false;
            DefaultFormat(e);
        }
        Relayout(e);
        ScrollCaretIntoView(e);
        if (message == EM_SETRECT)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case EM_SETMARGINS:
        // Only the flagged sides change, with the left margin in the low word and the right in the
        // high.
        if (wParam & EC_LEFTMARGIN)
            e.leftMargin = LOWORD(static_cast<DWORD_PTR>(lParam));
        if (wParam & EC_RIGHTMARGIN)
            e.rightMargin = HIWORD(static_cast<DWORD_PTR>(lParam));
        if (!e.ownFormat)
            DefaultFormat(e);
        Relayout(e);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case EM_GETMARGINS:
        return MAKELRESULT(e.leftMargin, e.rightMargin);
    case EM_SETREADONLY: {
        LONG style = GetWindowLongW(hwnd, GWL_STYLE);
        // The style bit itself carries the read-only state that typing, Delete, paste and painting
        // check.
        SetWindowLongW(hwnd, GWL_STYLE, wParam ? (style | static_cast<LONG>(ES_READONLY)) : (style & ~static_cast<LONG>(ES_READONLY)));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case EM_SETPASSWORDCHAR: {
        // Zero clears ES_PASSWORD; any other character sets it and becomes the mask.
        e.passwordChar = static_cast<char16_t>(wParam);
        LONG style = GetWindowLongW(hwnd, GWL_STYLE);
        SetWindowLongW(hwnd, GWL_STYLE, wParam ? (style | static_cast<LONG>(ES_PASSWORD)) : (style & ~static_cast<LONG>(ES_PASSWORD)));
        Relayout(e);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case EM_GETPASSWORDCHAR:
        return (Style(e) & ES_PASSWORD) ? e.passwordChar : 0;
    case EM_SCROLLCARET:
        ScrollCaretIntoView(e);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case EM_GETFIRSTVISIBLELINE:
        if (Multi(e))
            return e.topLine;
        // A single-line field answers with the index of the first character at the format
        // rectangle's left edge, which reflects the scroll offset.
        return static_cast<LRESULT>(IndexAtX(e, 0, e.format.left));
    case EM_LINESCROLL:
        if (!Multi(e))
            return FALSE;
        // lParam counts lines and wParam counts 'x' widths; topLine may reach the last line here,
        // and sideways scrolling applies only to non-wrapping fields.
        e.topLine = std::clamp(e.topLine + static_cast<int>(lParam), 0, static_cast<int>(e.lines.size()) - 1);
        if (!Wraps(e))
            e.xOffset = std::max(0, e.xOffset + static_cast<int>(wParam) * TextWidth(e, u"x"));
        UpdateScrollBars(e);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case EM_POSFROMCHAR: {
        // An index past the end gives -1; x and y are packed into 16-bit words.
        if (wParam > e.text.size())
            return -1;
        POINT pt = PositionOf(e, static_cast<std::size_t>(wParam));
        return MAKELRESULT(pt.x, pt.y);
    }
    case EM_CHARFROMPOS: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        std::size_t at = IndexAtPoint(e, pt);
        // The index goes in the low word and its line in the high word.
        return MAKELRESULT(static_cast<int>(at), LineOf(e, at));
    }
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        // The state exists before creation finishes, and it owns the measuring DC from here on.
        auto* state = new EditState;
        state->hwnd = hwnd;
        state->measure = CreateCompatibleDC(nullptr);
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(state));
        // Scroll bars on a multi-line field mean it scrolls that way.
        LONG style = GetWindowLongW(hwnd, GWL_STYLE);
        if (style & ES_MULTILINE) {
            if (style & WS_VSCROLL)
                style |= ES_AUTOVSCROLL;
            if (style & WS_HSCROLL)
                style |= ES_AUTOHSCROLL;
            SetWindowLongW(hwnd, GWL_STYLE, style);
        }
        // Starts with the system font, so the line height and format rectangle are set before any
        // text.
        SetFont(*state, nullptr);
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        // A name that is a resource id is ignored; the initial text is cased and cut to the limit,
        // with no overflow check and no notification.
        if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName)) {
            state->text = Cased(*state, create->lpszName);
            if (state->text.size() > state->limit)
                state->text.resize(state->limit);
            Relayout(*state);
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    EditState* state = StateOf(hwnd);
    if (!state)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    // The pointer is cleared before deletion, so a later message falls to DefWindowProcW.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, 0, 0);
        DeleteDC(state->measure);
        delete state;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return Handle(*state, message, wParam, lParam);
}

bool RegisterEditClass()
{
    WNDCLASSEXW info{};
    // An already registered class counts as success.
    if (GetClassInfoExW(nullptr, u"Edit", &info))
        return true;
    info.cbSize = sizeof(info);
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK, which selects a word.
    info.style = CS_DBLCLKS;
    info.lpfnWndProc = EditWindowProc;
    // One pointer of extra bytes holds the state.
    info.cbWndExtra = sizeof(void*);
    info.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    info.lpszClassName = u"Edit";
    return RegisterClassExW(&info) != 0;
}

} // namespace platform::ui
