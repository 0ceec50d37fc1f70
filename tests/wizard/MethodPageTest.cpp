// Page 3 of the backup wizard: the set-up from the members and back, the archive controls by
// method, the archive names it proposes, the date-pattern dialog, and Next's checks.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WizardIds.h"
#include "dialogs/BackupWizDlg3.h"
#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "platform/registry/Profile.h"
#include "platform/user/Dialogs.h"
#include "platform/user/User.h"
#include "tests/wizard/PageRunner.h"
#include "tests/wizard/WizardTestSupport.h"

namespace {

using platform::ui::TestDriver;

// Tests page 3 of the backup wizard (CBackupWizDlg3), where the backup method, archive name,
// compression, passwords and filters are set. Each test sets the page's members (BackupMode,
// m_compression, m_archiveName, the filters) before running it, then opens it modally through
// RunModal with a list of steps, each one run on the dialog open at that point. Afterwards the
// test reads the members and Method(). A run returns 1 after Next, 15 after Previous and 2 when
// Next refused and the runner cancelled the open page. Refusals are recorded as messages of the
// form "text / Warning", and the tables check both the message and which field got the focus.
std::u16string Str(const CString& text) { return static_cast<const WCHAR*>(text); }

// The ids of the controls that must be shown for an archive method and hidden for a plain copy, as
// ExpectArchiveControls checks them.
const int ArchiveControls[] = {1081, 1020, 1021, 1044, 1026, 1045, 1019, 1046, 1047, 1057, 1004};

class MethodPageTest : public wizardtest::WizardTest {
protected:
    INT_PTR Run(CBackupWizDlg3& page, std::vector<std::function<void(HWND)>> steps)
    {
        auto run = wizardtest::RunModal(page, std::move(steps));
        // Keeps the run's messages for the checks after it.
        messages = run.messages;
        return run.result;
    }
    static void Click(HWND dialog, int id) { wizardtest::ClickItem(dialog, id); }
    static void SetText(HWND dialog, int id, const WCHAR* text) { wizardtest::SetItemText(dialog, id, text); }
    static std::u16string Text(HWND dialog, int id) { return wizardtest::ItemText(dialog, id); }
    static bool Visible(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)); }
    static void ExpectArchiveControls(HWND dialog, bool shown)
    {
        for (int id : ArchiveControls)
            EXPECT_EQ(Visible(dialog, id), shown) << id;
    }

    std::vector<std::u16string> messages;
};

TEST_F(MethodPageTest, SetUpShowsTheMembersAndBringsThemBack)
{
    CBackupWizDlg3 page;
    // A fresh page has a slider from 0 to 9 set at 9, nine include presets and five exclude
    // presets, and the copy method chosen. Previous gives 15.
    EXPECT_EQ(Run(page, {[&](HWND d) {
        HWND slider = GetDlgItem(d, IDC_METHOD_COMPRESSION);
        EXPECT_EQ(SendMessageW(slider, TBM_GETRANGEMIN, 0, 0), 0);
        EXPECT_EQ(SendMessageW(slider, TBM_GETRANGEMAX, 0, 0), 9);
        EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 9);
        EXPECT_EQ(TestDriver::ComboBoxItems(GetDlgItem(d, IDC_METHOD_INCLUDE)).size(), 9u);
        EXPECT_EQ(TestDriver::ComboBoxItems(GetDlgItem(d, IDC_METHOD_EXCLUDE)).size(), 5u);
        EXPECT_EQ(Text(d, IDC_METHOD_INCLUDE), u"All files (*.*)");
        EXPECT_EQ(Text(d, IDC_METHOD_EXCLUDE), u"Not used");
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_METHOD_COPY), BST_CHECKED);
        ExpectArchiveControls(d, false);
        Click(d, IDC_WIZ_PREVIOUS);
    }}),
        15);
    EXPECT_EQ(page.m_compression, 9);

    // A second showing: the same values; a typed filter that is no preset stays as typed.
    page.m_compression = 4;
    page.m_exclude = u"Logs (*.log)";
    Run(page, {[&](HWND d) {
        EXPECT_EQ(SendMessageW(GetDlgItem(d, IDC_METHOD_COMPRESSION), TBM_GETPOS, 0, 0), 4);
        EXPECT_EQ(Text(d, IDC_METHOD_INCLUDE), u"All files (*.*)");
        EXPECT_EQ(Text(d, IDC_METHOD_EXCLUDE), u"Logs (*.log)");
        SendMessageW(GetDlgItem(d, IDC_METHOD_COMPRESSION), TBM_SETPOS, TRUE, 7);
    }});
    // The slider moved inside the step reached the member, although the page was closed by the
    // runner's cancel rather than by Next.
    EXPECT_EQ(page.m_compression, 7);
    EXPECT_EQ(Str(page.m_exclude), u"Logs (*.log)");
}

