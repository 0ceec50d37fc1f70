#include <gtest/gtest.h>

#include <vector>

#include "logsink/ModalDialogFlag.h"
#include "platform/framework/View.h"
#include "shell/mainframe/MainFrame.h"
#include "shell/taskview/QuorvelView.h"
#include "shell/taskview/SettingsCommands.h"
#include "tests/mainframe/MainFrameFixture.h"

namespace {

using mainframetest::MainFrameTest;

struct Opened {
    SettingsDialog which;
    HWND parent;
    int modalDialogs;
};
std::vector<Opened> opened;

template <SettingsDialog Which>
INT_PTR Record(CWnd* parent)
{
    opened.push_back({Which, parent ? parent->m_hWnd : nullptr, ModalDialogFlag.load()});
    return IDOK;
}

// The sounds and mail commands belong to the task view, the default folder to the frame; each
// opens its registered dialog over the window that handled it, counted as an open modal dialog.
TEST_F(MainFrameTest, TheSettingsCommandsOpenTheirRegisteredDialogs)
{
    ASSERT_NE(MakeFrame(), nullptr);
    frame->SendMessage(WM_COMMAND, ID_OPTIONS_SOUNDS, 0); // nothing registered: nothing happens
    SetSettingsDialog(SettingsDialog::Sounds, &Record<SettingsDialog::Sounds>);
    SetSettingsDialog(SettingsDialog::Smtp, &Record<SettingsDialog::Smtp>);
    SetSettingsDialog(SettingsDialog::DefaultFolder, &Record<SettingsDialog::DefaultFolder>);
    opened.clear();
    frame->SendMessage(WM_COMMAND, ID_OPTIONS_SOUNDS, 0);
    frame->SendMessage(WM_COMMAND, ID_OPTIONS_SMTP, 0);
    frame->SendMessage(WM_COMMAND, ID_OPTIONS_DEFAULT_FOLDER, 0);
    for (SettingsDialog which : {SettingsDialog::Sounds, SettingsDialog::Smtp, SettingsDialog::DefaultFolder})
        SetSettingsDialog(which, nullptr);

    HWND view = frame->GetActiveView()->m_hWnd;
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].which, SettingsDialog::Sounds);
    EXPECT_EQ(opened[0].parent, view);
    EXPECT_EQ(opened[1].which, SettingsDialog::Smtp);
    EXPECT_EQ(opened[1].parent, view);
    EXPECT_EQ(opened[2].which, SettingsDialog::DefaultFolder);
    EXPECT_EQ(opened[2].parent, frame->m_hWnd);
    for (const Opened& o : opened)
        EXPECT_EQ(o.modalDialogs, 1);
    EXPECT_EQ(ModalDialogFlag.load(), 0);
}

} // namespace
