/*
 * Checks how the standard Button control behaves: its dialog codes and check states, clicks by
 * mouse, space bar and BM_CLICK, radio groups, owner drawing, colour messages, fonts and captions.
 * The Buttons fixture starts the standard controls and makes a 320 by 240 parent in SetUp, then
 * destroys it in TearDown. Make creates a visible button under that parent and pumps messages
 * until idle, so the button has been painted before any check. Notifications, draw-item records
 * and colour messages are read back through Record() and CodesFrom, so tests clear the matching
 * list before the step they measure.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/display/TestDriver.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "tests/controls/ControlsTestSupport.h"

using namespace controlstest;
using platform::ui::TestDriver;

namespace {

class Buttons : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartStandardControls();
        parent = MakeParent(320, 240);
    }
    void TearDown() override { DestroyWindow(parent); }

    // The defaults give a 100 by 23 button at (10, 10) with id 100; pumping before returning lets
    // creation messages and the first paint finish.
    HWND Make(DWORD style, const char16_t* text = u"&Button", RECT rect = {10, 10, 110, 33}, int id = 100)
    {
        HWND button = MakeControl(u"Button", text, style | WS_VISIBLE, parent, rect, id);
        TestDriver::PumpUntilIdle();
        return button;
    }

    HWND parent = nullptr;
};

// Returns the BM_GETCHECK value: 0 unchecked, 1 checked, 2 indeterminate.
LRESULT Check(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0); }

// Text is smoothed, so its pixels are shades of its colour.
int CountBluish(const platform::ui::DibSurface& image, RECT area)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            COLORREF c = PixelAt(image, x, y);
            // A pixel counts when its blue exceeds 150 while red and green stay below 120. Pure
            // blue counts; the yellow (255, 255, 0) background and mid grey do not.
            count += GetBValue(c) > 150 && GetRValue(c) < 120 && GetGValue(c) < 120;
        }
    return count;
}

TEST_F(Buttons, EachTypeAnswersTheDialogManagerWithItsKind)
{
    struct Case {
        DWORD style;
        LRESULT code;
    } cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_CHECKBOX, DLGC_BUTTON},
        {BS_AUTOCHECKBOX, DLGC_BUTTON},
        {BS_3STATE, DLGC_BUTTON},
        {BS_AUTO3STATE, DLGC_BUTTON},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
        {BS_OWNERDRAW, DLGC_BUTTON},
    };
    // Each button is destroyed after its case, so the next one is made at the same rect and id.
    for (const Case& c : cases) {
        HWND button = Make(c.style);
        EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), c.code) << "style " << c.style;
        DestroyWindow(button);
    }
}

// A two-state automatic box reads BST_INDETERMINATE as checked, and an AUTO3STATE box given the
// out-of-range value 7 reads indeterminate. Push and owner-drawn buttons keep no check.
TEST_F(Buttons, CheckStatesAreKeptByTypeAndRange)
{
    struct Case {
        DWORD style;
        WPARAM set;
        LRESULT read;
    } cases[] = {
        {BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED},
        {BS_OWNERDRAW, BST_CHECKED, BST_UNCHECKED},
        {BS_CHECKBOX, BST_CHECKED, BST_CHECKED},
        {BS_AUTOCHECKBOX, BST_INDETERMINATE, BST_CHECKED}, // two states only
        {BS_3STATE, BST_INDETERMINATE, BST_INDETERMINATE},
        {BS_AUTO3STATE, 7, BST_INDETERMINATE},
        {BS_AUTO3STATE, BST_UNCHECKED, BST_UNCHECKED},
        {BS_RADIOBUTTON, BST_CHECKED, BST_CHECKED},
        {BS_AUTORADIOBUTTON, BST_CHECKED, BST_CHECKED},
    };
    for (const Case& c : cases) {
        HWND button = Make(c.style);
        // BM_SETCHECK returns 0 for every type, including those that keep no check.
        EXPECT_EQ(SendMessageW(button, BM_SETCHECK, c.set, 0), 0);
        EXPECT_EQ(Check(button), c.read) << "style " << c.style << " set " << c.set;
        // The low two bits of BM_GETSTATE repeat the check state.
        EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & 3, c.read);
        DestroyWindow(button);
    }
}

TEST_F(Buttons, AClickChangesAutomaticButtonsAndAlwaysNotifies)
{
    struct Case {
        DWORD style;
        // The expected check value after each click; the number of entries is the number of
        // clicks.
        std::vector<LRESULT> checksAfterEachClick;
    } cases[] = {
        {BS_PUSHBUTTON, {0, 0}},
        {BS_CHECKBOX, {0, 0}},
        {BS_AUTOCHECKBOX, {1, 0, 1}},
        {BS_3STATE, {0, 0}},
        {BS_AUTO3STATE, {1, 2, 0, 1}},
        {BS_RADIOBUTTON, {0, 0}},
        {BS_AUTORADIOBUTTON, {1, 1}},
    };
    for (const Case& c : cases) {
        // WS_GROUP makes each button its own group, so automatic radios have no neighbours to
        // clear.
        HWND button = Make(c.style | WS_GROUP);
        // Cleared so CodesFrom sees only this case's notifications.
        Record().notifications.clear();
        std::vector<LRESULT> seen;
        for (size_t i = 0; i < c.checksAfterEachClick.size(); ++i) {
            TestDriver::ClickWindow(button);
            TestDriver::PumpUntilIdle();
            seen.push_back(Check(button));
            // Clicks apart in time, so none is a double click.
            platform::ui::AdvanceTickCount(1000);
        }
        EXPECT_EQ(seen, c.checksAfterEachClick) << "style " << c.style;
        // There is one BN_CLICKED per click, even where the check did not change, as for plain
        // check boxes and a radio clicked again.
        EXPECT_EQ(CodesFrom(button), std::vector<WORD>(c.checksAfterEachClick.size(), BN_CLICKED)) << "style " << c.style;
        DestroyWindow(button);
    }
}

TEST_F(Buttons, OnlyAReleaseOverTheButtonClicksIt)
{
    HWND button = Make(BS_AUTOCHECKBOX);
    POINT inside = TestDriver::ScreenPoint(button, {20, 10});
    POINT outside = TestDriver::ScreenPoint(button, {200, 10});
    TestDriver::Press(WM_LBUTTONDOWN, inside);
    TestDriver::PumpUntilIdle();
    // Pressing inside pushes the button, gives it the focus and captures the mouse.
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0), static_cast<LRESULT>(BST_PUSHED | BST_FOCUS));
    EXPECT_EQ(GetCapture(), button);
    TestDriver::MoveMouse(outside);
    TestDriver::PumpUntilIdle();
    // Outside the button only the focus stays; moving back inside pushes it again.
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0), static_cast<LRESULT>(BST_FOCUS)) << "pushed only while over it";
    TestDriver::MoveMouse(inside);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, static_cast<LRESULT>(BST_PUSHED));
    TestDriver::MoveMouse(outside);
    TestDriver::Release(WM_LBUTTONDOWN, outside);
    TestDriver::PumpUntilIdle();
    // A release outside sends nothing, leaves the check off and releases the capture.
    EXPECT_TRUE(CodesFrom(button).empty());
    EXPECT_EQ(Check(button), BST_UNCHECKED);
    EXPECT_EQ(GetCapture(), nullptr);

    TestDriver::Press(WM_LBUTTONDOWN, inside);
    TestDriver::Release(WM_LBUTTONDOWN, inside);
    TestDriver::PumpUntilIdle();
    // A press and release inside clicks once and checks the box.
    EXPECT_EQ(CodesFrom(button), std::vector<WORD>{BN_CLICKED});
    EXPECT_EQ(Check(button), BST_CHECKED);
}

TEST_F(Buttons, TheSpaceBarPressesOnDownAndClicksOnRelease)
{
    HWND button = Make(BS_AUTOCHECKBOX);
    SetFocus(button);
    TestDriver::KeyDown(VK_SPACE);
    TestDriver::KeyDown(VK_SPACE); // the key repeating
    TestDriver::PumpUntilIdle();
    // The repeated key-down keeps the button pushed without sending a click.
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0), static_cast<LRESULT>(BST_PUSHED | BST_FOCUS));
    EXPECT_TRUE(CodesFrom(button).empty());
    TestDriver::KeyUp(VK_SPACE);
    TestDriver::PumpUntilIdle();
    // Releasing the bar clicks once and leaves the box checked and focused, no longer pushed.
    EXPECT_EQ(CodesFrom(button), std::vector<WORD>{BN_CLICKED});
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0), static_cast<LRESULT>(BST_CHECKED | BST_FOCUS));

    // Losing the focus while the bar is down ends the press without a click.
    HWND other = Make(BS_PUSHBUTTON, u"Other", {10, 50, 110, 73}, 101);
    TestDriver::KeyDown(VK_SPACE);
    TestDriver::PumpUntilIdle();
    SetFocus(other);
    TestDriver::KeyUp(VK_SPACE);
    TestDriver::PumpUntilIdle();
    // Still only the one click from the first press: the focus change ended the second press.
    EXPECT_EQ(CodesFrom(button), std::vector<WORD>{BN_CLICKED});
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0), static_cast<LRESULT>(BST_CHECKED));
}

TEST_F(Buttons, AnAutomaticRadioUnchecksItsWholeGroupHiddenOnesIncluded)
{
    HWND copy = Make(BS_AUTORADIOBUTTON | WS_GROUP, u"&Copy", {10, 10, 110, 26}, 1014);
    HWND zip = Make(BS_AUTORADIOBUTTON, u"&Zip", {10, 30, 110, 46}, 1015);
    // Created hidden by leaving out WS_VISIBLE.
    HWND rar = MakeControl(u"Button", u"&Rar", BS_AUTORADIOBUTTON, parent, {10, 50, 110, 66}, 1016); // hidden
    // A second WS_GROUP starts the next group, so the first group ends at the hidden radio.
    HWND nextGroup = Make(BS_AUTORADIOBUTTON | WS_GROUP, u"&Other", {10, 70, 110, 86}, 1017);
    SendMessageW(nextGroup, BM_SETCHECK, BST_CHECKED, 0);

    // A task stored with the hidden choice shows no visible radio checked.
    SendMessageW(rar, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(Check(rar), BST_CHECKED);
    EXPECT_FALSE(IsWindowVisible(rar));
    EXPECT_TRUE(GetWindowLongPtrW(rar, GWL_STYLE) & WS_TABSTOP) << "the checked radio is the group's tab stop";

    // Clicking zip unchecks the rest of its group, the hidden radio included, and moves the tab
    // stop to zip.
    TestDriver::ClickWindow(zip);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Check(copy), BST_UNCHECKED);
    EXPECT_EQ(Check(zip), BST_CHECKED);
    EXPECT_EQ(Check(rar), BST_UNCHECKED);
    EXPECT_EQ(Check(nextGroup), BST_CHECKED) << "another group is left alone";
    EXPECT_TRUE(GetWindowLongPtrW(zip, GWL_STYLE) & WS_TABSTOP);
    EXPECT_FALSE(GetWindowLongPtrW(rar, GWL_STYLE) & WS_TABSTOP);
    EXPECT_EQ(CodesFrom(zip), std::vector<WORD>{BN_CLICKED});
    // Radios unchecked by the group get no notification.
    EXPECT_TRUE(CodesFrom(rar).empty());
}

TEST_F(Buttons, ADoubleClickNotifiesRadioAndOwnerDrawnButtonsAndClicksOthersTwice)
{
    struct Case {
        DWORD style;
        std::vector<WORD> codes;
    } cases[] = {
        {BS_PUSHBUTTON, {BN_CLICKED, BN_CLICKED}},
        {BS_AUTOCHECKBOX, {BN_CLICKED, BN_CLICKED}},
        {BS_RADIOBUTTON, {BN_CLICKED, BN_DOUBLECLICKED}},
        {BS_AUTORADIOBUTTON, {BN_CLICKED, BN_DOUBLECLICKED}},
        {BS_OWNERDRAW, {BN_CLICKED, BN_DOUBLECLICKED}},
        {BS_PUSHBUTTON | BS_NOTIFY, {BN_SETFOCUS, BN_CLICKED, BN_DOUBLECLICKED}},
    };
    for (const Case& c : cases) {
        HWND button = Make(c.style);
        Record().notifications.clear();
        TestDriver::DoubleClick(TestDriver::ScreenPoint(button, {5, 5}));
        TestDriver::PumpUntilIdle();
        // Push buttons and check boxes report the second click as another BN_CLICKED. Radios,
        // owner-drawn and BS_NOTIFY buttons report BN_DOUBLECLICKED, and BS_NOTIFY also reports
        // gaining the focus first.
        EXPECT_EQ(CodesFrom(button), c.codes) << "style " << c.style;
        DestroyWindow(button);
        // Focus returns to the parent and time moves on a second, so the next case starts
        // unfocused and its first click pairs with nothing.
        SetFocus(parent);
        platform::ui::AdvanceTickCount(1000);
    }
}

TEST_F(Buttons, OwnerDrawnButtonsAskTheParentToDrawWithTheirStateAndFont)
{
    // Owner drawing set after creation, as a subclass does it, takes effect at once.
    HWND button = Make(BS_PUSHBUTTON, u"Link", {10, 10, 110, 33}, 7);
    // Only the type bits are replaced, so WS_VISIBLE and the rest of the style stay.
    SetWindowLongPtrW(button, GWL_STYLE, (GetWindowLongPtrW(button, GWL_STYLE) & ~BS_TYPEMASK) | BS_OWNERDRAW);
    Record().drawItems.clear();
    // This forced repaint must already go through the owner drawing.
    InvalidateRect(button, nullptr, TRUE);
    TestDriver::PumpUntilIdle();
    ASSERT_FALSE(Record().drawItems.empty());
    const DrawItemRecord& first = Record().drawItems.back();
    EXPECT_EQ(first.item.CtlType, ODT_BUTTON);
    EXPECT_EQ(first.item.CtlID, 7u);
    EXPECT_EQ(first.item.itemAction, ODA_DRAWENTIRE);
    // Neither focused nor pressed yet, so the state is 0.
    EXPECT_EQ(first.item.itemState, 0u);
    EXPECT_EQ(first.item.hwndItem, button);
    EXPECT_EQ(first.font, DialogFont());
    // The item rect is the whole 100 by 23 client area.
    RECT expected{0, 0, 100, 23};
    EXPECT_TRUE(EqualRect(&first.item.rcItem, &expected));

    // Held down by the mouse: selected and focused; the release clicks.
    Record().drawItems.clear();
    // The middle of the 100 by 23 button.
    POINT centre = TestDriver::ScreenPoint(button, {50, 11});
    TestDriver::Press(WM_LBUTTONDOWN, centre);
    TestDriver::PumpUntilIdle();
    ASSERT_FALSE(Record().drawItems.empty());
    EXPECT_EQ(Record().drawItems.back().item.itemState, ODS_SELECTED | ODS_FOCUS);
    TestDriver::Release(WM_LBUTTONDOWN, centre);
    TestDriver::PumpUntilIdle();
    // After the release only the focus remains.
    EXPECT_EQ(Record().drawItems.back().item.itemState, ODS_FOCUS);
    EXPECT_EQ(CodesFrom(button), std::vector<WORD>{BN_CLICKED});
    Snapshot(button, "button-ownerdrawn-focused");

    // The default look passed by BM_SETSTYLE keeps the owner drawing.
    SendMessageW(button, BM_SETSTYLE, BS_OWNERDRAW, TRUE);
    EXPECT_EQ(GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK, static_cast<LONG_PTR>(BS_OWNERDRAW));

    EnableWindow(button, FALSE);
    TestDriver::PumpUntilIdle();
    // Disabled, the state carries ODS_DISABLED alone.
    EXPECT_EQ(Record().drawItems.back().item.itemState, static_cast<UINT>(ODS_DISABLED));
    Snapshot(button, "button-ownerdrawn-disabled");
}

TEST_F(Buttons, SetStyleGivesAndTakesTheDefaultLook)
{
    HWND button = Make(BS_PUSHBUTTON, u"OK");
    auto before = Pixels(button);
    EXPECT_EQ(PixelAt(*before, 0, 0), GetSysColor(COLOR_3DHILIGHT));
    SendMessageW(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    auto after = Pixels(button);
    EXPECT_EQ(PixelAt(*after, 0, 0), RGB(0, 0, 0)) << "the default button's black frame";
    // (99, 22) is the bottom right pixel, also black in the default frame.
    EXPECT_EQ(PixelAt(*after, 99, 22), RGB(0, 0, 0));
    EXPECT_EQ(PixelAt(*after, 1, 1), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_TRUE(GetWindowLongPtrW(button, GWL_STYLE) & WS_VISIBLE) << "other style bits stay";
    SendMessageW(button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    // Passing BS_PUSHBUTTON takes the black frame away again.
    EXPECT_EQ(PixelAt(*Pixels(button), 0, 0), GetSysColor(COLOR_3DHILIGHT));
}

TEST_F(Buttons, ClickMessageClicksEnabledButtonsOnly)
{
    HWND button = Make(BS_AUTOCHECKBOX);
    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_EQ(Check(button), BST_CHECKED);
    EXPECT_EQ(CodesFrom(button), std::vector<WORD>{BN_CLICKED});
    EXPECT_EQ(GetCapture(), nullptr);
    // BM_CLICK leaves no capture and no pushed state behind.
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);

    EnableWindow(button, FALSE);
    SendMessageW(button, BM_CLICK, 0, 0);
    TestDriver::ClickWindow(button);
    TestDriver::PumpUntilIdle();
    // Neither BM_CLICK nor a mouse click reaches a disabled button: the check and the single
    // notification stay.
    EXPECT_EQ(Check(button), BST_CHECKED);
    EXPECT_EQ(CodesFrom(button), std::vector<WORD>{BN_CLICKED});
}

TEST_F(Buttons, PushButtonsAskForButtonColoursAndTheOthersForStaticColours)
{
    struct Case {
        DWORD style;
        UINT message;
    } cases[] = {
        {BS_PUSHBUTTON, WM_CTLCOLORBTN},
        {BS_DEFPUSHBUTTON, WM_CTLCOLORBTN},
        {BS_OWNERDRAW, WM_CTLCOLORBTN},
        {BS_AUTOCHECKBOX, WM_CTLCOLORSTATIC},
        {BS_AUTORADIOBUTTON, WM_CTLCOLORSTATIC},
        {BS_GROUPBOX, WM_CTLCOLORSTATIC},
    };
    for (const Case& c : cases) {
        // Cleared before creation, so the last colour message recorded belongs to this button's
        // first paint.
        Record().colourMessages.clear();
        HWND button = Make(c.style);
        ASSERT_FALSE(Record().colourMessages.empty()) << "style " << c.style;
        EXPECT_EQ(Record().colourMessages.back(), c.message) << "style " << c.style;
        DestroyWindow(button);
    }
}

TEST_F(Buttons, CheckBoxesDrawOnTheParentsBrushInItsTextColour)
{
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    // The answers to the colour message are a yellow brush and blue text.
    Record().answerBrush = yellow;
    Record().answerTextColour = RGB(0, 0, 255);
    HWND box = Make(BS_AUTOCHECKBOX, u"Mm", {10, 10, 110, 30});
    auto image = Pixels(box);
    // (98, 2) lies right of the text, so it shows the parent's brush.
    EXPECT_EQ(PixelAt(*image, 98, 2), RGB(255, 255, 0));
    // Text is found right of x 17, and none in the 17 pixels that hold the box.
    EXPECT_GT(CountBluish(*image, {17, 0, 100, 20}), 10) << "the text in the parent's colour";
    EXPECT_EQ(CountBluish(*image, {0, 0, 17, 20}), 0);
    EXPECT_EQ(CountColour(*image, RGB(255, 255, 0), {1, 4, 12, 16}), 0) << "the box keeps its own face";
    DestroyWindow(box);
    // The brush is deleted only after the box that may paint with it is gone.
    DeleteObject(yellow);
}

TEST_F(Buttons, FontAndTextRoundTrip)
{
    HWND button = Make(BS_PUSHBUTTON, u"One");
    // A new button starts with the dialog font.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)), DialogFont());
    auto before = Pixels(button);
    SetWindowTextW(button, u"Two words");
    auto after = Pixels(button);
    int changed = 0;
    for (int y = 0; y < before->Height(); ++y)
        for (int x = 0; x < before->Width(); ++x)
            changed += before->At(x, y) != after->At(x, y);
    EXPECT_GT(changed, 20) << "a new text shows without being asked";
    SendMessageW(button, WM_SETFONT, 0, FALSE);
    // WM_SETFONT with a null font makes WM_GETFONT return 0.
    EXPECT_EQ(SendMessageW(button, WM_GETFONT, 0, 0), 0);
}

TEST_F(Buttons, MnemonicsAreUnderlined)
{
    HWND marked = Make(BS_PUSHBUTTON, u"&Next", {10, 10, 110, 33}, 1);
    HWND plain = Make(BS_PUSHBUTTON, u"Next", {10, 40, 110, 63}, 2);
    auto a = Pixels(marked);
    auto b = Pixels(plain);
    // top and bottom start beyond any row, so the first difference sets both. With no difference,
    // bottom - top is -1001 and only the count check fails.
    int differing = 0, top = 1000, bottom = -1;
    for (int y = 0; y < a->Height(); ++y)
        for (int x = 0; x < a->Width(); ++x)
            if (a->At(x, y) != b->At(x, y)) {
                ++differing;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GT(differing, 3) << "a line under the N";
    // Every difference lies within two rows, the underline's height.
    EXPECT_LE(bottom - top, 1) << "and nothing else";
}

TEST_F(Buttons, AGroupBoxGivenAShorterCaptionShowsItsFrameAgain)
{
    HWND group = Make(BS_GROUPBOX, u"A rather long caption for a box", {10, 10, 250, 100}, 3);
    HWND inside = Make(BS_AUTOCHECKBOX, u"Inside", {20, 40, 200, 56}, 4);
    SetWindowTextW(group, u"Short");
    auto image = Pixels(group);
    TEXTMETRICW metrics = DialogFontMetrics();
    // The frame's top line is at half the font height, with the highlight one row below.
    int line = metrics.tmHeight / 2;
    EXPECT_EQ(PixelAt(*image, 150, line), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(PixelAt(*image, 150, line + 1), GetSysColor(COLOR_3DHILIGHT));
    int stale = 0;
    // Outside those two rows, the top band from x 60 to 229 must be face colour, which shows the
    // long caption was erased.
    for (int y = 0; y < metrics.tmHeight; ++y)
        for (int x = 60; x < 230; ++x)
            stale += y != line && y != line + 1 && PixelAt(*image, x, y) != GetSysColor(COLOR_3DFACE);
    EXPECT_EQ(stale, 0) << "nothing of the old caption is left";
    auto box = Pixels(inside);
    // Over 50 window-colour pixels in the 13 by 16 box area show the check box was repainted after
    // the erase.
    EXPECT_GT(CountColour(*box, GetSysColor(COLOR_WINDOW), {0, 0, 13, 16}), 50) << "the controls inside show again";
}

TEST_F(Buttons, RadiosInsideAGroupBoxTakeTheirClicks)
{
    // The box is made first, as a dialog template lists it, so it lies above its radios.
    Make(BS_GROUPBOX, u"Select backup media:", {10, 10, 250, 100}, 1084);
    HWND folder = Make(BS_AUTORADIOBUTTON | WS_GROUP, u"Copy data to a &folder", {20, 30, 240, 46}, 1009);
    HWND ftp = Make(BS_AUTORADIOBUTTON, u"Copy data to F&TP", {20, 50, 240, 66}, 1010);
    SendMessageW(folder, BM_SETCHECK, BST_CHECKED, 0);
    // The clicked radio is checked and its neighbour cleared, so the box lying above does not take
    // the click.
    TestDriver::ClickWindow(ftp);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Check(ftp), BST_CHECKED);
    EXPECT_EQ(Check(folder), BST_UNCHECKED);
    EXPECT_EQ(CodesFrom(ftp), std::vector<WORD>{BN_CLICKED});
    Snapshot(parent, "button-groupbox-radios");
}

TEST_F(Buttons, AMegabyteCaptionDrawsAsItsBeginningDoes)
{
    std::u16string text;
    // The 22-character phrase is repeated 47663 times, giving 1,048,586 characters, just past 1024
    // * 1024.
    while (text.size() < 1024 * 1024)
        text += u"Backup words and more ";
    // The first 5000 characters, which the test expects already fill the 100 by 40 button.
    std::u16string beginning = text.substr(0, 5000);
    for (DWORD style : {BS_PUSHBUTTON, BS_PUSHBUTTON | BS_MULTILINE, BS_AUTOCHECKBOX | BS_MULTILINE, BS_GROUPBOX}) {
        HWND whole = Make(style, text.c_str(), {10, 10, 110, 50}, 1);
        HWND start = Make(style, beginning.c_str(), {10, 60, 110, 100}, 2);
        auto a = Pixels(whole);
        auto b = Pixels(start);
        int differing = 0;
        for (int y = 0; y < a->Height(); ++y)
            for (int x = 0; x < a->Width(); ++x)
                differing += a->At(x, y) != b->At(x, y);
        EXPECT_EQ(differing, 0) << "style " << style;
        // The window keeps the whole text even though only its beginning is drawn.
        EXPECT_EQ(GetWindowTextLengthW(whole), static_cast<int>(text.size()));
        DestroyWindow(whole);
        DestroyWindow(start);
    }
}

} // namespace
