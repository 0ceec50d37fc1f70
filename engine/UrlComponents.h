#pragma once
// An address such as an FTP destination split into its parts by the system's URL parser, and the
// escaping that lets any folder name or account text stand in an address the program builds.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class UrlComponents {
public:
    explicit UrlComponents(const WCHAR* address);
    ~UrlComponents() = default;

    // True when the parser accepted the address; otherwise every text is empty and both numbers 0.
    // Escape sequences ("%23") are decoded in each part after the split.
    bool Split(const WCHAR* address);

    CString scheme;
    int schemeNumber = 0; // INTERNET_SCHEME_FTP and so on
    CString host;
    WORD port = 0; // the scheme's default when the address gives none
    CString user;
    CString password;
    CString path;  // begins with "/" when the address has one
    CString extra; // from "?" or "#" on
};

// The text with "#", "?", "@", "/", ":" and "%" written as %XX, so that as a part of an address it
// reads back through UrlComponents unchanged; other text is left as it is.
CString EscapeUrlPart(const CString& text);
// The same for a folder path: each name escaped, the "/" between names kept.
CString EscapeUrlPath(const CString& path);
// Every %XX as the character XX, as UrlComponents decodes a part; a lone "%" stays.
CString DecodeUrlEscapes(const CString& text);
