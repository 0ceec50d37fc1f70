/*
 * Stands in for ShellExecuteW on the host. Execute sends the registry editor to the built-in
 * editor whatever the verb, and accepts only the open and explore verbs for everything else. Web
 * pages and mail addresses given to the browser or file manager, and URLs themselves, go to the
 * desktop's handler through xdg-open. Other names are resolved to host paths, .url shortcuts are
 * read for their address, and Windows programs are refused. Results follow ShellExecute's rule
 * that a value above 32 means success.
 */
#include "platform/com/ShellExecute.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "platform/com/HostProcess.h"
#include "platform/com/InternetShortcut.h"
#include "platform/files/CaseFolding.h"
#include "platform/files/PathResolver.h"
#include "platform/registry/RegistryEditor.h"

namespace {

HINSTANCE Result(INT_PTR code) { return reinterpret_cast<HINSTANCE>(code); }
// Any value above 32 reports success; 42 is the one used.
constexpr INT_PTR started = 42;

std::u16string_view BaseName(std::u16string_view path)
{
    auto slash = path.find_last_of(u"\\/");
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

bool IsRegistryEditor(std::u16string_view file)
{
    auto name = BaseName(file);
    // Only the base name is matched, so "C:\WINDOWS\REGEDIT.EXE" and "regedit" both go to the
    // built-in editor.
    return platform::EqualNoCase(name, u"regedit.exe") || platform::EqualNoCase(name, u"regedit");
}

bool IsUrl(std::u16string_view file)
{
    return file.find(u"://") != std::u16string_view::npos || platform::EqualNoCase(file.substr(0, 7), u"mailto:");
}

bool IsProgram(std::u16string_view file)
{
    auto name = BaseName(file);
    auto dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos)
        return false;
    auto extension = name.substr(dot);
    return platform::EqualNoCase(extension, u".exe") || platform::EqualNoCase(extension, u".com") ||
           platform::EqualNoCase(extension, u".bat") || platform::EqualNoCase(extension, u".cmd");
}

INT_PTR RegistryEditorResult(DWORD error)
{
    // The error is also left as the last error, which ShellExecute callers may read.
    SetLastError(error);
    switch (error) {
    case ERROR_SUCCESS:
        return started;
    case ERROR_FILE_NOT_FOUND:
        return SE_ERR_FNF;
    case ERROR_PATH_NOT_FOUND:
        return SE_ERR_PNF;
    case ERROR_BAD_FORMAT:
    case ERROR_INVALID_PARAMETER:
        return ERROR_BAD_FORMAT;
    case ERROR_OUTOFMEMORY:
        return SE_ERR_OOM;
    default:
        return SE_ERR_ACCESSDENIED;
    }
}

// xdg-open starts from an argument vector and is reaped when it ends, so no child is left behind.
INT_PTR OpenOnHost(const std::string& target)
{
    // When this variable names a file, targets are appended to it and nothing is opened; success
    // depends only on the write.
    if (const char* log = std::getenv("BRIMVALE_SHELL_OPEN_LOG"); log && *log) {
        std::ofstream out(log, std::ios::app);
        out << target << '\n';
        return out ? started : SE_ERR_ACCESSDENIED;
    }
    if (!platform::FindOnPath("xdg-open"))
        return SE_ERR_NOASSOC;
    pid_t child = platform::StartHostProgram({"xdg-open", target});
    if (child < 0)
        return SE_ERR_OOM;
    platform::ReapHostProgramLater(child);
    return started;
}

bool HasExtension(std::u16string_view file, std::u16string_view extension)
{
    // The name must be longer than the extension, so ".url" alone does not count.
    return file.size() > extension.size() && platform::EqualNoCase(file.substr(file.size() - extension.size()), extension);
}

bool IsProgramNamed(std::u16string_view file, std::u16string_view name)
{
    auto base = BaseName(file);
    // "C:\x\IEXPLORE.EXE" gives the base name "IEXPLORE.EXE", which drops its ".exe" and then
    // matches "iexplore".
    return platform::EqualNoCase(base, name) || (HasExtension(base, u".exe") && platform::EqualNoCase(base.substr(0, base.size() - 4), name));
}

// The browser and the file manager have no program here: a page or a mail address given to them
// goes to the desktop's own handler.
std::optional<INT_PTR> OpenThroughBrowserOrExplorer(std::u16string_view file, LPCWSTR lpParameters)
{
    bool browser = IsProgramNamed(file, u"iexplore");
    bool explorer = IsProgramNamed(file, u"explorer");
    if (!browser && !explorer)
        return std::nullopt;
    std::u16string_view parameters = lpParameters ? std::u16string_view(lpParameters) : std::u16string_view();
    while (!parameters.empty() && parameters.front() == u' ')
        parameters.remove_prefix(1);
    while (!parameters.empty() && parameters.back() == u' ')
        parameters.remove_suffix(1);
    // substr stops at the end of the text, so parameters shorter than seven characters simply fail
    // the comparison.
    bool mail = platform::EqualNoCase(parameters.substr(0, 7), u"mailto:");
    if ((browser && platform::LooksLikeUrl(parameters)) || (explorer && mail))
        return OpenOnHost(platform::ToUtf8(parameters));
    // The browser with anything but a page, or the file manager with anything but a mail address
    // (a folder, for example), is refused.
    return SE_ERR_NOASSOC;
}

INT_PTR OpenInternetShortcut(const std::filesystem::path& hostPath)
{
    std::ifstream in(hostPath, std::ios::binary);
    std::string bytes;
    // A shortcut is a few lines; a larger file is not one.
    bytes.resize(64 * 1024);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // gcount is the number of bytes actually read, so the buffer is cut to the file's length, up
    // to 64 KiB.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    auto url = platform::ReadInternetShortcut(bytes);
    if (!url)
        return ERROR_BAD_FORMAT;
    return OpenOnHost(platform::ToUtf8(*url));
}

INT_PTR Execute(LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters, LPCWSTR lpDirectory)
{
    if (!lpFile || !*lpFile)
        return SE_ERR_FNF;
    std::u16string_view file(lpFile);
    // Checked before the verb, so any verb starts the editor.
    if (IsRegistryEditor(file))
        return RegistryEditorResult(platform::RunRegistryEditor(lpParameters));

    std::u16string_view verb = lpOperation ? std::u16string_view(lpOperation) : std::u16string_view(u"open");
    if (!platform::EqualNoCase(verb, u"open") && !platform::EqualNoCase(verb, u"explore"))
        return SE_ERR_NOASSOC;
    if (auto result = OpenThroughBrowserOrExplorer(file, lpParameters))
        return *result;
    if (IsUrl(file))
        return OpenOnHost(platform::ToUtf8(file));

    std::u16string windowsPath(file);
    // A path is absolute when it has a drive letter ("C:") or is a UNC path ("\\server"); for
    // example, "notes.txt" with the directory "C:\docs" becomes "C:\docs\notes.txt".
    bool relative = !(file.size() >= 2 && (file[1] == u':' || (file[0] == u'\\' && file[1] == u'\\')));
    if (relative && lpDirectory && *lpDirectory) {
        windowsPath = lpDirectory;
        if (windowsPath.back() != u'\\')
            windowsPath += u'\\';
        windowsPath += file;
    }
    auto hostPath = platform::ResolvePath(windowsPath.c_str());
    if (!hostPath)
        return SE_ERR_PNF;
    std::error_code ec;
    // Existence is checked before the program test, so a missing program gives SE_ERR_FNF and only
    // an existing one gives SE_ERR_NOASSOC.
    if (!std::filesystem::exists(*hostPath, ec))
        return SE_ERR_FNF;
    // Windows programs other than the editor cannot run here.
    if (IsProgram(file))
        return SE_ERR_NOASSOC;
    // A folder whose name ends in .url is opened like any other path.
    if (HasExtension(file, u".url") && !std::filesystem::is_directory(*hostPath, ec))
        return OpenInternetShortcut(*hostPath);
    return OpenOnHost(hostPath->string());
}

} // namespace

HINSTANCE ShellExecuteW(HWND, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters, LPCWSTR lpDirectory, INT)
{
    try {
        return Result(Execute(lpOperation, lpFile, lpParameters, lpDirectory));
    } catch (...) {
        return Result(SE_ERR_OOM);
    }
}
