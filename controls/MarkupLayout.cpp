/*
 * Lays out a small HTML-like markup into positioned text runs, horizontal rules and link
 * rectangles without drawing anything. LayOutMarkup first rewrites entity names into pairs of the
 * code 1 and the entry's placeholder. A Layouter then walks the text: stretches between recognised
 * tags go to DrawText, which wraps words at the client width, and each tag changes the current
 * font, colours, sub/superscript level, link state or pen position. The pen in m_x and m_y carries
 * across tags, every size comes from the MarkupMeasurer, and layout stops once the pen reaches the
 * client height.
 */
#include "controls/MarkupLayout.h"

#include "controls/NamedColours.h"

#include <algorithm>
#include <cstdint>

namespace {

// Marks that the next code unit is an entity placeholder; placeholders start at 2, so they never
// equal the mark.
constexpr char16_t kEntityMark = 1;
// Deeper SUB/SUP nesting is counted but shifts no further, so text stays near its line.
constexpr int kMaxShiftLevel = 8;
constexpr int kMaxRuleThickness = 100;

// Only ASCII letters are converted, and only on the text side, so the word compared against must
// already be upper case.
char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool StartsWithIgnoringCase(std::u16string_view text, std::size_t at, std::u16string_view word)
{
    // Callers pass at no greater than text.size(), so the unsigned subtraction cannot wrap.
    if (text.size() - at < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (Upper(text[at + i]) != word[i])
            return false;
    }
    return true;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// Keeps the sign and clamps the magnitude into 1..144: -200 becomes -144 and 0 becomes 1.
LONG ClampHeight(std::int64_t height)
{
    std::int64_t magnitude = height < 0 ? -height : height;
    magnitude = std::clamp<std::int64_t>(magnitude, kMarkupMinFontHeight, kMarkupMaxFontHeight);
    return static_cast<LONG>(height < 0 ? -magnitude : magnitude);
}

// The height grown by `units` away from zero, keeping its sign.
LONG Grown(LONG height, std::int64_t units)
{
    // Height -11 grown by 1 gives -12; grown by -20 the magnitude -9 clamps to 1, giving -1.
    std::int64_t magnitude = std::clamp<std::int64_t>((height < 0 ? -std::int64_t{height} : height) + units,
                                                      kMarkupMinFontHeight, kMarkupMaxFontHeight);
    return static_cast<LONG>(height < 0 ? -magnitude : magnitude);
}

// Reads an optional sign and leading digits after blanks or quotes, stopping at the first other
// character: "\"+3\"" gives 3, and "abc" gives 0.
std::int64_t SmallNumber(std::u16string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (IsBlank(text[i]) || text[i] == u'"'))
        ++i;
    bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<std::int64_t>(value * 10 + (text[i] - u'0'), 1'000'000);
    return negative ? -value : value;
}

// The value of NAME=value inside a tag's attribute text, matched as a whole name (COLOR is not
// found inside BGCOLOR); a quoted value ends at its closing quote, a bare one at a blank.
bool Attribute(std::u16string_view attributes, std::u16string_view name, std::u16string& value)
{
    // Stopping one short of the end guarantees the character after the name exists to be checked
    // for '='.
    for (std::size_t at = 0; at + name.size() < attributes.size(); ++at) {
        if (!StartsWithIgnoringCase(attributes, at, name) || attributes[at + name.size()] != u'=')
            continue;
        // In "BGCOLOR=red COLOR=blue" the COLOR inside BGCOLOR follows 'G' and is skipped; the
        // later one, after a blank, matches.
        if (at > 0 && !IsBlank(attributes[at - 1]) && attributes[at - 1] != u'"')
            continue;
        std::size_t begin = at + name.size() + 1;
        std::size_t end = begin;
        if (begin < attributes.size() && attributes[begin] == u'"') {
            ++begin;
            // An unclosed quote takes the value to the end of the attributes.
            end = attributes.find(u'"', begin);
            if (end == std::u16string_view::npos)
                end = attributes.size();
        } else {
            while (end < attributes.size() && !IsBlank(attributes[end]))
                ++end;
        }
        value.assign(attributes.substr(begin, end - begin));
        return true;
    }
    return false;
}

class Layouter {
public:
    // The starting height is clamped once; m_base keeps this clamped font for /FONT and /CODE to
    // return to.
    Layouter(const MarkupStart& start, MarkupMeasurer& measurer)
        : m_start(start), m_measurer(measurer), m_font(start.font), m_text(start.textColor), m_back(start.backColor)
    {
        m_font.height = ClampHeight(m_font.height);
        m_base = m_font;
    }

