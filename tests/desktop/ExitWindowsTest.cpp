/*
 * Tests ExitWindowsEx and the privilege calls. The first test starts a private message bus and,
 * for each case, can start a fake login manager. That manager is given the answer to return and a
 * file to record the requests it receives. ExitWindowsEx must give the case's result and last
 * error. In the table, only the "yes" answer leaves a recorded PowerOff request, and that request
 * is non-interactive. The other tests run the call with no bus and check the token privilege
 * calls.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/desktop/ExitWindows.h"
#include "platform/desktop/Privileges.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::Peer;
using testsupport::PrivateBus;

} // namespace

TEST(Shutdown, AsksTheLoginManagerAndNeverPrompts)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.Running());
    struct Case {
        const char* answer; // nullptr: no login manager on the bus
        BOOL result;
        DWORD error;
        const char* requests;
    };
    const Case cases[] = {
        {"yes", TRUE, ERROR_SUCCESS, "PowerOff interactive=False\n"},
        {"challenge", FALSE, ERROR_PRIVILEGE_NOT_HELD, ""},
        {"no", FALSE, ERROR_PRIVILEGE_NOT_HELD, ""},
        {"denied", FALSE, ERROR_PRIVILEGE_NOT_HELD, ""},
        {"na", FALSE, ERROR_NOT_SUPPORTED, ""},
        {nullptr, FALSE, ERROR_NOT_SUPPORTED, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "absent");
        // The file is read only if the script wrote it, so a case with no request, or with no
        // manager at all, expects an empty string.
        auto record = testsupport::ScratchFolder("record") / "requests.txt";
        std::unique_ptr<Peer> manager;
        if (c.answer) {
            manager = std::make_unique<Peer>(std::vector<std::string>{testsupport::DebianPython(),
                BRIMVALE_TEST_DATA "/fake_logind.py", bus.Address(), c.answer, record.string()});
            // The test waits for "ready" so ExitWindowsEx runs only after the manager is on the
            // bus.
            ASSERT_EQ(manager->FirstLine(), "ready");
        }
        // Presetting an unrelated error shows that success sets ERROR_SUCCESS rather than leaving
        // the old value.
        SetLastError(12345);
        EXPECT_EQ(ExitWindowsEx(EWX_SHUTDOWN, SHTDN_REASON_MAJOR_APPLICATION), c.result);
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(std::filesystem::exists(record) ? testsupport::ReadFile(record) : std::string(), c.requests);
    }
}

TEST(Shutdown, WithoutABusIsNotSupported)
{
    // Every test starts with a bus address where no bus listens.
    EXPECT_FALSE(ExitWindowsEx(EWX_SHUTDOWN, SHTDN_REASON_MAJOR_APPLICATION));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    EXPECT_FALSE(ExitWindowsEx(EWX_REBOOT, 0));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

TEST(Shutdown, ThePrivilegeCallsSucceed)
{
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    TOKEN_PRIVILEGES privileges{};
    ASSERT_TRUE(LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid));
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    // Presetting an access error shows that the adjustment resets the last error on success.
    SetLastError(5);
    EXPECT_TRUE(AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_TRUE(CloseHandle(token));
    LUID luid{};
    EXPECT_FALSE(LookupPrivilegeValueW(nullptr, u"SeNoSuchPrivilege", &luid));
    EXPECT_EQ(GetLastError(), ERROR_NO_SUCH_PRIVILEGE);
    // A null token fails.
    EXPECT_FALSE(AdjustTokenPrivileges(nullptr, FALSE, &privileges, 0, nullptr, nullptr));
}