TEST_F(MethodPageTest, ArchiveControlsAndRadiosByStoredMethod)
{
    for (int method : {MethodCopy, MethodZip, MethodRar}) {
        CBackupWizDlg3 page;
        page.BackupMode = method;
        Run(page, {[&](HWND d) {
            ExpectArchiveControls(d, method != MethodCopy);
            EXPECT_EQ(IsDlgButtonChecked(d, IDC_METHOD_COPY) == BST_CHECKED, method == MethodCopy);
            EXPECT_EQ(IsDlgButtonChecked(d, IDC_METHOD_ZIP) == BST_CHECKED, method == MethodZip);
            // The RAR radio is never shown, but it is the checked one for a RAR task.
            EXPECT_FALSE(Visible(d, IDC_METHOD_RAR));
            EXPECT_EQ(IsDlgButtonChecked(d, IDC_METHOD_RAR) == BST_CHECKED, method == MethodRar);
        }});
    }
}

TEST_F(MethodPageTest, ArchiveNameProposals)
{
    CBackupWizDlg3 page;
    // The base that the ZIP and RAR proposals build on.
    page.SetBaseArchiveName(u"My1files");
    Run(page, {[&](HWND d) {
        Click(d, IDC_METHOD_ZIP);
        EXPECT_EQ(Text(d, IDC_METHOD_ARCHIVE), u"My1files.zip");
        ExpectArchiveControls(d, true);
        SetText(d, IDC_METHOD_ARCHIVE, u"Edited.zip");
        Click(d, IDC_METHOD_COPY);
        ExpectArchiveControls(d, false);
        Click(d, IDC_METHOD_ZIP);
        // A name edited for ZIP survives a switch to Copy and back.
        EXPECT_EQ(Text(d, IDC_METHOD_ARCHIVE), u"Edited.zip");
        // RAR always takes the base name.
        Click(d, IDC_METHOD_RAR);
        // RAR replaces the edited name with base plus ".rar".
        EXPECT_EQ(Text(d, IDC_METHOD_ARCHIVE), u"My1files.rar");
    }});
    EXPECT_EQ(page.Method().method, MethodRar);
    EXPECT_EQ(Str(page.Method().archiveName), u"My1files.rar");
}

TEST_F(MethodPageTest, SetDatePatternRewritesTheArchiveName)
{
    CBackupWizDlg3 page;
    page.SetBaseArchiveName(u"My1files");
    page.BackupMode = MethodZip;
    page.m_archiveName = u"My1files.zip";
    std::u16string caption;
    // Four steps: open the pattern dialog from the page, pick accuracy index 3 and confirm, check
    // the page, then open the dialog again and cancel it.
    Run(page, {[&](HWND d) { Click(d, IDC_METHOD_DATE_PATTERN); },
                  [&](HWND pattern) {
                      caption = TestDriver::Text(pattern);
                      HWND accuracy = GetDlgItem(pattern, IDC_PATTERN_ACCURACY);
                      SendMessageW(accuracy, CB_SETCURSEL, 3, 0);
                      // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification the dialog
                      // listens for is sent by hand.
                      SendMessageW(pattern, WM_COMMAND, MAKEWPARAM(IDC_PATTERN_ACCURACY, CBN_SELCHANGE), reinterpret_cast<LPARAM>(accuracy));
                      SendMessageW(pattern, WM_COMMAND, IDOK, 0);
                  },
                  [&](HWND d) {
                      EXPECT_EQ(Text(d, IDC_METHOD_ARCHIVE), u"My1files #YY_#MM_#DD.zip");
                      Click(d, IDC_METHOD_DATE_PATTERN);
                  },
                  [&](HWND pattern) { SendMessageW(pattern, WM_COMMAND, IDCANCEL, 0); }});
    EXPECT_EQ(caption, u"Date pattern settings");
    // The first dialog's OK turned "My1files.zip" into "My1files #YY_#MM_#DD.zip"; the cancelled
    // second one left that name alone.
    EXPECT_EQ(Str(page.m_archiveName), u"My1files #YY_#MM_#DD.zip");
}

