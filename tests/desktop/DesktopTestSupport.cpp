/*
 * Gives the shell tests a shared fixture and helpers. SetUp registers the owner window class once
 * per process, installs drawing, resets the test driver, forgets the last folder an open dialog
 * used, and then shows a 640 x 480 owner window and pumps until idle. TearDown destroys that
 * window, pumps and resets the driver again. MakeFolder and MakeFile turn a Windows path into a
 * host path through the platform resolver and create it on the host file system. Snapshot and
 * ListTexts read back what windows show.
 */
#include "tests/desktop/DesktopTestSupport.h"

#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/controls/Controls.h"
#include "platform/desktop/CommonDialogs.h"
#include "platform/display/TestDriver.h"
#include "platform/files/FolderCalls.h"
#include "platform/files/PathResolver.h"
#include "platform/files/SpecialFolders.h"
#include "platform/user/Snapshot.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "tests/support/SnapshotPath.h"
#include "tests/support/SnapshotReference.h"

namespace desktoptest {

void DesktopTest::SetUp()
{
    // The class is registered once per process, however many tests run SetUp.
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        // A system colour index plus one stands for that colour's brush, the Win32 convention for
        // class backgrounds.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
        wc.lpszClassName = u"DesktopTestOwner";
        RegisterClassExW(&wc);
    });
    platform::ui::InstallDrawing();
    platform::ui::TestDriver::Reset();
    // Each open dialog then starts from its own initial-folder rules rather than a folder left
    // behind by an earlier test.
    platform::ForgetLastOpenFolder();
    owner = CreateWindowExW(0, u"DesktopTestOwner", u"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
        nullptr, nullptr, nullptr, nullptr);
    platform::ui::TestDriver::PumpUntilIdle();
}

void DesktopTest::TearDown()
{
    DestroyWindow(owner);
    // Messages caused by the destruction are handled before Reset clears the driver.
    platform::ui::TestDriver::PumpUntilIdle();
    platform::ui::TestDriver::Reset();
}

void MakeFolder(const std::u16string& path)
{
    auto host = platform::ResolvePath(path.c_str());
    // A failed ASSERT in a void helper returns only from this helper, so the calling test goes on.
    ASSERT_TRUE(host);
    std::filesystem::create_directories(*host);
}

void MakeFile(const std::u16string& path, const std::string& bytes)
{
    auto host = platform::ResolvePath(path.c_str());
    ASSERT_TRUE(host);
    std::filesystem::create_directories(host->parent_path());
    // Binary mode writes the bytes with no line-ending translation; the temporary stream closes at
    // the end of the statement.
    std::ofstream(*host, std::ios::binary) << bytes;
}

static std::u16string Special(int csidl)
{
    // The buffer starts zeroed, so a failed lookup gives an empty string.
    WCHAR buffer[MAX_PATH] = {};
    SHGetSpecialFolderPathW(nullptr, buffer, csidl, TRUE);
    return buffer;
}
std::u16string MyDocuments() { return Special(CSIDL_PERSONAL); }
std::u16string DesktopFolder() { return Special(CSIDL_DESKTOPDIRECTORY); }

void Snapshot(HWND hwnd, const std::string& name)
{
    // Pending messages are handled first, so the picture shows the settled window.
    platform::ui::TestDriver::PumpUntilIdle();
    EXPECT_TRUE(platform::ui::SnapshotWindow(hwnd, testsupport::SnapshotPath("desktop", name)));
    testsupport::CompareWithReferenceIfKept(testsupport::SnapshotPath("desktop", name), "desktop", name);
}

std::vector<std::u16string> ListTexts(HWND list)
{
    std::vector<std::u16string> texts;
    int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // Only column 0 is read, and a row text longer than MAX_PATH - 1 is cut to fit the buffer.
        WCHAR buffer[MAX_PATH] = {};
        LVITEMW item{};
        item.iSubItem = 0;
        item.pszText = buffer;
        item.cchTextMax = MAX_PATH;
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        texts.emplace_back(buffer);
    }
    return texts;
}

std::u16string WindowText(HWND hwnd) { return platform::ui::TestDriver::Text(hwnd); }

} // namespace desktoptest
