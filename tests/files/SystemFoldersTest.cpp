/*
 * Tests the Windows view of drive C and the other drives: special folders in a user profile, the
 * system folder, the module path, temporary names, full path folding, and drive types, labels and
 * listing. Several answers are resolved back to host paths, to check that the folders exist under
 * drive_c of the test prefix. The buffer cases check the Windows size convention: a buffer that is
 * too small gets nothing written, and the call returns the size needed including the terminator.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/base/LastError.h"
#include "platform/files/DriveCalls.h"
#include "platform/files/FullPathName.h"
#include "platform/files/ModulePath.h"
#include "platform/files/PathResolver.h"
#include "platform/files/PrefixLayout.h"
#include "platform/files/ShareTable.h"
#include "platform/files/SpecialFolders.h"
#include "platform/files/TempFiles.h"
#include "tests/files/FileTestSupport.h"

namespace {

namespace fs = std::filesystem;
using filetests::Narrow;

// Failure becomes a fixed string, so the result can be compared directly with EXPECT_EQ.
std::string Special(int csidl, BOOL create = FALSE)
{
    WCHAR path[MAX_PATH];
    if (!SHGetSpecialFolderPathW(nullptr, path, csidl, create))
        return "(failed)";
    return Narrow(path);
}

TEST(SpecialFolders, LieInTheUsersProfileOnDriveC)
{
    const std::string profile = "C:\\Documents and Settings\\User";
    struct Case {
        int csidl;
        std::string path;
    } cases[] = {
        {CSIDL_DESKTOP, profile + "\\Desktop"},
        {CSIDL_DESKTOPDIRECTORY, profile + "\\Desktop"},
        {CSIDL_PERSONAL, profile + "\\My Documents"},
        {CSIDL_FAVORITES, profile + "\\Favorites"},
        {CSIDL_APPDATA, profile + "\\Application Data"},
        {CSIDL_LOCAL_APPDATA, profile + "\\Local Settings\\Application Data"},
        {CSIDL_CDBURN_AREA, profile + "\\Local Settings\\Application Data\\Microsoft\\CD Burning"},
        {CSIDL_PROGRAM_FILES, "C:\\Program Files"},
        {CSIDL_COMMON_DOCUMENTS, "C:\\Documents and Settings\\All Users\\Documents"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Special(c.csidl), c.path) << c.csidl;
        auto host = platform::ResolvePath(platform::ToUtf16(c.path).c_str());
        ASSERT_TRUE(host.has_value());
        EXPECT_TRUE(fs::is_directory(*host)) << c.path;
        // rfind with position 0 only matches at the start, so this checks that the host path
        // begins with drive_c.
        EXPECT_EQ(host->string().rfind((testsupport::Prefix() / "drive_c").string(), 0), 0u) << host->string();
    }
    // A CSIDL value with no mapped folder fails.
    EXPECT_EQ(Special(0x7F), "(failed)");
}

TEST(SpecialFolders, MissingFolderIsCreatedOnlyWhenAsked)
{
    WCHAR path[MAX_PATH];
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_APPDATA, FALSE));
    auto host = platform::ResolvePath(path);
    // The folder is removed on the host, so the next call without create must fail.
    fs::remove_all(*host);
    EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_APPDATA, FALSE));
    EXPECT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_APPDATA, TRUE));
    EXPECT_TRUE(fs::is_directory(*host));
}

TEST(SpecialFolders, UserNameComesFromTheEnvironment)
{
    // The user name is read from the environment on the call; unsetting it at once lets other
    // tests see the default profile "User".
    setenv("BRIMVALE_USER", "Marta", 1);
    std::string personal = Special(CSIDL_PERSONAL);
    unsetenv("BRIMVALE_USER");
    EXPECT_EQ(personal, "C:\\Documents and Settings\\Marta\\My Documents");
    // Asking for the folder also made it on the host under the new profile name.
    EXPECT_TRUE(fs::is_directory(testsupport::Prefix() / "drive_c" / "Documents and Settings" / "Marta" / "My Documents"));
}

// A buffer one character short gets nothing and learns the size it needs.
TEST(SystemFolder, IsOnDriveCAndNeedsRoomForItsTerminator)
{
    // expected is 19 characters. A 19-character buffer has no room for the terminator, so the call
    // returns 20 and leaves "x" in place. A 20-character buffer returns 19 and holds the path.
    const std::u16string expected = u"C:\\WINDOWS\\system32";
    const auto length = static_cast<UINT>(expected.size());
    WCHAR path[MAX_PATH] = {u'x', 0};
    EXPECT_EQ(GetSystemDirectoryW(path, length), length + 1);
    EXPECT_EQ(path[0], u'x');
    EXPECT_EQ(GetSystemDirectoryW(path, length + 1), length);
    EXPECT_EQ(std::u16string(path), expected);
}

TEST(ModulePath, ExecutableLivesInTheProgramFolder)
{
    WCHAR path[MAX_PATH];
    // The returned length excludes the terminator, as WideLength confirms.
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    EXPECT_EQ(Narrow(path), "C:\\Program Files\\Brimvale Backup Pro\\BrimvaleBackup.exe");
    EXPECT_EQ(length, platform::WideLength(path));
    EXPECT_TRUE(fs::is_directory(testsupport::Prefix() / "drive_c" / "Program Files" / "Brimvale Backup Pro"));

    WCHAR shortBuffer[8];
    // An 8-character buffer returns 8, sets ERROR_INSUFFICIENT_BUFFER and holds the first 7
    // characters plus a terminator.
    EXPECT_EQ(GetModuleFileNameW(nullptr, shortBuffer, 8), 8u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(Narrow(shortBuffer), "C:\\Prog");
}

// The shortcuts installed beside the program reach its folder; other files stay, and a shortcut
// the folder already has is kept as it is.
TEST(ModulePath, InstalledShortcutsAreCopiedIntoTheProgramFolder)
{
    auto installed = testsupport::ScratchFolder("installed");
    auto program = testsupport::ScratchFolder("program");
    testsupport::WriteFile(installed / "Product.url", "[InternetShortcut]\r\nURL=https://a.example/\r\n");
    testsupport::WriteFile(installed / "Mail.url", "[InternetShortcut]\r\nURL=mailto:b@example.invalid\r\n");
    // Only shortcut files are copied; this other file must not reach the program folder.
    testsupport::WriteFile(installed / "tests_files", "program");
    testsupport::WriteFile(program / "Mail.url", "the user's own");
    platform::CopyInstalledProgramFiles(installed, program);
    EXPECT_EQ(testsupport::ReadFile(program / "Product.url"), "[InternetShortcut]\r\nURL=https://a.example/\r\n");
    EXPECT_EQ(testsupport::ReadFile(program / "Mail.url"), "the user's own");
    EXPECT_FALSE(fs::exists(program / "tests_files"));
    platform::CopyInstalledProgramFiles(installed / "missing", program); // nothing installed: nothing happens
}

TEST(TempFiles, TemporaryNamesAreUniqueAndCreated)
{
    WCHAR folder[MAX_PATH];
    DWORD length = GetTempPathW(MAX_PATH, folder);
    EXPECT_EQ(Narrow(folder), "C:\\Documents and Settings\\User\\Local Settings\\Temp\\");
    EXPECT_EQ(length, platform::WideLength(folder));
    // Too small a buffer returns the size needed including the terminator, one more than the
    // length.
    EXPECT_EQ(GetTempPathW(3, folder), length + 1);

    WCHAR first[MAX_PATH], second[MAX_PATH];
    // The folder may be given with or without a trailing separator; only the first three letters
    // of the prefix are used, so both names start with "bkp".
    UINT a = GetTempFileNameW(u"C:\\Documents and Settings\\User\\Local Settings\\Temp", u"bkp_extra", 0, first);
    UINT b = GetTempFileNameW(u"C:\\Documents and Settings\\User\\Local Settings\\Temp\\", u"bkp", 0, second);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(Narrow(first), Narrow(second));
    for (const WCHAR* name : {first, second}) {
        std::string text = Narrow(name);
        EXPECT_EQ(text.rfind("C:\\Documents and Settings\\User\\Local Settings\\Temp\\bkp", 0), 0u) << text;
        EXPECT_EQ(text.substr(text.size() - 4), ".tmp");
        // With unique 0, the call creates the file as well as naming it.
        EXPECT_TRUE(fs::exists(*platform::ResolvePath(name))) << text;
    }
    WCHAR given[MAX_PATH];
    // A given unique number is written as four hex digits (x02AB) and returned; no file is
    // created.
    EXPECT_EQ(GetTempFileNameW(u"C:\\", u"x", 0x2AB, given), 0x2ABu);
    EXPECT_EQ(Narrow(given), "C:\\x02AB.tmp");
    EXPECT_FALSE(fs::exists(*platform::ResolvePath(given)));
    // A folder that does not exist gives 0 and ERROR_DIRECTORY.
    EXPECT_EQ(GetTempFileNameW(u"C:\\no such folder", u"x", 0, given), 0u);
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
}

TEST(FullPathName, FoldsDotsAndSeparators)
{
    struct Case {
        const char16_t* in;
        std::string out;
        std::string filePart;
    } cases[] = {
        {u"C:\\a\\.\\b\\..\\c.txt", "C:\\a\\c.txt", "c.txt"},
        {u"c:/x/y/", "C:\\x\\y\\", ""},
        {u"D:\\..\\..\\name. ", "D:\\name", "name"},
        {u"\\\\server\\share\\dir\\..\\f", "\\\\server\\share\\f", "f"},
        {u"C:\\", "C:\\", ""},
    };
    // Each case shows one rule. The drive letter becomes upper case. "." and ".." are folded, and
    // ".." stops at the root. Trailing dots and spaces are dropped. filePart stays empty when the
    // path ends in a separator.
    for (const auto& c : cases) {
        WCHAR buffer[MAX_PATH];
        WCHAR* filePart = nullptr;
        DWORD length = GetFullPathNameW(c.in, MAX_PATH, buffer, &filePart);
        EXPECT_EQ(Narrow(buffer), c.out);
        EXPECT_EQ(length, c.out.size());
        EXPECT_EQ(filePart ? Narrow(filePart) : "", c.filePart) << c.out;
    }
    WCHAR tiny[4];
    // "C:\abc\def" has 10 characters, so the 4-character buffer gets nothing and the call returns
    // 11, the size needed with its terminator.
    EXPECT_EQ(GetFullPathNameW(u"C:\\abc\\def", 4, tiny, nullptr), 11u);
}

TEST(Drives, TypesLabelsAndTheDriveList)
{
    auto usb = testsupport::ScratchFolder("usb");
    auto cd = testsupport::ScratchFolder("cd");
    // A lowercase letter is accepted and answers as E:.
    ASSERT_TRUE(platform::AddDrive(u'e', usb, DRIVE_REMOVABLE, u"STICK"));
    ASSERT_TRUE(platform::AddDrive(u'R', cd, DRIVE_CDROM, u"Audio CD"));
    ASSERT_TRUE(platform::AddDrive(u'N', testsupport::ScratchFolder("net"), DRIVE_REMOTE, u""));
    ASSERT_TRUE(platform::AddShare(u"\\\\srv\\docs", testsupport::ScratchFolder("docs")));
    // Drive C is already mapped and cannot be added again.
    EXPECT_FALSE(platform::AddDrive(u'C', usb, DRIVE_REMOVABLE, u"no"));
    struct Case {
        const char16_t* root;
        UINT type;
    } cases[] = {
        {u"C:\\", DRIVE_FIXED}, {u"c:", DRIVE_FIXED},    {u"Z:\\", DRIVE_FIXED},        {u"E:\\", DRIVE_REMOVABLE},
        {u"r:", DRIVE_CDROM},   {u"N:\\", DRIVE_REMOTE}, {u"Q:\\", DRIVE_NO_ROOT_DIR}, {u"\\\\srv\\docs\\", DRIVE_REMOTE},
        {u"\\\\srv\\none\\", DRIVE_NO_ROOT_DIR},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDriveTypeW(c.root), c.type) << Narrow(c.root);

    WCHAR label[64], fileSystem[16];
    DWORD serial = 0;
    ASSERT_TRUE(GetVolumeInformationW(u"E:\\", label, 64, &serial, nullptr, nullptr, fileSystem, 16));
    EXPECT_EQ(Narrow(label), "STICK");
    // Drive C has an empty label, and null output pointers with zero sizes are accepted.
    ASSERT_TRUE(GetVolumeInformationW(u"C:\\", label, 64, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(Narrow(label), "");
    EXPECT_FALSE(GetVolumeInformationW(u"Q:\\", label, 64, nullptr, nullptr, nullptr, nullptr, 0));
    // Once the CD's host folder is gone, the drive answers ERROR_NOT_READY.
    fs::remove_all(cd);
    EXPECT_FALSE(GetVolumeInformationW(u"R:\\", label, 64, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_NOT_READY);

    WCHAR list[64];
    DWORD length = GetLogicalDriveStringsW(64, list);
    // Letters come sorted, each as "X:\" plus a NUL. Five drives make 20 characters, and the
    // returned length excludes the final NUL. D is not mounted in this test.
    EXPECT_EQ(std::u16string(list, length), std::u16string(u"C:\\\0E:\\\0N:\\\0R:\\\0Z:\\\0", 20));

    ULARGE_INTEGER free{}, total{}, totalFree{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(u"E:\\", &free, &total, &totalFree));
    EXPECT_GT(total.QuadPart, 0u);
    // Free space can never exceed the total.
    EXPECT_LE(free.QuadPart, total.QuadPart);
}

} // namespace
