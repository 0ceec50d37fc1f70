/*
 * ShellExecuteExW passes its request to ShellExecuteW and turns a result of 32 or below into a
 * Win32 error. Unless SEE_MASK_FLAG_NO_UI is set it shows an error box, then sets the last error.
 */
#include "platform/desktop/ShellExecuteEx.h"

#include <string>

#include "platform/base/LastError.h"
#include "platform/user/MessageBox.h"

namespace {

// SE_ERR codes map to Win32 errors, ERROR_BAD_FORMAT passes through unchanged, and anything else
// becomes ERROR_GEN_FAILURE.
DWORD ErrorOf(INT_PTR result)
{
    switch (result) {
    case SE_ERR_FNF: return ERROR_FILE_NOT_FOUND;
    case SE_ERR_PNF: return ERROR_PATH_NOT_FOUND;
    case SE_ERR_ACCESSDENIED: return ERROR_ACCESS_DENIED;
    case SE_ERR_OOM: return ERROR_NOT_ENOUGH_MEMORY;
    case ERROR_BAD_FORMAT: return ERROR_BAD_FORMAT;
    case SE_ERR_NOASSOC:
    case SE_ERR_ASSOCINCOMPLETE: return ERROR_NO_ASSOCIATION;
    default: return ERROR_GEN_FAILURE;
    }
}

std::u16string FailureText(DWORD error, const std::u16string& file)
{
    switch (error) {
    // A missing folder gets the same text as a missing file.
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return u"Cannot find '" + file + u"'. Make sure you typed the name correctly, and then try again.";
    case ERROR_NO_ASSOCIATION:
        return u"No program is associated with '" + file + u"' to perform the requested action.";
    default:
        return u"Cannot open '" + file + u"'.";
    }
}

} // namespace

BOOL ShellExecuteExW(SHELLEXECUTEINFOW* pExecInfo)
{
    // cbSize must match this structure's size exactly.
    if (!pExecInfo || pExecInfo->cbSize != sizeof(SHELLEXECUTEINFOW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    HINSTANCE result = ShellExecuteW(pExecInfo->hwnd, pExecInfo->lpVerb, pExecInfo->lpFile, pExecInfo->lpParameters,
                                     pExecInfo->lpDirectory, pExecInfo->nShow);
    pExecInfo->hInstApp = result;
    // No process handle is returned, even on success.
    pExecInfo->hProcess = nullptr;
    auto code = reinterpret_cast<INT_PTR>(result);
    // Values above 32 mean success.
    if (code > 32)
        return TRUE;
    DWORD error = ErrorOf(code);
    if (!(pExecInfo->fMask & SEE_MASK_FLAG_NO_UI)) {
        std::u16string file = pExecInfo->lpFile ? std::u16string(pExecInfo->lpFile) : std::u16string();
        // The file name is also the caption; it is empty when lpFile is null.
        MessageBoxW(pExecInfo->hwnd, FailureText(error, file).c_str(), file.c_str(), MB_OK | MB_ICONERROR);
    }
    SetLastError(error);
    return FALSE;
}
