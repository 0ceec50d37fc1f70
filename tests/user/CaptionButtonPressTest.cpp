// Caption buttons held with the mouse: drawn pushed while the mouse is over them, normal once it
// leaves, pushed again when it comes back, and acting only on a release over them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/TestDriver.h"
#include "platform/user/Input.h"
#include "platform/user/NonClient.h"
#include "platform/user/Timers.h"
#include "tests/support/CaptionButtonPicture.h"
#include "tests/user/UiTestSupport.h"

using platform::ui::TestDriver;

namespace {

RECT ButtonOnScreen(HWND hwnd, LRESULT hit)
{
    RECT r{};
    // The check is recorded as an expectation, so a missing button fails the test and the caller
    // gets an empty rectangle.
    EXPECT_TRUE(platform::ui::CaptionButtonRect(hwnd, hit, &r));
    return r;
}

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

bool DrawnAs(HWND hwnd, LRESULT hit, UINT state) { return testsupport::CaptionButtonDrawnAs(hwnd, hit, state); }

enum class Path { ReleasedInside, MovedOut, MovedBackIn };

class CaptionButtonPress : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Caption buttons must actually be painted before DrawnAs can compare their pictures.
        platform::ui::InstallDrawing();
        uitest::RegisterTestClasses();
    }

    // A window whose system commands are recorded and not carried out, so each case finds it as it was.
    HWND MakeRecording(DWORD style, HWND parent, RECT rect, DWORD exStyle = 0)
    {
        return uitest::Make(style, parent, rect, u"Caption", [this](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            if (message != WM_SYSCOMMAND)
                return std::nullopt;
            // The low four bits of a WM_SYSCOMMAND wParam are masked off, as the system reserves
            // them, so values compare with SC_CLOSE and the rest. Returning 0 keeps the default
            // handling from closing, minimising or maximising the window.
            commands.push_back(wParam & 0xFFF0);
            return 0;
        }, exStyle);
    }

    // Holds the button down along the path, checking how it is drawn at each step of the loop.
    void Hold(HWND hwnd, LRESULT hit, Path path)
    {
        const POINT inside = Centre(ButtonOnScreen(hwnd, hit));
        RECT window{};
        GetWindowRect(hwnd, &window);
        // 30 pixels below the window's bottom edge, so the pointer is well off every caption
        // button.
        const POINT outside{(window.left + window.right) / 2, window.bottom + 30};
        std::vector<std::string> seen;
        // Pushed is checked before normal. If the button matches neither picture, the step records
        // "neither", which no expected list contains.
        auto look = [&](const char* when) {
            bool pushed = DrawnAs(hwnd, hit, DFCS_PUSHED);
            bool normal = DrawnAs(hwnd, hit, 0);
            seen.push_back(std::string(when) + (pushed ? " pushed" : normal ? " normal" : " neither"));
        };
        // A second press soon after the last would be a double click.
        platform::ui::AdvanceTickCount(GetDoubleClickTime() + 1);
        TestDriver::Press(WM_LBUTTONDOWN, inside);
        // The press enters a modal tracking loop. Each queued step runs inside that loop after the
        // previous move has been handled, and then queues the next step. The lambdas capture
        // locals by reference, which holds because PumpUntilIdle returns only after the loop has
        // ended.
        TestDriver::QueueModalStep([&](HWND) {
            look("held");
            if (path == Path::ReleasedInside) {
                TestDriver::Release(WM_LBUTTONDOWN, inside);
                return;
            }
            TestDriver::MoveMouse(outside);
            TestDriver::QueueModalStep([&](HWND) {
                look("out");
                if (path == Path::MovedOut) {
                    TestDriver::Release(WM_LBUTTONDOWN, outside);
                    return;
                }
                TestDriver::MoveMouse(inside);
                TestDriver::QueueModalStep([&](HWND) {
                    look("back");
                    // The pointer leaves again before the release, so the moved-back-in path also
                    // ends without a command.
                    TestDriver::MoveMouse(outside);
                    TestDriver::Release(WM_LBUTTONDOWN, outside);
                });
            });
        });
        TestDriver::PumpUntilIdle();
        std::vector<std::string> wanted{"held pushed"};
        if (path != Path::ReleasedInside)
            wanted.emplace_back("out normal");
        if (path == Path::MovedBackIn)
            wanted.emplace_back("back pushed");
        EXPECT_EQ(seen, wanted);
        EXPECT_TRUE(DrawnAs(hwnd, hit, 0)) << "normal after the release";
        // Capture must be released when the tracking loop ends, or later mouse input would keep
        // going to this window.
        EXPECT_EQ(GetCapture(), nullptr);
    }

    std::vector<WPARAM> commands;
};

