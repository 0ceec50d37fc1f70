/*
 * Tests a markup-drawing static control by creating a plain "Static" child, subclassing it with
 * CMarkupStatic and setting markup text, then reading back the link rectangles and targets that
 * the control records when it paints. Hover and clicks are driven through TestDriver, and colour
 * setters are checked by their return values and by a pixel read from the screen. SetUp installs a
 * RecordingLauncher as the URL launcher and TearDown removes it, so the targets that clicks and
 * GotoURL would open land in its lists. GotoURL's fallback is steered by writing a ".htm" class
 * and its open command into HKEY_CLASSES_ROOT before each case, and a sampler test snapshots every
 * tag and entity for comparison with a stored reference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/GotoURL.h"
#include "controls/MarkupStatic.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/controls/Controls.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/registry/Registry.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "tests/framework/WindowTestSupport.h"
#include "tests/support/SnapshotReference.h"

namespace {

using platform::ui::TestDriver;

// Stands in for the shell and the program starter: records what would open, answers as set.
class RecordingLauncher : public UrlLauncher {
public:
    // Records the target and returns shellResult; the GotoURL cases use 42 where the shell is
    // expected to succeed and 2, 31 or 32 where GotoURL must go on to the registered command.
    INT_PTR ShellOpen(LPCWSTR target, int) override
    {
        opened.emplace_back(target);
        return shellResult;
    }
    // Records the command line exactly as the fallback built it; setting runResult to false is
    // what makes the last GotoURL check return FALSE.
    bool RunCommandLine(LPCWSTR commandLine, int) override
    {
        ran.emplace_back(commandLine);
        return runResult;
    }
    // The defaults apply whenever a case rebuilds the launcher with RecordingLauncher{}, so a case
    // reports shell success unless it sets otherwise.
    INT_PTR shellResult = 42;
    bool runResult = true;
    std::vector<std::u16string> opened;
    std::vector<std::u16string> ran;
};

// Writes the key's unnamed default value; the byte count includes the terminating null, as REG_SZ
// data needs. ASSERT_EQ in a void function returns early on failure, leaving the value unwritten.
void SetDefaultValue(const std::u16string& key, const std::u16string& value)
{
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(handle);
}

class MarkupStaticTest : public fwtest::WindowTest {
protected:
    // The parent is a visible 320 by 240 popup so that the statics made inside it receive real
    // paint messages; the launcher is installed before any control exists.
    void SetUp() override
    {
        WindowTest::SetUp();
        platform::ui::RegisterStaticClass();
        SetUrlLauncher(&launcher);
        ASSERT_TRUE(parent.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr));
    }
    // The launcher is cleared before the base teardown so the global hook does not keep pointing
    // at this fixture's member after the fixture is gone.
    void TearDown() override
    {
        SetUrlLauncher(nullptr);
        WindowTest::TearDown();
    }

    // A plain static made by the dialog manager, then taken over, as a dialog's data exchange does.
    void Make(const std::u16string& text, RECT rect = {10, 10, 210, 110})
    {
        // The static is created with empty text so that the only text it ever parses is set after
        // the subclass takes over.
        HWND hwnd = CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE, rect.left, rect.top,
                                    rect.right - rect.left, rect.bottom - rect.top, parent.m_hWnd,
                                    reinterpret_cast<HMENU>(1058), nullptr, nullptr);
        ASSERT_NE(hwnd, nullptr);
        // The font is set before subclassing, so the control lays out its text with the dialog GUI
        // font rather than the system font.
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
        ASSERT_TRUE(markup.SubclassWindow(hwnd));
        markup.SetWindowText(text.c_str());
        // Pumping lets the first paint run, and that paint is what fills LinkRects; without it the
        // tests would see no links.
        TestDriver::PumpUntilIdle();
    }

    // Takes the centre of a client-coordinate rectangle and converts it to a screen point, which
    // is what MoveMouse and Click expect.
    POINT ScreenCentre(const CRect& rect)
    {
        return TestDriver::ScreenPoint(markup.m_hWnd, {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    }

    // Reads through a window DC, so the result is what the last paint left on screen.
    COLORREF Pixel(int x, int y)
    {
        HDC dc = GetDC(markup.m_hWnd);
        COLORREF color = GetPixel(dc, x, y);
        ReleaseDC(markup.m_hWnd, dc);
        return color;
    }

    RecordingLauncher launcher;
    CWnd parent;
    CMarkupStatic markup;
};

TEST_F(MarkupStaticTest, TakingOverAStaticAddsTheNotifyStyle)
{
    Make(u"text");
    EXPECT_TRUE(GetWindowLongW(markup.m_hWnd, GWL_STYLE) & SS_NOTIFY);
}

// Link rectangles come from the last paint only: repaints do not add to them, a narrower
// window gives the wrapped link a rectangle per line and leaves none from before.
TEST_F(MarkupStaticTest, LinksAreRebuiltAtEachPaint)
{
    Make(u"Visit <A HREF=\"http://example.invalid/\">our web page</A> today");
    ASSERT_EQ(markup.LinkRects().size(), 1u);
    EXPECT_EQ(markup.LinkTargets()[0], u"\"http://example.invalid/\"");
    CRect first = markup.LinkRects()[0];
    for (int i = 0; i < 3; ++i) {
        markup.Invalidate();
        markup.UpdateWindow();
    }
    ASSERT_EQ(markup.LinkRects().size(), 1u);
    EXPECT_EQ(markup.LinkRects()[0], first);

    // The new width ends just past the middle of the link, which starts at first.left, so the link
    // must wrap onto a second line at the next paint.
    markup.SetWindowPos(nullptr, 0, 0, first.left + first.Width() / 2 + 4, 100, SWP_NOMOVE | SWP_NOZORDER);
    markup.Invalidate();
    markup.UpdateWindow();
    ASSERT_EQ(markup.LinkRects().size(), 2u);
    EXPECT_GT(markup.LinkRects()[1].top, markup.LinkRects()[0].top);
    EXPECT_EQ(markup.LinkTargets()[1], markup.LinkTargets()[0]);
}

// Inside a link the timer shows the hand and WM_SETCURSOR leaves it; outside the old cursor
// comes back once, the control repaints, and WM_SETCURSOR works again.
TEST_F(MarkupStaticTest, HoverShowsTheHandAndGivesTheCursorBack)
{
    // The two BR tags put "plain" well below the link, so the client point {5, 60} used later lies
    // outside every link rectangle.
    Make(u"<A HREF=x>link</A><BR><BR>plain");
    ASSERT_EQ(markup.LinkRects().size(), 1u);
    HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    ASSERT_NE(hand, nullptr);
    SetCursor(arrow);

    TestDriver::MoveMouse(ScreenCentre(markup.LinkRects()[0]));
    // Timer id 1 is sent directly, so the hover check runs at once instead of waiting for a real
    // timer to fire.
    markup.SendMessage(WM_TIMER, 1);
    EXPECT_EQ(GetCursor(), hand);
    EXPECT_TRUE(markup.Hovering());
    // While hovering, WM_SETCURSOR must leave the hand in place rather than restore the class
    // cursor.
    markup.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(markup.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), hand);

    TestDriver::PumpUntilIdle();
    TestDriver::MoveMouse(TestDriver::ScreenPoint(markup.m_hWnd, {5, 60}));
    SetCursor(hand); // what the system shows while the timer has not yet run
    markup.SendMessage(WM_TIMER, 1);
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_FALSE(markup.Hovering());
    // Leaving the link invalidates the control once; after pumping, a second timer tick with no
    // change must leave no update region.
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(markup.m_hWnd, &update, FALSE));
    TestDriver::PumpUntilIdle();
    markup.SendMessage(WM_TIMER, 1);
    EXPECT_FALSE(GetUpdateRect(markup.m_hWnd, &update, FALSE)); // no repaint without a change
}

TEST_F(MarkupStaticTest, AClickOnAnyLineOfALinkOpensItsTarget)
{
    // The 120-pixel width makes the first link wrap, so the two links give at least three
    // rectangles.
    Make(u"Go <A HREF=\"http://example.invalid/a\">to the first page of the site</A> or "
         u"<A HREF=http://example.invalid/b>the second</A>",
         {10, 10, 130, 110});
    ASSERT_GE(markup.LinkRects().size(), 3u);
    // Each click is handled before the mouse moves on: the control asks where the cursor is.
    for (std::size_t i = 0; i < markup.LinkRects().size(); ++i) {
        TestDriver::Click(ScreenCentre(markup.LinkRects()[i]));
        TestDriver::PumpUntilIdle();
    }
    // This click lands below the text, so it must add nothing and opened should hold exactly one
    // target per rectangle, in rectangle order.
    TestDriver::Click(TestDriver::ScreenPoint(markup.m_hWnd, {100, 90}));
    TestDriver::PumpUntilIdle();
    std::vector<std::u16string> expected;
    for (const auto& target : markup.LinkTargets())
        expected.push_back(target);
    ASSERT_EQ(launcher.opened, expected);
    // The quoted HREF keeps its quotes, while the unquoted one is stored bare.
    EXPECT_EQ(launcher.opened.front(), u"\"http://example.invalid/a\"");
    EXPECT_EQ(launcher.opened.back(), u"http://example.invalid/b");
}

TEST_F(MarkupStaticTest, SetWindowTextResetsColoursAndLinksAndSettersReturnThePrevious)
{
    Make(u"<A HREF=x>link</A>");
    // A setter given a colour name returns the previous colour, which starts as the system window
    // colour.
    ASSERT_EQ(markup.SetBkColor(u"Navy"), GetSysColor(COLOR_WINDOW));
    // SetWindowText resets the colours, which is why the next SetBkColor returns the system colour
    // again and not Navy.
    markup.SetWindowText(u"plain");
    EXPECT_TRUE(markup.LinkRects().empty());
    EXPECT_EQ(markup.SetBkColor(RGB(255, 255, 0)), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(markup.SetTextColor(u"Red"), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(markup.SetTextColor(u"#0000FF"), RGB(255, 0, 0));
    markup.Invalidate();
    TestDriver::PumpUntilIdle();
    // The point (150, 80) is away from the text, so it shows the yellow background after the
    // repaint.
    EXPECT_EQ(Pixel(150, 80), RGB(255, 255, 0));
    EXPECT_TRUE(markup.LinkRects().empty());
}

// GotoURL: the shell first; when it fails, the ".htm" class's open command with the target.
TEST_F(MarkupStaticTest, GotoURLFallsBackToTheRegisteredPageCommand)
{
    // The expected command lines show how the fallback cuts the command at %1 (and at an opening
    // quote just before it), drops the rest, and appends one blank and the target; with no %1 the
    // whole command is kept. Targets containing "APP:" return FALSE without reaching the shell.
    const struct {
        const char* name;
        std::u16string target;
        INT_PTR shell;
        std::u16string command; // empty: no ".htm" class
        BOOL result;
        std::vector<std::u16string> ran;
    } cases[] = {
        {"host command", u"APP:about", 42, u"", FALSE, {}},
        {"quoted host command", u"\"APP:about\"", 42, u"", FALSE, {}},
        {"shell opens", u"http://a.invalid/", 42, u"browse.exe %1", TRUE, {}},
        {"quoted %1", u"http://a.invalid/", 2, u"\"C:\\Web\\browse.exe\" -nohome \"%1\"", TRUE,
         {u"\"C:\\Web\\browse.exe\" -nohome  http://a.invalid/"}},
        {"bare %1", u"http://a.invalid/", 31, u"browse.exe %1 -x", TRUE, {u"browse.exe  http://a.invalid/"}},
        {"no %1", u"http://a.invalid/", 32, u"browse.exe -new", TRUE, {u"browse.exe -new http://a.invalid/"}},
        {"no class", u"http://a.invalid/", 2, u"", FALSE, {}},
    };
    // Both keys are deleted on every pass, so a case with an empty command finds no ".htm" class
    // left over from the case before it.
    for (const auto& c : cases) {
        SHDeleteKeyW(HKEY_CLASSES_ROOT, u".htm");
        SHDeleteKeyW(HKEY_CLASSES_ROOT, u"pagefile");
        if (!c.command.empty()) {
            SetDefaultValue(u".htm", u"pagefile");
            SetDefaultValue(u"pagefile\\shell\\open\\command", c.command);
        }
        // The launcher is rebuilt so its lists hold only this case's calls.
        launcher = RecordingLauncher{};
        launcher.shellResult = c.shell;
        EXPECT_EQ(GotoURL(c.target.c_str(), SW_SHOWNORMAL), c.result) << c.name;
        EXPECT_EQ(launcher.ran, c.ran) << c.name;
        bool host = c.target.find(u"APP:") != std::u16string::npos;
        EXPECT_EQ(launcher.opened.size(), host ? 0u : 1u) << c.name;
    }
    // A registered command whose launch fails must make GotoURL return FALSE even though the shell
    // also failed.
    launcher = RecordingLauncher{};
    launcher.shellResult = 2;
    launcher.runResult = false;
    SetDefaultValue(u".htm", u"pagefile");
    SetDefaultValue(u"pagefile\\shell\\open\\command", u"missing.exe \"%1\"");
    EXPECT_FALSE(GotoURL(u"http://a.invalid/", SW_SHOWNORMAL));
}

TEST_F(MarkupStaticTest, SamplerOfEveryTagAndEntity)
{
    Make(u"<B>Bold</B> <I>italic</I> <U>underline</U> <STRIKE>strike</STRIKE> <BIG><BIG>big</BIG></BIG> "
         u"<SMALL>small</SMALL> H<SUB>2</SUB>O x<SUP>2</SUP> <CODE>code()</CODE><BR>"
         u"<FONT COLOR=\"Red\">red</FONT> <FONT COLOR=\"0,128,0\">green</FONT> <FONT COLOR=\"#0000FF\">blue</FONT> "
         u"<FONT BGCOLOR=\"Yellow\">on yellow</FONT> <FONT FACE=\"Courier New\" SIZE=3>face</FONT>"
         u"<HR SIZE=3>"
         u"&amp; &bull; &copy; &euro; &gt; &iquest; &lt; a&nbsp;b &para; &pound; &quot; &reg; &trade;<BR>"
         u"See <A HREF=\"http://example.invalid/\"><FONT COLOR=\"Blue\"><U>a link that wraps onto the next line of this small sampler window</U></FONT></A> here.",
         {4, 4, 284, 154});
    // In this 280-pixel-wide window, the long link wraps once and so gets two rectangles.
    EXPECT_EQ(markup.LinkRects().size(), 2u);
    auto taken = fwtest::SaveSnapshot(markup.m_hWnd, "markupstatic-sampler");
    testsupport::CompareWithReferenceIfKept(taken, "about", "markupstatic-sampler");
}

} // namespace
