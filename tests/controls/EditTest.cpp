// The "Edit" class: messages, keys and mouse through the test driver, the clipboard, limits,
// notifications to the parent, and pictures of its states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/display/OffscreenBackend.h"
#include "platform/display/TestDriver.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibFormats.h"
#include "platform/gdi/DibSurface.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Clipboard.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/Snapshot.h"
#include "platform/user/Timers.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/support/SnapshotPath.h"
#include "tests/support/SnapshotReference.h"

using platform::ui::TestDriver;

namespace {

// Creates Edit fields under the fixture's parent and drives them with the test driver. Make adds
// child, visible and tab-stop styles and a client edge; tests that create several fields pass
// their own rectangles and ids.
class EditField : public controlstest::ControlsFixture {
protected:
    HWND Make(DWORD style, const char16_t* text = u"", RECT rect = {10, 10, 160, 33}, int id = 100)
    {
        return MakeControl(u"Edit", style | WS_CHILD | WS_VISIBLE | WS_TABSTOP, text, rect, id, WS_EX_CLIENTEDGE);
    }

    static std::u16string Text(HWND edit) { return TestDriver::Text(edit); }
    // EM_GETSEL with two pointers fills both ends of the selection.
    static std::pair<DWORD, DWORD> Selection(HWND edit)
    {
        DWORD from = 0, to = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        return {from, to};
    }
    // Pumping lets the focus messages and EN_SETFOCUS reach the parent before the test goes on.
    void Focus(HWND edit)
    {
        SetFocus(edit);
        TestDriver::PumpUntilIdle();
    }
    // The modifier is held down around a single key press and released before pumping.
    void Chord(int modifier, int key)
    {
        TestDriver::KeyDown(modifier);
        TestDriver::PressKey(key);
        TestDriver::KeyUp(modifier);
        TestDriver::PumpUntilIdle();
    }
    void Type(std::u16string_view text)
    {
        TestDriver::TypeText(text);
        TestDriver::PumpUntilIdle();
    }
    // Pending paints are pumped first so the snapshot shows the finished state; each picture is
    // named "edit-" plus the state and compared with its reference when one is kept.
    void Save(HWND hwnd, const std::string& state)
    {
        TestDriver::PumpUntilIdle();
        auto path = testsupport::SnapshotPath("controls", "edit-" + state);
        ASSERT_TRUE(platform::ui::SnapshotWindow(hwnd, path)) << path;
        testsupport::CompareWithReferenceIfKept(path, "controls", "edit-" + state);
    }
};

TEST_F(EditField, LinesAreCountedIndexedAndCopiedWithinTheCallersBuffer)
{
    // Line starts follow from the CR LF pairs: "one" at 0, "two words" at 5, the empty line at 16
    // and "four" at 18.
    HWND edit = Make(ES_MULTILINE | ES_AUTOHSCROLL, u"one\r\ntwo words\r\n\r\nfour", {10, 10, 200, 100});
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 4);
    struct Case {
        int line;
        LRESULT index;
        LRESULT length;
        std::u16string text;
    };
    for (const Case& c : std::vector<Case>{{0, 0, 3, u"one"}, {1, 5, 9, u"two words"}, {2, 16, 0, u""}, {3, 18, 4, u"four"}}) {
        EXPECT_EQ(SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(c.line), 0), c.index) << c.line;
        EXPECT_EQ(SendMessageW(edit, EM_LINELENGTH, static_cast<WPARAM>(c.index), 0), c.length) << c.line;
        EXPECT_EQ(SendMessageW(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(c.index), 0), c.line) << c.line;
        char16_t buffer[32];
        // EM_GETLINE reads the buffer's size from its first character; the count returned has no
        // terminator, so the string is built from n.
        buffer[0] = 32;
        LRESULT n = SendMessageW(edit, EM_GETLINE, static_cast<WPARAM>(c.line), reinterpret_cast<LPARAM>(buffer));
        EXPECT_EQ(std::u16string(buffer, static_cast<std::size_t>(n)), c.text) << c.line;
    }
    // A line past the last one gives -1 for its index and copies nothing.
    EXPECT_EQ(SendMessageW(edit, EM_LINEINDEX, 4, 0), -1);
    EXPECT_EQ(SendMessageW(edit, EM_GETLINE, 9, 0), 0);

    // A buffer that says it holds three characters gets three, and nothing past them changes.
    char16_t small[6] = {3, u'#', u'#', u'#', u'#', u'#'};
    EXPECT_EQ(SendMessageW(edit, EM_GETLINE, 1, reinterpret_cast<LPARAM>(small)), 3);
    EXPECT_EQ(std::u16string(small, 6), u"two###");
    char16_t text[5] = {u'#', u'#', u'#', u'#', u'#'};
    // WM_GETTEXT with room for 4 writes three characters and a terminator and returns 3; the fifth
    // character stays '#'.
    EXPECT_EQ(SendMessageW(edit, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(text)), 3);
    EXPECT_EQ(std::u16string(text, 5), std::u16string(u"one\0#", 5));

    // -1 asks about the caret's line and the unselected part of the selection's lines.
    SendMessageW(edit, EM_SETSEL, 7, 12);
    EXPECT_EQ(SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(-1), 0), 5);
    EXPECT_EQ(SendMessageW(edit, EM_LINELENGTH, static_cast<WPARAM>(-1), 0), 4);
    EXPECT_EQ(SendMessageW(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 1);
}

