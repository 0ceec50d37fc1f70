/*
 * Drives the program's X11 drag-and-drop target from a second Xlib connection to the same virtual
 * display. DragSource plays the dragging program: it owns the drag selection and sends Enter,
 * Position and Drop messages to the frame's X window. Its Await answers the program's request for
 * the dragged data while it pumps the program's queue. The fixture starts the X11 backend, opens
 * that second connection and shows a frame whose child list is the drop target. TargetProc records
 * each WM_DROPFILES into globals that the tests read.
 */
#include <gtest/gtest.h>

#include <poll.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/DropFiles.h"
#include "platform/display/TestDriver.h"
#include "platform/display/x11/X11Backend.h"
#include "platform/user/User.h"
#include "tests/support/VirtualDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

using platform::ui::TestDriver;

namespace {

std::vector<std::u16string> dropped; // the test thread's only
// Counts WM_DROPFILES messages; SetUp zeroes it along with dropped, so each test starts from none.
int drops = 0;

LRESULT CALLBACK TargetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_DROPFILES)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    auto drop = reinterpret_cast<HDROP>(wParam);
    ++drops;
    // The index 0xFFFFFFFF asks DragQueryFileW for the number of files instead of a name.
    UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        WCHAR name[MAX_PATH];
        DragQueryFileW(drop, i, name, MAX_PATH);
        dropped.emplace_back(name);
    }
    // Releases the drop handle once every name has been copied out.
    DragFinish(drop);
    return 0;
}

// Another program dragging files over ours: an Xlib client on the same server that plays the
// source's part of the drag-and-drop protocol, version 5.
class DragSource {
public:
    explicit DragSource(Display* display) : display_(display)
    {
        // A 1 x 1 input-only window never shows; it only serves as the source's identity in
        // messages and as owner of the selection.
        window_ = XCreateWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
        for (const char* name : {"XdndAware", "XdndEnter", "XdndPosition", "XdndStatus", "XdndLeave", "XdndDrop", "XdndFinished",
                                 "XdndSelection", "XdndActionCopy", "text/uri-list", "text/plain"})
            atoms_[name] = XInternAtom(display_, name, False);
        // Owning XdndSelection routes the program's data request to this client as a
        // SelectionRequest, which Await answers.
        XSetSelectionOwner(display_, atoms_["XdndSelection"], window_, CurrentTime);
        XFlush(display_);
    }
    ~DragSource() { XDestroyWindow(display_, window_); }

    // Returns the version announced in the window's XdndAware property, or 0 when the property is
    // missing or does not hold exactly one item. Tests poll it with PumpUntil rather than reading
    // it once.
    long AwareVersion(unsigned long target)
    {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        long version = 0;
        if (XGetWindowProperty(display_, target, atoms_["XdndAware"], 0, 1, False, XA_ATOM, &type, &format, &items, &after, &data) == Success
            && data) {
            if (items == 1)
                version = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
            XFree(data);
        }
        return version;
    }

    void Send(unsigned long target, const char* type, long l1, long l2, long l3, long l4)
    {
        // Zero-initialising leaves unused fields zero. Every message carries this window in l[0],
        // which is where the protocol puts the source.
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = target;
        e.xclient.message_type = atoms_[type];
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(window_);
        e.xclient.data.l[1] = l1;
        e.xclient.data.l[2] = l2;
        e.xclient.data.l[3] = l3;
        e.xclient.data.l[4] = l4;
        XSendEvent(display_, target, False, NoEventMask, &e);
        XFlush(display_);
    }
    // Puts version 5 in the top byte of l[1] and the one offered type in l[2]; l[3] and l[4] are
    // zero, so no further types are offered.
    void Enter(unsigned long target, const char* offered) { Send(target, "XdndEnter", 5L << 24, static_cast<long>(atoms_[offered]), 0, 0); }
    void Position(unsigned long target, POINT at)
    {
        // Packs the point as x in the high 16 bits and y in the low 16 of l[2], e.g. (120, 140)
        // becomes 120 * 65536 + 140. l[4] asks for a copy.
        Send(target, "XdndPosition", 0, (at.x << 16) | at.y, CurrentTime, static_cast<long>(atoms_["XdndActionCopy"]));
    }
    void Drop(unsigned long target) { Send(target, "XdndDrop", 0, CurrentTime, 0, 0); }

