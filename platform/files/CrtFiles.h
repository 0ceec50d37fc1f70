#pragma once
// The C runtime's wide file functions: _waccess, _wstat, _wfopen, _wfopen_s. A stream opened in
// text mode ("t", or neither "t" nor "b") writes "\n" as "\r\n" and reads "\r\n" as "\n", as the
// Windows runtime does.

#include <cstdio>
#include <ctime>
// The host's <sys/stat.h> makes st_atime, st_mtime and st_ctime macros; the runtime's struct
// _stat has fields of those names, so the macros are taken back here.
#include <sys/stat.h>
#undef st_atime
#undef st_mtime
#undef st_ctime

#include "platform/base/WinTypes.h"

using errno_t = int;

constexpr unsigned short _S_IFMT = 0xF000;
constexpr unsigned short _S_IFDIR = 0x4000;
constexpr unsigned short _S_IFCHR = 0x2000;
constexpr unsigned short _S_IFREG = 0x8000;
constexpr unsigned short _S_IREAD = 0x0100;
constexpr unsigned short _S_IWRITE = 0x0080;
constexpr unsigned short _S_IEXEC = 0x0040;

// The size is 64 bits wide so that files over 2 GB report their real size.
struct _stat {
    unsigned int st_dev;
    unsigned short st_ino;
    unsigned short st_mode;
    short st_nlink;
    short st_uid;
    short st_gid;
    unsigned int st_rdev;
    long long st_size;
    time_t st_atime;
    time_t st_mtime;
    time_t st_ctime; // creation time: the last-write time stands in
};

// Modes 0 (exists), 2 (write), 4 (read), 6 (both): 0, or -1 with errno ENOENT, EACCES or EINVAL.
int _waccess(const WCHAR* path, int mode);
int _wstat(const WCHAR* path, struct _stat* buffer);
// A host stream, or null with errno set.
FILE* _wfopen(const WCHAR* fileName, const WCHAR* mode);
errno_t _wfopen_s(FILE** file, const WCHAR* fileName, const WCHAR* mode);
