/*
 * Splits an address into scheme, host, user, password, path and extra info as InternetCrackUrlW,
 * with optional percent decoding. Split only finds the boundaries, as views into the caller's
 * string, and returns an error code. InternetCrackUrlW checks the structure and flags, optionally
 * decodes each part, then has Deliver hand each part out, either as a pointer into the caller's
 * address or as a copy into a caller buffer. DecodeUrlEscapes is the decoder behind ICU_DECODE.
 */
#include <cstring>
#include <string>
#include <utility>
#include <string_view>

#include "platform/base/LastError.h"
#include "platform/inet/WinInet.h"

namespace {

using Text = std::u16string_view;

struct SchemeInfo {
    Text name;
    INTERNET_SCHEME scheme;
    INTERNET_PORT defaultPort;
    bool needsHost;
};

// needsHost marks schemes that require "//" and a non-empty host; defaultPort is what nPort
// reports when the address names no port.
constexpr SchemeInfo knownSchemes[] = {
    {u"ftp", INTERNET_SCHEME_FTP, INTERNET_DEFAULT_FTP_PORT, true},
    {u"gopher", INTERNET_SCHEME_GOPHER, INTERNET_DEFAULT_GOPHER_PORT, true},
    {u"http", INTERNET_SCHEME_HTTP, INTERNET_DEFAULT_HTTP_PORT, true},
    {u"https", INTERNET_SCHEME_HTTPS, INTERNET_DEFAULT_HTTPS_PORT, true},
    {u"file", INTERNET_SCHEME_FILE, 0, false},
    {u"news", INTERNET_SCHEME_NEWS, 0, false},
    {u"mailto", INTERNET_SCHEME_MAILTO, 0, false},
    {u"socks", INTERNET_SCHEME_SOCKS, 0, false},
    {u"javascript", INTERNET_SCHEME_JAVASCRIPT, 0, false},
    {u"vbscript", INTERNET_SCHEME_VBSCRIPT, 0, false},
    {u"res", INTERNET_SCHEME_RES, 0, false},
};

WCHAR Lower(WCHAR c) { return c >= u'A' && c <= u'Z' ? static_cast<WCHAR>(c - u'A' + u'a') : c; }

bool EqualsNoCase(Text a, Text b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// A scheme starts with a letter and continues with letters, digits, "+", "-" or ".", so "1ftp:x"
// and ":x" are rejected.
bool IsSchemeChar(WCHAR c, bool first)
{
    bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (first)
        return letter;
    return letter || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
}

struct Parts {
    Text scheme, host, user, password, path, extra;
    INTERNET_SCHEME number = INTERNET_SCHEME_UNKNOWN;
    INTERNET_PORT port = 0;
};

DWORD Split(Text url, Parts& parts)
{
    std::size_t colon = url.find(u':');
    if (colon == Text::npos || colon == 0)
        return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    for (std::size_t i = 0; i < colon; ++i)
        if (!IsSchemeChar(url[i], i == 0))
            return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    parts.scheme = url.substr(0, colon);
    const SchemeInfo* info = nullptr;
    for (const auto& known : knownSchemes)
        if (EqualsNoCase(known.name, parts.scheme))
            info = &known;
    parts.number = info ? info->scheme : INTERNET_SCHEME_UNKNOWN;
    parts.port = info ? info->defaultPort : 0;

    Text rest = url.substr(colon + 1);
    if (!rest.starts_with(u"//")) {
        if (info && info->needsHost)
            return ERROR_INTERNET_INVALID_URL;
        // An opaque address (mailto:, javascript:): all of it is the path.
        parts.path = rest;
        return NO_ERROR;
    }
    rest.remove_prefix(2);

    // The authority ends at the first "/", "?" or "#"; the tail keeps that character, so a path
    // begins with "/".
    std::size_t authorityEnd = rest.find_first_of(u"/?#");
    Text authority = rest.substr(0, authorityEnd);
    Text tail = authorityEnd == Text::npos ? Text{} : rest.substr(authorityEnd);

    // The account ends at the last "@", so a password may hold one.
    std::size_t at = authority.rfind(u'@');
    if (at != Text::npos) {
        Text account = authority.substr(0, at);
        authority.remove_prefix(at + 1);
        // The user ends at the first ":", so a user name cannot hold one; without ":" the password
        // stays empty.
        std::size_t separator = account.find(u':');
        parts.user = account.substr(0, separator);
        if (separator != Text::npos)
            parts.password = account.substr(separator + 1);
    }

    Text portText;
    // A bracketed IPv6 literal keeps its brackets in the host, and its inner colons are not taken
    // as the port separator.
    if (authority.starts_with(u"[")) {
        std::size_t close = authority.find(u']');
        if (close == Text::npos)
            return ERROR_INTERNET_INVALID_URL;
        parts.host = authority.substr(0, close + 1);
        Text after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != u':')
                return ERROR_INTERNET_INVALID_URL;
            portText = after.substr(1);
        }
    } else {
        std::size_t portColon = authority.find(u':');
        parts.host = authority.substr(0, portColon);
        if (portColon != Text::npos)
            portText = authority.substr(portColon + 1);
    }
    // The bound is checked after every digit, so a long digit string cannot overflow; an empty
    // port, as in "host:", keeps the scheme's default.
    if (!portText.empty()) {
        unsigned long value = 0;
        for (WCHAR c : portText) {
            if (c < u'0' || c > u'9')
                return ERROR_INTERNET_INVALID_URL;
            value = value * 10 + (c - u'0');
            if (value > 65535)
                return ERROR_INTERNET_INVALID_URL;
        }
        parts.port = static_cast<INTERNET_PORT>(value);
    }
    if (parts.host.empty() && info && info->needsHost)
        return ERROR_INTERNET_INVALID_URL;

