/*
 * Provides the fixtures and helpers shared by the cool toolbar tests. SetUp installs the test
 * resources, drawing and a default environment profile, resets the toolbar's statics and then
 * makes the application. TearDown undoes this in reverse: it drops the bars, destroys the windows
 * and drains messages before the application goes. Frames come from one local helper that adds a
 * pane child and turns on size docking or plain docking. Toolbars and kept size bars live in the
 * fixture's vectors. NotifiedFrame records the bar's notifications and answers them as the test's
 * fields say, and the free helpers query buttons, move the mouse and save snapshots.
 */
#include "tests/toolkit/ToolbarTestSupport.h"

#include "ToolbarTestResources.h"
#include "platform/base/ResourceModule.h"
#include "platform/controls/Controls.h"
#include "platform/framework/Archive.h"
#include "platform/user/Snapshot.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "tests/support/SnapshotReference.h"
#include "toolkit/CustomButtonTable.h"
#include "toolkit/SizeControlBar.h"
#include "toolkit/SizeDockBar.h"
#include "toolkit/ToolkitMessages.h"

namespace tk {
void ResetCustomButtonSettingsOnce();
}

namespace bartest {

// Three messages are intercepted here: the toolbar and custom-draw notifications carried by
// WM_NOTIFY, and the own-drag query. Everything else goes to CFrameWnd, so docking and layout keep
// working.
LRESULT NotifiedFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null lParam skips the notification checks. Otherwise the header is read first, and the
    // same pointer is cast to the larger record only once its code is known.
    if (message == WM_NOTIFY && lParam) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == TKN_TOOLBAR) {
            auto* record = reinterpret_cast<TkToolbarNotify*>(lParam);
            // Events are appended in arrival order. The frame's return value, vetoAnswer, is what
            // the bar receives, so a test sets it beforehand to steer the bar.
            events.emplace_back(record->event, record->value);
            return vetoAnswer;
        }
        if (header->code == TKN_CUSTOMDRAW) {
            // This counts every offer, including those made while drawsItself is false.
            ++customDrawOffers;
            if (drawsItself) {
                auto* offer = reinterpret_cast<TkToolbarCustomDraw*>(lParam);
                // With drawsItself, the frame clears doDefault and stores the fixed result 0x1234,
                // so a test can see that the bar took the frame's answer instead of drawing.
                offer->doDefault = FALSE;
                offer->result = 0x1234;
            }
            // Both branches return 0, because the answer to a custom-draw offer travels in the
            // record, not in the return value.
            return 0;
        }
    }
    if (message == WM_TK_QUERY_OWN_DRAG)
        return ownDragAnswer;
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

// The class name argument is ignored. The edit class is registered first so that CreateEx can find
// "Edit". WS_CHILD and WS_BORDER are added to any style passed in, a null window name becomes
// empty, and the control starts at 60 by 18 pixels.
BOOL EditButton::CreateWindowOn(UINT controlId, CTkCoolToolBar* toolbar, DWORD style, LPCWSTR, LPCWSTR windowName,
                                DWORD exStyle)
{
    platform::ui::RegisterEditClass();
    return window.CreateEx(exStyle, u"Edit", windowName ? windowName : u"", style | WS_CHILD | WS_BORDER,
                           CRect(0, 0, 60, 18), toolbar, controlId);
}

void EditButton::OnDeleted()
{
    ++deleted;
    // The window is destroyed only when it exists, so a repeated call, or one before creation,
    // only increments the counter.
    if (window.m_hWnd)
        window.DestroyWindow();
}

void EditButton::SaveData(CArchive& archive)
{
    ++saved;
    // SaveData and LoadData move the single int through the archive, so a save and load round trip
    // brings back data (7 unless a test changes it) and bumps both counters.
    archive << data;
}

void EditButton::LoadData(CArchive& archive)
{
    ++loaded;
    archive >> data;
}

void ToolbarTest::SetUp()
{
    // Resources come first because MakeBar loads toolbar 128 from them. The environment is applied
    // before ResetComCtlVersion so the next bar detects the version from this profile.
    platform::SetProgramResourceModule(ToolbarTestResources());
    platform::ui::InstallDrawing();
    platform::ui::TestDriver::Reset();
    environment = platform::ui::DefaultEnvironment();
    platform::ui::SetEnvironment(environment);
    CTkCoolToolBar::ResetComCtlVersion();
    // Custom button registrations and settings are reset so that one test's buttons do not leak
    // into the next.
    CTkCoolToolBar::ResetCustomButtons();
    tk::ResetCustomButtonSettingsOnce();
    // MakeApp is virtual, so a derived fixture can supply its own application. The registry key is
    // set after the application exists.
    app = MakeApp();
    app->SetRegistryKey(u"Brimvale");
}

