#pragma once
// Path, file and name-pattern utilities shared by the engine, the wizards and the main frame.
// Functions that return text return a buffer of their own (MAX_PATH units) that the next call on
// the same thread overwrites: callers copy the text first. Each thread has its own buffers, since
// the worker and the user-interface thread call these functions at the same time.

#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// One entry of a folder listing.
struct DirEntry {
    enum Kind { File = 0, FolderWithEntries = 1, EmptyFolder = 2 };
    CString name;
    int kind = File;
    // A file's size and last-write time as the listing found them (listed is false for entries
    // that were not read from a folder).
    bool listed = false;
    DWORD sizeLow = 0, sizeHigh = 0;
    FILETIME writeTime = {};

    // Folders before files; within a class, by the lower-cased names in ordinal order.
    static bool IsLess(const DirEntry& a, const DirEntry& b);
};

// ListFolder's flags: which entries to list.
constexpr int LIST_FOLDERS = 1;
constexpr int LIST_FILES = 2;

// A parsed include or exclude filter.
struct MaskFilter {
    std::vector<CString> masks; // lower case, never empty
    bool isActive = false;      // at least one mask
    bool resultWhenInactive;    // the include filter passes everything, the exclude filter nothing

    explicit MaskFilter(bool whenInactive) : resultWhenInactive(whenInactive) {}
};

// Strings
char* WideToAnsi(char* out, const WCHAR* in, int outBytes, UINT codePage);
// The whole text in the ANSI code page; empty for a null text.
std::string ToAnsi(const WCHAR* text);
void ConvertAnsiOem(char* buffer, DWORD length, bool toOem);
const WCHAR* FormatSize(double bytes);
void GetSystemErrorText(DWORD code, CString& out);

// Paths and folders
const WCHAR* GetFolderPart(const WCHAR* path);
const WCHAR* GetFileNamePart(const WCHAR* path);
void GetExeFolderPath(WCHAR* out, const WCHAR* name, const WCHAR* extension);
const WCHAR* GetAppDataPath(const WCHAR* name);
void GetLastPathComponent(CString& path);
void GetCdBurnAreaPath(CString& path);
bool IsFtpPath(const WCHAR* destination);
bool IsOnCdRomDrive(const WCHAR* path);
bool FileExists(const WCHAR* path);
bool IsDirectory(const WCHAR* path);
bool FolderHasEntries(const WCHAR* folder);
bool CreateFolderPath(const WCHAR* path);
bool DeleteFolderTree(const WCHAR* folder);
void RemoveFolderTree(const WCHAR* folder);
// Moves a file the program cannot read to the first free name of "<path>.bad", "<path>.bad2", ...
// so it can still be recovered; kept gets the new name. False when it cannot be moved.
bool SetUnreadableFileAside(const WCHAR* path, CString& kept);
void ListFolder(const WCHAR* folder, std::vector<DirEntry>& out, int flags, bool recurse, bool withPrefix);
void CopyFolderStructure(const WCHAR* source, const WCHAR* target);
void CopyFileAttributes(const WCHAR* from, const WCHAR* to);
// The shell's folder picker from the desktop down, file-system folders only: the chosen folder's
// path into outPath (MAX_PATH units) and its result; 0 with *cancelled = 1 when the user cancels.
int BrowseForFolder(WCHAR* outPath, const WCHAR* title, HWND owner, int* cancelled);
// The small system image list's index for the path; 0 when it cannot be told.
int GetSystemIconIndex(const WCHAR* path);

// Files
bool FilesEqual(const WCHAR* a, const WCHAR* b);
bool GetFileWriteTime(const WCHAR* path, SYSTEMTIME* out, bool local);
DWORD FileCrc32(const WCHAR* path);
bool ShellCopy(const WCHAR* from, const WCHAR* to, HWND owner = nullptr);

// System
bool IsShiftKeyDown();
bool IsWindowsXP();
float IntPower(float x, int n);
DWORD DayOfMonthBit(int day);
void CreateShortcut(const WCHAR* linkPath, const WCHAR* target, const WCHAR* arguments, const WCHAR* description);

// Date patterns: #DD, #MM, #YY (four digits), #HH, #MIN, in that order, every occurrence.
// The buffer holds MAX_PATH units; a result that would not fit is cut at its end.
void ExpandDatePattern(WCHAR* buffer, const SYSTEMTIME* time);
// The same on a text of any length, never cut: the runs expand paths with it and refuse one that
// does not fit rather than use a shorter one. Null time: the text as it is.
std::u16string ExpandDatePatternText(std::u16string text, const SYSTEMTIME* time);
const WCHAR* ExpandDatePatternStatic(const WCHAR* name, const SYSTEMTIME* time);

// Masks
bool WildcardMatch(const WCHAR* text, const WCHAR* pattern);
bool MatchMask(const WCHAR* name, const WCHAR* mask);
bool CheckParentheses(const WCHAR* text);
void ParseMaskList(MaskFilter& filter, const WCHAR* text);
bool MatchesAnyMask(const MaskFilter& filter, const WCHAR* name);
