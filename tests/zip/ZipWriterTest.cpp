/*
 * Checks how ZipFileList::AddFilesToZip writes archives: it writes to a temporary ".zi~" file
 * beside the target and replaces the target only when the run completes. Each failing case
 * (unreadable or changing sources, write errors, a stop request, size limits) must leave an older
 * archive's bytes untouched and remove the temporary file. Most tests read the result back with
 * CZipReader, and some also have outside tools check it: Info-ZIP's unzip, 7-Zip, or Python's
 * zipfile. The fixture resets the global AbortRequested flag and zipwriter::ArchiveSizeLimit
 * around each test, because tests change both.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <filesystem>
#include <string>

#include "engine/RunGlobals.h"
#include "engine/ZipFileList.h"
#include "engine/ZipReader.h"
#include "logsink/LogSink.h"
#include "logsink/Progress.h"
#include "platform/base/Utf.h"
#include "tests/zip/ZipTestSupport.h"

namespace fs = std::filesystem;
using ziptest::WinPath;

namespace {

// Sets a host file's modification time (TZ is UTC in tests, so local time is UTC).
void SetModTime(const fs::path& path, std::int64_t unixSeconds)
{
    // utimes takes the access time first and the modification time second; both get the same
    // value.
    struct timeval times[2] = {{static_cast<time_t>(unixSeconds), 0}, {static_cast<time_t>(unixSeconds), 0}};
    ASSERT_EQ(utimes(path.c_str(), times), 0);
}

// The low five bits of a DOS time count two-second steps, so the stored value is doubled to give
// seconds.
unsigned DosSeconds(DWORD dosDateTime) { return (dosDateTime & 0x1F) * 2; }

class ZipWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        AbortRequested = 0;
        source = testsupport::ScratchFolder("source");
        output = testsupport::ScratchFolder("output");
    }
    void TearDown() override
    {
        AbortRequested = 0;
        // Restores the limit that ArchivePassingTheSizeLimitIsRefused lowers, so it cannot affect
        // later tests.
        zipwriter::ArchiveSizeLimit = 0xFFFFFFFFull;
    }

    // Writes content to a source file and lists it under entry with no delete-after flag.
    void AddFile(const std::string& name, const std::string& content, const char16_t* entry)
    {
        testsupport::WriteFile(source / name, content);
        list.Add(WinPath(source / name).c_str(), entry, 0);
    }

    // An older archive at the target, whose bytes must survive any failed run.
    std::string PlaceOldArchive()
    {
        std::string old = "old archive bytes";
        testsupport::WriteFile(output / "backup.zip", old);
        return old;
    }

    fs::path source;
    fs::path output;
    ZipFileList list;
    shell::LogCapture log;
};

TEST_F(ZipWriter, EmptyListWritesAnEmptyArchive)
{
    // An archive with no entries is still written, and zipfile reports 0 names in it.
    ASSERT_TRUE(list.AddFilesToZip(WinPath(output / "backup.zip").c_str(), 6, u""));
    std::string out;
    EXPECT_EQ(ziptest::Python("import zipfile; print(len(zipfile.ZipFile(\"" + (output / "backup.zip").string() +
                                  "\").namelist()))",
                              &out),
              0)
        << out;
    EXPECT_EQ(out, "0\n");
    CZipReader reader(WinPath(output / "backup.zip").c_str());
    EXPECT_EQ(reader.GetFileCount(), 0);
    EXPECT_FALSE(reader.GotoFirstFile());
}

TEST_F(ZipWriter, ReplacesAnOlderArchiveOnlyWhenComplete)
{
    PlaceOldArchive();
    AddFile("a.txt", "alpha", u"Data\\a.txt");
    ASSERT_TRUE(list.AddFilesToZip(WinPath(output / "backup.zip").c_str(), 6, nullptr));
    CZipReader reader(WinPath(output / "backup.zip").c_str());
    EXPECT_EQ(reader.GetFileCount(), 1);
}

// The archive is written under the target's name with ".zi~" for its extension; a target
// without extension gets ".zi~" appended. A move that cannot happen leaves it there.
TEST_F(ZipWriter, TemporaryArchiveSitsBesideTheTarget)
{
    AddFile("a.txt", "alpha", u"Data\\a.txt");
    // A folder already holds the target's name, so the final move fails. "x.zip" has its extension
    // replaced by ".zi~", while "plain" has ".zi~" appended.
    fs::create_directories(output / "x.zip");
    fs::create_directories(output / "plain" / "sub");
    EXPECT_FALSE(list.AddFilesToZip(WinPath(output / "x.zip").c_str(), 6, u""));
    EXPECT_TRUE(fs::is_regular_file(output / "x.zi~"));
    EXPECT_FALSE(list.AddFilesToZip(WinPath(output / "plain").c_str(), 6, u""));
    EXPECT_TRUE(fs::is_regular_file(output / "plain.zi~"));

    // With nothing in the way, the archive ends up under its extensionless name and no temporary
    // file remains.
    ASSERT_TRUE(list.AddFilesToZip(WinPath(output / "noext").c_str(), 6, u""));
    EXPECT_TRUE(fs::is_regular_file(output / "noext"));
    EXPECT_FALSE(fs::exists(output / "noext.zi~"));
}

TEST_F(ZipWriter, ProgressCountsTheRows)
{
    AddFile("a.txt", "alpha", u"Data\\a.txt");
    AddFile("b.txt", "beta", u"Data\\b.txt");
    AddFile("c.txt", "gamma", u"Data\\c.txt");
    // The recorder is created before the run so that it captures the progress calls made during
    // it.
    shell::ProgressRecorder progress;
    ASSERT_TRUE(list.AddFilesToZip(WinPath(output / "backup.zip").c_str(), 6, u""));
    std::vector<std::u16string> calls;
    for (const auto& call : progress.Calls()) {
        if (call.rfind(u"Progress", 0) == 0)
            calls.push_back(call);
    }
    // The range runs from 0 to the row count, and the position is set once per row, from 0 to 2,
    // before that row is added; no call reports 3.
    EXPECT_EQ(calls, (std::vector<std::u16string>{u"ProgressSetRange(0, 3)", u"ProgressSetPos(0)", u"ProgressSetPos(1)",
                                                  u"ProgressSetPos(2)"}));
}

TEST_F(ZipWriter, UnopenableSourceFailsAndKeepsTheOldArchive)
{
    std::string old = PlaceOldArchive();
    AddFile("a.txt", "alpha", u"Data\\a.txt");
    std::u16string missing = WinPath(source / "missing.txt");
    // The missing source sits between two good ones, so the run fails part way through.
    list.Add(missing.c_str(), u"Data\\missing.txt", 0);
    AddFile("c.txt", "gamma", u"Data\\c.txt");
    EXPECT_FALSE(list.AddFilesToZip(WinPath(output / "backup.zip").c_str(), 6, u"pw"));
    EXPECT_EQ(testsupport::ReadFile(output / "backup.zip"), old);
    EXPECT_FALSE(fs::exists(output / "backup.zi~"));
    EXPECT_TRUE(log.Contains(u"  Error: cannot add " + missing + u" to zip")) << std::string(log.Text().begin(), log.Text().end());
}

TEST_F(ZipWriter, StopRequestDiscardsTheArchiveWithoutALogLine)
{
    std::string old = PlaceOldArchive();
    AddFile("a.txt", "alpha", u"Data\\a.txt");
    AddFile("b.txt", "beta", u"Data\\b.txt");
    // The stop flag is set before the run starts; the run is discarded without logging anything.
    AbortRequested = 1;
    EXPECT_FALSE(list.AddFilesToZip(WinPath(output / "backup.zip").c_str(), 6, u""));
    EXPECT_EQ(testsupport::ReadFile(output / "backup.zip"), old);
    EXPECT_FALSE(fs::exists(output / "backup.zi~"));
    EXPECT_TRUE(log.Lines().empty());
}

// A disk that refuses writes: the temporary archive is a link to /dev/full.
TEST_F(ZipWriter, WriteFailureDiscardsTheArchiveAndLogs)
{
    std::string old = PlaceOldArchive();
    AddFile("a.bin", ziptest::RandomBytes(300000, 3), u"Data\\a.bin");
    for (const char16_t* password : {u"", u"pw"}) {
        fs::create_symlink("/dev/full", output / "backup.zi~");
        EXPECT_FALSE(list.AddFilesToZip(WinPath(output / "backup.zip").c_str(), 6, password));
        EXPECT_EQ(testsupport::ReadFile(output / "backup.zip"), old);
        EXPECT_FALSE(fs::exists(fs::symlink_status(output / "backup.zi~")));
        EXPECT_FALSE(log.Lines().empty());
        log.Clear();
    }
}

// A source that opens but cannot be read (the kernel refuses reads of this file at offset 0).
TEST_F(ZipWriter, SourceReadErrorDiscardsTheArchiveAndLogs)
{
    std::string old = PlaceOldArchive();
    AddFile("a.txt", "alpha", u"Data\\a.txt");
    // The readable a.txt comes first, so the failure happens after part of the archive is written.
    list.Add(WinPath("/proc/self/mem").c_str(), u"Data\\mem", 0);
    for (const char16_t* password : {u"", u"pw"}) {
        EXPECT_FALSE(list.AddFilesToZip(WinPath(output / "backup.zip").c_str(), 6, password));
        EXPECT_EQ(testsupport::ReadFile(output / "backup.zip"), old);
        EXPECT_FALSE(fs::exists(output / "backup.zi~"));
        EXPECT_TRUE(log.Contains(u"  Error: cannot add Z:\\proc\\self\\mem to zip"));
        log.Clear();
    }
}

// An encrypted entry reads its file twice (the header needs the CRC first). This file's text counts
// the bytes the process has read, so the second pass never sees the first one's bytes.
TEST_F(ZipWriter, SourceChangingBetweenTheTwoPassesOfAnEncryptedEntryFailsTheArchive)
{
    std::string old = PlaceOldArchive();
    list.Add(WinPath("/proc/self/io").c_str(), u"Data\\io", 0);
    EXPECT_FALSE(list.AddFilesToZip(WinPath(output / "backup.zip").c_str(), 6, u"pw"));
    EXPECT_EQ(testsupport::ReadFile(output / "backup.zip"), old);
    EXPECT_FALSE(fs::exists(output / "backup.zi~"));
    EXPECT_TRUE(log.Contains(u"  Error: Z:\\proc\\self\\io changed while it was added to zip")) << platform::ToUtf8(log.Text());
    // Without a password the file is read only once, so nothing can differ.
    log.Clear();
    EXPECT_TRUE(list.AddFilesToZip(WinPath(output / "backup.zip").c_str(), 6, u""));
}

TEST_F(ZipWriter, SourceOfFourGigabytesIsRefused)
{
    std::string old = PlaceOldArchive();
    {
        testsupport::WriteFile(source / "huge.bin", "");
        // 0x100000000 bytes is one byte past the largest size a 32-bit field holds. Level 0 stores
        // the data without compressing it.
        fs::resize_file(source / "huge.bin", 0x100000000ull);
    }
    list.Add(WinPath(source / "huge.bin").c_str(), u"Data\\huge.bin", 0);
    EXPECT_FALSE(list.AddFilesToZip(WinPath(output / "backup.zip").c_str(), 0, u""));
    EXPECT_EQ(testsupport::ReadFile(output / "backup.zip"), old);
    EXPECT_FALSE(fs::exists(output / "backup.zi~"));
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(ZipWriter, ArchivePassingTheSizeLimitIsRefused)
{
    std::string old = PlaceOldArchive();
    // Random bytes barely compress, so three 70000-byte files come to about 210000 bytes. The
    // first two fit under 150000; the third passes the limit.
    zipwriter::ArchiveSizeLimit = 150000;
    for (int i = 0; i < 3; ++i) {
        std::u16string entry = u"Data\\r" + std::u16string(1, static_cast<char16_t>(u'0' + i));
        AddFile("r" + std::to_string(i), ziptest::RandomBytes(70000, 10 + i), entry.c_str());
    }
    EXPECT_FALSE(list.AddFilesToZip(WinPath(output / "backup.zip").c_str(), 6, u""));
    EXPECT_EQ(testsupport::ReadFile(output / "backup.zip"), old);
    EXPECT_FALSE(fs::exists(output / "backup.zi~"));
    EXPECT_EQ(log.Lines().size(), 1u);
}

// Names are stored in the OEM code page (437), with '\' separators; what neither code page holds
// becomes '?'.
// A name the OEM code page holds keeps its OEM bytes and no flag; any other is stored in UTF-8
// with flag bit 11, so two names that would both become "??.txt" stay apart.
TEST_F(ZipWriter, NamesAreStoredInTheOemCodePageOrElseInUtf8)
{
    AddFile("cafe.txt", "x", u"Donn\u00e9es\\caf\u00e9 \u00f1\u00c7.txt");
    AddFile("jp.txt", "y", u"Data\\\u65e5\u672c.txt");
    AddFile("cn.txt", "z", u"Data\\\u4e2d\u56fd.txt");
    ASSERT_TRUE(list.AddFilesToZip(WinPath(output / "backup.zip").c_str(), 6, u""));
    std::string bytes = testsupport::ReadFile(output / "backup.zip");
    EXPECT_NE(bytes.find("Donn\x82" "es\\caf\x82 \xA4\x80.txt"), std::string::npos);
    EXPECT_NE(bytes.find("Data\\\xE6\x97\xA5\xE6\x9C\xAC.txt"), std::string::npos);
    EXPECT_EQ(bytes.find("Data\\??.txt"), std::string::npos);

    std::string names;
    ASSERT_EQ(ziptest::Python("import zipfile\n"
                              "for i in zipfile.ZipFile(\"" + (output / "backup.zip").string() + "\").infolist():\n"
                              "    print(i.filename, i.flag_bits & 0x800)",
                              &names),
              0)
        << names;
    // flag_bits & 0x800 prints 0 for the name kept in the OEM code page and 2048 for the names
    // stored as UTF-8.
    EXPECT_EQ(names, "Donn\u00e9es\\caf\u00e9 \u00f1\u00c7.txt 0\n"
                     "Data\\\u65e5\u672c.txt 2048\n"
                     "Data\\\u4e2d\u56fd.txt 2048\n");

    fs::path extracted = testsupport::ScratchFolder("extracted");
    CZipReader reader(WinPath(output / "backup.zip").c_str());
    for (bool more = reader.GotoFirstFile(); more; more = reader.GotoNextFile())
        ASSERT_TRUE(reader.UnzipCurrentFile(WinPath(extracted).c_str(), false, u""));
    EXPECT_EQ(testsupport::ReadFile(extracted / "Donn\u00e9es" / "caf\u00e9 \u00f1\u00c7.txt"), "x");
    EXPECT_EQ(testsupport::ReadFile(extracted / "Data" / "\u65e5\u672c.txt"), "y");
    EXPECT_EQ(testsupport::ReadFile(extracted / "Data" / "\u4e2d\u56fd.txt"), "z");
}

TEST_F(ZipWriter, FileTimesAreStoredAtEvenSecondsAndRestored)
{
    const std::int64_t odd = 1589007669;  // 2020-05-09 07:01:09 UTC
    const std::int64_t even = 1589007670; // 07:01:10
    AddFile("odd.txt", "odd", u"Data\\odd.txt");
    AddFile("even.txt", "even", u"Data\\even.txt");
    SetModTime(source / "odd.txt", odd);
    SetModTime(source / "even.txt", even);
    ASSERT_TRUE(list.AddFilesToZip(WinPath(output / "backup.zip").c_str(), 6, u"pw"));

    fs::path extracted = testsupport::ScratchFolder("extracted");
    CZipReader reader(WinPath(output / "backup.zip").c_str());
    // 1589007669 has 69 % 60 = 9 seconds. DOS keeps 9 / 2 = 4 steps, which is 8 seconds, so the
    // file comes back one second earlier. The even time comes back unchanged.
    std::int64_t expected[] = {odd - 1, even};
    int index = 0;
    for (bool more = reader.GotoFirstFile(); more; more = reader.GotoNextFile(), ++index) {
        ZipEntryInfo info;
        ASSERT_TRUE(reader.GetFileInfo(info));
        EXPECT_EQ(DosSeconds(info.dosDateTime), static_cast<unsigned>(expected[index] % 60));
        // ignorePath puts both files straight into extracted, so they are found by their bare
        // names.
        ASSERT_TRUE(reader.UnzipCurrentFile(WinPath(extracted).c_str(), true, u"pw"));
        struct stat status;
        ASSERT_EQ(stat((extracted / (index == 0 ? "odd.txt" : "even.txt")).c_str(), &status), 0);
        EXPECT_EQ(status.st_mtime, expected[index]);
    }
    EXPECT_EQ(index, 2);
}

// A folder row carries the folder's attributes and its time with the seconds as they are; it is
// never encrypted and extracting it creates nothing.
TEST_F(ZipWriter, FolderEntriesCarryAttributesAndTime)
{
    fs::create_directories(source / "empty");
    SetModTime(source / "empty", 1589007669);
    // The trailing backslash on both the source path and the entry name marks this row as a
    // folder.
    list.Add((WinPath(source / "empty") + u"\\").c_str(), u"Data\\empty\\", 0);
    AddFile("a.txt", "alpha", u"Data\\a.txt");
    ASSERT_TRUE(list.AddFilesToZip(WinPath(output / "backup.zip").c_str(), 9, u"pw"));

    std::string out;
    EXPECT_EQ(testsupport::RunCommand("unzip -t -P pw " + ziptest::Quote(output / "backup.zip"), &out), 0) << out;
    CZipReader reader(WinPath(output / "backup.zip").c_str());
    ASSERT_TRUE(reader.GotoFirstFile());
    ZipEntryInfo info;
    ASSERT_TRUE(reader.GetFileInfo(info));
    EXPECT_STREQ(info.name, "Data\\empty\\");
    EXPECT_TRUE(info.isFolder);
    EXPECT_TRUE(info.externalAttributes & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(info.flags & 1, 0u);
    // The folder's time has 9 seconds, which DOS rounds down to 8.
    EXPECT_EQ(DosSeconds(info.dosDateTime), 8u); // DOS times count in 2-second steps
    fs::path extracted = testsupport::ScratchFolder("extracted");
    EXPECT_TRUE(reader.UnzipCurrentFile(WinPath(extracted).c_str(), false, u"pw"));
    EXPECT_TRUE(fs::is_empty(extracted));
}

TEST_F(ZipWriter, AFolderGoneSinceItWasListedIsStoredAsAPlainFolder)
{
    // The folder was never created, yet the row is still stored, with only
    // FILE_ATTRIBUTE_DIRECTORY and no log line.
    list.Add((WinPath(source / "gone") + u"\\").c_str(), u"Data\\gone\\", 0);
    AddFile("a.txt", "alpha", u"Data\\a.txt");
    ASSERT_TRUE(list.AddFilesToZip(WinPath(output / "backup.zip").c_str(), 6, u""));
    EXPECT_TRUE(log.Lines().empty());
    CZipReader reader(WinPath(output / "backup.zip").c_str());
    ASSERT_EQ(reader.GetFileCount(), 2);
    ASSERT_TRUE(reader.GotoFirstFile());
    ZipEntryInfo info;
    ASSERT_TRUE(reader.GetFileInfo(info));
    EXPECT_STREQ(info.name, "Data\\gone\\");
    EXPECT_EQ(info.externalAttributes, FILE_ATTRIBUTE_DIRECTORY);
    std::string out;
    EXPECT_EQ(testsupport::RunCommand("unzip -t " + ziptest::Quote(output / "backup.zip"), &out), 0) << out;
}

// More entries than the end record's 16-bit count holds need the ZIP64 end record.
TEST_F(ZipWriter, ArchivesOfMoreThan65535EntriesAreReadEverywhere)
{
    testsupport::WriteFile(source / "f", "x");
    std::u16string file = WinPath(source / "f");
    // 0x10000 + 5 = 65541 entries, six more than the 16-bit maximum of 65535.
    const int count = 0x10000 + 5;
    for (int i = 0; i < count; ++i) {
        std::string name = "D\\f" + std::to_string(i);
        // The entry names are pure ASCII, so copying each char into a char16_t is enough.
        list.Add(file.c_str(), std::u16string(name.begin(), name.end()).c_str(), 0);
    }
    fs::path archive = output / "many.zip";
    ASSERT_TRUE(list.AddFilesToZip(WinPath(archive).c_str(), 1, u""));
    CZipReader reader(WinPath(archive).c_str());
    EXPECT_EQ(reader.GetFileCount(), count);
    std::string out;
    EXPECT_EQ(testsupport::RunCommand("unzip -tqq " + ziptest::Quote(archive), &out), 0) << out;
    EXPECT_EQ(testsupport::RunCommand("7z t -bd " + ziptest::Quote(archive) + " >/dev/null", &out), 0) << out;
    ASSERT_EQ(ziptest::Python("import zipfile; print(len(zipfile.ZipFile(\"" + archive.string() + "\").namelist()))", &out), 0);
    EXPECT_EQ(out, std::to_string(count) + "\n");
}

TEST_F(ZipWriter, DeleteTemporaryFilesRemovesOnlyFlaggedSources)
{
    testsupport::WriteFile(source / "keep.txt", "k");
    testsupport::WriteFile(source / "temp.reg", "t");
    list.Add(WinPath(source / "keep.txt").c_str(), u"keep.txt", 0);
    // The last argument of Add marks the source for deletion: 0 keeps it, 1 deletes it.
    list.Add(WinPath(source / "temp.reg").c_str(), u"temp.reg", 1);
    list.DeleteTemporaryFiles();
    EXPECT_TRUE(fs::exists(source / "keep.txt"));
    EXPECT_FALSE(fs::exists(source / "temp.reg"));
    // After the delete, the second row's flag is cleared.
    EXPECT_EQ(list.deleteAfter[1], 0);
}

} // namespace