TEST_F(EditField, SelectionsAreClampedAndOrdered)
{
    HWND edit = Make(ES_AUTOHSCROLL, u"backup");
    struct Case {
        int start, end;
        DWORD from, to;
    };
    // An end of -1 selects to the end, a reversed pair comes back ordered, and positions past the
    // six characters are clamped to 6.
    for (const Case& c : std::vector<Case>{{0, -1, 0, 6}, {2, 4, 2, 4}, {5, 1, 1, 5}, {3, 99, 3, 6}, {99, 99, 6, 6}, {4, 4, 4, 4}}) {
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(c.start), static_cast<LPARAM>(c.end));
        EXPECT_EQ(Selection(edit), std::make_pair(c.from, c.to)) << c.start << "," << c.end;
        // The return value packs the start in the low word and the end in the high word.
        EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), MAKELRESULT(c.from, c.to));
    }
    SendMessageW(edit, EM_SETSEL, 1, 3);
    // The caret stays at 3, the end of the 1 to 3 selection.
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{3}, DWORD{3})) << "-1 drops the selection, the caret stays";
    SendMessageW(edit, EM_SETSEL, 4, 1);
    // The reversed 4 to 1 selection covers "ack"; "XY" replaces it and the caret ends after the
    // insertion at 3.
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"XY"));
    EXPECT_EQ(Text(edit), u"bXYup");
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{3}, DWORD{3}));
}

TEST_F(EditField, KeysMoveTheCaretAndShiftExtendsTheSelection)
{
    HWND edit = Make(ES_AUTOHSCROLL);
    Focus(edit);
    Type(u"copy files now");
    EXPECT_EQ(Text(edit), u"copy files now");
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{14}, DWORD{14}));
    struct Step {
        int modifier; // 0 for none
        int key;
        DWORD from, to;
    };
    // Each step checks the selection after its key. Ctrl+Right stops at the next word's start, 5;
    // Left with a selection collapses to its start; Shift+Home from 11 keeps 11 as the anchor, and
    // Right then collapses to 11.
    std::vector<Step> steps{
        {0, VK_HOME, 0, 0},
        {VK_CONTROL, VK_RIGHT, 5, 5},
        {VK_SHIFT, VK_RIGHT, 5, 6},
        {VK_SHIFT, VK_END, 5, 14},
        {0, VK_LEFT, 5, 5},
        {VK_CONTROL, VK_END, 14, 14},
        {VK_CONTROL, VK_LEFT, 11, 11},
        {VK_SHIFT, VK_HOME, 0, 11},
        {0, VK_RIGHT, 11, 11},
        {VK_SHIFT, VK_UP, 10, 11}, // a single line takes Up as Left
    };
    for (const Step& s : steps) {
        if (s.modifier)
            Chord(s.modifier, s.key);
        else {
            TestDriver::PressKey(s.key);
            TestDriver::PumpUntilIdle();
        }
        EXPECT_EQ(Selection(edit), std::make_pair(s.from, s.to)) << s.key;
    }
    // "_" replaces the selected space at 10.
    Type(u"_");
    EXPECT_EQ(Text(edit), u"copy files_now");
    // Two backspaces from 11 remove "_" and "s", leaving the caret at 9, where Delete removes "n".
    Type(u"\b\b");
    EXPECT_EQ(Text(edit), u"copy filenow");
    TestDriver::PressKey(VK_DELETE);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Text(edit), u"copy fileow");
}

