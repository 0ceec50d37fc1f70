#pragma once
// An address such as an FTP destination split into its parts by the system's URL parser.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class UrlComponents {
public:
    explicit UrlComponents(const WCHAR* address);
    ~UrlComponents() = default;

    // True when the parser accepted the address; otherwise every text is empty and both numbers 0.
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
