/*
 * Tests exporting and importing registry keys through .reg files, and connecting to network shares
 * with credentials. ReadString and WriteString go through the registry API directly, so results
 * are checked apart from the code under test. The network tests register a share in the platform
 * share table and compare the lines shell::LogCapture collects.
 */
#include <gtest/gtest.h>

#include "engine/PathUtils.h"
#include "engine/RegistryFiles.h"
#include "logsink/LogSink.h"
#include "platform/base/Utf.h"
#include "platform/files/Files.h"
#include "platform/files/ShareTable.h"
#include "platform/registry/Registry.h"
#include "tests/support/TestSupport.h"

namespace {

// The two markers let a failure show whether the key or only the value was missing. Values longer
// than 255 units do not fit.
std::u16string ReadString(HKEY root, const WCHAR* key, const WCHAR* name)
{
    HKEY handle;
    if (RegOpenKeyExW(root, key, 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return u"<no key>";
    WCHAR data[256] = {};
    DWORD size = sizeof data, type = 0;
    LSTATUS status = RegQueryValueExW(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(handle);
    return status == ERROR_SUCCESS ? std::u16string(data) : u"<no value>";
}

void WriteString(HKEY root, const WCHAR* key, const WCHAR* name, const WCHAR* value)
{
    HKEY handle;
    ASSERT_EQ(RegCreateKeyExW(root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr), ERROR_SUCCESS);
    // The size is in bytes and includes the terminator.
    RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                   static_cast<DWORD>((std::char_traits<char16_t>::length(value) + 1) * sizeof(WCHAR)));
    RegCloseKey(handle);
}

TEST(RegistryFiles, ExportedKeyComesBackAfterDeletionThroughImport)
{
    // The quotes in the value check that escaping survives the round trip, and Sub lies below the
    // exported key.
    WriteString(HKEY_CURRENT_USER, u"Software\\Tool\\Sub", u"Name", u"value \"quoted\"");
    ExportRegistryKey(u"HKEY_CURRENT_USER\\Software\\Tool", u"C:\\tool.reg");
    ASSERT_TRUE(FileExists(u"C:\\tool.reg"));
    // SHDeleteKeyW removes the whole tree, so the import must recreate both levels.
    ASSERT_EQ(SHDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Tool"), ERROR_SUCCESS);
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, u"Software\\Tool\\Sub", u"Name"), u"<no key>");
    EXPECT_TRUE(ImportRegistryFile(u"C:\\tool.reg"));
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, u"Software\\Tool\\Sub", u"Name"), u"value \"quoted\"");
}

TEST(RegistryFiles, ImportOfAMissingFileFailsWithoutRunningTheEditor)
{
    EXPECT_FALSE(ImportRegistryFile(u"C:\\missing.reg"));
}

TEST(NetworkConnections, NoCredentialsMeansNoConnectionAndNoLog)
{
    shell::LogCapture log;
    // With an empty user and password, no connection is attempted, the call still gives true and
    // nothing is logged.
    EXPECT_TRUE(ApplyNetworkConnection(u"C:\\local", u"", u""));
    CancelNetworkConnection(u"C:\\local", u"");
    EXPECT_TRUE(log.Lines().empty());
}

TEST(NetworkConnections, ConnectsToTheServerOfASharePath)
{
    auto folder = testsupport::ScratchFolder("share");
    ASSERT_TRUE(platform::AddShare(u"\\\\nas\\backup", folder, u"me", u"secret"));
    shell::LogCapture log;
    EXPECT_FALSE(FileExists(u"\\\\nas\\backup"));
    // Without leading backslashes the path still names the server \\nas.
    EXPECT_TRUE(ApplyNetworkConnection(u"nas\\backup\\daily", u"me", u"secret"));
    EXPECT_TRUE(FileExists(u"\\\\nas\\backup"));
    // A success logs a header line and then a result line, each indented by two spaces.
    EXPECT_EQ(log.Lines(), (std::vector<std::u16string>{u"  Apply network connection...", u"  ...Success"}));
    log.Clear();
    CancelNetworkConnection(u"\\\\nas\\backup\\daily", u"me");
    EXPECT_EQ(log.Lines(), (std::vector<std::u16string>{u"  Cancel network connection"}));
    EXPECT_FALSE(FileExists(u"\\\\nas\\backup"));
}

TEST(NetworkConnections, FailuresAreLoggedWithTheSystemText)
{
    auto folder = testsupport::ScratchFolder("share");
    platform::AddShare(u"\\\\nas\\backup", folder, u"me", u"secret");
    shell::LogCapture log;
    // A wrong password and an unknown server each give false, and the log line carries the
    // system's error text with its line end.
    EXPECT_FALSE(ApplyNetworkConnection(u"\\\\nas\\backup", u"me", u"wrong"));
    EXPECT_TRUE(log.Contains(u"  ...Error: Logon failure: unknown user name or bad password.\r\n")) << platform::ToUtf8(log.Text());
    log.Clear();
    EXPECT_FALSE(ApplyNetworkConnection(u"\\\\elsewhere\\x", u"me", u"secret"));
    EXPECT_TRUE(log.Contains(u"  ...Error: The network path was not found.\r\n")) << platform::ToUtf8(log.Text());
    log.Clear();
    CancelNetworkConnection(u"\\\\nas\\backup", u"me");
    // Cancelling when no connection is open logs the header and then a warning.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Lines()[1].starts_with(u"  ...Warning: cannot abort network connection - "));
}

} // namespace
