#pragma once
// File-name masks with Windows' rules: case-insensitive, '*' any run, '?' one character;
// "*" and "*.*" match every name, a mask ending in ".*" also matches the name without a dot,
// a mask ending in "." matches only names without a dot ("*." finds names without extension).

#include <string_view>

namespace platform {

bool MatchesWindowsMask(std::u16string_view name, std::u16string_view mask);
bool HasWildcards(std::u16string_view mask);

} // namespace platform
