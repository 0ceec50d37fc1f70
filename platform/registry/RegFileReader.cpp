/*
 * Turns the bytes of a registry editor file into a list of operations without touching any
 * registry. Run decodes the bytes to UTF-16 text, splits it into line views that point into that
 * text, checks the header and passes each line to ParseLine. ParseLine sends key lines to
 * ParseKeyLine and value lines to ParseValueLine. A key line sets the current key and the state
 * that decides whether the following values are kept. ParseHexList can consume continuation lines
 * by advancing the same line index that Run uses. ApplyRegFileOperations later replays the list on
 * a RegistryTree.
 */
#include "platform/registry/RegFileReader.h"

#include "platform/base/CodePages.h"
#include "platform/base/HexDigits.h"

namespace platform {
namespace {

// The header is compared after trimming spaces and tabs, but the case must match exactly.
constexpr std::u16string_view version5Header = u"Windows Registry Editor Version 5.00";
constexpr std::u16string_view version4Header = u"REGEDIT4";

// Only spaces and tabs count as spaces; line ends have already been removed by SplitLines.
bool IsSpace(char16_t c) { return c == u' ' || c == u'\t'; }

void SkipSpaces(std::u16string_view& text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
}

std::u16string_view Trimmed(std::u16string_view text)
{
    SkipSpaces(text);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Folds only ASCII A to Z, so u"DWORD:" and u"Hex" match, but other letters must match exactly.
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char16_t a = text[i], b = prefix[i];
        if (a >= u'A' && a <= u'Z')
            a = static_cast<char16_t>(a + 32);
        if (b >= u'A' && b <= u'Z')
            b = static_cast<char16_t>(b + 32);
        if (a != b)
            return false;
    }
    return true;
}

// Writes little-endian UTF-16, the layout that string values have in RegistryTree.
void AppendUtf16Bytes(std::vector<BYTE>& out, std::u16string_view text)
{
    for (char16_t c : text) {
        out.push_back(static_cast<BYTE>(c & 0xFF));
        out.push_back(static_cast<BYTE>(c >> 8));
    }
}

class Parser {
public:
    Parser(std::vector<RegFileOperation>& operations, std::string& error) : operations(operations), error(error) {}

    bool Run(std::string_view bytes)
    {
        if (!Decode(bytes))
            return false;
        SplitLines();
        // The header is judged only by the first line's text, so a UTF-16 file that starts with
        // REGEDIT4 is also read as version 4.
        if (lines.empty() || (Trimmed(lines[0]) != version5Header && Trimmed(lines[0]) != version4Header))
            return FailAt(1, "not a registry file: the first line is neither \"Windows Registry Editor Version "
                             "5.00\" nor \"REGEDIT4\"");
        // In version 4 files, hex(1), hex(2) and hex(7) data hold ANSI bytes and are widened later
        // in ParseValueLine.
        ansiStrings = Trimmed(lines[0]) == version4Header;
        for (next = 1; next < lines.size();) {
            std::size_t number = next;
            if (!ParseLine(lines[next++]))
                return FailAt(number + 1, problem);
        }
        return true;
    }

private:
    bool Decode(std::string_view bytes)
    {
        // The size is checked before any decoding, so an oversized file never costs memory.
        if (bytes.size() > MaxRegFileSize)
            return Fail("the file is larger than 32 MiB");
        if (bytes.empty())
            return Fail("the file is empty");
        auto startsWith = [&](std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; };
        // The two byte-order-mark bytes are skipped. For example, 6 bytes give (6 - 2) / 2 = 2
        // UTF-16 units.
        if (startsWith("\xFF\xFE")) {
            if (bytes.size() % 2 != 0)
                return Fail("truncated file: UTF-16 text with an odd number of bytes");
            text.resize((bytes.size() - 2) / 2);
            for (std::size_t i = 0; i < text.size(); ++i) {
                auto lo = static_cast<unsigned char>(bytes[2 + 2 * i]);
                auto hi = static_cast<unsigned char>(bytes[3 + 2 * i]);
                text[i] = static_cast<char16_t>(lo | (hi << 8));
            }
        } else if (startsWith("\xFE\xFF")) {
            return Fail("unsupported encoding: UTF-16 big-endian");
        } else if (startsWith("\xEF\xBB\xBF")) {
            return Fail("unsupported encoding: UTF-8 (version 5.00 files are UTF-16LE with a byte-order mark)");
        } else if (startsWith("REGEDIT4")) {
            // Only a file whose bytes begin with REGEDIT4 is decoded from code page 1252.
            text = MultiByteToWide(bytes, 1252);
        } else if (startsWith("Windows Registry Editor")) {
            return Fail("unsupported encoding: a version 5.00 file must be UTF-16LE with a byte-order mark");
        } else {
            return Fail("not a registry file");
        }
        // A zero unit usually points to a wrong encoding, so the file is rejected instead of being
        // read as garbled text.
        if (text.find(u'\0') != std::u16string::npos)
            return Fail("unexpected zero character in the text (another encoding?)");
        return true;
    }

