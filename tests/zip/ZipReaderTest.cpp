/*
 * Checks how CZipReader walks, filters and extracts entries from archives built by ZipFileList,
 * and how it handles archives that are damaged or hostile. The ZipReading fixture gives each test
 * fresh scratch folders and a log capture, so a test can assert on exactly the lines the reader
 * logs. MakeArchive writes the given contents to numbered source files and packs them into
 * output/backup.zip under the given entry names. MakeHostileArchives runs an external Python
 * script that fills the hostile folder; only the tests that call it use those archives. Static
 * helpers for folder creation and DOS file times are checked at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/ZipFileList.h"
#include "engine/ZipReader.h"
#include "logsink/LogSink.h"
#include "platform/base/Utf.h"
#include "tests/zip/ZipTestSupport.h"

namespace fs = std::filesystem;
using ziptest::WinPath;

namespace {

class ZipReading : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = testsupport::ScratchFolder("source");
        output = testsupport::ScratchFolder("output");
        hostile = testsupport::ScratchFolder("hostile");
    }

    // Each pair is (content, entry name). A source file is named from the list's current count, so
    // f0, f1 and so on never collide; every archive goes to the same output/backup.zip.
    fs::path MakeArchive(const std::vector<std::pair<std::string, std::u16string>>& files, const char16_t* password)
    {
        ZipFileList list;
        for (const auto& [content, name] : files) {
            fs::path file = source / ("f" + std::to_string(list.GetCount()));
            testsupport::WriteFile(file, content);
            list.Add(WinPath(file).c_str(), name.c_str(), 0);
        }
        fs::path archive = output / "backup.zip";
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value; a failed write still returns the path and lets later checks fail.
        EXPECT_TRUE(list.AddFilesToZip(WinPath(archive).c_str(), 6, password));
        return archive;
    }

    void MakeHostileArchives()
    {
        std::string out;
        // ASSERT here ends only this helper, so a test that calls it carries on even when the
        // script fails; the script's output is printed with the failure.
        ASSERT_EQ(testsupport::RunCommand(testsupport::DebianPython() + " " BRIMVALE_TEST_DATA "/make_hostile_archives.py " +
                                              ziptest::Quote(hostile),
                                          &out),
                  0)
            << out;
    }

    fs::path source;
    fs::path output;
    fs::path hostile;
    shell::LogCapture log;
};

TEST_F(ZipReading, ExtensionFilterFindsMatchingEntriesInAnyCase)
{
    fs::path archive = MakeArchive({{"1", u"Data\\a.txt"}, {"2", u"Data\\b.TSK"}, {"3", u"Data\\tsk"},
                                    {"4", u"Data.tsk\\noext"}, {"5", u"Data\\c.tsk"}},
                                   u"");
    CZipReader reader(WinPath(archive).c_str());
    ZipEntryInfo info;
    // The filter matches the extension case-insensitively, so b.TSK and c.tsk match. "Data\\tsk"
    // has no extension, and the dot in "Data.tsk\\noext" belongs to a folder, so neither matches.
    ASSERT_TRUE(reader.GotoFirstFile(u"tsk"));
    ASSERT_TRUE(reader.GetFileInfo(info));
    EXPECT_STREQ(info.name, "Data\\b.TSK");
    ASSERT_TRUE(reader.GotoNextFile(u"TSK"));
    ASSERT_TRUE(reader.GetFileInfo(info));
    EXPECT_STREQ(info.name, "Data\\c.tsk");
    EXPECT_FALSE(reader.GotoNextFile(u"tsk"));

    // GotoFirstFile restarts from the first entry, and an empty filter matches every entry.
    ASSERT_TRUE(reader.GotoFirstFile(u""));
    ASSERT_TRUE(reader.GetFileInfo(info));
    EXPECT_STREQ(info.name, "Data\\a.txt");
}

TEST_F(ZipReading, IgnorePathPutsEveryFileIntoTheFolderLaterOnesWinning)
{
    fs::path archive = MakeArchive({{"first", u"A\\x\\f.txt"}, {"second", u"A\\y\\f.txt"}, {"third", u"A\\g.txt"}}, u"");
    CZipReader reader(WinPath(archive).c_str());
    fs::path target = output / "flat";
    // With ignorePath true every entry lands directly in target. The two f.txt entries collide and
    // the later one, "second", overwrites "first".
    for (bool more = reader.GotoFirstFile(); more; more = reader.GotoNextFile())
        ASSERT_TRUE(reader.UnzipCurrentFile(WinPath(target).c_str(), true, nullptr));
    EXPECT_EQ(testsupport::ReadFile(target / "f.txt"), "second");
    EXPECT_EQ(testsupport::ReadFile(target / "g.txt"), "third");
    EXPECT_FALSE(fs::exists(target / "A"));
}

TEST_F(ZipReading, DefaultOutputFolderIsTheArchivePathWithoutExtension)
{
    fs::path archive = MakeArchive({{"content", u"Data\\a.txt"}}, u"");
    CZipReader reader(WinPath(archive).c_str());
    ASSERT_TRUE(reader.GotoFirstFile());
    ASSERT_TRUE(reader.UnzipCurrentFile(nullptr, false, nullptr));
    // With no folder given, the archive's path minus its extension is used: output/backup.zip
    // extracts under output/backup.
    EXPECT_EQ(testsupport::ReadFile(output / "backup" / "Data" / "a.txt"), "content");

    // A dot in a folder name is not an extension.
    fs::path dotted = testsupport::ScratchFolder("my.backups");
    fs::copy_file(archive, dotted / "archive");
    CZipReader second(WinPath(dotted / "archive").c_str());
    ASSERT_TRUE(second.GotoFirstFile());
    EXPECT_FALSE(second.UnzipCurrentFile(nullptr, false, nullptr));
    EXPECT_FALSE(fs::exists(dotted.parent_path() / "my"));
}

TEST_F(ZipReading, AnArchiveWhosePathDoesNotFitHasNoDefaultFolder)
{
    // Its own folder would be a cut name, another folder; a folder given for it still works.
    fs::path archive = MakeArchive({{"content", u"Data\\a.txt"}}, u"");
    fs::path deep = output / std::string(130, 'd') / std::string(130, 'd');
    fs::create_directories(deep);
    fs::copy_file(archive, deep / "backup.zip");
    ASSERT_GE(WinPath(deep / "backup.zip").size(), static_cast<std::size_t>(MAX_PATH));
    CZipReader reader(WinPath(deep / "backup.zip").c_str());
    ASSERT_TRUE(reader.GotoFirstFile());
    EXPECT_FALSE(reader.UnzipCurrentFile(nullptr, false, nullptr));
    EXPECT_TRUE(log.Text().starts_with(u"  Error: path is too long - '")) << platform::ToUtf8(log.Text());
    // The deep folder holds only the copied archive, so no default folder was created beside it.
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(deep), fs::recursive_directory_iterator()), 1);
    // A default path cut short at the limit could name this other folder; it must not appear.
    EXPECT_FALSE(fs::exists(output / std::string(130, 'd') / "backup"));
    fs::path target = output / "given";
    // The same reader still extracts once it is given a short target folder.
    ASSERT_TRUE(reader.UnzipCurrentFile(WinPath(target).c_str(), false, nullptr));
    EXPECT_EQ(testsupport::ReadFile(target / "Data" / "a.txt"), "content");
}

TEST_F(ZipReading, MissingArchiveGivesFalseEverywhere)
{
    CZipReader reader(WinPath(output / "none.zip").c_str());
    ZipEntryInfo info;
    EXPECT_EQ(reader.GetFileCount(), 0);
    EXPECT_FALSE(reader.GotoFirstFile());
    EXPECT_FALSE(reader.GotoNextFile());
    EXPECT_FALSE(reader.GetFileInfo(info));
    // Every call is made with no archive open, so each must fail rather than crash, and Close
    // reports false too.
    EXPECT_FALSE(reader.UnzipCurrentFile(WinPath(output).c_str(), false, nullptr));
    EXPECT_FALSE(reader.Close());
}

// A wrong password, a missing one or a damaged entry never touches a file already at the target.
TEST_F(ZipReading, FailedExtractionLeavesTheExistingFileAsItWas)
{
    fs::path archive = MakeArchive({{ziptest::TextBytes(100000, 5), u"Data\\a.txt"}}, u"right");
    fs::path target = output / "out";
    testsupport::WriteFile(target / "Data" / "a.txt", "precious");
    auto before = fs::last_write_time(target / "Data" / "a.txt");
    CZipReader reader(WinPath(archive).c_str());
    ASSERT_TRUE(reader.GotoFirstFile());
    // One wrong password in 256 passes the header check by chance; the CRC catches it then.
    for (const char16_t* wrong : {u"wrong", u"Right", u"righ", u"right ", u"x", u"", static_cast<const char16_t*>(nullptr)}) {
        EXPECT_FALSE(reader.UnzipCurrentFile(WinPath(target).c_str(), false, wrong));
        EXPECT_EQ(testsupport::ReadFile(target / "Data" / "a.txt"), "precious");
        EXPECT_EQ(fs::last_write_time(target / "Data" / "a.txt"), before);
    }
    // Only a.txt is left in Data, so a failed attempt leaves no temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(target / "Data"), fs::directory_iterator()), 1);
    ASSERT_TRUE(reader.UnzipCurrentFile(WinPath(target).c_str(), false, u"right"));
    EXPECT_EQ(testsupport::ReadFile(target / "Data" / "a.txt"), ziptest::TextBytes(100000, 5));

    MakeHostileArchives();
    // Each damaged archive is checked against the same pre-existing files. The count of 3 is
    // data.txt, big.txt and the Data folder made earlier, so nothing new was created.
    for (const char* damaged : {"badcrc.zip", "baddata.zip", "oversize.zip"}) {
        testsupport::WriteFile(target / "data.txt", "precious");
        testsupport::WriteFile(target / "big.txt", "precious");
        CZipReader bad(WinPath(hostile / damaged).c_str());
        ASSERT_TRUE(bad.GotoFirstFile()) << damaged;
        EXPECT_FALSE(bad.UnzipCurrentFile(WinPath(target).c_str(), false, nullptr)) << damaged;
        EXPECT_EQ(testsupport::ReadFile(target / "data.txt"), "precious") << damaged;
        EXPECT_EQ(testsupport::ReadFile(target / "big.txt"), "precious") << damaged;
        EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 3) << damaged;
    }
}

// A file that was not there before is written straight to its name; when its entry turns out
// wrong (a wrong password, a bad CRC, damaged data) nothing of it stays, under any name.
TEST_F(ZipReading, FailedExtractionOfANewFileLeavesNothing)
{
    fs::path archive = MakeArchive({{ziptest::TextBytes(100000, 5), u"Data\\a.txt"}}, u"right");
    MakeHostileArchives();
    struct Case {
        fs::path archive;
        const char16_t* password;
    } cases[] = {{archive, u"wrong"},
                 {archive, u"Right"},
                 {hostile / "badcrc.zip", nullptr},
                 {hostile / "baddata.zip", nullptr},
                 {hostile / "oversize.zip", nullptr}};
    for (const auto& c : cases) {
        fs::path target = output / "fresh";
        // Each case starts from an empty target that holds only an empty Data folder, so any file
        // found afterwards came from the failed extraction.
        fs::remove_all(target);
        fs::create_directories(target / "Data");
        CZipReader reader(WinPath(c.archive).c_str());
        ASSERT_TRUE(reader.GotoFirstFile()) << c.archive;
        EXPECT_FALSE(reader.UnzipCurrentFile(WinPath(target).c_str(), false, c.password)) << c.archive;
        // Every regular file under target is collected. The first one, if any, is printed to name
        // what was left behind.
        std::vector<std::string> left;
        for (const auto& entry : fs::recursive_directory_iterator(target))
            if (!entry.is_directory())
                left.push_back(fs::relative(entry.path(), target).string());
        EXPECT_TRUE(left.empty()) << c.archive << ": " << (left.empty() ? "" : left.front());
    }
}

TEST_F(ZipReading, NamesThatLeaveTheFolderAreRefused)
{
    MakeHostileArchives();
    fs::path inner = output / "a" / "b";
    fs::create_directories(inner);
    CZipReader reader(WinPath(hostile / "traversal.zip").c_str());
    int extracted = 0;
    int refused = 0;
    for (bool more = reader.GotoFirstFile(); more; more = reader.GotoNextFile()) {
        // Each entry is tried both with and without its stored path, so the 16 attempts counted
        // below mean the archive holds 8 entries.
        for (bool ignorePath : {false, true}) {
            if (reader.UnzipCurrentFile(WinPath(inner).c_str(), ignorePath, nullptr))
                ++extracted;
            else
                ++refused;
        }
    }
    EXPECT_EQ(extracted, 2);
    EXPECT_EQ(refused, 14);
    EXPECT_EQ(testsupport::ReadFile(inner / "good.txt"), "good");
    // Both the scratch area above output and the test prefix are searched, so a name that climbs
    // out of inner is caught wherever it lands.
    for (const fs::path& area : {output.parent_path(), testsupport::Prefix()}) {
        for (const auto& entry : fs::recursive_directory_iterator(area))
            EXPECT_EQ(entry.path().filename().string().find("evil"), std::string::npos) << entry.path();
    }
    // Absolute entry names must not reach the filesystem root.
    EXPECT_FALSE(fs::exists("/evil5.txt"));
    EXPECT_FALSE(fs::exists("/evil6.txt"));
    EXPECT_EQ(log.Lines().size(), 14u);
}

TEST_F(ZipReading, LongNamesAreCutTerminatedAndNotExtracted)
{
    MakeHostileArchives();
    CZipReader reader(WinPath(hostile / "longname.zip").c_str());
    ASSERT_TRUE(reader.GotoFirstFile());
    ZipEntryInfo info;
    // The struct is filled with 'x' first, so strlen would run past the buffers if GetFileInfo
    // left a name or comment unterminated.
    std::memset(&info, 'x', sizeof info);
    ASSERT_TRUE(reader.GetFileInfo(info));
    EXPECT_LT(std::strlen(info.name), static_cast<std::size_t>(MAX_PATH));
    // The cut name keeps its leading "d\\" part.
    EXPECT_EQ(std::string(info.name, 2), "d\\");
    EXPECT_LT(std::strlen(info.comment), 256u);
    fs::path target = output / "out";
    EXPECT_FALSE(reader.UnzipCurrentFile(WinPath(target).c_str(), false, nullptr));
    ASSERT_TRUE(reader.GotoNextFile());
    EXPECT_TRUE(reader.UnzipCurrentFile(WinPath(target).c_str(), false, nullptr));
    EXPECT_EQ(testsupport::ReadFile(target / "short.txt"), "short");
    // The refused long-named entry creates no folder either.
    EXPECT_FALSE(fs::exists(target / "d"));
}

TEST_F(ZipReading, BrokenArchivesGiveFalseNotACrash)
{
    MakeHostileArchives();
    fs::path target = output / "out";
    for (const char* name : {"truncated_cd.zip", "bad_eocd.zip", "notzip.zip"}) {
        CZipReader reader(WinPath(hostile / name).c_str());
        int extracted = 0;
        // The loop stops after ten successful extractions, or when the reader reports no further
        // entry.
        for (bool more = reader.GotoFirstFile(); more && extracted < 10; more = reader.GotoNextFile())
            extracted += reader.UnzipCurrentFile(WinPath(target).c_str(), false, nullptr) ? 1 : 0;
        EXPECT_EQ(extracted, 0) << name;
    }
}

TEST_F(ZipReading, CreateFolderPathRules)
{
    fs::path base = output / "tree";
    EXPECT_TRUE(CZipReader::CreateFolderPath(WinPath(base / "a" / "b" / "c").c_str()));
    EXPECT_TRUE(fs::is_directory(base / "a" / "b" / "c"));
    // A trailing backslash is accepted on a folder that already exists.
    EXPECT_TRUE(CZipReader::CreateFolderPath((WinPath(base / "a") + u"\\").c_str()));
    testsupport::WriteFile(base / "file", "x");
    // A path that names an existing file, or that runs through one, fails.
    EXPECT_FALSE(CZipReader::CreateFolderPath(WinPath(base / "file").c_str()));
    EXPECT_FALSE(CZipReader::CreateFolderPath(WinPath(base / "file" / "sub").c_str()));
    EXPECT_FALSE(CZipReader::CreateFolderPath(u""));
    EXPECT_TRUE(CZipReader::CreateFolderPath(u"nobackslash"));
    EXPECT_FALSE(CZipReader::CreateFilePath(u"nobackslash"));
    EXPECT_TRUE(CZipReader::CreateFilePath(WinPath(base / "d" / "e" / "f.txt").c_str()));
    EXPECT_TRUE(fs::is_directory(base / "d" / "e"));
    EXPECT_FALSE(fs::exists(base / "d" / "e" / "f.txt"));
}

TEST_F(ZipReading, SetFileModTimeSetsLocalDosTime)
{
    testsupport::WriteFile(output / "f.txt", "x");
    // 2021-06-07 08:09:10 as a DOS date and time; the test's zone is UTC.
    DWORD dos = static_cast<DWORD>(((2021 - 1980) << 9 | 6 << 5 | 7) << 16 | (8 << 11 | 9 << 5 | 10 / 2));
    ASSERT_TRUE(CZipReader::SetFileModTime(WinPath(output / "f.txt").c_str(), dos));
    struct stat status;
    ASSERT_EQ(stat((output / "f.txt").c_str(), &status), 0);
    // The expected value assumes the test's UTC zone, so local DOS time equals UTC.
    EXPECT_EQ(status.st_mtime, 1623053350);
    EXPECT_FALSE(CZipReader::SetFileModTime(WinPath(output / "missing.txt").c_str(), dos));
}

} // namespace
