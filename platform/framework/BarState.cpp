/*
 * Converts a frame's bar layout between entries and the line-per-bar profile text. FormatBarState
 * writes every field as key=value pairs. ParseBarState splits the text into lines, parses each one
 * with ParseLine and keeps only the first line for each id. ParseLine rejects a whole line on any
 * malformed field, while out-of-range numbers are clamped. ClampOntoScreen is a separate helper
 * that keeps a floating frame's corner on screen.
 */
#include "platform/framework/BarState.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>

namespace platform {
namespace {

// Coordinates read from the text are clamped to plus or minus this value.
constexpr long long CoordinateLimit = 32767;
constexpr UINT DockBarFirst = 0xE81B; // top, left, right, bottom
constexpr UINT DockBarLast = 0xE81E;

// to_string yields only ASCII digits and '-', so widening each char to char16_t is exact.
std::u16string Number(long long value)
{
    std::string ascii = std::to_string(value);
    return std::u16string(ascii.begin(), ascii.end());
}

// A decimal integer with an optional sign, nothing else; at most 10 digits.
std::optional<long long> ParseInteger(std::u16string_view text)
{
    bool negative = false;
    if (!text.empty() && (text[0] == u'-' || text[0] == u'+')) {
        negative = text[0] == u'-';
        text.remove_prefix(1);
    }
    // Ten digits keep the magnitude below 10^10, so value * 10 in the loop cannot overflow long
    // long. A bare sign or empty text is rejected, and "+5" and "-0" are accepted.
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    long long value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

// Comma-separated integers, exactly `count` of them.
bool ParseList(std::u16string_view text, long long* out, std::size_t count)
{
    // Every item but the last must end at a comma, and the last must have none. For example,
    // "1,2,3" with count 3 passes, but "1,2,3,4" fails because a comma is still present when the
    // last item is read.
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t comma = text.find(u',');
        bool last = i + 1 == count;
        if (last != (comma == std::u16string_view::npos))
            return false;
        auto value = ParseInteger(last ? text : text.substr(0, comma));
        if (!value)
            return false;
        out[i] = *value;
        if (!last)
            text.remove_prefix(comma + 1);
    }
    return true;
}

int ClampCoordinate(long long value)
{
    return static_cast<int>(std::clamp(value, -CoordinateLimit, CoordinateLimit));
}

// Zero is allowed and stands for a bar that never docks.
bool ValidDockBar(long long id) { return id == 0 || (id >= DockBarFirst && id <= DockBarLast); }

// One line; nullopt when it cannot stand.
std::optional<BarStateEntry> ParseLine(std::u16string_view line)
{
    BarStateEntry entry;
    bool hasId = false;
    std::size_t pos = 0;
    // Fields are separated by space, tab or CR, so a CRLF line ending leaves no stray character in
    // the last value.
    while (pos < line.size()) {
        while (pos < line.size() && (line[pos] == u' ' || line[pos] == u'\t' || line[pos] == u'\r'))
            ++pos;
        if (pos >= line.size())
            break;
        std::size_t end = pos;
        while (end < line.size() && line[end] != u' ' && line[end] != u'\t' && line[end] != u'\r')
            ++end;
        std::u16string_view field = line.substr(pos, end - pos);
        pos = end;
        std::size_t equals = field.find(u'=');
        // A field without '=' rejects the whole line, not just that field.
        if (equals == std::u16string_view::npos)
            return std::nullopt;
        std::u16string_view key = field.substr(0, equals);
        std::u16string_view value = field.substr(equals + 1);
        // The list-valued keys are handled before the integer parse below, which would reject
        // their commas.
        if (key == u"mrurect") {
            long long r[4];
            if (!ParseList(value, r, 4))
                return std::nullopt;
            entry.mruDockRect = RECT{ClampCoordinate(r[0]), ClampCoordinate(r[1]), ClampCoordinate(r[2]),
                                     ClampCoordinate(r[3])};
            continue;
        }
        if (key == u"mrufloat") {
            long long p[2];
            if (!ParseList(value, p, 2))
                return std::nullopt;
            entry.mruFloatPos = POINT{ClampCoordinate(p[0]), ClampCoordinate(p[1])};
            entry.hasMruFloatPos = true;
            continue;
        }
        // Every other key's value must be an integer, unknown keys included, so "foo=bar" rejects
        // the line. A key given twice keeps its last value.
        auto number = ParseInteger(value);
        if (!number)
            return std::nullopt;
        long long n = *number;
        if (key == u"id") {
            // The id must fit in 1..0xFFFF; zero is refused.
            if (n <= 0 || n > 0xFFFF)
                return std::nullopt;
            entry.id = static_cast<UINT>(n);
            hasId = true;
        } else if (key == u"visible") {
            entry.visible = n != 0;
        } else if (key == u"floating") {
            entry.floating = n != 0;
        } else if (key == u"horz") {
            entry.horz = n != 0;
        } else if (key == u"dock") {
            if (!ValidDockBar(n))
                return std::nullopt;
            entry.dockBarId = static_cast<UINT>(n);
        } else if (key == u"row") {
            // Row and place are clamped into 0..BarStateMaxIndex, so "row=-3" becomes 0 and
            // "row=999" becomes 255.
            entry.row = static_cast<int>(std::clamp<long long>(n, 0, BarStateMaxIndex));
        } else if (key == u"place") {
            entry.place = static_cast<int>(std::clamp<long long>(n, 0, BarStateMaxIndex));
        } else if (key == u"x") {
            entry.floatPos.x = ClampCoordinate(n);
        } else if (key == u"y") {
            entry.floatPos.y = ClampCoordinate(n);
        } else if (key == u"mru") {
            // A last dock place on no known dock bar is forgotten, not fatal.
            entry.mruDockBarId = ValidDockBar(n) ? static_cast<UINT>(n) : 0;
        }
        // Keys this reader does not know are left alone (a later writer may add some).
    }
    // A line without an id is dropped, and so is a blank line.
    if (!hasId)
        return std::nullopt;
    return entry;
}

} // namespace

// Each entry becomes one line ending in "\n", in the key order the header shows. mrufloat is
// written only when hasMruFloatPos is set, and the other fields are always written.
std::u16string FormatBarState(const std::vector<BarStateEntry>& entries)
{
    std::u16string text;
    for (const BarStateEntry& e : entries) {
        text += u"id=" + Number(e.id);
        text += u" visible=" + Number(e.visible ? 1 : 0);
        text += u" floating=" + Number(e.floating ? 1 : 0);
        text += u" horz=" + Number(e.horz ? 1 : 0);
        text += u" dock=" + Number(e.dockBarId);
        text += u" row=" + Number(e.row);
        text += u" place=" + Number(e.place);
        text += u" x=" + Number(e.floatPos.x);
        text += u" y=" + Number(e.floatPos.y);
        text += u" mru=" + Number(e.mruDockBarId);
        text += u" mrurect=" + Number(e.mruDockRect.left) + u"," + Number(e.mruDockRect.top) + u"," +
                Number(e.mruDockRect.right) + u"," + Number(e.mruDockRect.bottom);
        if (e.hasMruFloatPos)
            text += u" mrufloat=" + Number(e.mruFloatPos.x) + u"," + Number(e.mruFloatPos.y);
        text += u"\n";
    }
    return text;
}

std::vector<BarStateEntry> ParseBarState(std::u16string_view text)
{
    std::vector<BarStateEntry> entries;
    std::set<UINT> seen;
    // The last line needs no trailing newline. When find returns npos, the rest of the text is
    // taken as the line and consumed.
    while (!text.empty()) {
        std::size_t newline = text.find(u'\n');
        std::u16string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::u16string_view::npos ? text.size() : newline + 1);
        auto entry = ParseLine(line);
        // The first line about a bar counts; a repeated one would put it in two places.
        if (entry && seen.insert(entry->id).second)
            entries.push_back(*entry);
    }
    return entries;
}

// The right and bottom limits are applied first and the left and top ones last, so a rectangle
// larger than the screen ends at 0. Example: screen 1024x768, size 200x100, corner (950,-20) gives
// x = min(950,824) = 824 and y = max(min(-20,668), 0) = 0. The long long values keep screen minus
// size from overflowing.
POINT ClampOntoScreen(POINT corner, SIZE size, SIZE screen)
{
    long long x = corner.x, y = corner.y;
    x = std::min<long long>(x, static_cast<long long>(screen.cx) - size.cx);
    y = std::min<long long>(y, static_cast<long long>(screen.cy) - size.cy);
    x = std::max<long long>(x, 0);
    y = std::max<long long>(y, 0);
    return POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
}

} // namespace platform
