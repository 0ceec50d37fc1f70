/*
 * Checks the folder search on drive D:. MatchesWindowsMask is tested alone, then FindFirstFileW,
 * FindFirstFileExW, FindNextFileW and FindClose, and the unsorted walk ForEachFolderEntry. List
 * runs a whole search and returns the names, optionally with attributes. The tests pin the listing
 * order: dot entries first, then names by upper-cased UTF-16 units. They also pin the fields each
 * entry carries, how links appear, and the distinct errors for no match, a missing folder and an
 * unmounted drive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "platform/files/CaseFolding.h"
#include "platform/files/FindFiles.h"
#include "platform/files/FolderCalls.h"
#include "platform/files/HostFileInfo.h"
#include "platform/files/FileOperations.h"
#include "platform/files/WildcardMask.h"
#include "tests/files/FileTestSupport.h"

namespace {

using filetests::Narrow;

// Matching ignores case beyond ASCII too, so ÜBER matches über. "*.*" and "backup.*" also match
// names with no dot, and "*." matches only those. Each ? stands for exactly one character, so "a?"
// matches "ab" but neither "a" nor "abc".
TEST(WildcardMask, MatchesWithWindowsRules)
{
    struct Case {
        const char16_t* name;
        const char16_t* mask;
        bool matches;
    } cases[] = {
        {u"readme", u"*", true},
        {u"readme.txt", u"*", true},
        {u"readme", u"*.*", true},
        {u"a.tar.gz", u"*.*", true},
        {u"Report.TXT", u"*.txt", true},
        {u"report.txt", u"R*.T?T", true},
        {u"report.text", u"*.t?t", false},
        {u"a.tar.gz", u"*.gz", true},
        {u"ab", u"a?", true},
        {u"a", u"a?", false},
        {u"abc", u"a?", false},
        {u"README", u"*.", true},
        {u"read.me", u"*.", false},
        {u"backup", u"backup.*", true},
        {u"backup.zip", u"backup.*", true},
        {u"backupzip", u"backup.*", false},
        {u"ÜBER.txt", u"über*", true},
        {u"data2007.zip", u"data*7.zip", true},
        {u"data2007.zip", u"*2008*", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::MatchesWindowsMask(c.name, c.mask), c.matches) << Narrow(c.name) << " ~ " << Narrow(c.mask);
}

// Runs one search to its end and returns the names in order, with their attributes if asked. A
// failed first call returns an empty list and leaves its last error for the caller.
std::vector<std::string> List(const char16_t* pattern, std::vector<DWORD>* attributes = nullptr)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(pattern, &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        names.push_back(Narrow(data.cFileName));
        if (attributes)
            attributes->push_back(data.dwFileAttributes);
    } while (FindNextFileW(find, &data));
    // FindNextFileW ended the loop, so the last error must say the listing ran out rather than
    // failed.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(find));
    return names;
}

TEST(FindFiles, FolderListingsAreSortedByNameWithDotEntriesFirst)
{
    auto d = filetests::MountDriveD();
    testsupport::WriteFile(d / "Data" / "beta.txt", "bb");
    testsupport::WriteFile(d / "Data" / "Alpha.doc", "a");
    testsupport::WriteFile(d / "Data" / "gamma", "");
    std::filesystem::create_directories(d / "Data" / "Sub");

    // The folder name matches in other case, and entries sort ignoring case: Alpha.doc before
    // beta.txt, gamma before Sub.
    EXPECT_EQ(List(u"D:\\data\\*.*"), (std::vector<std::string>{".", "..", "Alpha.doc", "beta.txt", "gamma", "Sub"}));
    EXPECT_EQ(List(u"D:\\Data\\*.TXT"), (std::vector<std::string>{"beta.txt"}));
    // A drive root has no dot entries.
    EXPECT_EQ(List(u"D:\\*"), (std::vector<std::string>{"Data"}));
    // A mask without wildcards finds that one entry, whatever its case.
    EXPECT_EQ(List(u"D:\\Data\\BETA.TXT"), (std::vector<std::string>{"beta.txt"}));
}

// Names that share long beginnings, end where others go on, differ only in case or hold letters
// beyond ASCII still come in the order of their upper-cased UTF-16 units, names equal but for
// case by their host bytes.
TEST(FindFiles, ListingOrderHoldsForNamesThatShareTheirBeginning)
{
    auto d = filetests::MountDriveD();
    std::vector<std::string> names = {"IMG_0001.jpg", "img_0001.JPG", "IMG_0001", "IMG_000", "IMG_0001.jpg.bak",
                                      "IMG_00010.jpg", "IMG_0002.jpg", "IMG_\u00c4.jpg", "IMG_\u00e4b.jpg",
                                      "IMG_\u03a9.jpg", "IMG_\u4e00.jpg", "IMG_A", "IMG_a", "IMG_", "IMG_ 1",
                                      "IMG_~", "IMG_0001.jpG"};
    // Adds IMG_1000.jpg, IMG_993.jpg and so on down to IMG_727.jpg, made in falling order. By name
    // IMG_1000.jpg comes first, since 1 sorts before 7.
    for (int i = 0; i < 40; ++i)
        names.push_back("IMG_" + std::to_string(1000 - i * 7) + ".jpg");
    for (const auto& name : names)
        testsupport::WriteFile(d / "Photos" / name, "");
    // The sort key upper-cases each UTF-16 unit on its own with platform::UpperCaseOf.
    auto key = [](const std::string& name) {
        std::u16string upper = platform::ToUtf16(name);
        for (auto& c : upper)
            c = platform::UpperCaseOf(c);
        return upper;
    };
    std::vector<std::string> expected = names;
    std::sort(expected.begin(), expected.end(), [&](const std::string& a, const std::string& b) {
        auto ka = key(a), kb = key(b);
        return ka != kb ? ka < kb : a < b;
    });
    // Photos is not a drive root, so its listing starts with the dot entries.
    expected.insert(expected.begin(), {".", ".."});
    EXPECT_EQ(List(u"D:\\Photos\\*"), expected);
}

TEST(FindFiles, EntriesCarrySizesTimesAndAttributes)
{
    auto d = filetests::MountDriveD();
    testsupport::WriteFile(d / "f.bin", std::string(70000, 'x'));
    // Sets the host write time to the test's start, so the entry's FILETIME must equal
    // TestStartTicks.
    std::filesystem::last_write_time(d / "f.bin", std::filesystem::file_time_type::clock::from_sys(
                                                      std::chrono::sys_seconds(std::chrono::seconds(testsupport::TestStartUnixSeconds))));
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(u"D:\\f.bin", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    // 70000 bytes fit in the low half, so the high half is 0.
    EXPECT_EQ(data.nFileSizeLow, 70000u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(filetests::Ticks(data.ftLastWriteTime), testsupport::TestStartTicks());
    // Creation time is reported as the last write time, and no short name is given.
    EXPECT_EQ(filetests::Ticks(data.ftCreationTime), testsupport::TestStartTicks());
    EXPECT_EQ(data.cAlternateFileName[0], 0);
    FindClose(find);
}

TEST(FindFiles, MissingEntriesAndFoldersFailDistinctly)
{
    auto d = filetests::MountDriveD();
    testsupport::WriteFile(d / "only.txt", "x");
    WIN32_FIND_DATAW data;
    // No match in an existing folder gives ERROR_FILE_NOT_FOUND. A missing folder, or a drive
    // letter this test does not mount, gives ERROR_PATH_NOT_FOUND.
    EXPECT_EQ(FindFirstFileW(u"D:\\*.doc", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FindFirstFileW(u"D:\\nothing\\*.*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(FindFirstFileW(u"Q:\\*.*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(FindFiles, SymbolicLinksAreReparsePointsThatRemovalNeverFollows)
{
    auto d = filetests::MountDriveD();
    testsupport::WriteFile(d / "real" / "keep.txt", "k");
    testsupport::WriteFile(d / "file.txt", "f");
    std::filesystem::create_directories(d / "tree");
    std::filesystem::create_directory_symlink(d / "real", d / "tree" / "linkdir");
    std::filesystem::create_symlink(d / "file.txt", d / "tree" / "linkfile");

    std::vector<DWORD> attributes;
    auto names = List(u"D:\\tree\\*", &attributes);
    ASSERT_EQ(names, (std::vector<std::string>{".", "..", "linkdir", "linkfile"}));
    // A link to a folder is both a reparse point and a directory; a link to a file is a reparse
    // point only, without ARCHIVE.
    EXPECT_EQ(attributes[2], FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(attributes[3], FILE_ATTRIBUTE_REPARSE_POINT);

    // Removing the links takes away the links alone. keep.txt and file.txt remain, and tree is
    // then empty enough to remove.
    EXPECT_TRUE(RemoveDirectoryW(u"D:\\tree\\linkdir"));
    EXPECT_TRUE(DeleteFileW(u"D:\\tree\\linkfile"));
    EXPECT_TRUE(std::filesystem::exists(d / "real" / "keep.txt"));
    EXPECT_TRUE(std::filesystem::exists(d / "file.txt"));
    EXPECT_TRUE(RemoveDirectoryW(u"D:\\tree"));
}

// The folders-only hint may leave files out, but never a folder, a link to a folder, or the
// attributes of what it lists.
TEST(FindFiles, FoldersOnlySearchKeepsEveryFolder)
{
    auto d = filetests::MountDriveD();
    testsupport::WriteFile(d / "tree" / "a.txt", "a");
    testsupport::WriteFile(d / "tree" / "Sub" / "inner.txt", "i");
    std::filesystem::create_directories(d / "tree" / "empty");
    std::filesystem::create_directory_symlink(d / "tree" / "Sub", d / "tree" / "link");
    WIN32_FIND_DATAW data;
    // FindExSearchLimitToDirectories is only a hint: a.txt may still come back, but every folder
    // and the link to Sub must.
    HANDLE find = FindFirstFileExW(u"D:\\tree\\*.*", FindExInfoBasic, &data, FindExSearchLimitToDirectories, nullptr, 0);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    std::vector<std::string> folders;
    do {
        bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (folder)
            folders.push_back(Narrow(data.cFileName));
        else
            EXPECT_EQ(Narrow(data.cFileName), "a.txt");
    } while (FindNextFileW(find, &data));
    FindClose(find);
    // Folders keep the usual case-blind order: empty, link, Sub.
    EXPECT_EQ(folders, (std::vector<std::string>{".", "..", "empty", "link", "Sub"}));
    // A non-null search filter is refused with ERROR_INVALID_PARAMETER.
    EXPECT_EQ(FindFirstFileExW(u"D:\\tree\\*.*", FindExInfoStandard, &data, FindExSearchNameMatch, &data, 0),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// The unsorted walk of a folder reports what a search does of each entry, "." and ".." aside,
// whatever the name's case, script or kind; a folder that is not there fails as a search fails.
TEST(FindFiles, UnsortedWalkReportsWhatTheSearchReports)
{
    auto d = filetests::MountDriveD();
    testsupport::WriteFile(d / "Tree" / "plain.txt", std::string(70000, 'x'));
    testsupport::WriteFile(d / "Tree" / ".hidden", "h");
    testsupport::WriteFile(d / "Tree" / "Über größe.doc", "u");
    testsupport::WriteFile(d / "Tree" / "Sub" / "inner.txt", "i");
    std::filesystem::create_directory_symlink(d / "Tree" / "Sub", d / "Tree" / "linkdir");
    std::filesystem::create_symlink(d / "Tree" / "plain.txt", d / "Tree" / "linkfile");
    // Seven entries in all: three files, a folder, and links to a folder, to a file and to
    // nothing.
    std::filesystem::create_symlink(d / "Tree" / "gone", d / "Tree" / "dangling");
    // Taking away the owner write bit makes .hidden read-only as well as hidden.
    std::filesystem::permissions(d / "Tree" / ".hidden", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);

    using Seen = std::tuple<std::string, DWORD, std::uint64_t, std::int64_t>;
    std::vector<Seen> searched, walked;
    WIN32_FIND_DATAW data;
    // Searching tree reaches the folder made as Tree.
    HANDLE find = FindFirstFileW(u"D:\\tree\\*.*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
        std::string name = Narrow(data.cFileName);
        if (name != "." && name != "..")
            searched.emplace_back(name, data.dwFileAttributes,
                                  std::uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow, filetests::Ticks(data.ftLastWriteTime));
    } while (FindNextFileW(find, &data));
    FindClose(find);
    // The walk hands each name as a narrow string_view, which passes through ToUtf16 and Narrow to
    // compare with the search's names.
    EXPECT_TRUE(platform::ForEachFolderEntry(u"D:\\tree\\", [&](std::string_view name, const platform::HostFileInfo& info) {
        walked.emplace_back(Narrow(platform::ToUtf16(name)), info.attributes, info.size,
                            filetests::Ticks(info.lastWriteTime));
    }));
    // The walk follows no set order, so both lists are sorted before comparing.
    std::sort(searched.begin(), searched.end());
    std::sort(walked.begin(), walked.end());
    EXPECT_EQ(searched.size(), 7u);
    EXPECT_EQ(walked, searched);

    // A missing folder returns false without calling back and sets ERROR_PATH_NOT_FOUND, as
    // FindFirstFileW does.
    EXPECT_FALSE(platform::ForEachFolderEntry(u"D:\\nothing\\", [](std::string_view, const platform::HostFileInfo&) {
        ADD_FAILURE() << "an entry of a folder that is not there";
    }));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

} // namespace