    // The views point into the member text, so that text must not change after the split. For
    // example, u"A\r\nB\r\n" gives {A, B}, and u"A\n\nB" gives {A, "", B}.
    void SplitLines()
    {
        std::u16string_view rest = text;
        while (true) {
            auto end = rest.find(u'\n');
            auto line = rest.substr(0, end);
            // Only one carriage return before the line feed is removed, which covers both CRLF and
            // LF files.
            if (!line.empty() && line.back() == u'\r')
                line.remove_suffix(1);
            lines.push_back(line);
            if (end == std::u16string_view::npos)
                break;
            rest.remove_prefix(end + 1);
            // The line end of the last line starts no further line.
            if (rest.empty())
                break;
        }
    }

    // Indented lines are allowed, and a semicolon starts a comment line.
    bool ParseLine(std::u16string_view line)
    {
        SkipSpaces(line);
        if (line.empty() || line.front() == u';')
            return true;
        if (line.front() == u'[')
            return ParseKeyLine(line);
        if (line.front() == u'"' || line.front() == u'@')
            return ParseValueLine(line);
        return Problem("unrecognised line");
    }

    bool ParseKeyLine(std::u16string_view line)
    {
        line = Trimmed(line);
        // The line is not empty here because it starts with '['.
        if (line.back() != u']')
            return Problem("key line without its closing bracket");
        std::u16string_view name = line.substr(1, line.size() - 2);
        // For example, "[-HKEY_CURRENT_USER\\A]" deletes key A and all of its subkeys.
        bool deletion = !name.empty() && name.front() == u'-';
        if (deletion)
            name.remove_prefix(1);
        auto path = ParseRegistryPath(name);
        if (!path)
            return Problem("bad key name (unknown root key, empty or over-long component)");
        if (path->components.size() > MaxKeyDepth)
            return Problem("key path is nested too deeply");
        RegFileOperation operation;
        if (deletion) {
            // The check is made only for deletions; creating a root key alone is allowed.
            if (path->components.empty())
                return Problem("a root key cannot be deleted");
            operation.kind = RegFileOperation::Kind::DeleteKey;
            state = State::DeletedKey;
        } else {
            operation.kind = RegFileOperation::Kind::CreateKey;
            state = State::Key;
        }
        // One shared path serves the key operation and every value that follows it.
        currentKey = std::make_shared<const RegistryPath>(std::move(*path));
        operation.key = currentKey;
        operations.push_back(std::move(operation));
        return true;
    }

    // Reads a quoted text at the start of `line` (past its closing quote on return). Names also
    // decode \r and \n; any other backslash pair other than \\ and \" is kept as written.
    bool ParseQuoted(std::u16string_view& line, std::u16string& out, bool isName)
    {
        // Skips the opening quote, which the caller has already seen.
        line.remove_prefix(1);
        while (!line.empty()) {
            char16_t c = line.front();
            line.remove_prefix(1);
            if (c == u'"')
                return true;
            // A backslash at the very end of the line is taken literally, and the loop then ends
            // without a closing quote.
            if (c == u'\\' && !line.empty()) {
                char16_t escaped = line.front();
                line.remove_prefix(1);
                if (escaped == u'\\' || escaped == u'"') {
                    out += escaped;
                } else if (isName && escaped == u'r') {
                    out += u'\r';
                } else if (isName && escaped == u'n') {
                    out += u'\n';
                } else {
                    // For example, \t stays as a backslash followed by t; in data strings, \n is
                    // kept as those two characters as well.
                    out += c;
                    out += escaped;
                }
                continue;
            }
            out += c;
        }
        return Problem(isName ? "value name without its closing quote" : "string without its closing quote");
    }

