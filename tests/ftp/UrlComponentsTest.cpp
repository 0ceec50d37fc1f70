#include <gtest/gtest.h>

#include "engine/UrlComponents.h"
#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "platform/inet/WinInet.h"

namespace {

std::string Narrow(const CString& text) { return platform::ToUtf8(text.Text()); }

struct AddressCase {
    const char16_t* address;
    bool accepted;
    const char* scheme;
    int schemeNumber;
    const char* host;
    int port;
    const char* user;
    const char* password;
    const char* path;
    const char* extra;
};

TEST(UrlComponents, SplitsAddressesIntoTheirParts)
{
    const AddressCase cases[] = {
        {u"ftp://bob:pw@host.example:2121/backups/daily", true, "ftp", INTERNET_SCHEME_FTP, "host.example", 2121, "bob",
         "pw", "/backups/daily", ""},
        {u"ftp://host/dir/", true, "ftp", INTERNET_SCHEME_FTP, "host", 21, "", "", "/dir/", ""},
        {u"ftp://host", true, "ftp", INTERNET_SCHEME_FTP, "host", 21, "", "", "", ""},
        {u"FTP://Host/A", true, "FTP", INTERNET_SCHEME_FTP, "Host", 21, "", "", "/A", ""},
        {u"ftp://user@host/x", true, "ftp", INTERNET_SCHEME_FTP, "host", 21, "user", "", "/x", ""},
        {u"ftp://:pw@host/x", true, "ftp", INTERNET_SCHEME_FTP, "host", 21, "", "pw", "/x", ""},
        // the account ends at the last at sign, so a password may hold one
        {u"ftp://me:p@ss@host/x", true, "ftp", INTERNET_SCHEME_FTP, "host", 21, "me", "p@ss", "/x", ""},
        {u"ftp://127.0.0.1:0/x", true, "ftp", INTERNET_SCHEME_FTP, "127.0.0.1", 0, "", "", "/x", ""},
        {u"ftp://host/dir?type=i#frag", true, "ftp", INTERNET_SCHEME_FTP, "host", 21, "", "", "/dir", "?type=i#frag"},
        {u"http://web.example/index.html", true, "http", INTERNET_SCHEME_HTTP, "web.example", 80, "", "", "/index.html", ""},
        {u"https://web.example", true, "https", INTERNET_SCHEME_HTTPS, "web.example", 443, "", "", "", ""},
        {u"ftp://host/with space/%41", true, "ftp", INTERNET_SCHEME_FTP, "host", 21, "", "", "/with space/A", ""},
        // refused: no scheme, no host, bad ports
        {u"host/dir", false, "", 0, "", 0, "", "", "", ""},
        {u"", false, "", 0, "", 0, "", "", "", ""},
        {u"ftp:host", false, "", 0, "", 0, "", "", "", ""},
        {u"ftp:///dir", false, "", 0, "", 0, "", "", "", ""},
        {u"ftp://host:99999/", false, "", 0, "", 0, "", "", "", ""},
        {u"ftp://host:2x/", false, "", 0, "", 0, "", "", "", ""},
        {u"1ftp://host/", false, "", 0, "", 0, "", "", "", ""},
    };
    for (const auto& c : cases) {
        std::string shown = platform::ToUtf8(c.address);
        UrlComponents parts(c.address);
        EXPECT_EQ(parts.Split(c.address), c.accepted) << shown;
        EXPECT_EQ(Narrow(parts.scheme), c.scheme) << shown;
        EXPECT_EQ(parts.schemeNumber, c.schemeNumber) << shown;
        EXPECT_EQ(Narrow(parts.host), c.host) << shown;
        EXPECT_EQ(parts.port, c.port) << shown;
        EXPECT_EQ(Narrow(parts.user), c.user) << shown;
        EXPECT_EQ(Narrow(parts.password), c.password) << shown;
        EXPECT_EQ(Narrow(parts.path), c.path) << shown;
        EXPECT_EQ(Narrow(parts.extra), c.extra) << shown;
    }
}

// An address built from escaped parts reads back to the parts as they were, whatever they hold.
TEST(UrlComponents, EscapedPartsReadBackAsTheyWere)
{
    struct Case {
        const char16_t *user, *password, *path;
    };
    const Case cases[] = {
        {u"u", u"p/a#ss@1", u"/a#b/"},
        {u"me@home", u"x:y?z", u"/100%/c?d/e:f@g/"},
        {u"", u"%41%", u"/%2F/"},
        {u"plain", u"", u"/with space/"},
    };
    for (const Case& c : cases) {
        CString address = CString(u"ftp://") + EscapeUrlPart(c.user);
        if (*c.password)
            address += CString(u":") + EscapeUrlPart(c.password);
        address += CString(u"@host.example:2121") + EscapeUrlPath(c.path);
        SCOPED_TRACE(Narrow(address));
        UrlComponents parts(address);
        EXPECT_EQ(Narrow(parts.host), "host.example");
        EXPECT_EQ(parts.port, 2121);
        EXPECT_EQ(parts.user.Text(), c.user);
        EXPECT_EQ(parts.password.Text(), c.password);
        EXPECT_EQ(parts.path.Text(), c.path);
        EXPECT_EQ(Narrow(parts.extra), "");
        EXPECT_EQ(DecodeUrlEscapes(EscapeUrlPath(c.path)).Text(), c.path);
    }
    // Text without a character that needs it is not escaped, and an address without "%" reads as before.
    EXPECT_EQ(EscapeUrlPart(u"Docs 2026-01").Text(), u"Docs 2026-01");
    EXPECT_EQ(DecodeUrlEscapes(u"100% sure %4").Text(), u"100% sure %4");
}

// Decoding is asked for by a flag and needs the caller's buffers: a decoded part is a copy.
TEST(InternetCrackUrl, DecodingNeedsBuffers)
{
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwUrlPathLength = 1;
    SetLastError(0);
    EXPECT_FALSE(InternetCrackUrlW(u"ftp://h/a%23b", 0, ICU_DECODE, &parts));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    WCHAR path[16] = {};
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = 16;
    ASSERT_TRUE(InternetCrackUrlW(u"ftp://h/a%23b", 0, ICU_DECODE, &parts));
    EXPECT_EQ(std::u16string(path), u"/a#b");
    EXPECT_EQ(parts.dwUrlPathLength, 4u);
    EXPECT_FALSE(InternetCrackUrlW(u"ftp://h/", 0, ICU_ESCAPE, &parts));
}

TEST(UrlComponents, RefusedAddressAfterAnAcceptedOneLeavesNothingBehind)
{
    UrlComponents parts(u"ftp://a:b@host:2121/x?y");
    EXPECT_FALSE(parts.Split(u"not an address"));
    EXPECT_TRUE(parts.scheme.IsEmpty() && parts.host.IsEmpty() && parts.user.IsEmpty() && parts.password.IsEmpty() &&
                parts.path.IsEmpty() && parts.extra.IsEmpty());
    EXPECT_EQ(parts.port, 0);
    EXPECT_EQ(parts.schemeNumber, 0);
}

TEST(InternetCrackUrl, PointersIntoTheAddressWhenNoBufferIsGiven)
{
    const char16_t* url = u"ftp://u:p@h:21/a/b";
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = 1;
    parts.dwUrlPathLength = 1;
    ASSERT_TRUE(InternetCrackUrlW(url, 0, 0, &parts));
    EXPECT_EQ(std::u16string(parts.lpszHostName, parts.dwHostNameLength), u"h");
    EXPECT_EQ(parts.lpszHostName, url + 10);
    EXPECT_EQ(std::u16string(parts.lpszUrlPath, parts.dwUrlPathLength), u"/a/b");
    // Parts not asked for stay untouched.
    EXPECT_EQ(parts.lpszUserName, nullptr);
    EXPECT_EQ(parts.dwUserNameLength, 0u);
}

TEST(InternetCrackUrl, TooSmallBufferReportsTheLengthNeeded)
{
    WCHAR host[3];
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host;
    parts.dwHostNameLength = 3;
    EXPECT_FALSE(InternetCrackUrlW(u"ftp://longhost/", 0, 0, &parts));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(parts.dwHostNameLength, 9u);
}

TEST(InternetCrackUrl, ErrorCodesOfRefusedAddresses)
{
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    EXPECT_FALSE(InternetCrackUrlW(u"no scheme here", 0, 0, &parts));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_UNRECOGNIZED_SCHEME);
    EXPECT_FALSE(InternetCrackUrlW(u"ftp://host:port/", 0, 0, &parts));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_INVALID_URL);
    parts.dwStructSize = 4;
    EXPECT_FALSE(InternetCrackUrlW(u"ftp://host/", 0, 0, &parts));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // An explicit length ends the address early.
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = 1;
    ASSERT_TRUE(InternetCrackUrlW(u"ftp://hostXYZ", 10, 0, &parts));
    EXPECT_EQ(std::u16string(parts.lpszHostName, parts.dwHostNameLength), u"host");
}

} // namespace