// Next: each case types the method, passwords and filters and expects the result, the message
// (if any), the field with the focus and the filters as stored.
struct NextCase {
    const char* what;
    // The radio to click; the password fields only count for archive methods.
    int methodRadio;
    const WCHAR* password;
    const WCHAR* again;
    const WCHAR* include; // null: the preset left as it is
    const WCHAR* exclude;
    // 1 when Next accepts, 2 when it refuses and the runner cancels the page.
    INT_PTR result;
    const WCHAR* message;
    // The field that must have the focus after a refusal, or 0 for none.
    int focus;
    const WCHAR* storedInclude;
    const WCHAR* storedExclude;
};

class NextTable : public MethodPageTest, public ::testing::WithParamInterface<NextCase> { };

TEST_P(NextTable, Next)
{
    const NextCase& c = GetParam();
    CBackupWizDlg3 page;
    page.SetBaseArchiveName(u"Docs");
    // Starts true, so cases with no focus field pass this check.
    bool focused = true;
    INT_PTR result = Run(page, {[&](HWND d) {
        Click(d, c.methodRadio);
        SetText(d, IDC_METHOD_PASSWORD, c.password);
        SetText(d, IDC_METHOD_PASSWORD_AGAIN, c.again);
        if (c.include)
            SetText(d, IDC_METHOD_INCLUDE, c.include);
        if (c.exclude)
            SetText(d, IDC_METHOD_EXCLUDE, c.exclude);
        Click(d, IDC_WIZ_NEXT);
        if (c.focus) {
            HWND field = GetDlgItem(d, c.focus);
            focused = GetFocus() == field || IsChild(field, GetFocus());
        }
    }});
    EXPECT_EQ(result, c.result);
    EXPECT_TRUE(focused);
    if (std::u16string(c.message).empty())
        EXPECT_TRUE(messages.empty());
    else
        EXPECT_EQ(messages, std::vector<std::u16string>{std::u16string(c.message) + u" / Warning"});
    // Stored values are only meaningful when Next accepted the page.
    if (c.result == 1) {
        EXPECT_EQ(Str(page.Method().include), c.storedInclude);
        EXPECT_EQ(Str(page.Method().exclude), c.storedExclude);
        EXPECT_EQ(Str(page.Method().password), c.password);
    }
}

