/*
 * Encodes bytes as Base64 in one pass: full 3-byte groups first, then a leftover 1 or 2 bytes;
 * null or empty input gives an empty string.
 */
#include "engine/Base64.h"

std::string Base64Encode(const unsigned char* bytes, std::size_t length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    if (!bytes || length == 0)
        return text;
    text.reserve((length + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        unsigned group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        text += alphabet[(group >> 18) & 0x3F];
        text += alphabet[(group >> 12) & 0x3F];
        text += alphabet[(group >> 6) & 0x3F];
        text += alphabet[group & 0x3F];
    }
    if (std::size_t rest = length - i) {
        unsigned group = bytes[i] << 16;
        if (rest == 2)
            group |= bytes[i + 1] << 8;
        text += alphabet[(group >> 18) & 0x3F];
        text += alphabet[(group >> 12) & 0x3F];
        // One leftover byte gives two characters and "==": 0x4D shifts to 0x4D0000, whose top
        // sixes are 19 ('T') and 16 ('Q'), so "TQ==".
        text += rest == 2 ? alphabet[(group >> 6) & 0x3F] : '=';
        text += '=';
    }
    return text;
}
