// The shortcut bar's in-place editor: which records it starts from, how an edit ends (Enter, Esc,
// a press outside, losing the focus) and how it grows with its text inside its bounds.

#include <gtest/gtest.h>

#include <vector>

#include "platform/display/TestDriver.h"
#include "platform/framework/Wnd.h"
#include "platform/user/User.h"
#include "tests/toolkit/SkinTestSupport.h"
#include "toolkit/SHBEdit.h"

namespace {

using platform::ui::TestDriver;
using skintest::SkinTest;

// A parent that notes how each edit ended.
class EditParent : public CWnd {
public:
    // One entry is added per TKN_EDIT_FINISHED, in arrival order, holding the notification's
    // confirmed flag; the tests clear it before each edit and expect exactly one entry afterwards.
    std::vector<BOOL> endings;

protected:
    // Only a WM_NOTIFY whose code is TKN_EDIT_FINISHED is taken here and answered with 0; every
    // other message reaches the base window procedure, so the parent otherwise behaves as a plain
    // window.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY) {
            // lParam is read as a TkSHBEditNotify only once the message is known to be WM_NOTIFY.
            auto* notify = reinterpret_cast<TkSHBEditNotify*>(lParam);
            if (notify->hdr.code == TKN_EDIT_FINISHED) {
                endings.push_back(notify->confirmed);
                return 0;
            }
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class ShortcutEditTest : public SkinTest {
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        // The parent's client area is large enough that the point (200, 150) used by the
        // press-outside case lies well away from the editor's rectangle (10, 10, 80, 30).
        ASSERT_TRUE(parent.CreateEx(0, nullptr, u"Parent", WS_OVERLAPPED | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 300,
            200, nullptr, nullptr));
    }
    void TearDown() override
    {
        // The editor is destroyed before the parent that owns it.
        edit.DestroyWindow();
        parent.DestroyWindow();
        SkinTest::TearDown();
    }
    // The record asks for text, rectangle and style. The default text "Documents" has 9
    // characters, which is why the ending test expects the initial selection to end at 9.
    TkSHBEditParams Params(LPCWSTR text = u"Documents")
    {
        TkSHBEditParams params;
        params.mask = TKEP_TEXT | TKEP_RECT | TKEP_STYLE;
        params.text = text;
        // 70 by 20 pixels inside the parent's client area.
        params.rect = {10, 10, 80, 30};
        params.style = WS_BORDER | ES_AUTOHSCROLL;
        return params;
    }

public:
    EditParent parent;
    CTkSHBEdit edit;
};

// IsValidParams is static and is given a text length of 4, so the selection cases are measured
// against 4 characters: 1..4 passes, 1..5 fails, and an end of -1 stands for the whole text.
TEST_F(ShortcutEditTest, RecordsAreCheckedBeforeAnythingChanges)
{
    // The client area stands in for the rectangle when TKEP_RECT is not asked for, and it too must
    // lie inside the bounds (see "the client area past the bounds").
    const RECT client{0, 0, 50, 20};
    // An empty client area is refused even when the mask asks for nothing.
    const RECT noClient{};
    struct Case {
        const char* what;
        UINT mask;
        RECT rect, bounds, minRect;
        int selStart, selEnd;
        RECT clientArea;
        bool valid;
    } cases[] = {
        {"nothing asked, a client area", 0, {}, {}, {}, 0, 0, client, true},
        {"nothing asked, no client area", 0, {}, {}, {}, 0, 0, noClient, false},
        {"a bit above 0x200", 0x400, {0, 0, 9, 9}, {}, {}, 0, 0, client, false},
        {"the top bit", 0x80000000u | TKEP_RECT, {0, 0, 9, 9}, {}, {}, 0, 0, client, false},
        {"growth without bounds", TKEP_GROW | TKEP_RECT, {0, 0, 9, 9}, {}, {}, 0, 0, client, false},
        {"growth inside bounds", TKEP_GROW | TKEP_BOUNDS | TKEP_RECT, {1, 1, 9, 9}, {0, 0, 20, 20}, {}, 0, 0, client, true},
        {"an empty rectangle", TKEP_RECT, {5, 5, 5, 9}, {}, {}, 0, 0, client, false},
        {"a rectangle past the bounds", TKEP_RECT | TKEP_BOUNDS, {0, 0, 30, 9}, {0, 0, 20, 20}, {}, 0, 0, client, false},
        {"the client area past the bounds", TKEP_BOUNDS, {}, {0, 0, 20, 20}, {}, 0, 0, client, false},
        {"an empty minimum", TKEP_RECT | TKEP_MINRECT, {0, 0, 9, 9}, {}, {3, 3, 3, 3}, 0, 0, client, false},
        {"a minimum past the bounds", TKEP_RECT | TKEP_BOUNDS | TKEP_MINRECT, {0, 0, 9, 9}, {0, 0, 20, 20}, {0, 0, 21, 5}, 0, 0, client, false},
        {"a minimum inside", TKEP_RECT | TKEP_BOUNDS | TKEP_MINRECT, {0, 0, 9, 9}, {0, 0, 20, 20}, {0, 0, 15, 5}, 0, 0, client, true},
        {"all of the text", TKEP_RECT | TKEP_SELECTION, {0, 0, 9, 9}, {}, {}, 0, -1, client, true},
        {"a selection inside", TKEP_RECT | TKEP_SELECTION, {0, 0, 9, 9}, {}, {}, 1, 4, client, true},
        {"a selection past the text", TKEP_RECT | TKEP_SELECTION, {0, 0, 9, 9}, {}, {}, 1, 5, client, false},
        {"a rectangle too wide to measure", TKEP_RECT, {-2000000000, 0, 2000000000, 9}, {}, {}, 0, 0, client, false},
        {"bounds too tall to measure", TKEP_RECT | TKEP_BOUNDS, {0, 0, 9, 9}, {0, -2000000000, 20, 2000000000}, {}, 0, 0, client, false},
        {"a negative start", TKEP_RECT | TKEP_SELECTION, {0, 0, 9, 9}, {}, {}, -1, 2, client, false},
    };
    // Each case fills only the fields it sets into a fresh record; the text field keeps its
    // default, so only the length argument matters for selections.
    for (const Case& c : cases) {
        TkSHBEditParams params;
        params.mask = c.mask;
        params.rect = c.rect;
        params.bounds = c.bounds;
        params.minRect = c.minRect;
        params.selectionStart = c.selStart;
        params.selectionEnd = c.selEnd;
        EXPECT_EQ(CTkSHBEdit::IsValidParams(params, 4, c.clientArea), c.valid) << c.what;
    }
    // A refused record makes no editor.
    TkSHBEditParams bad = Params();
    // Adds a mask bit outside those the table accepts, so the whole record must be refused.
    bad.mask |= 0x1000;
    // Refusal happens before any window is made, so m_hWnd stays null and no edit is under way.
    EXPECT_FALSE(edit.StartEdit(bad, &parent, 700));
    EXPECT_EQ(edit.m_hWnd, nullptr);
    EXPECT_FALSE(edit.IsEditing());
}

TEST_F(ShortcutEditTest, EnterConfirmsEscCancelsAndAPressOutsideOrFocusLossConfirms)
{
    struct Case {
        const char* what;
        // A plain function pointer; the capture-free lambdas below convert to it and take the
        // fixture to reach the parent.
        void (*end)(ShortcutEditTest&);
        BOOL confirmed;
    } cases[] = {
        {"Enter", [](ShortcutEditTest&) { TestDriver::PressKey(VK_RETURN); }, TRUE},
        {"Esc", [](ShortcutEditTest&) { TestDriver::PressKey(VK_ESCAPE); }, FALSE},
        {"a press outside",
            [](ShortcutEditTest& t) { TestDriver::Click(TestDriver::ScreenPoint(t.parent.m_hWnd, {200, 150})); }, TRUE},
        {"focus to another window", [](ShortcutEditTest& t) { t.parent.SetFocus(); }, TRUE},
    };
    // One editor object is started again for every case, which works only because each ending
    // hides it and gives up the capture.
    for (const Case& c : cases) {
        parent.endings.clear();
        ASSERT_TRUE(edit.StartEdit(Params(), &parent, 700)) << c.what;
        EXPECT_TRUE(edit.IsEditing());
        // While editing, the editor holds both the mouse capture and the focus; the press-outside
        // and focus-loss cases end the edit by taking these away.
        EXPECT_EQ(::GetCapture(), edit.m_hWnd) << c.what;
        EXPECT_EQ(::GetFocus(), edit.m_hWnd) << c.what;
        int start = -1, end = -1;
        edit.GetSel(start, end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 9) << "the whole text is selected";
        c.end(*this);
        // Pumping delivers the end-of-edit notification before it is counted.
        TestDriver::PumpUntilIdle();
        ASSERT_EQ(parent.endings.size(), 1u) << c.what;
        EXPECT_EQ(parent.endings[0], c.confirmed) << c.what;
        EXPECT_FALSE(edit.IsEditing());
        // Ending hides the editor rather than destroying it, so the next StartEdit reuses the same
        // object.
        EXPECT_FALSE(edit.IsWindowVisible()) << c.what;
        EXPECT_NE(::GetCapture(), edit.m_hWnd) << c.what;
    }
}

TEST_F(ShortcutEditTest, AGrowingEditorWidensByItsAlignmentWithinItsBounds)
{
    struct Case {
        const char* what;
        DWORD style;
        bool leftMoves, rightMoves;
    } cases[] = {
        {"left aligned grows right", WS_BORDER | ES_AUTOHSCROLL, false, true},
        {"right aligned grows left", WS_BORDER | ES_AUTOHSCROLL | ES_RIGHT, true, false},
        {"centred grows both ways", WS_BORDER | ES_AUTOHSCROLL | ES_CENTER, true, true},
    };
    for (const Case& c : cases) {
        TkSHBEditParams params = Params(u"A");
        params.mask |= TKEP_BOUNDS | TKEP_GROW;
        // 30 pixels wide, wide enough for "A", inside bounds 5..250 that leave room on both sides.
        params.rect = {100, 10, 130, 30};
        params.bounds = {5, 5, 250, 60};
        params.style = c.style;
        ASSERT_TRUE(edit.StartEdit(params, &parent, 700)) << c.what;
        // The start selects the whole text, so typing replaces "A" with a name wider than 30
        // pixels and makes the editor grow.
        TestDriver::TypeText(u"A much longer name for this item");
        TestDriver::PumpUntilIdle();
        CRect rect;
        edit.GetWindowRect(&rect);
        parent.ScreenToClient(&rect);
        // The alignment picks the side that stays put: left aligned keeps left at 100, right
        // aligned keeps right at 130, centred moves both.
        EXPECT_EQ(rect.left < 100, c.leftMoves) << c.what << " " << rect.left;
        EXPECT_EQ(rect.right > 130, c.rightMoves) << c.what << " " << rect.right;
        EXPECT_GE(rect.left, 5) << c.what;
        EXPECT_LE(rect.right, 250) << c.what;
        // A text longer than the bounds stops at them.
        TestDriver::TypeText(u" and then some more words, far too many to fit in the bar at all");
        TestDriver::PumpUntilIdle();
        edit.GetWindowRect(&rect);
        parent.ScreenToClient(&rect);
        EXPECT_GE(rect.left, 5) << c.what;
        EXPECT_LE(rect.right, 250) << c.what;
        // Cancelling hides the editor so the next case can start a new edit.
        edit.FinishEdit(FALSE);
    }
}

} // namespace