// Filters left at a preset, or typed as a preset with blanks around it, are stored empty. Other
// filters are trimmed and stored. An unclosed parenthesis is refused, while masks without any
// parentheses are accepted as typed. The two password fields are compared only for ZIP.
INSTANTIATE_TEST_SUITE_P(Cases, NextTable,
    ::testing::Values(
        NextCase{"presets are stored empty", IDC_METHOD_COPY, u"", u"", nullptr, nullptr, 1, u"", 0, u"", u""},
        NextCase{"copy ignores different passwords", IDC_METHOD_COPY, u"a", u"b", nullptr, nullptr, 1, u"", 0, u"", u""},
        NextCase{"zip wants the same password twice", IDC_METHOD_ZIP, u"a", u"b", nullptr, nullptr, 2,
            u"Password strings are not identical, please type them again", IDC_METHOD_PASSWORD, u"", u""},
        NextCase{"zip with matching passwords", IDC_METHOD_ZIP, u"pw", u"pw", nullptr, nullptr, 1, u"", 0, u"", u""},
        NextCase{"an unclosed include", IDC_METHOD_COPY, u"", u"", u"Mine (*.txt", nullptr, 2,
            u"Include files filter seem to be not correct", IDC_METHOD_INCLUDE, u"", u""},
        NextCase{"an unclosed exclude", IDC_METHOD_COPY, u"", u"", nullptr, u"Temp (*.tmp", 2,
            u"Exclude files filter seem to be not correct", IDC_METHOD_EXCLUDE, u"", u""},
        NextCase{"masks without parentheses", IDC_METHOD_COPY, u"", u"", u"*.txt;*.doc", nullptr, 1, u"", 0,
            u"*.txt;*.doc", u""},
        NextCase{"filters are trimmed", IDC_METHOD_COPY, u"", u"", u"  Docs (*.doc)  ", u" Windows temporary files (*.tmp) ",
            1, u"", 0, u"Docs (*.doc)", u"Windows temporary files (*.tmp)"},
        NextCase{"a trimmed preset is no filter", IDC_METHOD_COPY, u"", u"", u" All files (*.*) ", u"Not used  ", 1,
            u"", 0, u"", u""}),
    wizardtest::CaseName());

TEST_F(MethodPageTest, AnArchiveNameLongerThanAPathIsRefused)
{
    struct Case {
        const char* name;
        int methodRadio;
        std::u16string archive;
        INT_PTR result;
    };
    // 255 letters plus ".zip" make 259 characters and are accepted; 256 make 260 and are refused.
    // Copy keeps no archive name, so it accepts the long text.
    const Case cases[] = {
        {"zip, 259", IDC_METHOD_ZIP, std::u16string(255, u'a') + u".zip", 1},
        {"zip, 260", IDC_METHOD_ZIP, std::u16string(256, u'a') + u".zip", 2},
        {"copy keeps no archive", IDC_METHOD_COPY, std::u16string(256, u'a') + u".zip", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBackupWizDlg3 page;
        page.SetBaseArchiveName(u"Docs");
        bool focused = true;
        INT_PTR result = Run(page, {[&](HWND d) {
            Click(d, c.methodRadio);
            SetText(d, IDC_METHOD_ARCHIVE, c.archive.c_str());
            Click(d, IDC_WIZ_NEXT);
            if (c.result == 2) {
                HWND field = GetDlgItem(d, IDC_METHOD_ARCHIVE);
                focused = GetFocus() == field || IsChild(field, GetFocus());
            }
        }});
        EXPECT_EQ(result, c.result);
        if (c.result == 2) {
            EXPECT_TRUE(focused);
            EXPECT_EQ(messages, std::vector<std::u16string>{u"The archive name is too long / Warning"});
        } else {
            EXPECT_TRUE(messages.empty());
        }
    }
}

TEST_F(MethodPageTest, Look)
{
    for (int method : {MethodCopy, MethodZip}) {
        CBackupWizDlg3 page;
        page.SetBaseArchiveName(u"Workdocuments");
        page.BackupMode = method;
        if (method == MethodZip) {
            page.m_archiveName = u"Workdocuments #YY_#MM_#DD.zip";
            page.m_password = page.m_passwordAgain = u"secret";
            page.m_include = IncludePresets[3];
            // Index 3 of the include presets, so the picture shows a preset other than the first.
            page.m_compression = 6;
        }
        std::string name = method == MethodCopy ? "page3-copy" : "page3-zip";
        Run(page, {[&](HWND d) {
            wizardtest::SaveTemplateAndEnlarged(d, name);
        }});
        // Removes the saved window size of the wizard, so the next picture again starts from the
        // template size.
        platform::WriteProfileStringW(u"Windows\\NewTaskWizard", nullptr, nullptr);
    }
}

} // namespace
