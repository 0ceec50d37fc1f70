// Routes one command through four command targets as the frame offers it: the view, its
// document, the frame itself, then the application, which handles it. Each target has a message
// map of a realistic size chained to a base class's map. Also times an update of an item nobody
// handles (the route walked twice: for an update handler, then for a command handler).
// Prints the time per command against the goal of 2 µs.
// Usage: bench_cmdroute [commands] (default 2000000).

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/BenchSupport.h"
#include "platform/framework/CmdTarget.h"
#include "platform/framework/CmdUI.h"

namespace {

long handled = 0;

// Forty handlers that are never the one asked for, to give each map its bulk.
#define FILLER_HANDLERS(first)                                                                    \
    ON_COMMAND_RANGE(first, first + 9, &ThisClass::OnFiller)                                       \
    ON_UPDATE_COMMAND_UI_RANGE(first, first + 9, &ThisClass::OnUpdateFiller)                      \
    ON_COMMAND(first + 10, &ThisClass::OnOther) ON_COMMAND(first + 11, &ThisClass::OnOther)        \
    ON_COMMAND(first + 12, &ThisClass::OnOther) ON_COMMAND(first + 13, &ThisClass::OnOther)        \
    ON_COMMAND(first + 14, &ThisClass::OnOther) ON_COMMAND(first + 15, &ThisClass::OnOther)        \
    ON_UPDATE_COMMAND_UI(first + 10, &ThisClass::OnUpdateFiller)                                   \
    ON_UPDATE_COMMAND_UI(first + 11, &ThisClass::OnUpdateFiller)                                   \
    ON_UPDATE_COMMAND_UI(first + 12, &ThisClass::OnUpdateFiller)                                   \
    ON_UPDATE_COMMAND_UI(first + 13, &ThisClass::OnUpdateFiller)

class Target : public CCmdTarget {
public:
    void OnFiller(UINT) { }
    void OnOther() { }
    void OnUpdateFiller(CCmdUI* ui) { ui->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Target, CCmdTarget)
    FILLER_HANDLERS(40000)
END_MESSAGE_MAP()

class App : public Target {
public:
    void OnTheCommand() { ++handled; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(App, Target)
    FILLER_HANDLERS(41000)
    ON_COMMAND(57600, &App::OnTheCommand)
END_MESSAGE_MAP()

class Document : public Target {
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Document, Target)
    FILLER_HANDLERS(42000)
END_MESSAGE_MAP()

class View : public Target {
public:
    Document* document = nullptr;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        return document->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(View, Target)
    FILLER_HANDLERS(43000)
    FILLER_HANDLERS(43100)
END_MESSAGE_MAP()

class Frame : public Target {
public:
    View* view = nullptr;
    App* app = nullptr;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        return app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Frame, Target)
    FILLER_HANDLERS(44000)
    FILLER_HANDLERS(44100)
END_MESSAGE_MAP()

class SilentCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        CCmdUI::Enable(on);
        enabled = on;
    }
    BOOL enabled = TRUE;
};

} // namespace

int main(int argc, char** argv)
{
    long commands = argc > 1 ? std::atol(argv[1]) : 2000000;
    App app;
    Document document;
    View view;
    Frame frame;
    view.document = &document;
    frame.view = &view;
    frame.app = &app;

    double routing = benchsupport::TimeOf([&] {
        for (long i = 0; i < commands; ++i)
            frame.OnCmdMsg(57600, CN_COMMAND, nullptr, nullptr);
    });
    if (handled != commands) {
        std::fprintf(stderr, "the application handled %ld of %ld commands\n", handled, commands);
        return 1;
    }
    SilentCmdUI ui;
    ui.m_nID = 57601;
    double updating = benchsupport::TimeOf([&] {
        for (long i = 0; i < commands; ++i)
            ui.DoUpdate(&frame, TRUE);
    });
    double perCommand = routing / static_cast<double>(commands) * 1e6;
    double perUpdate = updating / static_cast<double>(commands) * 1e6;
    std::printf("route   : view -> document -> frame -> application, %.3f us per command (goal 2 us, ratio %.3f)\n",
                perCommand, perCommand / 2.0);
    std::printf("update  : an item nobody handles, auto-disabled, %.3f us per update (%s)\n", perUpdate,
                ui.enabled ? "left enabled: wrong" : "greyed");
    return 0;
}