std::unique_ptr<CWinApp> ToolbarTest::MakeApp() { return std::make_unique<CWinApp>(u"ToolbarTest"); }

void ToolbarTest::TearDown()
{
    // Bars are released while their frames still exist, and only then are the top-level windows
    // destroyed.
    bars.clear();
    for (HWND hwnd : platform::ui::TestDriver::TopLevelWindows())
        DestroyWindow(hwnd);
    // Pumping until idle and then removing every queued message without dispatching it keeps a
    // late message from reaching a deleted object.
    platform::ui::TestDriver::PumpUntilIdle();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    // Temporary window wrappers are cleared before the application is reset, and the toolbar
    // statics and environment are reset after it.
    CWnd::DeleteTempMap();
    app.reset();
    CTkCoolToolBar::ResetCustomButtons();
    CTkCoolToolBar::ResetComCtlVersion();
    platform::ui::TestDriver::Reset();
    platform::ui::ResetEnvironment();
}

void ToolbarTest::SetComCtlVersion(DWORD major, DWORD minor, bool dllGetVersion)
{
    // These values are written into the fixture's copy of the profile and applied again. Clearing
    // the cached version makes the next bar read the new numbers: for example, SetComCtlVersion(4,
    // 70) gives the next bar 4.70 with DllGetVersion present.
    environment.commonControlsMajor = major;
    environment.commonControlsMinor = minor;
    environment.dllGetVersionPresent = dllGetVersion;
    platform::ui::SetEnvironment(environment);
    CTkCoolToolBar::ResetComCtlVersion();
}