TEST_F(EditField, MultiLineKeysFollowTheLines)
{
    HWND edit = Make(ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN, u"", {10, 10, 200, 100});
    Focus(edit);
    Type(u"first\rsecond line\rx");
    // With ES_WANTRETURN each typed CR becomes a CR LF pair.
    EXPECT_EQ(Text(edit), u"first\r\nsecond line\r\nx");
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 3);
    TestDriver::PressKey(VK_UP);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Selection(edit).first, 8u) << "Up keeps the column";
    TestDriver::PressKey(VK_HOME);
    TestDriver::PressKey(VK_LEFT);
    TestDriver::PumpUntilIdle();
    // Home goes to 7, and a single Left moves over both characters of the break to 5.
    EXPECT_EQ(Selection(edit).first, 5u) << "Left steps over the whole line break";
    TestDriver::PressKey(VK_DELETE);
    TestDriver::PumpUntilIdle();
    // Delete at 5 removes the whole CR LF pair, joining the lines.
    EXPECT_EQ(Text(edit), u"firstsecond line\r\nx");
}

TEST_F(EditField, StylesFilterWhatIsTyped)
{
    struct Case {
        DWORD style;
        std::u16string typed;
        std::u16string text;
        int beeps;
    };
    // Each refused character beeps once: ES_NUMBER refuses "a" and "-", ES_READONLY refuses all
    // three. In a single-line field the CR and tab are dropped without a beep.
    std::vector<Case> cases{
        {ES_NUMBER, u"1a2-3", u"123", 2},
        {ES_UPPERCASE, u"Drive c:", u"DRIVE C:", 0},
        {ES_LOWERCASE, u"Drive C:", u"drive c:", 0},
        {ES_READONLY, u"abc", u"", 3},
        {0, u"a\rb\tc", u"abc", 0}, // one line takes no line break and no tab
    };
    auto& screen = platform::ui::TheOffscreenBackend();
    for (const Case& c : cases) {
        HWND edit = Make(c.style | ES_AUTOHSCROLL);
        Focus(edit);
        // The backend counts beeps, so each field's beeps are measured from the count before
        // typing.
        int before = screen.beeps;
        Type(c.typed);
        EXPECT_EQ(Text(edit), c.text) << std::hex << c.style;
        EXPECT_EQ(screen.beeps - before, c.beeps) << std::hex << c.style;
        // Each field is destroyed before the next is made.
        DestroyWindow(edit);
    }
}

TEST_F(EditField, ReadOnlyRefusesTheUserButNotTheProgram)
{
    HWND edit = Make(ES_READONLY | ES_AUTOHSCROLL, u"kept");
    Focus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    // Cut, the Ctrl+V character and Delete are all refused.
    Chord(VK_CONTROL, 'X');
    Type(u"\x16"); // Ctrl+V
    TestDriver::PressKey(VK_DELETE);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Text(edit), u"kept");
    SendMessageW(edit, WM_COPY, 0, 0);
    EXPECT_EQ(platform::ui::ClipboardText(), u"kept") << "a read-only field still copies";
    // A program's EM_REPLACESEL still replaces the whole selection.
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"set"));
    EXPECT_EQ(Text(edit), u"set");
    // EM_SETREADONLY clears the style bit, and typing then appends at the caret left after "set".
    EXPECT_TRUE(SendMessageW(edit, EM_SETREADONLY, FALSE, 0));
    EXPECT_FALSE(GetWindowLongW(edit, GWL_STYLE) & ES_READONLY);
    Type(u"!");
    EXPECT_EQ(Text(edit), u"set!");
}

