/*
 * Tests how framework window objects bind to system windows and how message maps hand handlers
 * their unpacked arguments. CrackingWnd logs each mapped handler call as a line of text, so a sent
 * message can be compared with the exact call it produced, and it notes its handle at the earliest
 * creation messages. Further tests take over a window of a class registered here and hand it back,
 * let a window delete its own object after destruction, use temporary wrappers for windows no
 * object owns, and register window classes whose names depend on style, cursor and background.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/framework/Menu.h"
#include "platform/user/User.h"
#include "tests/framework/WindowTestSupport.h"

namespace {

using fwtest::WindowTest;

// Records every handler call as a line of its cracked arguments.
class CrackingWnd : public CWnd {
public:
    // One entry per handler call in arrival order; the tests clear it before the messages they
    // compare.
    std::vector<std::string> calls;
    HWND attachedAt[2] = {nullptr, nullptr}; // the object's handle at WM_GETMINMAXINFO and WM_NCCREATE
    // True if the handle-to-object map already points at this object when WM_NCCREATE arrives.
    bool permanentAtNcCreate = false;

    // Notes the handle before handing the message on; a null m_hWnd at either message would mean
    // the object was bound too late for that message's handler.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_GETMINMAXINFO)
            attachedAt[0] = m_hWnd;
        if (message == WM_NCCREATE) {
            attachedAt[1] = m_hWnd;
            permanentAtNcCreate = FromHandlePermanent(m_hWnd) == this;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // The size comes from the CREATESTRUCT, so a 200 by 150 window logs create 200x150.
    int OnCreate(LPCREATESTRUCT cs)
    {
        calls.push_back("create " + std::to_string(cs->cx) + "x" + std::to_string(cs->cy));
        return CWnd::OnCreate(cs);
    }
    void OnSize(UINT type, int cx, int cy)
    {
        calls.push_back("size " + std::to_string(type) + " " + std::to_string(cx) + " " + std::to_string(cy));
    }
    void OnLButtonDown(UINT flags, CPoint point)
    {
        calls.push_back("lbuttondown " + std::to_string(flags) + " " + std::to_string(point.x) + " " +
                        std::to_string(point.y));
    }
    void OnKeyDown(UINT key, UINT repeat, UINT flags)
    {
        calls.push_back("keydown " + std::to_string(key) + " " + std::to_string(repeat) + " " + std::to_string(flags));
    }
    void OnTimer(UINT_PTR id) { calls.push_back("timer " + std::to_string(id)); }
    void OnSetFocus(CWnd* old) { calls.push_back(std::string("setfocus ") + (old ? "from a window" : "from nowhere")); }
    void OnContextMenu(CWnd* wnd, CPoint point)
    {
        calls.push_back(std::string("contextmenu ") + (wnd == this ? "self " : "other ") + std::to_string(point.x) +
                        " " + std::to_string(point.y));
    }
    void OnMenuSelect(UINT id, UINT flags, HMENU menu)
    {
        calls.push_back("menuselect " + std::to_string(id) + " " + std::to_string(flags) + (menu ? " menu" : " none"));
    }
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu)
    {
        calls.push_back("initmenupopup " + std::to_string(reinterpret_cast<UINT_PTR>(popup->m_hMenu)) + " " +
                        std::to_string(index) + " " + std::to_string(sysMenu));
    }
    BOOL OnCopyData(CWnd*, COPYDATASTRUCT* data)
    {
        calls.push_back("copydata " + std::to_string(data->dwData) + " " + std::to_string(data->cbData));
        return TRUE;
    }
    // The HTCAPTION returned here is checked as the message result, showing a handler's return
    // value is passed back.
    LRESULT OnNcHitTest(CPoint point)
    {
        calls.push_back("nchittest " + std::to_string(point.x) + " " + std::to_string(point.y));
        return HTCAPTION;
    }
    BOOL OnSetCursor(CWnd*, UINT hit, UINT message)
    {
        calls.push_back("setcursor " + std::to_string(hit) + " " + std::to_string(message));
        return TRUE;
    }
    void OnShowWindow(BOOL show, UINT status)
    {
        calls.push_back("showwindow " + std::to_string(show) + " " + std::to_string(status));
    }
    // Returns FALSE so the test can see the handler's answer passed back unchanged.
    BOOL OnQueryEndSession()
    {
        calls.push_back("queryendsession");
        return FALSE;
    }
    void OnSizing(UINT edge, LPRECT rect)
    {
        calls.push_back("sizing " + std::to_string(edge));
        rect->right = rect->left + 100; // a handler may change the rectangle
    }
    // Sets only the minimum track width; 123 comes back through the caller's MINMAXINFO.
    void OnGetMinMaxInfo(MINMAXINFO* info) { info->ptMinTrackSize.x = 123; }
    // Returns twice lParam, so wParam 9 with lParam 21 logs private 9 and returns 42.
    LRESULT OnPrivate(WPARAM wParam, LPARAM lParam)
    {
        calls.push_back("private " + std::to_string(wParam));
        return lParam * 2;
    }
    LRESULT OnRegistered(WPARAM wParam, LPARAM)
    {
        calls.push_back("registered " + std::to_string(wParam));
        return 77;
    }
    static UINT registeredMessage;
    DECLARE_MESSAGE_MAP()
};

// The message number is obtained during static initialization, before any test sends it or the map
// entry naming it is consulted.
UINT CrackingWnd::registeredMessage = RegisterWindowMessageW(u"FrameworkTestRegistered");

BEGIN_MESSAGE_MAP(CrackingWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
    ON_WM_SETFOCUS()
    ON_WM_CONTEXTMENU()
    ON_WM_MENUSELECT()
    ON_WM_INITMENUPOPUP()
    ON_WM_COPYDATA()
    ON_WM_NCHITTEST()
    ON_WM_SETCURSOR()
    ON_WM_SHOWWINDOW()
    ON_WM_QUERYENDSESSION()
    ON_WM_SIZING()
    ON_WM_GETMINMAXINFO()
    ON_MESSAGE(WM_USER + 5, &CrackingWnd::OnPrivate)
    ON_REGISTERED_MESSAGE(CrackingWnd::registeredMessage, &CrackingWnd::OnRegistered)
END_MESSAGE_MAP()

TEST_F(WindowTest, TheObjectIsAttachedBeforeTheWindowsFirstMessage)
{
    CrackingWnd wnd;
    // Creation sends messages before CreateEx returns; the handle records show whether the object
    // was already attached when they arrived.
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"cracking", WS_OVERLAPPEDWINDOW, 10, 10, 200, 150, nullptr, nullptr));
    EXPECT_EQ(wnd.attachedAt[0], wnd.m_hWnd);
    EXPECT_EQ(wnd.attachedAt[1], wnd.m_hWnd);
    EXPECT_TRUE(wnd.permanentAtNcCreate);
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    EXPECT_EQ(CWnd::FromHandle(wnd.m_hWnd), &wnd);
    // At least the create call and one more are expected; only the first is compared exactly.
    ASSERT_GE(wnd.calls.size(), 2u);
    EXPECT_EQ(wnd.calls[0], "create 200x150");
    // The minimum track size the handler set is what the creation clamped to.
    MINMAXINFO info{};
    // Sending with a zeroed structure shows the handler's value is written into the caller's
    // structure.
    SendMessageW(wnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 123);
}

TEST_F(WindowTest, HandlersGetTheirArgumentsCracked)
{
    CrackingWnd wnd;
    // A popup with no parent, so only the messages sent below are compared.
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"cracking", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    // dwData 746 and cbData 520 are the two numbers the copydata handler logs.
    COPYDATASTRUCT copy{746, 520, nullptr};
    RECT sizing{10, 10, 400, 300};
    // Each case sends one raw message and expects exactly one log line and a given result.
    // MK_LBUTTON|MK_SHIFT is 5 and the point -5,7 keeps its sign; keydown gives repeat 3 from the
    // low word and flags 30 from the high word; setcursor gives hit 1 and mouse message 512; the
    // raw number whose line is menuselect yields id 57600 and flags 128; wParam 0x4242 arrives as
    // popup handle 16962.
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::string call;
        LRESULT result;
    } cases[] = {
        {WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(640, 480), "size 2 640 480", 0},
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-5, 7), "lbuttondown 5 -5 7", 0},
        {WM_KEYDOWN, 'A', MAKELPARAM(3, 0x1E), "keydown 65 3 30", 0},
        {WM_TIMER, 7, 0, "timer 7", 0},
        {WM_SETFOCUS, 0, 0, "setfocus from nowhere", 0},
        {WM_CONTEXTMENU, 0, MAKELPARAM(-1, -1), "contextmenu other -1 -1", 0},
        {0x011F, MAKEWPARAM(57600, 0x0080), 0, "menuselect 57600 128 none", 0},
        {WM_INITMENUPOPUP, 0x4242, MAKELPARAM(2, 1), "initmenupopup 16962 2 1", 0},
        {WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy), "copydata 746 520", TRUE},
        {WM_NCHITTEST, 0, MAKELPARAM(300, -20), "nchittest 300 -20", HTCAPTION},
        {WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), "setcursor 1 512", TRUE},
        {WM_SHOWWINDOW, TRUE, 0, "showwindow 1 0", 0},
        {WM_QUERYENDSESSION, 0, 0, "queryendsession", FALSE},
        {WM_SIZING, 8, reinterpret_cast<LPARAM>(&sizing), "sizing 8", TRUE},
        {WM_USER + 5, 9, 21, "private 9", 42},
        {CrackingWnd::registeredMessage, 3, 0, "registered 3", 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // Clearing before each send makes the comparison show exactly the calls one message
        // caused.
        wnd.calls.clear();
        EXPECT_EQ(SendMessageW(wnd, c.message, c.wParam, c.lParam), c.result);
        EXPECT_EQ(wnd.calls, std::vector<std::string>{c.call});
    }
    // The sizing handler set right to left plus 100, 10 + 100 = 110, and that change reached the
    // caller's RECT.
    EXPECT_EQ(sizing.right, 110);
    // The context menu's window argument is a wrapper of the window named.
    wnd.calls.clear();
    // wParam now names this window, so the cracked window argument is this object and the line
    // says self.
    SendMessageW(wnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd.m_hWnd), MAKELPARAM(4, 5));
    EXPECT_EQ(wnd.calls, std::vector<std::string>{"contextmenu self 4 5"});
    wnd.DestroyWindow();
}

// A window class of its own, with a procedure the framework object takes over.
LRESULT NativeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Answers two private messages itself, so a reply shows whether a message reached this
    // procedure after the takeover.
    if (message == WM_USER + 1)
        return 42;
    if (message == WM_USER + 2)
        return 1000 + static_cast<LRESULT>(wParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND MakeNative(HWND parent, int id)
{
    // The class is registered on the first call only; later calls reuse the stored result.
    static bool registered = [] {
        WNDCLASSEXW info{};
        info.cbSize = sizeof info;
        info.lpfnWndProc = &NativeProc;
        info.lpszClassName = u"FrameworkNative";
        return RegisterClassExW(&info) != 0;
    }();
    EXPECT_TRUE(registered);
    // With a parent it is a visible child whose id travels in the menu argument, where
    // SubclassDlgItem finds it; without one it is a popup.
    return CreateWindowExW(0, u"FrameworkNative", u"native", parent ? WS_CHILD | WS_VISIBLE : WS_POPUP, 0, 0, 50, 20,
                           parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

class SubclassingWnd : public CWnd {
public:
    HWND handleAtPreSubclass = nullptr;
    WNDPROC procedureAtPreSubclass = nullptr;
    // Records the handle and window procedure at the moment PreSubclassWindow runs.
    void PreSubclassWindow() override
    {
        handleAtPreSubclass = m_hWnd;
        procedureAtPreSubclass = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC));
    }
    // Default passes the message to the procedure that was in place before the takeover; for
    // WM_USER + 1 that gives 42, so the result is 43.
    LRESULT OnFirst(WPARAM, LPARAM) { return Default() + 1; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SubclassingWnd, CWnd)
    ON_MESSAGE(WM_USER + 1, &SubclassingWnd::OnFirst)
END_MESSAGE_MAP()

TEST_F(WindowTest, SubclassingKeepsThePreviousProcedureForDefault)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"parent", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    HWND native = MakeNative(parent, 1234);
    ASSERT_TRUE(native);
    SubclassingWnd wnd;
    // Finds the child by id 1234 under the parent and takes it over.
    ASSERT_TRUE(wnd.SubclassDlgItem(1234, &parent));
    EXPECT_EQ(wnd.handleAtPreSubclass, native);
    EXPECT_EQ(wnd.procedureAtPreSubclass, &NativeProc); // PreSubclassWindow runs before the takeover
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(native, GWLP_WNDPROC)), &CWnd::WndProc);
    const struct {
        UINT message;
        WPARAM wParam;
        LRESULT result;
    } cases[] = {{WM_USER + 1, 0, 43}, {WM_USER + 2, 5, 1005}, {WM_USER + 3, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(SendMessageW(native, c.message, c.wParam, 0), c.result) << c.message;
    // A second object cannot take the same window.
    SubclassingWnd other;
    EXPECT_FALSE(other.SubclassWindow(native));
    // Handing back returns the handle, restores the native procedure and removes the map entry,
    // after which the native procedure answers 42 directly.
    EXPECT_EQ(wnd.UnsubclassWindow(), native);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(native, GWLP_WNDPROC)), &NativeProc);
    EXPECT_EQ(CWnd::FromHandlePermanent(native), nullptr);
    EXPECT_EQ(SendMessageW(native, WM_USER + 1, 0, 0), 42);
    // No child has id 999, so the lookup fails and nothing is taken over.
    EXPECT_FALSE(wnd.SubclassDlgItem(999, &parent));
    parent.DestroyWindow();
}

// Deletes itself once its window is gone, as frames and views do.
class SelfDeletingWnd : public CWnd {
public:
    explicit SelfDeletingWnd(std::vector<std::string>& log) : log(log) { }
    // Logs deletion so the test sees that the object freed itself.
    ~SelfDeletingWnd() override { log.push_back("deleted"); }
    void OnDestroy()
    {
        log.push_back("destroy");
        CWnd::OnDestroy();
    }
    // Logs whether the object still holds a handle and whether the saved handle is still mapped,
    // then frees the object; nothing may touch it after this.
    void PostNcDestroy() override
    {
        log.push_back(std::string("post nc destroy, ") + (m_hWnd ? "attached" : "detached") + ", " +
                      (lastHandle && FromHandlePermanent(lastHandle) ? "mapped" : "unmapped"));
        delete this;
    }
    // Saves the handle while it is set, since m_hWnd is cleared by the time PostNcDestroy logs;
    // returning -1 makes creation fail.
    int OnCreate(LPCREATESTRUCT cs)
    {
        lastHandle = m_hWnd;
        return refuseCreation ? -1 : CWnd::OnCreate(cs);
    }
    std::vector<std::string>& log;
    HWND lastHandle = nullptr;
    bool refuseCreation = false;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SelfDeletingWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST_F(WindowTest, TheObjectIsDetachedAtNcDestroyBeforePostNcDestroy)
{
    for (bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "creation refused" : "destroyed later");
        std::vector<std::string> log;
        // Allocated with new because PostNcDestroy deletes it; the test never deletes it.
        auto* wnd = new SelfDeletingWnd(log);
        wnd->refuseCreation = refuse;
        BOOL created = wnd->CreateEx(0, nullptr, u"self", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
        EXPECT_EQ(created != FALSE, !refuse);
        HWND hwnd = nullptr;
        // The handle is read before destruction because the object is freed during DestroyWindow.
        if (created) {
            hwnd = wnd->m_hWnd;
            ::DestroyWindow(hwnd);
        }
        // A refused creation and a later destroy must give the same order: OnDestroy, then
        // PostNcDestroy with the object already detached and unmapped, then the destructor.
        EXPECT_EQ(log, (std::vector<std::string>{"destroy", "post nc destroy, detached, unmapped", "deleted"}));
        if (hwnd) {
            EXPECT_FALSE(IsWindow(hwnd));
            EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
        }
    }
}

TEST_F(WindowTest, TemporaryWrappersServeUnattachedWindowsUntilFreed)
{
    // No framework object owns this window, so only temporary wrappers can stand for it.
    HWND native = MakeNative(nullptr, 0);
    ASSERT_TRUE(native);
    EXPECT_EQ(CWnd::FromHandlePermanent(native), nullptr);
    // FromHandle makes a temporary wrapper for a handle no object owns and keeps it in a
    // per-thread map.
    CWnd* first = CWnd::FromHandle(native);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_hWnd, native);
    EXPECT_EQ(CWnd::FromHandle(native), first); // the same wrapper until the map is freed
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
    EXPECT_EQ(platform::TemporaryWindowWrapperCount(), 1u);
    // Frees the temporary wrappers; pointers from earlier FromHandle calls must not be used after
    // this.
    CWnd::DeleteTempMap();
    EXPECT_EQ(platform::TemporaryWindowWrapperCount(), 0u);
    // Attaching replaces a temporary wrapper; detaching leaves the window alone.
    CWnd::FromHandle(native);
    CWnd owner;
    ASSERT_TRUE(owner.Attach(native));
    EXPECT_EQ(platform::TemporaryWindowWrapperCount(), 0u);
    EXPECT_EQ(CWnd::FromHandle(native), &owner);
    // A second Attach of a handle already attached fails.
    EXPECT_FALSE(owner.Attach(native));
    EXPECT_EQ(owner.Detach(), native);
    EXPECT_EQ(CWnd::FromHandlePermanent(native), nullptr);
    EXPECT_TRUE(IsWindow(native));
    // The maps are per thread: another thread gets a wrapper of its own.
    CWnd* elsewhere = nullptr;
    // On another thread FromHandle builds a separate wrapper, and FromHandlePermanent finds
    // nothing there, so elsewhere ends as null.
    std::thread([&] {
        elsewhere = CWnd::FromHandle(native);
        EXPECT_EQ(elsewhere->m_hWnd, native);
        elsewhere = CWnd::FromHandlePermanent(native);
    }).join();
    EXPECT_EQ(elsewhere, nullptr);
    // Destroyed directly because no framework object owns the window after Detach.
    DestroyWindow(native);
}

TEST_F(WindowTest, RegisteredClassesAreNamedByWhatTheyAreMadeOf)
{
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    HCURSOR cross = LoadCursorW(nullptr, IDC_CROSS);
    // System colour brushes are passed as the colour index plus one.
    auto window = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_WINDOW + 1));
    auto face = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_BTNFACE + 1));
    struct Case {
        UINT style;
        HCURSOR cursor;
        HBRUSH background;
    };
    // Each case differs from the first in one of style, cursor or background, and the last leaves
    // all three empty, so distinct names show each part shapes the class name.
    const Case cases[] = {
        {CS_DBLCLKS, arrow, window},
        {CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, arrow, window},
        {CS_DBLCLKS, cross, window},
        {CS_DBLCLKS, arrow, face},
        {0, nullptr, nullptr},
    };
    std::vector<std::u16string> names;
    for (const Case& c : cases) {
        LPCWSTR name = AfxRegisterWndClass(c.style, c.cursor, c.background);
        ASSERT_NE(name, nullptr);
        // Asking again with the same arguments must return the same name pointer, not register
        // another class.
        EXPECT_EQ(AfxRegisterWndClass(c.style, c.cursor, c.background), name) << "the same four, the same class";
        names.emplace_back(name);
        SCOPED_TRACE(std::string(names.back().begin(), names.back().end()));
        // A framework window made of it has what was asked and gets its messages.
        CrackingWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, name, u"registered", WS_OVERLAPPEDWINDOW, 10, 10, 200, 150, nullptr, nullptr));
        ASSERT_FALSE(wnd.calls.empty());
        EXPECT_EQ(wnd.calls[0], "create 200x150");
        // The class registered under that name must carry the style, cursor and background asked
        // for.
        EXPECT_EQ(GetClassLongPtrW(wnd, GCL_STYLE), c.style);
        EXPECT_EQ(GetClassLongPtrW(wnd, GCLP_HCURSOR), reinterpret_cast<ULONG_PTR>(c.cursor));
        EXPECT_EQ(GetClassLongPtrW(wnd, GCLP_HBRBACKGROUND), reinterpret_cast<ULONG_PTR>(c.background));
        wnd.DestroyWindow();
    }
    // Every pair of names must differ, as every pair of cases differs.
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = i + 1; j < names.size(); ++j)
            EXPECT_NE(names[i], names[j]) << i << " and " << j;
}

} // namespace
