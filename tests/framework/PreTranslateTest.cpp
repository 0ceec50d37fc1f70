#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/User.h"
#include "tests/framework/WindowTestSupport.h"

namespace {

using fwtest::WindowTest;

std::vector<std::string> order;

// Sees each message on its way, consumes the one it is told to and may turn a double click into
// a single one (as a button that counts double clicks as two clicks does).
class TranslatingWnd : public CWnd {
public:
    explicit TranslatingWnd(std::string name) : name(std::move(name)) { }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        order.push_back(name);
        if (turnsDoubleClicks && msg->message == WM_LBUTTONDBLCLK)
            msg->message = WM_LBUTTONDOWN;
        return msg->message == consumes;
    }
    void OnKeyDown(UINT, UINT, UINT) { order.push_back(name + " keydown"); }
    void OnLButtonDown(UINT, CPoint) { order.push_back(name + " lbuttondown"); }
    void OnLButtonDblClk(UINT, CPoint) { order.push_back(name + " dblclk"); }
    std::string name;
    UINT consumes = 0;
    bool turnsDoubleClicks = false;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TranslatingWnd, CWnd)
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

// Eats key presses first, as a splash window does while it is up.
class EatingApp : public CWinApp {
public:
    BOOL PreTranslateMessage(MSG* msg) override
    {
        order.push_back("app");
        if (msg->message == eats)
            return TRUE;
        return CWinApp::PreTranslateMessage(msg);
    }
    UINT eats = 0;
};

struct Windows {
    TranslatingWnd top{"top"}, middle{"middle"}, leaf{"leaf"}, owned{"owned"}, ownedChild{"owned child"};
    Windows()
    {
        EXPECT_TRUE(top.CreateEx(0, nullptr, u"top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
        EXPECT_TRUE(middle.Create(nullptr, u"", WS_VISIBLE, RECT{0, 0, 200, 200}, &top, 1));
        EXPECT_TRUE(leaf.Create(nullptr, u"", WS_VISIBLE, RECT{0, 0, 100, 100}, &middle, 2));
        EXPECT_TRUE(owned.CreateEx(0, nullptr, u"owned", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, top, nullptr));
        EXPECT_TRUE(ownedChild.Create(nullptr, u"", WS_VISIBLE, RECT{0, 0, 50, 50}, &owned, 3));
        platform::ui::TestDriver::PumpUntilIdle();
    }
    ~Windows()
    {
        owned.DestroyWindow();
        top.DestroyWindow();
    }
};

TEST_F(WindowTest, MessagesMeetTheApplicationThenTheWindowsFromTheTargetUp)
{
    EatingApp app;
    Windows windows;
    enum Target { Leaf, OwnedChild };
    const struct {
        Target target;
        UINT message;
        std::string consumer; // empty: nobody, "app": the application
        std::vector<std::string> order;
    } cases[] = {
        {Leaf, WM_KEYDOWN, "", {"app", "leaf", "middle", "top", "leaf keydown"}},
        {Leaf, WM_KEYDOWN, "app", {"app"}},
        {Leaf, WM_KEYDOWN, "middle", {"app", "leaf", "middle"}},
        {Leaf, WM_KEYDOWN, "top", {"app", "leaf", "middle", "top"}},
        // An owned window's walk stops at its own top-level window, not at its owner.
        {OwnedChild, WM_KEYDOWN, "", {"app", "owned child", "owned", "owned child keydown"}},
        // The leaf changes the message; those after it and the handler see the change.
        {Leaf, WM_LBUTTONDBLCLK, "", {"app", "leaf", "middle", "top", "leaf lbuttondown"}},
        {Leaf, WM_LBUTTONDBLCLK, "top", {"app", "leaf", "middle", "top"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.message) + " consumed by " + (c.consumer.empty() ? "nobody" : c.consumer));
        app.eats = c.consumer == "app" ? c.message : 0;
        windows.leaf.turnsDoubleClicks = true;
        // The walk sees the message as it is after the leaf changed it.
        UINT seen = c.message == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : c.message;
        for (TranslatingWnd* wnd : {&windows.top, &windows.middle, &windows.leaf, &windows.owned, &windows.ownedChild})
            wnd->consumes = wnd->name == c.consumer ? seen : 0;
        order.clear();
        HWND target = c.target == Leaf ? windows.leaf.m_hWnd : windows.ownedChild.m_hWnd;
        ASSERT_TRUE(PostMessageW(target, c.message, 0, 0));
        ASSERT_TRUE(app.PumpMessage());
        EXPECT_EQ(order, c.order);
    }
}

TEST_F(WindowTest, ModalLoopsOfferTheirMessagesThroughTheFilterHook)
{
    EatingApp app;
    Windows windows;
    PostMessageW(windows.top, WM_NULL, 0, 0);
    ASSERT_TRUE(app.PumpMessage()); // the main loop has run: the filter is in place
    MSG msg{windows.leaf.m_hWnd, WM_KEYDOWN, 0, 0, 0, {0, 0}};
    order.clear();
    EXPECT_FALSE(CallMsgFilterW(&msg, MSGF_DIALOGBOX));
    EXPECT_EQ(order, (std::vector<std::string>{"app", "leaf", "middle", "top"}));
    windows.middle.consumes = WM_KEYDOWN;
    order.clear();
    EXPECT_TRUE(CallMsgFilterW(&msg, MSGF_MENU));
    EXPECT_EQ(order, (std::vector<std::string>{"app", "leaf", "middle"}));
}

} // namespace
