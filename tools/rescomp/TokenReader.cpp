/*
 * Reads a borrowed token vector by moving the index `at` through it. Peek and Next fail past the
 * end, the Is functions only look, the Accept functions move on a match, and the Expect functions
 * fail without one. Numeric expressions are parsed by precedence climbing: Binary walks the
 * `levels` table from level 0 down to Unary, and Number and Style are built on it. Every failure
 * throws a CompileError that carries the file and line of a token.
 */
#include "tools/rescomp/TokenReader.h"

#include <cctype>

#include "tools/rescomp/CompileError.h"
#include "tools/rescomp/Constants.h"

namespace rescomp {

namespace {

// `keyword` must be upper case, because only the token text is upper-cased; both must end
// together, so "begin" matches "BEGIN" but "BEGINS" does not.
bool SameKeyword(const std::string& text, const char* keyword)
{
    std::size_t i = 0;
    for (; i < text.size() && keyword[i]; ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != keyword[i])
            return false;
    return i == text.size() && !keyword[i];
}

// Binary operators from the loosest binding to the tightest.
const std::vector<std::vector<std::string>> levels = {
    {"||"}, {"&&"}, {"|"}, {"^"}, {"&"}, {"==", "!="}, {"<", ">", "<=", ">="}, {"<<", ">>"}, {"+", "-"}, {"*", "/", "%"}};

} // namespace

std::string Describe(const Token& token)
{
    // A string is shown as written, with its quotes; anything else is put inside single quotes.
    return token.kind == TokenKind::String ? "string " + token.text : "'" + token.text + "'";
}

const Token& TokenReader::Peek(std::size_t ahead) const
{
    if (at + ahead >= tokens.size())
        Fail("unexpected end of file");
    return tokens[at + ahead];
}

const Token& TokenReader::Next()
{
    const Token& token = Peek();
    ++at;
    return token;
}

bool TokenReader::IsPunct(const char* punct, std::size_t ahead) const
{
    return at + ahead < tokens.size() && tokens[at + ahead].kind == TokenKind::Punct && tokens[at + ahead].text == punct;
}

bool TokenReader::IsKeyword(const char* keyword, std::size_t ahead) const
{
    return at + ahead < tokens.size() && tokens[at + ahead].kind == TokenKind::Identifier &&
           SameKeyword(tokens[at + ahead].text, keyword);
}

bool TokenReader::AcceptPunct(const char* punct)
{
    if (!IsPunct(punct))
        return false;
    ++at;
    return true;
}

bool TokenReader::AcceptKeyword(const char* keyword)
{
    if (!IsKeyword(keyword))
        return false;
    ++at;
    return true;
}

void TokenReader::ExpectPunct(const char* punct)
{
    if (!AcceptPunct(punct))
        Fail(std::string("expected '") + punct + "' before " + Describe(Peek()));
}

void TokenReader::ExpectBegin()
{
    if (!AcceptKeyword("BEGIN") && !AcceptPunct("{"))
        Fail("expected BEGIN before " + Describe(Peek()));
}

bool TokenReader::AcceptEnd() { return AcceptKeyword("END") || AcceptPunct("}"); }

std::u16string TokenReader::String(const char* what)
{
    if (!IsString())
        Fail(std::string("expected ") + what + " (a string) before " + Describe(Peek()));
    return Next().string;
}

std::int64_t TokenReader::Expression() { return Binary(0); }

std::int64_t TokenReader::Number(const char* what, std::int64_t min, std::int64_t max)
{
    // The first token is kept before parsing so that a range error points at the start of the
    // expression, not at where it ended.
    const Token& first = Peek();
    std::int64_t value = Expression();
    if (value < min || value > max)
        Fail(first, std::string(what) + " " + std::to_string(value) + " is out of range " + std::to_string(min) + ".." +
                        std::to_string(max));
    return value;
}

std::uint32_t TokenReader::Style(std::uint32_t base)
{
    std::uint32_t value = base;
    do {
        bool remove = AcceptKeyword("NOT");
        const Token& first = Peek();
        // Starting at level 3 ("^") leaves "||", "&&" and "|" unparsed, so the "|" between terms
        // ends the term and is taken by the loop below instead of being ORed here.
        std::int64_t term = Binary(3);
        // Negative terms are allowed and cast to their 32-bit pattern: -1 becomes 0xFFFFFFFF.
        if (term < -0x80000000ll || term > 0xFFFFFFFFll)
            Fail(first, "style " + std::to_string(term) + " does not fit in 32 bits");
        auto bits = static_cast<std::uint32_t>(term);
        // With base 0x3, "NOT 1 | 4" gives 0x3 & ~1 = 0x2, then 0x2 | 4 = 0x6.
        value = remove ? value & ~bits : value | bits;
    } while (AcceptPunct("|"));
    return value;
}

std::int64_t TokenReader::Binary(int level)
{
    // Past the last level come the operands: numbers, constants, unary operators and parentheses.
    if (level == static_cast<int>(levels.size()))
        return Unary();
    std::int64_t left = Binary(level + 1);
    for (;;) {
        std::string op;
        // Each candidate is compared against the whole text of the next token, so at most one of
        // them matches it.
        for (const std::string& candidate : levels[level])
            if (IsPunct(candidate.c_str()))
                op = candidate;
        if (op.empty())
            return left;
        const Token& opToken = Next();
        std::int64_t right = Binary(level + 1);
        if (op == "||") left = left || right;
        else if (op == "&&") left = left && right;
        else if (op == "|") left = left | right;
        else if (op == "^") left = left ^ right;
        else if (op == "&") left = left & right;
        else if (op == "==") left = left == right;
        else if (op == "!=") left = left != right;
        else if (op == "<") left = left < right;
        else if (op == ">") left = left > right;
        else if (op == "<=") left = left <= right;
        else if (op == ">=") left = left >= right;
        else if (op == "<<" || op == ">>") {
            if (right < 0 || right > 32)
                Fail(opToken, "shift by " + std::to_string(right) + " is out of range");
            // Shifting the unsigned value keeps a left shift of a negative number defined. 1 << 32
            // gives 0x100000000, which the bound check below then refuses.
            left = op == "<<" ? static_cast<std::int64_t>(static_cast<std::uint64_t>(left) << right) : left >> right;
        } else if (op == "+") left += right;
        else if (op == "-") left -= right;
        else if (op == "*") left *= right;
        else {
            if (right == 0)
                Fail(opToken, "division by zero");
            // Division truncates toward zero, as in C++: -7 / 2 is -3 and -7 % 2 is -1.
            left = op == "/" ? left / right : left % right;
        }
        // Values are 32-bit in the end; keeping them bounded here keeps the arithmetic defined.
        if (left > 0xFFFFFFFFll || left < -0xFFFFFFFFll)
            Fail(opToken, "value out of range");
    }
}

std::int64_t TokenReader::Unary()
{
    const Token& token = Next();
    if (token.kind == TokenKind::Punct) {
        if (token.text == "-")
            return -Unary();
        if (token.text == "+")
            return Unary();
        if (token.text == "~")
            return static_cast<std::int64_t>(~static_cast<std::uint32_t>(Unary()));
        if (token.text == "!")
            return !Unary();
        if (token.text == "(") {
            std::int64_t value = Expression();
            ExpectPunct(")");
            return value;
        }
    }
    if (token.kind == TokenKind::Number)
        return token.value;
    if (token.kind == TokenKind::Identifier) {
        // Identifiers are only looked up among the built-in constants; any other name is an error.
        if (auto value = BuiltinConstant(token.text))
            return *value;
        Fail(token, "'" + token.text + "' is not defined");
    }
    Fail(token, "expected a number before " + Describe(token));
}

void TokenReader::Fail(const std::string& message) const
{
    const Token* place = at < tokens.size() ? &tokens[at] : tokens.empty() ? nullptr : &tokens.back();
    if (!place)
        throw CompileError{"", 0, message};
    Fail(*place, message);
}

void TokenReader::Fail(const Token& token, const std::string& message) { throw CompileError{*token.file, token.line, message}; }

} // namespace rescomp
