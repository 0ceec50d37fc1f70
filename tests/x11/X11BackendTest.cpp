/*
 * Tests the program's X11 backend against a virtual X server. The program drives its windows
 * through the Win32-style API, while a second connection, peer_, acts as the other clients: it
 * reads the window's pixels and title, sends synthetic button and key events, owns or requests the
 * clipboard selection, and acts as a system tray. TestProc stores clicks, typed characters and
 * tray callbacks in globals, and tests poll these through Until, which pumps the program's
 * messages for at most 5000 ms. X11Backend tests skip when Xvfb does not start. The X11Screen test
 * starts its own display at a chosen size and then checks the offscreen screen once the backend
 * has stopped.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <csignal>
#include <fcntl.h>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/GlobalMemory.h"
#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "platform/display/x11/X11Backend.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibSurface.h"
#include "platform/gdi/ImageLoading.h"
#include "platform/gdi/PngFiles.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/SystemFonts.h"
#include "platform/user/Clipboard.h"
#include "platform/user/Snapshot.h"
#include "platform/user/TrayIcon.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "tests/support/SnapshotPath.h"
#include "tests/support/VirtualDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

using platform::ui::TestDriver;

namespace {

using testsupport::VirtualDisplay;

LRESULT TestProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Reset by the click test before it sends its events, then polled until it reaches exactly one.
std::atomic<int> clicks{0};
std::atomic<UINT> trayEvent{0};
POINT trayCursor{}; // where the cursor was when the tray's message came
std::u16string typed; // read and written on the test's thread only

LRESULT TestProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        // A 40x20 blue block at (5,5) gives the window content besides its background, so the
        // pixel comparison checks real drawing.
        RECT r{5, 5, 45, 25};
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(dc, &r, blue);
        DeleteObject(blue);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        // Only the press is counted, so one press and one release give exactly 1.
        ++clicks;
        return 0;
    case WM_CHAR:
        // Each WM_CHAR carries one UTF-16 unit in wParam.
        typed += static_cast<char16_t>(wParam);
        return 0;
    // The callback message TrayData registers; lParam holds the mouse message, and the cursor is
    // read on arrival so the test can check where a menu would open.
    case WM_USER + 3:
        GetCursorPos(&trayCursor);
        trayEvent = static_cast<UINT>(lParam);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

HWND MakeWindow()
{
    // The static lambda registers the class once per process; later calls reuse its result, and
    // the EXPECT fails on every call if registration failed.
    static bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = TestProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = u"X11TestWindow";
        return RegisterClassExW(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    // The outer origin 60,50 is what the click and overlay tests subtract from screen points to
    // get window coordinates.
    return CreateWindowExW(0, u"X11TestWindow", u"Brimvale under X", WS_OVERLAPPEDWINDOW, 60, 50, 300, 200, nullptr, nullptr,
        nullptr, nullptr);
}

class X11Backend : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty name means the virtual display did not start, so the test is skipped rather
        // than failed.
        if (display_.Name().empty())
            GTEST_SKIP() << "Xvfb did not start";
        // The backend connects first, and the peer opens a separate connection to the same
        // display.
        ASSERT_TRUE(platform::ui::StartX11Backend(display_.Name().c_str()));
        peer_ = XOpenDisplay(display_.Name().c_str());
        ASSERT_NE(peer_, nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs after a skip, when peer_ is still null.
        if (peer_)
            XCloseDisplay(peer_);
        platform::ui::StopX11Backend();
    }
    // Pumps the program's messages until the condition holds.
    bool Until(const std::function<bool()>& done) { return TestDriver::PumpUntil(done, 5000); }

    VirtualDisplay display_;
    Display* peer_ = nullptr;
};

} // namespace

TEST_F(X11Backend, WindowAppearsAndShowsItsSurface)
{
    HWND hwnd = MakeWindow();
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    TestDriver::PumpUntilIdle();
    // A value of 0 means the window has no X window; the test checks this again after destruction.
    unsigned long xw = platform::ui::X11WindowOf(hwnd);
    ASSERT_NE(xw, 0u);
    XWindowAttributes attributes{};
    // Mapping is asynchronous from the peer's point of view, so the state is polled rather than
    // read once.
    ASSERT_TRUE(Until([&] {
        XGetWindowAttributes(peer_, xw, &attributes);
        return attributes.map_state == IsViewable;
    }));
    EXPECT_EQ(attributes.width, 300);
    EXPECT_EQ(attributes.height, 200);
    auto surface = platform::ui::WindowImage(hwnd);
    ASSERT_TRUE(surface);
    // What the X server shows is the window's surface, pixel for pixel.
    bool same = Until([&] {
        XImage* image = XGetImage(peer_, xw, 0, 0, 300, 200, AllPlanes, ZPixmap);
        if (!image)
            return false;
        bool equal = true;
        for (int y = 0; y < 200 && equal; ++y)
            for (int x = 0; x < 300; ++x)
                if ((XGetPixel(image, x, y) & 0xFFFFFF) != (surface->At(x, y) & 0xFFFFFF)) {
                    equal = false;
                    break;
                }
        XDestroyImage(image);
        return equal;
    });
    EXPECT_TRUE(same);
    // XFetchName allocates the name, and XFree releases it.
    char* name = nullptr;
    XFetchName(peer_, xw, &name);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "Brimvale under X");
    XFree(name);
    SetWindowTextW(hwnd, u"Backup running");
    // A new title reaches the server asynchronously, so the peer polls until it sees the new name.
    EXPECT_TRUE(Until([&] {
        char* now = nullptr;
        XFetchName(peer_, xw, &now);
        bool renamed = now && std::string(now) == "Backup running";
        if (now)
            XFree(now);
        return renamed;
    }));
    // The process id in the name keeps parallel runs apart; only the success of the snapshot is
    // checked before the file is removed.
    auto file = std::filesystem::temp_directory_path() / ("brimvale-x11-" + std::to_string(getpid()) + ".png");
    EXPECT_TRUE(platform::ui::SnapshotWindow(hwnd, file));
    std::filesystem::remove(file);
    DestroyWindow(hwnd);
    EXPECT_EQ(platform::ui::X11WindowOf(hwnd), 0u);
}

TEST_F(X11Backend, AClickReachesTheWindowProcedure)
{
    HWND hwnd = MakeWindow();
    ShowWindow(hwnd, SW_SHOW);
    TestDriver::PumpUntilIdle();
    unsigned long xw = platform::ui::X11WindowOf(hwnd);
    ASSERT_NE(xw, 0u);
    // The client point (20,20) lies inside the blue block; ClientToScreen turns it into the root
    // coordinates the event needs.
    POINT inside{20, 20};
    ClientToScreen(hwnd, &inside);
    clicks = 0;
    // A real click is both a press and a release. Each event is sent with the mask matching its
    // type, so it reaches the clients that selected that event on the window.
    for (int type : {ButtonPress, ButtonRelease}) {
        XEvent e{};
        e.xbutton.type = type;
        e.xbutton.window = xw;
        e.xbutton.root = DefaultRootWindow(peer_);
        e.xbutton.x_root = inside.x;
        e.xbutton.y_root = inside.y;
        // Window-relative position: the screen point minus the window's origin 60,50.
        e.xbutton.x = inside.x - 60;
        e.xbutton.y = inside.y - 50;
        e.xbutton.button = Button1;
        e.xbutton.same_screen = True;
        XSendEvent(peer_, xw, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
    }
    XFlush(peer_);
    // A count of exactly 1 shows the press arrived and the release was not counted as a click.
    EXPECT_TRUE(Until([] { return clicks.load() == 1; }));
    DestroyWindow(hwnd);
}

TEST_F(X11Backend, ClipboardTextIsOfferedAsTheClipboardSelection)
{
    // The em dash makes the conversion from UTF-16 to UTF-8 visible; sizeof includes the
    // terminating null, so the block holds it.
    const char16_t text[] = u"Backup of C:\\Docs — done";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
    std::memcpy(GlobalLock(block), text, sizeof text);
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
    Atom clipboard = XInternAtom(peer_, "CLIPBOARD", False);
    Atom utf8 = XInternAtom(peer_, "UTF8_STRING", False);
    // The peer asks for CLIPBOARD as UTF8_STRING, to be stored in a property on its own 1x1
    // requestor window.
    Atom property = XInternAtom(peer_, "PEER_PROPERTY", False);
    ::Window requestor = XCreateSimpleWindow(peer_, DefaultRootWindow(peer_), 0, 0, 1, 1, 0, 0, 0);
    XConvertSelection(peer_, clipboard, utf8, property, requestor, CurrentTime);
    XFlush(peer_);
    XEvent e{};
    bool got = false;
    // Polls for up to 100 rounds of 20 ms, about 2 seconds, for the SelectionNotify answer.
    for (int i = 0; i < 100 && !got; ++i) {
        while (XPending(peer_)) {
            XNextEvent(peer_, &e);
            if (e.type == SelectionNotify)
                got = true;
        }
        if (!got)
            usleep(20000);
    }
    ASSERT_TRUE(got);
    // A refused conversion reports None as the property, so equality means the program delivered
    // the text.
    ASSERT_EQ(e.xselection.property, property);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    // Passing True deletes the property once it is read; for 8-bit data, items counts bytes.
    XGetWindowProperty(peer_, requestor, property, 0, 4096, True, AnyPropertyType, &type, &format, &items, &after, &data);
    ASSERT_NE(data, nullptr);
    // The em dash arrives as its three UTF-8 bytes, and the terminator is not part of the data.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), items), "Backup of C:\\Docs \xE2\x80\x94 done");
    XFree(data);
}

TEST_F(X11Backend, ClipboardReadsTextAnotherProgramOwns)
{
    Atom clipboard = XInternAtom(peer_, "CLIPBOARD", False);
    Atom utf8 = XInternAtom(peer_, "UTF8_STRING", False);
    ::Window owner = XCreateSimpleWindow(peer_, DefaultRootWindow(peer_), 0, 0, 1, 1, 0, 0, 0);
    // XSync makes sure the server has recorded the peer as owner before the program asks for the
    // clipboard.
    XSetSelectionOwner(peer_, clipboard, owner, CurrentTime);
    XSync(peer_, False);
    std::atomic<bool> serving{true};
    // The other program answers conversion requests while the program asks.
    std::thread server([&] {
        while (serving) {
            while (XPending(peer_)) {
                XEvent e;
                XNextEvent(peer_, &e);
                if (e.type != SelectionRequest)
                    continue;
                XSelectionRequestEvent& r = e.xselectionrequest;
                const char reply[] = "caf\xC3\xA9 list";
                XChangeProperty(peer_, r.requestor, r.property, utf8, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(reply),
                    static_cast<int>(sizeof reply - 1));
                XEvent n{};
                n.xselection.type = SelectionNotify;
                n.xselection.requestor = r.requestor;
                n.xselection.selection = r.selection;
                n.xselection.target = r.target;
                n.xselection.property = r.property;
                n.xselection.time = r.time;
                XSendEvent(peer_, r.requestor, False, NoEventMask, &n);
                XFlush(peer_);
            }
            usleep(5000);
        }
    });
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The read is served through the X selection, so the server thread must already be answering.
    // A null result becomes an empty string, so the EXPECT reports a mismatch instead of crashing.
    auto* read = static_cast<const char16_t*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
    std::u16string text = read ? read : u"";
    CloseClipboard();
    // Clearing the flag after the clipboard is closed lets the thread finish its current pass and
    // leave its loop, so the join returns.
    serving = false;
    server.join();
    EXPECT_EQ(text, u"caf\u00E9 list");
}

namespace {
// The peer plays a system tray: it owns the tray selection and hears the dock requests.
struct PeerTray {
    // Both atoms are interned once; the S0 selection is the tray of screen 0.
    explicit PeerTray(Display* peer) : peer(peer)
    {
        selection = XInternAtom(peer, "_NET_SYSTEM_TRAY_S0", False);
        opcode = XInternAtom(peer, "_NET_SYSTEM_TRAY_OPCODE", False);
    }
    // Takes the selection; announced tells the clients already running, as a tray starting does.
    void Start(bool announced)
    {
        // A 1x1 window stands for the tray manager and owns the selection.
        manager = XCreateSimpleWindow(peer, DefaultRootWindow(peer), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(peer, selection, manager, CurrentTime);
        if (announced) {
            // The MANAGER message on the root window names the selection in l[1] and its new owner
            // in l[2], as a starting tray announces itself.
            XEvent message{};
            message.xclient.type = ClientMessage;
            message.xclient.window = DefaultRootWindow(peer);
            message.xclient.message_type = XInternAtom(peer, "MANAGER", False);
            message.xclient.format = 32;
            message.xclient.data.l[0] = CurrentTime;
            message.xclient.data.l[1] = static_cast<long>(selection);
            message.xclient.data.l[2] = static_cast<long>(manager);
            XSendEvent(peer, DefaultRootWindow(peer), False, StructureNotifyMask, &message);
        }
        XSync(peer, False); // the server knows the tray before the program looks for it
    }
    // The window the program asked to dock, or 0 after a while.
    unsigned long Docked()
    {
        // Polls 100 times with 20 ms pauses, pumping the program's messages between polls so it
        // can send its dock request while the peer waits.
        for (int i = 0; i < 100; ++i) {
            while (XPending(peer)) {
                XEvent e;
                XNextEvent(peer, &e);
                // An opcode message with 0 in l[1] is a dock request, and l[2] holds the window to
                // dock.
                if (e.type == ClientMessage && e.xclient.message_type == opcode && e.xclient.data.l[1] == 0)
                    return static_cast<unsigned long>(e.xclient.data.l[2]);
            }
            platform::ui::TestDriver::PumpUntilIdle();
            usleep(20000);
        }
        return 0;
    }
    Display* peer;
    Atom selection = 0;
    Atom opcode = 0;
    ::Window manager = 0;
};

NOTIFYICONDATAW TrayData(HWND hwnd)
{
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = hwnd;
    // Icon id 1 is the id the tests pass to X11TrayWindowOf.
    data.uID = 1;
    data.uFlags = NIF_MESSAGE | NIF_TIP | NIF_ICON;
    data.uCallbackMessage = WM_USER + 3;
    data.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    // Copies five units: "Idle" and its terminator.
    std::char_traits<char16_t>::copy(data.szTip, u"Idle", 5);
    return data;
}
} // namespace

TEST_F(X11Backend, TrayIconDocksInTheSystemTrayAndReportsClicks)
{
    PeerTray tray(peer_);
    // Here the tray is not announced and already owns its selection when the icon is added, so the
    // program has to find it at add time.
    tray.Start(false);
    HWND hwnd = MakeWindow();
    NOTIFYICONDATAW data = TrayData(hwnd);
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
    unsigned long docked = tray.Docked();
    ASSERT_NE(docked, 0u);
    EXPECT_EQ(docked, platform::ui::X11TrayWindowOf(hwnd, 1));
    // The icon's window opens its menu where the cursor is: at the click on the icon.
    XEvent click{};
    click.xbutton.type = ButtonPress;
    click.xbutton.window = docked;
    // Button3 is the right button, which the callback is expected to report as WM_RBUTTONDOWN.
    click.xbutton.button = Button3;
    // The root position in the event is what GetCursorPos returns in TestProc, so 1000,750 must
    // come back unchanged.
    click.xbutton.x_root = 1000;
    click.xbutton.y_root = 750;
    XSendEvent(peer_, docked, False, ButtonPressMask, &click);
    XFlush(peer_);
    trayEvent = 0;
    EXPECT_TRUE(Until([] { return trayEvent.load() == WM_RBUTTONDOWN; }));
    EXPECT_EQ(trayCursor.x, 1000);
    EXPECT_EQ(trayCursor.y, 750);
    Shell_NotifyIconW(NIM_DELETE, &data);
    // Deleting the icon removes its X window from the backend's records.
    EXPECT_EQ(platform::ui::X11TrayWindowOf(hwnd, 1), 0u);
    DestroyWindow(hwnd);
}

// A tray that starts after the program (a panel started late, or started again) gets the icons
// the program added while none ran.
TEST_F(X11Backend, TrayIconDocksInATrayThatStartsLater)
{
    HWND hwnd = MakeWindow();
    NOTIFYICONDATAW data = TrayData(hwnd);
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
    TestDriver::PumpUntilIdle();
    // With no tray running, the icon has no X window yet.
    EXPECT_EQ(platform::ui::X11TrayWindowOf(hwnd, 1), 0u);
    PeerTray tray(peer_);
    // The announcement is what tells the running program that a tray now exists.
    tray.Start(true);
    unsigned long docked = tray.Docked();
    ASSERT_NE(docked, 0u);
    EXPECT_EQ(docked, platform::ui::X11TrayWindowOf(hwnd, 1));
    Shell_NotifyIconW(NIM_DELETE, &data);
    DestroyWindow(hwnd);
}

TEST_F(X11Backend, KeysBecomeCharactersByTheKeyboardLayout)
{
    HWND hwnd = MakeWindow();
    ShowWindow(hwnd, SW_SHOW);
    SetFocus(hwnd);
    TestDriver::PumpUntilIdle();
    unsigned long xw = platform::ui::X11WindowOf(hwnd);
    ASSERT_NE(xw, 0u);
    typed.clear();
    // Sends a press and a release with the given modifier state; the keycode comes from the
    // server's own keysym mapping.
    auto send = [&](KeySym sym, unsigned state) {
        for (int type : {KeyPress, KeyRelease}) {
            XEvent e{};
            e.xkey.type = type;
            e.xkey.window = xw;
            e.xkey.root = DefaultRootWindow(peer_);
            e.xkey.keycode = XKeysymToKeycode(peer_, sym);
            e.xkey.state = state;
            e.xkey.same_screen = True;
            XSendEvent(peer_, xw, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
        }
    };
    send(XK_a, 0);
    // ShiftMask in the state is what turns b into B through the layout.
    send(XK_b, ShiftMask);
    send(XK_1, 0);
    send(XK_slash, 0); // no virtual key makes this one: it arrives as the character itself
    XFlush(peer_);
    // The count is awaited first, and then the exact text is checked.
    EXPECT_TRUE(Until([] { return typed.size() >= 4; }));
    EXPECT_EQ(typed, u"aB1/");
    DestroyWindow(hwnd);
}

TEST_F(X11Backend, ThePointerTakesTheCursorsPicture)
{
    HWND hwnd = MakeWindow();
    ShowWindow(hwnd, SW_SHOW);
    TestDriver::PumpUntilIdle();
    HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    SetCursor(wait);
    // The X cursor the backend made for the handle; it is nonzero once the handle has been set.
    unsigned long waitCursor = platform::ui::X11CursorOf(wait);
    EXPECT_NE(waitCursor, 0u);
    SetCursor(hand);
    EXPECT_NE(platform::ui::X11CursorOf(hand), 0u);
    EXPECT_NE(platform::ui::X11CursorOf(hand), waitCursor);
    SetCursor(wait);
    // Setting the same handle again gives back the same X cursor, so it is made once and reused.
    EXPECT_EQ(platform::ui::X11CursorOf(wait), waitCursor); // made once
    DestroyWindow(hwnd);
}

namespace {

// Runs xdotool on the virtual display; its exit status, or -1 when it could not run.
int RunXdotool(const std::string& display, std::vector<std::string> args)
{
    // timeout runs first and limits each xdotool run to 10 seconds, so a hung search cannot stall
    // the test.
    args.insert(args.begin(), {"timeout", "10", "xdotool"});
    pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        // Only the child's stdout is silenced; its stderr stays visible.
        int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0)
            dup2(quiet, STDOUT_FILENO);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // _exit rather than exit, so a child whose exec failed does not run the parent's exit
        // handlers. 127 is the usual status for a command that could not run.
        _exit(127);
    }
    int status = 0;
    // A failed fork, a failed wait, or an exit by signal all give -1.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

// A box on the X screen answered as a person would: the pointer over it, then a key or a click.
TEST_F(X11Backend, AMessageBoxTakesItsAnswerFromRealInput)
{
    // The version call checks that both timeout and xdotool can run on this display.
    if (RunXdotool(display_.Name(), {"version"}) != 0)
        GTEST_SKIP() << "xdotool is not installed";
    // The boxes have to be real dialogs that appear on the X screen for the person-like input to
    // reach them.
    platform::ui::UseDialogMessageBoxes();
    struct Case {
        const char* name;
        UINT type;
        const char* key; // null: a click on the button `clicked`
        int clicked;
        int expected;
    } cases[] = {
        {"Return presses the default button", MB_YESNO | MB_ICONQUESTION, "Return", 0, IDYES},
        {"the second button can be the default", MB_YESNO | MB_DEFBUTTON2, "Return", 0, IDNO},
        {"Escape cancels", MB_OKCANCEL | MB_ICONEXCLAMATION, "Escape", 0, IDCANCEL},
        {"a click on No", MB_YESNOCANCEL, nullptr, IDNO, IDNO},
        {"a click on Retry", MB_RETRYCANCEL | MB_ICONHAND, nullptr, IDRETRY, IDRETRY},
    };
    HWND owner = MakeWindow();
    ShowWindow(owner, SW_SHOW);
    TestDriver::PumpUntilIdle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::thread person;
        std::atomic<int> status{-2};
        std::string display = display_.Name();
        // Queued before MessageBoxW; the driver runs it with the box's handle once the box opens.
        // The work moves to a thread so the modal loop keeps pumping while xdotool acts.
        TestDriver::QueueModalStep([&](HWND box) {
            RECT target = TestDriver::ScreenRect(box);
            // Key cases aim at the middle of the box, and click cases at the middle of the button
            // whose control id equals the expected answer.
            if (!c.key)
                target = TestDriver::ScreenRect(GetDlgItem(box, c.clicked));
            std::string x = std::to_string((target.left + target.right) / 2);
            std::string y = std::to_string((target.top + target.bottom) / 2);
            std::vector<std::string> act = c.key ? std::vector<std::string>{"key", c.key} : std::vector<std::string>{"click", "1"};
            // Everything is captured by value except status, because the step's locals x, y and
            // act go away when the step returns.
            person = std::thread([=, &status] {
                // Waits until the box is on the X screen under its caption, then acts on it.
                int found = RunXdotool(display, {"search", "--sync", "--onlyvisible", "--name", "^Brimvale Backup Pro$"});
                // The pointer move waits until it arrives, then pauses 0.2 s before the key or
                // click, all in one xdotool run.
                std::vector<std::string> move{"mousemove", "--sync", x, y, "sleep", "0.2"};
                move.insert(move.end(), act.begin(), act.end());
                // status stays at -2 until the thread finishes; a failed search keeps its own
                // status, so the expectation reports it.
                status = found == 0 ? RunXdotool(display, move) : found;
            });
        });
        int answer = MessageBoxW(owner, u"Back up the changed files now?", u"Brimvale Backup Pro", c.type);
        // The thread exists only if the step ran, that is, if the box opened.
        if (person.joinable())
            person.join();
        EXPECT_EQ(status.load(), 0);
        EXPECT_EQ(answer, c.expected);
    }
    DestroyWindow(owner);
}

// A drag frame drawn on the locked desktop shows over the windows on the X server and leaves
// nothing behind: not after it is drawn again, not after the window under it repaints, and not
// when the lock ends with a frame still up.
TEST_F(X11Backend, TheLockedDesktopsDrawingShowsOverTheWindows)
{
    HWND hwnd = MakeWindow();
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    TestDriver::PumpUntilIdle();
    Window root = DefaultRootWindow(peer_);
    // Reads one pixel of the root window. All-ones on failure can never equal a value masked to 24
    // bits.
    auto rootPixel = [&](int x, int y) {
        XImage* image = XGetImage(peer_, root, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0xFFFFFFFFul;
        unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    };
    const POINT probe{200, 150}; // inside the window's client area
    auto surface = platform::ui::WindowImage(hwnd);
    ASSERT_TRUE(surface);
    // Surface coordinates are window-relative: the probe (200,150) minus the origin 60,50 gives
    // (140,100).
    unsigned long window = surface->At(probe.x - 60, probe.y - 50) & 0xFFFFFF;
    ASSERT_TRUE(Until([&] { return rootPixel(probe.x, probe.y) == window; })) << "the window is on the screen";

    HWND desktop = GetDesktopWindow();
    // Locking the desktop is what lets a DCX_LOCKWINDOWUPDATE DC draw over every window.
    ASSERT_TRUE(LockWindowUpdate(desktop));
    HDC dc = GetDCEx(desktop, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    ASSERT_NE(dc, nullptr);
    // PATINVERT with a white brush XORs each pixel with 0xFFFFFF, so drawing twice restores it;
    // this is why the expected colour is window ^ 0xFFFFFF.
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    auto invert = [&] {
        PatBlt(dc, probe.x - 30, probe.y - 20, 60, 40, PATINVERT);
        // GdiFlush pushes the drawing to the server before the peer polls the screen.
        GdiFlush();
    };
    invert();
    EXPECT_TRUE(Until([&] { return rootPixel(probe.x, probe.y) == (window ^ 0xFFFFFF); })) << "over the window";
    // The screenshot is saved for a person to look at and is not compared with anything.
    if (XImage* shot = XGetImage(peer_, root, 0, 0, 400, 300, AllPlanes, ZPixmap)) {
        platform::ui::DibSurface picture(400, 300);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                picture.Row(y)[x] = static_cast<platform::ui::Pixel>(XGetPixel(shot, x, y) & 0xFFFFFF);
        XDestroyImage(shot);
        EXPECT_TRUE(platform::ui::SavePng(picture, testsupport::SnapshotPath("x11", "desktop-overlay-during")));
    }
    // The window's own repaint must not wipe out the frame drawn over it.
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    TestDriver::PumpUntilIdle();
    EXPECT_TRUE(Until([&] { return rootPixel(probe.x, probe.y) == (window ^ 0xFFFFFF); }))
        << "still over the window after it repainted";
    invert();
    EXPECT_TRUE(Until([&] { return rootPixel(probe.x, probe.y) == window; })) << "drawn again, it is gone";

    // The third inversion leaves a frame up, to check that releasing the lock clears it.
    invert();
    EXPECT_TRUE(Until([&] { return rootPixel(probe.x, probe.y) == (window ^ 0xFFFFFF); }));
    ReleaseDC(desktop, dc);
    LockWindowUpdate(nullptr);
    EXPECT_TRUE(Until([&] { return rootPixel(probe.x, probe.y) == window; })) << "the lock took the frame left behind";
    DestroyWindow(hwnd);
}

// Under X11 the screen is the display's: its size, the work area its panels leave and the size a
// maximised window takes follow the display, also when they change; the profile's size is the
// offscreen screen's.
TEST(X11Screen, SizeWorkAreaAndMaximisedSizeFollowTheDisplay)
{
    VirtualDisplay display(1280, 1024);
    if (display.Name().empty())
        GTEST_SKIP() << "Xvfb did not start";
    ASSERT_TRUE(platform::ui::StartX11Backend(display.Name().c_str()));
    Display* peer = XOpenDisplay(display.Name().c_str());
    ASSERT_NE(peer, nullptr);
    ::Window root = DefaultRootWindow(peer);
    auto workArea = [] {
        RECT area{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        return area;
    };
    auto windowRect = [](HWND hwnd) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        return r;
    };
    auto same = [](RECT a, RECT b) { return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom; };
    // A maximised window overhangs the screen by one frame on each side, so its width is 1280 + 2
    // * frame.
    const int frame = GetSystemMetrics(SM_CXFRAME);
    HWND hwnd = MakeWindow();
    ShowWindow(hwnd, SW_MAXIMIZE);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
    EXPECT_TRUE(same(workArea(), RECT{0, 0, 1280, 1024}));
    EXPECT_EQ(GetSystemMetrics(SM_CXMAXIMIZED), 1280 + 2 * frame);
    EXPECT_TRUE(same(windowRect(hwnd), RECT{-frame, -frame, 1280 + frame, 1024 + frame}));

    // A panel along the bottom publishes the work area it leaves.
    long panel[4] = {0, 0, 1280, 994};
    XChangeProperty(peer, root, XInternAtom(peer, "_NET_WORKAREA", False), XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<unsigned char*>(panel), 4);
    XSync(peer, False);
    EXPECT_TRUE(TestDriver::PumpUntil([&] { return same(workArea(), RECT{0, 0, 1280, 994}); }, 5000));
    EXPECT_TRUE(TestDriver::PumpUntil([&] { return same(windowRect(hwnd), RECT{-frame, -frame, 1280 + frame, 994 + frame}); }, 5000));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);

    // The screen shrinks (the root window is told of its new size): the work area stays on it.
    XEvent resized{};
    resized.xconfigure.type = ConfigureNotify;
    resized.xconfigure.event = root;
    resized.xconfigure.window = root;
    resized.xconfigure.width = 1024;
    resized.xconfigure.height = 768;
    XSendEvent(peer, root, False, StructureNotifyMask, &resized);
    XSync(peer, False);
    EXPECT_TRUE(TestDriver::PumpUntil([&] { return GetSystemMetrics(SM_CXSCREEN) == 1024; }, 5000));
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    EXPECT_TRUE(same(workArea(), RECT{0, 0, 1024, 768}));
    EXPECT_TRUE(TestDriver::PumpUntil([&] { return same(windowRect(hwnd), RECT{-frame, -frame, 1024 + frame, 768 + frame}); }, 5000));
    DestroyWindow(hwnd);
    XCloseDisplay(peer);
    // With the backend stopped, the metrics below come from the environment profile.
    platform::ui::StopX11Backend();

    // The offscreen screen is the profile's.
    auto profile = platform::ui::CurrentEnvironment();
    profile.screenWidth = 800;
    profile.screenHeight = 600;
    platform::ui::SetEnvironment(profile);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_TRUE(same(workArea(), RECT{0, 0, 800, 600}));
    // Restores the profile so later tests see the default screen.
    platform::ui::ResetEnvironment();
}
