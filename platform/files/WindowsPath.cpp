#include "platform/files/WindowsPath.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "platform/files/CaseFolding.h"
#include "platform/files/DriveTable.h"
#include "platform/files/FolderNameCache.h"
#include "platform/files/PathResolver.h"
#include "platform/files/ShareConnections.h"
#include "platform/files/ShareTable.h"

namespace platform {

namespace {

bool IsLetter(WCHAR c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

std::vector<std::u16string_view> SplitComponents(std::u16string_view text)
{
    std::vector<std::u16string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || IsPathSeparator(text[i])) {
            if (i > start)
                parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

void AddComponent(std::vector<std::u16string>& components, std::u16string_view part)
{
    if (part == u".")
        return;
    if (part == u"..") {
        if (!components.empty())
            components.pop_back();
        return;
    }
    while (!part.empty() && (part.back() == u'.' || part.back() == u' '))
        part.remove_suffix(1);
    if (!part.empty())
        components.emplace_back(part);
}

} // namespace

bool IsPathSeparator(WCHAR c) { return c == u'\\' || c == u'/'; }

std::u16string WindowsPath::RootText() const
{
    if (isShare)
        return u"\\\\" + server + u"\\" + share + u"\\";
    return std::u16string{drive, u':', u'\\'};
}

std::u16string WindowsPath::Text() const
{
    std::u16string text = RootText();
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (i)
            text += u'\\';
        text += components[i];
    }
    return text;
}

std::optional<WindowsPath> ParseWindowsPath(std::u16string_view text)
{
    // The "\\?\" prefix only lifts the length limit on Windows; "\\?\UNC\server\share" is a share path.
    if (text.size() >= 4 && IsPathSeparator(text[0]) && IsPathSeparator(text[1]) && text[2] == u'?' &&
        IsPathSeparator(text[3])) {
        text.remove_prefix(4);
        if (text.size() >= 4 && EqualNoCase(text.substr(0, 3), u"UNC") && IsPathSeparator(text[3]))
            return ParseWindowsPath(u"\\" + std::u16string(text.substr(4)));
    }
    WindowsPath path;
    if (text.size() >= 2 && IsLetter(text[0]) && text[1] == u':') {
        path.drive = UpperCaseOf(text[0]);
        for (auto part : SplitComponents(text.substr(2)))
            AddComponent(path.components, part);
        return path;
    }
    if (text.size() >= 2 && IsPathSeparator(text[0]) && IsPathSeparator(text[1])) {
        auto parts = SplitComponents(text.substr(2));
        // "\\.\" and a "\\?\" that is not a path prefix name devices, not shares.
        if (parts.size() < 2 || parts[0] == u"." || parts[0] == u".." || parts[0] == u"?" || parts[1] == u"." ||
            parts[1] == u"..")
            return std::nullopt;
        path.isShare = true;
        path.server = parts[0];
        path.share = parts[1];
        for (std::size_t i = 2; i < parts.size(); ++i)
            AddComponent(path.components, parts[i]);
        return path;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> ResolveRoot(const WindowsPath& path)
{
    if (!path.isShare) {
        auto drive = FindDrive(path.drive);
        if (!drive) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return std::nullopt;
        }
        return drive->hostFolder;
    }
    auto share = FindShare(path.server, path.share);
    if (!share) {
        SetLastError(ServerKnown(path.server) ? ERROR_BAD_NET_NAME : ERROR_BAD_NETPATH);
        return std::nullopt;
    }
    if (!share->user.empty() && !ShareConnected(*share)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return std::nullopt;
    }
    return share->hostFolder;
}

namespace {

bool Exists(const std::filesystem::path& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// The path is built as text and taken apart once: appending to a path one name at a time takes
// the whole path apart again for every name.
std::string JoinedText(const std::filesystem::path& base, const std::vector<std::u16string>& components,
                       std::size_t count)
{
    std::string text = base.native();
    for (std::size_t i = 0; i < count; ++i) {
        if (!text.empty() && text.back() != '/')
            text += '/';
        bool ascii = true;
        for (WCHAR c : components[i])
            ascii = ascii && c < 0x80;
        if (ascii)
            text.append(components[i].begin(), components[i].end());
        else
            text += ToUtf8(components[i]);
    }
    return text;
}

std::filesystem::path Joined(const std::filesystem::path& base, const std::vector<std::u16string>& components,
                             std::size_t count)
{
    return std::filesystem::path(JoinedText(base, components, count));
}

} // namespace

std::string HostFolderOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::optional<std::string> MatchName(const std::filesystem::path& folder, std::u16string_view name)
{
    std::string exact = ToUtf8(name);
    if (Exists(folder / exact))
        return exact;
    return FindNameNoCase(folder, name);
}

std::filesystem::path MatchComponents(std::filesystem::path base, const std::vector<std::u16string>& components,
                                      ResolvedStatus* known)
{
    // A path whose names all exist as given is the usual case: one look-up answers it, and one
    // more, in its folder's cached names, when only its last name is new. Only a longer miss walks
    // the path name by name.
    std::string exact = JoinedText(base, components, components.size());
    if (components.empty())
        return exact;
    std::string parent = components.size() > 1 ? HostFolderOf(exact) : std::string();
    auto missing = [&] {
        if (known)
            known->state = ResolvedStatus::Missing;
        return std::filesystem::path(exact);
    };
    // What a batch holds of the folder answers without the host (a new name after the first);
    // nothing when it holds nothing of it.
    auto askBatch = [&](bool read) -> std::optional<std::filesystem::path> {
        BatchAnswer batch = AskBatch(parent, components.back(), read);
        if (batch.state == BatchAnswer::Missing)
            return missing();
        if (batch.state == BatchAnswer::Present && batch.exact.empty())
            return std::filesystem::path(parent + '/' + batch.least);
        return std::nullopt;
    };
    if (!parent.empty()) {
        if (auto answered = askBatch(false))
            return *answered;
    }
    // A copy into a folder asks about one new name after another: the names the change notices
    // keep answer for each without the host being asked for a file that is not there.
    if (!parent.empty() && HeldWithoutName(parent, components.back())) {
        bool opened = false;
        auto name = FindNameNoCase(parent, components.back(), &opened);
        if (opened && !name)
            return missing();
    }
    struct stat status;
    if (lstat(exact.c_str(), &status) == 0) {
        if (known)
            *known = {ResolvedStatus::Present, status};
        return exact;
    }
    bool absent = errno == ENOENT;
    if (!parent.empty() && absent) {
        // The first name missed in a folder: an open batch reads the folder now.
        if (auto answered = askBatch(true))
            return *answered;
    }
    if (!parent.empty()) {
        bool opened = false;
        auto name = FindNameNoCase(parent, components.back(), &opened);
        if (opened) {
            if (known && !name && absent)
                known->state = ResolvedStatus::Missing;
            return name ? parent + '/' + *name : exact;
        }
    }
    // The longest part that exists as given matches itself name by name (each of its names exists
    // exactly), so the walk starts after it; a new file in a new folder costs a few look-ups.
    std::size_t existing = components.size() > 1 ? components.size() - 2 : 0;
    while (existing > 0 && !Exists(Joined(base, components, existing)))
        --existing;
    base = Joined(base, components, existing);
    bool matching = true;
    for (std::size_t i = existing; i < components.size(); ++i) {
        std::optional<std::string> name;
        if (matching)
            name = MatchName(base, components[i]);
        if (!name) {
            matching = false;
            name = ToUtf8(components[i]);
        }
        base /= *name;
    }
    return base;
}

} // namespace platform
