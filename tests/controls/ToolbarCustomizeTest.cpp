/*
 * Tests the toolbar's customize dialog and how it saves and restores buttons in the registry.
 * ToolbarCustomize replaces the parent's notification handler with one that logs each code in
 * `asked` and answers button queries from the `offers` table. Customize queues a step and then
 * sends TB_CUSTOMIZE, so the step runs while the dialog is open and ends by cancelling it. A test
 * therefore calls MakeBar first (it sets `host`), then Answer, then Customize. ToolbarSaveRestore
 * saves with TB_SAVERESTOREW, reads or overwrites the raw registry value, and checks that a
 * restore either brings back the saved buttons or refuses and leaves the bar as it was.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/display/TestDriver.h"
#include "platform/gdi/ImageList.h"
#include "platform/controls/Toolbar.h"
#include "platform/registry/Registry.h"
#include "tests/controls/ToolbarFixture.h"
#include "tests/user/UiTestSupport.h"

using namespace controlstest;
using platform::ui::TestDriver;

namespace {

using namespace platform::ui;

// What the parent offers: five commands with their names.
struct Offer {
    int id;
    const char16_t* name;
} const offers[] = {{100, u"New task"}, {101, u"Start"}, {102, u"Stop"}, {103, u"Properties"}, {104, u"Delete"}};

// Fixture for the customize dialog. Answer does not clear `asked`, so a test that runs the dialog
// more than once clears it itself, as the change cases do.
class ToolbarCustomize : public ToolbarTest {
protected:
    // The parent answers the dialog's questions; `refuse` lists the codes it says no to.
    void Answer(std::vector<UINT> refuse = {}, bool endless = false)
    {
        // The handler captures `refuse` and `endless` by value, so it stays valid after Answer
        // returns. It replaces MakeBar's recorder, so `notices` receives nothing while this
        // handler is installed.
        host->notify = [this, refuse, endless](NMHDR& header) -> LRESULT {
            auto& notice = reinterpret_cast<NMTOOLBARW&>(header);
            // Every code is logged before it is answered, refused ones included. iItem is read
            // through the NMTOOLBARW view whatever the code is.
            asked.push_back({header.code, notice.iItem});
            // A refused code is answered FALSE before anything else is checked. In the change
            // cases this is what makes the dialog drop an insertion or a deletion.
            if (std::find(refuse.begin(), refuse.end(), header.code) != refuse.end())
                return FALSE;
            if (header.code == TBN_GETBUTTONINFOW) {
                int i = notice.iItem;
                // With five offers, the query for index 5 gets FALSE. A finite parent is therefore
                // asked for indices 0 to 5, which is six TBN_GETBUTTONINFOW notices, as the first
                // test expects.
                if (!endless && i >= static_cast<int>(std::size(offers)))
                    return FALSE;
                // For an endless parent the index wraps around the table: index 7 gets offers[2],
                // command 102.
                const Offer& o = offers[static_cast<std::size_t>(i) % std::size(offers)];
                // The image index cycles through the six squares MakeBar loads by default. The
                // name is passed through pszText, not through the string field.
                notice.tbButton = TBBUTTON{i % 6, o.id, Enabled, 0, {}, 0, -1};
                // Copies the name with its terminating zero, and only when the dialog passes a
                // buffer; for example "Stop" is 5 WCHARs, or 10 bytes.
                if (notice.pszText)
                    std::memcpy(notice.pszText, o.name, (std::u16string(o.name).size() + 1) * sizeof(WCHAR));
                return TRUE;
            }
            // Every other code, such as TBN_QUERYINSERT or TBN_QUERYDELETE, gets TRUE, which lets
            // the dialog go ahead.
            return TRUE;
        };
    }
    // Command ids in bar order, read back with TB_GETBUTTON; a separator shows up as 0.
    std::vector<int> Ids()
    {
        std::vector<int> ids;
        for (int i = 0; i < Send(TB_BUTTONCOUNT); ++i) {
            TBBUTTON b{};
            Send(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
            ids.push_back(b.idCommand);
        }
        return ids;
    }
    // With `only` left at 0, every logged code is returned; otherwise only the codes equal to it,
    // in the order they arrived.
    std::vector<UINT> AskedCodes(UINT only = 0) const
    {
        std::vector<UINT> codes;
        for (const ToolbarNotice& n : asked)
            if (!only || n.code == only)
                codes.push_back(n.code);
        return codes;
    }
    // Runs the dialog; `steps` act on it while it is open, then it is closed.
    void Customize(std::function<void(HWND dialog)> steps)
    {
        // TB_CUSTOMIZE does not return until the dialog closes, so the step must be queued before
        // it is sent. The queued step receives the dialog's handle.
        TestDriver::QueueModalStep([steps](HWND dialog) {
            steps(dialog);
            // Cancelling is what lets TB_CUSTOMIZE return. The change cases expect Add, Remove and
            // Move Up to have reached the bar already, so cancelling does not undo them.
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        });
        Send(TB_CUSTOMIZE);
    }
    // Sets a list box's selection directly with LB_SETCURSEL; the dialog acts on that selection
    // when a button is pressed afterwards through Press.
    static void Select(HWND dialog, int list, int index)
    {
        SendMessageW(GetDlgItem(dialog, list), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    // Sends the dialog the same WM_COMMAND that a click on that button would send.
    static void Press(HWND dialog, int id) { SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // Number of entries in one of the dialog's two lists.
    static int Count(HWND dialog, int list) { return static_cast<int>(SendMessageW(GetDlgItem(dialog, list), LB_GETCOUNT, 0, 0)); }

    std::vector<ToolbarNotice> asked;
};

TEST_F(ToolbarCustomize, AsksForButtonsUntilFalseAndOffersThoseNotOnTheBar)
{
    MakeBar(TBSTYLE_FLAT | CCS_ADJUSTABLE, {{100, 0, Enabled, 0, u"New task"}, {0, 0, Enabled, TBSTYLE_SEP, nullptr}, {102, 2, Enabled, 0, u"Stop"}});
    Answer();
    int available = 0;
    int current = 0;
    // The counts and the snapshot are taken inside the step, because that is the only code that
    // runs while the dialog exists.
    Customize([&](HWND dialog) {
        available = Count(dialog, CustomizeAvailableList);
        current = Count(dialog, CustomizeCurrentList);
        Snapshot(dialog, "toolbar-customize");
    });
    EXPECT_EQ(available, 4); // a separator and 101, 103, 104
    EXPECT_EQ(current, 3);
    // Expected log: one TBN_BEGINADJUST, then TBN_GETBUTTONINFOW for indices 0 through 5 (the
    // sixth is answered FALSE), then TBN_ENDADJUST when the dialog closes.
    std::vector<UINT> expected = {TBN_BEGINADJUST};
    for (int i = 0; i <= 5; ++i)
        expected.push_back(TBN_GETBUTTONINFOW);
    expected.push_back(TBN_ENDADJUST);
    EXPECT_EQ(AskedCodes(), expected);
}

TEST_F(ToolbarCustomize, ChangesAreAskedForAndReported)
{
    MakeBar(TBSTYLE_FLAT | CCS_ADJUSTABLE, {{100, 0, Enabled, 0, u"New task"}, {102, 2, Enabled, 0, u"Stop"}});
    // One change made through the dialog: the codes to refuse, the steps, the ids expected
    // afterwards and the change reports expected.
    struct Case {
        const char* name;
        std::vector<UINT> refuse;
        std::function<void(HWND)> steps;
        std::vector<int> ids;
        std::vector<UINT> reported; // TBN_TOOLBARCHANGE and TBN_RESET, in order
    };
    // Before each step the available list holds the separator at 0 followed by 101, 103 and 104,
    // and the current list holds 100 and 102. So index 1 adds 101 in front of the selected 102, a
    // current selection of -1 adds at the end, and "reset" brings back the removed 100 while
    // reporting a change, the reset and a second change.
    const std::vector<Case> cases = {
        {"add before the selection", {}, [](HWND d) { Select(d, CustomizeAvailableList, 1); Select(d, CustomizeCurrentList, 1); Press(d, CustomizeAddButton); },
            {100, 101, 102}, {TBN_TOOLBARCHANGE}},
        {"add refused", {TBN_QUERYINSERT}, [](HWND d) { Select(d, CustomizeAvailableList, 1); Press(d, CustomizeAddButton); }, {100, 102}, {}},
        {"add a separator at the end", {}, [](HWND d) { Select(d, CustomizeAvailableList, 0); SendMessageW(GetDlgItem(d, CustomizeCurrentList), LB_SETCURSEL, static_cast<WPARAM>(-1), 0); Press(d, CustomizeAddButton); },
            {100, 102, 0}, {TBN_TOOLBARCHANGE}},
        {"remove", {}, [](HWND d) { Select(d, CustomizeCurrentList, 0); Press(d, CustomizeRemoveButton); }, {102}, {TBN_TOOLBARCHANGE}},
        {"remove refused", {TBN_QUERYDELETE}, [](HWND d) { Select(d, CustomizeCurrentList, 0); Press(d, CustomizeRemoveButton); }, {100, 102}, {}},
        {"move up", {}, [](HWND d) { Select(d, CustomizeCurrentList, 1); Press(d, CustomizeMoveUpButton); }, {102, 100}, {TBN_TOOLBARCHANGE}},
        {"reset", {}, [](HWND d) { Select(d, CustomizeCurrentList, 0); Press(d, CustomizeRemoveButton); Press(d, CustomizeResetButton); }, {100, 102},
            {TBN_TOOLBARCHANGE, TBN_RESET, TBN_TOOLBARCHANGE}},
    };
    // Cases share one bar, so each case rebuilds the starting state before it runs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same two buttons.
        while (Send(TB_BUTTONCOUNT) > 0)
            Send(TB_DELETEBUTTON, 0);
        // The bar is emptied and refilled so that each case starts from 100, 102, whatever the
        // previous case left behind.
        AddButtons({{100, 0, Enabled, 0, u"New task"}, {102, 2, Enabled, 0, u"Stop"}});
        asked.clear();
        // Installing the handler again gives it this case's refusals.
        Answer(c.refuse);
        Customize(c.steps);
        EXPECT_EQ(Ids(), c.ids);
        std::vector<UINT> reported;
        // Only change and reset reports are compared; queries and the begin and end notices are
        // left out.
        for (const ToolbarNotice& n : asked)
            if (n.code == TBN_TOOLBARCHANGE || n.code == TBN_RESET)
                reported.push_back(n.code);
        EXPECT_EQ(reported, c.reported);
    }
}

TEST_F(ToolbarCustomize, AParentThatNeverSaysFalseStillGetsTheDialog)
{
    MakeBar(TBSTYLE_FLAT | CCS_ADJUSTABLE, {{100, 0, Enabled, 0, nullptr}});
    // The parent answers TRUE for every index, so the only limit on the query is the bar's own.
    Answer({}, true);
    bool opened = false;
    Customize([&](HWND) { opened = true; });
    EXPECT_TRUE(opened);
    // The dialog stops asking after 4096 TBN_GETBUTTONINFOW notices and still opens.
    EXPECT_EQ(AskedCodes(TBN_GETBUTTONINFOW).size(), 4096u);
}

// A window that intercepts the narrow insertion code sees the dialog's insertions; the wide code
// inserts as well.
WNDPROC interceptedProc = nullptr;
// Number of messages with code 0x0415 that passed through Intercept; the test resets it before the
// bar is subclassed.
int narrowInsertions = 0;
// Subclass procedure that counts 0x0415, the value ToolbarMessagesTest pins TB_INSERTBUTTON to. It
// passes every message on to the saved procedure, so the bar behaves as before.
LRESULT CALLBACK Intercept(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == 0x0415)
        ++narrowInsertions;
    return CallWindowProcW(interceptedProc, hwnd, message, wParam, lParam);
}

TEST_F(ToolbarCustomize, InsertionsPassAWindowThatInterceptsTheNarrowCode)
{
    MakeBar(TBSTYLE_FLAT | CCS_ADJUSTABLE, {{100, 0, Enabled, 0, nullptr}});
    narrowInsertions = 0;
    // SetWindowLongPtrW returns the bar's previous procedure; Intercept forwards every message to
    // it.
    interceptedProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Intercept)));
    Answer();
    // With 100 on the bar, the available list is the separator, 101, 102, 103 and 104. Index 2
    // adds 102 and index 0 adds a separator, and each insertion goes through the narrow code.
    Customize([](HWND d) { Select(d, CustomizeAvailableList, 2); Press(d, CustomizeAddButton); Select(d, CustomizeAvailableList, 0); Press(d, CustomizeAddButton); });
    EXPECT_EQ(narrowInsertions, 2);
    EXPECT_EQ(Send(TB_BUTTONCOUNT), 3);
    // The wide insertion at index 0 must work without passing the narrow code: the count stays at
    // 2 and command 110 lands at index 0.
    TBBUTTON wide{3, 110, Enabled, 0, {}, 0, -1};
    EXPECT_TRUE(Send(TB_INSERTBUTTONW, 0, reinterpret_cast<LPARAM>(&wide)));
    EXPECT_EQ(Send(TB_COMMANDTOINDEX, 110), 0);
    EXPECT_EQ(narrowInsertions, 2);
}

// Fixture for TB_SAVERESTOREW. Store and Stored use the same key and value that `params` names, so
// a test can plant exactly the bytes a restore will read.
class ToolbarSaveRestore : public ToolbarTest {
protected:
    // Key under HKEY_CURRENT_USER, and the value name "Main", where the bar's record is kept.
    TBSAVEPARAMSW params{HKEY_CURRENT_USER, u"Software\\Brimvale Test\\Bars", u"Main"};
    // Creates the key if it is missing and writes `bytes` with the given type, so a test can plant
    // a record of any content or type.
    void Store(const std::vector<BYTE>& bytes, DWORD type = REG_BINARY)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, params.pszSubKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), ERROR_SUCCESS);
        RegSetValueExW(key, params.pszValueName, 0, type, bytes.data(), static_cast<DWORD>(bytes.size()));
        RegCloseKey(key);
    }
    // Reads the saved record back (at most 4096 bytes), trims it to the size the registry reports
    // and expects REG_BINARY.
    std::vector<BYTE> Stored()
    {
        HKEY key = nullptr;
        std::vector<BYTE> bytes(4096);
        DWORD size = static_cast<DWORD>(bytes.size());
        DWORD type = 0;
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, params.pszSubKey, 0, KEY_READ, &key), ERROR_SUCCESS);
        EXPECT_EQ(RegQueryValueExW(key, params.pszValueName, nullptr, &type, bytes.data(), &size), ERROR_SUCCESS);
        EXPECT_EQ(type, REG_BINARY);
        RegCloseKey(key);
        bytes.resize(size);
        return bytes;
    }
    // One entry per button: id, image and style packed as id*1000 + image*10 + style, plus the
    // text. For example, command 101 with image 1 and TBSTYLE_CHECK (2) gives 101012. State is not
    // included, so tests check it separately with TB_GETSTATE.
    std::vector<std::pair<int, std::u16string>> Buttons()
    {
        std::vector<std::pair<int, std::u16string>> out;
        for (int i = 0; i < Send(TB_BUTTONCOUNT); ++i) {
            TBBUTTON b{};
            Send(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
            WCHAR text[64]{};
            Send(TB_GETBUTTONTEXTW, static_cast<WPARAM>(b.idCommand), reinterpret_cast<LPARAM>(text));
            out.emplace_back(b.idCommand * 1000 + b.iBitmap * 10 + b.fsStyle, text);
        }
        return out;
    }
};

TEST_F(ToolbarSaveRestore, TheButtonsComeBackAsTheyWereSaved)
{
    MakeBar(TBSTYLE_FLAT, {{100, 0, Enabled, 0, u"New task"}, {0, 8, Enabled, TBSTYLE_SEP, nullptr},
                              {101, 1, Enabled | TBSTATE_CHECKED, TBSTYLE_CHECK, u"Start"}, {102, 2, Enabled | TBSTATE_HIDDEN, TBSTYLE_DROPDOWN, u""}});
    // Taken before saving, so the restored bar can be compared with what was saved.
    auto saved = Buttons();
    // wParam TRUE saves; the later call with FALSE restores.
    EXPECT_EQ(Send(TB_SAVERESTOREW, TRUE, reinterpret_cast<LPARAM>(&params)), TRUE);
    while (Send(TB_BUTTONCOUNT) > 0)
        Send(TB_DELETEBUTTON, 0);
    // A different button, so that a restore that did nothing would fail the comparison.
    AddButtons({{7, 3, Enabled, 0, u"Other"}});
    EXPECT_EQ(Send(TB_SAVERESTOREW, FALSE, reinterpret_cast<LPARAM>(&params)), TRUE);
    EXPECT_EQ(Buttons(), saved);
    EXPECT_EQ(Send(TB_GETSTATE, 101), Enabled | TBSTATE_CHECKED);
    EXPECT_EQ(Send(TB_GETSTATE, 102), Enabled | TBSTATE_HIDDEN);
}

TEST_F(ToolbarSaveRestore, BadRecordsAreRefusedAndTheButtonsKept)
{
    MakeBar(TBSTYLE_FLAT, {{100, 0, Enabled, 0, u"New task"}, {101, 1, Enabled, 0, u"Start"}});
    // The saved record of two buttons is the template every damaged case is built from.
    ASSERT_EQ(Send(TB_SAVERESTOREW, TRUE, reinterpret_cast<LPARAM>(&params)), TRUE);
    std::vector<BYTE> good = Stored();
    // cut(n) keeps the first n bytes of the good record; changed(at, value) copies it and replaces
    // one byte.
    auto cut = [&](std::size_t n) { return std::vector<BYTE>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)); };
    auto changed = [&](std::size_t at, BYTE value) {
        std::vector<BYTE> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    std::vector<BYTE> longer = good;
    longer.push_back(0);
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        DWORD type;
    };
    // Each case damages the good record in the one way its name says, and each one must make the
    // restore return FALSE.
    const std::vector<Case> cases = {
        {"empty", {}, REG_BINARY},
        {"header only", cut(8), REG_BINARY},
        {"cut in a button", cut(good.size() - 3), REG_BINARY},
        {"foreign mark", changed(0, 'X'), REG_BINARY},
        {"other version", changed(4, 9), REG_BINARY},
        {"count too large", changed(8, 3), REG_BINARY},
        {"text longer than the record", changed(23, 0x03), REG_BINARY},
        {"trailing bytes", longer, REG_BINARY},
        {"not binary", good, REG_SZ},
    };
    // Added after saving, so the bar (100, 101, 102) differs from the record; a restore that
    // applied any part of the record would show up in Buttons().
    AddButtons({{102, 2, Enabled, 0, u"Stop"}});
    auto kept = Buttons();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.bytes, c.type);
        // Checked after every case, so a restore that fails partway must not have touched the bar.
        EXPECT_EQ(Send(TB_SAVERESTOREW, FALSE, reinterpret_cast<LPARAM>(&params)), FALSE);
        EXPECT_EQ(Buttons(), kept);
    }
    // The key itself does not exist; the next check keeps the key but names a value that is
    // absent, and the one after passes no parameters at all.
    TBSAVEPARAMSW missing{HKEY_CURRENT_USER, u"Software\\Brimvale Test\\None", u"Main"};
    EXPECT_EQ(Send(TB_SAVERESTOREW, FALSE, reinterpret_cast<LPARAM>(&missing)), FALSE);
    TBSAVEPARAMSW missingValue{HKEY_CURRENT_USER, params.pszSubKey, u"Other"};
    EXPECT_EQ(Send(TB_SAVERESTOREW, FALSE, reinterpret_cast<LPARAM>(&missingValue)), FALSE);
    EXPECT_EQ(Send(TB_SAVERESTOREW, FALSE, 0), FALSE);
    EXPECT_EQ(Buttons(), kept);
    // Putting the good bytes back makes the restore succeed with the two saved buttons. This shows
    // the earlier refusals came from the damaged bytes and not from the key.
    Store(good);
    EXPECT_EQ(Send(TB_SAVERESTOREW, FALSE, reinterpret_cast<LPARAM>(&params)), TRUE);
    EXPECT_EQ(Send(TB_BUTTONCOUNT), 2);
}

} // namespace
