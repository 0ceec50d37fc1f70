#pragma once
// ShellExecuteW: the program opens folders, files and links with it, and runs the registry
// editor ("regedit.exe") to export and import keys. The editor is served in-process and
// synchronously; everything else opens on the host with xdg-open, in the background, started
// from an argument vector (never a shell).

#include "platform/base/WinTypes.h"

// Results of 32 or less are failures.
constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_PNF = 3;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_OOM = 8;
constexpr int SE_ERR_SHARE = 26;
constexpr int SE_ERR_ASSOCINCOMPLETE = 27;
constexpr int SE_ERR_DDETIMEOUT = 28;
constexpr int SE_ERR_DDEFAIL = 29;
constexpr int SE_ERR_DDEBUSY = 30;
constexpr int SE_ERR_NOASSOC = 31;
constexpr int SE_ERR_DLLNOTFOUND = 32;

// "open" (or no verb) and "explore" of an existing file or folder, or of a URL, start xdg-open;
// an Internet shortcut (".url") opens its URL; "iexplore" with a URL and "explorer" with a
// "mailto:" address in `lpParameters` open that parameter; no xdg-open gives SE_ERR_NOASSOC;
// "regedit.exe" (any case, any folder) runs the editor's command line in `lpParameters` before
// returning. Tests set BRIMVALE_SHELL_OPEN_LOG to a host file: the targets xdg-open would get
// are appended to it, one a line, and nothing is started.
HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters, LPCWSTR lpDirectory,
                        INT nShowCmd);
