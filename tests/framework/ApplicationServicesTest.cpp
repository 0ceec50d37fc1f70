/*
 * Checks three application services of the window framework. CWinApp::ParseCommandLine turns
 * m_lpCmdLine into a shell command, a splash flag and a file name. The profile store refuses
 * writes until SetRegistryKey has been called, and it then keeps numbers, strings and binaries
 * apart by type. CWnd::UpdateDialogControls enables or disables child controls by asking a
 * CCmdTarget's message map for command and update handlers. Each test runs in the WindowTest
 * fixture, and the profile test depends on its calls running in order: failing write, then key,
 * then writes, then reads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/CmdUI.h"
#include "platform/framework/CommandLineInfo.h"
#include "platform/registry/Profile.h"
#include "tests/framework/WindowTestSupport.h"

namespace {

using fwtest::WindowTest;

TEST_F(WindowTest, TheCommandLineDecidesTheShellCommandAndTheSplash)
{
    // Each command line comes with the shell command, splash flag and first file name it should
    // give. Switches match without regard to case or to a leading slash or dash ("-embedding"),
    // but only as whole words ("/EmbeddingX" is not one). Only the first file is kept, so
    // "second.txt" is ignored.
    const struct {
        const char16_t* line;
        int command;
        bool splash;
        const char16_t* file;
    } cases[] = {
        {u"", CCommandLineInfo::FileNew, true, u""},
        {u"/Embedding", CCommandLineInfo::FileNew, false, u""},
        {u"-embedding", CCommandLineInfo::FileNew, false, u""},
        {u"/Automation", CCommandLineInfo::FileNew, false, u""},
        // A task's name after a slash is no switch of the framework's.
        {u"/Nightly", CCommandLineInfo::FileNew, true, u""},
        {u"\"/Nightly backup\"", CCommandLineInfo::FileNew, true, u""},
        {u"/EmbeddingX", CCommandLineInfo::FileNew, true, u""},
        {u"notes.txt", CCommandLineInfo::FileOpen, true, u"notes.txt"},
        {u"\"a b.txt\" second.txt", CCommandLineInfo::FileOpen, true, u"a b.txt"},
    };
    for (const auto& c : cases) {
        // Failures are labelled with the length of the line. "/Embedding" and "-embedding" both
        // have length 10, so the expected values are needed to tell those two apart.
        SCOPED_TRACE(std::u16string(c.line).size());
        // Every case gets a fresh CWinApp and CCommandLineInfo, so nothing parsed in one case is
        // carried into the next.
        CWinApp app;
        app.m_lpCmdLine = c.line;
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ(static_cast<int>(info.m_nShellCommand), c.command);
        // m_bShowSplash is a BOOL, so it is compared as != FALSE rather than against TRUE.
        EXPECT_EQ(info.m_bShowSplash != FALSE, c.splash);
        // For lines that hold only switches, the file name is converted through its WCHAR pointer
        // and must come back as the empty string.
        EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(info.m_strFileName)), c.file);
    }
}

TEST_F(WindowTest, TheProfileIsNamedByTheProgramsStringAndKeepsValuesByType)
{
    // The name given here is not the profile name: after SetRegistryKey, both GetProfileName and
    // m_pszProfileName report "FrameworkTest".
    CWinApp app(u"Some other name");
    // No key yet: reads give the default, writes fail.
    EXPECT_EQ(app.GetProfileInt(u"Main", u"MinToTray", 7), 7u);
    // Before any registry key is set, reads return the caller's default and writes return FALSE.
    EXPECT_FALSE(app.WriteProfileInt(u"Main", u"MinToTray", 1));
    app.SetRegistryKey(u"Quorvel");
    EXPECT_EQ(platform::GetRegistryKey(), u"Quorvel");
    EXPECT_EQ(platform::GetProfileName(), u"FrameworkTest");
    EXPECT_EQ(std::u16string(app.m_pszProfileName), u"FrameworkTest");
    ASSERT_TRUE(app.WriteProfileInt(u"Main", u"MinToTray", 1));
    ASSERT_TRUE(app.WriteProfileString(u"Main", u"Name", u"value"));
    // The values i*3 run from 0 to 129, so any swapped, lost or shifted byte changes the compared
    // vector.
    BYTE placement[44];
    for (int i = 0; i < 44; ++i)
        placement[i] = static_cast<BYTE>(i * 3);
    ASSERT_TRUE(app.WriteProfileBinary(u"MainFrame", u"WP", placement, 44));

    EXPECT_EQ(app.GetProfileInt(u"Main", u"MinToTray", 0), 1u);
    EXPECT_EQ(app.GetProfileString(u"Main", u"Name"), u"value");
    BYTE* data = nullptr;
    UINT bytes = 0;
    // On success, GetProfileBinary hands back a buffer allocated with new[], which the caller owns
    // and frees with delete[].
    ASSERT_TRUE(app.GetProfileBinary(u"MainFrame", u"WP", &data, &bytes));
    ASSERT_EQ(bytes, 44u);
    EXPECT_EQ(std::vector<BYTE>(data, data + bytes), std::vector<BYTE>(placement, placement + 44));
    delete[] data;
    // A value of another type is no binary and no number.
    const struct {
        const char16_t* section;
        const char16_t* entry;
    } wrongTypes[] = {{u"Main", u"Name"}, {u"Main", u"MinToTray"}, {u"Main", u"Missing"}};
    // For a string, a number and a missing entry, GetProfileBinary returns FALSE. The sentinel
    // values 1 and 99 prove that it still resets the pointer to null and the size to 0.
    for (const auto& w : wrongTypes) {
        data = reinterpret_cast<BYTE*>(1);
        bytes = 99;
        EXPECT_FALSE(app.GetProfileBinary(w.section, w.entry, &data, &bytes));
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(bytes, 0u);
    }
    // Reading the binary entry as a number returns the default. The default -4 is passed through
    // UINT, so the expected value is 0xFFFFFFFC.
    EXPECT_EQ(app.GetProfileInt(u"MainFrame", u"WP", -4), static_cast<UINT>(-4));
}

// Child controls follow the command handlers of the target they are updated against.
class CommandTarget : public CCmdTarget {
public:
    void OnHandled() { }
    void OnUpdateDisabled(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnUpdateText(CCmdUI* ui) { ui->SetText(u"Updated"); }
    DECLARE_MESSAGE_MAP()
};

// Id 501 has only a command handler, 502 has one plus an update that disables it, 503 has one plus
// an update that sets text, and 504 has nothing.
BEGIN_MESSAGE_MAP(CommandTarget, CCmdTarget)
    ON_COMMAND(501, &CommandTarget::OnHandled)
    ON_COMMAND(502, &CommandTarget::OnHandled)
    ON_UPDATE_COMMAND_UI(502, &CommandTarget::OnUpdateDisabled)
    ON_COMMAND(503, &CommandTarget::OnHandled)
    ON_UPDATE_COMMAND_UI(503, &CommandTarget::OnUpdateText)
END_MESSAGE_MAP()

TEST_F(WindowTest, DialogControlsAreEnabledByTheirCommandsHandlers)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"controls", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    // Four 20-pixel controls with ids 501 to 504 sit side by side. WS_DISABLED * (i == 0) starts
    // only the first one disabled.
    CWnd controls[4];
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(controls[i].Create(nullptr, u"Original", WS_VISIBLE | WS_DISABLED * (i == 0),
                                       RECT{i * 20, 0, i * 20 + 20, 20}, &parent, 501 + i));
    CommandTarget target;
    const struct {
        BOOL disableIfNoHandler;
        bool enabled[4];
    } cases[] = {{TRUE, {true, false, true, false}}, {FALSE, {true, false, true, true}}};
    for (const auto& c : cases) {
        // Every control is re-enabled before each case; otherwise 504, disabled by the first pass,
        // would stay disabled in the second.
        for (CWnd& control : controls)
            control.EnableWindow(TRUE);
        parent.UpdateDialogControls(&target, c.disableIfNoHandler);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(controls[i].IsWindowEnabled() != FALSE, c.enabled[i]) << 501 + i;
    }
    CString text;
    controls[2].GetWindowText(text);
    // Only 503's update handler sets text. 501, which has just a command handler, keeps the text
    // it was created with.
    EXPECT_EQ(text, u"Updated");
    controls[0].GetWindowText(text);
    EXPECT_EQ(text, u"Original");
    parent.DestroyWindow();
}

} // namespace
