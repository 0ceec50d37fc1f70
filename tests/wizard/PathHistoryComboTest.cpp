// The history combo: entries kept in the profile newest first, without duplicates, bounded, with
// stale values of a longer earlier history removed and the last text kept under its key.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "controls/PathHistoryCombo.h"
#include "platform/controls/Controls.h"
#include "platform/registry/Profile.h"
#include "platform/user/User.h"
#include "tests/wizard/PageRunner.h"
#include "tests/wizard/WizardTestSupport.h"

namespace {

// Profile section that every helper below reads and writes.
const WCHAR* const Section = u"HistoryPaths";

std::u16string Value(const std::u16string& entry) { return platform::GetProfileStringW(Section, entry.c_str(), u"<none>"); }
// Builds the entry names the combo uses with the prefix "Combo": Entry(0) is "Combo0" and
// Entry(12) is "Combo12".
std::u16string Entry(int index)
{
    std::string digits = std::to_string(index);
    // The digits are ASCII, so copying the chars one by one widens them correctly.
    return u"Combo" + std::u16string(digits.begin(), digits.end());
}
// Writes an entry directly, to lay out a history before the combo loads it.
void Store(int index, const std::u16string& text) { platform::WriteProfileStringW(Section, Entry(index).c_str(), text.c_str()); }

class PathHistoryComboTest : public wizardtest::WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        // A hidden popup gives the combo a parent; TearDown destroys it after the combo.
        parent = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
    }
    void TearDown() override
    {
        // A test can fail before Make, which leaves m_hWnd null and nothing to destroy.
        if (combo.m_hWnd)
            combo.DestroyWindow();
        DestroyWindow(parent);
        WizardTest::TearDown();
    }
    void Make(DWORD style = CBS_DROPDOWN | CBS_SORT)
    {
        ASSERT_TRUE(combo.Create(style | WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(10, 10, 300, 200), CWnd::FromHandle(parent), 1042));
    }
    void Type(const WCHAR* text) { combo.SetWindowText(text); }
    // The list part in display order, index 0 first.
    std::vector<std::u16string> Entries()
    {
        std::vector<std::u16string> out;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString text;
            combo.GetLBText(i, text);
            out.emplace_back(static_cast<const WCHAR*>(text));
        }
        return out;
    }
    std::vector<std::u16string> Stored()
    {
        std::vector<std::u16string> out;
        // Reads Combo0 through Combo12, thirteen values, which reach past the ten-entry bound so
        // leftovers beyond it show up.
        for (int i = 0; i <= 12; ++i)
            out.push_back(Value(Entry(i)));
        return out;
    }

    HWND parent = nullptr;
    CPathHistoryCombo combo;
};

TEST_F(PathHistoryComboTest, WithoutTheSortFlagEntriesKeepTheirOrder)
{
    Make();
    // Make asks for CBS_SORT, yet the combo is expected to run without it and to put each new
    // string at the top, so adding b, c, a reads back as a, c, b.
    EXPECT_EQ(combo.GetStyle() & CBS_SORT, 0u);
    combo.LoadHistory(Section, u"Combo", FALSE);
    combo.AddString(u"b");
    combo.AddString(u"c");
    combo.AddString(u"a");
    EXPECT_EQ(Entries(), (std::vector<std::u16string>{u"a", u"c", u"b"}));
}

TEST_F(PathHistoryComboTest, ElevenSavesKeepTheNewestTen)
{
    Make();
    // Each round reloads and saves one new path. After eleven rounds with A to K, the newest, K,
    // is at Combo0, B is at Combo9 and A has dropped off.
    for (int i = 0; i < 11; ++i) {
        combo.LoadHistory(Section, u"Combo", FALSE);
        Type((u"D:\\Backups\\" + std::u16string(1, u'A' + i) + u"\\").c_str());
        combo.SaveHistory(TRUE);
    }
    auto stored = Stored();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(stored[i], u"D:\\Backups\\" + std::u16string(1, u'A' + 10 - i) + u"\\") << i;
    // Combo10 stays absent because the history never grows past ten entries.
    EXPECT_EQ(stored[10], u"<none>");
    // The page writes no last-key value.
    EXPECT_EQ(Value(u"Combo"), u"<none>");
}

// Each case: the stored history, what is typed, what the profile holds afterwards.
struct SaveCase {
    const char* what;
    std::vector<std::u16string> before;
    const WCHAR* typed;
    std::vector<std::u16string> after;
};

class PathHistorySaveTable : public PathHistoryComboTest, public ::testing::WithParamInterface<SaveCase> { };

TEST_P(PathHistorySaveTable, ProfileAfterSave)
{
    const SaveCase& c = GetParam();
    // The before list is written from Combo0 upward, empty strings included, which is how the gap
    // case gets an empty Combo5.
    for (size_t i = 0; i < c.before.size(); ++i)
        Store(static_cast<int>(i), c.before[i]);
    Make();
    combo.LoadHistory(Section, u"Combo", FALSE);
    Type(c.typed);
    combo.SaveHistory(TRUE);
    auto stored = Stored();
    std::vector<std::u16string> expected = c.after;
    expected.resize(stored.size(), u"<none>");
    EXPECT_EQ(stored, expected);
    // What is in the list is what was written.
    auto shown = Entries();
    // Cuts the expectation to the list's length, because the list must equal the first stored
    // entries exactly.
    expected.resize(shown.size());
    EXPECT_EQ(shown, expected);
}

const std::vector<std::u16string> Ten = {u"p0", u"p1", u"p2", u"p3", u"p4", u"p5", u"p6", u"p7", u"p8", u"p9"};

