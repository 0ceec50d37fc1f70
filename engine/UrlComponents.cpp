#include "engine/UrlComponents.h"

#include "platform/base/Utf.h"
#include "platform/inet/WinInet.h"

UrlComponents::UrlComponents(const WCHAR* address) { Split(address); }

bool UrlComponents::Split(const WCHAR* address)
{
    scheme.Empty();
    host.Empty();
    user.Empty();
    password.Empty();
    path.Empty();
    extra.Empty();
    schemeNumber = 0;
    port = 0;
    if (!address)
        return false;

    // Every part fits in a buffer as long as the whole address.
    int length = static_cast<int>(platform::WideLength(address));
    DWORD room = static_cast<DWORD>(length);
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszScheme = scheme.GetBuffer(length);
    parts.dwSchemeLength = room;
    parts.lpszHostName = host.GetBuffer(length);
    parts.dwHostNameLength = room;
    parts.lpszUserName = user.GetBuffer(length);
    parts.dwUserNameLength = room;
    parts.lpszPassword = password.GetBuffer(length);
    parts.dwPasswordLength = room;
    parts.lpszUrlPath = path.GetBuffer(length);
    parts.dwUrlPathLength = room;
    parts.lpszExtraInfo = extra.GetBuffer(length);
    parts.dwExtraInfoLength = room;
    // Decoded, so that a part the program escaped when it built the address reads back as it was.
    bool cracked = InternetCrackUrlW(address, 0, ICU_DECODE, &parts) != FALSE;

    // A part the parser did not fill, or a refused address, leaves an empty text.
    auto finish = [cracked](CString& text, DWORD partLength) {
        text.ReleaseBuffer(cracked ? static_cast<int>(partLength) : 0);
    };
    finish(scheme, parts.dwSchemeLength);
    finish(host, parts.dwHostNameLength);
    finish(user, parts.dwUserNameLength);
    finish(password, parts.dwPasswordLength);
    finish(path, parts.dwUrlPathLength);
    finish(extra, parts.dwExtraInfoLength);
    if (!cracked)
        return false;
    schemeNumber = parts.nScheme;
    port = parts.nPort;
    return true;
}

namespace {

// What would end a part or split it: the account's ":" and "@", the path's "/", the extra
// information's "?" and "#", and the escape sign itself.
bool NeedsEscape(WCHAR c) { return c == u'#' || c == u'?' || c == u'@' || c == u'/' || c == u':' || c == u'%'; }

CString Escaped(const CString& text, bool keepSlashes)
{
    CString escaped;
    for (int i = 0; i < text.GetLength(); ++i) {
        WCHAR c = text[i];
        if (NeedsEscape(c) && !(keepSlashes && c == u'/')) {
            CString code;
            code.Format(u"%%%02X", static_cast<unsigned>(c));
            escaped += code;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

CString EscapeUrlPart(const CString& text) { return Escaped(text, false); }

CString EscapeUrlPath(const CString& path) { return Escaped(path, true); }

CString DecodeUrlEscapes(const CString& text) { return CString(platform::DecodeUrlEscapes(text.Text()).c_str()); }
