// Typing in a tree or a list view selects the next item beginning with the letters typed in quick
// succession, as a user finds a folder among many without scrolling.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/TestDriver.h"
#include "platform/user/Timers.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/TreeFixture.h"

using platform::ui::TestDriver;

namespace {

// Typed letters; '|' is a pause longer than the search waits for.
struct Case {
    const char16_t* typed;
    const char16_t* selected;
};
// The shown items, in order: Backups, Documents, Drafts, Letters, downloads, Music, Desktop
// (the tree also holds "Mixes" inside Music, collapsed). Backups is selected before each case.
const Case cases[] = {
    {u"d", u"Documents"},
    {u"dd", u"Drafts"},     // the same letter again steps on
    {u"ddd", u"downloads"}, // in any case
    {u"dddd", u"Desktop"},
    {u"dr", u"Drafts"},
    {u"dow", u"downloads"},
    {u"de", u"Desktop"},
    {u"D", u"Documents"},
    {u"m", u"Music"},
    {u"mi", u"Music"}, // nothing shown begins so: the selection stays
    {u"x", u"Backups"},
    {u"d|o", u"Documents"}, // after a pause "o" alone matches nothing
    {u"d|l", u"Letters"},
    {u"d|d", u"Drafts"},
    {u"l|b", u"Backups"}, // the search wraps past the last item
};

void Type(const char16_t* typed)
{
    for (const char16_t* c = typed; *c; ++c) {
        if (*c == u'|')
            platform::ui::AdvanceTickCount(5000);
        else
            TestDriver::TypeText(std::u16string_view(c, 1));
        TestDriver::PumpUntilIdle();
    }
}

} // namespace

TEST(TypingSearch, ATreeSelectsTheNextShownItemBeginningWithTheTypedLetters)
{
    treetest::TreeFixture f(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS);
    HTREEITEM backups = f.Add(TVI_ROOT, u"Backups");
    HTREEITEM documents = f.Add(TVI_ROOT, u"Documents");
    f.Add(documents, u"Drafts");
    f.Add(documents, u"Letters");
    f.Add(TVI_ROOT, u"downloads");
    HTREEITEM music = f.Add(TVI_ROOT, u"Music");
    f.Add(music, u"Mixes");
    f.Add(TVI_ROOT, u"Desktop");
    SendMessageW(f.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(documents));
    SetFocus(f.tree);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
        SendMessageW(f.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(backups));
        platform::ui::AdvanceTickCount(5000);
        Type(c.typed);
        auto selected = reinterpret_cast<HTREEITEM>(SendMessageW(f.tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
        EXPECT_EQ(f.Text(selected), c.selected);
    }
}

TEST(TypingSearch, AListViewSelectsTheNextItemBeginningWithTheTypedLetters)
{
    controlstest::StartStandardControls();
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&init));
    HWND parent = controlstest::MakeParent(RECT{0, 0, 260, 200});
    HWND list = controlstest::MakeControl(WC_LISTVIEWW, LVS_REPORT | LVS_SHOWSELALWAYS | WS_VISIBLE, parent, RECT{4, 4, 250, 190}, 7);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH | LVCF_TEXT;
    column.cx = 200;
    column.pszText = const_cast<LPWSTR>(u"Name");
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    const char16_t* names[] = {u"Backups", u"Documents", u"Drafts", u"Letters", u"downloads", u"Music", u"Desktop"};
    for (int i = 0; i < 7; ++i) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = const_cast<LPWSTR>(names[i]);
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    SetFocus(list);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
        platform::ui::AdvanceTickCount(5000);
        Type(c.typed);
        int selected = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
        ASSERT_GE(selected, 0);
        EXPECT_EQ(std::u16string(names[selected]), c.selected);
        EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    }
    DestroyWindow(parent);
}
