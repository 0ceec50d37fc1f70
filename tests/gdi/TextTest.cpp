/*
 * Checks font metrics, text output and DrawText layout against fixed measurements. It also covers
 * the system font settings and the choice of font file when bold is requested. FontCanvas pairs a
 * canvas with a font that stays selected for the object's life and can report the box of drawn
 * ink, and Extent wraps GetTextExtentPoint32W. Most tests measure with Extent and compare the
 * result with ink found by scanning pixels. Loops over faces, heights or letters use SCOPED_TRACE
 * so a failure names its case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Canvas.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/SystemFonts.h"
#include "platform/gdi/TextDrawing.h"
#include "tests/support/TestSupport.h"

using namespace gditest;

namespace {

// A canvas whose context holds a font built from the given height, weight, face and escapement.
// The constructor creates and selects the font. The destructor puts the previous object back
// before deleting the font, so the font is never deleted while selected.
struct FontCanvas : Canvas {
    FontCanvas(int w, int h, LONG height = -11, LONG weight = FW_NORMAL, const char16_t* face = u"Tahoma", LONG escapement = 0)
        : Canvas(w, h)
    {
        font = CreateFontW(height, 0, escapement, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
        oldFont = SelectObject(dc, font);
    }
    ~FontCanvas()
    {
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }
    // The box around every non-white pixel; empty when nothing was drawn.
    RECT Ink() const
    {
        // The box starts inverted, with left at the width and right at 0, so each inked pixel
        // widens it. A single inked pixel at (3,5) gives {3, 5, 4, 6}, and with no ink left stays
        // above right.
        RECT r{w, h, 0, 0};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (GetPixel(dc, x, y) != RGB(255, 255, 255)) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    }
    // The font this canvas created and deletes in its destructor.
    HFONT font;
    // The object that was selected before the font, restored before the font is deleted.
    HGDIOBJ oldFont;
};

// Measures by pointer and length, so the text needs no terminator and a substring view can be
// measured.
SIZE Extent(HDC dc, std::u16string_view text)
{
    SIZE s{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &s);
    return s;
}

} // namespace

TEST(TextMetrics, WindowsSizeRulesAndFixedMeasurements)
{
    // A negative height is the character height: the cell adds the internal leading.
    FontCanvas small(4, 4, -11);
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(small.dc, &tm));
    // A height of -11 asks for an 11-pixel character height, and 2 pixels of internal leading give
    // a 13-pixel cell.
    EXPECT_EQ(tm.tmHeight, 13);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_EQ(tm.tmInternalLeading, 2);
    EXPECT_EQ(tm.tmPitchAndFamily & 1, 1); // variable pitch
    // A positive height is the cell height.
    FontCanvas cell(4, 4, 20);
    GetTextMetricsW(cell.dc, &tm);
    EXPECT_EQ(tm.tmHeight, 20);
    // The same text measures the same everywhere: the unhinted advances of Liberation Sans, summed
    // before rounding.
    EXPECT_EQ(Extent(small.dc, u"Backup").cx, 37);
    EXPECT_EQ(Extent(small.dc, u"Hello, world").cx, 57);
    EXPECT_EQ(Extent(small.dc, u"").cx, 0);
}

// Dialog units come from the average width of the 52 letters and the character height; the
// stand-in faces must give Windows' units, or every dialog laid out in them clips or sprawls.
TEST(TextMetrics, DialogFontsGiveWindowsBaseUnits)
{
    struct Case {
        const char16_t* face;
        LONG height;
        SIZE units;
    } cases[] = {
        {u"MS Sans Serif", -11, {6, 13}}, // 8 points, the dialogs' font
        {u"Tahoma", -11, {6, 13}},
        {u"Arial", -11, {6, 13}},
    };
    for (const auto& c : cases) {
        FontCanvas canvas(4, 4, c.height, FW_NORMAL, c.face);
        // The average letter width is the 52 letters' total over 52, rounded half up. Dividing by
        // 26, adding 1 and halving does this: a total of 300 gives 300 / 26 = 11, then (11 + 1) /
        // 2 = 6.
        SIZE letters = Extent(canvas.dc, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        TEXTMETRICW tm{};
        GetTextMetricsW(canvas.dc, &tm);
        // Copies each UTF-16 unit into a char to name the face in failure messages.
        std::string face(c.face, c.face + std::char_traits<char16_t>::length(c.face));
        EXPECT_EQ((letters.cx / 26 + 1) / 2, c.units.cx) << face;
        EXPECT_EQ(tm.tmHeight, c.units.cy) << face;
    }
}

TEST(TextOutput, SmallDialogTextIsDrawnWithoutGreys)
{
    // The classic look draws the 8-point faces in black and white; a larger size is smoothed.
    auto greys = [](const FontCanvas& canvas) { return canvas.w * canvas.h - canvas.Count(RGB(0, 0, 0)) - canvas.Count(RGB(255, 255, 255)); };
    FontCanvas small(80, 20);
    TextOutW(small.dc, 2, 2, u"Backup", 6);
    EXPECT_EQ(greys(small), 0);
    EXPECT_GT(small.Count(RGB(0, 0, 0)), 20);
    FontCanvas large(200, 60, -36);
    TextOutW(large.dc, 2, 2, u"Backup", 6);
    EXPECT_GT(greys(large), 0);
}

TEST(TextMetrics, ExtentIsTheSumOfCharacterWidths)
{
    FontCanvas canvas(4, 4, -13, FW_BOLD, u"Arial");
    std::u16string text = u"Brimvale Backup Pro";
    int sum = 0;
    for (char16_t c : text) {
        INT width = 0;
        GetCharWidth32W(canvas.dc, c, c, &width);
        sum += width;
    }
    EXPECT_EQ(Extent(canvas.dc, text).cx, sum);
    INT fit = 0;
    SIZE size{};
    // The maximum extent is the width of the first four letters, so exactly four characters fit.
    // The partial-extent array is not requested.
    GetTextExtentExPointW(canvas.dc, text.c_str(), static_cast<int>(text.size()), Extent(canvas.dc, u"Brim").cx, &fit, nullptr, &size);
    EXPECT_EQ(fit, 4);
    FontCanvas fixed(4, 4, -12, FW_NORMAL, u"Courier New");
    // Fixed pitch means four narrow letters measure the same as four wide ones.
    EXPECT_EQ(Extent(fixed.dc, u"iiii").cx, Extent(fixed.dc, u"WWWW").cx);
}

TEST(TextOutput, InkStaysInsideTheMeasuredCell)
{
    FontCanvas canvas(120, 30);
    std::u16string text = u"Quick jumps";
    TextOutW(canvas.dc, 5, 5, text.c_str(), static_cast<int>(text.size()));
    SIZE s = Extent(canvas.dc, text);
    RECT ink = canvas.Ink();
    EXPECT_GE(ink.left, 5);
    // One pixel of overhang past the measured width is allowed on the right.
    EXPECT_LE(ink.right, 5 + s.cx + 1);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 5 + s.cy);
    EXPECT_GT(canvas.Count(RGB(0, 0, 0)), 20);
}

// At the dialog sizes no letter reaches into the next one's cell: text is placed by the measured
// advances, so ink beyond them would eat the blank after a word.
TEST(TextOutput, EachLetterKeepsToItsOwnCellAtDialogSizes)
{
    for (const char16_t* face : {u"Tahoma", u"MS Sans Serif"}) {
        // A positive 13 is a cell height, unlike the two negative character heights.
        for (LONG height : {-11, -12, 13}) {
            for (char16_t letter : std::u16string_view(u"wWmMvVNkx")) {
                SCOPED_TRACE(::testing::Message() << static_cast<char>(letter) << " height " << height);
                FontCanvas canvas(40, 20, height, FW_NORMAL, face);
                TextOutW(canvas.dc, 10, 2, &letter, 1);
                RECT ink = canvas.Ink();
                EXPECT_GE(ink.left, 10);
                // Ink must start at or after the pen position 10 and end within the letter's
                // advance.
                EXPECT_LE(ink.right, 10 + Extent(canvas.dc, std::u16string_view(&letter, 1)).cx);
            }
        }
    }
}

// Glyphs sit at the pen's fractional position rounded per glyph, and a prefix measures to where
// the next glyph is drawn: whole-pixel advances ran narrow letters together ("l\\" read as one
// letter in every path, the menu's "File" touched).
TEST(TextOutput, LettersSitAtTheirRoundedPenPositionsApartFromTheirNeighbours)
{
    struct Case {
        const char16_t* face;
        LONG weight;
        const char16_t* text;
        std::vector<size_t> apart; // letters with a blank column before them
    } cases[] = {
        {u"MS Sans Serif", FW_NORMAL, u"trial\\dest", {5}},
        {u"Tahoma", FW_NORMAL, u"File", {1, 2, 3}},
        {u"Tahoma", FW_NORMAL, u"Brimvale Backup", {}},
        {u"Arial", FW_NORMAL, u"C:\\Program Files\\milli", {}},
    };
    // Returns the first and last columns holding any non-white pixel; {width, -1} means no ink.
    // Columns are scanned left to right, so the second value ends as the rightmost inked column.
    auto inkColumns = [](const FontCanvas& canvas) {
        std::pair<int, int> columns{canvas.w, -1};
        for (int x = 0; x < canvas.w; ++x)
            for (int y = 0; y < canvas.h; ++y)
                if (GetPixel(canvas.dc, x, y) != RGB(255, 255, 255)) {
                    columns = {std::min(columns.first, x), x};
                    break;
                }
        return columns;
    };
    const std::map<COLORREF, char> legend{{RGB(0, 0, 0), '#'}, {RGB(255, 255, 255), '.'}};
    for (const auto& c : cases) {
        std::u16string text = c.text;
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        FontCanvas run(160, 20, -11, c.weight, c.face);
        TextOutW(run.dc, 4, 2, text.c_str(), static_cast<int>(text.size()));
        std::vector<INT> ends(text.size());
        // With no maximum extent and no fit count, ends receives the width of each prefix: ends[i]
        // measures the first i + 1 characters.
        GetTextExtentExPointW(run.dc, text.c_str(), static_cast<int>(text.size()), 0, nullptr, ends.data(), nullptr);
        FontCanvas pieces(160, 20, -11, c.weight, c.face);
        int lastRight = -1;
        for (size_t i = 0; i < text.size(); ++i) {
            // The prefix of length i must measure to ends[i - 1], so each letter is drawn at the x
            // where the whole string places it.
            int x = Extent(pieces.dc, std::u16string_view(text).substr(0, i)).cx;
            EXPECT_EQ(x, i ? ends[i - 1] : 0);
            TextOutW(pieces.dc, 4 + x, 2, &text[i], 1);
            // Each letter is also drawn alone on a fresh canvas, so its ink columns are not mixed
            // with its neighbours'.
            FontCanvas alone(160, 20, -11, c.weight, c.face);
            TextOutW(alone.dc, 4 + x, 2, &text[i], 1);
            auto [left, right] = inkColumns(alone);
            if (std::find(c.apart.begin(), c.apart.end(), i) != c.apart.end()) {
                // Left must exceed lastRight + 1, which leaves at least one blank column after the
                // previous inked letter.
                EXPECT_GT(left, lastRight + 1) << "letter " << i << " touches the one before it";
            }
            // A letter with no ink, such as a blank, leaves lastRight at the previous letter, so
            // the gap check spans over it.
            if (right >= 0)
                lastRight = right;
        }
        // The whole string must draw exactly as the letters do when placed one by one at their
        // prefix widths.
        EXPECT_EQ(run.Map(legend), pieces.Map(legend));
    }
}

TEST(TextOutput, OpaqueBackgroundFillsTheCellAndTransparentLeavesIt)
{
    FontCanvas opaque(60, 20);
    SetBkColor(opaque.dc, RGB(255, 0, 0));
    TextOutW(opaque.dc, 0, 0, u"ab", 2);
    SIZE s = Extent(opaque.dc, u"ab");
    // The cell's bottom-left pixel takes the red background, while the column just past the
    // measured width stays white.
    EXPECT_EQ(GetPixel(opaque.dc, 0, s.cy - 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(opaque.dc, s.cx, 0), RGB(255, 255, 255));
    FontCanvas clear(60, 20);
    SetBkColor(clear.dc, RGB(255, 0, 0));
    SetBkMode(clear.dc, TRANSPARENT);
    TextOutW(clear.dc, 0, 0, u"ab", 2);
    EXPECT_EQ(clear.Count(RGB(255, 0, 0)), 0);
}

TEST(TextOutput, ExtTextOutOpaqueAndClippedRectangles)
{
    FontCanvas canvas(40, 20);
    SetBkColor(canvas.dc, RGB(0, 255, 0));
    RECT r{2, 2, 10, 18};
    // ETO_OPAQUE fills the rectangle with green, which counts as ink. ETO_CLIPPED keeps the wide
    // text inside it, so the ink box equals the rectangle exactly.
    ExtTextOutW(canvas.dc, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &r, u"WWWWWW", 6, nullptr);
    RECT ink = canvas.Ink();
    EXPECT_EQ(ink.left, 2);
    EXPECT_EQ(ink.top, 2);
    EXPECT_EQ(ink.right, 10);
    EXPECT_EQ(ink.bottom, 18);
    // Opaque with no text: the rectangle filled, as list boxes clear their items.
    FontCanvas empty(10, 10);
    SetBkColor(empty.dc, RGB(0, 0, 255));
    RECT all{0, 0, 10, 10};
    ExtTextOutW(empty.dc, 0, 0, ETO_OPAQUE, &all, u"", 0, nullptr);
    // All 10 by 10 pixels take the blue background even though there is no text.
    EXPECT_EQ(empty.Count(RGB(0, 0, 255)), 100);
}

TEST(TextOutput, AlignmentMovesTheReferencePoint)
{
    FontCanvas right(100, 20);
    SetTextAlign(right.dc, TA_RIGHT | TA_TOP);
    TextOutW(right.dc, 90, 0, u"MMM", 3);
    // With TA_RIGHT the reference x of 90 is the text's right edge, so ink stays left of it. One
    // pixel of slack is allowed on either bound.
    EXPECT_LE(right.Ink().right, 91);
    EXPECT_GT(right.Ink().left, 90 - Extent(right.dc, u"MMM").cx - 1);
    FontCanvas baseline(100, 30);
    // TA_BASELINE puts the baseline at y 20, so letters without descenders ink down to row 19 and
    // their exclusive bottom is 20.
    SetTextAlign(baseline.dc, TA_BASELINE);
    TextOutW(baseline.dc, 0, 20, u"MMM", 3);
    EXPECT_EQ(baseline.Ink().bottom, 20); // capitals stand on the baseline
}

TEST(TextOutput, RotatedTextRunsUpwards)
{
    // Escapement is in tenths of a degree, so 900 is a quarter turn. The text must run upward from
    // its start point, taller than wide and no lower than row 70.
    FontCanvas canvas(40, 80, -12, FW_NORMAL, u"Tahoma", 900);
    TextOutW(canvas.dc, 10, 70, u"MMMMM", 5);
    RECT ink = canvas.Ink();
    EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left);
    EXPECT_LE(ink.bottom, 71);
}

TEST(DrawText, CalcRectMeasuresLinesAndWrappedWords)
{
    FontCanvas canvas(10, 10);
    TEXTMETRICW tm{};
    GetTextMetricsW(canvas.dc, &tm);
    RECT r{0, 0, 0, 0};
    // With DT_CALCRECT, DrawTextW returns the height. Both CR LF and a lone LF break lines, giving
    // three lines, and the rectangle widens to the widest line.
    EXPECT_EQ(DrawTextW(canvas.dc, u"one\r\ntwo\nthree", -1, &r, DT_CALCRECT), 3 * tm.tmHeight);
    EXPECT_EQ(r.right, Extent(canvas.dc, u"three").cx);
    // The width fits the first three words, so the fourth wraps onto a second line.
    RECT wrap{0, 0, Extent(canvas.dc, u"alpha beta gamma").cx, 0};
    DrawTextW(canvas.dc, u"alpha beta gamma delta", -1, &wrap, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(wrap.bottom, 2 * tm.tmHeight);
    RECT single{0, 0, 0, 0};
    DrawTextW(canvas.dc, u"a\r\nb", -1, &single, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(single.bottom, tm.tmHeight);
    // On a single line the CR LF adds no width, so the text measures as the two letters alone.
    EXPECT_EQ(single.right, Extent(canvas.dc, u"ab").cx);
}

// A label broken at blanks and centred, as a toolbar draws it under its image, keeps at least
// the font's blank between its words.
TEST(DrawText, CentredWordBrokenLabelsKeepTheBlankBetweenWords)
{
    for (const char16_t* face : {u"Tahoma", u"MS Sans Serif"}) {
        for (const char16_t* label : {u"New task", u"Show window", u"New wizard"}) {
            SCOPED_TRACE(::testing::Message() << std::string(label, label + std::char_traits<char16_t>::length(label)));
            FontCanvas canvas(120, 20, -11, FW_NORMAL, face);
            RECT r{0, 0, 120, 20};
            DrawTextW(canvas.dc, label, -1, &r, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
            RECT ink = canvas.Ink();
            // The widest run of columns without ink between the first and the last inked column.
            int widest = 0;
            int run = 0;
            for (int x = ink.left; x < ink.right; ++x) {
                bool blank = true;
                for (int y = 0; y < canvas.h && blank; ++y)
                    blank = GetPixel(canvas.dc, x, y) == RGB(255, 255, 255);
                run = blank ? run + 1 : 0;
                widest = std::max(widest, run);
            }
            // The widest gap must be at least one blank wide.
            EXPECT_GE(widest, Extent(canvas.dc, u" ").cx);
            // One line, centred on the rectangle like its measured width.
            EXPECT_LE(ink.bottom - ink.top, canvas.h);
            int width = Extent(canvas.dc, label).cx;
            // The left ink edge must lie within 2 pixels of where the measured width, centred in
            // 120 columns, begins. A 50-pixel label starts at (120 - 50) / 2 = 35.
            EXPECT_NEAR(ink.left, (120 - width) / 2, 2);
        }
    }
}

TEST(DrawText, LongWordsBreakOnlyForTheEditControl)
{
    FontCanvas canvas(10, 10);
    TEXTMETRICW tm{};
    GetTextMetricsW(canvas.dc, &tm);
    int narrow = Extent(canvas.dc, u"abc").cx;
    RECT plain{0, 0, narrow, 0};
    DrawTextW(canvas.dc, u"abcdefghijkl", -1, &plain, DT_CALCRECT | DT_WORDBREAK);
    // Without DT_EDITCONTROL, a word wider than the rectangle stays whole on one line.
    EXPECT_EQ(plain.bottom, tm.tmHeight);
    RECT edit{0, 0, narrow, 0};
    DrawTextW(canvas.dc, u"abcdefghijkl", -1, &edit, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL);
    // With DT_EDITCONTROL, the twelve letters break at the three-letter width and need at least
    // four lines.
    EXPECT_GE(edit.bottom, 4 * tm.tmHeight);
}

TEST(DrawText, MnemonicsAreUnderlinedAndDoubleAmpersandsShown)
{
    FontCanvas canvas(10, 10);
    RECT r{0, 0, 0, 0};
    DrawTextW(canvas.dc, u"&Save && Exit", -1, &r, DT_CALCRECT | DT_SINGLELINE);
    // A single & marks the next letter and is not measured, and && measures as one &.
    EXPECT_EQ(r.right, Extent(canvas.dc, u"Save & Exit").cx);
    RECT noPrefix{0, 0, 0, 0};
    DrawTextW(canvas.dc, u"&Save", -1, &noPrefix, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(noPrefix.right, Extent(canvas.dc, u"&Save").cx);
    // The underline is a row of ink below the letters.
    FontCanvas with(40, 20);
    FontCanvas without(40, 20);
    RECT box{0, 0, 40, 20};
    DrawTextW(with.dc, u"&Save", -1, &box, DT_SINGLELINE);
    DrawTextW(without.dc, u"&Save", -1, &box, DT_SINGLELINE | DT_HIDEPREFIX);
    // DT_HIDEPREFIX drops the underline, so the ink ends higher.
    EXPECT_GT(with.Ink().bottom, without.Ink().bottom);
}

TEST(DrawText, AlignmentAndVerticalCentring)
{
    FontCanvas canvas(100, 40);
    TEXTMETRICW tm{};
    GetTextMetricsW(canvas.dc, &tm);
    RECT r{0, 0, 100, 40};
    int offset = DrawTextW(canvas.dc, u"MM", -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    // The return value is the bottom of the centred line. With a 13-pixel line that is (40 - 13) /
    // 2 + 13 = 26.
    EXPECT_EQ(offset, (40 - tm.tmHeight) / 2 + tm.tmHeight);
    RECT ink = canvas.Ink();
    int width = Extent(canvas.dc, u"MM").cx;
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 50, 2);
    EXPECT_GE(ink.left, (100 - width) / 2);
    FontCanvas bottom(100, 40);
    // With DT_BOTTOM the line ends at the rectangle's bottom, so the return value is 40. The ink's
    // right edge must then lie within 2 pixels of the right side.
    EXPECT_EQ(DrawTextW(bottom.dc, u"MM", -1, &r, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM), 40);
    EXPECT_LE(bottom.Ink().right, 100);
    EXPECT_GE(bottom.Ink().right, 98);
}

TEST(DrawText, EllipsesShortenToTheWidth)
{
    FontCanvas canvas(10, 10);
    int width = Extent(canvas.dc, u"Backup of...").cx;
    WCHAR end[64] = u"Backup of documents";
    RECT r{0, 0, width, 20};
    // DT_MODIFYSTRING writes the shortened text back into the buffer, which is large enough to
    // hold it. The width is exactly that of the expected result.
    DrawTextExW(canvas.dc, end, -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING | DT_CALCRECT, nullptr);
    EXPECT_EQ(std::u16string(end), u"Backup of...");
    WCHAR path[64] = u"C:\\Documents\\Reports\\budget.xls";
    int pathWidth = Extent(canvas.dc, u"C:\\Docu...\\budget.xls").cx;
    RECT p{0, 0, pathWidth, 20};
    // DT_PATH_ELLIPSIS keeps the last part of the path and shortens the text before it.
    DrawTextExW(canvas.dc, path, -1, &p, DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_MODIFYSTRING | DT_CALCRECT, nullptr);
    EXPECT_EQ(std::u16string(path), u"C:\\Docu...\\budget.xls");
    // Text that fits is left alone.
    WCHAR fits[16] = u"Short";
    RECT wide{0, 0, 200, 20};
    DrawTextExW(canvas.dc, fits, -1, &wide, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING, nullptr);
    EXPECT_EQ(std::u16string(fits), u"Short");
}

TEST(DrawText, ClipsToItsRectangleUnlessNoClip)
{
    FontCanvas clipped(60, 20);
    RECT r{0, 0, 10, 20};
    DrawTextW(clipped.dc, u"WWWWWW", -1, &r, DT_SINGLELINE);
    EXPECT_LE(clipped.Ink().right, 10);
    FontCanvas free(60, 20);
    // DT_NOCLIP lets the same text spill past the 10-pixel rectangle.
    DrawTextW(free.dc, u"WWWWWW", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(free.Ink().right, 10);
}

TEST(DrawText, TabsExpandToEightAverageCharacters)
{
    FontCanvas canvas(10, 10);
    TEXTMETRICW tm{};
    GetTextMetricsW(canvas.dc, &tm);
    RECT r{0, 0, 0, 0};
    DrawTextW(canvas.dc, u"a\tb", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    // Tab stops fall every eight average character widths. The letter a is narrower than one stop,
    // so b starts at the first stop.
    EXPECT_EQ(r.right, 8 * tm.tmAveCharWidth + Extent(canvas.dc, u"b").cx);
}

TEST(SystemFonts, NonClientMetricsCarryTheCaptionAndMenuFonts)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    EXPECT_EQ(metrics.lfCaptionFont.lfWeight, FW_BOLD);
    EXPECT_EQ(std::u16string(metrics.lfMenuFont.lfFaceName), u"Tahoma");
    EXPECT_EQ(metrics.lfMessageFont.lfHeight, -11);
    // A declared size smaller than the structure makes the call fail.
    metrics.cbSize = 12;
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 12, &metrics, 0));
}

TEST(MarlettGlyphs, AreDrawnAsShapes)
{
    FontCanvas canvas(20, 20, -16, FW_NORMAL, u"Marlett");
    SetBkMode(canvas.dc, TRANSPARENT);
    TextOutW(canvas.dc, 0, 0, u"r", 1); // the close cross
    EXPECT_GT(canvas.Count(RGB(0, 0, 0)), 10);
    // The glyph must ink the pixel at (8,8) inside its 16-pixel cell.
    EXPECT_EQ(GetPixel(canvas.dc, 8, 8), RGB(0, 0, 0));
}

TEST(SystemFonts, TheEnvironmentProfileNamesThem)
{
    // Writes a profile whose font lines give a face and a height followed by further values, the
    // fourth of which is read as the italic flag here.
    testsupport::WriteFile(testsupport::Prefix() / "environment.ini",
        "ScreenWidth=800\nMenuFont=Verdana,-13,400,1\nCaptionFont=Arial,20,700\nStatusFont=broken\n");
    LOGFONTW menu = platform::ui::SystemFont(platform::ui::SystemFontKind::Menu);
    EXPECT_EQ(std::u16string(menu.lfFaceName), u"Verdana");
    EXPECT_EQ(menu.lfHeight, -13);
    EXPECT_EQ(menu.lfItalic, 1);
    EXPECT_EQ(platform::ui::SystemFont(platform::ui::SystemFontKind::Caption).lfHeight, 20);
    // A line that does not read as a font leaves the default.
    EXPECT_EQ(std::u16string(platform::ui::SystemFont(platform::ui::SystemFontKind::Status).lfFaceName), u"Tahoma");
}

TEST(TextMetrics, ABoldFaceNameOrABoldWeightGivesTheBoldStandIn)
{
    // Builds a LOGFONTW with height -11 and the given weight, copying the face into the
    // zero-initialised name array so it stays terminated.
    auto logFont = [](const char16_t* face, LONG weight) {
        LOGFONTW lf{};
        lf.lfHeight = -11;
        lf.lfWeight = weight;
        std::u16string name(face);
        std::copy(name.begin(), name.end(), lf.lfFaceName);
        return lf;
    };
    const std::string regular = platform::ui::FontFileFor(logFont(u"Tahoma", FW_NORMAL));
    const std::string bold = platform::ui::FontFileFor(logFont(u"Tahoma", FW_BOLD));
    // Regular and bold requests must map to different files, or the cases below could not tell
    // them apart.
    ASSERT_NE(regular, bold);
    FontCanvas boldCanvas(4, 4, -11, FW_BOLD, u"Tahoma");
    const SIZE boldExtent = Extent(boldCanvas.dc, u"Backup settings");
    struct Case {
        const char16_t* face;
        LONG weight;
        bool isBold;
    };
    // Bold comes from a weight of FW_BOLD or from a final word Bold in any letter case, and weight
    // 0 counts as regular.
    const Case cases[] = {
        {u"Tahoma", FW_NORMAL, false},
        {u"Tahoma", 0, false},
        {u"Tahoma", FW_BOLD, true},
        {u"Tahoma BOLD", FW_NORMAL, true},
        {u"Tahoma Bold", 0, true},
        {u"tahoma bold", FW_BOLD, true},
        {u"Bold", FW_NORMAL, false}, // a name that is only the word names no face's bold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face, c.face + std::char_traits<char16_t>::length(c.face)) + " " +
                     std::to_string(c.weight));
        EXPECT_EQ(platform::ui::FontFileFor(logFont(c.face, c.weight)), c.isBold ? bold : regular);
        FontCanvas canvas(4, 4, -11, c.weight, c.face);
        TEXTMETRICW tm{};
        ASSERT_TRUE(GetTextMetricsW(canvas.dc, &tm));
        // The reported weight and the measured width must both agree with the file that was
        // chosen.
        EXPECT_EQ(tm.tmWeight >= FW_BOLD, c.isBold);
        SIZE extent = Extent(canvas.dc, u"Backup settings");
        EXPECT_EQ(extent.cx == boldExtent.cx, c.isBold);
    }
    // The rest of the name still chooses the face.
    EXPECT_EQ(platform::ui::FontFileFor(logFont(u"Courier New Bold", FW_NORMAL)),
              platform::ui::FontFileFor(logFont(u"Courier New", FW_BOLD)));
}