namespace {

NotifiedFrame* MakeDockingFrame(const char16_t* title, int left, int top, int width, int height, bool sizeDocking)
{
    // The frame is a heap object that no fixture vector owns. The helper returns null when
    // CreateEx fails.
    auto* frame = new NotifiedFrame;
    if (!frame->CreateEx(0, nullptr, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, left, top, width, height, nullptr,
                         nullptr))
        return nullptr;
    // This child carries the first-pane id, so RecalcLayout has a view to fill around the docked
    // bars. Its creation result is not checked.
    CreateWindowExW(0, u"BrimvaleFrameOrView", u"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, frame->m_hWnd,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)), nullptr, nullptr);
    if (sizeDocking)
        TkEnableSizeDocking(frame, CBRS_ALIGN_ANY);
    else
        frame->EnableDocking(CBRS_ALIGN_ANY);
    frame->ShowWindow(SW_SHOW);
    return frame;
}

} // namespace

NotifiedFrame* ToolbarTest::MakeFrame(int left, int top, int width, int height)
{
    return MakeDockingFrame(u"Toolbar", left, top, width, height, false);
}

NotifiedFrame* ToolbarTest::MakeSizeDockingFrame(const char16_t* title, int left, int top, int width, int height)
{
    NotifiedFrame* frame = MakeDockingFrame(title, left, top, width, height, true);
    // The main-window pointer is set only when both the frame and the application exist.
    // SizeDockingTest::TearDown clears it again.
    if (frame && app)
        app->m_pMainWnd = frame;
    return frame;
}

CTkCoolToolBar* ToolbarTest::MakeBar(CFrameWnd* frame, DWORD style, bool dock)
{
    auto bar = std::make_unique<CTkCoolToolBar>();
    // The bar is created with id 128 and loads toolbar 128. On either failure the unique_ptr frees
    // the bar and null is returned.
    if (!bar->Create(frame, style, 128) || !bar->LoadToolBar(128))
        return nullptr;
    bar->SetButtonWidthRange(0, 60);
    bar->SendMessage(TB_SETMAXTEXTROWS, 3, 0);
    bar->SetButtonTextsFromIds(0, 0xFFFF, 1);
    // The texts are set before UpdateSizes, so the sizes it takes include them. Docking is enabled
    // before DockControlBar, which requires it.
    bar->UpdateSizes();
    bar->EnableBarDocking(CBRS_ALIGN_ANY, 1);
    if (dock) {
        frame->DockControlBar(bar.get(), AFX_IDW_DOCKBAR_TOP);
        frame->RecalcLayout();
    }
    auto* result = bar.get();
    // The fixture takes ownership. The pump then runs pending layout and paint messages so the
    // test reads settled positions.
    bars.push_back(std::move(bar));
    platform::ui::TestDriver::PumpUntilIdle();
    return result;
}

int ButtonCount(const CWnd& bar) { return static_cast<int>(::SendMessageW(bar.m_hWnd, TB_BUTTONCOUNT, 0, 0)); }

TBBUTTON Button(const CWnd& bar, int index)
{
    // The record is zero-initialised, so fields the control does not write read as zero.
    TBBUTTON button{};
    ::SendMessageW(bar.m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
    return button;
}

RECT ItemRect(const CWnd& bar, int index)
{
    RECT rect{};
    ::SendMessageW(bar.m_hWnd, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return rect;
}

std::u16string ButtonText(CTkCoolToolBar& bar, int index) { return bar.GetButtonText(index).GetString(); }

void SizeDockingTest::TearDown()
{
    // The kept size bars and the main-window pointer go before the base TearDown destroys the
    // frame and the application.
    sizeBars.clear();
    if (app)
        app->m_pMainWnd = nullptr;
    ToolbarTest::TearDown();
}

CTkSizeControlBar* SizeDockingTest::DockNewSizeBar(UINT dockId, CSize size, const char16_t* title, DWORD flags, UINT id)
{
    if (id == 0)
        id = 0xE840 + static_cast<UINT>(sizeBars.size());
    CTkSizeControlBar* bar = NewSizeBar(frame, sizeBars, id, flags, title, size);
    if (!bar)
        return nullptr;
    frame->DockControlBar(bar, dockId);
    frame->RecalcLayout();
    return bar;
}

// The result is null when no bar has that id or when the bar there is not a size dock bar.
CTkSizeDockBar* SizeDockingTest::Dock(UINT id) { return dynamic_cast<CTkSizeDockBar*>(frame->GetControlBar(id)); }

CPoint PastTheButtons(const CWnd& bar)
{
    // This uses the last button's rectangle, so the bar needs at least one button. If the last
    // rectangle has right 140, top 2 and bottom 24, the point is (160, 13).
    RECT last = ItemRect(bar, ButtonCount(bar) - 1);
    return CPoint(last.right + 20, (last.top + last.bottom) / 2);
}

void MoveOver(CWnd& bar, CPoint screen, WPARAM keys)
{
    CPoint client = screen;
    // The screen point is converted to the bar's client coordinates, and the move is sent
    // synchronously with the given keys.
    bar.ScreenToClient(&client);
    bar.SendMessage(WM_MOUSEMOVE, keys, MAKELPARAM(client.x, client.y));
}

CTkSizeControlBar* NewSizeBar(CFrameWnd* frame, std::vector<std::unique_ptr<CTkSizeControlBar>>& kept, UINT id,
                              DWORD flags, const char16_t* title, CSize size)
{
    auto bar = std::make_unique<CTkSizeControlBar>(flags);
    if (!bar->Create(frame, title, id, WS_CHILD | WS_VISIBLE | CBRS_LEFT, CRect(CPoint(0, 0), size)))
        return nullptr;
    bar->EnableDocking(CBRS_ALIGN_ANY);
    CTkSizeControlBar* raw = bar.get();
    // release() hands the bar away so the test's vector does not delete it as well. A bar without
    // the flag is kept. The raw pointer is returned either way.
    if (flags & TKSCB_DELETE_ON_CLOSE)
        bar.release();
    else
        kept.push_back(std::move(bar));
    return raw;
}

std::filesystem::path SaveSnapshot(HWND hwnd, const std::string& name)
{
    std::filesystem::path folder = BRIMVALE_SNAPSHOTS;
    std::filesystem::create_directories(folder);
    auto file = folder / (name + ".png");
    // A null hwnd snapshots the whole screen. A failed save is recorded as a test failure but does
    // not stop the test, and only a saved file is compared with its reference.
    bool saved = hwnd ? platform::ui::SnapshotWindow(hwnd, file) : platform::ui::SnapshotScreen(file);
    EXPECT_TRUE(saved) << file;
    if (saved)
        testsupport::CompareWithReferenceIfKept(file, "toolkit", name);
    return file;
}

} // namespace bartest