TEST_F(CaptionButtonPress, AHeldButtonIsPushedOnlyUnderTheMouseAndActsOnlyWhenReleasedOverIt)
{
    HWND frame = MakeRecording(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, RECT{40, 40, 360, 240});
    HWND tool = MakeRecording(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE, nullptr, RECT{420, 60, 600, 200},
        WS_EX_TOOLWINDOW);
    HWND parent = uitest::Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, RECT{40, 300, 400, 560});
    HWND child = MakeRecording(WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_VISIBLE,
        parent, RECT{10, 10, 250, 150});
    struct Case {
        const char* name;
        HWND hwnd;
        LRESULT hit;
        WPARAM command;
    } cases[] = {
        {"frame close", frame, HTCLOSE, SC_CLOSE},
        {"frame minimise", frame, HTMINBUTTON, SC_MINIMIZE},
        {"frame maximise", frame, HTMAXBUTTON, SC_MAXIMIZE},
        {"tool window close", tool, HTCLOSE, SC_CLOSE},
        {"child close", child, HTCLOSE, SC_CLOSE},
        {"child maximise", child, HTMAXBUTTON, SC_MAXIMIZE},
    };
    for (const Case& c : cases) {
        for (Path path : {Path::ReleasedInside, Path::MovedOut, Path::MovedBackIn}) {
            SCOPED_TRACE(std::string(c.name) + (path == Path::ReleasedInside ? ", released inside"
                                                    : path == Path::MovedOut ? ", moved out"
                                                                             : ", moved back in and out"));
            // Bringing each window to the top keeps the other test windows from covering the
            // button that is about to be pressed.
            SetWindowPos(c.hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            TestDriver::PumpUntilIdle();
            ASSERT_TRUE(DrawnAs(c.hwnd, c.hit, 0)) << "normal before the press";
            commands.clear();
            Hold(c.hwnd, c.hit, path);
            // Only a release over the button sends its command; both paths that end outside send
            // nothing.
            EXPECT_EQ(commands, path == Path::ReleasedInside ? std::vector<WPARAM>{c.command} : std::vector<WPARAM>{});
        }
    }
    // The child goes with its parent, so it is not destroyed separately.
    DestroyWindow(parent);
    DestroyWindow(tool);
    DestroyWindow(frame);
}

TEST_F(CaptionButtonPress, AGreyedBoxNeitherPushesNorActs)
{
    // The window has a minimise box but no maximise box, so the maximise button is drawn greyed
    // beside it.
    HWND frame = MakeRecording(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, nullptr, RECT{40, 40, 360, 240});
    TestDriver::PumpUntilIdle();
    ASSERT_TRUE(DrawnAs(frame, HTMAXBUTTON, DFCS_INACTIVE));
    const POINT inside = Centre(ButtonOnScreen(frame, HTMAXBUTTON));
    bool stillGrey = false;
    // There is no queued modal step here. The state is checked between a plain press and release,
    // so the greyed button must not enter a pushed tracking loop at all.
    TestDriver::Press(WM_LBUTTONDOWN, inside);
    TestDriver::PumpUntilIdle();
    stillGrey = DrawnAs(frame, HTMAXBUTTON, DFCS_INACTIVE);
    TestDriver::Release(WM_LBUTTONDOWN, inside);
    TestDriver::PumpUntilIdle();
    EXPECT_TRUE(stillGrey);
    EXPECT_TRUE(commands.empty());
    EXPECT_FALSE(IsZoomed(frame));
    DestroyWindow(frame);
}

} // namespace
