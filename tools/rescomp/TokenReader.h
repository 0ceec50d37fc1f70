#pragma once
// Reads a token stream: keywords (compared without regard to case), punctuation, strings, and
// numeric expressions over numbers and the built-in constants, with C's operators and, in style
// expressions, NOT to take bits out of a control's default style.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/rescomp/Token.h"

namespace rescomp {

class TokenReader {
public:
    explicit TokenReader(const std::vector<Token>& tokens) : tokens(tokens) {}

    bool AtEnd() const { return at >= tokens.size(); }
    const Token& Peek(std::size_t ahead = 0) const;
    const Token& Next();

    bool IsPunct(const char* punct, std::size_t ahead = 0) const;
    bool IsKeyword(const char* keyword, std::size_t ahead = 0) const;
    bool AcceptPunct(const char* punct);
    bool AcceptKeyword(const char* keyword);
    void ExpectPunct(const char* punct);
    // BEGIN or {, END or }.
    bool IsBegin() const { return IsKeyword("BEGIN") || IsPunct("{"); }
    bool IsEnd() const { return IsKeyword("END") || IsPunct("}"); }
    void ExpectBegin();
    bool AcceptEnd();

    bool IsString() const { return !AtEnd() && Peek().kind == TokenKind::String; }
    std::u16string String(const char* what);

    std::int64_t Expression();
    // A value in [min, max]; `what` names it in the error.
    std::int64_t Number(const char* what, std::int64_t min, std::int64_t max);
    // Terms joined by |, each optionally preceded by NOT: ORed into or taken out of `base`.
    std::uint32_t Style(std::uint32_t base);

    [[noreturn]] void Fail(const std::string& message) const;
    [[noreturn]] static void Fail(const Token& token, const std::string& message);

private:
    std::int64_t Binary(int level);
    std::int64_t Unary();

    const std::vector<Token>& tokens;
    std::size_t at = 0;
};

std::string Describe(const Token& token);

} // namespace rescomp
