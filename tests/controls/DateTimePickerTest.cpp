/*
 * Tests a time-format date and time picker: setting and reading its time, stepping and typing into
 * its hour, minute and marker fields, clicks on its laid-out segments and its up-down arrows, its
 * painted look, and a long random run of input. MakePicker builds each picker on a host from
 * MakeHost with a small font and a known start time, and Get reads the time back while expecting
 * GDT_VALID. Shown formats a time without seconds under the user's default locale, and every
 * expected string such as "9:05 AM" is compared with that text. The expectations therefore assume
 * a 12-hour format with an AM/PM marker. Key tests collect DTN_DATETIMECHANGE notifications
 * through the host's notify callback and destroy the hosts after each case.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/base/LocaleFormats.h"
#include "platform/base/Utf.h"
#include "platform/controls/ControlClass.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/display/TestDriver.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Input.h"
#include "tests/controls/ControlsTestSupport.h"

using namespace controlstest;
using platform::ui::TestDriver;

namespace {

using DateTimePicker = ControlTest;

// Builds a time from its parts; the fields not given, such as wDayOfWeek and wMilliseconds, stay
// zero from the value initialisation, and seconds default to 0.
SYSTEMTIME At(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second = 0)
{
    SYSTEMTIME t{};
    t.wYear = year;
    t.wMonth = month;
    t.wDay = day;
    t.wHour = hour;
    t.wMinute = minute;
    t.wSecond = second;
    return t;
}

// TIME_NOSECONDS leaves only hour, minute and marker to compare; the UTF-16 result is turned into
// UTF-8 so it can be compared with the narrow literals in the tables.
std::string Shown(const SYSTEMTIME& t)
{
    WCHAR buffer[32];
    GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &t, nullptr, buffer, 32);
    return platform::ToUtf8(buffer);
}

// Ties a picker window to the host that receives its notifications.
struct Picker {
    Host* host;
    HWND hwnd;
    std::vector<NMDATETIMECHANGE> changes;
};

// DTS_TIMEFORMAT is always set and style only adds to it, as DTS_SHOWNONE does in
// ShowNoneKeepsNoTime; the start time must be accepted, so every test begins from a time it knows.
Picker MakePicker(const SYSTEMTIME& start, DWORD style = 0)
{
    Picker picker{&MakeHost(), nullptr, {}};
    picker.hwnd = MakeControl(*picker.host, DATETIMEPICK_CLASSW, DTS_TIMEFORMAT | style, {10, 10, 130, 31});
    // A negative height asks GDI for that character height rather than that cell height.
    HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"MS Sans Serif");
    SendMessageW(picker.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_TRUE(SendMessageW(picker.hwnd, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&start)));
    return picker;
}

// A picker that holds no time fails the expectation here and returns the zeroed time, so a test of
// GDT_NONE reads the time itself.
SYSTEMTIME Get(HWND picker)
{
    SYSTEMTIME t{};
    EXPECT_EQ(SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t)), static_cast<LRESULT>(GDT_VALID));
    return t;
}

TEST_F(DateTimePicker, SetAndGetTakeOnlyValidTimes)
{
    Picker p = MakePicker(At(2026, 1, 15, 9, 5));
    // Rejected sets leave the stored time alone, so shownAfter stays at the first case's "2:30 PM"
    // until midnight is accepted. Midnight shows as "12:00 AM".
    struct Case {
        const char* what;
        WPARAM flag;
        SYSTEMTIME time;
        bool nullTime;
        BOOL result;
        const char* shownAfter;
    } cases[] = {
        {"a valid time", GDT_VALID, At(2026, 3, 1, 14, 30), false, TRUE, "2:30 PM"},
        {"hour 24", GDT_VALID, At(2026, 3, 1, 24, 0), false, FALSE, "2:30 PM"},
        {"minute 60", GDT_VALID, At(2026, 3, 1, 10, 60), false, FALSE, "2:30 PM"},
        {"February 30", GDT_VALID, At(2026, 2, 30, 10, 0), false, FALSE, "2:30 PM"},
        {"month 0", GDT_VALID, At(2026, 0, 1, 10, 0), false, FALSE, "2:30 PM"},
        {"no record", GDT_VALID, {}, true, FALSE, "2:30 PM"},
        {"no time without DTS_SHOWNONE", GDT_NONE, {}, true, FALSE, "2:30 PM"},
        {"an unknown flag", 7, At(2026, 3, 1, 8, 0), false, FALSE, "2:30 PM"},
        {"midnight", GDT_VALID, At(2026, 3, 1, 0, 0), false, TRUE, "12:00 AM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null time passes 0 in place of the record's address.
        LPARAM record = c.nullTime ? 0 : reinterpret_cast<LPARAM>(&c.time);
        EXPECT_EQ(SendMessageW(p.hwnd, DTM_SETSYSTEMTIME, c.flag, record), c.result);
        EXPECT_EQ(Shown(Get(p.hwnd)), c.shownAfter);
    }
    EXPECT_EQ(Get(p.hwnd).wDay, 1); // the date comes back as it was set
    // A null buffer gives GDT_ERROR; the cast through int makes the negative value compare as a
    // signed LRESULT.
    EXPECT_EQ(SendMessageW(p.hwnd, DTM_GETSYSTEMTIME, 0, 0), static_cast<LRESULT>(static_cast<int>(GDT_ERROR)));
    EXPECT_TRUE(p.host->notifyCodes.empty()); // the program's own settings are not told
}

TEST_F(DateTimePicker, ShowNoneKeepsNoTime)
{
    Picker p = MakePicker(At(2026, 1, 15, 9, 5), DTS_SHOWNONE);
    // With DTS_SHOWNONE, GDT_NONE and no record is accepted.
    EXPECT_TRUE(SendMessageW(p.hwnd, DTM_SETSYSTEMTIME, GDT_NONE, 0));
    SYSTEMTIME t{};
    // Get is not used because it expects GDT_VALID.
    EXPECT_EQ(SendMessageW(p.hwnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t)), static_cast<LRESULT>(GDT_NONE));
    SYSTEMTIME again = At(2026, 1, 15, 7, 0);
    // A valid time set afterwards replaces the empty state.
    EXPECT_TRUE(SendMessageW(p.hwnd, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&again)));
    EXPECT_EQ(Shown(Get(p.hwnd)), "7:00 AM");
}

// Each row gets a fresh picker at start, feeds keys in order, and checks the shown time and how
// many DTN_DATETIMECHANGE notifications were sent.
struct KeyCase {
    const char* what;
    SYSTEMTIME start;
    std::vector<int> keys;  // virtual keys, or characters given as negative numbers
    const char* shown;
    int changes;            // DTN_DATETIMECHANGE sent
};

TEST_F(DateTimePicker, KeysSelectAndSetTheFields)
{
    SYSTEMTIME morning = At(2026, 1, 15, 9, 5), evening = At(2026, 1, 15, 21, 5);
    // The hour field is selected first. Worked rows: minutes from 05 stepped down six times go 04,
    // 03, 02, 01, 00, 59 with the hour untouched, six changes; for "a second digit past the
    // field", 5 gives 05 with no change, 9 makes 59, and 7 starts over as 07, two changes; evening
    // 21:05 typed 1 then 2 gives 1 PM then 12 PM; after 1, Right then Left drops the waiting
    // digit, so 2 gives 2:05 rather than 12.
    const KeyCase cases[] = {
        {"Up raises the hour", morning, {VK_UP}, "10:05 AM", 1},
        {"Down lowers it", morning, {VK_DOWN, VK_DOWN}, "7:05 AM", 2},
        {"the hour runs on into the afternoon", At(2026, 1, 15, 11, 0), {VK_UP}, "12:00 PM", 1},
        {"Right selects the minutes", morning, {VK_RIGHT, VK_UP}, "9:06 AM", 1},
        {"minutes wrap without carrying", morning, {VK_RIGHT, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}, "9:59 AM", 6},
        {"the marker flips morning and afternoon", morning, {VK_RIGHT, VK_RIGHT, VK_UP}, "9:05 PM", 1},
        {"Left from the hour comes round to the marker", evening, {VK_LEFT, VK_DOWN}, "9:05 AM", 1},
        {"Right past the marker comes round to the hour", morning, {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_UP}, "10:05 AM", 1},
        {"P sets the afternoon", morning, {VK_RIGHT, VK_RIGHT, -'p'}, "9:05 PM", 1},
        {"A in the morning changes nothing", morning, {VK_RIGHT, VK_RIGHT, -'A'}, "9:05 AM", 0},
        {"two digits make the hour", morning, {-'1', -'1'}, "11:05 AM", 2},
        {"an hour keeps its half of the day", evening, {-'1', -'2'}, "12:05 PM", 2},
        {"a digit that cannot start two stands alone", morning, {-'3', -'4'}, "4:05 AM", 2},
        {"a lone 0 waits for its hour", morning, {-'0'}, "9:05 AM", 0},
        {"0 then 7 makes seven", morning, {-'0', -'7'}, "7:05 AM", 1},
        {"minutes from digits", morning, {VK_RIGHT, -'4', -'5'}, "9:45 AM", 2},
        {"a second digit past the field starts again", morning, {VK_RIGHT, -'5', -'9', -'7'}, "9:07 AM", 2}, // 05 is no change
        {"digits mean nothing to the marker", morning, {VK_RIGHT, VK_RIGHT, -'1'}, "9:05 AM", 0},
        {"moving on forgets a waiting digit", morning, {-'1', VK_RIGHT, VK_LEFT, -'2'}, "2:05 AM", 2},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its own picker and the hosts are destroyed at the end of the loop, so
        // no case sees another's state or notifications.
        Picker p = MakePicker(c.start);
        std::vector<NMDATETIMECHANGE> changes;
        // NMHDR is the first member of NMDATETIMECHANGE, so the cast reaches the whole record,
        // which is copied into changes.
        p.host->notify = [&](NMHDR& header) -> LRESULT {
            if (header.code == DTN_DATETIMECHANGE)
                changes.push_back(reinterpret_cast<NMDATETIMECHANGE&>(header));
            return 0;
        };
        // Keyboard input from the driver goes to the focused window.
        SetFocus(p.hwnd);
        for (int key : c.keys) {
            // Negative entries are characters typed as text; the rest are virtual keys. Pumping
            // after each one lets it be handled before the next arrives.
            if (key < 0)
                TestDriver::TypeText(std::u16string(1, static_cast<char16_t>(-key)));
            else
                TestDriver::PressKey(key);
            TestDriver::PumpUntilIdle();
        }
        SYSTEMTIME now = Get(p.hwnd);
        EXPECT_EQ(Shown(now), c.shown);
        // The day staying 15 shows that no key carried into the date.
        EXPECT_EQ(now.wDay, 15);
        // ASSERT stops the case here so back() below is only reached with the expected count.
        ASSERT_EQ(static_cast<int>(changes.size()), c.changes);
        if (!changes.empty()) {
            // The last notification must carry the time now shown and name the picker as its
            // sender.
            EXPECT_EQ(changes.back().dwFlags, GDT_VALID);
            EXPECT_EQ(Shown(changes.back().st), c.shown);
            EXPECT_EQ(changes.back().nmhdr.hwndFrom, p.hwnd);
        }
        DestroyHosts();
    }
}

TEST_F(DateTimePicker, AClickSelectsTheFieldUnderIt)
{
    Picker p = MakePicker(At(2026, 1, 15, 9, 5));
    // The layout is computed from the picker's own state, so its rectangles match what was
    // painted.
    auto segments = platform::ui::LayoutPicker(p.hwnd, *platform::ui::ControlState<platform::ui::DateTimePickerState>(p.hwnd));
    ASSERT_EQ(segments.size(), 5u); // hour, ":", minutes, " ", marker
    EXPECT_EQ(segments[2].field, platform::ui::TimeField::Minute);
    EXPECT_EQ(segments[2].text, u"05");
    const RECT& minutes = segments[2].rect;
    // A point 2 pixels inside the minutes' left edge, halfway down, is turned into screen
    // coordinates for the driver.
    TestDriver::Click(TestDriver::ScreenPoint(p.hwnd, {minutes.left + 2, (minutes.top + minutes.bottom) / 2}));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(GetFocus(), p.hwnd);
    // Up now steps the minutes 05 to 06, showing the click selected them.
    TestDriver::PressKey(VK_UP);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Shown(Get(p.hwnd)), "9:06 AM");
    const RECT& marker = segments[4].rect;
    // A click near the marker's right edge selects the marker, and Up flips 9:06 AM to PM.
    TestDriver::Click(TestDriver::ScreenPoint(p.hwnd, {marker.right - 1, (marker.top + marker.bottom) / 2}));
    TestDriver::PressKey(VK_UP);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Shown(Get(p.hwnd)), "9:06 PM");
}

TEST_F(DateTimePicker, ItsArrowsStepTheSelectedField)
{
    Picker p = MakePicker(At(2026, 1, 15, 9, 5));
    // The arrows are found as an up-down child of the picker.
    HWND arrows = FindWindowExW(p.hwnd, nullptr, UPDOWN_CLASSW, nullptr);
    ASSERT_TRUE(arrows); // DTS_TIMEFORMAT includes DTS_UPDOWN
    RECT a = TestDriver::ScreenRect(arrows);
    RECT picker = TestDriver::ScreenRect(p.hwnd);
    EXPECT_EQ(a.right, picker.right - 2); // inside the sunken edge, at the right
    SetFocus(p.hwnd);
    // Right selects the minutes, so the arrows step them.
    TestDriver::PressKey(VK_RIGHT);
    // Points 2 pixels inside the top and bottom edges hit the up and down halves.
    POINT up{(a.left + a.right) / 2, a.top + 2}, down{(a.left + a.right) / 2, a.bottom - 2};
    // Three ups and one down take the minutes 05 to 08 and back to 07.
    for (POINT point : {up, up, up, down}) {
        TestDriver::Click(point);
        TestDriver::PumpUntilIdle();
    }
    EXPECT_EQ(Shown(Get(p.hwnd)), "9:07 AM");
    // Clicking the arrows leaves the focus with the picker.
    EXPECT_EQ(GetFocus(), p.hwnd);
}

TEST_F(DateTimePicker, LooksLikeASunkenEdit)
{
    Picker p = MakePicker(At(2026, 1, 15, 9, 5));
    SetFocus(p.hwnd);
    Snapshot(p.host->hwnd, "picker-focused");
    // The outer client pixel is the shadow colour of the sunken edge; (3,3) is inside it on the
    // window background.
    EXPECT_EQ(ClientPixel(p.hwnd, 0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ClientPixel(p.hwnd, 3, 3), GetSysColor(COLOR_WINDOW));
    auto segments = platform::ui::LayoutPicker(p.hwnd, *platform::ui::ControlState<platform::ui::DateTimePickerState>(p.hwnd));
    // While focused, the selected hour segment is painted in the highlight colour from its
    // top-left corner.
    EXPECT_EQ(ClientPixel(p.hwnd, segments[0].rect.left, segments[0].rect.top), GetSysColor(COLOR_HIGHLIGHT));
    // Right moves the selection to the minutes before the focus leaves, and the hour's corner is
    // then back to the window colour.
    TestDriver::PressKey(VK_RIGHT);
    SetFocus(p.host->hwnd);
    Snapshot(p.host->hwnd, "picker-unfocused");
    EXPECT_EQ(ClientPixel(p.hwnd, segments[0].rect.left, segments[0].rect.top), GetSysColor(COLOR_WINDOW));
    EnableWindow(p.hwnd, FALSE);
    Snapshot(p.host->hwnd, "picker-disabled");
    // A disabled picker fills its background with the button face colour.
    EXPECT_EQ(ClientPixel(p.hwnd, 3, 3), GetSysColor(COLOR_BTNFACE));
}

TEST_F(DateTimePicker, AnyRunOfKeysAndClicksKeepsAValidTime)
{
    // The fixed seed makes every run repeat the same 2000 steps.
    std::mt19937 rng(11);
    Picker p = MakePicker(At(2026, 1, 15, 9, 5));
    SetFocus(p.hwnd);
    int told = 0;
    // Each change notification must carry a valid time.
    p.host->notify = [&](NMHDR& header) -> LRESULT {
        if (header.code == DTN_DATETIMECHANGE) {
            ++told;
            EXPECT_TRUE(platform::IsValidSystemTime(reinterpret_cast<NMDATETIMECHANGE&>(header).st));
        }
        return 0;
    };
    const int keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END};
    for (int step = 0; step < 2000; ++step) {
        // Each step is one of four kinds: a navigation key, a digit character, a character from
        // the marker letters, an unrelated letter and a space, or a left-button press at a point
        // in a 140 by 25 range of client coordinates.
        switch (rng() % 4) {
        case 0: SendMessageW(p.hwnd, WM_KEYDOWN, static_cast<WPARAM>(keys[rng() % 6]), 0); break;
        case 1: SendMessageW(p.hwnd, WM_CHAR, static_cast<WPARAM>(u'0' + rng() % 10), 0); break;
        case 2: SendMessageW(p.hwnd, WM_CHAR, static_cast<WPARAM>(u"aApPx "[rng() % 6]), 0); break;
        default: SendMessageW(p.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rng() % 140, rng() % 25)); break;
        }
        SYSTEMTIME t = Get(p.hwnd);
        // ASSERT stops at the first invalid time and prints it.
        ASSERT_TRUE(platform::IsValidSystemTime(t)) << Shown(t);
        ASSERT_EQ(t.wDay, 15);
    }
    // More than 100 of the 2000 steps must have changed the time, so the run actually exercised
    // the fields.
    EXPECT_GT(told, 100);
}

} // namespace

