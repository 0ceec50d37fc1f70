/*
 * Checks the parser that turns a text/uri-list into program paths. The tests cover which lines it
 * keeps, how it decodes them, and which drive letter a local file gets. Files outside any drive
 * folder come out on Z:, and files under a folder added as a drive get that drive's letter. A
 * large list must be read in full.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/UriList.h"
#include "platform/files/DriveTable.h"
#include "tests/support/TestSupport.h"

using namespace std::string_literals;

TEST(UriList, KeepsLocalFilesAndSkipsTheRest)
{
    // Each case pairs a raw list with the paths expected from it, in list order; an empty vector
    // means every line is dropped.
    struct Case {
        const char* name;
        std::string list;
        std::vector<std::u16string> paths;
    };
    // The raw-zero row uses a std::string literal, so the embedded zero byte stays in the list
    // instead of ending it. Only the line holding the zero is dropped.
    const Case cases[] = {
        {"lines end with CRLF", "file:///tmp/a.txt\r\nfile:///tmp/b.txt\r\n", {u"Z:\\tmp\\a.txt", u"Z:\\tmp\\b.txt"}},
        {"a last line without an end, bare LF", "file:///tmp/a\nfile:///tmp/b", {u"Z:\\tmp\\a", u"Z:\\tmp\\b"}},
        {"comments and blank lines", "# from the file manager\r\n\r\nfile:///srv/x\r\n", {u"Z:\\srv\\x"}},
        {"hosts: empty, localhost, ours, another", "file://localhost/a\r\nfile://OurHost/b\r\nfile://elsewhere/c\r\n",
         {u"Z:\\a", u"Z:\\b"}},
        {"other schemes", "http://example.invalid/x\r\nsmb://server/share/y\r\nfile:/tmp/no-authority\r\nFILE:///tmp/z\r\n", {u"Z:\\tmp\\z"}},
        {"percent-encoded UTF-8", "file:///home/me/My%20Files/%C3%A9t%C3%A9.txt\r\n", {u"Z:\\home\\me\\My Files\\\u00e9t\u00e9.txt"}},
        {"bad escapes", "file:///tmp/%zz\r\nfile:///tmp/%4\r\nfile:///tmp/ok%21\r\n", {u"Z:\\tmp\\ok!"}},
        {"invalid UTF-8 and encoded zeros", "file:///tmp/%C3%28\r\nfile:///tmp/%ED%A0%80\r\nfile:///tmp/a%00b\r\n", {}},
        {"a raw zero in a line", "file:///tmp/a\0b\r\nfile:///tmp/c\r\n"s, {u"Z:\\tmp\\c"}},
        {"dots are resolved", "file:///tmp/x/../y/./z\r\n", {u"Z:\\tmp\\y\\z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::ParseUriList(c.list, "ourhost"), c.paths);
    }
}

TEST(UriList, FilesOnADriveFolderGetThatDrive)
{
    auto data = testsupport::ScratchFolder("data");
    auto elsewhere = testsupport::ScratchFolder("elsewhere");
    ASSERT_TRUE(platform::AddDrive(u'D', data, 3, u"Data"));
    // Paths under the prefix's drive_c folder come out as C: paths, e.g.
    // .../drive_c/Documents/cv.doc becomes C:\Documents\cv.doc; the elsewhere folder, under no
    // drive, keeps its full path through WinPath.
    std::string prefix = "file://" + testsupport::Prefix().string() + "/drive_c/Documents/";
    std::string list = "file://" + data.string() + "/Projects/plan.txt\r\n" + "file://" + data.string() + "\r\n" + prefix
                     + "cv.doc\r\nfile://" + elsewhere.string() + "/x\r\n";
    std::vector<std::u16string> expected{u"D:\\Projects\\plan.txt", u"D:\\", u"C:\\Documents\\cv.doc",
                                         testsupport::WinPath(elsewhere / "x")};
    EXPECT_EQ(platform::ParseUriList(list, ""), expected);
}

TEST(UriList, AHundredThousandEntriesAreRead)
{
    std::string list;
    // Builds 100000 lines, f0 to f99999. Checking the size and the last entry shows that no entry
    // is lost or cut off.
    for (int i = 0; i < 100000; ++i)
        list += "file:///data/f" + std::to_string(i) + "\r\n";
    auto paths = platform::ParseUriList(list, "");
    ASSERT_EQ(paths.size(), 100000u);
    EXPECT_EQ(paths.back(), u"Z:\\data\\f99999");
}