    MarkupLayout Run(std::u16string_view text)
    {
        std::size_t i = 0;
        std::size_t plainStart = 0;
        std::size_t close = 0; // the next '>' at or after i, found once per stretch so scanning stays linear
        while (i < text.size() && !Below()) {
            // ReplaceEntities always writes a placeholder after the mark, so the pair is stepped
            // over as ordinary text.
            if (text[i] == kEntityMark) {
                i += 2;
                continue;
            }
            if (text[i] != u'<') {
                ++i;
                continue;
            }
            if (close <= i)
                close = text.find(u'>', i);
            // Everything from plainStart onward, this '<' included, is drawn by the call after the
            // loop.
            if (close == std::u16string_view::npos)
                break; // an unclosed tag is drawn as text
            // A '<' that does not start a known tag stays text; the cached close still serves the
            // next '<' before it.
            if (!IsTag(text.substr(i + 1, close - i - 1))) {
                ++i;
                continue;
            }
            // Text before the tag is drawn in the style in force before the tag changes it.
            DrawText(text.substr(plainStart, i - plainStart));
            ApplyTag(text.substr(i + 1, close - i - 1));
            i = close + 1;
            plainStart = i;
        }
        if (plainStart < text.size())
            DrawText(text.substr(plainStart));
        return std::move(m_layout);
    }

private:
    bool Below() const { return m_y >= m_start.height; }

    // Names match whole and case-insensitively; FONT and HR must be followed by the end or a
    // blank, so "FONTX" is text and "HR SIZE=3" is a tag, while "BR " is text.
    static bool IsTag(std::u16string_view tag)
    {
        static constexpr std::u16string_view kPlain[] = {u"B", u"/B", u"I", u"/I", u"U", u"/U", u"STRIKE", u"/STRIKE",
                                                         u"BIG", u"/BIG", u"SMALL", u"/SMALL", u"SUB", u"/SUB", u"SUP",
                                                         u"/SUP", u"/FONT", u"CODE", u"/CODE", u"/A", u"BR"};
        for (auto name : kPlain) {
            if (tag.size() == name.size() && StartsWithIgnoringCase(tag, 0, name))
                return true;
        }
        if (StartsWithIgnoringCase(tag, 0, u"A HREF="))
            return true;
        for (std::u16string_view name : {std::u16string_view(u"FONT"), std::u16string_view(u"HR")}) {
            if (StartsWithIgnoringCase(tag, 0, name) && (tag.size() == name.size() || IsBlank(tag[name.size()])))
                return true;
        }
        return false;
    }

    // Only tags IsTag accepted arrive here, so the final branch handles HR, the one accepted form
    // left. BIG and /SMALL both grow the font by one unit without a stack, and /B always restores
    // weight 400.
    void ApplyTag(std::u16string_view tag)
    {
        auto is = [&](std::u16string_view name) { return tag.size() == name.size() && StartsWithIgnoringCase(tag, 0, name); };
        if (is(u"B") || is(u"/B"))
            m_font.weight = tag[0] == u'/' ? 400 : 700;
        else if (is(u"I") || is(u"/I"))
            m_font.italic = tag[0] != u'/';
        else if (is(u"U") || is(u"/U"))
            m_font.underline = tag[0] != u'/';
        else if (is(u"STRIKE") || is(u"/STRIKE"))
            m_font.strikeOut = tag[0] != u'/';
        else if (is(u"BIG") || is(u"/SMALL"))
            m_font.height = Grown(m_font.height, 1);
        else if (is(u"SMALL") || is(u"/BIG"))
            m_font.height = Grown(m_font.height, -1);
        else if (is(u"SUB"))
            ++m_sub;
        else if (is(u"/SUB"))
            m_sub = std::max(0, m_sub - 1);
        else if (is(u"SUP"))
            ++m_sup;
        else if (is(u"/SUP"))
            m_sup = std::max(0, m_sup - 1);
        else if (is(u"/FONT"))
            EndFont();
        else if (is(u"CODE"))
            m_font.face = u"Courier New";
        else if (is(u"/CODE"))
            m_font = m_base;
        else if (is(u"/A"))
            m_link = false;
        else if (is(u"BR"))
            LineBreak();
        else if (StartsWithIgnoringCase(tag, 0, u"A HREF=")) {
            m_link = true;
            // The target is everything after "A HREF=", quotes included.
            m_target.assign(tag.substr(7));
            // A new number per link keeps two adjacent links on one line from merging into one
            // rectangle.
            ++m_linkNumber;
        } else if (StartsWithIgnoringCase(tag, 0, u"FONT"))
            Font(tag.substr(4));
        else
            Rule(tag.substr(2));
    }