    bool ParseValueLine(std::u16string_view line)
    {
        // Values are only accepted after a key line, whether that key was created or deleted.
        if (state == State::None)
            return Problem("value before the first key");
        RegFileOperation operation;
        operation.key = currentKey;
        // "@" stands for the key's default value, whose name stays empty.
        if (line.front() == u'@') {
            line.remove_prefix(1);
        } else if (!ParseQuoted(line, operation.valueName, true)) {
            return false;
        }
        if (operation.valueName.size() > MaxValueNameLength)
            return Problem("value name too long");
        SkipSpaces(line);
        if (line.empty() || line.front() != u'=')
            return Problem("missing '=' after the value name");
        line.remove_prefix(1);
        SkipSpaces(line);

        // "name=-" deletes the value; only spaces may follow.
        if (!line.empty() && line.front() == u'-') {
            line.remove_prefix(1);
            if (!Trimmed(line).empty())
                return Problem("text after a value deletion");
            operation.kind = RegFileOperation::Kind::DeleteValue;
        } else if (!line.empty() && line.front() == u'"') {
            std::u16string data;
            if (!ParseQuoted(line, data, false))
                return false;
            if (!Trimmed(line).empty())
                return Problem("text after the closing quote");
            operation.kind = RegFileOperation::Kind::SetValue;
            operation.type = RegTypeString;
            AppendUtf16Bytes(operation.data, data);
            // A terminating zero unit is added, so "ab" is stored as 61 00 62 00 00 00.
            AppendUtf16Bytes(operation.data, std::u16string_view(u"\0", 1));
        } else if (StartsWithNoCase(line, u"dword:")) {
            line.remove_prefix(6);
            line = Trimmed(line);
            // Spaces around the digits are trimmed, but spaces inside them fail the hex check. For
            // example, "dword:0000002a" gives 42, stored as 2a 00 00 00.
            if (line.empty() || line.size() > 8)
                return Problem("a dword needs 1 to 8 hex digits");
            DWORD number = 0;
            for (char16_t c : line) {
                int digit = platform::HexDigitValue(c);
                if (digit < 0)
                    return Problem("bad hex digit in a dword");
                number = (number << 4) | static_cast<DWORD>(digit);
            }
            operation.kind = RegFileOperation::Kind::SetValue;
            operation.type = RegTypeDword;
            for (int i = 0; i < 4; ++i)
                operation.data.push_back(static_cast<BYTE>(number >> (8 * i)));
        } else if (StartsWithNoCase(line, u"hex")) {
            line.remove_prefix(3);
            operation.kind = RegFileOperation::Kind::SetValue;
            operation.type = RegTypeBinary;
            // Without a (type) part, the data is REG_BINARY. "hex(2):" sets type 2, and "hex(7):"
            // sets type 7.
            if (!line.empty() && line.front() == u'(') {
                auto close = line.find(u')');
                // close = 1 would mean "()", and close = 10 would mean nine digits; so 2 to 9
                // allows 1 to 8 digits.
                if (close == std::u16string_view::npos || close < 2 || close > 9)
                    return Problem("bad value type: hex(...) needs 1 to 8 hex digits");
                DWORD type = 0;
                for (char16_t c : line.substr(1, close - 1)) {
                    int digit = platform::HexDigitValue(c);
                    if (digit < 0)
                        return Problem("bad value type: hex(...) needs 1 to 8 hex digits");
                    type = (type << 4) | static_cast<DWORD>(digit);
                }
                operation.type = type;
                line.remove_prefix(close + 1);
            }
            if (line.empty() || line.front() != u':')
                return Problem("unknown value type");
            line.remove_prefix(1);
            if (!ParseHexList(line, operation.data))
                return false;
            // Version 4 files hold these strings as ANSI bytes, which are widened to the UTF-16
            // bytes that version 5 files would contain.
            if (ansiStrings && (operation.type == RegTypeString || operation.type == RegTypeExpandString ||
                                operation.type == RegTypeMultiString)) {
                std::string ansi(operation.data.begin(), operation.data.end());
                operation.data.clear();
                AppendUtf16Bytes(operation.data, MultiByteToWide(ansi, 1252));
            }
        } else {
            return Problem("unknown value type");
        }
        // Values after a key deletion belong to no key, as the editor treats them.
        if (state == State::Key)
            operations.push_back(std::move(operation));
        return true;
    }

