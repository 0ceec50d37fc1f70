/*
 * Tests how dialogs are built from in-memory templates and resources and how they then behave:
 * dialog units converted to pixels by the template font, frame and border styles, refusal of
 * damaged templates, WM_INITDIALOG and the focus it sets, DefDlgProc's answers, the modal loop,
 * WM_SIZING and reference snapshots. DialogFixture's Create makes a modeless dialog and Run a
 * modal one, each keeping the bytes of its latest template in the fixture. Modal tests queue
 * TestDriver steps that run inside the modal loop and usually end it with EndDialog. Dialog
 * procedures are captureless lambdas, so any state they share with the test lives in statics.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/display/TestDriver.h"
#include "platform/base/ResourceModule.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/WindowDC.h"
#include "platform/user/User.h"
#include "tests/support/TestSupport.h"
#include "tests/user/DialogTestSupport.h"
#include "tests/user/UiTestSupport.h"
#include "TestDialogs.h"

using namespace dlgtest;
using platform::ui::TestDriver;

namespace {

constexpr DWORD wizardStyle = WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE;

struct DialogFixture : DialogTestBase {
    HWND Create(const TemplateBuilder& builder, HWND parent = nullptr, DLGPROC proc = RecordingProc, LPARAM param = 0)
    {
        bytes = builder.Bytes();
        return platform::ui::CreateDialogFromTemplate(nullptr, bytes.data(), bytes.size(), parent, proc, param);
    }
    // Returns whatever DialogBoxFromTemplate returns: the EndDialog code, or -1 for a refused
    // template, as the damaged-template test shows.
    INT_PTR Run(const TemplateBuilder& builder, HWND parent, DLGPROC proc, LPARAM param = 0)
    {
        bytes = builder.Bytes();
        return platform::ui::DialogBoxFromTemplate(nullptr, bytes.data(), bytes.size(), parent, proc, param);
    }
    std::vector<BYTE> bytes;
};

RECT ClientOf(HWND hwnd)
{
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
}

// GetWindowRect gives screen coordinates; mapping both corners into the parent's client
// coordinates gives the place the template asked for.
RECT ChildRect(HWND control)
{
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

} // namespace

// ---- dialog units ----

TEST_F(DialogFixture, DialogUnitsBecomePixelsByTheTemplateFont)
{
    // With the default template font, 4 horizontal units make 6 pixels and 8 vertical units make
    // 13, each rounded to the nearest pixel. For example 146 high is 146*13/8 = 237.25, giving
    // 237, and -3 high is -4.875, giving -5.
    struct Case {
        RECT units;
        RECT pixels;
    } cases[] = {
        {{0, 0, 4, 8}, {0, 0, 6, 13}}, // one average character by one line
        {{7, 7, 119, 146}, {11, 11, 179, 237}}, // the wizard's picture: MulDiv rounds halves up
        {{0, 0, 496, 165}, {0, 0, 744, 268}}, // a wizard page
        {{436, 144, 486, 158}, {654, 234, 729, 257}}, // a 50 x 14 button in its corner
        {{-2, -3, 1, 1}, {-3, -5, 2, 2}}, // negative units round away from zero
    };
    HWND dialog = Create(TemplateBuilder(WS_POPUP, 496, 165));
    ASSERT_TRUE(dialog);
    for (const auto& c : cases) {
        RECT r = c.units;
        ASSERT_TRUE(MapDialogRect(dialog, &r));
        EXPECT_EQ(r.left, c.pixels.left) << c.units.left;
        EXPECT_EQ(r.top, c.pixels.top) << c.units.top;
        EXPECT_EQ(r.right, c.pixels.right) << c.units.right;
        EXPECT_EQ(r.bottom, c.pixels.bottom) << c.units.bottom;
    }
    // The template's size is the client area's.
    EXPECT_EQ(ClientOf(dialog).right, 744);
    EXPECT_EQ(ClientOf(dialog).bottom, 268);
}

TEST_F(DialogFixture, BaseUnitsFollowTheFontOfEitherLayout)
{
    struct Case {
        bool extended;
        const char16_t* face;
        // For either named face, 40*6/4 = 60 and 16*13/8 = 26; with the system font, 40*8/4 = 80
        // and 16*16/8 = 32.
        LONG right, bottom; // of 40 x 16 units
    } cases[] = {
        {false, u"MS Sans Serif", 60, 26},
        {true, u"MS Sans Serif", 60, 26},
        {true, u"Tahoma", 60, 26},
        {false, u"", 80, 32}, // no font: the system font's 8 x 16
    };
    for (const auto& c : cases) {
        HWND dialog = Create(TemplateBuilder(WS_POPUP, 40, 16, u"", c.extended, c.face));
        ASSERT_TRUE(dialog);
        EXPECT_EQ(ClientOf(dialog).right, c.right);
        EXPECT_EQ(ClientOf(dialog).bottom, c.bottom);
        DestroyWindow(dialog);
    }
    // GetDialogBaseUnits reports the system font's units, not those of any template's font.
    EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(8, 16));
}

TEST_F(DialogFixture, ControlsArePlacedInUnitsAndGetTheDialogFont)
{
    HWND dialog = Create(TemplateBuilder(WS_POPUP, 200, 100)
                             .Control(Edit, u"", 1012, WS_TABSTOP, 7, 7, 112, 14)
                             .Control(PushButton, u"Next", 1002, WS_TABSTOP, 143, 79, 50, 14));
    ASSERT_TRUE(dialog);
    RECT edit = ChildRect(GetDlgItem(dialog, 1012));
    // 7 units give 10.5 horizontally and 11.375 vertically, both rounding to 11; 112 by 14 gives
    // 168 by 22.75, which rounds to 23.
    EXPECT_EQ(edit.left, 11);
    EXPECT_EQ(edit.top, 11);
    EXPECT_EQ(edit.right - edit.left, 168);
    EXPECT_EQ(edit.bottom - edit.top, 23);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    ASSERT_TRUE(font);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendDlgItemMessageW(dialog, 1012, WM_GETFONT, 0, 0)), font);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendDlgItemMessageW(dialog, 1002, WM_GETFONT, 0, 0)), font);
    // Template order is tab order.
    EXPECT_EQ(GetWindow(dialog, GW_CHILD), GetDlgItem(dialog, 1012));
    EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, 1012), FALSE), GetDlgItem(dialog, 1002));
}

// The 3D look: a bordered control of a template gets the sunken client edge in place of the flat
// black frame, and keeps its size.
TEST_F(DialogFixture, TemplateBordersBecomeSunkenClientEdges)
{
    HWND dialog = Create(TemplateBuilder(WS_POPUP | WS_VISIBLE, 200, 100)
                             .Control(Edit, u"", 1012, WS_TABSTOP | WS_BORDER, 7, 7, 112, 14)
                             .Control(Edit, u"", 1013, WS_TABSTOP, 7, 30, 112, 14));
    ASSERT_TRUE(dialog);
    HWND bordered = GetDlgItem(dialog, 1012);
    // WS_BORDER is removed and WS_EX_CLIENTEDGE added, while the outer size stays the 168 by 23
    // the units give.
    EXPECT_EQ(GetWindowLongW(bordered, GWL_STYLE) & WS_BORDER, 0);
    EXPECT_EQ(GetWindowLongW(bordered, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);
    EXPECT_EQ(GetWindowLongW(GetDlgItem(dialog, 1013), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    RECT outer = ChildRect(bordered);
    EXPECT_EQ(outer.right - outer.left, 168);
    EXPECT_EQ(outer.bottom - outer.top, 23);
    // Redrawn so that the frame is painted before its pixels are read through the window DC, which
    // covers the edge as well as the client area.
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    HDC dc = GetWindowDC(bordered);
    // The edge: shadow over dark shadow on the top and left, light over face on the bottom and right.
    EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(GetPixel(dc, 1, 1), GetSysColor(COLOR_3DDKSHADOW));
    // (167, 22) is the bottom-right pixel of the 168 by 23 window.
    EXPECT_EQ(GetPixel(dc, 167, 22), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(GetPixel(dc, 166, 21), GetSysColor(COLOR_3DLIGHT));
    ReleaseDC(bordered, dc);
    DestroyWindow(dialog);
}

// ---- templates that do not hold together ----

TEST_F(DialogFixture, DamagedTemplatesAreRefusedWithoutReadingPastThem)
{
    auto good = TemplateBuilder(WS_POPUP | WS_CAPTION, 100, 50, u"Caption")
                    .Control(PushButton, u"OK", IDOK, 0, 5, 5, 50, 14)
                    .Bytes();
    auto goodEx = TemplateBuilder(WS_POPUP, 100, 50, u"Caption", true).Control(Edit, u"", 7, 0, 1, 1, 5, 5).Bytes();
    platform::ui::DialogDescription description;
    // The same description object is reused for every read below.
    ASSERT_TRUE(platform::ui::ReadDialogTemplate(good.data(), good.size(), description));
    EXPECT_EQ(description.title, u"Caption");
    EXPECT_EQ(description.typeface, u"MS Sans Serif");
    ASSERT_EQ(description.items.size(), 1u);
    EXPECT_EQ(description.items[0].windowClass.text, u"DlgTestControl");
    ASSERT_TRUE(platform::ui::ReadDialogTemplate(goodEx.data(), goodEx.size(), description));
    EXPECT_TRUE(description.extended);
    EXPECT_EQ(description.items[0].id, 7u);

    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    };
    std::vector<Case> cases;
    // 10 bytes stop inside the 18-byte header of the classic layout.
    cases.push_back({"header cut short", std::vector<BYTE>(good.begin(), good.begin() + 10)});
    // Dropping the last 3 bytes cuts into the only item.
    cases.push_back({"last item cut short", std::vector<BYTE>(good.begin(), good.end() - 3)});
    auto countPastEnd = good;
    countPastEnd[8] = 0xFF; // 255 controls in a template holding one
    cases.push_back({"count past the end", countPastEnd});
    // The caption's terminator falls outside the bytes given.
    std::vector<BYTE> openTitle(good.begin(), good.begin() + 18 + 2 + 2 + 6);
    cases.push_back({"caption without terminator", openTitle});
    auto extraPastEnd = goodEx;
    extraPastEnd[extraPastEnd.size() - 2] = 0x40; // creation data of 64 bytes that are not there
    cases.push_back({"creation data past the end", extraPastEnd});
    // Bytes 0 to 3 are the style 0x80000000 (WS_POPUP) in little-endian order, and the rest of the
    // header is zero; 0xFFFF at byte 18 announces a menu ordinal whose word is missing.
    std::vector<BYTE> ordinalCut = {0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    cases.push_back({"menu ordinal cut", ordinalCut});
    // Each damaged case goes through the reader and both creators: the reader gives false,
    // CreateDialogFromTemplate null and DialogBoxFromTemplate -1.
    for (const auto& c : cases) {
        EXPECT_FALSE(platform::ui::ReadDialogTemplate(c.bytes.data(), c.bytes.size(), description)) << c.what;
        EXPECT_EQ(platform::ui::CreateDialogFromTemplate(nullptr, c.bytes.data(), c.bytes.size(), nullptr, RecordingProc, 0), nullptr) << c.what;
        EXPECT_EQ(platform::ui::DialogBoxFromTemplate(nullptr, c.bytes.data(), c.bytes.size(), nullptr, RecordingProc, 0), -1) << c.what;
    }
    // None of the refused attempts leaves a window behind.
    EXPECT_TRUE(TestDriver::TopLevelWindows().empty());
}

TEST_F(DialogFixture, ResourceFormsUseTheTemplateSource)
{
    // A static, for the captureless source lambda; the source answers only integer id 130, so for
    // 131 both creators fail.
    static std::vector<BYTE> stored;
    stored = TemplateBuilder(WS_POPUP, 50, 20).Bytes();
    platform::ui::SetDialogTemplateSource([](HINSTANCE, LPCWSTR name, const void** data, std::size_t* size) {
        if (!IS_INTRESOURCE(name) || reinterpret_cast<ULONG_PTR>(name) != 130)
            return false;
        *data = stored.data();
        *size = stored.size();
        return true;
    });
    HWND dialog = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(130), nullptr, RecordingProc, 0);
    EXPECT_TRUE(dialog);
    EXPECT_EQ(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(131), nullptr, RecordingProc, 0), nullptr);
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(131), nullptr, RecordingProc, 0), -1);
    // The source is removed so that later tests create dialogs without it.
    platform::ui::SetDialogTemplateSource(nullptr);
}

// ---- creation and the dialog procedure ----

TEST_F(DialogFixture, InitDialogNamesTheFirstTabStopAndItsAnswerDecidesTheFocus)
{
    static HWND offered;
    static LPARAM received;
    auto builder = TemplateBuilder(WS_POPUP | WS_VISIBLE, 100, 60)
                       .Control(Label, u"&Name:", 1000, 0, 2, 2, 30, 8)
                       .Control(Edit, u"", 1001, WS_TABSTOP, 2, 12, 60, 12)
                       .Control(Edit, u"", 1002, WS_TABSTOP, 2, 26, 60, 12);
    HWND dialog = Create(builder, nullptr, [](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
        if (message != WM_INITDIALOG)
            return FALSE;
        offered = reinterpret_cast<HWND>(wParam);
        received = lParam;
        return TRUE;
    }, 77);
    ASSERT_TRUE(dialog);
    // The label is not a tab stop, so the control offered in wParam is edit 1001; lParam passes 77
    // through from the creator.
    EXPECT_EQ(offered, GetDlgItem(dialog, 1001));
    EXPECT_EQ(received, 77);
    // TRUE from the procedure lets the dialog put the focus on the offered control.
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 1001));
    EXPECT_TRUE(GetPropW(GetDlgItem(dialog, 1001), u"Selected")); // its text is selected
    DestroyWindow(dialog);

    // FALSE: the procedure placed the focus itself, and it stays there.
    dialog = Create(builder, nullptr, [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message != WM_INITDIALOG)
            return FALSE;
        SetFocus(GetDlgItem(dialog, 1002));
        return FALSE;
    });
    ASSERT_TRUE(dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 1002));
}

TEST_F(DialogFixture, TemplateStylesMakeTheFrame)
{
    struct Case {
        DWORD style;
        DWORD wanted;
        DWORD absent;
        DWORD wantedEx;
    } cases[] = {
        // The wizard pages: pop-up with caption and resizing frame, no system menu.
        {WS_POPUP | WS_CAPTION | WS_THICKFRAME, WS_POPUP | WS_CAPTION | WS_THICKFRAME, WS_SYSMENU, 0},
        {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, WS_CAPTION | WS_SYSMENU, WS_THICKFRAME, WS_EX_DLGMODALFRAME},
    };
    for (const auto& c : cases) {
        HWND dialog = Create(TemplateBuilder(c.style, 60, 30, u"Select task type"));
        ASSERT_TRUE(dialog);
        auto style = static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE));
        // In the second case DS_MODALFRAME must add WS_EX_DLGMODALFRAME and no thick frame.
        EXPECT_EQ(style & c.wanted, c.wanted);
        EXPECT_EQ(style & c.absent, 0u);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)) & c.wantedEx, c.wantedEx);
        // "#32770" is the standard class name of dialog windows.
        EXPECT_EQ(TestDriver::ClassName(dialog), u"#32770");
        EXPECT_EQ(TestDriver::Text(dialog), u"Select task type");
        DestroyWindow(dialog);
    }
    // A page for a tab: a child without caption that joins its parent's navigation.
    HWND parent = Create(TemplateBuilder(WS_POPUP, 100, 100));
    // As a DS_CONTROL child the page loses its caption and gains WS_EX_CONTROLPARENT, so the
    // parent's tab navigation reaches its controls.
    HWND page = Create(TemplateBuilder(WS_CHILD | WS_CAPTION | DS_CONTROL, 80, 80), parent);
    ASSERT_TRUE(page);
    EXPECT_EQ(GetParent(page), parent);
    EXPECT_EQ(GetWindowLongW(page, GWL_STYLE) & static_cast<LONG>(WS_CAPTION), 0);
    EXPECT_TRUE(GetWindowLongW(page, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
}

TEST_F(DialogFixture, DefDlgProcAnswersWithTheMessageResultAndDefaultBrushes)
{
    HWND dialog = Create(TemplateBuilder(WS_POPUP, 60, 30), nullptr, [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_USER + 7) {
            // DWLP_MSGRESULT carries the message's result and TRUE marks it handled, so
            // SendMessageW returns 1234.
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 1234);
            return TRUE;
        }
        if (message == WM_CTLCOLORSTATIC)
            return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_HIGHLIGHT));
        return FALSE;
    });
    ASSERT_TRUE(dialog);
    EXPECT_EQ(SendMessageW(dialog, WM_USER + 7, 0, 0), 1234);
    EXPECT_EQ(SendMessageW(dialog, WM_USER + 8, 0, 0), 0); // unhandled, and the old result is not reused
    HDC dc = GetDC(dialog);
    struct Case {
        UINT message;
        int colour;
    } cases[] = {
        {WM_CTLCOLORDLG, COLOR_3DFACE},
        {WM_CTLCOLORBTN, COLOR_3DFACE},
        {WM_CTLCOLOREDIT, COLOR_WINDOW},
        {WM_CTLCOLORLISTBOX, COLOR_WINDOW},
        {WM_CTLCOLORSTATIC, COLOR_HIGHLIGHT}, // the procedure's own brush
    };
    // For colour messages the procedure returns the brush itself rather than going through
    // DWLP_MSGRESULT. Unhandled ones get the face colour for the dialog and buttons and the window
    // colour for edits and list boxes.
    for (const auto& c : cases)
        EXPECT_EQ(SendMessageW(dialog, c.message, reinterpret_cast<WPARAM>(dc), 0),
            reinterpret_cast<LRESULT>(GetSysColorBrush(c.colour)))
            << c.message;
    ReleaseDC(dialog, dc);
}

// ---- the modal loop ----

TEST_F(DialogFixture, DialogBoxReturnsWhateverCodeEndDialogGets)
{
    // 0 and -5 are included to show that even these come back as given.
    for (INT_PTR code : {1, 2, 7, 15, 0, -5}) {
        TestDriver::QueueModalStep([code](HWND modal) {
            EXPECT_TRUE(IsWindowVisible(modal));
            // Each step receives the dialog inside Run's modal loop, checks that it is visible and
            // ends it.
            EndDialog(modal, code);
        });
        EXPECT_EQ(Run(TemplateBuilder(wizardStyle, 60, 30), nullptr, RecordingProc), code);
    }
    // Each dialog is gone once its loop has returned.
    EXPECT_TRUE(TestDriver::TopLevelWindows().empty());
}

TEST_F(DialogFixture, EndDialogDuringInitDialogEndsBeforeTheDialogShows)
{
    static bool everShown;
    everShown = false;
    // EndDialog inside WM_INITDIALOG stops the loop before the dialog is shown, so no
    // WM_SHOWWINDOW with a nonzero wParam arrives.
    INT_PTR result = Run(TemplateBuilder(WS_POPUP | WS_CAPTION, 60, 30), nullptr, [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG)
            EndDialog(dialog, 15);
        if (message == WM_SHOWWINDOW && wParam)
            everShown = true;
        return FALSE;
    });
    EXPECT_EQ(result, 15);
    EXPECT_FALSE(everShown);
}

TEST_F(DialogFixture, MessagesPostedFromInitDialogRunInTheLoop)
{
    INT_PTR result = Run(TemplateBuilder(WS_POPUP | WS_CAPTION, 60, 30), nullptr, [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) {
            // The message is queued during creation and dispatched once the modal loop runs; its
            // wParam 42 goes to EndDialog and comes back as the result.
            PostMessageW(dialog, WM_USER + 1, 42, 0);
            return TRUE;
        }
        if (message == WM_USER + 1) {
            EndDialog(dialog, static_cast<INT_PTR>(wParam));
            return TRUE;
        }
        return FALSE;
    });
    EXPECT_EQ(result, 42);
}

TEST_F(DialogFixture, TheOwnerIsDisabledOnlyIfItWasEnabledAndNestedDialogsGiveBackWhatTheyTook)
{
    HWND main = uitest::Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, RECT{0, 0, 400, 300}, u"Main");
    static HWND outer;
    static HWND mainWindow;
    // Statics for the captureless step lambdas; innerBytes also has to stay alive while the inner
    // dialog runs.
    static std::vector<BYTE> innerBytes;
    mainWindow = main;
    innerBytes = TemplateBuilder(wizardStyle, 40, 20, u"Inner").Bytes();
    TestDriver::QueueModalStep([](HWND modal) {
        outer = modal;
        EXPECT_FALSE(IsWindowEnabled(mainWindow));
        // The inner dialog runs its own loop inside this step.
        INT_PTR inner = platform::ui::DialogBoxFromTemplate(nullptr, innerBytes.data(), innerBytes.size(), modal, RecordingProc, 0);
        EXPECT_EQ(inner, 7);
        EXPECT_TRUE(IsWindowEnabled(modal));
        EXPECT_FALSE(IsWindowEnabled(mainWindow));
        EndDialog(modal, 15);
    });
    TestDriver::QueueModalStep([](HWND modal) {
        EXPECT_NE(modal, outer);
        EXPECT_FALSE(IsWindowEnabled(outer));
        EXPECT_EQ(GetWindow(modal, GW_OWNER), outer);
        EndDialog(modal, 7);
    });
    // The outer dialog returns 15, and its owner main is enabled again.
    EXPECT_EQ(Run(TemplateBuilder(wizardStyle, 60, 30, u"Outer"), main, RecordingProc), 15);
    EXPECT_TRUE(IsWindowEnabled(main));

    // The owner is disabled before the dialog initialises, and enabled again when the dialog
    // ends there.
    static bool enabledAtInit;
    auto endsAtInit = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message != WM_INITDIALOG)
            return FALSE;
        // Read during WM_INITDIALOG, so a false value shows that the owner was disabled before
        // initialisation.
        enabledAtInit = IsWindowEnabled(mainWindow);
        EndDialog(dialog, 3);
        return TRUE;
    };
    enabledAtInit = true;
    EXPECT_EQ(Run(TemplateBuilder(wizardStyle, 60, 30), main, endsAtInit), 3);
    EXPECT_FALSE(enabledAtInit);
    EXPECT_TRUE(IsWindowEnabled(main));

    // An owner disabled by someone else stays disabled.
    EnableWindow(main, FALSE);
    TestDriver::QueueModalStep([](HWND modal) { EndDialog(modal, 1); });
    EXPECT_EQ(Run(TemplateBuilder(wizardStyle, 60, 30), main, RecordingProc), 1);
    EXPECT_FALSE(IsWindowEnabled(main));
}

TEST_F(DialogFixture, AWorkersSendIsServedWhileTheDialogRuns)
{
    // Atomics, because the worker thread writes answer and the test thread reads both after the
    // dialog ends; statics, for the captureless lambdas.
    static std::atomic<DWORD> servedOn{0};
    static std::atomic<LRESULT> answer{0};
    static HWND view;
    view = uitest::Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, RECT{0, 0, 300, 200}, u"View",
        [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message != WM_COMMAND)
                return std::nullopt;
            servedOn = GetCurrentThreadId();
            return 115;
        });
    static HWND dialog;
    INT_PTR result = Run(TemplateBuilder(wizardStyle, 60, 30), view, [](HWND hwnd, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_USER + 3) {
            EndDialog(hwnd, IDOK);
            return TRUE;
        }
        if (message != WM_INITDIALOG)
            return FALSE;
        dialog = hwnd;
        // The worker asks the view a question and, once answered, closes the dialog.
        HANDLE worker = CreateThread(nullptr, 0, [](LPVOID) -> DWORD {
            answer = SendMessageW(view, WM_COMMAND, 115, 0);
            PostMessageW(dialog, WM_USER + 3, 0, 0);
            return 0;
        }, nullptr, 0, nullptr);
        // The handle is closed at once; the thread keeps running.
        CloseHandle(worker);
        return TRUE;
    });
    EXPECT_EQ(result, IDOK);
    // The send is served on the test thread, not on the worker.
    EXPECT_EQ(servedOn.load(), GetCurrentThreadId());
    EXPECT_EQ(answer.load(), 115);
}

// ---- sizing ----

TEST_F(DialogFixture, WmSizingEditsTheRectangleTheDragApplies)
{
    // A dialog that cannot become smaller than its template: a drag of the top-left corner
    // inward moves the top and left edges back and leaves the bottom-right corner in place.
    static SIZE minimum;
    HWND dialog = Create(TemplateBuilder(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, 160, 80, u"Resizable").At(20, 20), nullptr,
        [](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
            if (message == WM_INITDIALOG) {
                // The minimum is the window's full size as created, measured at WM_INITDIALOG.
                RECT r;
                GetWindowRect(dialog, &r);
                minimum = SIZE{r.right - r.left, r.bottom - r.top};
                return TRUE;
            }
            if (message != WM_SIZING)
                return FALSE;
            auto* r = reinterpret_cast<RECT*>(lParam);
            // When a drag would make the window narrower than the minimum, the dragged edge is put
            // back: the left edge for left-side drags, otherwise the right one, and likewise for
            // top and bottom. For example, dragging the top-left corner 100 pixels inward leaves
            // left at right minus the minimum width, which is where it started.
            if (r->right - r->left < minimum.cx) {
                if (wParam == WMSZ_LEFT || wParam == WMSZ_TOPLEFT || wParam == WMSZ_BOTTOMLEFT)
                    r->left = r->right - minimum.cx;
                else
                    r->right = r->left + minimum.cx;
            }
            if (r->bottom - r->top < minimum.cy) {
                if (wParam == WMSZ_TOP || wParam == WMSZ_TOPLEFT || wParam == WMSZ_TOPRIGHT)
                    r->top = r->bottom - minimum.cy;
                else
                    r->bottom = r->top + minimum.cy;
            }
            return TRUE;
        });
    ASSERT_TRUE(dialog);
    // Pumped so that the dialog has settled before its rectangle is measured.
    TestDriver::PumpUntilIdle();
    RECT before = TestDriver::ScreenRect(dialog);
    struct Case {
        POINT from;
        POINT by;
    } cases[] = {
        {{before.left + 1, before.top + 1}, {100, 50}}, // top-left corner inward
        {{before.right - 2, before.bottom - 2}, {-80, -30}}, // bottom-right corner inward
    };
    for (const auto& c : cases) {
        TestDriver::Drag(c.from, POINT{c.from.x + c.by.x, c.from.y + c.by.y});
        TestDriver::PumpUntilIdle();
        RECT after = TestDriver::ScreenRect(dialog);
        EXPECT_EQ(after.right - after.left, minimum.cx);
        EXPECT_EQ(after.bottom - after.top, minimum.cy);
        EXPECT_EQ(after.right, before.right);
        EXPECT_EQ(after.bottom, before.bottom);
        // Both inward drags end at the starting rectangle, because the procedure pushes the
        // dragged edges back to the minimum size.
        EXPECT_EQ(after.left, before.left);
    }
    // Outward the drag applies unchanged (from the right edge, away from the last press, so the
    // fixed clock does not make it a double click).
    int middle = (before.top + before.bottom) / 2;
    // From right - 2 to right + 38 the window grows by exactly 40 pixels.
    TestDriver::Drag(POINT{before.right - 2, middle}, POINT{before.right + 38, middle});
    TestDriver::PumpUntilIdle();
    RECT grown = TestDriver::ScreenRect(dialog);
    EXPECT_EQ(grown.right - grown.left, minimum.cx + 40);
    EXPECT_EQ(grown.bottom - grown.top, minimum.cy);
}

// ---- how dialogs look ----

TEST_F(DialogFixture, Snapshots)
{
    HWND owner = uitest::Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, RECT{0, 0, 640, 480}, u"Brimvale Backup Pro");
    HWND chooser = Create(TemplateBuilder(WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME | DS_CENTER, 392, 116, u"Select task type")
                              .Control(GroupBox, u"Task type", 1101, 0, 7, 7, 250, 60)
                              .Control(RadioButton, u"&Backup task", 1025, WS_TABSTOP | WS_GROUP, 14, 19, 200, 10)
                              .Control(RadioButton, u"&Restore from a previous backup session", 1026, 0, 14, 33, 200, 10)
                              .Control(RadioButton, u"&Synchronize folders task", 1027, 0, 14, 47, 200, 10)
                              .Control(Label, u"You can back up your data on a local or external drive.", 1102, WS_GROUP, 7, 75, 300, 10)
                              .Control(CheckBox, u"&Mail notifications", 1030, WS_TABSTOP, 7, 90, 100, 10)
                              .Control(DefPushButton, u"Next", IDOK, WS_TABSTOP | WS_GROUP, 281, 95, 50, 14)
                              .Control(PushButton, u"Cancel", IDCANCEL, WS_TABSTOP, 335, 95, 50, 14),
        owner);
    ASSERT_TRUE(chooser);
    // The states are set before the first snapshot so that it shows them.
    CheckRadioButton(chooser, 1025, 1027, 1025);
    CheckDlgButton(chooser, 1030, BST_CHECKED);
    TestDriver::PumpUntilIdle();
    Snapshot(chooser, "dialog-chooser-initial");
    // Tab to Cancel: the default frame moves from Next to Cancel.
    SetFocus(GetDlgItem(chooser, 1030));
    // From 1030, Tab goes to Next (IDOK) and then to Cancel.
    PressKey(chooser, VK_TAB);
    PressKey(chooser, VK_TAB);
    ASSERT_EQ(FocusId(), IDCANCEL);
    PumpDialog(chooser);
    Snapshot(chooser, "dialog-chooser-cancel-focused");
    DestroyWindow(chooser);

    HWND settings = Create(TemplateBuilder(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, 300, 150, u"Task settings").At(10, 10)
                               .Control(Edit, u"My backup", 1012, WS_TABSTOP, 7, 7, 120, 12)
                               .Item(u"DlgTestContainer", u"", 1083, WS_CHILD | WS_VISIBLE, 7, 24, 286, 100)
                               .Control(PushButton, u"&Save", 4, WS_TABSTOP | WS_GROUP, 189, 130, 50, 14)
                               .Control(PushButton, u"Cancel", IDCANCEL, WS_TABSTOP, 243, 130, 50, 14),
        owner);
    HWND page = Create(TemplateBuilder(WS_CHILD | WS_VISIBLE | DS_CONTROL, 280, 90)
                           .Control(Label, u"&Folder:", 2000, 0, 5, 7, 40, 8)
                           .Control(Edit, u"C:\\Backups", 2001, WS_TABSTOP, 50, 5, 150, 12)
                           .Control(CheckBox, u"&Empty the folder first", 2002, WS_TABSTOP, 5, 25, 120, 10),
        GetDlgItem(settings, 1083));
    ASSERT_TRUE(page);
    // Moves the page 3 pixels right and down inside its container.
    SetWindowPos(page, nullptr, 3, 3, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetFocus(GetDlgItem(settings, 1012));
    // Tab goes from 1012 to the page's 2001 and then to 2002.
    PressKey(settings, VK_TAB);
    PressKey(settings, VK_TAB);
    ASSERT_EQ(FocusId(), 2002);
    PumpDialog(settings);
    Snapshot(settings, "dialog-settings-page-focused");
}

TEST_F(DialogFixture, ResourceDialogsComeFromTheirModule)
{
    TestDriver::QueueModalStep([](HWND modal) {
        EXPECT_EQ(TestDriver::Text(modal), u"New task");
        // These are the same pixels as the 496 by 165 page and the 50-unit button at 436 units in
        // the units test.
        EXPECT_EQ(ClientOf(modal).right, 744);
        EXPECT_EQ(ClientOf(modal).bottom, 268);
        RECT next = ChildRect(GetDlgItem(modal, 1002));
        EXPECT_EQ(next.left, 654);
        EXPECT_EQ(next.right - next.left, 75);
        EXPECT_EQ(GetFocus(), GetDlgItem(modal, 1012));
        EndDialog(modal, 15);
    });
    EXPECT_EQ(DialogBoxParamW(TestDialogs(), MAKEINTRESOURCEW(130), nullptr, RecordingProc, 0), 15);
    // A missing id makes DialogBoxParamW return -1, and a missing name makes CreateDialogParamW
    // return null.
    EXPECT_EQ(DialogBoxParamW(TestDialogs(), MAKEINTRESOURCEW(131), nullptr, RecordingProc, 0), -1);
    EXPECT_EQ(CreateDialogParamW(TestDialogs(), u"NOSUCHDIALOG", nullptr, RecordingProc, 0), nullptr);
}

TEST_F(DialogFixture, ATemplatesMenuBarIsLoadedAndTheClientKeepsItsSize)
{
    // Menus by name come from the module's RT_MENU resources here.
    platform::ui::MenuResourceSource source;
    // Looks up an RT_MENU resource of that name in the module and hands out its locked bytes; it
    // gives false when the resource is not found or cannot be locked.
    source.find = [](HINSTANCE instance, LPCWSTR name, const void** bytes, std::size_t* size) {
        HRSRC found = FindResourceW(instance, name, RT_MENU);
        if (!found)
            return false;
        *bytes = LockResource(LoadResource(instance, found));
        *size = SizeofResource(instance, found);
        return *bytes != nullptr;
    };
    platform::ui::SetMenuResourceSource(source);
    HWND dialog = CreateDialogParamW(TestDialogs(), MAKEINTRESOURCEW(140), nullptr, RecordingProc, 0);
    ASSERT_TRUE(dialog);
    HMENU menu = GetMenu(dialog);
    ASSERT_TRUE(menu);
    EXPECT_EQ(GetMenuItemCount(menu), 1);
    // The menu bar is added to the window and not taken out of the client area, which keeps the
    // template's size.
    EXPECT_EQ(ClientOf(dialog).right, 150);
    EXPECT_EQ(ClientOf(dialog).bottom, 81);
    // A menu that is not there makes no dialog.
    EXPECT_EQ(CreateDialogParamW(TestDialogs(), MAKEINTRESOURCEW(142), nullptr, RecordingProc, 0), nullptr);
    // An empty source is restored so that later tests do not use this one.
    platform::ui::SetMenuResourceSource({});
}
