/*
 * Turns a text/uri-list from a drop into Windows paths. ParseUriList splits the text into lines.
 * LocalPathOf keeps only file URIs for this machine and percent-decodes their path. WindowsPathOn
 * then places the host path on the drive whose host folder holds it, else on Z:. The drive table
 * is read once per list, so every line is mapped against the same drives.
 */
#include "platform/desktop/UriList.h"

#include <unistd.h>

#include <optional>

#include "platform/base/Utf.h"
#include "platform/files/DriveTable.h"

namespace platform {

namespace {

// -1 for any character that is not a hex digit, which makes PercentDecode reject the escape.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool EqualAsciiNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] + 32) : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// Decodes each %XX to one byte and rejects a truncated or non-hex escape: a%20b gives "a b", while
// a%2 and a%zz give none. Other characters, '+' included, pass through unchanged.
std::optional<std::string> PercentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return std::nullopt;
        int high = HexValue(text[i + 1]);
        int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// The host path a file URI names on this machine, or none.
std::optional<std::string> LocalPathOf(std::string_view uri, std::string_view localHost)
{
    constexpr std::string_view scheme = "file://";
    if (uri.size() < scheme.size() || !EqualAsciiNoCase(uri.substr(0, scheme.size()), scheme))
        return std::nullopt;
    uri.remove_prefix(scheme.size());
    auto slash = uri.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    std::string_view host = uri.substr(0, slash);
    if (!host.empty() && !EqualAsciiNoCase(host, "localhost") && !(!localHost.empty() && EqualAsciiNoCase(host, localHost)))
        return std::nullopt;
    auto path = PercentDecode(uri.substr(slash));
    // Decoding can produce bytes the raw text could not carry, so zero bytes and invalid UTF-8 are
    // checked only now.
    if (!path || path->find('\0') != std::string::npos || !IsValidUtf8(*path))
        return std::nullopt;
    return path;
}

// Of the drives whose host folder contains the path, the one with the longest normalised folder
// wins, so for /home/u/a a drive on /home/u beats one on /home. Z: is left out of the search and
// serves only as the fallback, which keeps the full host path.
std::u16string WindowsPathOn(const std::vector<DriveEntry>& drives, const std::filesystem::path& hostPath)
{
    std::filesystem::path normal = hostPath.lexically_normal();
    const DriveEntry* best = nullptr;
    std::filesystem::path bestRest;
    for (const DriveEntry& drive : drives) {
        if (drive.letter == u'Z' || drive.hostFolder.empty())
            continue;
        std::filesystem::path folder = drive.hostFolder.lexically_normal();
        std::filesystem::path rest = normal.lexically_relative(folder);
        // An empty result means no relative path exists, and a leading .. means the path lies
        // outside this folder; the folder itself gives ".".
        if (rest.empty() || *rest.begin() == "..")
            continue;
        if (!best || folder.string().size() > best->hostFolder.lexically_normal().string().size()) {
            best = &drive;
            bestRest = rest;
        }
    }
    std::u16string result;
    std::string tail;
    if (best) {
        result = {best->letter, u':', u'\\'};
        // "." means the path is the drive's folder itself, which yields just D:\.
        tail = bestRest == "." ? std::string() : bestRest.string();
    } else {
        // The host path is absolute here, so /tmp/a becomes Z:\tmp\a once the slashes are turned.
        result = u"Z:";
        tail = normal.string();
    }
    for (char16_t c : ToUtf16(tail))
        result += c == u'/' ? u'\\' : c;
    // A folder of the host ends with a separator after normalising; the path of a folder does not.
    while (result.size() > 3 && result.back() == u'\\')
        result.pop_back();
    return result;
}

} // namespace

std::string LocalHostName()
{
    char name[256] = {};
    // One byte is held back, and the buffer starts zeroed, so the name stays terminated even if
    // gethostname fills the space without one.
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

std::u16string WindowsPathOfHostPath(const std::filesystem::path& hostPath) { return WindowsPathOn(AllDrives(), hostPath); }

std::vector<std::u16string> ParseUriList(std::string_view text, std::string_view localHost)
{
    std::vector<std::u16string> paths;
    std::vector<DriveEntry> drives = AllDrives();
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // CRLF line ends lose their CR here, so a URI never ends in '\r'.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        if (auto path = LocalPathOf(line, localHost))
            paths.push_back(WindowsPathOn(drives, *path));
    }
    return paths;
}

} // namespace platform
