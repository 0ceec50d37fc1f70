/*
 * Reads and writes the contacts book as a line-based text file. Serialize writes the header, the
 * refusal switches, next-id and one block per contact. Parse builds a fresh book from such text
 * and replaces *this only when every line is accepted. Load reads the file whole and hands it to
 * Parse, while Save serializes and replaces the file. Property names come from one table built
 * from the same X-macro lists as the ContactProperty enumeration, so an index into the table is a
 * property id.
 */
#include "platform/com/ContactsBook.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "platform/base/HexDigits.h"
#include "platform/base/Prefix.h"
#include "platform/base/Utf.h"
#include "platform/files/AtomicFile.h"

namespace platform {
namespace {

// Order matches the enumeration: the text properties, then Birthday and Anniversary, then Gender.
// Concatenating u"" with the stringized name makes each entry a UTF-16 literal.
const char16_t* const propertyNames[] = {
#define BRIMVALE_NAME_ITEM(Name) u"" #Name,
    BRIMVALE_CONTACT_TEXT_PROPERTIES(BRIMVALE_NAME_ITEM)
    BRIMVALE_CONTACT_DATE_PROPERTIES(BRIMVALE_NAME_ITEM)
#undef BRIMVALE_NAME_ITEM
    u"Gender",
};
static_assert(sizeof(propertyNames) / sizeof(propertyNames[0]) == ContactPropertyCount);

// Converts to UTF-8 first and escapes bytes, not characters, so bytes of 0x80 and above pass
// through and multibyte sequences stay whole. A tab becomes "\t" and U+0001 becomes "\x01"; '=' is
// left alone because Parse splits only at the first '='.
std::string Escape(const std::u16string& text)
{
    std::string utf8 = ToUtf8(text);
    std::string out;
    out.reserve(utf8.size());
    for (unsigned char ch : utf8) {
        switch (ch) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // Any other control byte or DEL is written as \xHH with uppercase digits; the
            // five-byte buffer holds backslash, x, two digits and the terminator.
            if (ch < 0x20 || ch == 0x7F) {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", ch);
                out += hex;
            } else {
                out += static_cast<char>(ch);
            }
        }
    }
    return out;
}

// Decodes into raw bytes and converts to UTF-16 only at the end, so \xHH escapes rebuild multibyte
// sequences. It fails on a trailing lone backslash, an unknown escape or a bad \x, and then leaves
// out untouched.
bool Unescape(std::string_view text, std::u16string& out)
{
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes += text[i];
            continue;
        }
        if (++i >= text.size())
            return false;
        switch (text[i]) {
        case '\\': bytes += '\\'; break;
        case 'n': bytes += '\n'; break;
        case 'r': bytes += '\r'; break;
        case 't': bytes += '\t'; break;
        case 'x': {
            // Two characters must follow the x, so "\x4" at the end of the value is refused.
            if (i + 2 >= text.size())
                return false;
            int high = platform::HexDigitValue(text[i + 1]);
            int low = platform::HexDigitValue(text[i + 2]);
            if (high < 0 || low < 0)
                return false;
            bytes += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default: return false;
        }
    }
    out = ToUtf16(bytes);
    return true;
}