    // Comma-separated two-digit hex bytes; a backslash at the end of a line continues the list
    // on the next line.
    bool ParseHexList(std::u16string_view line, std::vector<BYTE>& out)
    {
        while (true) {
            SkipSpaces(line);
            if (line.empty())
                return true;
            // The continuation mark takes the next unread line and advances next, so Run does not
            // parse that line again.
            if (line.front() == u'\\') {
                if (!Trimmed(line.substr(1)).empty())
                    return Problem("text after the continuation mark");
                if (next >= lines.size())
                    return Problem("truncated file: it ends inside a continued value");
                line = lines[next++];
                continue;
            }
            // Counts every hex digit in the run, so "1" and "abc" fail and only pairs such as "0a"
            // pass.
            std::size_t digits = 0;
            while (digits < line.size() && platform::HexDigitValue(line[digits]) >= 0)
                ++digits;
            if (digits == 0)
                return Problem("bad hex byte");
            if (digits != 2)
                return Problem("a hex byte needs exactly two digits");
            // For example, "0a,ff" gives 0x0a and then 0xff.
            out.push_back(static_cast<BYTE>(platform::HexDigitValue(line[0]) * 16 + platform::HexDigitValue(line[1])));
            line.remove_prefix(2);
            SkipSpaces(line);
            if (line.empty())
                return true;
            if (line.front() != u',')
                return Problem("expected a comma between hex bytes");
            line.remove_prefix(1);
        }
    }

    bool Fail(const std::string& message)
    {
        error = message;
        return false;
    }
    bool FailAt(std::size_t lineNumber, const std::string& message)
    {
        error = "line " + std::to_string(lineNumber) + ": " + message;
        return false;
    }
    // Keeps the message without a line number; Run adds the number when it reports the error.
    bool Problem(const char* message)
    {
        problem = message;
        return false;
    }

    enum class State { None, Key, DeletedKey };

    std::vector<RegFileOperation>& operations;
    std::string& error;
    std::string problem;
    std::u16string text;
    std::vector<std::u16string_view> lines;
    // The index of the next unread line, shared by Run and ParseHexList.
    std::size_t next = 0;
    bool ansiStrings = false;
    // None until the first key line; DeletedKey makes the following values be parsed but dropped.
    State state = State::None;
    std::shared_ptr<const RegistryPath> currentKey;
};

} // namespace

bool ParseRegFile(std::string_view bytes, std::vector<RegFileOperation>& operations, std::string& error)
{
    // Both outputs are cleared first, so old contents never mix with the new result.
    operations.clear();
    error.clear();
    Parser parser(operations, error);
    if (parser.Run(bytes))
        return true;
    // On failure nothing is returned, so a caller never applies only part of a file.
    operations.clear();
    return false;
}

void ApplyRegFileOperations(RegistryTree& tree, const std::vector<RegFileOperation>& operations)
{
    for (const auto& operation : operations) {
        switch (operation.kind) {
        case RegFileOperation::Kind::CreateKey:
            tree.Create(operation.key->root, operation.key->components);
            break;
        case RegFileOperation::Kind::DeleteKey:
            tree.RemoveTree(operation.key->root, operation.key->components);
            break;
        case RegFileOperation::Kind::SetValue:
            // Setting a value creates its key first, so a value line without an earlier key
            // creation still has a key to go into.
            tree.Create(operation.key->root, operation.key->components)
                .SetValue(operation.valueName, operation.type, operation.data);
            break;
        case RegFileOperation::Kind::DeleteValue:
            // Deleting a value from a key that does not exist is quietly skipped.
            if (RegistryKey* key = tree.Find(operation.key->root, operation.key->components))
                key->RemoveValue(operation.valueName);
            break;
        }
    }
}

} // namespace platform
