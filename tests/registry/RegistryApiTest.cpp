/*
 * Checks the Win32-style registry functions against Windows result codes and behaviour, and every
 * test starts from the small HKCU tree built by the RegistryApi fixture. The tests run through
 * error codes for bad arguments and handles, case-insensitive names that keep their created case,
 * exact value bytes and reported sizes, sorted enumeration, and key information counts. They then
 * cover deletion rules, handle access rights, the predefined root numbers, and the single store
 * file, including its 0600 mode and how a corrupt one is set aside.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryStore.h"
#include "tests/registry/RegistryTestUtil.h"
#include "tests/support/TestSupport.h"

using namespace registrytest;

namespace {

// HKCU\Software\Test with the subkey Child\Grand and the value "Name" = "text".
class RegistryApi : public ::testing::Test {
protected:
    // Child\Grand creates two levels in one call, so tests can count on Test having exactly one
    // subkey, Child, and one value, Name.
    void SetUp() override
    {
        Key test(HKEY_CURRENT_USER, u"Software\\Test");
        ASSERT_EQ(test.result, ERROR_SUCCESS);
        Key grand(test, u"Child\\Grand");
        ASSERT_EQ(grand.result, ERROR_SUCCESS);
        ASSERT_EQ(SetString(test, u"Name", u"text"), ERROR_SUCCESS);
    }
};

// One table row: rule labels a failure, call runs against the open Software\Test handle, and
// expected is the LSTATUS it must return.
struct CallCase {
    const char* rule;
    std::function<LSTATUS(HKEY test)> call;
    LSTATUS expected;
};

TEST_F(RegistryApi, CallsGiveWindowsResultCodes)
{
    BYTE buffer[64];
    DWORD size = sizeof buffer;
    WCHAR name[64];
    DWORD chars = 64;
    // Lambdas capture buffer, name and chars by reference, and enumeration rows reset chars
    // because each call rewrites it. With one subkey and one value, index 1 is past the end. chars
    // of 5 and 4 leave no room for the terminators of Child and Name, so those rows expect
    // ERROR_MORE_DATA.
    const CallCase cases[] = {
        {"opening a missing key", [&](HKEY t) { HKEY k; return RegOpenKeyExW(t, u"Missing", 0, KEY_READ, &k); },
         ERROR_FILE_NOT_FOUND},
        {"opening with another case", [&](HKEY t) {
             HKEY k;
             // Each path component matches in any case; the handle is closed only when one was
             // returned.
             LSTATUS r = RegOpenKeyExW(t, u"CHILD\\grand", 0, KEY_READ, &k);
             if (r == ERROR_SUCCESS)
                 RegCloseKey(k);
             return r;
         }, ERROR_SUCCESS},
        {"a path with a leading backslash",
         [&](HKEY t) { HKEY k; return RegCreateKeyExW(t, u"\\Lead", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr); },
         ERROR_BAD_PATHNAME},
        {"a null result pointer", [&](HKEY t) { return RegOpenKeyExW(t, u"Child", 0, KEY_READ, nullptr); },
         ERROR_INVALID_PARAMETER},
        {"a handle that was never given", [&](HKEY) { return RegCloseKey(reinterpret_cast<HKEY>(0x1234)); },
         ERROR_INVALID_HANDLE},
        {"closing a predefined key", [&](HKEY) { return RegCloseKey(HKEY_CURRENT_USER); }, ERROR_SUCCESS},
        {"querying a missing value", [&](HKEY t) { return RegQueryValueExW(t, u"Nope", nullptr, nullptr, nullptr, nullptr); },
         ERROR_FILE_NOT_FOUND},
        {"querying a missing default value", [&](HKEY t) { return RegQueryValueExW(t, nullptr, nullptr, nullptr, nullptr, nullptr); },
         ERROR_FILE_NOT_FOUND},
        {"querying with another case", [&](HKEY t) { return RegQueryValueExW(t, u"NAME", nullptr, nullptr, nullptr, nullptr); },
         ERROR_SUCCESS},
        {"a data buffer without its size", [&](HKEY t) { return RegQueryValueExW(t, u"Name", nullptr, nullptr, buffer, nullptr); },
         ERROR_INVALID_PARAMETER},
        {"setting from a null data pointer", [&](HKEY t) { return RegSetValueExW(t, u"X", 0, REG_BINARY, nullptr, 4); },
         ERROR_NOACCESS},
        {"deleting a missing value", [&](HKEY t) { return RegDeleteValueW(t, u"Nope"); }, ERROR_FILE_NOT_FOUND},
        {"deleting a key that has subkeys", [&](HKEY t) { return RegDeleteKeyW(t, u"Child"); }, ERROR_ACCESS_DENIED},
        {"deleting a missing key", [&](HKEY t) { return RegDeleteKeyW(t, u"Missing"); }, ERROR_FILE_NOT_FOUND},
        {"deleting a predefined key", [&](HKEY) { return RegDeleteKeyW(HKEY_CURRENT_USER, u""); }, ERROR_ACCESS_DENIED},
        {"deleting a missing tree", [&](HKEY t) { return SHDeleteKeyW(t, u"Missing"); }, ERROR_FILE_NOT_FOUND},
        {"enumerating past the last subkey",
         [&](HKEY t) { chars = 64; return RegEnumKeyExW(t, 1, name, &chars, nullptr, nullptr, nullptr, nullptr); },
         ERROR_NO_MORE_ITEMS},
        {"enumerating past the last value",
         [&](HKEY t) { chars = 64; return RegEnumValueW(t, 1, name, &chars, nullptr, nullptr, nullptr, nullptr); },
         ERROR_NO_MORE_ITEMS},
        {"a subkey name longer than the buffer",
         [&](HKEY t) { chars = 5; return RegEnumKeyExW(t, 0, name, &chars, nullptr, nullptr, nullptr, nullptr); },
         ERROR_MORE_DATA},
        {"a value name longer than the buffer",
         [&](HKEY t) { chars = 4; return RegEnumValueW(t, 0, name, &chars, nullptr, nullptr, nullptr, nullptr); },
         ERROR_MORE_DATA},
        {"a subkey component over 255 characters",
         [&](HKEY t) {
             std::u16string longName(256, u'k');
             HKEY k;
             return RegCreateKeyExW(t, longName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
         }, ERROR_INVALID_PARAMETER},
    };
    // Every row's call receives this same handle to the fixture key.
    Key test(HKEY_CURRENT_USER, u"Software\\Test");
    for (const auto& c : cases)
        EXPECT_EQ(c.call(test), c.expected) << c.rule;
    (void)size;
}

TEST_F(RegistryApi, CreateReportsWhetherTheKeyIsNew)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Test\\Fresh\\Deeper", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(key);
    // A different case and a trailing backslash still name the existing key, so the disposition
    // now reports it as opened.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\test\\fresh\\DEEPER\\", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // A closed handle is no longer valid, so a second close fails.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryApi, ValuesKeepTheirTypeAndExactBytes)
{
    struct ValueCase {
        const char16_t* name;
        DWORD type;
        std::vector<BYTE> data;
    };
    // Data must come back exactly as given: no terminator is added to unterminated or odd-sized
    // strings, the short dword stays two bytes, and the type 0x12345 is kept.
    const ValueCase cases[] = {
        {u"", REG_SZ, Utf16Bytes(std::u16string_view(u"default\0", 8))},
        {u"Expand", REG_EXPAND_SZ, Utf16Bytes(std::u16string_view(u"%TEMP%\\x\0", 9))},
        {u"Multi", REG_MULTI_SZ, Utf16Bytes(std::u16string_view(u"a\0bc\0\0", 6))},
        {u"Binary", REG_BINARY, {0x00, 0xFF, 0x10, 0x80}},
        {u"EmptyBinary", REG_BINARY, {}},
        {u"Dword", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
        {u"Qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
        {u"None", REG_NONE, {9}},
        {u"Odd type", 0x12345, {1, 2, 3}},
        {u"Unterminated string", REG_SZ, Utf16Bytes(u"abc")},
        {u"Odd-sized string", REG_SZ, {'a', 0, 'b'}},
        {u"String with line breaks", REG_SZ, Utf16Bytes(std::u16string_view(u"one\r\ntwo\0", 9))},
        {u"Short dword", REG_DWORD, {1, 2}},
        {u"Name \"with\" \\ and\nbreak", REG_SZ, Utf16Bytes(std::u16string_view(u"\u00e9\u4e2d\0", 3))},
    };
    {
        Key key(HKEY_CURRENT_USER, u"Software\\Test\\Values");
        for (const auto& c : cases)
            ASSERT_EQ(SetBytes(key, c.name, c.type, c.data), ERROR_SUCCESS);
    }
    // Read back through a new handle: everything went through the store file.
    Key key(HKEY_CURRENT_USER, u"Software\\Test\\Values", KEY_READ, false);
    for (const auto& c : cases) {
        Stored stored = Query(key, c.name);
        EXPECT_EQ(stored.result, ERROR_SUCCESS);
        EXPECT_EQ(stored.type, c.type);
        EXPECT_EQ(stored.data, c.data) << platform::ToUtf8(c.name);
    }
}

TEST_F(RegistryApi, QueryReportsTheSizeNeeded)
{
    Key key(HKEY_CURRENT_USER, u"Software\\Test");
    DWORD type = 0, size = 0;
    ASSERT_EQ(RegQueryValueExW(key, u"Name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    // Four UTF-16 characters plus the terminator are 5 units of 2 bytes.
    EXPECT_EQ(size, 10u); // "text" and its terminator

    BYTE small[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    size = sizeof small;
    // A buffer that is too small gives ERROR_MORE_DATA and still writes the needed 10 into size.
    EXPECT_EQ(RegQueryValueExW(key, u"Name", nullptr, &type, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 10u);

    BYTE exact[10];
    size = sizeof exact;
    ASSERT_EQ(RegQueryValueExW(key, u"Name", nullptr, nullptr, exact, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::vector<BYTE>(exact, exact + 10), Utf16Bytes(std::u16string_view(u"text\0", 5)));
}

TEST_F(RegistryApi, NullAndEmptyNamesAreTheDefaultValue)
{
    Key key(HKEY_CURRENT_USER, u"Software\\Test");
    ASSERT_EQ(SetString(key, nullptr, u"first"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(key, u"", u"second"), ERROR_SUCCESS);
    // nullptr and the empty name reach the same value, so second replaced first.
    EXPECT_EQ(Query(key, nullptr).data, Utf16Bytes(std::u16string_view(u"second\0", 7)));
    ASSERT_EQ(RegDeleteValueW(key, nullptr), ERROR_SUCCESS);
    // Deleting through nullptr removed the value that the empty name reads.
    EXPECT_EQ(Query(key, u"").result, ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryApi, EnumerationIsSortedIgnoringCaseAndKeepsTheCreatedCase)
{
    Key key(HKEY_CURRENT_USER, u"Software\\Sorted");
    for (const char16_t* name : {u"beta", u"Alpha", u"GAMMA"}) {
        Key sub(key, name);
        ASSERT_EQ(SetDword(key, name, 1), ERROR_SUCCESS);
    }
    // Opening with another case neither renames the key nor adds one.
    Key again(key, u"ALPHA");
    ASSERT_EQ(SetDword(key, u"alpha", 2), ERROR_SUCCESS);

    std::vector<std::u16string> keys, values;
    WCHAR name[32];
    for (DWORD i = 0;; ++i) {
        DWORD chars = 32;
        LSTATUS r = RegEnumKeyExW(key, i, name, &chars, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(r, ERROR_SUCCESS);
        // The returned count is the name length without its terminator.
        EXPECT_EQ(chars, std::u16string(name).size());
        keys.push_back(name);
    }
    for (DWORD i = 0;; ++i) {
        DWORD chars = 32, type = 0, data = 0, size = 4;
        LSTATUS r = RegEnumValueW(key, i, name, &chars, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
        if (r == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(r, ERROR_SUCCESS);
        EXPECT_EQ(type, REG_DWORD);
        values.push_back(name + std::u16string(u"=") + static_cast<char16_t>(u'0' + data));
    }
    // Both lists are in case-insensitive order, Alpha, beta, GAMMA, not in the creation order
    // beta, Alpha, GAMMA.
    EXPECT_EQ(keys, (std::vector<std::u16string>{u"Alpha", u"beta", u"GAMMA"}));
    EXPECT_EQ(values, (std::vector<std::u16string>{u"Alpha=2", u"beta=1", u"GAMMA=1"}));

    WCHAR old[8];
    // RegEnumKeyW takes the buffer size in characters: 8 fits GAMMA and its terminator, 5 does
    // not.
    EXPECT_EQ(RegEnumKeyW(key, 2, old, 8), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(old), u"GAMMA");
    EXPECT_EQ(RegEnumKeyW(key, 2, old, 5), ERROR_MORE_DATA);
}

TEST_F(RegistryApi, EnumValueReportsTheDataSizeNeeded)
{
    Key key(HKEY_CURRENT_USER, u"Software\\Test");
    WCHAR name[16];
    DWORD chars = 16, size = 2, type = 0;
    BYTE data[2];
    // Index 0 is Name, whose 10 bytes do not fit the 2-byte buffer, so size reports 10.
    EXPECT_EQ(RegEnumValueW(key, 0, name, &chars, nullptr, &type, data, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 10u);
}

TEST_F(RegistryApi, QueryInfoCountsSubkeysAndValues)
{
    Key key(HKEY_CURRENT_USER, u"Software\\Test");
    ASSERT_EQ(SetBytes(key, u"LongerName", REG_BINARY, std::vector<BYTE>(33, 1)), ERROR_SUCCESS);
    Key other(key, u"AnotherChild");
    DWORD subkeys = 0, maxSubkey = 0, values = 0, maxName = 0, maxData = 0;
    ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, &maxSubkey, nullptr, &values, &maxName,
                               &maxData, nullptr, nullptr),
              ERROR_SUCCESS);
    // The subkeys are Child from SetUp and AnotherChild, and the values are Name and LongerName.
    // The largest data is LongerName's 33 bytes, above Name's 10.
    EXPECT_EQ(subkeys, 2u);
    EXPECT_EQ(maxSubkey, 12u); // "AnotherChild"
    EXPECT_EQ(values, 2u);
    EXPECT_EQ(maxName, 10u); // "LongerName"
    EXPECT_EQ(maxData, 33u);
}

TEST_F(RegistryApi, DeletingKeysFollowsWindows)
{
    Key test(HKEY_CURRENT_USER, u"Software\\Test");
    Key grand(test, u"Child\\Grand");
    // Grand has no subkeys, so it can be deleted while the handle grand is still open.
    ASSERT_EQ(RegDeleteKeyW(test, u"Child\\Grand"), ERROR_SUCCESS);
    // A handle to a deleted key stays valid but reports the deletion.
    EXPECT_EQ(SetDword(grand, u"x", 1), ERROR_KEY_DELETED);
    EXPECT_EQ(RegQueryValueExW(grand, u"x", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
    // Child has lost its only subkey, so the plain delete now succeeds where the call table
    // expects ERROR_ACCESS_DENIED.
    ASSERT_EQ(RegDeleteKeyW(test, u"Child"), ERROR_SUCCESS);

    Key tree(test, u"Tree\\A\\B\\C");
    ASSERT_EQ(SetDword(tree, u"v", 1), ERROR_SUCCESS);
    // SHDeleteKeyW removes the whole tree, and its name is matched ignoring case.
    ASSERT_EQ(SHDeleteKeyW(test, u"tree"), ERROR_SUCCESS);
    Key gone(test, u"Tree", KEY_READ, false);
    EXPECT_EQ(gone.result, ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryApi, AccessRightsOfTheHandleApply)
{
    Key readOnly(HKEY_CURRENT_USER, u"Software\\Test", KEY_READ, false);
    ASSERT_EQ(readOnly.result, ERROR_SUCCESS);
    // A KEY_READ handle allows no value writes or deletes and no creation of a new subkey.
    EXPECT_EQ(SetDword(readOnly, u"x", 1), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueW(readOnly, u"Name"), ERROR_ACCESS_DENIED);
    HKEY sub = nullptr;
    EXPECT_EQ(RegCreateKeyExW(readOnly, u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
              ERROR_ACCESS_DENIED);
    // Opening an existing key needs no right on the parent.
    EXPECT_EQ(RegCreateKeyExW(readOnly, u"Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(sub);
    Key writeOnly(HKEY_CURRENT_USER, u"Software\\Test", KEY_SET_VALUE, false);
    // KEY_SET_VALUE alone does not allow reading a value.
    EXPECT_EQ(RegQueryValueExW(writeOnly, u"Name", nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
}

TEST_F(RegistryApi, PredefinedKeysHaveTheirWindowsNumbersAndOpenAsThemselves)
{
    // These are the Windows numbers of the four roots.
    EXPECT_EQ(static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(HKEY_CLASSES_ROOT)), 0x80000000u);
    EXPECT_EQ(static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(HKEY_CURRENT_USER)), 0x80000001u);
    EXPECT_EQ(static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(HKEY_LOCAL_MACHINE)), 0x80000002u);
    EXPECT_EQ(static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(HKEY_USERS)), 0x80000003u);
    HKEY same = nullptr;
    // A null subkey returns the root handle itself.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, nullptr, 0, KEY_READ, &same), ERROR_SUCCESS);
    EXPECT_EQ(same, HKEY_LOCAL_MACHINE);
    // The roots are separate trees.
    Key hklm(HKEY_LOCAL_MACHINE, u"Software\\Test", KEY_READ, false);
    EXPECT_EQ(hklm.result, ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryApi, TheStoreIsOneFileReadableOnlyByItsOwner)
{
    struct stat info {};
    ASSERT_EQ(stat(platform::RegistryStorePath().c_str(), &info), 0);
    // Only the owner's read and write bits are set; group and others get nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A store that does not parse is moved aside whole before anything is written, and the registry
// starts again empty.
TEST_F(RegistryApi, ACorruptStoreIsKeptAsideAndNotOverwritten)
{
    // Replaces the store with bytes that do not parse.
    testsupport::WriteFile(platform::RegistryStorePath(), "garbage");
    Key key(HKEY_CURRENT_USER, u"Software\\Test", KEY_READ, false);
    // The unparsable store acts as an empty registry, so the fixture's key is not found.
    EXPECT_EQ(key.result, ERROR_FILE_NOT_FOUND);
    HKEY created = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created,
                              nullptr),
              ERROR_SUCCESS);
    RegCloseKey(created);
    // The first write moved the old content, unchanged, to the store path plus .bad, and the store
    // now holds new content.
    EXPECT_EQ(testsupport::ReadFile(platform::RegistryStorePath().string() + ".bad"), "garbage");
    EXPECT_NE(testsupport::ReadFile(platform::RegistryStorePath()), "garbage");
}

} // namespace