    std::size_t extraStart = tail.find_first_of(u"?#");
    parts.path = tail.substr(0, extraStart);
    if (extraStart != Text::npos)
        parts.extra = tail.substr(extraStart);
    return NO_ERROR;
}

// Hands one part to the caller as the structure asks; false when its buffer is too small.
bool Deliver(Text part, LPWSTR& buffer, DWORD& length, const WCHAR* urlStart)
{
    // A zero length means the part is not wanted and nothing is written. A nonzero length asks for
    // a pointer into the address; an empty part then points at the address start with length 0.
    if (buffer == nullptr) {
        if (length != 0) {
            // A pointer into the caller's URL.
            buffer = const_cast<LPWSTR>(part.empty() ? urlStart : part.data());
            length = static_cast<DWORD>(part.size());
        }
        return true;
    }
    // The buffer must also hold the terminator; on failure the length becomes the size needed,
    // terminator included.
    if (length <= part.size()) {
        length = static_cast<DWORD>(part.size() + 1);
        return false;
    }
    if (!part.empty())
        std::memcpy(buffer, part.data(), part.size() * sizeof(WCHAR));
    buffer[part.size()] = 0;
    length = static_cast<DWORD>(part.size());
    return true;
}

} // namespace

BOOL InternetCrackUrlW(LPCWSTR url, DWORD urlLength, DWORD flags, LPURL_COMPONENTSW components)
{
    if (!url || !components || components->dwStructSize != sizeof(URL_COMPONENTSW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // ICU_DECODE is the only flag accepted; any other bit fails.
    if ((flags & ~ICU_DECODE) != 0) {
        SetLastError(ERROR_INVALID_FLAGS);
        return FALSE;
    }
    bool decode = (flags & ICU_DECODE) != 0;
    // A decoded part is a copy: it cannot be handed back as a pointer into the address.
    const std::pair<LPWSTR, DWORD> asked[] = {{components->lpszScheme, components->dwSchemeLength},
        {components->lpszHostName, components->dwHostNameLength}, {components->lpszUserName, components->dwUserNameLength},
        {components->lpszPassword, components->dwPasswordLength}, {components->lpszUrlPath, components->dwUrlPathLength},
        {components->lpszExtraInfo, components->dwExtraInfoLength}};
    // Checked up front, so such a request fails before any field is filled in.
    if (decode)
        for (const auto& [buffer, room] : asked)
            if (!buffer && room != 0) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
            }
    // A length of 0 means the address ends at its first null character.
    std::size_t length = urlLength;
    if (length == 0)
        while (url[length] != 0)
            ++length;
    Parts parts;
    DWORD error = Split(Text(url, length), parts);
    if (error != NO_ERROR) {
        SetLastError(error);
        return FALSE;
    }
    // Scheme and port are set even when a part later fails to fit.
    components->nScheme = parts.number;
    components->nPort = parts.port;
    // Decoding comes after the split, so an escaped "@", ":", "/", "?" or "#" stays inside its part.
    std::u16string decoded[6];
    Text* fields[6] = {&parts.scheme, &parts.host, &parts.user, &parts.password, &parts.path, &parts.extra};
    // The views are rebound to the decoded strings, which live until return, long enough for
    // Deliver to copy them.
    if (decode)
        for (int i = 0; i < 6; ++i) {
            decoded[i] = platform::DecodeUrlEscapes(*fields[i]);
            *fields[i] = decoded[i];
        }
    // &= rather than && so every part is still delivered after one fails, and each too-small
    // length reports its needed size in the same call.
    bool fits = true;
    fits &= Deliver(parts.scheme, components->lpszScheme, components->dwSchemeLength, url);
    fits &= Deliver(parts.host, components->lpszHostName, components->dwHostNameLength, url);
    fits &= Deliver(parts.user, components->lpszUserName, components->dwUserNameLength, url);
    fits &= Deliver(parts.password, components->lpszPassword, components->dwPasswordLength, url);
    fits &= Deliver(parts.path, components->lpszUrlPath, components->dwUrlPathLength, url);
    fits &= Deliver(parts.extra, components->lpszExtraInfo, components->dwExtraInfoLength, url);
    if (!fits) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    return TRUE;
}

namespace platform {

namespace {

int HexValue(WCHAR c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace

// Each valid "%XY" becomes one character with that value, 0 to 255; escaped bytes are not combined
// into multi-byte characters. A "%" not followed by two hex digits, as in "%zz", is kept as is.
std::u16string DecodeUrlEscapes(std::u16string_view part)
{
    std::u16string text;
    text.reserve(part.size());
    for (std::size_t i = 0; i < part.size(); ++i) {
        // Checking i + 2 against the size keeps both digit reads inside the part, so a trailing
        // "%4" is copied literally.
        int high = i + 2 < part.size() && part[i] == u'%' ? HexValue(part[i + 1]) : -1;
        int low = high >= 0 ? HexValue(part[i + 2]) : -1;
        if (low >= 0) {
            text += static_cast<WCHAR>(high * 16 + low);
            i += 2;
        } else {
            text += part[i];
        }
    }
    return text;
}

} // namespace platform
