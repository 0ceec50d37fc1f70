#include "platform/registry/RegFileWriter.h"

#include "platform/registry/RegistryTree.h"

namespace platform {
namespace {

constexpr std::u16string_view lineEnd = u"\r\n";
// The editor breaks a hex list once a line has reached 77 columns, so that a line with its
// continuation mark never passes 80; continuation lines are indented by two spaces.
constexpr std::size_t hexBreakColumn = 77;

void AppendHex(std::u16string& out, unsigned value, int digits)
{
    static constexpr char16_t hexDigits[] = u"0123456789abcdef";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += hexDigits[(value >> shift) & 0xF];
}

void AppendHexNumber(std::u16string& out, DWORD value)
{
    int digits = 1;
    while (digits < 8 && (value >> (digits * 4)) != 0)
        ++digits;
    AppendHex(out, value, digits);
}

// Value names escape the quote and the backslash as the editor does; line breaks, which the
// editor would write raw and so break its own file, are escaped too.
void AppendQuoted(std::u16string& out, std::u16string_view text)
{
    out += u'"';
    for (char16_t c : text) {
        if (c == u'\\' || c == u'"') {
            out += u'\\';
            out += c;
        } else if (c == u'\r') {
            out += u"\\r";
        } else if (c == u'\n') {
            out += u"\\n";
        } else {
            out += c;
        }
    }
    out += u'"';
}

std::u16string Utf16FromBytes(const std::vector<BYTE>& data)
{
    std::u16string text(data.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    return text;
}

// A string value is written as quoted text only when that text reads back to the same bytes:
// whole UTF-16 units, one terminator at the end and no other zero or line break inside.
bool WritableAsText(const RegistryValue& value)
{
    if (value.type != RegTypeString || value.data.size() < 2 || value.data.size() % 2 != 0)
        return false;
    std::u16string text = Utf16FromBytes(value.data);
    if (text.back() != u'\0')
        return false;
    text.pop_back();
    return text.find_first_of(std::u16string_view(u"\0\r\n", 3)) == std::u16string::npos;
}

void AppendValue(std::u16string& out, const RegistryValue& value)
{
    std::size_t lineStart = out.size();
    if (value.name.empty())
        out += u'@';
    else
        AppendQuoted(out, value.name);
    out += u'=';

    if (WritableAsText(value)) {
        std::u16string text = Utf16FromBytes(value.data);
        text.pop_back();
        AppendQuoted(out, text);
        out += lineEnd;
        return;
    }
    if (value.type == RegTypeDword && value.data.size() == 4) {
        DWORD number = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                       (static_cast<DWORD>(value.data[3]) << 24);
        out += u"dword:";
        AppendHex(out, number, 8);
        out += lineEnd;
        return;
    }
    if (value.type == RegTypeBinary) {
        out += u"hex:";
    } else {
        out += u"hex(";
        AppendHexNumber(out, value.type);
        out += u"):";
    }
    std::size_t column = out.size() - lineStart;
    for (std::size_t i = 0; i < value.data.size(); ++i) {
        AppendHex(out, value.data[i], 2);
        if (i + 1 == value.data.size())
            break;
        out += u',';
        column += 3;
        if (column >= hexBreakColumn) {
            out += u"\\\r\n  ";
            column = 2;
        }
    }
    out += lineEnd;
}

} // namespace

RegFileWriter::RegFileWriter()
{
    text = u"Windows Registry Editor Version 5.00";
    text += lineEnd;
    text += lineEnd;
}

void RegFileWriter::AddTree(std::u16string_view fullName, const RegistryKey& key, bool onlyNeededKeys)
{
    AddBranch(fullName, key, onlyNeededKeys, true);
}

void RegFileWriter::AddNeededKeys(std::u16string_view fullName, const RegistryKey& key)
{
    AddBranch(fullName, key, true, false);
}

void RegFileWriter::AddBranch(std::u16string_view fullName, const RegistryKey& key, bool onlyNeededKeys, bool top)
{
    if (top || !onlyNeededKeys || key.ValueCount() > 0 || key.SubkeyCount() == 0)
        AddKey(fullName, key);
    for (const RegistryKey* subkey : key.Subkeys()) {
        std::u16string subkeyName(fullName);
        subkeyName += u'\\';
        subkeyName += subkey->Name();
        AddBranch(subkeyName, *subkey, onlyNeededKeys, false);
    }
}

void RegFileWriter::AddKey(std::u16string_view fullName, const RegistryKey& key)
{
    text += u'[';
    text += fullName;
    text += u']';
    text += lineEnd;
    for (const RegistryValue* value : key.Values())
        AppendValue(text, *value);
    text += lineEnd;
}

std::string RegFileWriter::Bytes() const
{
    std::string bytes;
    bytes.reserve(2 + text.size() * 2);
    bytes += '\xFF';
    bytes += '\xFE';
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

} // namespace platform
