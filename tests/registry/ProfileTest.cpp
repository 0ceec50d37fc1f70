/*
 * Tests the registry-backed profile functions. With the registry key and the profile name set,
 * values go under HKEY_CURRENT_USER\Software\Quorvel\Quorvel\<section> as REG_SZ, REG_DWORD or
 * REG_BINARY. They read back as written, fall back to the default when missing or of another type,
 * and are deleted by a null value or a null entry. The registry test helpers open keys, query raw
 * values and plant raw bytes directly.
 */
#include <gtest/gtest.h>

#include "platform/registry/Profile.h"
#include "platform/registry/Registry.h"
#include "tests/registry/RegistryTestUtil.h"

using namespace registrytest;
using namespace platform;

namespace {

class Profile : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetRegistryKey(u"Quorvel");
        SetProfileName(u"Quorvel");
    }
    void TearDown() override
    {
        // Clears the registry key, so code after this test finds none set.
        SetRegistryKey(nullptr);
        SetProfileName(u"Quorvel");
    }
};

TEST_F(Profile, ValuesLiveUnderTheApplicationKeyWithTheirRegistryTypes)
{
    ASSERT_TRUE(WriteProfileStringW(u"Main", u"MailServer", u"smtp.example.com"));
    ASSERT_TRUE(WriteProfileIntW(u"Main", u"MailPort", 25));
    // The 0 and 0xFF bytes check that binary data comes back byte for byte.
    const BYTE placement[] = {1, 2, 3, 0, 0xFF};
    ASSERT_TRUE(WriteProfileBinaryW(u"MainFrame", u"WP", placement, sizeof placement));

    Key main(HKEY_CURRENT_USER, u"Software\\Quorvel\\Quorvel\\Main", KEY_READ, false);
    ASSERT_EQ(main.result, ERROR_SUCCESS);
    Stored server = Query(main, u"MailServer");
    EXPECT_EQ(server.type, REG_SZ);
    // "smtp.example.com" has 16 characters and is stored with its terminator, which makes 17.
    EXPECT_EQ(server.data, Utf16Bytes(std::u16string_view(u"smtp.example.com\0", 17)));
    Stored port = Query(main, u"MailPort");
    EXPECT_EQ(port.type, REG_DWORD);
    // A DWORD is stored in little-endian order, so 25 is the bytes 25 0 0 0.
    EXPECT_EQ(port.data, (std::vector<BYTE>{25, 0, 0, 0}));
    Key frame(HKEY_CURRENT_USER, u"Software\\Quorvel\\Quorvel\\MainFrame", KEY_READ, false);
    Stored wp = Query(frame, u"WP");
    EXPECT_EQ(wp.type, REG_BINARY);
    EXPECT_EQ(wp.data, std::vector<BYTE>(placement, placement + sizeof placement));
}

TEST_F(Profile, ValuesReadBackAsWritten)
{
    // Non-ASCII characters, quotes and a backslash must all survive the round trip.
    ASSERT_TRUE(WriteProfileStringW(u"Main", u"SenderName", u"Zo\u00eb \"Q\" \\ \u4e2d"));
    EXPECT_EQ(GetProfileStringW(u"Main", u"SenderName", u"x"), u"Zo\u00eb \"Q\" \\ \u4e2d");
    ASSERT_TRUE(WriteProfileStringW(u"Main", u"Empty", u""));
    // A stored empty string is returned as it is, not replaced by the default.
    EXPECT_EQ(GetProfileStringW(u"Main", u"Empty", u"default"), u"");

    ASSERT_TRUE(WriteProfileIntW(u"Main", u"Negative", -5));
    // -5 is stored as a DWORD and read back unsigned; casting it back gives -5.
    EXPECT_EQ(static_cast<INT>(GetProfileIntW(u"Main", u"Negative", 0)), -5);

    std::vector<BYTE> data;
    // A zero-length write with a null pointer succeeds and reads back as present but empty.
    ASSERT_TRUE(WriteProfileBinaryW(u"Bars", u"Empty", nullptr, 0));
    EXPECT_TRUE(GetProfileBinaryW(u"Bars", u"Empty", data));
    EXPECT_TRUE(data.empty());
}

TEST_F(Profile, MissingOrMistypedEntriesGiveTheDefault)
{
    EXPECT_EQ(GetProfileStringW(u"Main", u"MailServer", u"fallback"), u"fallback");
    EXPECT_EQ(GetProfileStringW(u"Main", u"MailServer"), u"");
    EXPECT_EQ(GetProfileIntW(u"Main", u"MailPort", 25), 25u);
    std::vector<BYTE> data{1};
    // A failed binary read also empties the output vector.
    EXPECT_FALSE(GetProfileBinaryW(u"Main", u"WP", data));
    EXPECT_TRUE(data.empty());

    ASSERT_TRUE(WriteProfileStringW(u"Main", u"Text", u"12"));
    ASSERT_TRUE(WriteProfileIntW(u"Main", u"Number", 12));
    // An integer read does not parse a REG_SZ such as "12"; it gives the default.
    EXPECT_EQ(GetProfileIntW(u"Main", u"Text", 7), 7u);
    EXPECT_EQ(GetProfileStringW(u"Main", u"Number", u"none"), u"none");
    EXPECT_FALSE(GetProfileBinaryW(u"Main", u"Text", data));
}

