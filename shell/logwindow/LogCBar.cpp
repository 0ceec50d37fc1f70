#include "shell/logwindow/LogCBar.h"

#include "logsink/LogSink.h"
#include "platform/base/GlobalMemory.h"
#include "platform/controls/Controls.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/FrameWnd.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Clipboard.h"
#include "platform/user/User.h"

IMPLEMENT_DYNAMIC(CLogCBar, CResizableBarG)

std::atomic<CLogCBar*> LogBarPtr{nullptr};

namespace {
constexpr UINT LogListId = 127;
// Carries one coloured, stamped line to the bar's window (wParam the colour, lParam the text).
constexpr UINT WM_ADDLOGLINE = WM_APP + 0x105;
constexpr int LogBackground = 1;
} // namespace

BEGIN_MESSAGE_MAP(CLogCBar, CResizableBarG)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_ADDLOGLINE, &CLogCBar::OnAddLogLine)
END_MESSAGE_MAP()

CLogCBar::CLogCBar() = default;

CLogCBar::~CLogCBar()
{
    // Destroyed here, while this is still a log bar, so its WM_DESTROY leaves the sink.
    if (m_hWnd)
        DestroyWindow();
    if (m_hFont)
        DeleteObject(m_hFont);
}

int CLogCBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CResizableBarG::OnCreateMessage(0, reinterpret_cast<LPARAM>(cs)) == -1)
        return -1;
    SetSizingStyle(sizingstyle::ShowEdges | sizingstyle::SizeChild);
    if (!m_wndList.Create(WS_CHILD | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, RECT{0, 0, 50, 50},
                          this, LogListId))
        return -1;
    LOGFONTW font{};
    font.lfHeight = 12;
    static const char16_t face[] = u"Tahoma";
    std::copy(std::begin(face), std::end(face), font.lfFaceName);
    m_hFont = CreateFontIndirectW(&font);
    m_wndList.SetFont(m_hFont, TRUE);
    m_wndList.ShowWindow(SW_SHOW);

    // The sink holds only the window handle: a line sent after the window is gone is dropped.
    HWND self = m_hWnd;
    shell::SetLogLineHandler([self](const std::u16string& line) { AddLineThrough(self, line); });
    LogBarPtr = this;
    return 0;
}

void CLogCBar::OnDestroy()
{
    // Leave the sink first, so no line reaches a list box that is going.
    CLogCBar* expected = this;
    if (LogBarPtr.compare_exchange_strong(expected, nullptr))
        shell::SetLogLineHandler(nullptr);
    if (m_wndList.m_hWnd)
        m_wndList.DestroyWindow();
    if (m_hFont) {
        DeleteObject(m_hFont);
        m_hFont = nullptr;
    }
    CResizableBarG::OnDestroy();
}

void CLogCBar::AddLineThrough(HWND bar, const std::u16string& text)
{
    // Colour and stamp are worked out on the calling thread, from the text before its stamp.
    int colour = shell::LogLineColour(text);
    std::u16string line = shell::StampLogLine(text);
    ::SendMessageW(bar, WM_ADDLOGLINE, static_cast<WPARAM>(colour), reinterpret_cast<LPARAM>(line.c_str()));
    // One waiting message of this thread, so a user-interface thread logging in a loop stays
    // responsive.
    MSG msg;
    if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

LRESULT CLogCBar::OnAddLogLine(WPARAM wParam, LPARAM lParam)
{
    m_wndList.AddLine(static_cast<int>(wParam), LogBackground, reinterpret_cast<LPCWSTR>(lParam));
    return 1;
}

void CLogCBar::AddLine(LPCWSTR text) { AddLineThrough(m_hWnd, text ? text : u""); }

void CLogCBar::ClearLog() { m_wndList.ResetContent(); }

void CLogCBar::CopyToClipboard()
{
    CString all;
    int count = m_wndList.m_hWnd ? m_wndList.GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        CString line;
        m_wndList.GetLineText(i, line);
        all += line;
        all += u"\r\n";
    }
    HCURSOR old = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    if (::OpenClipboard(m_hWnd)) {
        ::EmptyClipboard();
        SIZE_T bytes = (static_cast<SIZE_T>(all.GetLength()) + 1) * sizeof(WCHAR);
        if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
            if (auto* target = static_cast<WCHAR*>(::GlobalLock(memory))) {
                std::copy(static_cast<LPCWSTR>(all), static_cast<LPCWSTR>(all) + all.GetLength() + 1, target);
                ::GlobalUnlock(memory);
                if (!::SetClipboardData(CF_UNICODETEXT, memory))
                    ::GlobalFree(memory);
            } else {
                ::GlobalFree(memory);
            }
        }
        ::CloseClipboard();
    }
    AddLine(u"Log text was stored in clipboard");
    ::SetCursor(old);
}

void OnLogClear()
{
    if (CLogCBar* bar = LogBarPtr)
        bar->ClearLog();
}

void OnLogCopy()
{
    if (CLogCBar* bar = LogBarPtr)
        bar->CopyToClipboard();
}

void OnViewLogWindow(CFrameWnd* frame)
{
    CLogCBar* bar = LogBarPtr;
    if (!bar || !frame)
        return;
    frame->ShowControlBar(bar, bar->IsVisible() ? FALSE : TRUE, FALSE);
}

void OnUpdateViewLogWindow(CCmdUI* ui)
{
    CLogCBar* bar = LogBarPtr;
    ui->SetCheck(bar && bar->m_hWnd && bar->IsWindowVisible() ? 1 : 0);
}

void OnUpdateLogCommand(CCmdUI* ui)
{
    CLogCBar* bar = LogBarPtr;
    ui->Enable(bar != nullptr);
}
