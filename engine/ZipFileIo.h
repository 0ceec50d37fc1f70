#pragma once
// minizip's file functions over the Windows file calls: archives are named by Windows paths
// (minizip hands the const WCHAR* through untouched), and its many small header reads and
// writes go through one buffer instead of one system call each.

#include <cstdint>

#include <ioapi.h>

class ZipFileIo {
public:
    ZipFileIo();
    ZipFileIo(const ZipFileIo&) = delete;
    ZipFileIo& operator=(const ZipFileIo&) = delete;

    zlib_filefunc64_def* Functions() { return &functions; }
    // The furthest byte written to the archive this object opened last.
    std::uint64_t WrittenSize() const { return writtenSize; }

private:
    friend struct ZipFileIoAccess;
    zlib_filefunc64_def functions;
    std::uint64_t writtenSize = 0;
};
