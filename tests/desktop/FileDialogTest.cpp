/*
 * Tests the framework's CFileDialog wrapper over the open dialog. Answer queues a modal step that
 * types text into the name field and presses a button, so it must be called before DoModal, whose
 * loop runs that step. One test types sixty quoted names, to check that a multiple selection far
 * longer than MAX_PATH still gives every path in order. The other test opens one file, checks its
 * name parts and the one-step position walk, and then checks a cancel on the same dialog object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/TestDriver.h"
#include "platform/framework/FileDialog.h"
#include "platform/user/User.h"
#include "tests/desktop/DesktopTestSupport.h"

using namespace desktoptest;
using platform::ui::TestDriver;

namespace {

class FrameworkFileDialog : public DesktopTest {
protected:
    static void Answer(const std::u16string& typed, int button = IDOK)
    {
        TestDriver::QueueModalStep([typed, button](HWND dialog) {
            SetDlgItemTextW(dialog, platform::OpenNameId, typed.c_str());
            SendMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(button), 0);
        });
    }
};

TEST_F(FrameworkFileDialog, AManyFileSelectionGrowsTheBufferAndEveryPathIsGiven)
{
    // Far more than MAX_PATH characters of names: a fixed buffer would end this as a cancel.
    std::u16string typed;
    std::vector<std::u16string> expected;
    for (int i = 0; i < 60; ++i) {
        // The two letters make each name unique: i = 27 gives "Bb". Each name is over thirty
        // characters long.
        std::u16string name = u"Dictionary of terms number " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26))
            + std::u16string(1, static_cast<char16_t>(u'a' + i / 26)) + u".adc";
        MakeFile(u"C:\\Dict\\" + name);
        // Each name is quoted and followed by a space, the form a multiple selection takes in the
        // name field.
        typed += u"\"" + name + u"\" ";
        expected.push_back(u"C:\\Dict\\" + name);
    }
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST,
        u"PROMT Dictionaries and templates (*.adc;*.adt)|*.adc;*.adt|PROMT Dictionary (*.adc)|*.adc|PROMT Template (*.adt)|*.adt|");
    dialog.m_ofn.lpstrInitialDir = u"C:\\Dict";
    Answer(typed);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    std::vector<std::u16string> paths;
    // GetNextPathName advances p and sets it to null after the last path.
    for (POSITION p = dialog.GetStartPosition(); p;)
        paths.emplace_back(dialog.GetNextPathName(p).GetString());
    EXPECT_EQ(paths, expected);
    // When several files are chosen, the path name is the first one.
    EXPECT_EQ(std::u16string(dialog.GetPathName().GetString()), expected.front());
}

TEST_F(FrameworkFileDialog, OneFileGivesItsPathNameAndParts)
{
    MakeFile(u"C:\\Media\\chimes.wav");
    MakeFile(u"C:\\Media\\tune.mid");
    CFileDialog dialog(TRUE, nullptr, nullptr,
        OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT | OFN_EXPLORER | OFN_LONGNAMES | OFN_ENABLESIZING,
        u"WAV Files (*.wav)|*.wav|");
    dialog.m_ofn.lpstrInitialDir = u"C:\\Media";
    dialog.m_ofn.lpstrTitle = u"Select sound file";
    std::vector<std::u16string> shown;
    TestDriver::QueueModalStep([&](HWND window) {
        shown = ListTexts(GetDlgItem(window, platform::OpenListId));
        SetDlgItemTextW(window, platform::OpenNameId, u"chimes.wav");
        SendMessageW(window, WM_COMMAND, IDOK, 0);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The *.wav filter keeps tune.mid out of the list.
    EXPECT_EQ(shown, std::vector<std::u16string>{u"chimes.wav"});
    EXPECT_EQ(std::u16string(dialog.GetPathName().GetString()), u"C:\\Media\\chimes.wav");
    EXPECT_EQ(std::u16string(dialog.GetFileName().GetString()), u"chimes.wav");
    EXPECT_EQ(std::u16string(dialog.GetFileExt().GetString()), u"wav");
    EXPECT_EQ(std::u16string(dialog.GetFileTitle().GetString()), u"chimes");
    POSITION p = dialog.GetStartPosition();
    EXPECT_EQ(std::u16string(dialog.GetNextPathName(p).GetString()), u"C:\\Media\\chimes.wav");
    // With one file, the position becomes null after a single step.
    EXPECT_EQ(p, nullptr);

    // The same dialog object is run again, and a cancel gives IDCANCEL.
    Answer(u"", IDCANCEL);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

} // namespace