TEST_F(Profile, StringsWithoutTerminatorReadUpToTheirEnd)
{
    Key main(HKEY_CURRENT_USER, u"Software\\Quorvel\\Quorvel\\Main");
    // The value is stored without a terminator, and the read stops at the data's end.
    ASSERT_EQ(SetBytes(main, u"Raw", REG_SZ, Utf16Bytes(u"abc")), ERROR_SUCCESS);
    // Five bytes hold two whole UTF-16 characters plus half of another; the half is dropped, which
    // gives "hi".
    ASSERT_EQ(SetBytes(main, u"Odd", REG_SZ, {'h', 0, 'i', 0, '!'}), ERROR_SUCCESS);
    EXPECT_EQ(GetProfileStringW(u"Main", u"Raw"), u"abc");
    EXPECT_EQ(GetProfileStringW(u"Main", u"Odd"), u"hi");
}

TEST_F(Profile, NullValueDeletesTheEntryAndNullEntryTheSection)
{
    ASSERT_TRUE(WriteProfileStringW(u"HistoryPaths", u"Combo0", u"C:\\a"));
    ASSERT_TRUE(WriteProfileStringW(u"HistoryPaths", u"Combo1", u"C:\\b"));
    // A null value deletes only Combo1; Combo0 stays.
    ASSERT_TRUE(WriteProfileStringW(u"HistoryPaths", u"Combo1", nullptr));
    EXPECT_EQ(GetProfileStringW(u"HistoryPaths", u"Combo1", u"gone"), u"gone");
    EXPECT_EQ(GetProfileStringW(u"HistoryPaths", u"Combo0"), u"C:\\a");
    // Deleting an entry that does not exist reports failure.
    EXPECT_FALSE(WriteProfileStringW(u"HistoryPaths", u"Combo9", nullptr));

    ASSERT_TRUE(WriteProfileIntW(u"Windows\\NewTaskWizard", u"Width", 640));
    // A null entry deletes the whole section, including its nested Windows\NewTaskWizard key.
    ASSERT_TRUE(WriteProfileStringW(u"Windows", nullptr, nullptr));
    Key windows(HKEY_CURRENT_USER, u"Software\\Quorvel\\Quorvel\\Windows", KEY_READ, false);
    EXPECT_EQ(windows.result, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetProfileStringW(u"HistoryPaths", u"Combo0"), u"C:\\a");
}

TEST_F(Profile, SectionNamesWithBackslashesAreNestedKeys)
{
    ASSERT_TRUE(WriteProfileIntW(u"Windows\\RestoreDlg", u"Height", 480));
    Key dialog(HKEY_CURRENT_USER, u"Software\\Quorvel\\Quorvel\\Windows\\RestoreDlg", KEY_READ, false);
    ASSERT_EQ(dialog.result, ERROR_SUCCESS);
    // 480 is 0x1E0, stored little-endian as E0 01 00 00.
    EXPECT_EQ(Query(dialog, u"Height").data, (std::vector<BYTE>{0xE0, 0x01, 0, 0}));
}

TEST_F(Profile, ReadingCreatesNoKeys)
{
    EXPECT_EQ(GetProfileIntW(u"Main", u"MailPort", 25), 25u);
    Key app(HKEY_CURRENT_USER, u"Software\\Quorvel", KEY_READ, false);
    // The read found no value and created nothing, not even Software\Quorvel.
    EXPECT_EQ(app.result, ERROR_FILE_NOT_FOUND);
}

TEST_F(Profile, TheProfileNameAndRegistryKeyChooseTheKey)
{
    SetProfileName(u"Quorvel");
    ASSERT_TRUE(WriteProfileIntW(u"Main", u"MinToTray", 1));
    Key renamed(HKEY_CURRENT_USER, u"Software\\Quorvel\\Quorvel\\Main", KEY_READ, false);
    EXPECT_EQ(renamed.result, ERROR_SUCCESS);

    HKEY app = GetAppRegistryKey();
    ASSERT_NE(app, nullptr);
    // The application key opens but holds no value named x.
    EXPECT_EQ(Query(app, u"x").result, ERROR_FILE_NOT_FOUND);
    RegCloseKey(app);
    HKEY section = GetSectionKey(u"Main");
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(Query(section, u"MinToTray").data, (std::vector<BYTE>{1, 0, 0, 0}));
    RegCloseKey(section);

    // With no registry key set, writes fail, reads give the default and no application key is
    // returned.
    SetRegistryKey(nullptr);
    EXPECT_FALSE(WriteProfileIntW(u"Main", u"MinToTray", 0));
    EXPECT_EQ(GetProfileIntW(u"Main", u"MinToTray", 9), 9u);
    EXPECT_EQ(GetAppRegistryKey(), nullptr);
}

} // namespace
