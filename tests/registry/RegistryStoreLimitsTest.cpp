// The store is never written in a form its own reader refuses: a change whose store would pass
// the reader's limits is refused before anything changes, a deep tree is written compactly, and a
// store that cannot be read is kept aside instead of being overwritten.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/registry/RegFileReader.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryEditor.h"
#include "platform/registry/RegistryStore.h"
#include "tests/registry/RegistryTestUtil.h"
#include "tests/support/TestSupport.h"

using namespace registrytest;
namespace fs = std::filesystem;

namespace {

// A value that has nothing to do with the hostile files.
void SetUnrelatedValue()
{
    Key key(HKEY_CURRENT_USER, u"Software\\Unrelated");
    ASSERT_EQ(SetString(key, u"Keep", u"me"), ERROR_SUCCESS);
}

std::u16string UnrelatedValue()
{
    Key key(HKEY_CURRENT_USER, u"Software\\Unrelated", KEY_READ, false);
    if (key.result != ERROR_SUCCESS)
        return u"(key: " + platform::ToUtf16(std::to_string(key.result)) + u")";
    WCHAR buffer[64] = {};
    DWORD size = sizeof buffer;
    DWORD type = 0;
    LSTATUS status = RegQueryValueExW(key, u"Keep", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    return status == ERROR_SUCCESS ? std::u16string(buffer) : u"(value: " + platform::ToUtf16(std::to_string(status)) + u")";
}

// What a new process finds: the store file as it lies, parsed from scratch.
void ExpectTheStoreReadsAgain()
{
    std::string bytes = testsupport::ReadFile(platform::RegistryStorePath());
    std::vector<platform::RegFileOperation> operations;
    std::string error;
    EXPECT_TRUE(platform::ParseRegFile(bytes, operations, error)) << error << " (" << bytes.size() << " bytes)";
}

void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

TEST(RegistryStoreLimits, AHugeValueIsRefusedBeforeAnythingChanges)
{
    SetUnrelatedValue();
    // Under the reader's cap as a REGEDIT4 file, but twice that as the store writes it (UTF-16).
    std::string file = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Big]\r\n\"Blob\"=hex:";
    const std::size_t valueBytes = 10'000'000;
    file.reserve(file.size() + valueBytes * 3 + 2);
    for (std::size_t i = 0; i < valueBytes; ++i)
        file += i + 1 < valueBytes ? "5a," : "5a\r\n";
    ASSERT_LT(file.size(), platform::MaxRegFileSize);
    fs::path hostile = testsupport::ScratchFolder("hostile") / "big.reg";
    WriteText(hostile, file);
    std::string before = testsupport::ReadFile(platform::RegistryStorePath());

    std::string error;
    EXPECT_EQ(platform::ImportRegFile(hostile, &error), ERROR_NOT_ENOUGH_QUOTA);
    EXPECT_NE(error.find("32 MiB"), std::string::npos) << error;
    EXPECT_EQ(testsupport::ReadFile(platform::RegistryStorePath()), before);
    ExpectTheStoreReadsAgain();
    EXPECT_EQ(UnrelatedValue(), u"me");
    Key big(HKEY_CURRENT_USER, u"Software\\Big", KEY_READ, false);
    EXPECT_EQ(big.result, ERROR_FILE_NOT_FOUND);

    // The store goes on working: a later import takes effect.
    fs::path small = hostile.parent_path() / "small.reg";
    WriteText(small, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Small]\r\n\"A\"=\"b\"\r\n");
    EXPECT_EQ(platform::ImportRegFile(small), ERROR_SUCCESS);
    Key added(HKEY_CURRENT_USER, u"Software\\Small", KEY_READ, false);
    EXPECT_EQ(added.result, ERROR_SUCCESS);
    EXPECT_EQ(UnrelatedValue(), u"me");
}

TEST(RegistryStoreLimits, ADeeplyNestedFileImportsAndTheStoreStaysSmall)
{
    SetUnrelatedValue();
    // 80 branches 500 keys deep: written with every intermediate key spelled out in full, the
    // store would pass the reader's cap.
    std::string file = "REGEDIT4\r\n\r\n";
    std::string deepest;
    for (int branch = 0; branch < 80; ++branch) {
        std::string line = "[HKEY_CURRENT_USER\\Software\\Deep" + std::to_string(branch);
        for (int level = 0; level < 497; ++level)
            line += "\\k";
        file += line + "]\r\n\"Leaf\"=dword:00000001\r\n\r\n";
        deepest = line.substr(std::string("[HKEY_CURRENT_USER\\").size());
    }
    fs::path hostile = testsupport::ScratchFolder("hostile") / "deep.reg";
    WriteText(hostile, file);

    std::string error;
    ASSERT_EQ(platform::ImportRegFile(hostile, &error), ERROR_SUCCESS) << error;
    ExpectTheStoreReadsAgain();
    EXPECT_LT(fs::file_size(platform::RegistryStorePath()), 2 * file.size() + 4096);
    EXPECT_EQ(UnrelatedValue(), u"me");
    Key leaf(HKEY_CURRENT_USER, platform::ToUtf16(deepest).c_str(), KEY_READ, false);
    EXPECT_EQ(leaf.result, ERROR_SUCCESS);
    Key middle(HKEY_CURRENT_USER, u"Software\\Deep7\\k\\k\\k", KEY_READ, false);
    EXPECT_EQ(middle.result, ERROR_SUCCESS);
}

