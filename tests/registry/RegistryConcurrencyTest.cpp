/*
 * Checks that concurrent writers lose nothing: two threads in one process, and then two forked
 * processes, each set 150 DWORD values in one shared key and create one subkey per value. After
 * the writers finish, ExpectEverythingWritten reopens the shared key read-only and checks the
 * value count, the bytes of each value and each subkey. The last test does the same through the
 * profile calls, with a registry key name set before the threads start and cleared at the end.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "platform/registry/Profile.h"
#include "platform/registry/Registry.h"
#include "tests/registry/RegistryTestUtil.h"

using namespace registrytest;

namespace {

constexpr int writesEach = 150;

// Creates the writer's own subkey and sets one value per step in a shared key.
bool WriteMany(const std::u16string& prefix)
{
    for (int i = 0; i < writesEach; ++i) {
        std::u16string name = prefix + platform::ToUtf16(std::to_string(i));
        Key shared(HKEY_CURRENT_USER, u"Software\\Shared");
        if (shared.result != ERROR_SUCCESS || SetDword(shared, name.c_str(), static_cast<DWORD>(i)) != ERROR_SUCCESS)
            return false;
        // The subkey sits under the shared key at prefix + "Keys\" + name, so writer "a" at step 7
        // creates "aKeys\a7"; Key creates it by default.
        Key own(shared, (prefix + u"Keys\\" + name).c_str());
        if (own.result != ERROR_SUCCESS)
            return false;
    }
    return true;
}

void ExpectEverythingWritten(const std::vector<std::u16string>& prefixes)
{
    Key shared(HKEY_CURRENT_USER, u"Software\\Shared", KEY_READ, false);
    ASSERT_EQ(shared.result, ERROR_SUCCESS);
    DWORD values = 0, subkeys = 0;
    ASSERT_EQ(RegQueryInfoKeyW(shared, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    // With two writers this is 2 * 150 = 300 values.
    EXPECT_EQ(values, prefixes.size() * writesEach);
    for (const auto& prefix : prefixes) {
        for (int i = 0; i < writesEach; ++i) {
            std::u16string name = prefix + platform::ToUtf16(std::to_string(i));
            // A REG_DWORD is stored as four little-endian bytes, and i stays below 150, so only
            // the first byte is nonzero: step 149 reads back {149, 0, 0, 0}.
            EXPECT_EQ(Query(shared, name.c_str()).data, (std::vector<BYTE>{static_cast<BYTE>(i), 0, 0, 0}));
            EXPECT_EQ(Key(shared, (prefix + u"Keys\\" + name).c_str(), KEY_READ, false).result, ERROR_SUCCESS);
        }
    }
}

TEST(RegistryConcurrency, TwoThreadsWritingAtOnceLoseNothing)
{
    bool firstOk = false, secondOk = false;
    std::thread first([&] { firstOk = WriteMany(u"a"); });
    std::thread second([&] { secondOk = WriteMany(u"b"); });
    first.join();
    second.join();
    EXPECT_TRUE(firstOk);
    EXPECT_TRUE(secondOk);
    ExpectEverythingWritten({u"a", u"b"});
}

TEST(RegistryConcurrency, TwoProcessesWritingAtOnceLoseNothing)
{
    pid_t children[2];
    const char16_t* prefixes[2] = {u"p", u"q"};
    for (int i = 0; i < 2; ++i) {
        children[i] = fork();
        ASSERT_GE(children[i], 0);
        // The child ends through _exit, so it never returns into this loop or the rest of the
        // test; its exit code is 0 only if every write succeeded.
        if (children[i] == 0)
            _exit(WriteMany(prefixes[i]) ? 0 : 1);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ExpectEverythingWritten({u"p", u"q"});
}

TEST(RegistryConcurrency, ProfileWritesFromTwoThreadsAllLand)
{
    platform::SetRegistryKey(u"Quorvel");
    auto writer = [](const char16_t* section) {
        for (int i = 0; i < 50; ++i)
            platform::WriteProfileIntW(section, platform::ToUtf16("Value" + std::to_string(i)).c_str(), i);
    };
    std::thread first(writer, u"First");
    std::thread second(writer, u"Second");
    first.join();
    second.join();
    for (const char16_t* section : {u"First", u"Second"}) {
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(platform::GetProfileIntW(section, platform::ToUtf16("Value" + std::to_string(i)).c_str(), -1),
                      static_cast<UINT>(i));
    }
    platform::SetRegistryKey(nullptr);
}

} // namespace
