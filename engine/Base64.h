#pragma once
// Standard Base64 (the "A"-"Z", "a"-"z", "0"-"9", "+", "/" alphabet): every 3 bytes become 4
// characters, a last group of 1 or 2 bytes is padded with "=" to 4; no line breaks.

#include <cstddef>
#include <string>

std::string Base64Encode(const unsigned char* bytes, std::size_t length);
