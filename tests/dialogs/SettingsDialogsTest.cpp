/*
 * Tests three settings dialogs and the commands that open them: the mail server properties, the
 * per-event sound settings and the default backup folder. Each test queues steps that act on the
 * dialog once it is open, then checks DoModal's result, any warning boxes and what reached the
 * profile under Main. Saving writes to the profile only after its checks pass, while Cancel, Play
 * and the browse buttons change only what the dialog shows. The last test checks that
 * OpenSettingsDialog opens nothing until RegisterSettingsDialogs has run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DialogsIds.h"
#include "dialogs/SMTPPropertiesDlg.h"
#include "dialogs/SelectDefFolderDlg.h"
#include "dialogs/SoundSettings.h"
#include "dialogs/SoundThemesDlg.h"
#include "engine/SmtpSettings.h"
#include "platform/desktop/BrowseForFolder.h"
#include "platform/desktop/CommonDialogs.h"
#include "platform/display/TestDriver.h"
#include "platform/registry/Profile.h"
#include "platform/user/Dialogs.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"
#include "shell/taskview/SettingsCommands.h"
#include "shell/taskview/SettingsDialogs.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/support/TestSupport.h"

namespace dialogstest {
namespace {

using platform::ui::TestDriver;

// ---- Mail server ----

class SmtpDialog : public DialogTest {
protected:
    // Opens the dialog, fills server and port, presses Save, notes the focus, then cancels if the
    // dialog is still open.
    INT_PTR SaveWith(const std::u16string& server, const std::u16string& port)
    {
        QueueSteps({[&](HWND modal) {
            // The login, password and sender fields are filled in every call, so only server and
            // port decide whether Save passes.
            SetText(modal, IDC_SMTP_SERVER, server);
            SetText(modal, IDC_SMTP_PORT, port);
            SetText(modal, IDC_SMTP_LOGIN, u"bob");
            SetText(modal, IDC_SMTP_PASSWORD, u"pw");
            SetText(modal, IDC_SMTP_SENDER_NAME, u"Bob");
            SetText(modal, IDC_SMTP_SENDER_MAIL, u"bob@example.org");
            Click(modal, IDC_SMTP_SAVE);
            // Pumping lets Save's checks and any warning box finish before the focus is read; when
            // Save passed, the dialog has already closed with IDOK and DoModal returns that.
            TestDriver::PumpUntilIdle();
            focus = FocusedId();
            PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
        }});
        CSMTPPropertiesDlg dialog;
        return dialog.DoModal();
    }
    // The control id that has the focus after Save, which the tests compare with the field that
    // failed.
    int focus = 0;
};

TEST_F(SmtpDialog, SaveChecksServerThenPortAndStaysOpenOnEachFault)
{
    struct Case {
        std::u16string server, port;
        std::u16string box; // empty: saved
        int focus;
    };
    // The server is checked before the port, so an empty server with an empty port warns only
    // about the server. An empty, zero or non-numeric port counts as unspecified, while 70000,
    // 65536 and -25 fall outside 1..65535.
    const Case cases[] = {
        {u"", u"25", u"Warning: Server address cannot be empty", IDC_SMTP_SERVER},
        {u"", u"", u"Warning: Server address cannot be empty", IDC_SMTP_SERVER},
        {u"mail.example.org", u"", u"Warning: You must specify server port", IDC_SMTP_PORT},
        {u"mail.example.org", u"0", u"Warning: You must specify server port", IDC_SMTP_PORT},
        {u"mail.example.org", u"abc", u"Warning: You must specify server port", IDC_SMTP_PORT},
        {u"mail.example.org", u"70000", u"Warning: Server port must be a number from 1 to 65535", IDC_SMTP_PORT},
        {u"mail.example.org", u"65536", u"Warning: Server port must be a number from 1 to 65535", IDC_SMTP_PORT},
        {u"mail.example.org", u"-25", u"Warning: Server port must be a number from 1 to 65535", IDC_SMTP_PORT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.server.begin(), c.server.end()) + " / " + std::string(c.port.begin(), c.port.end()));
        TestDriver::Reset();
        // Each box is answered OK so the dialog stays open for the step's Cancel, which is why
        // every case ends in IDCANCEL.
        TestDriver::SetMessageBoxHandler([](const platform::ui::MessageBoxRecord&) { return IDOK; });
        EXPECT_EQ(SaveWith(c.server, c.port), IDCANCEL);
        // Exactly one warning for each refused Save.
        EXPECT_EQ(Boxes(), std::vector<std::u16string>{c.box});
        // Focus goes to the field the warning is about.
        EXPECT_EQ(focus, c.focus);
        // Type 0 is a plain OK box without an icon.
        EXPECT_EQ(TestDriver::MessageBoxes().at(0).type, 0u);
    }
    // Checked after all eight cases have run.
    EXPECT_EQ(platform::GetProfileStringW(u"Main", u"MailServer", u"absent"), u"absent")
        << "nothing is stored while a check fails";
}

TEST_F(SmtpDialog, SaveStoresTheRecordAndShowsItNextTime)
{
    // The highest port is one.
    EXPECT_EQ(SaveWith(u"mail.example.org", u"65535"), IDOK);
    // 65535 is accepted and stored as the port; the next save, with 2525, overwrites it.
    EXPECT_EQ(platform::GetProfileIntW(u"Main", u"MailPort", 0), 65535u);
    EXPECT_EQ(SaveWith(u"mail.example.org", u"2525"), IDOK);
    // Neither save raised a warning.
    EXPECT_TRUE(Boxes().empty());
    SmtpSettings stored;
    stored.Load();
    EXPECT_EQ(stored.server, CString(u"mail.example.org"));
    EXPECT_EQ(stored.port, 2525);
    EXPECT_EQ(stored.login, CString(u"bob"));
    EXPECT_EQ(stored.password, CString(u"pw"));
    EXPECT_EQ(stored.senderName, CString(u"Bob"));
    EXPECT_EQ(stored.senderMail, CString(u"bob@example.org"));

    std::u16string shown[3];
    // A new dialog loads the stored record into its edits.
    QueueSteps({[&](HWND modal) {
        shown[0] = Text(modal, IDC_SMTP_SERVER);
        shown[1] = Text(modal, IDC_SMTP_PORT);
        shown[2] = Text(modal, IDC_SMTP_PASSWORD);
        SaveSnapshot(modal, "smtp-properties");
        PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
    }});
    CSMTPPropertiesDlg again;
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    EXPECT_EQ(shown[0], u"mail.example.org");
    EXPECT_EQ(shown[1], u"2525");
    EXPECT_EQ(shown[2], u"pw"); // the edit holds it; its password style hides it on screen
}

// Enter runs Save: its checks first, then the record is stored, never a close that drops the edits.
TEST_F(SmtpDialog, EnterRunsSave)
{
    // The first Enter, pressed in the server edit, fails the check and shows the warning, so the
    // dialog stays open and the second step runs; there Enter, pressed in the login edit, saves
    // and closes with IDOK.
    QueueSteps({[&](HWND modal) {
                    SetText(modal, IDC_SMTP_SERVER, u"");
                    SetText(modal, IDC_SMTP_PORT, u"25");
                    SetFocus(TestDriver::ChildById(modal, IDC_SMTP_SERVER));
                    TestDriver::PressKey(VK_RETURN);
                },
                [&](HWND modal) {
                    EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"Warning: Server address cannot be empty"});
                    SetText(modal, IDC_SMTP_SERVER, u"smtp.local");
                    SetFocus(TestDriver::ChildById(modal, IDC_SMTP_LOGIN));
                    TestDriver::PressKey(VK_RETURN);
                }});
    CSMTPPropertiesDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    SmtpSettings stored;
    stored.Load();
    EXPECT_EQ(stored.server, CString(u"smtp.local"));
    EXPECT_EQ(stored.port, 25);
}

TEST_F(SmtpDialog, CancelStoresNothing)
{
    QueueSteps({[&](HWND modal) {
        // Cancel after typing valid values still writes no MailServer entry.
        SetText(modal, IDC_SMTP_SERVER, u"smtp.local");
        SetText(modal, IDC_SMTP_PORT, u"25");
        Click(modal, IDCANCEL);
    }});
    CSMTPPropertiesDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(platform::GetProfileStringW(u"Main", u"MailServer", u"absent"), u"absent");
}

// ---- Sounds ----

class SoundsDialog : public DialogTest {};

TEST_F(SoundsDialog, EachEventHasItsRowOfControls)
{
    // Each row pairs an event number and its caption with the ids of that event's check box, file
    // edit, browse button and play button.
    struct Row {
        int event;
        const char16_t* name;
        int box, file, browse, play;
    };
    const Row rows[] = {
        {1, u"Program started", 1079, 1012, 1004, 1078}, {2, u"Task added", 1081, 1013, 1005, 1080},
        {3, u"Task completed", 1083, 1014, 1006, 1082},  {4, u"Task failed", 1085, 1015, 1007, 1084},
        {5, u"Shutdown now", 1089, 1017, 1009, 1088},
    };
    // Only event 3 is disabled and only event 4 has a file, so each row's check box and edit show
    // whether the dialog read them for its own event.
    SetSoundEnabled(3, false);
    SetSoundFile(4, u"C:\\failed.wav");
    QueueSteps({[&](HWND modal) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.event);
            EXPECT_EQ(Text(modal, row.box), row.name);
            // IsDlgButtonChecked returns BST_CHECKED as 1 and BST_UNCHECKED as 0.
            EXPECT_EQ(IsDlgButtonChecked(modal, row.box), row.event == 3 ? 0u : 1u);
            EXPECT_EQ(Text(modal, row.file), row.event == 4 ? u"C:\\failed.wav" : u"");
            EXPECT_EQ(Text(modal, row.browse), u"...");
            EXPECT_EQ(Text(modal, row.play), u"Play");
        }
        SaveSnapshot(modal, "sounds");
        PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
    }});
    CSoundThemesDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// Play is heard at once and to its end, also for an event whose box is unchecked; an empty file
// plays nothing.
TEST_F(SoundsDialog, PlayPlaysTheTypedFileSynchronouslyWhateverTheBox)
{
    // Event 2 is disabled yet has a stored file, so its Play shows that the check box does not
    // gate a test play.
    SetSoundEnabled(2, false);
    SetSoundFile(2, u"C:\\added.wav");
    QueueSteps({[&](HWND modal) {
        Click(modal, IDC_SOUND2_TEST);
        TestDriver::PumpUntilIdle();
        // Event 5 plays the text typed into its edit, not a stored value.
        SetText(modal, IDC_SOUND5_FILE, u"C:\\typed.wav");
        Click(modal, IDC_SOUND5_TEST);
        TestDriver::PumpUntilIdle();
        Click(modal, IDC_SOUND1_TEST); // no file
        TestDriver::PumpUntilIdle();
        PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
    }});
    CSoundThemesDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Played holds one line per sound, in order; event 1's empty edit adds none.
    EXPECT_EQ(Played(), "0 C:\\added.wav\n0 C:\\typed.wav\n");
    EXPECT_EQ(GetSoundFile(5), std::u16string(u"")) << "Play stores nothing";
}

// "..." asks for a .wav file with the open dialog and puts the path into its own event's edit.
TEST_F(SoundsDialog, BrowsePutsTheChosenFileIntoItsEvent)
{
    // Created so that the path typed into the open dialog names a file that exists.
    testsupport::WriteFile(testsupport::Prefix() / "drive_c" / "Media" / "ding.wav", "RIFF");
    SetSoundFile(2, u"C:\\added.wav");
    std::u16string title;
    std::vector<std::u16string> types;
    std::u16string files[5];
    // Three steps: the sound dialog presses event 3's browse button, the open dialog gets the path
    // and OK, then the sound dialog is read again after the open dialog has closed.
    QueueSteps({[&](HWND modal) { Click(modal, IDC_SOUND3_BROWSE); },
                [&](HWND open) {
                    title = TestDriver::Text(open);
                    types = TestDriver::ComboBoxItems(TestDriver::ChildById(open, platform::OpenTypeId));
                    SetDlgItemTextW(open, platform::OpenNameId, u"C:\\Media\\ding.wav");
                    SendMessageW(open, WM_COMMAND, IDOK, 0);
                },
                [&](HWND modal) {
                    const int ids[] = {IDC_SOUND1_FILE, IDC_SOUND2_FILE, IDC_SOUND3_FILE, IDC_SOUND4_FILE, IDC_SOUND5_FILE};
                    for (int i = 0; i < 5; ++i)
                        files[i] = Text(modal, ids[i]);
                    PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
                }});
    CSoundThemesDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(title, u"Select sound file");
    EXPECT_EQ(types, std::vector<std::u16string>{u"WAV Files (*.wav)"});
    // files is zero-based, so index 1 is event 2, left as it was, and index 2 is event 3, which
    // got the path.
    EXPECT_EQ(files[1], u"C:\\added.wav");
    EXPECT_EQ(files[2], u"C:\\Media\\ding.wav");
    EXPECT_EQ(GetSoundFile(3), std::u16string(u"")) << "stored only by Save";
}

TEST_F(SoundsDialog, SaveStoresTheFilesAndTheFlagsCancelNothing)
{
    SetSoundFile(1, u"C:\\start.wav");
    // Clears event 1's file, gives event 3 one and unchecks events 2 and 4; the same edits are
    // made once before Cancel and once before OK.
    auto edit = [](HWND modal) {
        SetText(modal, IDC_SOUND1_FILE, u"");
        SetText(modal, IDC_SOUND3_FILE, u"C:\\done.wav");
        CheckDlgButton(modal, IDC_SOUND2_PLAY, BST_UNCHECKED);
        CheckDlgButton(modal, IDC_SOUND4_PLAY, BST_UNCHECKED);
    };
    QueueSteps({[&](HWND modal) {
        edit(modal);
        Click(modal, IDCANCEL);
    }});
    CSoundThemesDlg cancelled;
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // After Cancel the profile still holds the earlier file and event 2's flag.
    EXPECT_EQ(GetSoundFile(1), std::u16string(u"C:\\start.wav"));
    EXPECT_TRUE(IsSoundEnabled(2));

    QueueSteps({[&](HWND modal) {
        edit(modal);
        Click(modal, IDOK);
    }});
    CSoundThemesDlg saved;
    EXPECT_EQ(saved.DoModal(), IDOK);
    // Events run 1..5 and the arrays are zero-based; only event 3 keeps a file, and events 2 and 4
    // are disabled.
    const char16_t* files[] = {u"", u"", u"C:\\done.wav", u"", u""};
    const bool flags[] = {true, false, true, false, true};
    for (int event = 1; event <= 5; ++event) {
        SCOPED_TRACE(event);
        EXPECT_EQ(GetSoundFile(event), std::u16string(files[event - 1]));
        EXPECT_EQ(IsSoundEnabled(event), flags[event - 1]);
    }
    // Written even when empty, so a cleared file stays cleared.
    EXPECT_EQ(platform::GetProfileStringW(u"Main", u"SndItem1File", u"absent"), u"");
    EXPECT_EQ(platform::GetProfileStringW(u"Main", u"SndItem5File", u"absent"), u"");
}

// ---- Default folder ----

class DefaultFolderDialog : public DialogTest {};

TEST_F(DefaultFolderDialog, ShowsTheStoredFolderAndSavesWhatIsTypedEvenEmpty)
{
    // The stored folder fills the edit; typing another and cancelling must leave the profile as it
    // was.
    platform::WriteProfileStringW(u"Main", u"DefBackupsFolder", u"D:\\Backups");
    std::u16string shown;
    QueueSteps({[&](HWND modal) {
        shown = Text(modal, IDC_DEFFOLDER_PATH);
        EXPECT_EQ(TestDriver::Text(modal), u"Select folder, where backups will be placed by default");
        SaveSnapshot(modal, "default-folder");
        SetText(modal, IDC_DEFFOLDER_PATH, u"C:\\Other");
        Click(modal, IDCANCEL);
    }});
    CSelectDefFolderDlg cancelled;
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, u"D:\\Backups");
    EXPECT_EQ(platform::GetProfileStringW(u"Main", u"DefBackupsFolder", u""), u"D:\\Backups");

    QueueSteps({[&](HWND modal) {
        // Saving an empty edit writes an empty string, neither keeping the old folder nor removing
        // the entry, which the "absent" default shows.
        SetText(modal, IDC_DEFFOLDER_PATH, u"");
        Click(modal, IDOK);
    }});
    CSelectDefFolderDlg saved;
    EXPECT_EQ(saved.DoModal(), IDOK);
    EXPECT_EQ(platform::GetProfileStringW(u"Main", u"DefBackupsFolder", u"absent"), u"");
}

// "..." replaces the text with the picked folder and focuses the edit; a cancel changes nothing.
TEST_F(DefaultFolderDialog, BrowsePutsThePickedFolderIntoTheEdit)
{
    // Created so that the path the browser is told to select names a real folder.
    std::filesystem::create_directories(testsupport::Prefix() / "drive_c" / "Target");
    std::u16string title, afterCancel, afterPick;
    int focus = 0;
    // Five steps alternate between the folder dialog and the browser: the first browse is
    // cancelled, the second picks C:\Target, and the last step reads the result and saves.
    QueueSteps({[&](HWND modal) {
                    SetText(modal, IDC_DEFFOLDER_PATH, u"typed");
                    Click(modal, IDC_DEFFOLDER_BROWSE);
                },
                [&](HWND browser) { SendMessageW(browser, WM_COMMAND, IDCANCEL, 0); },
                [&](HWND modal) {
                    afterCancel = Text(modal, IDC_DEFFOLDER_PATH);
                    Click(modal, IDC_DEFFOLDER_BROWSE);
                },
                [&](HWND browser) {
                    title = TestDriver::Text(TestDriver::ChildById(browser, platform::BrowserTitleId));
                    // BFFM_SETSELECTIONW with TRUE takes lParam as a path string rather than an
                    // item id list.
                    SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(u"C:\\Target"));
                    SendMessageW(browser, WM_COMMAND, IDOK, 0);
                },
                [&](HWND modal) {
                    afterPick = Text(modal, IDC_DEFFOLDER_PATH);
                    focus = FocusedId();
                    Click(modal, IDOK);
                }});
    CSelectDefFolderDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(afterCancel, u"typed");
    EXPECT_EQ(title, u"Select folder where data will be placed");
    EXPECT_EQ(afterPick, u"C:\\Target");
    EXPECT_EQ(focus, IDC_DEFFOLDER_PATH);
    EXPECT_TRUE(Boxes().empty());
    // OK stores the picked path, and no warning appeared.
    EXPECT_EQ(platform::GetProfileStringW(u"Main", u"DefBackupsFolder", u""), u"C:\\Target");
}

// ---- The commands ----

TEST_F(DialogTest, TheRegisteredCommandsOpenTheirDialogs)
{
    struct Case {
        SettingsDialog which;
        const char16_t* caption;
    };
    const Case cases[] = {
        {SettingsDialog::Sounds, u"Sounds"},
        {SettingsDialog::Smtp, u"SMTP mail settings"},
        {SettingsDialog::DefaultFolder, u"Select folder, where backups will be placed by default"},
    };
    // With no dialog registered, opening returns IDCANCEL, so no step is queued for it.
    EXPECT_EQ(OpenSettingsDialog(SettingsDialog::Sounds, nullptr), IDCANCEL) << "nothing registered yet";
    RegisterSettingsDialogs();
    for (const Case& c : cases) {
        std::u16string caption;
        QueueSteps({[&](HWND modal) {
            caption = TestDriver::Text(modal);
            PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
        }});
        EXPECT_EQ(OpenSettingsDialog(c.which, nullptr), IDCANCEL);
        // Each caption shows that the right dialog opened for its SettingsDialog value.
        EXPECT_EQ(caption, c.caption);
    }
    // Clears each registration so that none outlasts this test.
    for (SettingsDialog which : {SettingsDialog::Sounds, SettingsDialog::Smtp, SettingsDialog::DefaultFolder})
        SetSettingsDialog(which, nullptr);
}

} // namespace
} // namespace dialogstest