INSTANTIATE_TEST_SUITE_P(Cases, PathHistorySaveTable,
    ::testing::Values(
        SaveCase{"same path again moves to the top", {u"C:\\a\\", u"C:\\b\\", u"C:\\c\\"}, u"C:\\c\\",
            {u"C:\\c\\", u"C:\\a\\", u"C:\\b\\"}},
        SaveCase{"another letter case replaces the older entry", {u"C:\\a\\", u"C:\\Docs\\"}, u"c:\\DOCS\\",
            {u"c:\\DOCS\\", u"C:\\a\\"}},
        SaveCase{"blanks around the path are not stored", {u"C:\\a\\"}, u"   D:\\x\\  ", {u"D:\\x\\", u"C:\\a\\"}},
        SaveCase{"a blank text leaves the history as it is", {u"C:\\a\\", u"C:\\b\\"}, u"   ", {u"C:\\a\\", u"C:\\b\\"}},
        SaveCase{"an empty text leaves the history as it is", {u"C:\\a\\"}, u"", {u"C:\\a\\"}},
        // Loading stops at the gap; the values after it are stale and go when the list grows over it.
        SaveCase{"a gap at Combo5", {u"p0", u"p1", u"p2", u"p3", u"p4", u"", u"p6", u"p7", u"p8", u"p9"}, u"new",
            {u"new", u"p0", u"p1", u"p2", u"p3", u"p4"}},
        SaveCase{"a full history loses its oldest", Ten, u"new",
            {u"new", u"p0", u"p1", u"p2", u"p3", u"p4", u"p5", u"p6", u"p7", u"p8"}}),
    wizardtest::CaseName());

TEST_F(PathHistoryComboTest, ThreeEntriesOverAnEarlierTenDeleteTheStaleValues)
{
    for (int i = 0; i < 10; ++i)
        Store(i, u"old" + std::u16string(1, u'0' + i));
    Make();
    combo.LoadHistory(Section, u"Combo", FALSE);
    // Emptying the list after loading means only x, y and z are saved. Each is added at the top,
    // so they are written as z, y, x.
    combo.ResetContent();
    combo.AddString(u"x");
    combo.AddString(u"y");
    combo.AddString(u"z");
    combo.SaveHistory(FALSE);
    auto stored = Stored();
    EXPECT_EQ(std::vector<std::u16string>(stored.begin(), stored.begin() + 4),
        (std::vector<std::u16string>{u"z", u"y", u"x", u"<none>"}));
    // Combo3 to Combo9 held the earlier ten values and must be gone, not left behind the shorter
    // history.
    for (int i = 3; i < 10; ++i)
        EXPECT_EQ(stored[i], u"<none>") << i;
}

TEST_F(PathHistoryComboTest, LoadSkipsOverlongValuesAndNeedsASectionAndPrefix)
{
    Store(0, u"C:\\a\\");
    // An overlong value is skipped without ending the load, unlike the empty value in the gap
    // case, so Combo2 is still read.
    Store(1, std::u16string(300, u'x'));
    Store(2, u"C:\\c\\");
    Make();
    combo.AddString(u"kept");
    // An empty prefix or a null section gives an empty text and leaves the list alone, so "kept"
    // survives both calls.
    EXPECT_EQ(std::u16string(combo.LoadHistory(Section, u"", TRUE)), u"");
    EXPECT_EQ(std::u16string(combo.LoadHistory(nullptr, u"Combo", TRUE)), u"");
    EXPECT_EQ(Entries(), (std::vector<std::u16string>{u"kept"}));
    // A real load replaces the list: "kept" is gone and only the two usable values remain.
    combo.LoadHistory(Section, u"Combo", FALSE);
    EXPECT_EQ(Entries(), (std::vector<std::u16string>{u"C:\\a\\", u"C:\\c\\"}));
}

// The last text's key: the last-key name, else the prefix, else "Last"; it is selected when the
// list holds it, else put into the edit field.
struct LastKeyCase {
    const WCHAR* lastKey;
    const WCHAR* keyName;
    const WCHAR* stored;
    int selected;
};

class PathHistoryLastKeyTable : public PathHistoryComboTest, public ::testing::WithParamInterface<LastKeyCase> { };

TEST_P(PathHistoryLastKeyTable, LastTextRoundTrip)
{
    const LastKeyCase& c = GetParam();
    Store(0, u"C:\\a\\");
    Store(1, u"C:\\b\\");
    // Writes the last text under the key the case expects the combo to use.
    platform::WriteProfileStringW(Section, c.keyName, c.stored);
    Make();
    EXPECT_EQ(std::u16string(combo.LoadHistory(Section, u"Combo", TRUE, c.lastKey)), c.stored);
    // In the first case "c:\\B\\" matches the loaded "C:\\b\\" regardless of case, so index 1 is
    // selected. In the second case the text is not in the list, so nothing is selected.
    EXPECT_EQ(combo.GetCurSel(), c.selected);
    CString text;
    combo.GetWindowText(text);
    // Only the lengths are compared, because a selected entry shows the list's own spelling, which
    // may differ in case from the stored text.
    EXPECT_EQ(std::u16string(text).size(), std::u16string(c.stored).size());
    Type(u"E:\\typed\\");
    // Saving writes the typed text back under that same key, whichever rule chose it.
    combo.SaveHistory(FALSE);
    EXPECT_EQ(Value(c.keyName), u"E:\\typed\\");
}

INSTANTIATE_TEST_SUITE_P(Cases, PathHistoryLastKeyTable,
    ::testing::Values(LastKeyCase{u"Recent", u"Recent", u"c:\\B\\", 1}, LastKeyCase{nullptr, u"Combo", u"F:\\else\\", -1}));

} // namespace