TEST_F(EditField, TheClipboardCarriesTextBetweenFields)
{
    HWND from = Make(ES_MULTILINE | ES_AUTOHSCROLL, u"alpha\r\nbeta", {10, 10, 200, 80}, 101);
    HWND single = Make(ES_AUTOHSCROLL, u"[]", {10, 90, 200, 113}, 102);
    HWND multi = Make(ES_MULTILINE | ES_AUTOHSCROLL, u"", {10, 120, 200, 180}, 103);
    // 2 to 9 covers "pha", the CR LF pair and "be".
    SendMessageW(from, EM_SETSEL, 2, 9);
    SendMessageW(from, WM_COPY, 0, 0);
    EXPECT_EQ(platform::ui::ClipboardText(), u"pha\r\nbe");
    SendMessageW(single, EM_SETSEL, 1, 1);
    // The single-line paste goes in between the brackets at 1.
    SendMessageW(single, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(single), u"[pha]") << "one line keeps the text before the first line break";
    SendMessageW(multi, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(multi), u"pha\r\nbe");
    // Cutting 2 to 9 leaves "al" and "ta".
    SendMessageW(from, WM_CUT, 0, 0);
    EXPECT_EQ(Text(from), u"alta");
    SendMessageW(from, EM_SETSEL, 0, -1);
    SendMessageW(from, WM_CLEAR, 0, 0);
    EXPECT_EQ(Text(from), u"");
    EXPECT_EQ(platform::ui::ClipboardText(), u"pha\r\nbe") << "clearing leaves the clipboard alone";

    // A password field gives nothing away, by copy or by cut.
    HWND password = Make(ES_PASSWORD | ES_AUTOHSCROLL, u"secret", {10, 190, 200, 213}, 104);
    SendMessageW(password, EM_SETSEL, 0, -1);
    // Neither copy nor cut touches the clipboard or the text of a password field.
    SendMessageW(password, WM_COPY, 0, 0);
    SendMessageW(password, WM_CUT, 0, 0);
    EXPECT_EQ(platform::ui::ClipboardText(), u"pha\r\nbe");
    EXPECT_EQ(Text(password), u"secret");
    // The password character defaults to '*'.
    EXPECT_EQ(SendMessageW(password, EM_GETPASSWORDCHAR, 0, 0), u'*');
}

