// Addresses come from what the user types and from task files: splitting any text must end
// without a crash, and an address built from escaped parts must read back to those parts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/UrlComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::u16string text(size / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    text.erase(std::remove(text.begin(), text.end(), u'\0'), text.end());
    UrlComponents whole(text.c_str());

    // user|password|path, the path with a leading "/".
    std::size_t first = text.find(u'|');
    std::size_t second = first == std::u16string::npos ? first : text.find(u'|', first + 1);
    CString user(text.substr(0, first).c_str());
    CString password(first == std::u16string::npos ? u"" : text.substr(first + 1, second - first - 1).c_str());
    CString path(second == std::u16string::npos ? u"/" : (u"/" + text.substr(second + 1)).c_str());
    CString address = CString(u"ftp://") + EscapeUrlPart(user) + u":" + EscapeUrlPart(password) + u"@host:2121" +
                      EscapeUrlPath(path);
    UrlComponents parts(address);
    if (parts.user.Compare(user) != 0 || parts.password.Compare(password) != 0 || parts.path.Compare(path) != 0 ||
        parts.host.Compare(u"host") != 0 || parts.port != 2121 || !parts.extra.IsEmpty())
        std::abort();
    return 0;
}
