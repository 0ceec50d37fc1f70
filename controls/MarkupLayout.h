#pragma once
// The layout pass of the markup static: text, a font measurer and the client size in; the text runs,
// rules and link rectangles to draw out. Kept apart from painting so it can be tested and fuzzed
// with a font of fixed metrics.

#include "platform/base/WinTypes.h"

#include <string>
#include <string_view>
#include <vector>

struct MarkupFont {
    LONG height = -11; // logical units; the sign is the font's own (negative: character height)
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::u16string face;
    bool operator==(const MarkupFont&) const = default;
};

struct MarkupFontMetrics {
    int height = 0; // one text line
    int ascent = 0;
    int descent = 0;
};

class MarkupMeasurer {
public:
    virtual ~MarkupMeasurer() = default;
    virtual MarkupFontMetrics Metrics(const MarkupFont& font) = 0;
    virtual int TextWidth(const MarkupFont& font, std::u16string_view text) = 0;
};

struct MarkupRun {
    int x = 0;
    int y = 0;
    std::u16string text;
    MarkupFont font;
    COLORREF textColor = 0;
    COLORREF backColor = 0;
};

struct MarkupRule {
    RECT rect{};
    COLORREF color = 0;
};

struct MarkupLink {
    RECT rect{};
    std::u16string target; // as written after "HREF=", quotes included
};

struct MarkupLayout {
    std::vector<MarkupRun> runs;
    std::vector<MarkupRule> rules;
    std::vector<MarkupLink> links; // one rectangle per line a link occupies, in text order
};

struct MarkupStart {
    MarkupFont font;
    COLORREF textColor = 0;
    COLORREF backColor = 0;
    int width = 0;
    int height = 0;
};

// The characters the 13 entities stand for, and their names ("&amp;" ...), in table order.
struct HtmlEntityEntry {
    const char16_t* name;
    char16_t placeholder; // the entry's index + 2, following the code 1 in the prepared text
    char16_t character;
};
const std::vector<HtmlEntityEntry>& HtmlEntity();

// Every entity name (exact case) replaced by the code 1 and the entity's placeholder code.
std::u16string ReplaceEntities(std::u16string_view text);

MarkupLayout LayOutMarkup(std::u16string_view text, const MarkupStart& start, MarkupMeasurer& measurer);

// Font heights stay in this range of logical units whatever the tags ask for.
constexpr LONG kMarkupMinFontHeight = 1;
constexpr LONG kMarkupMaxFontHeight = 144;
