/*
 * Checks how the registry editor, started through ShellExecuteW with the /e switch, writes a key
 * tree to a .reg file. BuildGoldenTree fills HKCU\Software\Golden with awkward values and subkeys,
 * and goldenText holds the exact export expected; Utf16File turns it into file bytes before the
 * byte-for-byte comparison. The other tests cover abbreviated and differently cased key names,
 * failure on a missing key or unknown root, and the forms in which the editor program itself can
 * be named. Each start is judged by the ShellExecuteW rule that a result above 32 means success.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/com/ShellExecute.h"
#include "platform/registry/Registry.h"
#include "tests/registry/RegistryTestUtil.h"
#include "tests/support/TestSupport.h"

using namespace registrytest;

namespace {

// Show command handed to ShellExecuteW; the tests only forward it.
constexpr INT SW_SHOWNORMAL = 1;

// Starts regedit.exe with the open verb and the given switches, returning the ShellExecuteW result
// as an integer so tests can compare it with 32 or an SE_ERR code.
INT_PTR RunEditor(const std::u16string& parameters)
{
    return reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, u"open", u"regedit.exe", parameters.c_str(), nullptr, SW_SHOWNORMAL));
}

// One value of every type, a hex list long enough to wrap, a name too long for its first line,
// and subkeys in an order that differs from their creation.
void BuildGoldenTree()
{
    Key golden(HKEY_CURRENT_USER, u"Software\\Golden");
    ASSERT_EQ(golden.result, ERROR_SUCCESS);
    std::vector<BYTE> counting;
    for (int i = 0; i < 60; ++i)
        counting.push_back(static_cast<BYTE>(i));
    ASSERT_EQ(SetBytes(golden, u"Binary", REG_BINARY, counting), ERROR_SUCCESS);
    ASSERT_EQ(SetString(golden, nullptr, u"Default \"quoted\" C:\\path"), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(golden, u"Dword", 0x0012abcd), ERROR_SUCCESS);
    ASSERT_EQ(SetBytes(golden, u"Empty", REG_BINARY, {}), ERROR_SUCCESS);
    ASSERT_EQ(SetString(golden, u"Multi", std::u16string_view(u"one\0two\0", 8), REG_MULTI_SZ), ERROR_SUCCESS);
    // A 70-character name: the quoted name and =hex: already take 77 columns, so only one byte
    // fits before the line wraps.
    ASSERT_EQ(SetBytes(golden, std::u16string(70, u'N').c_str(), REG_BINARY, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
              ERROR_SUCCESS);
    ASSERT_EQ(SetBytes(golden, u"None", REG_NONE, {}), ERROR_SUCCESS);
    ASSERT_EQ(SetString(golden, u"Path", u"%SystemRoot%\\system32", REG_EXPAND_SZ), ERROR_SUCCESS);
    ASSERT_EQ(SetBytes(golden, u"Qword", REG_QWORD, {8, 7, 6, 5, 4, 3, 2, 1}), ERROR_SUCCESS);
    // 0x100 is no named type, so the export can only write it as hex(100).
    ASSERT_EQ(SetBytes(golden, u"Raw", 0x100, {1, 2}), ERROR_SUCCESS);
    // Two bytes under REG_DWORD are not a full dword, so the expected text shows hex(4) instead of
    // dword:.
    ASSERT_EQ(SetBytes(golden, u"Short", REG_DWORD, {1, 2}), ERROR_SUCCESS);
    // REG_SZ data without a terminator is expected as hex(1) rather than as a quoted string.
    ASSERT_EQ(SetBytes(golden, u"Unterminated", REG_SZ, Utf16Bytes(u"ab")), ERROR_SUCCESS);
    ASSERT_EQ(SetString(golden, u"Text", u"a \"b\" \\c\\"), ERROR_SUCCESS);
    Key sub(golden, u"Sub");
    ASSERT_EQ(SetDword(sub, u"x", 1), ERROR_SUCCESS);
    Key inner(sub, u"Inner");
    // Sub is created before alpha, yet the expected text lists alpha first: subkeys come out
    // sorted ignoring case, each followed by its own subkeys.
    Key alpha(golden, u"alpha");
}

// Values follow the default @ line in case-insensitive name order. A wrapped line ends in a
// backslash no later than column 80: the Binary line has 13 characters of prefix, 22 bytes of
// three characters each and the backslash, 13 + 66 + 1 = 80. Continuation lines start with two
// spaces.
const std::u16string goldenText =
    u"Windows Registry Editor Version 5.00\r\n"
    u"\r\n"
    u"[HKEY_CURRENT_USER\\Software\\Golden]\r\n"
    u"@=\"Default \\\"quoted\\\" C:\\\\path\"\r\n"
    u"\"Binary\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\r\n"
    u"  16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a,2b,2c,2d,2e,\\\r\n"
    u"  2f,30,31,32,33,34,35,36,37,38,39,3a,3b\r\n"
    u"\"Dword\"=dword:0012abcd\r\n"
    u"\"Empty\"=hex:\r\n"
    u"\"Multi\"=hex(7):6f,00,6e,00,65,00,00,00,74,00,77,00,6f,00,00,00,00,00\r\n"
    u"\"NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN\"=hex:01,\\\r\n"
    u"  02,03,04,05,06,07,08,09,0a\r\n"
    u"\"None\"=hex(0):\r\n"
    u"\"Path\"=hex(2):25,00,53,00,79,00,73,00,74,00,65,00,6d,00,52,00,6f,00,6f,00,74,\\\r\n"
    u"  00,25,00,5c,00,73,00,79,00,73,00,74,00,65,00,6d,00,33,00,32,00,00,00\r\n"
    u"\"Qword\"=hex(b):08,07,06,05,04,03,02,01\r\n"
    u"\"Raw\"=hex(100):01,02\r\n"
    u"\"Short\"=hex(4):01,02\r\n"
    u"\"Text\"=\"a \\\"b\\\" \\\\c\\\\\"\r\n"
    u"\"Unterminated\"=hex(1):61,00,62,00\r\n"
    u"\r\n"
    u"[HKEY_CURRENT_USER\\Software\\Golden\\alpha]\r\n"
    u"\r\n"
    u"[HKEY_CURRENT_USER\\Software\\Golden\\Sub]\r\n"
    u"\"x\"=dword:00000001\r\n"
    u"\r\n"
    u"[HKEY_CURRENT_USER\\Software\\Golden\\Sub\\Inner]\r\n"
    u"\r\n";

TEST(RegFileExport, WritesTheEditorsExportByteForByte)
{
    BuildGoldenTree();
    auto file = testsupport::ScratchFolder("export") / "golden.reg";
    // The /e switch takes the output file and then the key to export, each in quotes.
    ASSERT_GT(RunEditor(u"/e \"" + WindowsPathOf(file) + u"\" \"HKEY_CURRENT_USER\\Software\\Golden\""), 32);
    std::string written = testsupport::ReadFile(file);
    EXPECT_EQ(written, Utf16File(goldenText));
    // The proof of the line rule: no line passes 80 columns except one whose name alone fills it.
    std::size_t start = 0;
    std::u16string text = goldenText;
    while (start < text.size()) {
        auto end = text.find(u"\r\n", start);
        auto line = text.substr(start, end - start);
        // Only the long name line is exempt: 72 quoted characters, =hex:, 01, and the backslash
        // make 81 columns.
        if (line.find(u"NNNN") == std::u16string::npos) {
            EXPECT_LE(line.size(), 80u) << platform::ToUtf8(line);
        }
        // Skips the two-character CRLF; goldenText ends with CRLF, so find never returns npos
        // inside this loop.
        start = end + 2;
    }
}

TEST(RegFileExport, AbbreviatedRootsAndAnyCaseNameTheSameKey)
{
    BuildGoldenTree();
    auto folder = testsupport::ScratchFolder("export");
    // hkcu and a lowercase path name the same key, and the file still shows the full root name and
    // each key's stored case.
    ASSERT_GT(RunEditor(u"/e \"" + WindowsPathOf(folder / "short.reg") + u"\" \"hkcu\\SOFTWARE\\golden\\sub\""), 32);
    EXPECT_EQ(testsupport::ReadFile(folder / "short.reg"),
              Utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n"
                        u"[HKEY_CURRENT_USER\\Software\\Golden\\Sub]\r\n"
                        u"\"x\"=dword:00000001\r\n\r\n"
                        u"[HKEY_CURRENT_USER\\Software\\Golden\\Sub\\Inner]\r\n\r\n"));
}

TEST(RegFileExport, AMissingKeyLeavesNoFile)
{
    auto folder = testsupport::ScratchFolder("export");
    auto file = folder / "missing.reg";
    // A key that does not exist fails with SE_ERR_FNF, and no file is created.
    EXPECT_EQ(RunEditor(u"/e \"" + WindowsPathOf(file) + u"\" \"HKEY_CURRENT_USER\\Software\\Nothing\""), SE_ERR_FNF);
    EXPECT_FALSE(std::filesystem::exists(file));

    // A file left by an earlier run is not mistaken for this export.
    testsupport::WriteFile(file, "stale");
    // An unknown root fails too, and the stale file at the output path is expected gone
    // afterwards, so nothing from an earlier run survives.
    EXPECT_LE(RunEditor(u"/e \"" + WindowsPathOf(file) + u"\" \"HKEY_BOGUS_ROOT\\Software\""), 32);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(RegFileExport, TheEditorIsFoundByNameInAnyCaseAndFolder)
{
    BuildGoldenTree();
    auto folder = testsupport::ScratchFolder("export");
    std::u16string parameters = u"/E \"" + WindowsPathOf(folder / "a.reg") + u"\" \"HKCU\\Software\\Golden\\alpha\"";
    // A null verb and a full path in mixed case still reach the editor, and the uppercase /E
    // switch is accepted.
    EXPECT_GT(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, nullptr, u"C:\\WINDOWS\\RegEdit.EXE",
                                                      parameters.c_str(), nullptr, SW_SHOWNORMAL)),
              32);
    EXPECT_TRUE(std::filesystem::exists(folder / "a.reg"));
    // An unknown switch and an empty parameter string both fail.
    EXPECT_LE(RunEditor(u"/x \"C:\\a.reg\""), 32);
    EXPECT_LE(RunEditor(u""), 32);
}

} // namespace
