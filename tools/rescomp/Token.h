#pragma once
// One token of a preprocessed .rc or header file, with the place it came from.

#include <cstdint>
#include <memory>
#include <string>

namespace rescomp {

enum class TokenKind { Identifier, Number, String, Punct };

struct Token {
    TokenKind kind;
    std::string text;       // identifier, punctuation, or the number or string as written
    std::u16string string;  // a string's text, escapes decoded
    std::int64_t value = 0; // a number's value
    bool isLong = false;    // a number written with an L suffix
    std::shared_ptr<const std::string> file;
    int line = 0;
};

} // namespace rescomp
