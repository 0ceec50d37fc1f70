// The four backup pages on their child templates, as the task settings dialog hosts them in its
// tabs: no caption and no navigation buttons, the controls where the template puts them, the
// page's data loaded, Cancel reaching the dialog around the tab and Enter doing nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WizardIds.h"
#include "dialogs/BackupWizDlg1.h"
#include "dialogs/BackupWizDlg2.h"
#include "dialogs/BackupWizDlg3.h"
#include "dialogs/BackupWizMainDlg.h"
#include "engine/SourceItem.h"
#include "engine/BackupTasksList.h"
#include "platform/base/Clock.h"
#include "platform/display/TestDriver.h"
#include "platform/controls/Controls.h"
#include "platform/files/DriveCalls.h"
#include "platform/files/DriveTable.h"
#include "platform/registry/Profile.h"
#include "platform/user/Dialogs.h"
#include "platform/user/User.h"
#include "tests/support/TestSupport.h"
#include "tests/wizard/PageRunner.h"
#include "tests/wizard/WizardTestSupport.h"

namespace {

using platform::ui::TestDriver;

// Wednesday 2026-01-14, 09:23:47 UTC.
constexpr std::int64_t WednesdayMorning = 1768382627;

// A top-level dialog standing in for the task settings dialog, with a page area inside it; it
// counts the Cancel commands that reach it.
struct SettingsHost : CWnd {
    int cancels = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL)
            ++cancels;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class TabTemplatesTest : public wizardtest::WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        theTasksList.Clear();
        platform::ClockSetFixed(platform::UnixSecondsToTicks(WednesdayMorning));
        platform::AddDrive(u'F', testsupport::ScratchFolder("data"), DRIVE_FIXED, u"SYS");
        ASSERT_TRUE(host.CreateEx(0, nullptr, u"Task settings", WS_POPUP | WS_VISIBLE, 0, 0, 800, 320, nullptr, nullptr));
        ASSERT_TRUE(area.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, 10, 10, 780, 300, host.m_hWnd, nullptr));
    }
    void TearDown() override
    {
        area.DestroyWindow();
        host.DestroyWindow();
        theTasksList.Clear();
        WizardTest::TearDown();
    }

    // Creates the page on its tab template in the page area and checks what every tab shares: a
    // child without a caption, its template's size, every control inside it, no navigation button.
    void Open(CDialog& page, UINT templateId, int height)
    {
        ASSERT_TRUE(page.Create(templateId, &area));
        page.ShowWindow(SW_SHOW);
        EXPECT_EQ(::GetParent(page.m_hWnd), area.m_hWnd);
        DWORD style = page.GetStyle();
        EXPECT_TRUE(style & WS_CHILD);
        EXPECT_FALSE(style & (WS_POPUP | WS_CAPTION | WS_THICKFRAME));
        RECT expected = {0, 0, 496, height};
        MapDialogRect(page.m_hWnd, &expected);
        CRect client;
        page.GetClientRect(&client);
        EXPECT_EQ(client.Width(), expected.right);
        EXPECT_EQ(client.Height(), expected.bottom);
        for (int id : {IDC_WIZ_NEXT, IDC_WIZ_PREVIOUS, IDCANCEL, IDC_SCHED_FINISH})
            EXPECT_EQ(page.GetDlgItem(id), nullptr) << id;
        for (HWND child = ::GetWindow(page.m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            RECT rect;
            ::GetWindowRect(child, &rect);
            ::MapWindowPoints(nullptr, page.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
            EXPECT_TRUE(rect.left >= 0 && rect.top >= 0 && rect.right <= client.right && rect.bottom <= client.bottom)
                << GetDlgCtrlID(child);
        }
        // Enter does nothing; Escape's Cancel goes to the settings dialog and the page stays.
        page.SendMessage(WM_COMMAND, IDOK, 0);
        page.SendMessage(WM_COMMAND, IDCANCEL, 0);
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(host.cancels, 1);
        EXPECT_TRUE(IsWindow(page.m_hWnd));
    }
    static std::u16string Text(HWND page, int id) { return wizardtest::ItemText(page, id); }
    static bool Visible(HWND page, int id) { return IsWindowVisible(GetDlgItem(page, id)) != FALSE; }

    SettingsHost host;
    CWnd area;
};

TEST_F(TabTemplatesTest, SourcesTab)
{
    std::vector<SourceItem> items;
    items.emplace_back(u"F:\\Docs\\", SourceFolder, u"Docs");
    CBackupWizMainDlg page;
    page.SetSourceItems(&items);
    Open(page, IDD_BACKUP_WIZ_MAIN_TAB, 153);
    EXPECT_NE(page.FindTreeItem({u"File system", u"SYS (F:)"}), nullptr);
    ASSERT_EQ(page.m_list.GetItemCount(), 1);
    EXPECT_EQ(std::u16string(page.m_list.GetItemText(0, 1)), u"Docs");
    EXPECT_TRUE(Visible(page.m_hWnd, IDC_ADD_SOURCE));
    wizardtest::SaveSnapshot(page.m_hWnd, "tab147-sources");
    page.DestroyWindow();
    // A tab leaves the wizard's stored size alone.
    EXPECT_EQ(static_cast<int>(platform::GetProfileIntW(u"Windows\\NewTaskWizard", u"Width", -1)), -1);
}

TEST_F(TabTemplatesTest, DestinationTab)
{
    platform::WriteProfileStringW(u"Main", u"DefBackupsFolder", u"ftp://backups.example/daily");
    CBackupWizDlg1 page;
    Open(page, IDD_BACKUP_WIZ_DEST_TAB, 153);
    EXPECT_EQ(Text(page.m_hWnd, IDC_DEST_PATH), u"ftp://backups.example/daily");
    EXPECT_EQ(IsDlgButtonChecked(page.m_hWnd, IDC_DEST_FTP), BST_CHECKED);
    EXPECT_EQ(Text(page.m_hWnd, IDC_DEST_ACCOUNT_LABEL), u"FTP access:");
    EXPECT_TRUE(Visible(page.m_hWnd, IDC_DEST_PORT));
    EXPECT_TRUE(Visible(page.m_hWnd, IDC_DEST_BROWSE));
    wizardtest::SaveSnapshot(page.m_hWnd, "tab150-destination");
    page.DestroyWindow();
}

TEST_F(TabTemplatesTest, MethodTab)
{
    CBackupWizDlg3 page;
    Open(page, IDD_BACKUP_WIZ_METHOD_TAB, 153);
    EXPECT_EQ(IsDlgButtonChecked(page.m_hWnd, IDC_METHOD_COPY), BST_CHECKED);
    EXPECT_GT(SendMessageW(GetDlgItem(page.m_hWnd, IDC_METHOD_INCLUDE), CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageW(GetDlgItem(page.m_hWnd, IDC_METHOD_COMPRESSION), TBM_GETPOS, 0, 0), 9);
    EXPECT_FALSE(Visible(page.m_hWnd, IDC_METHOD_ARCHIVE));
    wizardtest::SaveSnapshot(page.m_hWnd, "tab149-method");
    page.DestroyWindow();
}

TEST_F(TabTemplatesTest, ScheduleTabShowsTheAccountButton)
{
    CBackupWizDlg2 page;
    Open(page, IDD_BACKUP_WIZ_SCHEDULE_TAB, 165);
    EXPECT_EQ(IsDlgButtonChecked(page.m_hWnd, IDC_SCHED_MANUAL), BST_CHECKED);
    SYSTEMTIME shown = {};
    SendMessageW(GetDlgItem(page.m_hWnd, IDC_SCHED_TIME), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown));
    EXPECT_EQ(shown.wHour, 9);
    EXPECT_EQ(shown.wMinute, 20);
    EXPECT_TRUE(Visible(page.m_hWnd, IDC_SCHED_ACCOUNT));
    wizardtest::SaveSnapshot(page.m_hWnd, "tab148-schedule");
    page.DestroyWindow();
}

} // namespace