TEST_F(EditField, LimitsCutWhatArrivesAndTellTheParent)
{
    HWND edit = Make(ES_AUTOHSCROLL);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 32767);
    std::u16string megabyte(1 << 20, u'm');
    // Text set beyond the default limit is cut to 32767 characters.
    SetWindowTextW(edit, megabyte.c_str());
    EXPECT_EQ(GetWindowTextLengthW(edit), 32767);
    ClearNotifications();
    SendMessageW(edit, EM_SETSEL, 0, 0);
    Focus(edit);
    // Typing into a full field sends EN_MAXTEXT and, as nothing went in, no EN_CHANGE.
    Type(u"x");
    EXPECT_EQ(GetWindowTextLengthW(edit), 32767);
    EXPECT_EQ(Notifications(edit, EN_MAXTEXT), 1);
    EXPECT_EQ(Notifications(edit, EN_CHANGE), 0);

    SendMessageW(edit, EM_LIMITTEXT, 5, 0);
    SetWindowTextW(edit, u"ab");
    SendMessageW(edit, EM_SETSEL, 2, 2);
    ClearNotifications();
    // With a limit of 5, only "cde" of "cdefgh" fits after "ab"; the part that fits still sends
    // one EN_CHANGE.
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"cdefgh"));
    EXPECT_EQ(Text(edit), u"abcde");
    EXPECT_EQ(Notifications(edit, EN_MAXTEXT), 1);
    EXPECT_EQ(Notifications(edit, EN_CHANGE), 1);
    SendMessageW(edit, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE) << "0 lifts the limit";

    // A wrapping field given a megabyte without a space keeps the limit and lays it out.
    HWND wraps = Make(ES_MULTILINE | WS_VSCROLL, u"", {200, 10, 300, 100}, 102);
    // The limit is lifted first so the whole megabyte is kept.
    SendMessageW(wraps, EM_LIMITTEXT, 0, 0);
    SetWindowTextW(wraps, megabyte.c_str());
    EXPECT_EQ(GetWindowTextLengthW(wraps), 1 << 20);
    // With no space to break at, the megabyte is still split over many lines.
    EXPECT_GT(SendMessageW(wraps, EM_GETLINECOUNT, 0, 0), 1000);
    SendMessageW(wraps, EM_SETSEL, 1 << 20, 1 << 20);
    // A caret at the end of the text lies on the last line.
    EXPECT_EQ(SendMessageW(wraps, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), SendMessageW(wraps, EM_GETLINECOUNT, 0, 0) - 1);

    // A field that does not scroll sideways takes only what it can show.
    HWND narrow = Make(0, u"", {10, 40, 60, 63}, 101);
    Focus(narrow);
    ClearNotifications();
    Type(u"wwwwwwwwwwwwwwwwwwww");
    EXPECT_LT(GetWindowTextLengthW(narrow), 20);
    EXPECT_GT(GetWindowTextLengthW(narrow), 0);
    EXPECT_GE(Notifications(narrow, EN_MAXTEXT), 1);
}

TEST_F(EditField, UndoTakesBackTheLastChangeAndThenTheUndo)
{
    HWND edit = Make(ES_AUTOHSCROLL, u"log");
    EXPECT_FALSE(SendMessageW(edit, EM_CANUNDO, 0, 0));
    Focus(edit);
    SendMessageW(edit, EM_SETSEL, 3, 3);
    Type(u" file");
    EXPECT_TRUE(SendMessageW(edit, EM_CANUNDO, 0, 0));
    EXPECT_TRUE(SendMessageW(edit, EM_UNDO, 0, 0));
    EXPECT_EQ(Text(edit), u"log") << "a run of typing undoes at once";
    // WM_UNDO undoes the undo, bringing " file" back.
    EXPECT_TRUE(SendMessageW(edit, WM_UNDO, 0, 0));
    EXPECT_EQ(Text(edit), u"log file");
    // The Ctrl+Z character undoes once more.
    Type(u"\x1A"); // Ctrl+Z
    EXPECT_EQ(Text(edit), u"log");
    SetWindowTextW(edit, u"new");
    EXPECT_FALSE(SendMessageW(edit, EM_CANUNDO, 0, 0)) << "setting the text empties the undo buffer";
    SendMessageW(edit, EM_SETSEL, 0, -1);
    // EM_REPLACESEL with FALSE cannot be undone; with TRUE it can, and undo removes the "!"
    // appended at the caret.
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"no undo"));
    EXPECT_FALSE(SendMessageW(edit, EM_CANUNDO, 0, 0));
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"!"));
    EXPECT_TRUE(SendMessageW(edit, EM_UNDO, 0, 0));
    EXPECT_EQ(Text(edit), u"no undo");
}

