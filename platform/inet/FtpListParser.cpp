/*
 * Turns LIST output into entries by trying each line against one of two shapes. A line that starts
 * with a digit must be a DOS/IIS line, and any other line must be a Unix long listing. Both
 * parsers split only the leading fields into tokens that remember where they end, then take the
 * raw rest of the line as the name, so names with spaces survive. A line that fits neither shape
 * yields nothing, and ParseFtpListing skips it.
 */
#include "platform/inet/FtpListParser.h"

#include <array>

namespace platform::inet {
namespace {

using View = std::string_view;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || c == '\t'; }

bool AllDigits(View text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (!IsDigit(c))
            return false;
    return true;
}

bool ParseSize(View text, std::uint64_t& size)
{
    // At most 19 digits are accepted, so the largest value, 9999999999999999999, still fits in 64
    // bits and the loop cannot overflow.
    if (!AllDigits(text) || text.size() > 19)
        return false;
    size = 0;
    for (char c : text)
        size = size * 10 + static_cast<unsigned>(c - '0');
    return true;
}

bool IsMonth(View token)
{
    static constexpr std::array<View, 12> months = {"jan", "feb", "mar", "apr", "may", "jun",
                                                    "jul", "aug", "sep", "oct", "nov", "dec"};
    if (token.size() != 3)
        return false;
    for (View month : months) {
        bool same = true;
        for (std::size_t i = 0; i < 3; ++i)
            same &= (token[i] | 0x20) == month[i];
        if (same)
            return true;
    }
    return false;
}

// "10:00" or "2025".
bool IsTimeOrYear(View token)
{
    if (token.size() == 4)
        return AllDigits(token);
    std::size_t colon = token.find(':');
    // The hour takes one or two digits before the colon and exactly two minute digits after it:
    // "9:05" and "10:00" pass, while "10:0" and "100:00" fail.
    return colon != View::npos && colon >= 1 && colon <= 2 && AllDigits(token.substr(0, colon)) &&
           token.size() - colon - 1 == 2 && AllDigits(token.substr(colon + 1));
}

struct Token {
    View text;
    std::size_t end; // offset just past the token in the line
};

std::vector<Token> Tokens(View line, std::size_t limit)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    // Stops after limit tokens; the caller reads anything beyond them from the last token's end
    // offset, not from tokens.
    while (i < line.size() && tokens.size() < limit) {
        while (i < line.size() && IsSpace(line[i]))
            ++i;
        std::size_t start = i;
        while (i < line.size() && !IsSpace(line[i]))
            ++i;
        if (i > start)
            tokens.push_back({line.substr(start, i - start), i});
    }
    return tokens;
}

bool ParseUnixLine(View line, FtpListEntry& entry)
{
    // The mode: a type letter and nine permission letters (ACL marks may follow).
    if (line.size() < 10)
        return false;
    char type = line[0];
    if (type != '-' && type != 'd' && type != 'l' && type != 'b' && type != 'c' && type != 'p' && type != 's')
        return false;
    for (std::size_t i = 1; i < 10; ++i)
        if (View("rwxsStTl-").find(line[i]) == View::npos)
            return false;

    // Fields: mode, links, owner, [group], size, month, day, time-or-year, name. The name is
    // what follows the date; the size is the field before the month.
    std::vector<Token> tokens = Tokens(line, 9);
    // The month is searched for rather than taken from a fixed index, because the group column is
    // optional. Example: "-rw-r--r-- 1 user group 1234 Jan 15 10:00 my file.txt" fails at indexes
    // 3 and 4 and matches at 5. The size 1234 then comes from index 4, and the name "my file.txt"
    // from just after "10:00". With the 9-token limit, the month can sit at index 6 at most.
    for (std::size_t m = 3; m + 2 < tokens.size(); ++m) {
        if (!IsMonth(tokens[m].text) || !AllDigits(tokens[m + 1].text) || tokens[m + 1].text.size() > 2 ||
            !IsTimeOrYear(tokens[m + 2].text))
            continue;
        std::uint64_t size = 0;
        if (!ParseSize(tokens[m - 1].text, size))
            continue;
        std::size_t nameStart = tokens[m + 2].end;
        // One separator belongs to the listing; further spaces are part of the name.
        if (nameStart < line.size() && IsSpace(line[nameStart]))
            ++nameStart;
        View name = line.substr(nameStart);
        // For a link, only the part before " -> target" is kept as the name. Only type 'd' marks a
        // directory, so links never do.
        if (type == 'l') {
            std::size_t arrow = name.find(" -> ");
            if (arrow != View::npos)
                name = name.substr(0, arrow);
        }
        if (name.empty())
            return false;
        entry.name.assign(name);
        entry.isDirectory = type == 'd';
        entry.size = size;
        return true;
    }
    return false;
}

// "01-15-26  10:00AM       <DIR>          name" or "01-15-2026  10:00PM  1234 name".
bool ParseDosLine(View line, FtpListEntry& entry)
{
    std::vector<Token> tokens = Tokens(line, 3);
    if (tokens.size() < 3)
        return false;
    View date = tokens[0].text;
    // The date must have the shape MM-DD-YY or MM-DD-YYYY; its values are not range-checked.
    if ((date.size() != 8 && date.size() != 10) || date[2] != '-' || date[5] != '-' ||
        !AllDigits(date.substr(0, 2)) || !AllDigits(date.substr(3, 2)) || !AllDigits(date.substr(6)))
        return false;
    View time = tokens[1].text;
    if (time.size() < 5)
        return false;
    std::size_t colon = time.find(':');
    if (colon == View::npos || colon < 1 || colon > 2 || !AllDigits(time.substr(0, colon)) ||
        time.size() < colon + 3 || !AllDigits(time.substr(colon + 1, 2)))
        return false;
    // After the two minute digits, only AM, PM, am, pm or nothing (a 24-hour time) may follow.
    View suffix = time.substr(colon + 3);
    if (!suffix.empty() && suffix != "AM" && suffix != "PM" && suffix != "am" && suffix != "pm")
        return false;

    View third = tokens[2].text;
    bool isDirectory = third == "<DIR>";
    std::uint64_t size = 0;
    if (!isDirectory && !ParseSize(third, size))
        return false;
    std::size_t nameStart = tokens[2].end;
    // Unlike the Unix form, every space before the name is skipped here, since the size column is
    // padded.
    while (nameStart < line.size() && IsSpace(line[nameStart]))
        ++nameStart;
    View name = line.substr(nameStart);
    if (name.empty())
        return false;
    entry.name.assign(name);
    entry.isDirectory = isDirectory;
    entry.size = size;
    return true;
}

} // namespace

bool ParseFtpListLine(View line, FtpListEntry& entry)
{
    // Stripping CR here lets ParseFtpListing split on LF alone and still handle CRLF listings.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    if (line.empty())
        return false;
    if (IsDigit(line[0]))
        return ParseDosLine(line, entry);
    return ParseUnixLine(line, entry);
}

std::vector<FtpListEntry> ParseFtpListing(View listing)
{
    std::vector<FtpListEntry> entries;
    std::size_t start = 0;
    while (start < listing.size()) {
        std::size_t end = listing.find('\n', start);
        if (end == View::npos)
            end = listing.size();
        FtpListEntry entry;
        if (ParseFtpListLine(listing.substr(start, end - start), entry))
            entries.push_back(std::move(entry));
        // A final line without LF is still parsed; start then lands past the end and the loop
        // stops.
        start = end + 1;
    }
    return entries;
}

} // namespace platform::inet