// Without a format argument, to_chars writes the shortest text that reads back to the same double,
// for example 29000.5 as "29000.5".
std::string FormatDouble(double value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The whole text must be consumed, so "29000.5x" and the empty string both fail.
bool ParseDouble(std::string_view text, double& value)
{
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// from_chars takes no leading '+' or whitespace but does take a minus sign; callers check the
// ranges they need.
bool ParseLong(std::string_view text, long& value)
{
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Names in the file are UTF-8, while the table and FindContactProperty work in UTF-16.
int FindPropertyUtf8(std::string_view name)
{
    return FindContactProperty(ToUtf16(name));
}

} // namespace

const char16_t* ContactPropertyName(ContactProperty property)
{
    int index = static_cast<int>(property);
    // An id outside the table gives the empty string instead of reading past its end.
    return index >= 0 && index < ContactPropertyCount ? propertyNames[index] : u"";
}

// A linear, exact-case search; "Gender" is found too, because the table ends with it.
int FindContactProperty(std::u16string_view name)
{
    for (int i = 0; i < ContactPropertyCount; ++i)
        if (name == propertyNames[i])
            return i;
    return -1;
}

std::filesystem::path ContactsBook::FilePath()
{
    return PrefixRoot() / "contacts.book";
}

bool ContactsBook::Exists()
{
    std::error_code error;
    // The error_code overload keeps this from throwing; an error reads as no book.
    return std::filesystem::is_regular_file(FilePath(), error);
}

void ContactsBook::Remove()
{
    std::error_code error;
    // A missing file and a failed removal are both ignored.
    std::filesystem::remove(FilePath(), error);
}

std::mutex& ContactsBook::BookLock()
{
    // A function-local static, initialized once even when several threads call first; a single
    // mutex serves the whole process.
    static std::mutex lock;
    return lock;
}

// Only values that differ from ContactRecord's defaults are written, namely non-empty text, dates
// other than ContactNoDate and a nonzero gender; Parse restores the omitted ones from the same
// defaults. Refusals come out in ascending id order because they are kept in sets.
std::string ContactsBook::Serialize() const
{
    std::string out = "contacts-book 1\n";
    if (failLogon)
        out += "fail-logon\n";
    if (refuseSave)
        out += "refuse-save\n";
    for (int id : refusedReads)
        out += "refuse-read " + ToUtf8(ContactPropertyName(static_cast<ContactProperty>(id))) + "\n";
    for (int id : refusedWrites)
        out += "refuse-write " + ToUtf8(ContactPropertyName(static_cast<ContactProperty>(id))) + "\n";
    out += "next-id " + std::to_string(nextEntryId) + "\n";
    for (const ContactRecord& contact : contacts) {
        out += "contact " + std::to_string(contact.entryId) + "\n";
        for (int i = 0; i < FirstDateProperty; ++i)
            if (!contact.text[i].empty())
                out += ToUtf8(propertyNames[i]) + "=" + Escape(contact.text[i]) + "\n";
        // The 2 counts the date properties, Birthday and Anniversary.
        for (int i = 0; i < 2; ++i)
            if (contact.dates[i] != ContactNoDate)
                out += ToUtf8(propertyNames[FirstDateProperty + i]) + "=" + FormatDouble(contact.dates[i]) + "\n";
        if (contact.gender != 0)
            out += "Gender=" + std::to_string(contact.gender) + "\n";
        out += "end\n";
    }
    return out;
}

// Works on a local book so that a rejected text leaves *this as it was. Lines are split on '\n'
// only, so a line ending in '\r' matches no keyword and is refused. Blank lines are skipped.
bool ContactsBook::Parse(std::string_view bytes)
{
    ContactsBook book;
    ContactRecord* current = nullptr;
    bool sawHeader = false;
    std::size_t position = 0;
    while (position < bytes.size()) {
        std::size_t end = bytes.find('\n', position);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(position, end - position);
        position = end + 1;
        if (line.empty())
            continue;
        if (!sawHeader) {
            if (line != "contacts-book 1")
                return false;
            sawHeader = true;
            continue;
        }
        // Inside a contact block every line is "end" or name=value, and a repeated name overwrites
        // its earlier value.
        if (current != nullptr) {
            if (line == "end") {
                current = nullptr;
                continue;
            }
            std::size_t equals = line.find('=');
            if (equals == std::string_view::npos)
                return false;
            // The split is at the first '=', so a value may itself contain '='.
            int id = FindPropertyUtf8(line.substr(0, equals));
            std::string_view value = line.substr(equals + 1);
            if (id < 0)
                return false;
            // Ids below FirstDateProperty are text, the next two are the dates, and the rest is
            // Gender, the last id in the table.
            if (id < FirstDateProperty) {
                if (!Unescape(value, current->text[id]))
                    return false;
            } else if (id < static_cast<int>(ContactProperty::Gender)) {
                if (!ParseDouble(value, current->dates[id - FirstDateProperty]))
                    return false;
            } else {
                long gender = 0;
                // Only 0, 1 and 2 are accepted.
                if (!ParseLong(value, gender) || gender < 0 || gender > 2)
                    return false;
                current->gender = static_cast<int>(gender);
            }
            continue;
        }
        if (line == "fail-logon") {
            book.failLogon = true;
        } else if (line == "refuse-save") {
            book.refuseSave = true;
        } else if (line.starts_with("refuse-read ") || line.starts_with("refuse-write ")) {
            bool read = line.starts_with("refuse-read ");
            // Skips "refuse-read " (12 characters) or "refuse-write " (13); a property named twice
            // collapses in the set.
            int id = FindPropertyUtf8(line.substr(read ? 12 : 13));
            if (id < 0)
                return false;
            (read ? book.refusedReads : book.refusedWrites).insert(id);
        } else if (line.starts_with("next-id ")) {
            // A later next-id line overrides an earlier one; the value is raised after the loop in
            // any case.
            if (!ParseLong(line.substr(8), book.nextEntryId) || book.nextEntryId < 1)
                return false;
        } else if (line.starts_with("contact ")) {
            ContactRecord record;
            if (!ParseLong(line.substr(8), record.entryId) || record.entryId < 1)
                return false;
            // current points into book.contacts. The next push_back is reached only at top level,
            // where "end" has already set current to null, so a reallocation never leaves a
            // pointer in use.
            book.contacts.push_back(record);
            current = &book.contacts.back();
        } else {
            return false;
        }
    }
    // An empty text has no header and fails, as does a text that ends inside a contact block.
    if (!sawHeader || current != nullptr)
        return false;
    // Raises next-id past the highest entry id, so "next-id 2" with "contact 5" yields 6.
    // Duplicate entry ids are not refused.
    for (const ContactRecord& contact : book.contacts)
        if (contact.entryId >= book.nextEntryId)
            book.nextEntryId = contact.entryId + 1;
    *this = std::move(book);
    return true;
}

bool ContactsBook::Load()
{
    // Binary mode keeps the bytes exactly as stored; an unopenable file returns false and leaves
    // the book unchanged.
    std::ifstream in(FilePath(), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        return false;
    return Parse(bytes.str());
}

bool ContactsBook::Save() const
{
    // Contacts are personal data: the file is the owner's alone.
    return ReplaceFileAtomically(FilePath(), Serialize(), 0600);
}

} // namespace platform
