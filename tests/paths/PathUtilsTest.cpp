/*
 * Tests the path, folder and file helpers of PathUtils, along with some system queries. Windows
 * paths map onto host folders through platform::ResolvePath, and Host and MakeFile use that
 * mapping to set up files the code under test then sees under their Windows names. Several tests
 * change shared platform state, such as key state, environment version or the drive table, and
 * those that undo it do so before they end. The folder-link tests build real symbolic links so
 * that listing, deletion and structure copies are checked against cycles and links that point
 * outside the tree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "engine/PathUtils.h"
#include "logsink/LogSink.h"
#include "platform/base/Utf.h"
#include "platform/files/Files.h"
#include "platform/files/PathResolver.h"
#include "tests/support/TestSupport.h"

namespace {

// Gives the host path behind a Windows path, so std::filesystem and test helpers can reach the
// same file.
std::filesystem::path Host(const WCHAR* windowsPath) { return *platform::ResolvePath(windowsPath); }

void MakeFile(const WCHAR* windowsPath, const std::string& bytes = "x")
{
    testsupport::WriteFile(Host(windowsPath), bytes);
}

TEST(PathUtils, FormatSizeUsesDecimalKilobyteThreshold)
{
    // 1023999 / 1024 is 999.99 and shows as "999 KBytes". 1024000 / 1048576 is 0.977 and shows as
    // "1.0 MBytes". So MBytes begin at a thousand kilobytes, not at 1024 of them.
    const std::pair<double, std::u16string> cases[] = {
        {0, u"0 bytes"},         {1023, u"1023 bytes"},     {1024, u"1 KBytes"},
        {1023999, u"999 KBytes"}, {1024000, u"1.0 MBytes"}, {1048576 * 2.5, u"2.5 MBytes"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(std::u16string(FormatSize(bytes)), text);
}

TEST(PathUtils, SplittingAndJoiningPaths)
{
    EXPECT_EQ(std::u16string(GetFolderPart(u"C:\\a\\b\\file.txt")), u"C:\\a\\b\\");
    EXPECT_EQ(std::u16string(GetFileNamePart(u"C:\\a\\b\\file.txt")), u"file.txt");
    CString path(u"C:\\a\\b\\");
    // Works in place and drops the trailing backslash first, so "C:\a\b\" becomes "b". Empty text
    // stays empty.
    GetLastPathComponent(path);
    EXPECT_EQ(std::u16string(path.GetString()), u"b");
    CString empty;
    GetLastPathComponent(empty);
    EXPECT_TRUE(empty.IsEmpty());
    WCHAR icon[MAX_PATH];
    GetExeFolderPath(icon, u"DirezaDoz", u".ico");
    EXPECT_EQ(std::u16string(icon), u"C:\\Program Files\\Brimvale Backup Pro\\DirezaDoz.ico");
    std::u16string appData = GetAppDataPath(u"dates.dat");
    // Only the tail is checked, because the profile folder in front of it depends on the test
    // environment.
    EXPECT_TRUE(appData.ends_with(u"\\Application Data\\dates.dat")) << platform::ToUtf8(appData);
}

TEST(PathUtils, StaticBuffersBelongToTheirThread)
{
    // The pointer refers to a static buffer. The other thread's longer result does not overwrite
    // it, so each thread has a buffer of its own.
    const WCHAR* mine = GetFileNamePart(u"C:\\x\\mine.txt");
    std::thread other([] { GetFileNamePart(u"C:\\y\\theirs-with-a-longer-name.txt"); });
    other.join();
    EXPECT_EQ(std::u16string(mine), u"mine.txt");
}

TEST(PathUtils, FtpAddressesAreToldFromFolders)
{
    // A case-insensitive "ftp:" prefix or a forward slash counts as FTP. Drive paths, UNC paths
    // and texts too short to hold either do not.
    const std::pair<const char16_t*, bool> cases[] = {
        {u"ftp://host/dir", true}, {u"FTP:host", true},       {u"host/folder", true},
        {u"C:\\x", false},         {u"\\\\server\\share", false}, {u"ab", false},
        {u"", false},
    };
    for (const auto& [text, isFtp] : cases)
        EXPECT_EQ(IsFtpPath(text), isFtp) << platform::ToUtf8(text);
}

TEST(PathUtils, CreateFolderPathMakesEveryLevelAndIgnoresExisting)
{
    // Every missing level is made. A trailing backslash or a folder that already exists still
    // gives true, and the upper-case lookup shows that names match without regard to case.
    EXPECT_TRUE(CreateFolderPath(u"C:\\a\\b"));
    EXPECT_TRUE(IsDirectory(u"C:\\a\\b"));
    EXPECT_TRUE(CreateFolderPath(u"C:\\a\\b\\"));
    EXPECT_TRUE(IsDirectory(u"C:\\A\\B"));
    EXPECT_FALSE(IsDirectory(u"C:\\a\\missing"));
    EXPECT_TRUE(FileExists(u"C:\\a"));
}

TEST(PathUtils, RecursiveListingPutsContentsBeforeTheirFolder)
{
    // The tree holds top.txt and sub, and sub holds inner.txt and the folder empty, which makes
    // four entries in all.
    CreateFolderPath(u"C:\\src\\sub\\empty");
    MakeFile(u"C:\\src\\top.txt");
    MakeFile(u"C:\\src\\sub\\inner.txt");
    std::vector<DirEntry> all;
    // With both flags true, the walk recurses and names carry the full path. With both false, as
    // below, only bare top-level names come back.
    ListFolder(u"C:\\src", all, LIST_FOLDERS | LIST_FILES, true, true);
    std::vector<std::pair<std::u16string, int>> got;
    for (const auto& e : all)
        got.emplace_back(e.name.GetString(), e.kind);
    auto position = [&](const std::u16string& name) {
        return std::find_if(got.begin(), got.end(), [&](auto& p) { return p.first == name; }) - got.begin();
    };
    ASSERT_EQ(got.size(), 4u);
    // Contents come before their folder, so taking entries in list order empties each folder
    // before the folder itself is reached.
    EXPECT_LT(position(u"C:\\src\\sub\\inner.txt"), position(u"C:\\src\\sub"));
    EXPECT_LT(position(u"C:\\src\\sub\\empty"), position(u"C:\\src\\sub"));
    EXPECT_EQ(got[position(u"C:\\src\\sub")].second, DirEntry::FolderWithEntries);
    EXPECT_EQ(got[position(u"C:\\src\\sub\\empty")].second, DirEntry::EmptyFolder);
    EXPECT_EQ(got[position(u"C:\\src\\top.txt")].second, DirEntry::File);

    std::vector<DirEntry> files;
    ListFolder(u"C:\\src\\", files, LIST_FILES, false, false);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(std::u16string(files[0].name.GetString()), u"top.txt");

    std::vector<DirEntry> none;
    // An empty path gives an empty list.
    ListFolder(u"", none, LIST_FILES, true, true);
    EXPECT_TRUE(none.empty());
}

TEST(PathUtils, DirEntryOrderPutsFoldersFirstThenNamesIgnoringCase)
{
    std::vector<DirEntry> entries = {{CString(u"b.txt"), 0}, {CString(u"Zeta"), 1}, {CString(u"A.txt"), 0}, {CString(u"alpha"), 2}};
    // Nonzero kinds sort before the two files. "alpha" comes before "Zeta" although 'Z' comes
    // before 'a' in code order, so case is ignored.
    std::sort(entries.begin(), entries.end(), DirEntry::IsLess);
    std::vector<std::u16string> names;
    for (const auto& e : entries)
        names.emplace_back(e.name.GetString());
    EXPECT_EQ(names, (std::vector<std::u16string>{u"alpha", u"Zeta", u"A.txt", u"b.txt"}));
}

TEST(PathUtils, DeleteFolderTreeEmptiesButKeepsTheFolder)
{
    CreateFolderPath(u"C:\\tree\\deep\\er");
    MakeFile(u"C:\\tree\\deep\\er\\f.txt");
    MakeFile(u"C:\\tree\\ro.txt");
    // A read-only file must also go, and the empty log shows it went without a warning.
    SetFileAttributesW(u"C:\\tree\\ro.txt", FILE_ATTRIBUTE_READONLY);
    shell::LogCapture log;
    // A trailing backslash is accepted, and the folder stays while its contents go. A missing
    // folder gives false.
    EXPECT_TRUE(DeleteFolderTree(u"C:\\tree\\"));
    EXPECT_TRUE(IsDirectory(u"C:\\tree"));
    EXPECT_FALSE(FolderHasEntries(u"C:\\tree"));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(DeleteFolderTree(u"C:\\nowhere"));
    // RemoveFolderTree removes the folder itself as well.
    RemoveFolderTree(u"C:\\tree");
    EXPECT_FALSE(FileExists(u"C:\\tree"));
}

TEST(PathUtils, DeleteFolderTreeRemovesLinksWithoutEnteringThem)
{
    CreateFolderPath(u"C:\\outside");
    MakeFile(u"C:\\outside\\precious.txt");
    CreateFolderPath(u"C:\\tree");
    // The links point outside the tree. Deleting them must not enter them, so the target file and
    // its read-only attribute both survive.
    std::filesystem::create_directory_symlink(Host(u"C:\\outside"), Host(u"C:\\tree") / "link");
    std::filesystem::create_symlink(Host(u"C:\\outside\\precious.txt"), Host(u"C:\\tree") / "filelink");
    SetFileAttributesW(u"C:\\outside\\precious.txt", FILE_ATTRIBUTE_READONLY);
    DeleteFolderTree(u"C:\\tree");
    EXPECT_FALSE(FolderHasEntries(u"C:\\tree"));
    EXPECT_TRUE(FileExists(u"C:\\outside\\precious.txt"));
    EXPECT_EQ(GetFileAttributesW(u"C:\\outside\\precious.txt") & FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY);
}

TEST(PathUtils, DeleteFolderTreeWarnsOfWhatItCannotDelete)
{
    // A name ending in a dot is listed, but a call given it looks for the name without the dot
    // (as on Windows): the file stays, and so does the folder that holds it.
    CreateFolderPath(u"C:\\tree\\sub");
    testsupport::WriteFile(Host(u"C:\\tree\\sub") / "stays.", "stays");
    MakeFile(u"C:\\tree\\sub\\goes.txt");
    MakeFile(u"C:\\tree\\top.txt");
    shell::LogCapture log;
    EXPECT_TRUE(DeleteFolderTree(u"C:\\tree"));
    // The file warning comes before its folder's warning, and the call still returns true although
    // some entries stayed.
    EXPECT_EQ(log.Lines(), (std::vector<std::u16string>{u"  Warning: cannot delete file C:\\tree\\sub\\stays.",
                                                         u"  Warning: cannot delete folder C:\\tree\\sub"}));
    EXPECT_FALSE(FileExists(u"C:\\tree\\sub\\goes.txt"));
    EXPECT_FALSE(FileExists(u"C:\\tree\\top.txt"));
    EXPECT_TRUE(std::filesystem::exists(Host(u"C:\\tree\\sub") / "stays."));
}

// The tree every walk is tried on: a link to a folder outside it (entered), a link to a sibling
// (entered), and links back to folders a walk is inside (skipped, with a warning each time).
void MakeLinkedTree()
{
    CreateFolderPath(u"C:\\outside\\deeper");
    MakeFile(u"C:\\outside\\o.txt");
    MakeFile(u"C:\\outside\\deeper\\p.txt");
    CreateFolderPath(u"C:\\tree\\docs");
    MakeFile(u"C:\\tree\\a.txt");
    MakeFile(u"C:\\tree\\docs\\d.txt");
    std::filesystem::create_directory_symlink(Host(u"C:\\outside"), Host(u"C:\\tree") / "shared");
    // "up" points at the tree root, so it leads back whether it is reached through docs or through
    // self.
    std::filesystem::create_directory_symlink(Host(u"C:\\tree"), Host(u"C:\\tree\\docs") / "up");
    std::filesystem::create_directory_symlink(Host(u"C:\\tree\\docs"), Host(u"C:\\tree") / "self");
    // "loop" lies inside outside and points at it, so it is skipped when reached through shared.
    std::filesystem::create_directory_symlink(Host(u"C:\\outside"), Host(u"C:\\outside\\deeper") / "loop");
}

TEST(PathUtils, ListingEntersFolderLinksButNotOnesThatLeadBack)
{
    MakeLinkedTree();
    shell::LogCapture log;
    std::vector<DirEntry> files;
    ListFolder(u"C:\\tree\\", files, LIST_FILES, true, true);
    std::vector<std::u16string> names;
    for (const DirEntry& entry : files)
        names.emplace_back(entry.name.GetString());
    std::sort(names.begin(), names.end());
    // d.txt appears twice, through docs and through the sibling link self. Nothing reached through
    // up or loop is listed.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"C:\\tree\\a.txt", u"C:\\tree\\docs\\d.txt",
                                                   u"C:\\tree\\self\\d.txt", u"C:\\tree\\shared\\deeper\\p.txt",
                                                   u"C:\\tree\\shared\\o.txt"}));
    // The warnings are sorted because the test does not fix their order.
    std::vector<std::u16string> warnings = log.Lines();
    std::sort(warnings.begin(), warnings.end());
    EXPECT_EQ(warnings, (std::vector<std::u16string>{
                            u"  Warning: folder link C:\\tree\\docs\\up leads back into a folder it is in, skipped",
                            u"  Warning: folder link C:\\tree\\self\\up leads back into a folder it is in, skipped",
                            u"  Warning: folder link C:\\tree\\shared\\deeper\\loop leads back into a folder it is in, skipped",
                        }));

    // The structure copy follows the same rule: linked folders become real ones, a link that
    // leads back is made as an empty folder and not entered.
    CreateFolderPath(u"C:\\copy");
    CopyFolderStructure(u"C:\\tree\\", u"C:\\copy\\");
    EXPECT_TRUE(IsDirectory(u"C:\\copy\\shared\\deeper"));
    EXPECT_TRUE(IsDirectory(u"C:\\copy\\self\\up"));
    EXPECT_FALSE(FolderHasEntries(u"C:\\copy\\self\\up"));
    EXPECT_FALSE(FolderHasEntries(u"C:\\copy\\docs\\up"));
    EXPECT_FALSE(FolderHasEntries(u"C:\\copy\\shared\\deeper\\loop"));
    // shared is made as a real folder, not as a copy of the link.
    EXPECT_FALSE(std::filesystem::is_symlink(Host(u"C:\\copy\\shared")));
}

TEST(PathUtils, CopyFolderStructureCopiesFoldersOnly)
{
    CreateFolderPath(u"C:\\s\\one\\two");
    MakeFile(u"C:\\s\\one\\file.txt");
    CreateFolderPath(u"C:\\t");
    CopyFolderStructure(u"C:\\s\\", u"C:\\t\\");
    EXPECT_TRUE(IsDirectory(u"C:\\t\\one\\two"));
    EXPECT_FALSE(FileExists(u"C:\\t\\one\\file.txt"));
}

TEST(PathUtils, FilesEqualComparesSizeAndWriteTime)
{
    MakeFile(u"C:\\a.txt", "hello");
    // A copy counts as equal, so ShellCopy keeps the write time as well as the size.
    EXPECT_TRUE(ShellCopy(u"C:\\a.txt", u"C:\\b.txt"));
    EXPECT_TRUE(FilesEqual(u"C:\\a.txt", u"C:\\b.txt"));
    MakeFile(u"C:\\c.txt", "hellO");
    // c.txt has the same size and write time but different content, and it still counts as equal,
    // so content is not compared.
    std::filesystem::last_write_time(Host(u"C:\\c.txt"), std::filesystem::last_write_time(Host(u"C:\\a.txt")));
    EXPECT_TRUE(FilesEqual(u"C:\\a.txt", u"C:\\c.txt")) << "same size and time count as unchanged";
    MakeFile(u"C:\\b.txt", "hello!");
    EXPECT_FALSE(FilesEqual(u"C:\\a.txt", u"C:\\b.txt"));
    EXPECT_FALSE(FilesEqual(u"C:\\a.txt", u"C:\\missing.txt"));
}

TEST(PathUtils, ShellCopyOfNothingSucceedsWithoutCopying)
{
    // An empty source or target gives true and copies nothing, while a missing source gives false.
    EXPECT_TRUE(ShellCopy(u"", u"C:\\x.txt"));
    EXPECT_TRUE(ShellCopy(u"C:\\x.txt", u""));
    EXPECT_FALSE(FileExists(u"C:\\x.txt"));
    EXPECT_FALSE(ShellCopy(u"C:\\missing.txt", u"C:\\x.txt"));
}

TEST(PathUtils, FileCrc32MatchesTheZipChecksum)
{
    MakeFile(u"C:\\crc.txt", "123456789");
    // 0xCBF43926 is the standard CRC-32 check value for "123456789". Empty and missing files both
    // give 0, so a 0 result cannot tell them apart.
    EXPECT_EQ(FileCrc32(u"C:\\crc.txt"), 0xCBF43926u);
    MakeFile(u"C:\\empty.txt", "");
    EXPECT_EQ(FileCrc32(u"C:\\empty.txt"), 0u);
    EXPECT_EQ(FileCrc32(u"C:\\missing.txt"), 0u);
    std::string big(0x20000 * 2 + 17, 'q');
    MakeFile(u"C:\\big.bin", big);
    EXPECT_NE(FileCrc32(u"C:\\big.bin"), 0u);
}

TEST(PathUtils, FileWriteTimeInUtcAndLocal)
{
    MakeFile(u"C:\\t.txt");
    SYSTEMTIME t;
    EXPECT_TRUE(GetFileWriteTime(u"C:\\t.txt", &t, false));
    EXPECT_GE(t.wYear, 2026);
    EXPECT_FALSE(GetFileWriteTime(u"C:\\none.txt", &t, true));
    // On failure the time structure is cleared, so wYear reads 0.
    EXPECT_EQ(t.wYear, 0);
}

TEST(PathUtils, DayOfMonthBitsAndPowers)
{
    // Day d sets bit d - 1, so day 31 gives 0x40000000. Days 0 and 40 give 0. A negative power
    // gives the reciprocal, so 2 to the -2 is 0.25.
    EXPECT_EQ(DayOfMonthBit(1), 1u);
    EXPECT_EQ(DayOfMonthBit(31), 0x40000000u);
    EXPECT_EQ(DayOfMonthBit(0), 0u);
    EXPECT_EQ(DayOfMonthBit(40), 0u);
    EXPECT_FLOAT_EQ(IntPower(2.0f, -2), 0.25f);
    EXPECT_FLOAT_EQ(IntPower(3.0f, 5), 243.0f);
}

} // namespace

#include "platform/base/EnvironmentProfile.h"
#include "platform/display/TestDriver.h"

namespace {

TEST(SystemQueries, ShiftKeyAndWindowsVersionComeFromTheSystem)
{
    EXPECT_FALSE(IsShiftKeyDown());
    platform::ui::TestDriver::KeyDown(VK_SHIFT);
    EXPECT_TRUE(IsShiftKeyDown());
    // Releasing the key again keeps later tests from seeing Shift held down.
    platform::ui::TestDriver::KeyUp(VK_SHIFT);
    EXPECT_FALSE(IsShiftKeyDown());

    // The default environment counts as XP and version 6.0 does not. ResetEnvironment restores the
    // default for the tests that follow.
    EXPECT_TRUE(IsWindowsXP());
    auto vista = platform::ui::DefaultEnvironment();
    vista.majorVersion = 6;
    vista.minorVersion = 0;
    platform::ui::SetEnvironment(vista);
    EXPECT_FALSE(IsWindowsXP());
    platform::ui::ResetEnvironment();
}

} // namespace

#include "platform/base/CodePages.h"
#include "platform/files/DriveTable.h"

namespace {

TEST(PathUtils, CdRomPathsMoveIntoTheBurningArea)
{
    // Drive E: is registered as a CD drive backed by a scratch folder.
    ASSERT_TRUE(platform::AddDrive(u'E', testsupport::ScratchFolder("cd"), DRIVE_CDROM, u"DISC"));
    EXPECT_TRUE(IsOnCdRomDrive(u"E:\\Backups\\Daily"));
    EXPECT_FALSE(IsOnCdRomDrive(u"C:\\Backups"));
    EXPECT_FALSE(IsOnCdRomDrive(u"\\\\server\\share"));
    EXPECT_FALSE(IsOnCdRomDrive(u""));
    EXPECT_FALSE(IsOnCdRomDrive(nullptr));

    CString path(u"E:\\Backups\\Daily\\");
    // The drive root is replaced by the user's CD Burning folder, while the rest of the path and
    // its trailing backslash are kept.
    GetCdBurnAreaPath(path);
    EXPECT_TRUE(std::u16string(path.GetString())
                    .ends_with(u"\\Local Settings\\Application Data\\Microsoft\\CD Burning\\Backups\\Daily\\"))
        << platform::ToUtf8(path.GetString());
}

TEST(PathUtils, AnsiAndOemConversions)
{
    char buffer[16];
    // Returns the buffer on success. A null buffer, a null source or a buffer that is too small
    // gives null instead.
    ASSERT_EQ(WideToAnsi(buffer, u"caf\u00e9", sizeof buffer, CP_ACP), buffer);
    EXPECT_EQ(std::string(buffer), "caf\xE9");
    // The length 4 covers the four characters, and converting to OEM and back gives the first
    // bytes again.
    ConvertAnsiOem(buffer, 4, true);
    EXPECT_EQ(std::string(buffer), "caf\x82");
    ConvertAnsiOem(buffer, 4, false);
    EXPECT_EQ(std::string(buffer), "caf\xE9");
    EXPECT_EQ(WideToAnsi(nullptr, u"x", 4, CP_ACP), nullptr);
    EXPECT_EQ(WideToAnsi(buffer, nullptr, 4, CP_ACP), nullptr);
    // Too small a buffer fails and leaves an empty text, never a cut one without its end.
    EXPECT_EQ(WideToAnsi(buffer, u"much too long for it", 4, CP_ACP), nullptr);
    EXPECT_EQ(buffer[0], 0);
}

TEST(PathUtils, SystemErrorTextsKeepTheirLineEnd)
{
    CString text(u"stale");
    // The system text keeps its "\r\n", and an unknown code clears the old text instead of keeping
    // "stale".
    GetSystemErrorText(ERROR_FILE_NOT_FOUND, text);
    EXPECT_EQ(std::u16string(text.GetString()), u"The system cannot find the file specified.\r\n");
    GetSystemErrorText(0xDEAD, text);
    EXPECT_TRUE(text.IsEmpty());
}

TEST(PathUtils, CopyFileAttributesCopiesReadOnlyWhenTheSourceHasAttributes)
{
    MakeFile(u"C:\\from.txt");
    MakeFile(u"C:\\to.txt");
    SetFileAttributesW(u"C:\\from.txt", FILE_ATTRIBUTE_READONLY);
    CopyFileAttributes(u"C:\\from.txt", u"C:\\to.txt");
    EXPECT_TRUE(GetFileAttributesW(u"C:\\to.txt") & FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW(u"C:\\to.txt", FILE_ATTRIBUTE_NORMAL);
    // A missing source leaves the target's attributes as they were.
    CopyFileAttributes(u"C:\\missing.txt", u"C:\\to.txt");
    EXPECT_FALSE(GetFileAttributesW(u"C:\\to.txt") & FILE_ATTRIBUTE_READONLY);
}

} // namespace