// A registry backup exports HKEY_CURRENT_USER and its restore imports the file: whatever an
// import let into the store must come back through that pair, at each of the reader's limits.
TEST(RegistryStoreLimits, AnAcceptedImportsExportOfTheRootImportsAgainToTheSameTree)
{
    struct Case {
        const char* name;
        std::string file; // REGEDIT4, so a large case stays small on its way in
        std::size_t storeAtLeast;
    };
    std::vector<Case> cases;
    {
        // Spelled out level by level, this chain alone would be some 50 MB.
        std::string line = "[HKEY_CURRENT_USER\\Software\\Chain";
        for (int level = 0; level < 500; ++level)
            line += "\\" + std::string(200, static_cast<char>('a' + level % 26));
        cases.push_back({"a chain 500 keys deep", "REGEDIT4\r\n\r\n" + line + "]\r\n\"Leaf\"=dword:00000001\r\n", 0});
    }
    {
        // Every level needs its line here; and keys without values or subkeys come back too.
        std::string file = "REGEDIT4\r\n\r\n", key = "[HKEY_CURRENT_USER\\Software\\Valued";
        for (int level = 0; level < 500; ++level) {
            key += "\\" + std::string(40, 'v');
            file += key + "]\r\n\"Level\"=\"" + std::to_string(level) + "\"\r\n\r\n";
            if (level % 100 == 0)
                file += key + "\\Empty]\r\n\r\n";
        }
        cases.push_back({"a chain with a value at every level and empty keys beside it", file, 0});
    }
    {
        // 5.2 MB of binary data is some 32 MB as the store writes it, near the reader's 32 MiB.
        std::string file = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Large]\r\n\"Blob\"=hex:";
        const std::size_t valueBytes = 5'200'000;
        file.reserve(file.size() + valueBytes * 3 + 2);
        for (std::size_t i = 0; i < valueBytes; ++i)
            file += i + 1 < valueBytes ? "a5," : "a5\r\n";
        cases.push_back({"a value that brings the store near 32 MiB", file, 31u << 20});
    }
    const char* previous = std::getenv("BRIMVALE_PREFIX");
    const std::string prefix = previous ? previous : "";
    auto scratch = testsupport::ScratchFolder("round-trip");
    int prefixes = 0;
    auto freshPrefix = [&] {
        auto folder = scratch / ("prefix" + std::to_string(++prefixes));
        fs::create_directories(folder);
        setenv("BRIMVALE_PREFIX", folder.c_str(), 1);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshPrefix();
        fs::path imported = scratch / "imported.reg";
        WriteText(imported, c.file);
        std::string error;
        ASSERT_EQ(platform::ImportRegFile(imported, &error), ERROR_SUCCESS) << error;
        std::string store = testsupport::ReadFile(platform::RegistryStorePath());
        EXPECT_GE(store.size(), c.storeAtLeast);

        fs::path exported = scratch / "exported.reg";
        ASSERT_EQ(platform::ExportRegFile(u"HKEY_CURRENT_USER", exported), ERROR_SUCCESS);
        EXPECT_LE(fs::file_size(exported), platform::MaxRegFileSize);
        freshPrefix();
        ASSERT_EQ(platform::ImportRegFile(exported, &error), ERROR_SUCCESS) << error;
        // Both stores began empty, so the same tree writes the same store.
        EXPECT_TRUE(testsupport::ReadFile(platform::RegistryStorePath()) == store);
    }
    setenv("BRIMVALE_PREFIX", prefix.c_str(), 1);
}

TEST(RegistryStoreLimits, AnUnreadableStoreIsKeptAsideNeverOverwritten)
{
    SetUnrelatedValue();
    fs::path store = platform::RegistryStorePath();
    const std::string damaged[] = {"not a registry file", std::string("\xFF\xFE[\0", 4)};
    const char* kept[] = {".bad", ".bad2"};
    for (std::size_t i = 0; i < std::size(damaged); ++i) {
        WriteText(store, damaged[i]);
        // The registry starts empty; the damaged file stays where it can be recovered from.
        EXPECT_NE(UnrelatedValue(), u"me");
        Key key(HKEY_CURRENT_USER, u"Software\\After");
        ASSERT_EQ(SetString(key, u"V", u"new"), ERROR_SUCCESS);
        ExpectTheStoreReadsAgain();
    }
    for (std::size_t i = 0; i < std::size(damaged); ++i)
        EXPECT_EQ(testsupport::ReadFile(store.string() + kept[i]), damaged[i]) << kept[i];
}

} // namespace