    // SIZE is relative: SIZE=2 grows the current height by two units, clamped into range. FACE
    // keeps at most 31 code units.
    void Font(std::u16string_view attributes)
    {
        std::u16string value;
        if (Attribute(attributes, u"COLOR", value))
            m_text = CNamedColours(value.c_str()).GetRGB();
        if (Attribute(attributes, u"BGCOLOR", value))
            m_back = CNamedColours(value.c_str()).GetRGB();
        if (Attribute(attributes, u"FACE", value))
            m_font.face = value.substr(0, 31);
        if (Attribute(attributes, u"SIZE", value)) {
            m_font.height = Grown(m_font.height, SmallNumber(value));
            m_sized = true;
        }
    }

    void EndFont()
    {
        // When SIZE was used, the pen moves down by the sized font's descent; then one /FONT
        // restores the starting font and colours, however many FONT tags came before.
        if (m_sized)
            m_y += m_measurer.Metrics(m_font).descent;
        m_sized = false;
        m_font = m_base;
        m_text = m_start.textColor;
        m_back = m_start.backColor;
    }

    // Thickness defaults to 2 and is clamped into 0..100, so SIZE=500 draws 100. The pen advances
    // by the thickness even when no rule is recorded.
    void Rule(std::u16string_view attributes)
    {
        std::u16string value;
        int thickness = 2;
        if (Attribute(attributes, u"SIZE", value))
            thickness = static_cast<int>(std::clamp<std::int64_t>(SmallNumber(value), 0, kMaxRuleThickness));
        if (m_x > 0)
            LineBreak();
        if (!Below() && thickness > 0)
            m_layout.rules.push_back({{0, m_y, m_start.width, m_y + thickness}, m_text});
        m_y += thickness;
        m_x = 0;
        m_endedBlank = false;
    }

    void LineBreak()
    {
        // A break advances by the height of the font current at the tag.
        m_y += m_measurer.Metrics(m_font).height;
        m_x = 0;
        m_endedBlank = false;
    }

    // Text between tags: words joined by one blank, wrapped at the client width, CR LF ending a line.
    void DrawText(std::u16string_view text)
    {
        if (text.empty())
            return;
        MarkupFontMetrics metrics = m_measurer.Metrics(m_font);
        // Each SUB level moves text down half the ascent and each SUP level up: with an ascent of
        // 10, one SUB shifts by 5.
        int shift = (std::min(m_sub, kMaxShiftLevel) - std::min(m_sup, kMaxShiftLevel)) * metrics.ascent / 2;
        int space = m_measurer.TextWidth(m_font, u" ");
        std::u16string line;
        int lineX = m_x;
        int lineWidth = 0;
        bool wordsOnLine = false;
        // After flushing, m_x sits at the end of the line, so the next stretch continues on it.
        auto flush = [&] {
            if (!line.empty() && !Below())
                Emit(lineX, m_y + shift, std::move(line), lineWidth, metrics.height);
            line.clear();
            m_x = lineX + lineWidth;
        };
        auto newLine = [&] {
            flush();
            m_y += metrics.height;
            m_x = lineX = 0;
            lineWidth = 0;
            wordsOnLine = false;
            m_endedBlank = false;
        };
        // A leading blank counts only after something on the line, and not when the last run
        // already ended with its kept blank.
        bool pendingBlank = m_x > 0 && IsBlank(text.front()) && !m_endedBlank;
        std::size_t i = 0;
        while (i < text.size() && !Below()) {
            char16_t c = text[i];
            if (c == u'\r' || c == u'\n') {
                // CR LF counts as one break.
                i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
                newLine();
                pendingBlank = false;
                continue;
            }
            if (IsBlank(c)) {
                ++i;
                // Runs of blanks collapse to one, and blanks before the first word of a line are
                // dropped.
                pendingBlank = pendingBlank || wordsOnLine;
                continue;
            }
            std::u16string word;
            while (i < text.size() && !IsBlank(text[i]) && text[i] != u'\r' && text[i] != u'\n') {
                if (text[i] == kEntityMark) {
                    word += i + 1 < text.size() ? EntityCharacter(text[i + 1]) : u' ';
                    i += 2;
                } else {
                    word += text[i++];
                }
            }
            int wordWidth = m_measurer.TextWidth(m_font, word);
            int before = pendingBlank ? space : 0;
            // A word at the start of a line is placed even when wider than the client, so an
            // overlong word still advances the text.
            bool firstOnLine = lineX + lineWidth == 0;
            int remaining = m_start.width - (lineX + lineWidth + before);
            // Two pixels are held back: at width 100 with the line ending at 60, a blank of 4 and
            // a word of 35 leave 36, and 35 >= 34 wraps.
            if (!firstOnLine && wordWidth >= remaining - 2) {
                newLine();
                before = 0;
            }
            if (before > 0) {
                line += u' ';
                lineWidth += before;
            }
            line += word;
            lineWidth += wordWidth;
            wordsOnLine = true;
            m_endedBlank = false;
            pendingBlank = false;
        }
        // A blank at the end of the text keeps its word apart from what the next tag draws.
        if ((wordsOnLine || lineX > 0) && IsBlank(text.back()) && !m_endedBlank && !Below()) {
            line += u' ';
            lineWidth += space;
            m_endedBlank = true;
        }
        flush();
    }

