/*
 * Tests CImageButton on real windows. Each button is made as an ordinary Button by CreateWindowExW
 * under a NotifiedParent and then subclassed, so the tests see how it takes over an existing
 * control. They then drive it with synthetic mouse input, messages and setters. NotifiedParent
 * records the clicks, double clicks, menu commands and menu callbacks that reach it, so tests can
 * check what the button passes on. Drawing is checked by reading pixels at known points of the 60
 * by 20 client area, and by counting pixels of one colour. Snapshots of each look are compared
 * with kept references.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "controls/ImageButton.h"
#include "platform/controls/Controls.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/DialogCodes.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "tests/framework/WindowTestSupport.h"
#include "tests/support/SnapshotReference.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::ui::TestDriver;

// The id NotifiedParent routes BN_CLICKED and BN_DOUBLECLICKED for; buttons made with other ids
// leave its counters alone.
constexpr int buttonId = 1012;
// A COLORREF is 0x00BBGGRR, so this is full blue with no red or green.
constexpr COLORREF blue = 0x00FF0000;

// Counts the notifications that reach it after the button has seen them.
constexpr UINT menuCallback = WM_USER + 5;

class NotifiedParent : public CWnd {
public:
    int clicks = 0;
    int doubleClicks = 0;
    std::vector<UINT> commands; // from menus
    std::vector<std::pair<WPARAM, LPARAM>> callbacks;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Only commands with no control handle are kept, which leaves out the buttons' own
        // notifications.
        if (lParam == 0)
            commands.push_back(LOWORD(wParam));
        // Passing the call on lets the message map run, so ON_BN_CLICKED still reaches OnClicked.
        return CWnd::OnCommand(wParam, lParam);
    }

protected:
    void OnClicked() { ++clicks; }
    void OnDoubleClicked() { ++doubleClicks; }
    LRESULT OnMenuCallback(WPARAM wParam, LPARAM lParam)
    {
        // The menu test reads wParam as the popup's handle and lParam as the value given to
        // SetMenuCallback.
        callbacks.emplace_back(wParam, lParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(NotifiedParent, CWnd)
    ON_BN_CLICKED(buttonId, &NotifiedParent::OnClicked)
    ON_BN_DOUBLECLICKED(buttonId, &NotifiedParent::OnDoubleClicked)
    ON_MESSAGE(menuCallback, &NotifiedParent::OnMenuCallback)
END_MESSAGE_MAP()

// A square of one colour, for finding where a button puts its image.
HBITMAP SolidBitmap(int size, COLORREF colour)
{
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // Made compatible with the screen, not the memory DC, whose default bitmap is one monochrome
    // pixel, so the colour survives.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all{0, 0, size, size};
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    // The bitmap is selected out before the DC is deleted, so the caller gets a bitmap it can
    // select elsewhere.
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

// The framework's loop: each message is offered to the windows' PreTranslateMessage first.
void PumpThroughPreTranslate()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A message a window's PreTranslateMessage took is neither translated nor dispatched, as
        // in the framework.
        if (CWnd::WalkPreTranslateTree(nullptr, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

class ImageButtonTest : public fwtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        platform::ui::RegisterButtonClass();
        // A 200 by 100 popup: points such as (90, 80) and (150, 80) lie inside it but clear of
        // every button the tests make.
        ASSERT_TRUE(parent.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    }

    // A plain button made by the dialog manager, then taken over, as a dialog's data exchange does.
    void Make(CImageButton& button, DWORD type, int id = buttonId, RECT rect = {10, 10, 70, 30},
              LPCWSTR text = u"Link")
    {
        // The default rectangle gives a 60 by 20 button with no border. Centre, Pixel, CountPixels
        // and the expected pixel positions all assume that size.
        HWND hwnd = CreateWindowExW(0, u"Button", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | type, rect.left, rect.top,
                                    rect.right - rect.left, rect.bottom - rect.top, parent.m_hWnd,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        ASSERT_NE(hwnd, nullptr);
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
        // Subclassed after creation, so the button finds the style the dialog manager gave it and
        // must convert it itself.
        ASSERT_TRUE(button.SubclassWindow(hwnd));
        // Pumped so anything posted during the takeover is handled before the test reads state.
        TestDriver::PumpUntilIdle();
    }

    // (30, 10) is the middle of the 60 by 20 client area, turned into screen coordinates.
    POINT Centre(const CImageButton& button) { return TestDriver::ScreenPoint(button.m_hWnd, {30, 10}); }

    void Redraw(CImageButton& button)
    {
        button.Invalidate();
        // UpdateWindow paints at once, so the pixels read right after show the new state.
        button.UpdateWindow();
    }

    COLORREF Pixel(const CImageButton& button, int x, int y)
    {
        HDC dc = GetDC(button.m_hWnd);
        COLORREF color = GetPixel(dc, x, y);
        ReleaseDC(button.m_hWnd, dc);
        return color;
    }

    int CountPixels(const CImageButton& button, COLORREF colour)
    {
        int count = 0;
        // Covers the whole default 60 by 20 client area.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x)
                count += Pixel(button, x, y) == colour;
        return count;
    }

    void Snapshot(const CImageButton& button, const std::string& state)
    {
        std::string name = "imagebutton-" + state;
        auto taken = fwtest::SaveSnapshot(button.m_hWnd, name);
        testsupport::CompareWithReferenceIfKept(taken, "about", name);
    }

    void MakeBlue(CImageButton& button)
    {
        for (BYTE index : {1, 3, 5})
            button.SetColor(index, blue);
    }

    NotifiedParent parent;
    CImageButton button;
};

TEST_F(ImageButtonTest, TakingOverAButtonKeepsItsKindAndMakesItOwnerDrawn)
{
    const struct {
        const char* name;
        DWORD type;
        bool isDefault;
        bool checkBox;
        UINT creationType;
        LRESULT dialogCode;
    } cases[] = {
        {"default push button", BS_DEFPUSHBUTTON, true, false, BS_PUSHBUTTON, DLGC_DEFPUSHBUTTON},
        {"push button", BS_PUSHBUTTON, false, false, BS_PUSHBUTTON, DLGC_UNDEFPUSHBUTTON},
        {"check box", BS_CHECKBOX, false, true, BS_CHECKBOX, DLGC_UNDEFPUSHBUTTON},
        {"automatic check box", BS_AUTOCHECKBOX, false, true, BS_AUTOCHECKBOX, DLGC_UNDEFPUSHBUTTON},
        {"three states", BS_3STATE, false, true, BS_3STATE, DLGC_UNDEFPUSHBUTTON},
        {"automatic three states", BS_AUTO3STATE, false, true, BS_AUTO3STATE, DLGC_UNDEFPUSHBUTTON},
        {"radio button", BS_RADIOBUTTON, false, false, BS_RADIOBUTTON, DLGC_UNDEFPUSHBUTTON},
    };
    // Ids from 2001 on, none of them buttonId, so no case touches the parent's counters. Each
    // case's window is destroyed before the next is made.
    int id = 2000;
    for (const auto& c : cases) {
        CImageButton each;
        Make(each, c.type, ++id);
        EXPECT_EQ(each.IsDefault(), c.isDefault) << c.name;
        EXPECT_EQ(each.IsCheckBox(), c.checkBox) << c.name;
        // A default push button is remembered as a plain push button with IsDefault true.
        EXPECT_EQ(each.CreationType(), c.creationType) << c.name;
        EXPECT_EQ(each.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW)) << c.name;
        LRESULT code = each.SendMessage(WM_GETDLGCODE);
        // Only the default and non-default push button bits are compared; any others the button
        // returns are ignored.
        EXPECT_EQ(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON), c.dialogCode) << c.name;
        each.DestroyWindow();
    }
}

// The dialog manager moves the default look with BM_SETSTYLE; the button stays owner-drawn.
TEST_F(ImageButtonTest, SetStyleRecordsTheDefaultAndKeepsOwnerDrawing)
{
    Make(button, BS_PUSHBUTTON);
    // BM_SETSTYLE would otherwise replace the owner-drawn type; the button records the default
    // flag and keeps BS_OWNERDRAW.
    button.SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_TRUE(button.IsDefault());
    EXPECT_EQ(button.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
    EXPECT_EQ(button.SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON);
    button.SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_FALSE(button.IsDefault());
    EXPECT_EQ(button.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
}

TEST_F(ImageButtonTest, SettersAnswerWithTheirCodes)
{
    Make(button, BS_PUSHBUTTON);
    COLORREF before = button.GetColor(5);
    // Valid indexes are 0 to 5: index 6 is refused and, as the next checks show, changes no
    // colour.
    EXPECT_EQ(button.SetColor(6, blue), CImageButton::BTNST_INVALIDINDEX);
    for (BYTE index = 0; index < 6; ++index)
        EXPECT_EQ(button.GetColor(index), index % 2 ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(button.GetColor(5), before);
    EXPECT_EQ(button.SetColor(5, blue), CImageButton::BTNST_OK);
    EXPECT_EQ(button.GetColor(5), blue);
    EXPECT_EQ(button.SetPressedStyle(0), CImageButton::BTNST_OK);
    EXPECT_EQ(button.SetPressedStyle(1), CImageButton::BTNST_OK);
    // Only pressed styles 0 and 1 are accepted.
    EXPECT_EQ(button.SetPressedStyle(2), CImageButton::BTNST_BADPARAM);
    EXPECT_EQ(button.SetFlat(FALSE), CImageButton::BTNST_OK);
    EXPECT_EQ(button.SetFlat(TRUE), CImageButton::BTNST_OK);
}

TEST_F(ImageButtonTest, TheCheckStateFollowsClicksAndCheckMessages)
{
    Make(button, BS_AUTOCHECKBOX);
    EXPECT_EQ(button.SendMessage(BM_GETCHECK), 0);
    TestDriver::Click(Centre(button));
    PumpThroughPreTranslate();
    // One click on an automatic check box checks it and also reaches the parent as one click.
    EXPECT_EQ(button.SendMessage(BM_GETCHECK), 1);
    EXPECT_EQ(parent.clicks, 1);
    button.SendMessage(BM_SETCHECK, BST_UNCHECKED);
    EXPECT_EQ(button.GetCheck(), 0);
    button.SendMessage(BM_SETCHECK, BST_INDETERMINATE);
    // An indeterminate state reads back as 1, the same as checked.
    EXPECT_EQ(button.GetCheck(), 1);
    // A push button has no check state to set.
    CImageButton push;
    Make(push, BS_PUSHBUTTON, 2001, {80, 10, 140, 30});
    // Ignored by a push button, which still reads 0.
    push.SetCheck(1);
    EXPECT_EQ(push.GetCheck(), 0);
}

// The button handles its click and the parent still hears of it; a double click is two clicks.
TEST_F(ImageButtonTest, EveryClickReachesTheParentOnce)
{
    Make(button, BS_PUSHBUTTON);
    TestDriver::Click(Centre(button));
    PumpThroughPreTranslate();
    EXPECT_EQ(parent.clicks, 1);
    // A click also gives the button the focus.
    EXPECT_EQ(GetFocus(), button.m_hWnd);

    TestDriver::DoubleClick(Centre(button));
    PumpThroughPreTranslate();
    // 3 = 1 from the single click + 2 from the double click, whose second press counts as a click
    // and not as BN_DOUBLECLICKED.
    EXPECT_EQ(parent.clicks, 3);
    EXPECT_EQ(parent.doubleClicks, 0);
}

TEST_F(ImageButtonTest, TheReflectedColourMessageGetsTheHollowBrush)
{
    Make(button, BS_PUSHBUTTON);
    HDC dc = GetDC(button.m_hWnd);
    // Sent to the parent with the button's handle as lParam. The answer must be the stock hollow
    // brush, so the button's own drawing shows through.
    LRESULT brush = parent.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(button.m_hWnd));
    ReleaseDC(button.m_hWnd, dc);
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(brush), GetStockObject(NULL_BRUSH));
}

// A flat button rises under the mouse and drops again on every way the hover can end.
TEST_F(ImageButtonTest, HoverStartsUnderTheMouseAndEndsOnLeaveFocusLossCancelAndDeactivation)
{
    Make(button, BS_PUSHBUTTON);
    CImageButton other;
    Make(other, BS_PUSHBUTTON, 2001, {100, 10, 160, 30});
    const struct {
        const char* name;
        UINT message;
        WPARAM wParam;
    } endings[] = {
        {"leave", WM_MOUSELEAVE, 0},
        {"focus lost", WM_KILLFOCUS, 0},
        {"cancel mode", WM_CANCELMODE, 0},
        {"deactivated", WM_ACTIVATE, WA_INACTIVE},
    };
    for (const auto& ending : endings) {
        // Each round first moves to an empty point of the parent, so the move onto the button
        // starts a new hover.
        TestDriver::MoveMouse(TestDriver::ScreenPoint(parent.m_hWnd, {90, 80}));
        PumpThroughPreTranslate();
        TestDriver::MoveMouse(Centre(button));
        PumpThroughPreTranslate();
        ASSERT_TRUE(button.IsHovered()) << ending.name;
        // Each ending is sent straight to the button, not produced by real input.
        button.SendMessage(ending.message, ending.wParam);
        EXPECT_FALSE(button.IsHovered()) << ending.name;
    }

    // Moving onto another window ends it too.
    TestDriver::MoveMouse(Centre(button));
    PumpThroughPreTranslate();
    ASSERT_TRUE(button.IsHovered());
    // Moving onto the second button ends the first one's hover and starts the second's.
    TestDriver::MoveMouse(Centre(other));
    PumpThroughPreTranslate();
    EXPECT_FALSE(button.IsHovered());
    EXPECT_TRUE(other.IsHovered());

    // A button held down elsewhere and dragged in does not rise.
    TestDriver::MoveMouse(TestDriver::ScreenPoint(parent.m_hWnd, {90, 80}));
    PumpThroughPreTranslate();
    // MK_LBUTTON in wParam marks the left button as already held when the mouse arrives.
    button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 10));
    EXPECT_FALSE(button.IsHovered());

    // A raised button never hovers.
    button.SetFlat(FALSE);
    TestDriver::MoveMouse(Centre(button));
    PumpThroughPreTranslate();
    EXPECT_FALSE(button.IsHovered());
}

// Switching a button off moves the focus on only when it had it.
TEST_F(ImageButtonTest, DisablingMovesTheFocusOnlyWhenTheButtonHasIt)
{
    Make(button, BS_PUSHBUTTON);
    CImageButton other;
    Make(other, BS_PUSHBUTTON, 2001, {100, 10, 160, 30});
    CImageButton third;
    Make(third, BS_PUSHBUTTON, 2002, {100, 40, 160, 60});

    other.SetFocus();
    // The button never had the focus, so disabling it leaves the focus on other.
    button.EnableWindow(FALSE);
    EXPECT_EQ(GetFocus(), other.m_hWnd);

    third.SetFocus();
    third.EnableWindow(FALSE);
    // Only that the focus leaves third is checked, not where it goes.
    EXPECT_NE(GetFocus(), third.m_hWnd);
}

TEST_F(ImageButtonTest, AClickOpensTheUrlThroughTheShell)
{
    auto log = testsupport::ScratchFolder("shell") / "opened.txt";
    // The shell-open log collects each address a click opens, one per line.
    setenv("BRIMVALE_SHELL_OPEN_LOG", log.c_str(), 1);
    Make(button, BS_PUSHBUTTON);
    button.SetURL(u"https://brimvale.example/backup/");
    TestDriver::Click(Centre(button));
    PumpThroughPreTranslate();
    // A long address is kept to its first 260 characters.
    std::u16string longUrl = u"https://brimvale.example/" + std::u16string(300, u'a');
    button.SetURL(longUrl.c_str());
    TestDriver::Click(Centre(button));
    PumpThroughPreTranslate();
    // Without an address a click opens nothing but still reaches the parent. That makes 3 clicks
    // against 2 lines in the log.
    button.SetURL(nullptr);
    TestDriver::Click(Centre(button));
    PumpThroughPreTranslate();
    unsetenv("BRIMVALE_SHELL_OPEN_LOG");
    EXPECT_EQ(testsupport::ReadFile(log),
              "https://brimvale.example/backup/\nhttps://brimvale.example/" + std::string(260 - 25, 'a') + "\n");
    EXPECT_EQ(parent.clicks, 3);
}

TEST_F(ImageButtonTest, SystemColourChangeRestoresTheDefaultColours)
{
    Make(button, BS_PUSHBUTTON);
    MakeBlue(button);
    button.SetColor(0, RGB(255, 255, 0));
    // Every colour set before, face and text alike, goes back to the system default.
    button.SendMessage(WM_SYSCOLORCHANGE);
    for (BYTE index = 0; index < 6; ++index)
        EXPECT_EQ(button.GetColor(index), index % 2 ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_BTNFACE));
}

// 60 by 20 pictures of each state: the flat look idle, raised under the mouse and sunk when
// pressed, with blue text throughout.
TEST_F(ImageButtonTest, FlatButtonRisesUnderTheMouseAndSinksWhenPressed)
{
    Make(button, BS_PUSHBUTTON);
    MakeBlue(button);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);

    Redraw(button);
    Snapshot(button, "flat-idle");
    // Idle and flat, even the corners show the plain face colour: no border is drawn.
    EXPECT_EQ(Pixel(button, 0, 0), face);
    EXPECT_EQ(Pixel(button, 59, 19), face);
    EXPECT_GT(CountPixels(button, blue), 10);

    TestDriver::MoveMouse(Centre(button));
    PumpThroughPreTranslate();
    ASSERT_TRUE(button.IsHovered());
    Snapshot(button, "flat-hovered");
    // Under the mouse, a highlight top-left and a shadow bottom-right make the button look raised.
    EXPECT_EQ(Pixel(button, 0, 0), light);
    EXPECT_EQ(Pixel(button, 59, 19), shadow);
    EXPECT_GT(CountPixels(button, blue), 10);

    // BM_SETSTATE shows the pressed look without a click; the corners swap, so the button looks
    // sunk.
    button.SendMessage(BM_SETSTATE, TRUE);
    Snapshot(button, "flat-pressed");
    EXPECT_EQ(Pixel(button, 0, 0), shadow);
    EXPECT_EQ(Pixel(button, 59, 19), light);
    EXPECT_GT(CountPixels(button, blue), 10);
    button.SendMessage(BM_SETSTATE, FALSE);

    // Focused: the focus colours, and no focus rectangle on a flat button.
    TestDriver::MoveMouse(TestDriver::ScreenPoint(parent.m_hWnd, {150, 80}));
    PumpThroughPreTranslate();
    button.SetFocus();
    Redraw(button);
    Snapshot(button, "flat-focused");
    // (3, 3) is where a raised button draws its focus rectangle; on a flat one it stays face
    // colour.
    EXPECT_EQ(Pixel(button, 3, 3), face);
    EXPECT_GT(CountPixels(button, blue), 10);
}

TEST_F(ImageButtonTest, DefaultRaisedButtonHasABlackFrameAndADoubleBorder)
{
    Make(button, BS_DEFPUSHBUTTON);
    button.SetFlat(FALSE);
    Redraw(button);
    Snapshot(button, "default-raised");
    // A default raised button has a black outer frame. Inside it a highlight and a 3D light line
    // run top-left, and a dark shadow and a shadow line run bottom-right.
    EXPECT_EQ(Pixel(button, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(button, 59, 19), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(button, 1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(Pixel(button, 2, 2), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(Pixel(button, 58, 18), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(Pixel(button, 57, 17), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_GT(CountPixels(button, GetSysColor(COLOR_BTNTEXT)), 10);

    // Pressed, a raised button shows a shadow frame inside the black one.
    button.SendMessage(BM_SETSTATE, TRUE);
    Snapshot(button, "default-raised-pressed");
    // Pressed, the pixels just inside the black frame turn to the shadow colour on both corners.
    EXPECT_EQ(Pixel(button, 1, 1), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(Pixel(button, 58, 18), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(ImageButtonTest, DisabledTextIsEmbossed)
{
    Make(button, BS_PUSHBUTTON);
    MakeBlue(button);
    button.EnableWindow(FALSE);
    Redraw(button);
    Snapshot(button, "disabled");
    // Disabled, the blue text colour is not used at all; the text is drawn in shadow and
    // highlight.
    EXPECT_EQ(CountPixels(button, blue), 0);
    EXPECT_GT(CountPixels(button, GetSysColor(COLOR_BTNSHADOW)), 10);
    EXPECT_GT(CountPixels(button, GetSysColor(COLOR_BTNHIGHLIGHT)), 5);
}

TEST_F(ImageButtonTest, RaisedButtonDrawsTheFocusRectangleInsetByThree)
{
    Make(button, BS_PUSHBUTTON);
    button.SetFlat(FALSE);
    button.SetFocus();
    Redraw(button);
    Snapshot(button, "raised-focused");
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    int dotted = 0;
    // Row 3 between x = 3 and 56 is the top edge of the focus rectangle. Only more than 10 pixels
    // differing from the face is required, since the line is dotted.
    for (int x = 3; x < 57; ++x)
        dotted += Pixel(button, x, 3) != face;
    EXPECT_GT(dotted, 10);
    // (4, 4) stays face colour, so the rectangle is one pixel thick.
    EXPECT_EQ(Pixel(button, 4, 4), face);
    // Flat, the same focus shows no rectangle.
    button.SetFlat(TRUE);
    Redraw(button);
    for (int x = 3; x < 57; ++x)
        ASSERT_EQ(Pixel(button, x, 3), face) << x;
}

// Where the image goes: beside, above or after the text, centred without it, moved while pressed.
TEST_F(ImageButtonTest, ImagesArePlacedByTheAlignment)
{
    constexpr COLORREF red = RGB(255, 0, 0);
    const struct {
        const char* name;
        BYTE align;
        LPCWSTR text;
        bool pressed;
        BYTE pressedStyle;
        POINT topLeft;
    } cases[] = {
        {"left of the text", CImageButton::ST_ALIGN_HORIZ, u"Go", false, 0, {3, 6}},
        {"alone, horizontal", CImageButton::ST_ALIGN_HORIZ, u"", false, 0, {26, 6}},
        {"above the text", CImageButton::ST_ALIGN_VERT, u"Go", false, 0, {26, 3}},
        {"alone, vertical", CImageButton::ST_ALIGN_VERT, u"", false, 0, {26, 6}},
        {"right of the text", CImageButton::ST_ALIGN_HORIZ_RIGHT, u"Go", false, 0, {49, 6}},
        {"alone, right keeps its top", CImageButton::ST_ALIGN_HORIZ_RIGHT, u"", false, 0, {26, 0}},
        {"pressed, style 0", CImageButton::ST_ALIGN_HORIZ, u"Go", true, 0, {4, 7}},
        {"pressed, style 1", CImageButton::ST_ALIGN_HORIZ, u"Go", true, 1, {3, 8}},
    };
    Make(button, BS_PUSHBUTTON);
    for (const auto& c : cases) {
        // A new red square each round, with a transparent colour that does not appear in it, so
        // all 64 pixels should show.
        button.SetBitmaps(SolidBitmap(8, red), RGB(1, 2, 3));
        button.SetAlign(c.align);
        button.SetPressedStyle(c.pressedStyle);
        button.SetWindowText(c.text);
        button.SendMessage(BM_SETSTATE, c.pressed);
        Redraw(button);
        POINT first{-1, -1};
        int count = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x)
                if (Pixel(button, x, y) == red) {
                    if (!count)
                        first = {x, y};
                    ++count;
                }
        // 64 = 8 × 8 shows the whole image was drawn, unclipped and unscaled.
        EXPECT_EQ(count, 64) << c.name;
        EXPECT_EQ(first.x, c.topLeft.x) << c.name;
        EXPECT_EQ(first.y, c.topLeft.y) << c.name;
        button.SendMessage(BM_SETSTATE, FALSE);
    }
    // The transparent colour is left out, and a disabled image is drawn grey.
    button.SetBitmaps(SolidBitmap(8, red), red);
    Redraw(button);
    EXPECT_EQ(CountPixels(button, red), 0);
    button.SetBitmaps(SolidBitmap(8, red), RGB(1, 2, 3));
    button.SetAlign(CImageButton::ST_ALIGN_HORIZ);
    button.SetWindowText(u"Go");
    // Disabled, the image is drawn without its red.
    button.EnableWindow(FALSE);
    Redraw(button);
    Snapshot(button, "image-disabled");
    EXPECT_EQ(CountPixels(button, red), 0);
}

// The menu opens at the button's lower left corner while the button shows pressed; the
// callback comes first and the chosen command reaches the menu's window.
TEST_F(ImageButtonTest, TheMenuOpensUnderTheButtonAndPostsTheChosenCommand)
{
    // The command id of the item the step picks from the menu loaded from resource 128.
    constexpr UINT frameCommand = 32803;
    Make(button, BS_PUSHBUTTON);
    ASSERT_EQ(button.SetMenu(128, parent.m_hWnd), CImageButton::BTNST_OK);
    button.SetMenuCallback(parent.m_hWnd, menuCallback, 77);
    RECT menuRect{};
    COLORREF corner = 0;
    std::size_t callbacksBefore = 0;
    // Runs while the menu's modal loop is open. It records where the menu is, how the button looks
    // and how many callbacks have come, then picks the item.
    TestDriver::QueueModalStep([&](HWND) {
        auto menus = TestDriver::OpenMenus();
        ASSERT_EQ(menus.size(), 1u);
        GetWindowRect(menus[0], &menuRect);
        corner = Pixel(button, 0, 0);
        callbacksBefore = parent.callbacks.size();
        TestDriver::PickMenuItemById(frameCommand);
    });
    // The click opens the menu, and the queued step runs inside that menu's loop.
    TestDriver::Click(Centre(button));
    PumpThroughPreTranslate();
    RECT buttonRect = TestDriver::ScreenRect(button.m_hWnd);
    EXPECT_EQ(menuRect.left, buttonRect.left);
    // The menu's top-left corner is the button's lower-left corner, in screen coordinates.
    EXPECT_EQ(menuRect.top, buttonRect.bottom);
    // While the menu is open the button's corner shows the pressed shadow.
    EXPECT_EQ(corner, GetSysColor(COLOR_BTNSHADOW));
    // The callback was already sent before the menu showed, and only once.
    EXPECT_EQ(callbacksBefore, 1u);
    ASSERT_EQ(parent.callbacks.size(), 1u);
    EXPECT_NE(parent.callbacks[0].first, 0u);
    // The callback carries the popup handle in wParam and the value 77 given to SetMenuCallback in
    // lParam.
    EXPECT_EQ(parent.callbacks[0].second, 77);
    // The chosen item reaches the parent once, as a command with no control handle.
    EXPECT_EQ(parent.commands, std::vector<UINT>{frameCommand});
    EXPECT_EQ(parent.clicks, 1);
    // Once the menu closes the button looks released again.
    EXPECT_EQ(Pixel(button, 0, 0), GetSysColor(COLOR_BTNFACE));

    // The menu's characters are answered by the icon menu.
    HMENU popup = reinterpret_cast<HMENU>(parent.callbacks[0].first);
    LRESULT answer = button.SendMessage(WM_MENUCHAR, MAKEWPARAM(u'f', MF_POPUP), reinterpret_cast<LPARAM>(popup));
    // MNC_EXECUTE in the high word asks the menu to run the item whose position is in the low
    // word, here 2.
    EXPECT_EQ(HIWORD(answer), MNC_EXECUTE);
    EXPECT_EQ(LOWORD(answer), 2);
}

// A transparent button shows the parent's picture under it, taken when it first draws; a change of
// system colours takes it again.
TEST_F(ImageButtonTest, TransparentButtonDrawsTheParentsBackground)
{
    constexpr COLORREF yellow = RGB(255, 255, 0);
    Make(button, BS_PUSHBUTTON);
    // Paints the parent's client area directly through its DC, not through WM_PAINT.
    auto paintParent = [&](COLORREF colour) {
        HDC dc = GetDC(parent.m_hWnd);
        HBRUSH brush = CreateSolidBrush(colour);
        RECT all{0, 0, 200, 100};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        ReleaseDC(parent.m_hWnd, dc);
    };
    paintParent(yellow);
    // The first draw after this copies the parent's pixels under the button and keeps them.
    button.DrawTransparent();
    Redraw(button);
    EXPECT_EQ(Pixel(button, 2, 2), yellow);
    EXPECT_EQ(Pixel(button, 59, 19), yellow);

    paintParent(blue);
    Redraw(button);
    // The parent is now blue, but the button still shows the copy taken on its first draw.
    EXPECT_EQ(Pixel(button, 2, 2), yellow); // the first picture is kept
    // A system colour change drops the copy, so the next draw takes the blue background.
    button.SendMessage(WM_SYSCOLORCHANGE);
    paintParent(blue);
    Redraw(button);
    EXPECT_EQ(Pixel(button, 2, 2), blue);
}

TEST_F(ImageButtonTest, TheButtonsOwnCursorShowsOverIt)
{
    Make(button, BS_PUSHBUTTON);
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    SetCursor(arrow);
    // With no cursor of its own, the button leaves the current arrow in place.
    button.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(button.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), arrow);
    // CopyIcon gives the button a cursor handle of its own rather than the shared system cursor.
    HCURSOR own = CopyIcon(LoadCursorW(nullptr, IDC_HAND));
    ASSERT_NE(own, nullptr);
    button.SetBtnCursor(own);
    EXPECT_EQ(button.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(button.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              TRUE);
    EXPECT_EQ(GetCursor(), own);
    // The arrow is set back so later tests start from it.
    SetCursor(arrow);
}

TEST_F(ImageButtonTest, TheTooltipIsMadeOnFirstUseAndShowsTheText)
{
    Make(button, BS_PUSHBUTTON);
    TestDriver::MoveMouse(Centre(button));
    PumpThroughPreTranslate();
    // Moving the mouse over the button is enough to create the tooltip window.
    HWND tip = button.ToolTipWindow();
    ASSERT_NE(tip, nullptr);
    // The tip is made 400 pixels wide at most, and has no tool until a text is given.
    EXPECT_EQ(SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0), 400);
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
    button.SetTooltipText(u"Opens the product page");
    // Setting the text reuses the same tip window and adds one tool to it.
    EXPECT_EQ(button.ToolTipWindow(), tip);
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
}

} // namespace