TEST_F(EditField, ChangesNotifyTheParentAndMarkTheFieldModified)
{
    HWND edit = Make(ES_AUTOHSCROLL, u"x");
    EXPECT_FALSE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<WORD> codes;
        bool modified;
    };
    // The cases run in order on one field, so each starts from the state the one before left.
    // Setting the text notifies but does not mark the field modified; typing and replacing do, and
    // EM_SETMODIFY clears the mark.
    std::vector<Case> cases{
        {"set text", [&] { SetWindowTextW(edit, u"abc"); }, {EN_UPDATE, EN_CHANGE}, false},
        {"select", [&] { SendMessageW(edit, EM_SETSEL, 0, 2); }, {}, false},
        {"focus", [&] { Focus(edit); }, {EN_SETFOCUS}, false},
        {"type", [&] { Type(u"z"); }, {EN_UPDATE, EN_CHANGE}, true},
        {"set modify", [&] { SendMessageW(edit, EM_SETMODIFY, FALSE, 0); }, {}, false},
        {"replace", [&] { SendMessageW(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u"q")); }, {EN_UPDATE, EN_CHANGE}, true},
        {"undo", [&] { SendMessageW(edit, EM_UNDO, 0, 0); }, {}, true}, // a change made without undo empties the buffer
        {"lose focus", [&] { SetFocus(Parent()); TestDriver::PumpUntilIdle(); }, {EN_KILLFOCUS}, true},
    };
    for (const Case& c : cases) {
        // Only the notifications of the current case are compared.
        ClearNotifications();
        c.act();
        EXPECT_EQ(NotificationCodes(edit), c.codes) << c.what;
        EXPECT_EQ(SendMessageW(edit, EM_GETMODIFY, 0, 0) != 0, c.modified) << c.what;
    }
}

TEST_F(EditField, DialogCodesLeaveTheDialogItsKeys)
{
    HWND single = Make(ES_AUTOHSCROLL);
    HWND multi = Make(ES_MULTILINE, u"", {10, 40, 160, 100}, 101);
    HWND wantsReturn = Make(ES_MULTILINE | ES_WANTRETURN, u"", {10, 110, 160, 160}, 102);
    // Every field, single or multi-line, gives these codes.
    constexpr LRESULT base = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    struct Case {
        HWND edit;
        int key; // 0: no message given
        LRESULT code;
    };
    // A multi-line field wants all keys, except that for Return, Tab and Escape it leaves them to
    // the dialog; ES_WANTRETURN keeps Return. A single-line field never asks for all keys.
    std::vector<Case> cases{
        {single, 0, base},
        {single, VK_RETURN, base},
        {multi, 0, base | DLGC_WANTALLKEYS},
        {multi, 'A', base | DLGC_WANTALLKEYS},
        {multi, VK_RETURN, base},
        {multi, VK_TAB, base},
        {multi, VK_ESCAPE, base},
        {wantsReturn, VK_RETURN, base | DLGC_WANTALLKEYS},
    };
    for (const Case& c : cases) {
        // The message is passed only when a key is given; otherwise lParam is 0.
        MSG msg{c.edit, WM_KEYDOWN, static_cast<WPARAM>(c.key), 0, 0, {}};
        LRESULT code = SendMessageW(c.edit, WM_GETDLGCODE, static_cast<WPARAM>(c.key), c.key ? reinterpret_cast<LPARAM>(&msg) : 0);
        EXPECT_EQ(code, c.code) << c.key;
    }
}

TEST_F(EditField, TheMouseSetsTheCaretAndDragsASelection)
{
    HWND edit = Make(ES_AUTOHSCROLL, u"backup folder");
    // EM_POSFROMCHAR packs the character's top-left corner; 4 pixels down moves inside the line.
    LRESULT end = SendMessageW(edit, EM_POSFROMCHAR, 6, 0);
    POINT six{GET_X_LPARAM(end), GET_Y_LPARAM(end) + 4};
    TestDriver::Click(TestDriver::ScreenPoint(edit, six));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{6}, DWORD{6}));
    LRESULT two = SendMessageW(edit, EM_POSFROMCHAR, 2, 0);
    // Moving the tick count past the double-click time keeps the drag's press from pairing with
    // the click before it.
    platform::ui::AdvanceTickCount(GetDoubleClickTime() + 1); // the next press is no double click
    TestDriver::Drag(TestDriver::ScreenPoint(edit, six), TestDriver::ScreenPoint(edit, {GET_X_LPARAM(two), six.y}));
    TestDriver::PumpUntilIdle();
    // Dragging from 6 back to 2 gives an ordered selection, and the capture is released
    // afterwards.
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{2}, DWORD{6}));
    EXPECT_EQ(GetCapture(), nullptr);
    LRESULT nine = SendMessageW(edit, EM_POSFROMCHAR, 9, 0);
    TestDriver::DoubleClick(TestDriver::ScreenPoint(edit, {GET_X_LPARAM(nine), six.y}));
    TestDriver::PumpUntilIdle();
    // Character 9 lies in "folder", which runs from 7 to 13.
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{7}, DWORD{13})) << "a double click selects the word";
    // The low word of EM_CHARFROMPOS is the character at that point.
    EXPECT_EQ(LOWORD(SendMessageW(edit, EM_CHARFROMPOS, 0, MAKELPARAM(GET_X_LPARAM(nine), six.y))), 9);
}

