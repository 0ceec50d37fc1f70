/*
 * Turns an .rc file and the files it includes into one token stream. Run clears the output and
 * calls ProcessFile on the top file. ProcessFile reads it line by line, strips comments and joins
 * continued lines, then sends directives to Directive and lexes every other line of an active
 * branch, expanding macros into output. The macro table and the stack of open conditions are
 * shared by all nested files; the code page is restored when each file ends. Evaluate lexes an #if
 * expression, resolves defined, expands it and hands the tokens to TokenReader.
 */
#include "tools/rescomp/Preprocessor.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/base/CodePages.h"
#include "tools/rescomp/CompileError.h"
#include "tools/rescomp/TokenReader.h"

namespace rescomp {

namespace {

// Headers of the system that .rc files name; their constants are built into the compiler.
bool IsSystemHeader(std::string name)
{
    // The name is lower-cased first, so "Windows.H" matches "windows.h".
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const char* const known[] = {"windows.h", "winres.h", "winresrc.h", "afxres.h", "commctrl.h",
                                        "winuser.h", "winver.h", "dlgs.h", "richedit.h", "winnt.h"};
    for (const char* header : known)
        if (name == header)
            return true;
    return false;
}

bool IsIdentifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string Trim(const std::string& text)
{
    // Only spaces, tabs and carriage returns are trimmed; a line made of nothing else gives an
    // empty string.
    std::size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// Splits a directive into its name and the rest: "#  define X 1" gives "define" and "X 1".
void SplitDirective(const std::string& text, std::string& name, std::string& rest)
{
    // Callers pass text that starts with '#', so at is the first character after it. A directive
    // with no identifier after '#' gives an empty name, which Directive reports as an unknown
    // directive.
    std::size_t at = text.find('#') + 1;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    std::size_t end = at;
    while (end < text.size() && IsIdentifierChar(text[end]))
        ++end;
    name = text.substr(at, end - at);
    rest = Trim(text.substr(end));
}

// Removes comments from one physical line, carrying an open block comment to the next line.
std::string StripComments(const std::string& line, bool& inBlock)
{
    // Text inside double quotes is copied as it is, so "//" within a string is not taken for a
    // comment. Only inBlock carries over to the next line; string state starts over on each line.
    std::string out;
    bool inString = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (inBlock) {
            if (c == '*' && i + 1 < line.size() && line[i + 1] == '/') {
                inBlock = false;
                ++i;
                out += ' ';
            }
            continue;
        }
        if (inString) {
            out += c;
            // An escaped character is copied together with its backslash, so \" does not end the
            // string.
            if (c == '\\' && i + 1 < line.size())
                out += line[++i];
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            out += c;
        } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
            // A line comment drops the rest of the line.
            break;
        } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '*') {
            inBlock = true;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// The escapes of .rc strings: "" for a quote, backslash escapes as in C (\a gives 0x08, the
// right-alignment mark of menu texts), \x with up to four hex digits, octal with up to three.
std::u16string DecodeEscapes(const std::u16string& raw, const Token& token)
{
    std::u16string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char16_t c = raw[i];
        // A doubled quote "" becomes one quote and its second half is skipped.
        if (c == u'"') {
            out += u'"';
            ++i; // the lexer only lets doubled quotes through
            continue;
        }
        // A backslash as the very last character is kept as it is.
        if (c != u'\\' || i + 1 == raw.size()) {
            out += c;
            continue;
        }
        char16_t e = raw[++i];
        switch (e) {
        case u'n': out += u'\n'; break;
        case u't': out += u'\t'; break;
        case u'r': out += u'\r'; break;
        case u'a': out += char16_t{8}; break;
        case u'b': out += char16_t{8}; break;
        case u'f': out += u'\f'; break;
        case u'v': out += u'\v'; break;
        case u'\\': out += u'\\'; break;
        case u'"': out += u'"'; break;
        case u'\'': out += u'\''; break;
        case u'x':
        case u'X': {
            unsigned value = 0, digits = 0;
            // raw[i + 1] < 128 is checked before std::isxdigit so that no value outside the char
            // range reaches it. "\x41g" gives 0x41 and then 'g'; "\x00411" stops after four
            // digits, giving 0x0041 and then '1'.
            while (digits < 4 && i + 1 < raw.size() && raw[i + 1] < 128 && std::isxdigit(raw[i + 1])) {
                char16_t d = raw[++i];
                value = value * 16 + (d <= u'9' ? d - u'0' : (d | 0x20) - u'a' + 10);
                ++digits;
            }
            // A \x with no digit after it fails.
            if (digits == 0)
                throw CompileError{*token.file, token.line, "\\x without hex digits"};
            out += static_cast<char16_t>(value);
            break;
        }
        default:
            // Up to three octal digits: "\101" gives 65, and "\0" gives 0.
            if (e >= u'0' && e <= u'7') {
                unsigned value = e - u'0', digits = 1;
                while (digits < 3 && i + 1 < raw.size() && raw[i + 1] >= u'0' && raw[i + 1] <= u'7') {
                    value = value * 8 + (raw[++i] - u'0');
                    ++digits;
                }
                out += static_cast<char16_t>(value);
            } else {
                throw CompileError{*token.file, token.line, "unknown escape in a string"};
            }
        }
    }
    return out;
}

} // namespace

std::vector<Token> Preprocessor::Run(const std::filesystem::path& file)
{
    // output starts empty for each run and is moved out as the result.
    output.clear();
    ProcessFile(file, 0);
    return std::move(output);
}

void Preprocessor::ProcessFile(const std::filesystem::path& path, int depth)
{
    // Every token of this file shares this one name string.
    auto name = std::make_shared<const std::string>(path.string());
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CompileError{*name, 0, "cannot open the file"};
    // The path is recorded once the file has opened, before its includes, so files lists them in
    // opening order.
    files.push_back(path);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A UTF-8 byte order mark at the start is dropped.
    if (content.compare(0, 3, "\xEF\xBB\xBF") == 0)
        content.erase(0, 3);
    unsigned savedCodePage = codePage;
    std::size_t conditionDepth = conditions.size();

    std::istringstream lines(content);
    std::string physical;
    int lineNumber = 0;
    bool inBlock = false;
    while (std::getline(lines, physical)) {
        ++lineNumber;
        // A line joined from several physical lines reports the number of its first one.
        int startLine = lineNumber;
        std::string logical = StripComments(physical, inBlock);
        // A backslash at the end joins the next line.
        while (!logical.empty() && Trim(logical).size() && Trim(logical).back() == '\\' && std::getline(lines, physical)) {
            ++lineNumber;
            logical = Trim(logical);
            logical.pop_back();
            logical += StripComments(physical, inBlock);
        }
        std::string trimmed = Trim(logical);
        if (trimmed.empty())
            continue;
        // Directives are handled even in inactive branches so that nested #if and #endif stay
        // balanced; Directive itself ignores the others there.
        if (trimmed[0] == '#') {
            Directive(trimmed, name, startLine, path.parent_path(), depth);
            continue;
        }
        if (!Active())
            continue;
        // Each line starts with an empty set of macros being expanded.
        std::set<std::string> expanding;
        for (const Token& token : Lex(trimmed, name, startLine))
            Expand(token, output, expanding);
    }
    if (conditions.size() != conditionDepth)
        throw CompileError{*name, lineNumber, "#if without #endif"};
    codePage = savedCodePage;
}

void Preprocessor::Directive(const std::string& text, const std::shared_ptr<const std::string>& file, int line,
                             const std::filesystem::path& folder, int depth)
{
    std::string name, rest;
    SplitDirective(text, name, rest);
    auto fail = [&](const std::string& message) { throw CompileError{*file, line, message}; };

    if (name == "if" || name == "ifdef" || name == "ifndef") {
        // When the enclosing branch is inactive, the condition is not evaluated at all, so an
        // error in a skipped expression is never reported, and the new level stays inactive.
        bool parent = Active();
        bool value = false;
        if (parent) {
            if (name == "if") {
                value = Evaluate(rest, file, line);
            } else {
                if (rest.empty())
                    fail("#" + name + " needs a name");
                // #ifdef X is true when X is in the table, #ifndef X when it is not.
                value = macros.count(rest) == (name == "ifdef" ? 1u : 0u);
            }
        }
        // Fields in order: active, taken, parentActive.
        conditions.push_back({parent && value, parent && value, parent});
        return;
    }
    if (name == "elif" || name == "else" || name == "endif") {
        if (conditions.empty())
            fail("#" + name + " without #if");
        Condition& condition = conditions.back();
        if (name == "endif") {
            conditions.pop_back();
        } else if (name == "else") {
            // #else is active only when the enclosing branch is active and no earlier branch was
            // taken: after "#if 1", taken is already true, so the #else part is skipped.
            condition.active = condition.parentActive && !condition.taken;
            condition.taken = true;
        } else {
            // The && chain evaluates an #elif expression only when the enclosing branch is active
            // and no earlier branch was taken.
            bool value = condition.parentActive && !condition.taken && Evaluate(rest, file, line);
            condition.active = value;
            condition.taken = condition.taken || value;
        }
        return;
    }
    // The directives below have effect only in active branches.
    if (!Active())
        return;

    if (name == "include") {
        if (rest.size() < 2 || !((rest.front() == '"' && rest.back() == '"') || (rest.front() == '<' && rest.back() == '>')))
            fail("#include needs \"file\" or <file>");
        // The name between the delimiters; both forms are searched in the same way.
        std::string included = rest.substr(1, rest.size() - 2);
        for (char& c : included)
            if (c == '\\')
                c = '/';
        // The included path is taken relative to the folder of the file that includes it.
        std::filesystem::path path = folder / included;
        if (std::filesystem::exists(path)) {
            // The top file has depth 0, so an include chain deeper than 21 files fails.
            if (depth > 20)
                fail("#include nested too deeply");
            ProcessFile(path, depth + 1);
        } else if (!IsSystemHeader(std::filesystem::path(included).filename().string())) {
            fail("cannot open include file '" + included + "'");
        }
    } else if (name == "define") {
        // The macro name runs to the first character that cannot be part of an identifier. A '('
        // right after it marks a function-like macro and fails, while "#define X (1)", with a
        // space, defines X as the tokens ( 1 ).
        std::size_t end = 0;
        while (end < rest.size() && IsIdentifierChar(rest[end]))
            ++end;
        std::string macro = rest.substr(0, end);
        if (macro.empty() || !IsIdentifierStart(macro[0]))
            fail("#define needs a name");
        if (end < rest.size() && rest[end] == '(')
            fail("function-like macros are not supported");
        // The body is lexed once, here; defining a name again replaces its tokens.
        macros[macro] = Lex(Trim(rest.substr(end)), file, line);
    } else if (name == "undef") {
        // #undef of a name that is not defined does nothing.
        macros.erase(rest);
    } else if (name == "pragma") {
        if (rest.rfind("code_page", 0) == 0) {
            std::size_t open = rest.find('('), close = rest.find(')');
            std::string value = open != std::string::npos && close != std::string::npos
                                    ? Trim(rest.substr(open + 1, close - open - 1)) : std::string();
            if (value == "65001")
                codePage = 65001;
            else if (value == "1252")
                codePage = 1252;
            else
                fail("code page '" + value + "' is not supported (65001 or 1252)");
        }
    } else if (name == "error") {
        fail("#error " + rest);
    } else {
        fail("unknown directive #" + name);
    }
}

std::vector<Token> Preprocessor::Lex(const std::string& text, const std::shared_ptr<const std::string>& file, int line)
{
    std::vector<Token> tokens;
    auto fail = [&](const std::string& message) { throw CompileError{*file, line, message}; };
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
            continue;
        }
        // A token is punctuation unless one of the branches below changes its kind.
        Token token{TokenKind::Punct, {}, {}, 0, false, file, line};
        // An L or l prefix makes a string wide, and it is then read exactly like a plain one.
        bool wide = (c == 'L' || c == 'l') && i + 1 < text.size() && text[i + 1] == '"';
        if (c == '"' || wide) {
            if (wide)
                ++i;
            // start is the opening quote, so token.text keeps the quotes. raw holds the contents
            // without them but keeps doubled quotes and backslash pairs for DecodeEscapes; copying
            // the pair keeps \" from ending the string.
            std::size_t start = i++;
            std::string raw;
            for (;;) {
                if (i >= text.size())
                    fail("string without its closing quote");
                if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                    raw += "\"\"";
                    i += 2;
                } else if (text[i] == '"') {
                    ++i;
                    break;
                } else if (text[i] == '\\' && i + 1 < text.size()) {
                    raw += text.substr(i, 2);
                    i += 2;
                } else {
                    raw += text[i++];
                }
            }
            token.kind = TokenKind::String;
            token.text = text.substr(start, i - start);
            std::u16string converted;
            if (!raw.empty()) {
                // The first call returns the length in UTF-16 units and the second call fills the
                // buffer. With 65001, invalid UTF-8 makes the call return 0 and the lex fails. An
                // empty string skips both calls, because a length of 0 would be taken for a
                // failure.
                int size = MultiByteToWideChar(codePage, codePage == 65001 ? MB_ERR_INVALID_CHARS : 0, raw.data(),
                                               static_cast<int>(raw.size()), nullptr, 0);
                if (size <= 0)
                    fail("string is not valid " + std::string(codePage == 65001 ? "UTF-8" : "text"));
                converted.resize(size);
                MultiByteToWideChar(codePage, codePage == 65001 ? MB_ERR_INVALID_CHARS : 0, raw.data(),
                                    static_cast<int>(raw.size()), converted.data(), size);
            }
            // Escapes are decoded after the conversion, so \x values give UTF-16 code units
            // directly.
            token.string = DecodeEscapes(converted, token);
        } else if (IsIdentifierStart(c)) {
            std::size_t start = i;
            while (i < text.size() && IsIdentifierChar(text[i]))
                ++i;
            token.kind = TokenKind::Identifier;
            token.text = text.substr(start, i - start);
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t start = i;
            int base = 10;
            // Only a 0x or 0X prefix changes the base; a leading 0 alone stays decimal, so "010"
            // is 10.
            if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
                base = 16;
                i += 2;
            }
            std::uint64_t value = 0;
            std::size_t digits = 0;
            // The loop accepts any hex digit but stops at the first one not valid in the base. The
            // value is checked after every digit, so the 64-bit accumulator can never overflow
            // before a value above 0xFFFFFFFF is caught.
            for (; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i, ++digits) {
                char d = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
                int digit = d <= '9' ? d - '0' : d - 'a' + 10;
                if (digit >= base)
                    break;
                value = value * base + digit;
                if (value > 0xFFFFFFFFull)
                    fail("number '" + text.substr(start, i + 1 - start) + "' is out of range");
            }
            if (digits == 0)
                fail("number without digits");
            // L and U suffixes may come in any order and number; only L marks the token as long.
            while (i < text.size() && (text[i] == 'L' || text[i] == 'l' || text[i] == 'U' || text[i] == 'u')) {
                if (text[i] == 'L' || text[i] == 'l')
                    token.isLong = true;
                ++i;
            }
            // Letters right after the number fail: "12ab" stops at 'a' and is reported as
            // malformed.
            if (i < text.size() && IsIdentifierChar(text[i]))
                fail("malformed number '" + text.substr(start, i + 1 - start) + "'");
            token.kind = TokenKind::Number;
            token.text = text.substr(start, i - start);
            token.value = static_cast<std::int64_t>(value);
        } else {
            // A two-character operator wins over its first character, so "<<" is one token and not
            // two.
            static const char* const pairs[] = {"&&", "||", "==", "!=", "<=", ">=", "<<", ">>"};
            std::string punct(1, c);
            for (const char* pair : pairs)
                if (text.compare(i, 2, pair) == 0)
                    punct = pair;
            // Any other single character outside this set fails.
            if (punct.size() == 1 && std::string(",|&+-*/%~()!<>^{}").find(c) == std::string::npos)
                fail(std::string("unexpected character '") + c + "'");
            token.text = punct;
            i += punct.size();
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

void Preprocessor::Expand(const Token& token, std::vector<Token>& out, std::set<std::string>& expanding)
{
    auto macro = token.kind == TokenKind::Identifier ? macros.find(token.text) : macros.end();
    // Tokens other than identifiers, names with no macro, and names already being expanded are
    // copied unchanged, so "#define A A" yields A instead of looping.
    if (macro == macros.end() || expanding.count(token.text)) {
        out.push_back(token);
        return;
    }
    // The name stays in the set only while its own body is expanded, so the same macro may appear
    // again later on the line.
    expanding.insert(token.text);
    for (Token replacement : macro->second) {
        // Errors point at the use, where the reader looks.
        replacement.file = token.file;
        replacement.line = token.line;
        Expand(replacement, out, expanding);
    }
    expanding.erase(token.text);
}

bool Preprocessor::Evaluate(const std::string& text, const std::shared_ptr<const std::string>& file, int line)
{
    std::vector<Token> raw = Lex(text, file, line);
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // defined X and defined(X) become the number 1 or 0 before expansion, so the name is never
        // replaced by its macro body.
        if (raw[i].kind == TokenKind::Identifier && raw[i].text == "defined") {
            bool parenthesised = i + 1 < raw.size() && raw[i + 1].text == "(";
            std::size_t at = i + (parenthesised ? 2 : 1);
            if (at >= raw.size() || raw[at].kind != TokenKind::Identifier || (parenthesised && (at + 1 >= raw.size() || raw[at + 1].text != ")")))
                throw CompileError{*file, line, "defined needs a name"};
            Token value = raw[i];
            value.kind = TokenKind::Number;
            value.value = macros.count(raw[at].text) ? 1 : 0;
            tokens.push_back(value);
            // i moves onto the name, or onto the closing parenthesis, and the loop's ++i then
            // steps past it.
            i = at + (parenthesised ? 1 : 0);
            continue;
        }
        // Each token gets a fresh set of names being expanded.
        std::set<std::string> expanding;
        Expand(raw[i], tokens, expanding);
    }
    // Names left after expansion are not defined and count as 0, as the C preprocessor has it.
    for (Token& token : tokens)
        if (token.kind == TokenKind::Identifier) {
            token.kind = TokenKind::Number;
            token.value = 0;
        }
    // Fails for an #if with no text, or one whose only macro has an empty body.
    if (tokens.empty())
        throw CompileError{*file, line, "#if needs an expression"};
    TokenReader reader(tokens);
    std::int64_t value = reader.Expression();
    // Tokens left after a complete expression fail.
    if (!reader.AtEnd())
        reader.Fail("unexpected '" + reader.Peek().text + "' in #if");
    return value != 0;
}

} // namespace rescomp
