#include "platform/com/ShellExecute.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "platform/files/CaseFolding.h"
#include "platform/files/PathResolver.h"
#include "platform/registry/RegistryEditor.h"

extern char** environ;

namespace {

HINSTANCE Result(INT_PTR code) { return reinterpret_cast<HINSTANCE>(code); }
constexpr INT_PTR started = 42;

std::u16string_view BaseName(std::u16string_view path)
{
    auto slash = path.find_last_of(u"\\/");
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

bool IsRegistryEditor(std::u16string_view file)
{
    auto name = BaseName(file);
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

bool OnPath(const char* program)
{
    const char* path = std::getenv("PATH");
    if (!path)
        return false;
    std::string folders(path);
    std::size_t start = 0;
    while (start <= folders.size()) {
        auto end = folders.find(':', start);
        std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

// xdg-open runs detached from a short-lived shell, which is reaped here, so no child is left behind.
INT_PTR OpenOnHost(const std::string& target)
{
    if (const char* log = std::getenv("BRIMVALE_SHELL_OPEN_LOG"); log && *log) {
        std::ofstream out(log, std::ios::app);
        out << target << '\n';
        return out ? started : SE_ERR_ACCESSDENIED;
    }
    if (!OnPath("xdg-open"))
        return SE_ERR_NOASSOC;
    const char* argv[] = {"/bin/sh", "-c", "xdg-open \"$1\" >/dev/null 2>&1 </dev/null &", "sh", target.c_str(),
                          nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return SE_ERR_OOM;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return started;
}

INT_PTR Execute(LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters, LPCWSTR lpDirectory)
{
    if (!lpFile || !*lpFile)
        return SE_ERR_FNF;
    std::u16string_view file(lpFile);
    if (IsRegistryEditor(file))
        return RegistryEditorResult(platform::RunRegistryEditor(lpParameters));

    std::u16string_view verb = lpOperation ? std::u16string_view(lpOperation) : std::u16string_view(u"open");
    if (!platform::EqualNoCase(verb, u"open") && !platform::EqualNoCase(verb, u"explore"))
        return SE_ERR_NOASSOC;
    if (IsUrl(file))
        return OpenOnHost(platform::ToUtf8(file));

    std::u16string windowsPath(file);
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
    if (!std::filesystem::exists(*hostPath, ec))
        return SE_ERR_FNF;
    // Windows programs other than the editor cannot run here.
    if (IsProgram(file))
        return SE_ERR_NOASSOC;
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
