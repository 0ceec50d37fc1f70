/*
 * Checks importing .reg files, mostly through regedit /s and in places through direct calls to
 * platform::ImportRegFile and ExportRegFile. Valid version 5.00 and REGEDIT4 files from the test
 * data folder must produce exact types and bytes. Each file in a table of malformed files must
 * fail with ERROR_BAD_FORMAT and a message holding a given phrase, and must leave the store file
 * unchanged. Trees exported with /e must import back to the same export, and for the whole
 * registry to the same store bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/com/ShellExecute.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryEditor.h"
#include "platform/registry/RegistryStore.h"
#include "tests/registry/RegistryTestUtil.h"
#include "tests/support/TestSupport.h"

using namespace registrytest;

namespace {

constexpr INT SW_SHOWNORMAL = 1;

// Starts regedit.exe with the open verb; the result follows the ShellExecuteW rule that above 32
// is success.
INT_PTR RunEditor(const std::u16string& parameters)
{
    return reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, u"open", u"regedit.exe", parameters.c_str(), nullptr, SW_SHOWNORMAL));
}

// The /s switch with the quoted file path is the import form used throughout.
INT_PTR Import(const std::filesystem::path& file) { return RunEditor(u"/s \"" + WindowsPathOf(file) + u"\""); }

// UTF-16 bytes of the text followed by two zero bytes, the terminator a stored REG_SZ or
// REG_EXPAND_SZ carries; Text(u"ab") gives 61 00 62 00 00 00.
std::vector<BYTE> Text(std::u16string_view text)
{
    auto bytes = Utf16Bytes(text);
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

TEST(RegFileImport, Version5FileAppliesEveryForm)
{
    {
        // Old\Child and the value Stale exist before the import and are expected gone after it, so
        // the file's deletions must take effect; the block closes these handles before the editor
        // runs.
        Key old(HKEY_CURRENT_USER, u"Software\\Import\\Old\\Child");
        Key import(HKEY_CURRENT_USER, u"Software\\Import");
        ASSERT_EQ(SetDword(import, u"Stale", 1), ERROR_SUCCESS);
    }
    ASSERT_GT(Import(std::filesystem::path(BRIMVALE_TEST_DATA) / "version5.reg"), 32);

    Key import(HKEY_CURRENT_USER, u"Software\\Import", KEY_READ, false);
    ASSERT_EQ(import.result, ERROR_SUCCESS);
    struct Expected {
        const char16_t* name;
        DWORD type;
        std::vector<BYTE> data;
    };
    std::vector<BYTE> counting;
    for (int i = 0; i < 28; ++i)
        counting.push_back(static_cast<BYTE>(i));
    // The empty name is the default value. Multi already ends in the double terminator of a
    // REG_MULTI_SZ, so it uses Utf16Bytes instead of Text.
    const Expected expected[] = {
        {u"", REG_SZ, Text(u"Default text")},
        {u"Quoted", REG_SZ, Text(u"say \"hi\" to C:\\dir\\")},
        {u"Unicode", REG_SZ, Text(u"\u00e9\u4e2d")},
        {u"Count", REG_DWORD, {0x2a, 0, 0, 0}},
        {u"Long", REG_BINARY, counting},
        {u"Expand", REG_EXPAND_SZ, Text(u"%TEMP%")},
        {u"Multi", REG_MULTI_SZ, Utf16Bytes(std::u16string_view(u"a\0b\0\0", 5))},
        {u"Big", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& e : expected) {
        Stored stored = Query(import, e.name);
        EXPECT_EQ(stored.result, ERROR_SUCCESS) << platform::ToUtf8(e.name);
        EXPECT_EQ(stored.type, e.type) << platform::ToUtf8(e.name);
        EXPECT_EQ(stored.data, e.data) << platform::ToUtf8(e.name);
    }
    EXPECT_EQ(Query(import, u"Stale").result, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Key(import, u"Old", KEY_READ, false).result, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Key(import, u"NotThere", KEY_READ, false).result, ERROR_FILE_NOT_FOUND);
    // All three levels of Deep\Er\Est must exist, and x must hold no data bytes.
    Key deep(import, u"Deep\\Er\\Est", KEY_READ, false);
    EXPECT_EQ(Query(deep, u"x").data, std::vector<BYTE>{});
}

TEST(RegFileImport, Regedit4FileIsAnsiText)
{
    ASSERT_GT(Import(std::filesystem::path(BRIMVALE_TEST_DATA) / "regedit4.reg"), 32);
    Key legacy(HKEY_LOCAL_MACHINE, u"Software\\Legacy", KEY_READ, false);
    ASSERT_EQ(legacy.result, ERROR_SUCCESS);
    // REGEDIT4 text is single-byte, so é and € must come out as their UTF-16 forms.
    EXPECT_EQ(Query(legacy, u"Name").data, Text(u"Caf\u00e9 \u20ac5"));
    Stored path = Query(legacy, u"Path");
    EXPECT_EQ(path.type, REG_EXPAND_SZ);
    EXPECT_EQ(path.data, Text(u"%TEMP%\\\u00e9"));
    Stored list = Query(legacy, u"List");
    EXPECT_EQ(list.type, REG_MULTI_SZ);
    EXPECT_EQ(list.data, Utf16Bytes(std::u16string_view(u"a\0\u00e9\0\0", 5)));
    // Flags must hold the little-endian bytes of the dword 1, and Blob the raw bytes.
    EXPECT_EQ(Query(legacy, u"Flags").data, (std::vector<BYTE>{1, 0, 0, 0}));
    EXPECT_EQ(Query(legacy, u"Blob").data, (std::vector<BYTE>{0xde, 0xad, 0xbe, 0xef}));
}

TEST(RegFileImport, AMissingFileChangesNothing)
{
    auto folder = testsupport::ScratchFolder("import");
    // The store file is still expected not to exist, so a failing import does not create it.
    EXPECT_EQ(Import(folder / "absent.reg"), SE_ERR_FNF);
    EXPECT_FALSE(std::filesystem::exists(platform::RegistryStorePath()));
}

// One malformed input: what names it in failure output, bytes is the whole file, and reason only
// needs to appear somewhere in the error text.
struct BadFile {
    const char* what;
    std::string bytes;
    const char* reason; // part of the error message
};

// Wraps body in a valid UTF-16 version 5.00 file whose first two keys are correct: Keep gets v=2
// and Added gets w before the bad body. The test checks that v stays 1 and Added never appears,
// which catches an import that applied lines before reaching the error.
std::string Version5(std::u16string_view body)
{
    return Utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n"
                     u"[HKEY_CURRENT_USER\\Software\\Keep]\r\n\"v\"=dword:00000002\r\n\r\n"
                     u"[HKEY_CURRENT_USER\\Software\\Added]\r\n\"w\"=\"new\"\r\n" +
                     std::u16string(body));
}

std::vector<BadFile> BadFiles()
{
    // 33u << 20 is 34,603,008 bytes, one MiB past the 32 MiB limit; resize pads the valid start
    // with spaces.
    std::string oversized = Version5(u"; padding\r\n");
    oversized.resize((33u << 20), ' ');
    std::string odd = Version5(u"\"z\"=dword:00000001\r\n");
    // Dropping the last byte leaves an otherwise valid UTF-16 file with an odd byte count.
    odd.pop_back();
    // FE FF and a zero byte before each ASCII character give the header in big-endian UTF-16.
    std::string bigEndian = "\xFE\xFF";
    for (char c : std::string("Windows Registry Editor Version 5.00\r\n")) {
        bigEndian += '\0';
        bigEndian += c;
    }
    // Each entry holds a single fault, placed after the two good keys when built by Version5. The
    // over-long key name has 256 characters, one past the 255 limit the API tests also check. The
    // zero-character entry passes an explicit length of 11 so the embedded zero stays in the text.
    return {
        {"an empty file", "", "empty"},
        {"text that is no registry file", "hello world\r\n", "not a registry file"},
        {"UTF-16 with an odd byte count", odd, "odd number of bytes"},
        {"a version 5.00 file in UTF-8", "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n", "UTF-8"},
        {"a version 5.00 file in ANSI", "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n",
         "UTF-16LE"},
        {"a big-endian file", bigEndian, "big-endian"},
        {"an unknown header", Utf16File(u"Windows Registry Editor Version 6.00\r\n"), "first line"},
        {"a file that ends inside a continued value", Version5(u"\"h\"=hex:01,02,\\\r\n  03,\\\r\n"),
         "ends inside a continued value"},
        {"an unknown value type", Version5(u"\"s\"=string:abc\r\n"), "unknown value type"},
        {"a single hex digit", Version5(u"\"h\"=hex:01,2,03\r\n"), "exactly two digits"},
        {"three hex digits", Version5(u"\"h\"=hex:012\r\n"), "exactly two digits"},
        {"a hex byte that is no number", Version5(u"\"h\"=hex:0g\r\n"), "two digits"},
        {"bytes without commas", Version5(u"\"h\"=hex:01 02\r\n"), "comma"},
        {"a key without its closing bracket", Version5(u"[HKEY_CURRENT_USER\\Software\\Open\r\n"), "closing bracket"},
        {"an unknown root key", Version5(u"[HKEY_NOWHERE\\Software]\r\n"), "bad key name"},
        {"an empty key component", Version5(u"[HKEY_CURRENT_USER\\Software\\\\Twice]\r\n"), "bad key name"},
        {"an over-long key name", Version5(u"[HKEY_CURRENT_USER\\" + std::u16string(256, u'k') + u"]\r\n"),
         "bad key name"},
        {"the deletion of a root key", Version5(u"[-HKEY_CURRENT_USER]\r\n"), "root key"},
        {"a value before any key", Utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n\"v\"=\"x\"\r\n"),
         "before the first key"},
        {"a string without its closing quote", Version5(u"\"s\"=\"open\r\n"), "closing quote"},
        {"a name without its closing quote", Version5(u"\"s=\"x\"\r\n"), "'='"},
        {"text after a string", Version5(u"\"s\"=\"x\" y\r\n"), "after the closing quote"},
        {"a dword with nine digits", Version5(u"\"d\"=dword:000000001\r\n"), "1 to 8"},
        {"a dword with no digits", Version5(u"\"d\"=dword:\r\n"), "1 to 8"},
        {"a dword that is no number", Version5(u"\"d\"=dword:12x4\r\n"), "hex digit"},
        {"a bad hex type number", Version5(u"\"h\"=hex(zz):01\r\n"), "hex(...)"},
        {"a hex type number too large", Version5(u"\"h\"=hex(123456789):01\r\n"), "hex(...)"},
        {"a line that is not a key, value or comment", Version5(u"garbage\r\n"), "unrecognised line"},
        {"a zero character in the text", Version5(std::u16string(u"\"a\"=\"b\0c\"\r\n", 11)), "zero character"},
        {"a file of more than 32 MiB", oversized, "larger than 32 MiB"},
    };
}

TEST(RegFileImport, BadFilesFailCleanlyAndChangeNothing)
{
    {
        // The block closes the handle so that v=1 is in the store before its bytes are captured.
        Key keep(HKEY_CURRENT_USER, u"Software\\Keep");
        ASSERT_EQ(SetDword(keep, u"v", 1), ERROR_SUCCESS);
    }
    const std::string storeBefore = testsupport::ReadFile(platform::RegistryStorePath());
    auto folder = testsupport::ScratchFolder("bad");
    for (const auto& bad : BadFiles()) {
        auto file = folder / "bad.reg";
        testsupport::WriteFile(file, bad.bytes);
        std::string error;
        // The direct call yields the error text; the editor run below must reject the same file
        // too.
        EXPECT_EQ(platform::ImportRegFile(file, &error), ERROR_BAD_FORMAT) << bad.what;
        EXPECT_NE(error.find(bad.reason), std::string::npos) << bad.what << ": " << error;
        EXPECT_LE(Import(file), 32) << bad.what;
        // The store file must stay byte-for-byte the same after both attempts.
        EXPECT_EQ(testsupport::ReadFile(platform::RegistryStorePath()), storeBefore) << bad.what;
    }
    Key keep(HKEY_CURRENT_USER, u"Software\\Keep", KEY_READ, false);
    // v is still 1 rather than the file's 2, and Added was never created: no line of any bad file
    // was applied.
    EXPECT_EQ(Query(keep, u"v").data, (std::vector<BYTE>{1, 0, 0, 0}));
    EXPECT_EQ(Key(HKEY_CURRENT_USER, u"Software\\Added", KEY_READ, false).result, ERROR_FILE_NOT_FOUND);
}

TEST(RegFileImport, LineErrorsNameTheLine)
{
    auto file = testsupport::ScratchFolder("bad") / "line.reg";
    testsupport::WriteFile(file, Version5(u"\"h\"=hex:01,2\r\n"));
    std::string error;
    EXPECT_EQ(platform::ImportRegFile(file, &error), ERROR_BAD_FORMAT);
    EXPECT_EQ(error, "line 8: a hex byte needs exactly two digits");
}

// Everything the store can hold, written with /e and read back with /s into an empty store.
void BuildTripTree()
{
    Key trip(HKEY_CURRENT_USER, u"Software\\Trip");
    ASSERT_EQ(trip.result, ERROR_SUCCESS);
    ASSERT_EQ(SetString(trip, nullptr, u"default"), ERROR_SUCCESS);
    // Quotes and backslashes appear in both name and data, so the export's escaping must be undone
    // exactly on import.
    ASSERT_EQ(SetString(trip, u"Quote\"Back\\slash", u"\"\\\\server\\share\"\\"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(trip, u"Line\r\nBreak", u"one\r\ntwo"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(trip, u"Unicode \u00e9\u4e2d", u"\u20ac \U0001F600"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(trip, u"Expand", u"%APPDATA%\\x", REG_EXPAND_SZ), ERROR_SUCCESS);
    ASSERT_EQ(SetString(trip, u"Multi", std::u16string_view(u"a\0\0b\0", 5), REG_MULTI_SZ), ERROR_SUCCESS);
    // These REG_SZ values are not simple terminated strings: odd-sized, empty, and with extra zero
    // units. The round trip must keep their bytes as they are.
    ASSERT_EQ(SetBytes(trip, u"Odd string", REG_SZ, {1, 2, 3}), ERROR_SUCCESS);
    ASSERT_EQ(SetBytes(trip, u"Empty string", REG_SZ, {}), ERROR_SUCCESS);
    ASSERT_EQ(SetBytes(trip, u"Two zeros", REG_SZ, {'a', 0, 0, 0, 0, 0}), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(trip, u"Dword", 0xFFFFFFFF), ERROR_SUCCESS);
    // Five bytes under REG_DWORD and the type 0xFFFFFFFF are values whose size or type fits no
    // usual form.
    ASSERT_EQ(SetBytes(trip, u"Long dword", REG_DWORD, {1, 2, 3, 4, 5}), ERROR_SUCCESS);
    ASSERT_EQ(SetBytes(trip, u"Qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}), ERROR_SUCCESS);
    ASSERT_EQ(SetBytes(trip, u"Big endian", REG_DWORD_BIG_ENDIAN, {0, 0, 0, 1}), ERROR_SUCCESS);
    ASSERT_EQ(SetBytes(trip, u"Type 0xFFFFFFFF", 0xFFFFFFFF, {7}), ERROR_SUCCESS);
    std::vector<BYTE> large(5000);
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<BYTE>(i * 7);
    ASSERT_EQ(SetBytes(trip, u"Large", REG_BINARY, large), ERROR_SUCCESS);
    // Creates three nested keys, MiXeD Case, " ends with a space " and ]bracket[, so that case,
    // edge spaces and brackets appear in key header lines.
    Key mixed(trip, u"MiXeD Case\\ ends with a space \\]bracket[");
    // The empty name sets the default value, here as a dword.
    ASSERT_EQ(SetDword(mixed, u"", 3), ERROR_SUCCESS);
    Key empty(trip, u"Empty");
}

TEST(RegFileImport, AnExportedTreeImportsUnchanged)
{
    BuildTripTree();
    auto folder = testsupport::ScratchFolder("trip");
    ASSERT_GT(RunEditor(u"/e \"" + WindowsPathOf(folder / "first.reg") + u"\" \"HKEY_CURRENT_USER\\Software\\Trip\""),
              32);
    // Removing the store file empties the registry, as the next check confirms, so the import
    // rebuilds the tree from nothing.
    ASSERT_TRUE(std::filesystem::remove(platform::RegistryStorePath()));
    ASSERT_EQ(Key(HKEY_CURRENT_USER, u"Software\\Trip", KEY_READ, false).result, ERROR_FILE_NOT_FOUND);

    ASSERT_GT(Import(folder / "first.reg"), 32);
    ASSERT_GT(RunEditor(u"/e \"" + WindowsPathOf(folder / "second.reg") + u"\" \"HKCU\\Software\\Trip\""), 32);
    // Exporting the imported tree again must give an identical file.
    EXPECT_EQ(testsupport::ReadFile(folder / "second.reg"), testsupport::ReadFile(folder / "first.reg"));

    // The export is exact, and so is what the import made of it.
    Key trip(HKEY_CURRENT_USER, u"Software\\Trip", KEY_READ, false);
    EXPECT_EQ(Query(trip, u"Line\r\nBreak").data, Text(u"one\r\ntwo"));
    EXPECT_EQ(Query(trip, u"Odd string").data, (std::vector<BYTE>{1, 2, 3}));
    EXPECT_EQ(Query(trip, u"Type 0xFFFFFFFF").type, 0xFFFFFFFFu);
    WCHAR name[64];
    DWORD chars = 64;
    Key mixedParent(trip, u"mixed case", KEY_READ, false);
    // Index 1 is MiXeD Case because subkeys sort ignoring case after Empty, and it keeps its
    // created case even though it was opened as mixed case.
    ASSERT_EQ(RegEnumKeyExW(trip, 1, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), u"MiXeD Case");
    chars = 64;
    ASSERT_EQ(RegEnumKeyExW(mixedParent, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    // The leading and trailing spaces of the key name survive the trip.
    EXPECT_EQ(std::u16string(name), u" ends with a space ");
}

TEST(RegFileImport, TheWholeRegistryExportsAndImportsUnchanged)
{
    BuildTripTree();
    Key machine(HKEY_LOCAL_MACHINE, u"Software\\Classes\\.bak");
    ASSERT_EQ(SetString(machine, nullptr, u"BackupFile"), ERROR_SUCCESS);
    auto folder = testsupport::ScratchFolder("trip");
    // An empty key name exports the whole registry, the HKLM key included.
    ASSERT_EQ(platform::ExportRegFile(u"", folder / "all.reg"), ERROR_SUCCESS);
    const std::string store = testsupport::ReadFile(platform::RegistryStorePath());
    ASSERT_TRUE(std::filesystem::remove(platform::RegistryStorePath()));
    ASSERT_EQ(platform::ImportRegFile(folder / "all.reg"), ERROR_SUCCESS);
    // The rebuilt store file must equal the saved bytes exactly.
    EXPECT_EQ(testsupport::ReadFile(platform::RegistryStorePath()), store);
}

} // namespace