TEST_F(EditField, WordWrapFollowsTheFormattingRectangle)
{
    const char16_t* text = u"copy every file of the folder to the backup disk";
    HWND wraps = Make(ES_MULTILINE, text, {10, 10, 110, 120});
    HWND scrolls = Make(ES_MULTILINE | ES_AUTOHSCROLL, text, {120, 10, 220, 120}, 101);
    LRESULT wrapped = SendMessageW(wraps, EM_GETLINECOUNT, 0, 0);
    EXPECT_GT(wrapped, 2);
    EXPECT_EQ(SendMessageW(scrolls, EM_GETLINECOUNT, 0, 0), 1);
    // Every wrapped line ends after a space and starts a word.
    for (LRESULT line = 1; line < wrapped; ++line) {
        // Each wrapped line starts right after a space and on a word's first letter.
        auto start = static_cast<std::size_t>(SendMessageW(wraps, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
        EXPECT_EQ(text[start - 1], u' ') << line;
        EXPECT_NE(text[start], u' ') << line;
    }
    RECT wide{2, 2, 300, 100};
    // A formatting rectangle wider than the window lets the text fit on one line.
    SendMessageW(wraps, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&wide));
    RECT back{};
    SendMessageW(wraps, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&back));
    EXPECT_TRUE(EqualRect(&back, &wide));
    EXPECT_EQ(SendMessageW(wraps, EM_GETLINECOUNT, 0, 0), 1) << "the formatting rectangle, not the window, sets the width";
    // A null rectangle brings back the default, so the wrap count returns to what it was.
    SendMessageW(wraps, EM_SETRECT, 0, 0);
    EXPECT_EQ(SendMessageW(wraps, EM_GETLINECOUNT, 0, 0), wrapped);
}

TEST_F(EditField, AMultiLineFieldKeepsItsScrollBarInStep)
{
    HWND edit = Make(ES_MULTILINE | WS_VSCROLL, u"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10", {10, 10, 160, 80});
    EXPECT_TRUE(GetWindowLongW(edit, GWL_STYLE) & ES_AUTOVSCROLL) << "a vertical bar means the field scrolls";
    SCROLLINFO info{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(edit, SB_VERT, &info));
    // Ten lines give a range of 0 to 9.
    EXPECT_EQ(info.nMax, 9);
    auto visible = static_cast<UINT>(info.nPage);
    EXPECT_GE(visible, 3u);
    EXPECT_LT(visible, 10u);
    ClearNotifications();
    SendMessageW(edit, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    EXPECT_EQ(Notifications(edit, EN_VSCROLL), 1);
    SendMessageW(edit, WM_VSCROLL, SB_BOTTOM, 0);
    // At the bottom the first visible line is 10 minus the page; a page of 4, for example, gives
    // 6.
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), static_cast<LRESULT>(10 - visible));
    EXPECT_EQ(GetScrollPos(edit, SB_VERT), static_cast<int>(10 - visible));
    // SB_THUMBTRACK carries the position, 2, in the high word.
    SendMessageW(edit, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 2), 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 2);
    // The caret brought into view scrolls the field and its bar.
    SendMessageW(edit, EM_SETSEL, 0, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_EQ(GetScrollPos(edit, SB_VERT), 0);
    SetWindowTextW(edit, u"short");
    EXPECT_TRUE(GetWindowLongW(edit, GWL_STYLE) & WS_VSCROLL) << "the bar stays, disabled, with nothing to scroll";
}

