/*
 * Builds one small file tree and moves it through archives in both directions. Info-ZIP's zip,
 * 7-Zip and Python's zipfile pack the tree through shell commands, and CZipReader must extract
 * every file to the same bytes. ZipFileList writes its own archive of the tree, and 7z, unzip and
 * Python must test or read it back to the same bytes. SetUp writes the tree before each test, and
 * every helper works from the `tree` field. The external tools must be on the path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/ZipFileList.h"
#include "engine/ZipReader.h"
#include "tests/zip/ZipTestSupport.h"

namespace fs = std::filesystem;
using ziptest::Quote;
using ziptest::WinPath;

namespace {

// A small tree with the sizes that matter to the readers' buffers.
std::map<std::string, std::string> TreeContents()
{
    // A new map is built on each call, so indexing the returned temporary is fine. The entries are
    // an empty file, a one-byte file, text one byte past three times 0x5000, random bytes three
    // bytes past 0x10000 (which barely compress), and 200000 bytes of text.
    return {
        {"top.txt", ziptest::TextBytes(3 * 0x5000 + 1, 1)},
        {"empty.dat", ""},
        {"sub/random.bin", ziptest::RandomBytes(0x10000 + 3, 2)},
        {"sub/deeper/one.txt", "1"},
        {"sub/deeper/text.txt", ziptest::TextBytes(200000, 3)},
    };
}

class ZipInterop : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree = testsupport::ScratchFolder("tree");
        for (const auto& [name, content] : TreeContents())
            testsupport::WriteFile(tree / name, content);
    }

    // Extracts every entry of an archive made by another tool with our reader and compares.
    void ExpectOurReaderExtracts(const fs::path& archive, const char16_t* password, const std::string& prefix)
    {
        // Reads entries in archive order: GotoFirstFile and GotoNextFile move the reader,
        // GetFileInfo describes the current entry, and UnzipCurrentFile writes it below `out`.
        fs::path out = testsupport::ScratchFolder("out");
        CZipReader reader(WinPath(archive).c_str());
        ASSERT_GT(reader.GetFileCount(), 0) << archive;
        int files = 0;
        for (bool more = reader.GotoFirstFile(); more; more = reader.GotoNextFile()) {
            ZipEntryInfo info;
            ASSERT_TRUE(reader.GetFileInfo(info));
            ASSERT_TRUE(reader.UnzipCurrentFile(WinPath(out).c_str(), false, password)) << archive << ": " << info.name;
            // Only file entries count, because zip -r also records folder entries. The total must
            // equal the five files of the tree.
            files += info.isFolder ? 0 : 1;
        }
        EXPECT_EQ(files, static_cast<int>(TreeContents().size())) << archive;
        // The other tools ran inside the tree with ".", so `prefix` is empty and each file lands
        // straight under `out`.
        for (const auto& [name, content] : TreeContents())
            EXPECT_EQ(testsupport::ReadFile(out / prefix / name), content) << archive << ": " << name;
    }

    fs::path WriteOurArchive(const char16_t* password, int level)
    {
        ZipFileList list;
        // Only "sub" gets a folder entry, written with a trailing backslash; "sub/deeper" gets
        // none.
        list.Add((WinPath(tree / "sub") + u"\\").c_str(), u"Data\\sub\\", 0);
        for (const auto& [name, content] : TreeContents()) {
            std::u16string entry = u"Data\\";
            // "sub/deeper/one.txt" becomes "Data\sub\deeper\one.txt": our entry names use
            // backslash separators.
            for (char c : name)
                entry += c == '/' ? u'\\' : static_cast<char16_t>(c);
            list.Add(WinPath(tree / name).c_str(), entry.c_str(), 0);
        }
        fs::path archive = testsupport::ScratchFolder("ours") / "ours.zip";
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions that
        // return void.
        EXPECT_TRUE(list.AddFilesToZip(WinPath(archive).c_str(), level, password));
        return archive;
    }

    fs::path tree;
};

TEST_F(ZipInterop, ReadsArchivesOfInfoZip)
{
    fs::path made = testsupport::ScratchFolder("made");
    std::string out;
    // Three archives: deflated at level 6 without a password, level 9 encrypted, and stored (-0)
    // encrypted. The && chain stops at the first failing command and returns its status.
    ASSERT_EQ(testsupport::RunCommand("cd " + Quote(tree) + " && zip -q -r -6 " + Quote(made / "plain.zip") + " . && zip -q -r -9 -P 'pa ss' " +
                                          Quote(made / "secret.zip") + " . && zip -q -r -0 -P pw " + Quote(made / "stored.zip") + " .",
                                      &out),
              0)
        << out;
    ExpectOurReaderExtracts(made / "plain.zip", nullptr, "");
    ExpectOurReaderExtracts(made / "secret.zip", u"pa ss", "");
    ExpectOurReaderExtracts(made / "stored.zip", u"pw", "");
}

// Written from a pipe, Info-ZIP cannot know the CRC first: it sets the data-descriptor flag and
// checks the password against the time instead.
TEST_F(ZipInterop, ReadsStreamedEncryptedEntries)
{
    fs::path made = testsupport::ScratchFolder("made");
    std::string out;
    // Reading from standard input ("-"), zip names the entry "-", which is why the extracted file
    // is `target / "-"`.
    ASSERT_EQ(testsupport::RunCommand("cat " + Quote(tree / "sub/deeper/text.txt") + " | zip -q -P pw " + Quote(made / "streamed.zip") + " -", &out), 0)
        << out;
    CZipReader reader(WinPath(made / "streamed.zip").c_str());
    ASSERT_TRUE(reader.GotoFirstFile());
    ZipEntryInfo info;
    ASSERT_TRUE(reader.GetFileInfo(info));
    EXPECT_TRUE(info.flags & 8);
    fs::path target = testsupport::ScratchFolder("out");
    ASSERT_TRUE(reader.UnzipCurrentFile(WinPath(target).c_str(), false, u"pw"));
    EXPECT_EQ(testsupport::ReadFile(target / "-"), TreeContents()["sub/deeper/text.txt"]);
    // A password that differs from the right one only in the case of one letter must make the
    // extraction fail.
    EXPECT_FALSE(reader.UnzipCurrentFile(WinPath(target).c_str(), false, u"pW"));
}

TEST_F(ZipInterop, ReadsArchivesOf7Zip)
{
    fs::path made = testsupport::ScratchFolder("made");
    std::string out;
    // -mem=ZipCrypto picks the traditional cipher rather than AES. 7z's standard output goes to
    // /dev/null.
    ASSERT_EQ(testsupport::RunCommand("cd " + Quote(tree) + " && 7z a -bd -tzip -mx=9 " + Quote(made / "plain.zip") + " . >/dev/null && 7z a -bd -tzip -mem=ZipCrypto -p'p w' " +
                                          Quote(made / "secret.zip") + " . >/dev/null",
                                      &out),
              0)
        << out;
    ExpectOurReaderExtracts(made / "plain.zip", nullptr, "");
    ExpectOurReaderExtracts(made / "secret.zip", u"p w", "");
}

TEST_F(ZipInterop, ReadsArchivesOfPythonZipfile)
{
    fs::path made = testsupport::ScratchFolder("made");
    std::string out;
    // The script stores only files, under names relative to the tree root, once deflated and once
    // stored; it writes no folder entries.
    std::string script = "import os, zipfile\n"
                         "root = \"" + tree.string() + "\"\n"
                         "for name, method in ((\"deflated.zip\", zipfile.ZIP_DEFLATED), (\"stored.zip\", zipfile.ZIP_STORED)):\n"
                         "    with zipfile.ZipFile(\"" + made.string() + "/\" + name, \"w\", method) as z:\n"
                         "        for folder, dirs, files in os.walk(root):\n"
                         "            for f in files:\n"
                         "                path = os.path.join(folder, f)\n"
                         "                z.write(path, os.path.relpath(path, root))\n";
    ASSERT_EQ(ziptest::Python(script, &out), 0) << out;
    ExpectOurReaderExtracts(made / "deflated.zip", nullptr, "");
    ExpectOurReaderExtracts(made / "stored.zip", nullptr, "");
}

// Python flags names outside ASCII as UTF-8 (bit 11): they are read as UTF-8, whatever code page
// could or could not hold them.
TEST_F(ZipInterop, ReadsUtf8FlaggedNames)
{
    fs::path made = testsupport::ScratchFolder("made");
    std::string out;
    // The two names hold characters outside ASCII, which makes zipfile set bit 11 (0x800) on those
    // entries.
    ASSERT_EQ(ziptest::Python("import zipfile\n"
                              "with zipfile.ZipFile(\"" + (made / "utf8.zip").string() + "\", \"w\") as z:\n"
                              "    z.writestr(\"Donn\u00e9es/caf\u00e9.txt\", b\"caf\")\n"
                              "    z.writestr(\"\u65e5\u672c/\u540d\u524d.txt\", b\"jp\")\n",
                              &out),
              0)
        << out;
    CZipReader reader(WinPath(made / "utf8.zip").c_str());
    ASSERT_TRUE(reader.GotoFirstFile());
    ZipEntryInfo info;
    ASSERT_TRUE(reader.GetFileInfo(info));
    EXPECT_TRUE(info.flags & 0x800);
    // The reader hands back the name as UTF-8 bytes, with '/' turned into '\'.
    EXPECT_STREQ(info.name, "Donn\u00e9es\\caf\u00e9.txt");
    EXPECT_EQ(ZipEntryWideName(info), u"Donn\u00e9es\\caf\u00e9.txt");
    fs::path target = testsupport::ScratchFolder("out");
    ASSERT_TRUE(reader.UnzipCurrentFile(WinPath(target).c_str(), false, nullptr));
    ASSERT_TRUE(reader.GotoNextFile());
    ASSERT_TRUE(reader.GetFileInfo(info));
    EXPECT_EQ(ZipEntryWideName(info), u"\u65e5\u672c\\\u540d\u524d.txt");
    ASSERT_TRUE(reader.UnzipCurrentFile(WinPath(target).c_str(), false, nullptr));
    EXPECT_EQ(testsupport::ReadFile(target / "Donn\u00e9es" / "caf\u00e9.txt"), "caf");
    EXPECT_EQ(testsupport::ReadFile(target / "\u65e5\u672c" / "\u540d\u524d.txt"), "jp");
    // Closed before a second reader opens the same file.
    reader.Close();
    // The extension filter reads the names the same way.
    CZipReader again(WinPath(made / "utf8.zip").c_str());
    // The filter "TXT" finds an entry although the names end in lowercase ".txt".
    ASSERT_TRUE(again.GotoFirstFile(u"TXT"));
}

// Our archives, plain and encrypted, pass 7-Zip's and Info-ZIP's tests and extract to the same
// bytes with unzip and with Python's zipfile.
TEST_F(ZipInterop, OurArchivesAreReadByUnzip7ZipAndPython)
{
    // The empty password writes the archive without encryption.
    for (const char16_t* password : {u"", u"Se cret!"}) {
        fs::path archive = WriteOurArchive(password, 6);
        std::string pw = *password ? "Se cret!" : "";
        std::string out;
        EXPECT_EQ(testsupport::RunCommand("7z t -bd -p'" + pw + "' " + Quote(archive), &out), 0) << out;
        fs::path unzipped = testsupport::ScratchFolder("unzipped");
        // unzip exits with 1 (a warning) for the '\' separators, which it then honours.
        EXPECT_LE(testsupport::RunCommand("unzip -q " + (pw.empty() ? std::string() : "-P '" + pw + "' ") + Quote(archive) + " -d " + Quote(unzipped), &out), 1)
            << out;
        for (const auto& [name, content] : TreeContents())
            EXPECT_EQ(testsupport::ReadFile(unzipped / "Data" / name), content) << name;
        EXPECT_TRUE(fs::is_directory(unzipped / "Data" / "sub"));

        // Prints "name hash" for each file entry. Folder entries are skipped by their trailing
        // backslash, since our names keep '\' as the separator.
        std::string script = "import zipfile, hashlib\n"
                             "z = zipfile.ZipFile(\"" + archive.string() + "\")\n"
                             "pwd = " + (pw.empty() ? std::string("None") : "b\"" + pw + "\"") + "\n"
                             "for i in z.infolist():\n"
                             "    if not i.filename.endswith(\"\\\\\"):\n"
                             "        print(i.filename, hashlib.sha256(z.read(i, pwd=pwd)).hexdigest())\n";
        std::string python;
        ASSERT_EQ(ziptest::Python(script, &python), 0) << python;
        std::string expected;
        // The map's sorted order is the order WriteOurArchive added the files, after the one
        // folder entry, so the expected lines follow the archive's order.
        for (const auto& [name, content] : TreeContents()) {
            std::string hash;
            // Each content is hashed by writing it to a scratch file inside `unzipped`, after the
            // extracted files have been checked.
            testsupport::WriteFile(unzipped / "hash-me", content);
            // The line end of each expected row comes from the captured output of cut, as print
            // ends each of its lines.
            testsupport::RunCommand("sha256sum " + Quote(unzipped / "hash-me") + " | cut -d' ' -f1", &hash);
            std::string entry = "Data\\" + name;
            for (char& c : entry)
                c = c == '/' ? '\\' : c;
            expected += entry + " " + hash;
        }
        EXPECT_EQ(python, expected);
    }
}

} // namespace
