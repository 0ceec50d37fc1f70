/*
 * Checks the wide C runtime calls against drive D: on a scratch folder. _wsplitpath and
 * _wsplitpath_s split a path into drive, folder, name and extension, and _wmakepath joins such
 * parts. _wfopen, _waccess and _wstat reach host files through Windows paths. Each file test
 * mounts a fresh drive with filetests::MountDriveD, lays out host files, and compares results and
 * errno with what the Windows runtime gives. Host chmod sets up the read-only cases.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/files/CrtFiles.h"
#include "platform/files/CrtPathSplit.h"
#include "tests/files/FileTestSupport.h"

namespace {

namespace fs = std::filesystem;
using filetests::Narrow;

// The extension starts at the last dot of the final component only: "a.b.c" gives name "a.b" and
// ext ".c", and a dot in a folder name is ignored. ".profile" is all extension with an empty name,
// and a trailing dot is kept as ext ".". Both slash kinds end the folder part.
TEST(SplitPath, FollowsTheRuntimesRules)
{
    struct Case {
        const char16_t* path;
        const char* drive;
        const char* dir;
        const char* fname;
        const char* ext;
    } cases[] = {
        {u"C:\\Folder\\Sub\\file.txt", "C:", "\\Folder\\Sub\\", "file", ".txt"},
        {u"C:file.txt", "C:", "", "file", ".txt"},
        {u"\\\\server\\share\\a.b.c", "", "\\\\server\\share\\", "a.b", ".c"},
        {u"C:/mixed\\seps/name", "C:", "/mixed\\seps/", "name", ""},
        {u"C:\\dir.ext\\noext", "C:", "\\dir.ext\\", "noext", ""},
        {u".profile", "", "", "", ".profile"},
        {u"name.", "", "", "name", "."},
        {u"C:\\Folder\\", "C:", "\\Folder\\", "", ""},
        {u"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        WCHAR drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
        _wsplitpath(c.path, drive, dir, fname, ext);
        EXPECT_EQ(Narrow(drive), c.drive) << Narrow(c.path);
        EXPECT_EQ(Narrow(dir), c.dir) << Narrow(c.path);
        EXPECT_EQ(Narrow(fname), c.fname) << Narrow(c.path);
        EXPECT_EQ(Narrow(ext), c.ext) << Narrow(c.path);
        // The secure form must split the same way and return 0 when every buffer has its full
        // size; only the name is rechecked after it.
        ASSERT_EQ(_wsplitpath_s(c.path, drive, _MAX_DRIVE, dir, _MAX_DIR, fname, _MAX_FNAME, ext, _MAX_EXT), 0);
        EXPECT_EQ(Narrow(fname), c.fname) << Narrow(c.path);
    }
}

TEST(SplitPath, SecureFormRejectsBadBuffers)
{
    WCHAR drive[_MAX_DRIVE], fname[4];
    // A 4-unit name buffer cannot hold "longname" plus its terminator, so the call fails with
    // ERANGE and empties both outputs it was given, even the drive that fit.
    EXPECT_EQ(_wsplitpath_s(u"C:\\a\\longname.txt", drive, _MAX_DRIVE, nullptr, 0, fname, 4, nullptr, 0), ERANGE);
    EXPECT_EQ(drive[0], 0);
    EXPECT_EQ(fname[0], 0);
    // A null path, or a non-null buffer with size 0, is an invalid argument; a null buffer paired
    // with size 0 just skips that part, as the last call shows.
    EXPECT_EQ(_wsplitpath_s(nullptr, drive, _MAX_DRIVE, nullptr, 0, nullptr, 0, nullptr, 0), EINVAL);
    EXPECT_EQ(_wsplitpath_s(u"C:\\x", drive, 0, nullptr, 0, nullptr, 0, nullptr, 0), EINVAL);
    EXPECT_EQ(_wsplitpath_s(u"C:\\x", nullptr, 0, nullptr, 0, fname, 4, nullptr, 0), 0);
    EXPECT_EQ(Narrow(fname), "x");
}

// Only missing separators are added: a bare "D" gets its colon, a folder without a closing
// backslash gets one, and an extension without a dot gets one. "x/" already ends in a separator,
// and null or empty parts are skipped.
TEST(MakePath, JoinsPartsWithTheSeparatorsTheyLack)
{
    struct Case {
        const char16_t *drive, *dir, *fname, *ext;
        const char* path;
    } cases[] = {
        {u"C:", u"\\Folder", u"file", u"txt", "C:\\Folder\\file.txt"},
        {u"D", u"\\a\\", u"f", u".zip", "D:\\a\\f.zip"},
        {nullptr, u"x/", u"n", nullptr, "x/n"},
        {u"", u"", u"name", u"", "name"},
    };
    for (const auto& c : cases) {
        WCHAR path[_MAX_PATH];
        _wmakepath(path, c.drive, c.dir, c.fname, c.ext);
        EXPECT_EQ(Narrow(path), c.path);
    }
    // A 400-unit name overflows the buffer, so the result is cut to _MAX_PATH - 1 units and the
    // terminator still fits.
    std::u16string longName(400, u'n');
    WCHAR path[_MAX_PATH];
    _wmakepath(path, u"C:", u"\\", longName.c_str(), u"txt");
    EXPECT_EQ(platform::WideLength(path), static_cast<std::size_t>(_MAX_PATH - 1));
}

TEST(CrtFiles, TextModeWritesAndReadsCarriageReturns)
{
    auto d = filetests::MountDriveD();
    FILE* out = _wfopen(u"D:\\text.txt", u"wt");
    ASSERT_NE(out, nullptr);
    fputs("one\ntwo\n", out);
    fclose(out);
    EXPECT_EQ(testsupport::ReadFile(d / "text.txt"), "one\r\ntwo\r\n");

    // Text-mode reading folds \r\n back to \n but leaves the lone \r in "b\rc"; the upper-case
    // DOS.TXT finds dos.txt.
    testsupport::WriteFile(d / "dos.txt", "a\r\nb\rc\r\n");
    FILE* in = nullptr;
    ASSERT_EQ(_wfopen_s(&in, u"D:\\DOS.TXT", u"r"), 0);
    char buffer[32] = {};
    size_t n = fread(buffer, 1, sizeof buffer, in);
    fclose(in);
    EXPECT_EQ(std::string(buffer, n), "a\nb\rc\n");

    FILE* binary = _wfopen(u"D:\\bin.dat", u"wb");
    ASSERT_NE(binary, nullptr);
    fputs("x\ny\n", binary);
    fclose(binary);
    EXPECT_EQ(testsupport::ReadFile(d / "bin.dat"), "x\ny\n");

    // Mode "a" without t or b is text mode too, so the appended line also ends in \r\n.
    FILE* append = _wfopen(u"D:\\text.txt", u"a");
    ASSERT_NE(append, nullptr);
    fputs("three\n", append);
    fclose(append);
    EXPECT_EQ(testsupport::ReadFile(d / "text.txt"), "one\r\ntwo\r\nthree\r\n");
}

TEST(CrtFiles, OpenFailuresSetErrno)
{
    auto d = filetests::MountDriveD();
    testsupport::WriteFile(d / "locked.txt", "l");
    chmod((d / "locked.txt").c_str(), 0444);
    fs::create_directories(d / "folder");
    // Cleared so each expectation sees the errno of the failing call just before it.
    errno = 0;
    EXPECT_EQ(_wfopen(u"D:\\missing.txt", u"rb"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(_wfopen(u"D:\\locked.txt", u"wb"), nullptr);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(_wfopen(u"D:\\folder", u"r"), nullptr);
    EXPECT_EQ(errno, EACCES);
    FILE* file = nullptr;
    // The secure form returns the errno value itself and leaves the FILE pointer null.
    EXPECT_EQ(_wfopen_s(&file, u"D:\\missing.txt", u"r"), ENOENT);
    EXPECT_EQ(file, nullptr);
}

TEST(CrtFiles, AccessAndStatDescribeTheFile)
{
    auto d = filetests::MountDriveD();
    testsupport::WriteFile(d / "file.txt", std::string(300, 'x'));
    testsupport::WriteFile(d / "locked.txt", "l");
    chmod((d / "locked.txt").c_str(), 0444);
    fs::create_directories(d / "folder");

    // Mode 0 asks for existence, 2 for write, 4 for read and 6 for both; names ignore case, and a
    // read-only file fails only the write check.
    EXPECT_EQ(_waccess(u"D:\\FILE.TXT", 0), 0);
    EXPECT_EQ(_waccess(u"D:\\file.txt", 6), 0);
    EXPECT_EQ(_waccess(u"D:\\locked.txt", 4), 0);
    EXPECT_EQ(_waccess(u"D:\\locked.txt", 2), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(_waccess(u"D:\\none.txt", 0), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(_waccess(u"D:\\folder", 2), 0);

    struct _stat info;
    ASSERT_EQ(_wstat(u"D:\\file.txt", &info), 0);
    EXPECT_EQ(info.st_mode & _S_IFMT, _S_IFREG);
    // Permission bits come back as 0666 for a writable file, 0444 for a read-only one and 0777 for
    // a folder.
    EXPECT_EQ(info.st_mode & 0777, 0666);
    EXPECT_EQ(info.st_size, 300);
    EXPECT_GT(info.st_mtime, 0);
    // Creation time is reported equal to the last write time.
    EXPECT_EQ(info.st_ctime, info.st_mtime);
    ASSERT_EQ(_wstat(u"D:\\locked.txt", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444);
    ASSERT_EQ(_wstat(u"D:\\folder", &info), 0);
    EXPECT_EQ(info.st_mode & _S_IFMT, _S_IFDIR);
    EXPECT_EQ(info.st_mode & 0777, 0777);
    EXPECT_EQ(_wstat(u"D:\\none", &info), -1);
    EXPECT_EQ(errno, ENOENT);
}

} // namespace