    // An unknown placeholder shows as a blank.
    static char16_t EntityCharacter(char16_t placeholder)
    {
        for (const auto& entry : HtmlEntity()) {
            if (entry.placeholder == placeholder)
                return entry.character;
        }
        return u' ';
    }

    void Emit(int x, int y, std::u16string text, int width, int height)
    {
        if (m_link) {
            // One rectangle per line: a piece on the same line as the last one of this link widens it.
            auto& links = m_layout.links;
            // Link rectangles use the line's y without the sub/superscript shift, so a link's
            // pieces on one line share a top and merge.
            if (m_lastLinkNumber == m_linkNumber && !links.empty() && links.back().rect.top == m_y)
                links.back().rect.right = std::max<LONG>(links.back().rect.right, x + width);
            else
                links.push_back({{x, m_y, x + width, m_y + height}, m_target});
            // The bottom grows to the tallest piece on the line.
            links.back().rect.bottom = std::max<LONG>(links.back().rect.bottom, m_y + height);
            m_lastLinkNumber = m_linkNumber;
        }
        m_layout.runs.push_back({x, y, std::move(text), m_font, m_text, m_back});
    }

    const MarkupStart& m_start;
    MarkupMeasurer& m_measurer;
    MarkupFont m_font;
    MarkupFont m_base;
    COLORREF m_text;
    COLORREF m_back;
    int m_sub = 0;
    int m_sup = 0;
    bool m_sized = false;
    bool m_endedBlank = false; // the last run ended in the one blank kept between words
    bool m_link = false;
    std::u16string m_target;
    int m_linkNumber = 0;
    int m_lastLinkNumber = 0;
    int m_x = 0;
    int m_y = 0;
    MarkupLayout m_layout;
};

} // namespace

// Built once. Placeholders are index + 2, giving 2..14 for the 13 entries.
const std::vector<HtmlEntityEntry>& HtmlEntity()
{
    static const std::vector<HtmlEntityEntry> table = [] {
        std::vector<HtmlEntityEntry> entries{
            {u"&amp;", 0, u'&'},     {u"&bull;", 0, u'\u2022'}, {u"&copy;", 0, u'\u00A9'}, {u"&euro;", 0, u'\u20AC'},
            {u"&gt;", 0, u'>'},      {u"&iquest;", 0, u'\u00BF'}, {u"&lt;", 0, u'<'},      {u"&nbsp;", 0, u' '},
            {u"&para;", 0, u'\u00B6'}, {u"&pound;", 0, u'\u00A3'}, {u"&quot;", 0, u'"'},     {u"&reg;", 0, u'\u00AE'},
            {u"&trade;", 0, u'\u2122'},
        };
        for (std::size_t i = 0; i < entries.size(); ++i)
            entries[i].placeholder = static_cast<char16_t>(i + 2);
        return entries;
    }();
    return table;
}

std::u16string ReplaceEntities(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        bool replaced = false;
        if (text[i] == u'&') {
            for (const auto& entry : HtmlEntity()) {
                std::u16string_view name(entry.name);
                // Names match in exact case only; "&AMP;" stays as text.
                if (text.substr(i, name.size()) == name) {
                    out += kEntityMark;
                    out += entry.placeholder;
                    i += name.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) {
            // A stray code 1 in the text itself must not swallow the character after it.
            out += text[i] == kEntityMark ? u' ' : text[i];
            ++i;
        }
    }
    return out;
}

MarkupLayout LayOutMarkup(std::u16string_view text, const MarkupStart& start, MarkupMeasurer& measurer)
{
    // The layout borrows start and measurer only for this call.
    return Layouter(start, measurer).Run(ReplaceEntities(text));
}