    // The next protocol message of the given type sent to us; answers requests for the dropped
    // list with `list` unless silent. Pumps the program's queue meanwhile.
    std::optional<XClientMessageEvent> Await(const char* type, const std::string& list, bool silent = false)
    {
        // Six seconds leaves room for the silent case, where the program is expected to wait at
        // least 1.9 seconds on its own.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(6);
        while (std::chrono::steady_clock::now() < until) {
            while (XPending(display_)) {
                XEvent e;
                XNextEvent(display_, &e);
                // With silent set, the request is left unanswered, so the program never receives
                // the list and must give up by itself.
                if (e.type == SelectionRequest && !silent) {
                    XSelectionRequestEvent& r = e.xselectionrequest;
                    // Writes the whole list as 8-bit data into the property the requestor named.
                    // SelectionNotify, with the request's target and time echoed, then tells it
                    // the data is there.
                    XChangeProperty(display_, r.requestor, r.property, r.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
                    XEvent reply{};
                    reply.xselection.type = SelectionNotify;
                    reply.xselection.requestor = r.requestor;
                    reply.xselection.selection = r.selection;
                    reply.xselection.target = r.target;
                    reply.xselection.property = r.property;
                    reply.xselection.time = r.time;
                    XSendEvent(display_, r.requestor, False, NoEventMask, &reply);
                    XFlush(display_);
                } else if (e.type == ClientMessage && e.xclient.message_type == atoms_[type]) {
                    return e.xclient;
                }
            }
            // The program's messages are handled only when pumped, so each pass pumps its queue
            // before waiting up to 20 ms for more X traffic.
            TestDriver::PumpUntilIdle();
            pollfd p{ConnectionNumber(display_), POLLIN, 0};
            poll(&p, 1, 20);
        }
        return std::nullopt;
    }

    unsigned long AtomOf(const char* name) { return atoms_[name]; }

private:
    Display* display_;
    ::Window window_ = 0;
    std::map<std::string, ::Atom> atoms_;
};

class XdndDrops : public ::testing::Test {
protected:
    void SetUp() override
    {
        dropped.clear();
        drops = 0;
        // The display member is built before SetUp runs; an empty name means there is no server,
        // and the test is skipped rather than failed.
        if (display_.Name().empty())
            GTEST_SKIP() << "Xvfb did not start";
        ASSERT_TRUE(platform::ui::StartX11Backend(display_.Name().c_str()));
        peer_ = XOpenDisplay(display_.Name().c_str());
        ASSERT_NE(peer_, nullptr);
        // The static initialiser runs once per process, so the class is registered a single time
        // for every test of the fixture.
        static bool registered = [] {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = TargetProc;
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            wc.lpszClassName = u"XdndTarget";
            return RegisterClassExW(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        // A frame at (100, 100), 400 x 300, whose left half is a list that accepts files.
        frame_ = CreateWindowExW(0, u"XdndTarget", u"Drop here", WS_OVERLAPPEDWINDOW, 100, 100, 400, 300, nullptr, nullptr, nullptr, nullptr);
        list_ = CreateWindowExW(0, u"XdndTarget", u"", WS_CHILD | WS_VISIBLE, 0, 0, 150, 200, frame_, nullptr, nullptr, nullptr);
        ShowWindow(frame_, SW_SHOW);
        TestDriver::PumpUntilIdle();
        // The source talks only to the frame's X window. Whether the drop is accepted then depends
        // on the position sent, as OverList and OutsideList show.
        target_ = platform::ui::X11WindowOf(frame_);
        ASSERT_NE(target_, 0u);
    }
    void TearDown() override
    {
        if (frame_)
            DestroyWindow(frame_);
        if (peer_)
            XCloseDisplay(peer_);
        platform::ui::StopX11Backend();
    }
    // Points are given in the list's coordinates and converted to screen ones. (20, 20) lies
    // inside the 150 x 200 list, while (300, 20) lies past its right edge but still inside the
    // 400-wide frame.
    POINT OverList() const { return TestDriver::ScreenPoint(list_, POINT{20, 20}); }
    POINT OutsideList() const { return TestDriver::ScreenPoint(list_, POINT{300, 20}); }

    testsupport::VirtualDisplay display_;
    Display* peer_ = nullptr;
    HWND frame_ = nullptr;
    HWND list_ = nullptr;
    unsigned long target_ = 0;
};

} // namespace

TEST_F(XdndDrops, AnnounceTheProtocolOnlyWhileAWindowAcceptsFiles)
{
    DragSource source(peer_);
    // Before any window accepts files, the frame has no XdndAware property, which reads as version
    // 0.
    EXPECT_EQ(source.AwareVersion(target_), 0);
    // Accepting files on the child list is enough for its frame to announce the protocol, and
    // revoking it withdraws the announcement.
    DragAcceptFiles(list_, TRUE);
    EXPECT_TRUE(TestDriver::PumpUntil([&] { return source.AwareVersion(target_) == 5; }, 5000));
    DragAcceptFiles(list_, FALSE);
    EXPECT_TRUE(TestDriver::PumpUntil([&] { return source.AwareVersion(target_) == 0; }, 5000));

    // A view made with the style, as frames make their views, announces it from its first show.
    HWND other = CreateWindowExW(0, u"XdndTarget", u"Other", WS_OVERLAPPEDWINDOW, 520, 100, 200, 150, nullptr, nullptr, nullptr, nullptr);
    // Here the child gets WS_EX_ACCEPTFILES at creation instead of a DragAcceptFiles call.
    CreateWindowExW(WS_EX_ACCEPTFILES, u"XdndTarget", u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, other, nullptr, nullptr, nullptr);
    ShowWindow(other, SW_SHOW);
    TestDriver::PumpUntilIdle();
    unsigned long otherTarget = platform::ui::X11WindowOf(other);
    ASSERT_NE(otherTarget, 0u);
    EXPECT_TRUE(TestDriver::PumpUntil([&] { return source.AwareVersion(otherTarget) == 5; }, 5000));
    DestroyWindow(other);
}

TEST_F(XdndDrops, ReachTheAcceptingWindowAsDroppedFiles)
{
    DragAcceptFiles(list_, TRUE);
    DragSource source(peer_);
    ASSERT_TRUE(TestDriver::PumpUntil([&] { return source.AwareVersion(target_) == 5; }, 5000));
    // Of these lines only the two file URIs should arrive. The comment and the http URI are
    // skipped, and the localhost folder loses its trailing slash.
    const std::string list = "# two files and a page\r\nfile:///tmp/My%20Report.txt\r\nhttp://example.invalid/page\r\n"
                             "file://localhost/srv/backup/\r\n";
    source.Enter(target_, "text/uri-list");

    source.Position(target_, OutsideList());
    auto refused = source.Await("XdndStatus", list);
    ASSERT_TRUE(refused);
    // Bit 0 of l[1] in XdndStatus is the accept flag; over the frame but outside the list it must
    // be clear.
    EXPECT_EQ(refused->data.l[1] & 1, 0);

    source.Position(target_, OverList());
    auto status = source.Await("XdndStatus", list);
    ASSERT_TRUE(status);
    // The status names the target window in l[0] and the accepted action in l[4].
    EXPECT_EQ(static_cast<::Window>(status->data.l[0]), target_);
    EXPECT_EQ(status->data.l[1] & 1, 1);
    EXPECT_EQ(static_cast<unsigned long>(status->data.l[4]), source.AtomOf("XdndActionCopy"));

    source.Drop(target_);
    auto finished = source.Await("XdndFinished", list);
    ASSERT_TRUE(finished);
    // In XdndFinished, bit 0 of l[1] says the drop succeeded and l[2] gives the action performed.
    EXPECT_EQ(finished->data.l[1] & 1, 1);
    EXPECT_EQ(static_cast<unsigned long>(finished->data.l[2]), source.AtomOf("XdndActionCopy"));
    // The WM_DROPFILES is waited for by pumping, for up to 5 seconds, rather than expected at
    // once.
    ASSERT_TRUE(TestDriver::PumpUntil([] { return drops == 1; }, 5000));
    EXPECT_EQ(dropped, (std::vector<std::u16string>{u"Z:\\tmp\\My Report.txt", u"Z:\\srv\\backup"}));
}

TEST_F(XdndDrops, EndEmptyWhenNothingLocalOrNoDataComes)
{
    DragAcceptFiles(list_, TRUE);
    DragSource source(peer_);
    ASSERT_TRUE(TestDriver::PumpUntil([&] { return source.AwareVersion(target_) == 5; }, 5000));
    struct Case {
        const char* name;
        const char* offered;
        std::string list;
        bool silent;
    };
    // Each case must end in an unsuccessful XdndFinished. The three causes are nothing local in
    // the list, a source offering only text/plain, and a source that never hands over the data.
    const Case cases[] = {
        {"only a page", "text/uri-list", "http://example.invalid/page\r\n", false},
        {"plain text only", "text/plain", "file:///tmp/x\r\n", false},
        {"a source that never answers", "text/uri-list", "file:///tmp/x\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source.Enter(target_, c.offered);
        source.Position(target_, OverList());
        ASSERT_TRUE(source.Await("XdndStatus", c.list, c.silent));
        auto started = std::chrono::steady_clock::now();
        source.Drop(target_);
        auto finished = source.Await("XdndFinished", c.list, c.silent);
        ASSERT_TRUE(finished);
        EXPECT_EQ(finished->data.l[1] & 1, 0);
        if (c.silent) {
            // A silent source must not end the drop at once: the program is expected to wait at
            // least 1.9 seconds for data before it gives up.
            EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1900));
        }
    }
    TestDriver::PumpUntilIdle();
    // None of the three cases may deliver WM_DROPFILES, even after the queue is drained.
    EXPECT_EQ(drops, 0);
}
