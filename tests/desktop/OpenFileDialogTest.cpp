/*
 * Tests GetOpenFileNameW through the test driver. The OpenDialog fixture builds C:\Sounds with two
 * sound files whose extensions differ in case, a text file and a subfolder named More. It fills an
 * OPENFILENAMEW whose file buffer is the fixture's MAX_PATH vector and whose filter offers WAV
 * files first. Run queues one modal step and then calls GetOpenFileNameW, whose modal loop runs
 * that step with the dialog's handle. Each step reads controls, types, clicks or presses keys, and
 * ends the dialog. The results are then read from the buffer, from the offsets and flags in ofn,
 * and from CommDlgExtendedError.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/desktop/CommonDialogs.h"
#include "platform/display/TestDriver.h"
#include "platform/user/Dialogs.h"
#include "platform/user/User.h"
#include "tests/desktop/DesktopTestSupport.h"

using namespace desktoptest;
using platform::ui::TestDriver;

namespace {

// The filter is a list of description and mask pairs, each zero-terminated, closed by one more
// zero. Index 1 is WAV and index 2 is all files.
constexpr const char16_t* WavFilter = u"WAV Files (*.wav)\0*.wav\0All files (*.*)\0*.*\0";

class OpenDialog : public DesktopTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the owner window exists before ofn.hwndOwner takes it.
        DesktopTest::SetUp();
        MakeFile(u"C:\\Sounds\\ding.wav");
        MakeFile(u"C:\\Sounds\\chord.WAV");
        MakeFile(u"C:\\Sounds\\notes.txt");
        MakeFolder(u"C:\\Sounds\\More");
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = owner;
        ofn.lpstrFilter = WavFilter;
        ofn.nFilterIndex = 1;
        // The buffer starts all zeros, so the dialog is given no initial name.
        ofn.lpstrFile = buffer.data();
        ofn.nMaxFile = static_cast<DWORD>(buffer.size());
        ofn.lpstrInitialDir = u"C:\\Sounds";
        ofn.lpstrTitle = u"Select sound file";
        ofn.Flags = OFN_HIDEREADONLY | OFN_EXPLORER | OFN_LONGNAMES | OFN_ENABLESIZING;
    }
    BOOL Run(std::function<void(HWND)> step)
    {
        // The step is queued before the call, because the call does not return until the dialog's
        // loop has run the step.
        TestDriver::QueueModalStep(std::move(step));
        return GetOpenFileNameW(&ofn);
    }
    static HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
    static void TypeName(HWND dialog, const std::u16string& text)
    {
        // The name field is focused and emptied, so the typed keys replace any earlier text.
        SetFocus(Item(dialog, platform::OpenNameId));
        SetWindowTextW(Item(dialog, platform::OpenNameId), u"");
        TestDriver::TypeText(text);
        TestDriver::PumpUntilIdle();
    }
    static void Press(HWND dialog, int id)
    {
        TestDriver::ClickWindow(Item(dialog, id));
        TestDriver::PumpUntilIdle();
    }
    // A length is taken because a multiple-selection result holds embedded zeros.
    std::u16string Result(std::size_t length) const { return std::u16string(buffer.data(), length); }

    std::vector<WCHAR> buffer = std::vector<WCHAR>(MAX_PATH, u'\0');
    OPENFILENAMEW ofn{};
};

TEST_F(OpenDialog, ATypedNameComesBackAsItsFullPathWithOffsets)
{
    std::vector<std::u16string> shown;
    std::u16string caption;
    BOOL ok = Run([&](HWND dialog) {
        caption = WindowText(dialog);
        shown = ListTexts(Item(dialog, platform::OpenListId));
        Snapshot(dialog, "open-dialog-sounds");
        TypeName(dialog, u"ding.wav");
        TestDriver::PressKey(VK_RETURN);
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(caption, u"Select sound file");
    // chord.WAV is listed under the *.wav mask, so mask matching ignores case; notes.txt is
    // filtered out.
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"More", u"chord.WAV", u"ding.wav"}));
    EXPECT_EQ(std::u16string(buffer.data()), u"C:\\Sounds\\ding.wav");
    // "C:\Sounds\" is 10 characters, so the name starts at 10. "ding." then runs from 10 to 14, so
    // the extension starts at 15.
    EXPECT_EQ(ofn.nFileOffset, 10);
    EXPECT_EQ(ofn.nFileExtension, 15);
    EXPECT_EQ(ofn.nFilterIndex, 1u);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(OpenDialog, TheDefaultExtensionCompletesANameAndAnOtherOneIsTold)
{
    ofn.lpstrDefExt = u"wav";
    ofn.Flags |= OFN_FILEMUSTEXIST;
    struct Case {
        const char16_t* typed;
        const char16_t* path;
        bool different;
    };
    // "ding" is completed with the default extension. notes.txt has another extension, so
    // OFN_EXTENSIONDIFFERENT is set. chord.WAV differs from the default only in case, so the flag
    // is not set for it.
    for (const Case& c : {Case{u"ding", u"C:\\Sounds\\ding.wav", false}, Case{u"notes.txt", u"C:\\Sounds\\notes.txt", true},
             Case{u"chord.WAV", u"C:\\Sounds\\chord.WAV", false}}) {
        ASSERT_TRUE(Run([&](HWND dialog) {
            TypeName(dialog, c.typed);
            Press(dialog, IDOK);
        }));
        EXPECT_EQ(std::u16string(buffer.data()), c.path);
        EXPECT_EQ((ofn.Flags & OFN_EXTENSIONDIFFERENT) != 0, c.different);
    }
}

TEST_F(OpenDialog, TheChosenTypeAndATypedMaskFilterTheFiles)
{
    std::vector<std::u16string> all, typed;
    BOOL ok = Run([&](HWND dialog) {
        HWND types = Item(dialog, platform::OpenTypeId);
        SendMessageW(types, CB_SETCURSEL, 1, 0);
        // Setting the selection by message sends no notification, so the test sends CBN_SELCHANGE
        // itself, as the dialog would receive it from the combo box.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(platform::OpenTypeId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
        all = ListTexts(Item(dialog, platform::OpenListId));
        TypeName(dialog, u"*.txt");
        // A typed mask followed by OK refilters the list instead of closing the dialog, so the
        // step can still read the list and then cancel.
        Press(dialog, IDOK);
        typed = ListTexts(Item(dialog, platform::OpenListId));
        Press(dialog, IDCANCEL);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(all, (std::vector<std::u16string>{u"More", u"chord.WAV", u"ding.wav", u"notes.txt"}));
    // The folder stays listed under a typed mask.
    EXPECT_EQ(typed, (std::vector<std::u16string>{u"More", u"notes.txt"}));
}

TEST_F(OpenDialog, TwoFilesComeBackAsTheFolderAndEachName)
{
    ofn.Flags |= OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST;
    std::u16string field;
    BOOL ok = Run([&](HWND dialog) {
        HWND list = Item(dialog, platform::OpenListId);
        // Click the first file, then Ctrl+click the second, as the user picks two.
        RECT row{};
        // LVM_GETITEMRECT takes the kind of rectangle in left on input. Rows 1 and 2 are chord.WAV
        // and ding.wav; row 0 is More.
        row.left = LVIR_BOUNDS;
        SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
        TestDriver::Click(TestDriver::ScreenPoint(list, {row.left + 30, (row.top + row.bottom) / 2}));
        // The earlier call overwrote left, so the kind is set again before the second query.
        SendMessageW(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&(row = RECT{LVIR_BOUNDS, 0, 0, 0})));
        TestDriver::KeyDown(VK_CONTROL);
        TestDriver::Click(TestDriver::ScreenPoint(list, {row.left + 30, (row.top + row.bottom) / 2}));
        TestDriver::KeyUp(VK_CONTROL);
        TestDriver::PumpUntilIdle();
        field = WindowText(Item(dialog, platform::OpenNameId));
        Press(dialog, IDOK);
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(field, u"\"chord.WAV\" \"ding.wav\"");
    // The buffer holds the folder, a zero, each name with its zero, and a final zero: 9 + 1 + 9 +
    // 1 + 8 + 1 + 1 = 30. nFileOffset points just past the folder's zero.
    EXPECT_EQ(Result(30), std::u16string(u"C:\\Sounds\0chord.WAV\0ding.wav\0\0", 30));
    EXPECT_EQ(ofn.nFileOffset, 10);
}

TEST_F(OpenDialog, ADoubleClickOpensAFolderAndBackspaceGoesBack)
{
    std::vector<std::u16string> inMore, back;
    EXPECT_FALSE(Run([&](HWND dialog) {
        HWND list = Item(dialog, platform::OpenListId);
        RECT row{LVIR_BOUNDS, 0, 0, 0};
        SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
        // Row 0 is the folder More, which is empty once opened.
        TestDriver::DoubleClick(TestDriver::ScreenPoint(list, {row.left + 30, (row.top + row.bottom) / 2}));
        TestDriver::PumpUntilIdle();
        inMore = ListTexts(list);
        SetFocus(list);
        // Backspace with the list focused goes back to the parent folder.
        TestDriver::PressKey(VK_BACK);
        TestDriver::PumpUntilIdle();
        back = ListTexts(list);
        Press(dialog, IDCANCEL);
    }));
    EXPECT_TRUE(inMore.empty());
    EXPECT_EQ(back, (std::vector<std::u16string>{u"More", u"chord.WAV", u"ding.wav"}));
}

TEST_F(OpenDialog, UpOpensTheParentAndAFolderNameOpensTheFolder)
{
    ofn.lpstrInitialDir = u"C:\\Sounds\\More";
    std::vector<std::u16string> inMore, afterUp, afterTyped;
    std::u16string lookIn;
    BOOL ok = Run([&](HWND dialog) {
        inMore = ListTexts(Item(dialog, platform::OpenListId));
        Press(dialog, platform::OpenUpId);
        afterUp = ListTexts(Item(dialog, platform::OpenListId));
        lookIn = WindowText(Item(dialog, platform::OpenLookInId));
        // Typing a folder name and pressing OK opens that folder instead of ending the dialog.
        TypeName(dialog, u"More");
        Press(dialog, IDOK);
        afterTyped = ListTexts(Item(dialog, platform::OpenListId));
        // The relative name is resolved from the current folder, More, so it names the text file
        // one level up.
        TypeName(dialog, u"..\\notes.txt");
        TestDriver::PressKey(VK_RETURN);
    });
    ASSERT_TRUE(ok);
    EXPECT_TRUE(inMore.empty());
    EXPECT_EQ(afterUp, (std::vector<std::u16string>{u"More", u"chord.WAV", u"ding.wav"}));
    EXPECT_NE(lookIn.find(u"Sounds"), std::u16string::npos);
    EXPECT_TRUE(afterTyped.empty());
    EXPECT_EQ(std::u16string(buffer.data()), u"C:\\Sounds\\notes.txt");
}

TEST_F(OpenDialog, CancelShortBuffersAndWrongSizesAnswerWithTheirCodes)
{
    EXPECT_FALSE(Run([&](HWND dialog) { Press(dialog, IDCANCEL); }));
    EXPECT_EQ(CommDlgExtendedError(), 0u);

    // "C:\Sounds\ding.wav" needs 19 characters with its terminator.
    ofn.nMaxFile = 10;
    EXPECT_FALSE(Run([&](HWND dialog) {
        TypeName(dialog, u"ding.wav");
        Press(dialog, IDOK);
    }));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    // On FNERR_BUFFERTOOSMALL, the first character of the buffer holds the size the path needs,
    // and the next character is zero.
    EXPECT_EQ(buffer[0], 19);
    EXPECT_EQ(buffer[1], 0);

    // A wrong structure size fails before any dialog is shown, so no step is queued for this call.
    ofn.lStructSize = sizeof ofn - 4;
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
    // The older, smaller structure size is accepted, and the full buffer size is restored.
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    EXPECT_FALSE(Run([&](HWND dialog) { Press(dialog, IDCANCEL); }));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(OpenDialog, MissingFilesAreRefusedOrCreatedAsTheFlagsSay)
{
    struct Case {
        DWORD flags;
        int answer; // to the message box, 0: none expected
        bool accepted;
    };
    // With OFN_FILEMUSTEXIST, a message box is shown and the dialog stays open. With
    // OFN_CREATEPROMPT, Yes accepts the new name and No keeps the dialog open. With neither flag,
    // the name is accepted with no message box.
    const Case cases[] = {
        {OFN_FILEMUSTEXIST, IDOK, false},
        {OFN_CREATEPROMPT, IDYES, true},
        {OFN_CREATEPROMPT, IDNO, false},
        {0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // Clears any queued answers and recorded message boxes, so the count below covers this
        // case only.
        TestDriver::Reset();
        ofn.Flags = OFN_HIDEREADONLY | OFN_EXPLORER | c.flags;
        if (c.answer)
            TestDriver::QueueMessageBoxAnswer(c.answer);
        bool stayed = false;
        BOOL ok = Run([&](HWND dialog) {
            TypeName(dialog, u"new.wav");
            Press(dialog, IDOK);
            stayed = IsWindowVisible(dialog); // an ended dialog hides until its loop returns
            if (stayed)
                Press(dialog, IDCANCEL);
        });
        EXPECT_EQ(ok != FALSE, c.accepted);
        EXPECT_EQ(stayed, !c.accepted);
        EXPECT_EQ(TestDriver::MessageBoxes().size(), c.answer ? 1u : 0u);
        if (c.accepted) {
            EXPECT_EQ(std::u16string(buffer.data()), u"C:\\Sounds\\new.wav");
        }
    }
}

TEST_F(OpenDialog, ItStartsInTheLastFolderElseInMyDocuments)
{
    // With no initial folder, the first run starts in My Documents, because the fixture forgot the
    // last folder. The second run starts in Sounds, where the first run's file was opened.
    ofn.lpstrInitialDir = nullptr;
    MakeFile(MyDocuments() + u"\\mine.wav");
    std::vector<std::u16string> first, second;
    EXPECT_TRUE(Run([&](HWND dialog) {
        first = ListTexts(Item(dialog, platform::OpenListId));
        TypeName(dialog, u"C:\\Sounds\\ding.wav");
        Press(dialog, IDOK);
    }));
    EXPECT_FALSE(Run([&](HWND dialog) {
        second = ListTexts(Item(dialog, platform::OpenListId));
        Press(dialog, IDCANCEL);
    }));
    EXPECT_EQ(first, (std::vector<std::u16string>{u"mine.wav"}));
    EXPECT_EQ(second, (std::vector<std::u16string>{u"More", u"chord.WAV", u"ding.wav"}));
}

} // namespace

namespace {

TEST_F(OpenDialog, OddFilterListsKeepOnlyWholePairs)
{
    struct Case {
        const char* name;
        std::u16string filter; // as the caller lays it out, terminators included
        std::vector<std::u16string> types;
        std::vector<std::u16string> files;
    };
    const std::vector<std::u16string> everything{u"More", u"chord.WAV", u"ding.wav", u"notes.txt"};
    // Only whole pairs whose masks hold something survive. A pair with only blanks and separators
    // as its mask, or a description with no mask, adds no type. Where no type is left, all four
    // entries are listed unfiltered.
    const Case cases[] = {
        {"empty list", std::u16string(u"\0\0", 2), {}, everything},
        {"description without masks", std::u16string(u"Text files\0\0", 12), {}, everything},
        {"masks of blanks and separators", std::u16string(u"Blank\0 ; ;\0Text (*.txt)\0*.txt\0\0", 32),
            {u"Text (*.txt)"}, {u"More", u"notes.txt"}},
        {"last pair cut short", std::u16string(u"Sounds\0*.wav;*.WAV\0Text\0\0", 26), {u"Sounds"},
            {u"More", u"chord.WAV", u"ding.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // c.filter outlives Run, so the pointer stays valid while the dialog reads it.
        ofn.lpstrFilter = c.filter.c_str();
        std::vector<std::u16string> types, files;
        EXPECT_FALSE(Run([&](HWND dialog) {
            HWND combo = Item(dialog, platform::OpenTypeId);
            int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                WCHAR text[MAX_PATH] = {};
                SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
                types.emplace_back(text);
            }
            files = ListTexts(Item(dialog, platform::OpenListId));
            Press(dialog, IDCANCEL);
        }));
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(files, c.files);
    }
}

TEST_F(OpenDialog, ASizableDialogGivesItsGrowthToTheListAndKeepsButtonsAtTheCorner)
{
    RECT listBefore{}, listAfter{}, openBefore{}, openAfter{}, dialogRect{};
    // Turns the child's screen rectangle into dialog client coordinates; MapWindowPoints with two
    // points converts a whole RECT.
    auto rectOf = [](HWND dialog, HWND child) {
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    EXPECT_FALSE(Run([&](HWND dialog) {
        listBefore = rectOf(dialog, Item(dialog, platform::OpenListId));
        openBefore = rectOf(dialog, Item(dialog, IDOK));
        GetWindowRect(dialog, &dialogRect);
        // Grows the dialog by 100 x 60 without moving it.
        SetWindowPos(dialog, nullptr, 0, 0, dialogRect.right - dialogRect.left + 100, dialogRect.bottom - dialogRect.top + 60,
            SWP_NOMOVE | SWP_NOZORDER);
        TestDriver::PumpUntilIdle();
        listAfter = rectOf(dialog, Item(dialog, platform::OpenListId));
        openAfter = rectOf(dialog, Item(dialog, IDOK));
        Snapshot(dialog, "open-dialog-sized");
        Press(dialog, IDCANCEL);
    }));
    // The list takes the whole growth in both directions, and the OK button moves by the same
    // amounts, keeping its distance from the bottom-right corner.
    EXPECT_EQ(listAfter.right - listAfter.left, listBefore.right - listBefore.left + 100);
    EXPECT_EQ(listAfter.bottom - listAfter.top, listBefore.bottom - listBefore.top + 60);
    EXPECT_EQ(openAfter.left, openBefore.left + 100);
    EXPECT_EQ(openAfter.top, openBefore.top + 60);
}

} // namespace
