/*
 * Extracts the URL from the bytes of a ".url" file. DecodeText chooses the encoding and yields
 * UTF-16. ReadInternetShortcut then walks the lines, tracking whether it is inside the
 * [InternetShortcut] section. The first URL key there decides the result through LooksLikeUrl: if
 * its value is not a URL, no later line is tried.
 */
#include "platform/com/InternetShortcut.h"

#include "platform/base/CodePages.h"
#include "platform/base/Utf.h"
#include "platform/files/CaseFolding.h"

namespace platform {

namespace {

std::optional<std::u16string> DecodeText(std::string_view bytes)
{
    // UTF-16LE only when the FF FE mark is present. An odd trailing byte is dropped, and a NUL
    // character rejects the bytes.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::u16string text;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            char16_t c = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
            if (c == 0)
                return std::nullopt;
            text += c;
        }
        return text;
    }
    if (bytes.find('\0') != std::string_view::npos)
        return std::nullopt; // binary, not a shortcut
    // A UTF-8 byte-order mark is stripped; bytes that are not valid UTF-8 fall back to
    // MultiByteToWide.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    if (IsValidUtf8(bytes))
        return ToUtf16(bytes);
    return MultiByteToWide(bytes);
}

std::u16string_view Trim(std::u16string_view text)
{
    // Only spaces and tabs count, plus a trailing '\r', so lines of CRLF files compare cleanly.
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t' || text.back() == u'\r'))
        text.remove_suffix(1);
    return text;
}

} // namespace

bool LooksLikeUrl(std::u16string_view text)
{
    auto colon = text.find(u':');
    // A scheme needs at least two characters before the colon.
    if (colon == std::u16string_view::npos || colon < 2)
        return false; // "C:\..." is a path, not a URL
    for (std::size_t i = 0; i < colon; ++i) {
        char16_t c = text[i];
        bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!letter && !(i > 0 && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.')))
            return false;
    }
    for (char16_t c : text)
        if (c < 0x20 || c == 0x7F)
            return false;
    return true;
}

std::optional<std::u16string> ReadInternetShortcut(std::string_view bytes)
{
    auto text = DecodeText(bytes);
    if (!text)
        return std::nullopt;
    std::u16string_view rest(*text);
    bool inSection = false;
    while (!rest.empty()) {
        auto end = rest.find(u'\n');
        std::u16string_view line = Trim(rest.substr(0, end));
        rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end + 1);
        // Any line starting with '[' switches section, and the whole trimmed line must equal the
        // header case-insensitively, so "[InternetShortcut] x" does not count.
        if (!line.empty() && line.front() == u'[') {
            inSection = EqualNoCase(line, u"[InternetShortcut]");
            continue;
        }
        auto equals = line.find(u'=');
        // The key is trimmed and compared case-insensitively, so " url = ..." matches. Lines
        // without '=' and lines outside the section are skipped.
        if (!inSection || equals == std::u16string_view::npos || !EqualNoCase(Trim(line.substr(0, equals)), u"URL"))
            continue;
        std::u16string_view url = Trim(line.substr(equals + 1));
        if (!LooksLikeUrl(url))
            return std::nullopt;
        return std::u16string(url);
    }
    return std::nullopt;
}

} // namespace platform
