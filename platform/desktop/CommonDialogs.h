#pragma once
// The common open-file dialog (GetOpenFileNameW) and the extended error of the last common
// dialog call on this thread (CommDlgExtendedError).
//
// One file comes back as its full path with nFileOffset and nFileExtension; several (with
// OFN_ALLOWMULTISELECT) as the folder, each name and a final empty text. A result that does not
// fit nMaxFile gives FALSE, FNERR_BUFFERTOOSMALL and the characters needed (terminators included)
// in the first two characters (low word, high word). Cancel gives FALSE and error 0.

#include <cstddef>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/user/UserTypes.h"

using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter;       // pairs of description and masks ("a;b"), ended by an empty text
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;        // from 1
    LPWSTR lpstrFile;          // in: the initial name; out: the result
    DWORD nMaxFile;            // characters
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCWSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
};
using LPOPENFILENAMEW = OPENFILENAMEW*;
// The record's size before the last three members, which callers built for older systems pass.
constexpr DWORD OPENFILENAME_SIZE_VERSION_400W = offsetof(OPENFILENAMEW, pvReserved);

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_NODEREFERENCELINKS = 0x00100000;
constexpr DWORD OFN_LONGNAMES = 0x00200000;
constexpr DWORD OFN_ENABLESIZING = 0x00800000;

constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn);
DWORD CommDlgExtendedError();

namespace platform {
// The children of the open dialog, by id.
constexpr int OpenLookInId = 0x0471;
constexpr int OpenUpId = 0x04A0;
constexpr int OpenListId = 0x0460;
constexpr int OpenNameId = 0x0480;
constexpr int OpenTypeId = 0x0470;
constexpr int OpenReadOnlyId = 0x0410;
// GetOpenFileNameW for callers that let the answer grow: a selection that does not fit the
// caller's buffer goes into `growable` (resized to fit), which lpstrFile then points to.
BOOL RunOpenDialog(LPOPENFILENAMEW ofn, std::vector<WCHAR>* growable);
// Forgets the folder the last open dialog ended in (each test starts without one).
void ForgetLastOpenFolder();
} // namespace platform