TEST_F(EditField, ColoursComeFromTheParentByState)
{
    HWND normal = Make(ES_AUTOHSCROLL, u"a", {10, 10, 100, 33}, 101);
    HWND readOnly = Make(ES_AUTOHSCROLL | ES_READONLY, u"b", {10, 40, 100, 63}, 102);
    HWND disabled = Make(ES_AUTOHSCROLL | WS_DISABLED, u"c", {10, 70, 100, 93}, 103);
    TestDriver::PumpUntilIdle();
    ClearNotifications();
    for (HWND h : {normal, readOnly, disabled})
        RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    TestDriver::PumpUntilIdle();
    // A normal field asks for WM_CTLCOLOREDIT; read-only and disabled fields ask for
    // WM_CTLCOLORSTATIC.
    EXPECT_EQ(ColourAsks(normal), std::vector<UINT>{WM_CTLCOLOREDIT});
    EXPECT_EQ(ColourAsks(readOnly), std::vector<UINT>{WM_CTLCOLORSTATIC});
    EXPECT_EQ(ColourAsks(disabled), std::vector<UINT>{WM_CTLCOLORSTATIC});
    // The parent's brush paints the field.
    AnswerColour(RGB(255, 255, 0));
    RedrawWindow(normal, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    TestDriver::PumpUntilIdle();
    auto image = platform::ui::WindowImage(normal);
    ASSERT_TRUE(image);
    RECT window;
    GetWindowRect(normal, &window);
    // Masking with 0xFFFFFF keeps only the colour bytes of the pixel.
    EXPECT_EQ(platform::ui::ColorFromPixel(image->At(window.right - window.left - 5, 5) & 0xFFFFFF), RGB(255, 255, 0));
}

TEST_F(EditField, PicturesOfEachState)
{
    Save(Make(ES_AUTOHSCROLL), "empty");
    Save(Make(ES_AUTOHSCROLL, u"C:\\Backup\\Documents"), "text");
    HWND selected = Make(ES_AUTOHSCROLL, u"C:\\Backup\\Documents");
    Focus(selected);
    SendMessageW(selected, EM_SETSEL, 3, 9);
    Save(selected, "selection");
    auto image = platform::ui::WindowImage(selected);
    ASSERT_TRUE(image);
    LRESULT at = SendMessageW(selected, EM_POSFROMCHAR, 5, 0);
    // A point 2 right and 3 down from character 5 lies inside the 3 to 9 selection and must be in
    // the highlight colour.
    EXPECT_EQ(platform::ui::ColorFromPixel(image->At(GET_X_LPARAM(at) + 2, GET_Y_LPARAM(at) + 3) & 0xFFFFFF),
        GetSysColor(COLOR_HIGHLIGHT));
    HWND caret = Make(ES_AUTOHSCROLL, u"Backup");
    Focus(caret);
    // The caret goes after the last of the six characters.
    SendMessageW(caret, EM_SETSEL, 6, 6);
    Save(caret, "focused");
    Save(Make(ES_AUTOHSCROLL | ES_READONLY, u"Read only"), "readonly");
    Save(Make(ES_AUTOHSCROLL | WS_DISABLED, u"Disabled"), "disabled");
    Save(Make(ES_AUTOHSCROLL | ES_PASSWORD, u"secret"), "password");
    Save(Make(ES_AUTOHSCROLL | ES_RIGHT, u"21"), "right");
    // The third paragraph is long enough to wrap and to run past the bottom edge, so the picture
    // includes the scroll bar with something to scroll.
    Save(Make(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL,
             u"Mail notifications are sent when a task fails.\r\nThe log keeps every line.\r\nThird paragraph with "
             u"more words so that it wraps and scrolls below the bottom edge of the field.",
             {10, 10, 170, 80}),
        "multiline");
}

} // namespace
