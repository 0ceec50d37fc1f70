/*
 * Checks how commands and update requests travel through CCmdTarget objects chained like an
 * application's. TestFrame::OnCmdMsg asks its view, then its own map, then the application, and
 * TestView asks its own map before its document. Every handler appends to the shared calls vector,
 * which Route clears, so a test sees which target took a command and in what order update handlers
 * ran. Other tests cover finding a handler through AFX_CMDHANDLERINFO without calling it, a
 * derived map overriding its base, and range lookups from several threads at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/CmdTarget.h"
#include "platform/framework/CmdUI.h"

namespace {

// Ids: 100 every target has a handler; 101 document, frame and application; 102 frame and
// application; 103 application only; 104 nobody. 200-209 a range of the frame, 300-302 radio
// items of the application.
std::vector<std::string> calls;

// The application is the end of the route: it handles 100 to 103 and the radio range 300 to 302.
class TestApp : public CCmdTarget {
public:
    void OnAll() { calls.push_back("app"); }
    void On101() { calls.push_back("app"); }
    void On102() { calls.push_back("app"); }
    void On103() { calls.push_back("app"); }
    void OnChoice(UINT id) { calls.push_back("app " + std::to_string(id)); }
    // Only 301 gets the radio mark. The expected check of 0 for 300 and 1 for 301 shows SetRadio
    // reaching the recorded SetCheck.
    void OnUpdateChoice(CCmdUI* ui) { ui->SetRadio(ui->m_nID == 301); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestApp, CCmdTarget)
    ON_COMMAND(100, &TestApp::OnAll)
    ON_COMMAND(101, &TestApp::On101)
    ON_COMMAND(102, &TestApp::On102)
    ON_COMMAND(103, &TestApp::On103)
    ON_COMMAND_RANGE(300, 302, &TestApp::OnChoice)
    ON_UPDATE_COMMAND_UI_RANGE(300, 302, &TestApp::OnUpdateChoice)
END_MESSAGE_MAP()

class TestDocument : public CCmdTarget {
public:
    void OnAll() { calls.push_back("document"); }
    void On101() { calls.push_back("document"); }
    // Marks the item and lets the frame add its text.
    void OnUpdate101(CCmdUI* ui)
    {
        calls.push_back("document update");
        ui->SetCheck(2);
        // ContinueRouting lets the route go on after this handler, so the frame's update handler
        // for 101 also runs.
        ui->ContinueRouting();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDocument, CCmdTarget)
    ON_COMMAND(100, &TestDocument::OnAll)
    ON_COMMAND(101, &TestDocument::On101)
    ON_UPDATE_COMMAND_UI(101, &TestDocument::OnUpdate101)
END_MESSAGE_MAP()

class TestView : public CCmdTarget {
public:
    TestDocument* document = nullptr;

    // The view's own map comes first. The document is asked only when one is attached, so a view
    // without one answers FALSE for ids it lacks.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        return document && document->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    void OnAll() { calls.push_back("view"); }
    // The view disables 100 and claims the update, so later targets are never asked.
    void OnUpdateAll(CCmdUI* ui) { ui->Enable(FALSE); }
    // Looks at the item but decides nothing about it.
    void OnUpdate103(CCmdUI*) { calls.push_back("view update"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestView, CCmdTarget)
    ON_COMMAND(100, &TestView::OnAll)
    ON_UPDATE_COMMAND_UI(100, &TestView::OnUpdateAll)
    ON_UPDATE_COMMAND_UI(103, &TestView::OnUpdate103)
END_MESSAGE_MAP()

class TestFrame : public CCmdTarget {
public:
    TestView* view = nullptr;
    TestApp* app = nullptr;

    // The active view first, then the frame itself, then the application.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    void OnAll() { calls.push_back("frame"); }
    void On101() { calls.push_back("frame"); }
    void On102() { calls.push_back("frame"); }
    void OnPane(UINT id) { calls.push_back("frame " + std::to_string(id)); }
    void OnUpdate101(CCmdUI* ui)
    {
        calls.push_back("frame update");
        // The frame only sets text. The 101 case expects enabled true, which comes from the
        // command handler found on the route.
        ui->SetText(u"From the frame");
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestFrame, CCmdTarget)
    ON_COMMAND(100, &TestFrame::OnAll)
    ON_COMMAND(101, &TestFrame::On101)
    ON_COMMAND(102, &TestFrame::On102)
    ON_COMMAND_RANGE(200, 209, &TestFrame::OnPane)
    ON_UPDATE_COMMAND_UI(101, &TestFrame::OnUpdate101)
END_MESSAGE_MAP()

// A menu item as the update leaves it.
class RecordingCmdUI : public CCmdUI {
public:
    // The id is the one DoUpdate routes by.
    explicit RecordingCmdUI(UINT id) { m_nID = id; }
    // Enable still calls the base method as well as recording. SetCheck and SetText only record.
    void Enable(BOOL on) override
    {
        CCmdUI::Enable(on);
        enabled = on != FALSE;
    }
    void SetCheck(int check) override { this->check = check; }
    void SetText(LPCWSTR text) override { this->text = std::u16string(text); }

    // An empty optional means the update never called that method, which is different from a call
    // with false or 0.
    std::optional<bool> enabled;
    std::optional<int> check;
    std::optional<std::u16string> text;
};

struct Route {
    TestApp app;
    TestDocument document;
    TestView view;
    TestFrame frame;
    // The calls vector is cleared for every route. The view and document are attached only when
    // asked for, while the frame always has the application.
    Route(bool withView, bool withDocument)
    {
        calls.clear();
        view.document = withDocument ? &document : nullptr;
        frame.view = withView ? &view : nullptr;
        frame.app = &app;
    }
};

TEST(CommandRouting, TheFirstTargetWithAHandlerTakesTheCommand)
{
    // Without a document, 101 falls to the frame's handler. Without a view, even 100 goes to the
    // frame. 210 is past the frame's range of 200 to 209, and nobody takes it.
    const struct {
        bool view, document;
        UINT id;
        const char* handledBy; // empty: nobody
    } cases[] = {
        {true, true, 100, "view"},      {true, true, 101, "document"}, {true, true, 102, "frame"},
        {true, true, 103, "app"},       {true, true, 104, ""},         {true, false, 100, "view"},
        {true, false, 101, "frame"},    {false, true, 100, "frame"},   {false, true, 101, "frame"},
        {false, false, 103, "app"},     {true, true, 205, "frame 205"}, {true, true, 210, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + (c.view ? " with view" : "") + (c.document ? " with document" : ""));
        Route route(c.view, c.document);
        BOOL handled = route.frame.OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr);
        // An empty handledBy means OnCmdMsg returns FALSE and no handler ran.
        EXPECT_EQ(handled != FALSE, *c.handledBy != 0);
        EXPECT_EQ(calls, *c.handledBy ? std::vector<std::string>{c.handledBy} : std::vector<std::string>{});
    }
}

TEST(CommandRouting, AskingForTheHandlerFindsItWithoutCallingIt)
{
    Route route(true, true);
    const struct {
        UINT id;
        CCmdTarget* target;
    } cases[] = {{100, &route.view}, {101, &route.document}, {102, &route.frame}, {103, &route.app}, {104, nullptr}};
    for (const auto& c : cases) {
        // When pHandlerInfo is given, the route fills in the target that owns the handler and
        // returns TRUE, but calls nothing, as the empty calls vector shows afterwards.
        AFX_CMDHANDLERINFO info = {nullptr, nullptr};
        EXPECT_EQ(route.frame.OnCmdMsg(c.id, CN_COMMAND, nullptr, &info) != FALSE, c.target != nullptr);
        EXPECT_EQ(info.pTarget, c.target);
    }
    EXPECT_TRUE(calls.empty());
}

TEST(CommandRouting, UpdatesReachTheirHandlersAndAutoDisableTheRest)
{
    const struct {
        UINT id;
        BOOL disableIfNoHandler;
        BOOL handled;
        std::vector<std::string> calls;
        std::optional<bool> enabled;
        std::optional<int> check;
        std::optional<std::u16string> text;
    } cases[] = {
        // The view disables it; the frame's and application's handlers are never asked.
        {100, TRUE, TRUE, {}, false, {}, {}},
        // The document continues the route, so the frame adds its text; a command handler exists.
        {101, TRUE, TRUE, {"document update", "frame update"}, true, 2, u"From the frame"},
        // No update handler: enabled because the frame handles the command.
        {102, TRUE, FALSE, {}, true, {}, {}},
        {102, FALSE, FALSE, {}, {}, {}, {}},
        // An update handler that decides nothing still leaves the item to the command's handler.
        {103, TRUE, TRUE, {"view update"}, true, {}, {}},
        // Nobody: greyed only when asked to.
        {104, TRUE, FALSE, {}, false, {}, {}},
        {104, FALSE, FALSE, {}, {}, {}, {}},
        // A range of radio items.
        {300, TRUE, TRUE, {}, true, 0, {}},
        {301, TRUE, TRUE, {}, true, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + (c.disableIfNoHandler ? " auto-disable" : ""));
        Route route(true, true);
        RecordingCmdUI ui(c.id);
        // DoUpdate returns TRUE only when an update handler took the item, even one that changed
        // nothing (103). With auto-disable, items left unclaimed are enabled when a command
        // handler exists (102) and greyed when none does (104). Without auto-disable, Enable is
        // never called for them.
        EXPECT_EQ(ui.DoUpdate(&route.frame, c.disableIfNoHandler), c.handled);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(ui.enabled, c.enabled);
        EXPECT_EQ(ui.check, c.check);
        EXPECT_EQ(ui.text, c.text);
    }
}

TEST(CommandRouting, SeparatorsAndPopupsAreNotUpdated)
{
    Route route(true, true);
    // Neither id is routed. DoUpdate returns FALSE and does not call Enable, even with
    // auto-disable.
    for (UINT id : {0u, 0xFFFFFFFFu}) {
        RecordingCmdUI ui(id);
        EXPECT_FALSE(ui.DoUpdate(&route.frame, TRUE));
        EXPECT_FALSE(ui.enabled.has_value());
    }
}

class BaseTarget : public CCmdTarget {
public:
    std::string lastCall;
    void OnOwn() { lastCall = "base 110"; }
    void OnInherited() { lastCall = "base 111"; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseTarget, CCmdTarget)
    ON_COMMAND(110, &BaseTarget::OnOwn)
    ON_COMMAND(111, &BaseTarget::OnInherited)
END_MESSAGE_MAP()

class DerivedTarget : public BaseTarget {
public:
    void OnOwn() { lastCall = "derived 110"; }
    DECLARE_MESSAGE_MAP()
};

// The derived map has only 110, so 111 falls through to the base map's handler.
BEGIN_MESSAGE_MAP(DerivedTarget, BaseTarget)
    ON_COMMAND(110, &DerivedTarget::OnOwn)
END_MESSAGE_MAP()

TEST(CommandRouting, ADerivedMapWinsOverItsBaseAndEachClassRemembersItsOwnAnswer)
{
    // Asked in both orders, so an answer kept for one class can never serve the other.
    for (bool derivedFirst : {true, false}) {
        BaseTarget base;
        DerivedTarget derived;
        const struct {
            BaseTarget* target;
            UINT id;
            const char* expected;
        } cases[] = {{&derived, 110, "derived 110"}, {&base, 110, "base 110"},
                     {&derived, 111, "base 111"},    {&base, 111, "base 111"}};
        // The second round repeats every lookup, so any answer remembered from the first round is
        // used and checked against the expected handler.
        for (int round = 0; round < 2; ++round) {
            for (std::size_t i = 0; i < 4; ++i) {
                // When derivedFirst is false the cases run in reverse, so the base class is asked
                // first.
                const auto& c = cases[derivedFirst ? i : 3 - i];
                c.target->lastCall.clear();
                EXPECT_TRUE(c.target->OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr));
                EXPECT_EQ(c.target->lastCall, c.expected);
            }
        }
    }
}

// The handler receives only the id, so the running sum lives in a global atomic shared by all
// threads.
std::atomic<long> rangeSum{0};

class CountingTarget : public CCmdTarget {
public:
    void OnAny(UINT id) { rangeSum += id; }
    DECLARE_MESSAGE_MAP()
};

// One range covers the 8000 ids from 1000 to 8999.
BEGIN_MESSAGE_MAP(CountingTarget, CCmdTarget)
    ON_COMMAND_RANGE(1000, 8999, &CountingTarget::OnAny)
END_MESSAGE_MAP()

TEST(CommandRouting, ManyThreadsAndMoreIdsThanTheCacheHoldsStillFindTheirHandlers)
{
    CountingTarget target;
    rangeSum = 0;
    std::atomic<long> expected{0}, misses{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            // Thread t starts at 990+t and steps by 3, so threads 0 to 2 cover every id from 990
            // to 9009 between them, and thread 3 repeats thread 0's ids from 993. Ids below 1000
            // and above 8999 must go unhandled.
            for (UINT id = 990 + t; id < 9010; id += 3) {
                bool handled = target.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr) != FALSE;
                bool inRange = id >= 1000 && id <= 8999;
                if (handled != inRange)
                    ++misses;
                if (inRange)
                    expected += id;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(misses.load(), 0);
    // Each handled call adds its id to both sums, so they match only if every lookup in range
    // reached OnAny exactly once.
    EXPECT_EQ(rangeSum.load(), expected.load());
}

} // namespace
