#pragma once
// ShellExecuteExW: ShellExecuteW with its answer in the record; on failure it tells the user in a
// message box unless SEE_MASK_FLAG_NO_UI asks for silence.

#include "platform/com/ShellExecute.h"
#include "platform/user/UserTypes.h"

constexpr ULONG SEE_MASK_DEFAULT = 0x00000000;
constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x00000040;
constexpr ULONG SEE_MASK_FLAG_NO_UI = 0x00000400;

constexpr DWORD ERROR_NO_ASSOCIATION = 1155;

struct SHELLEXECUTEINFOW {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCWSTR lpVerb;
    LPCWSTR lpFile;
    LPCWSTR lpParameters;
    LPCWSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp; // the ShellExecuteW result: above 32 on success
    void* lpIDList;
    LPCWSTR lpClass;
    HKEY hkeyClass;
    DWORD dwHotKey;
    HANDLE hIcon;
    HANDLE hProcess; // null: the handler runs on its own
};
using LPSHELLEXECUTEINFOW = SHELLEXECUTEINFOW*;

// FALSE with ERROR_INVALID_PARAMETER for a wrong cbSize; else the ShellExecuteW result goes to
// hInstApp and a failure to the last error (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND,
// ERROR_NO_ASSOCIATION, ...).
BOOL ShellExecuteExW(SHELLEXECUTEINFOW* pExecInfo);
