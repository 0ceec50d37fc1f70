/*
 * Runs the application's message loop and keeps its process-wide state. Run alternates two phases.
 * In the idle phase, OnIdle is called with a rising count until it declines. In the pumping phase,
 * PumpMessage offers each message to PreTranslateMessage before translating and dispatching it,
 * and IsIdleMessage decides which messages restart idling. A per-thread WH_MSGFILTER hook,
 * installed by the first loop, routes modal loops' messages to the same PreTranslateMessage; an
 * exception from either path is shown in a message box and the message counts as consumed. The
 * application object is published through an atomic pointer that the Afx helpers read, owns its
 * document templates and forwards profile calls to the registry layer.
 */
#include "platform/framework/WinApp.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "platform/base/CommandLine.h"
#include "platform/base/Exception.h"
#include "platform/base/LocalMemory.h"
#include "platform/base/ResourceModule.h"
#include "platform/framework/CommandLineInfo.h"
#include "platform/framework/DC.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/GdiObjects.h"
#include "platform/framework/ImageList.h"
#include "platform/framework/Menu.h"
#include "platform/framework/MiniDockFrameWnd.h"
#include "platform/framework/Wnd.h"
#include "platform/registry/Profile.h"
#include "platform/user/User.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {
// Set by each constructor, so the last application made wins; the destructor clears it only while
// it still points at the object being destroyed.
std::atomic<CWinApp*> theApp{nullptr};
// The hook procedure needs its own handle for CallNextHookEx, and a WH_MSGFILTER hook belongs to
// one thread, so the handle is kept per thread.
thread_local HHOOK messageFilterHook = nullptr;

// Modal loops (message boxes, menus, dialogs) give their messages to the application here.
LRESULT MessageFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    CWinApp* app = AfxGetApp();
    // A negative code must be passed on untouched; returning TRUE tells the modal loop the message
    // was handled and must not be dispatched.
    if (code >= 0 && app && app->ProcessMessageFilter(code, reinterpret_cast<MSG*>(lParam)))
        return TRUE;
    return CallNextHookEx(messageFilterHook, code, wParam, lParam);
}

// Frames the main window owns (a palette, a tool window) are updated like the main frame:
// visible framework frames of this thread, each with its descendants.
void UpdateOwnedFrames(HWND main)
{
    std::vector<HWND> owned{main}; // the owner first, then what it owns
    EnumWindows(
        [](HWND hwnd, LPARAM lParam) -> BOOL {
            auto& list = *reinterpret_cast<std::vector<HWND>*>(lParam);
            // front() stays main as the list grows because push_back only appends, so only windows
            // owned directly by main are collected, not windows owned by one of those.
            if (GetWindow(hwnd, GW_OWNER) == list.front())
                list.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&owned));
    // Starts at 1 because the caller has already updated main itself.
    for (std::size_t i = 1; i < owned.size(); ++i) {
        CWnd* frame = CWnd::FromHandlePermanent(owned[i]);
        // A bar's floating frame is updated by the frame it docks to, once.
        if (!frame || !frame->IsKindOf(RUNTIME_CLASS(CFrameWnd)) || frame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)) ||
            !::IsWindowVisible(owned[i]))
            continue;
        ::SendMessageW(owned[i], WM_IDLEUPDATECMDUI, TRUE, 0);
        frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
}

CString LoadResourceString(UINT id)
{
    WCHAR buffer[512] = {};
    // A null module means the executable's own resources; text longer than 511 characters is cut
    // off, and a missing string gives length 0 and an empty CString.
    int length = LoadStringW(nullptr, id, buffer, 512);
    return length > 0 ? CString(buffer) : CString();
}
} // namespace

namespace platform {
void ReportHandlerException(CException* exception)
{
    WCHAR text[512] = {};
    // Falls back to fixed text when the exception gives no message or only an empty one.
    if (!exception->GetErrorMessage(text, 512) || !text[0])
        std::memcpy(text, u"An unexpected error occurred.", sizeof u"An unexpected error occurred.");
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    // The exception is deleted here, so callers must not touch it after this call.
    exception->Delete();
}
} // namespace platform

CWinApp::CWinApp(LPCWSTR appName)
{
    // m_pszAppName points into m_strAppName's buffer; with no name it stays null and AfxGetAppName
    // loads one on first use.
    if (appName) {
        m_strAppName = appName;
        m_pszAppName = m_strAppName;
    }
    theApp = this;
}

CWinApp::~CWinApp()
{
    if (m_msgFilterHook)
        UnhookWindowsHookEx(m_msgFilterHook);
    // The application owns every template passed to AddDocTemplate.
    for (CDocTemplate* docTemplate : m_templates)
        delete docTemplate;
    CWinApp* self = this;
    theApp.compare_exchange_strong(self, nullptr);
}

CWinApp* AfxGetApp() { return theApp.load(); }

CWnd* AfxGetMainWnd()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

LPCWSTR AfxGetAppName()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return u"";
    // The name comes from the resources when the program gave none (string 57344).
    if (!app->m_pszAppName) {
        app->m_strAppName = LoadResourceString(AFX_IDS_APP_TITLE);
        app->m_pszAppName = app->m_strAppName;
    }
    return app->m_pszAppName;
}

int AfxMessageBox(LPCWSTR text, UINT type, UINT)
{
    CWnd* main = AfxGetMainWnd();
    // Without a main window the box has no owner.
    return MessageBoxW(main ? main->m_hWnd : nullptr, text, AfxGetAppName(), type);
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId)
{
    return AfxMessageBox(LoadResourceString(promptId), type, helpId);
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
END_MESSAGE_MAP()

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance()
{
    // The filter lives in this thread's queue, which is gone by the time a global application
    // object is destroyed at the process's exit.
    if (m_msgFilterHook) {
        UnhookWindowsHookEx(m_msgFilterHook);
        // Clears the thread's copy only if it is this hook, and nulls the member so the destructor
        // does not unhook it a second time.
        if (messageFilterHook == m_msgFilterHook)
            messageFilterHook = nullptr;
        m_msgFilterHook = nullptr;
    }
    // After GetMessageW returned 0 for WM_QUIT, m_msgCur holds that message, whose wParam is the
    // exit code given to PostQuitMessage.
    return static_cast<int>(m_msgCur.wParam);
}

BOOL CWinApp::PreTranslateMessage(MSG* msg)
{
    // Thread messages have no window to walk, so they are never consumed here.
    if (!msg->hwnd)
        return FALSE;
    return CWnd::WalkPreTranslateTree(nullptr, msg);
}

BOOL CWinApp::ProcessMessageFilter(int, MSG* msg)
{
    if (!msg)
        return FALSE;
    // An exception must not leave the hook procedure: it is reported and the message counts as
    // consumed, so the modal loop does not dispatch it.
    try {
        return PreTranslateMessage(msg);
    } catch (CException* exception) {
        platform::ReportHandlerException(exception);
        return TRUE;
    }
}

BOOL CWinApp::IsIdleMessage(MSG* msg)
{
    constexpr UINT SystemTimer = 0x0118; // the caret's blink
    // Painting and timers do not restart idling, so a periodic timer does not set off an idle
    // update each time it fires.
    if (msg->message == WM_PAINT || msg->message == WM_TIMER || msg->message == SystemTimer)
        return FALSE;
    if (msg->message == WM_MOUSEMOVE || msg->message == WM_NCMOUSEMOVE) {
        // A mouse move that did not move is not input.
        if (msg->message == m_lastMouseMessage && msg->pt.x == m_lastMousePoint.x && msg->pt.y == m_lastMousePoint.y)
            return FALSE;
        m_lastMousePoint = msg->pt;
        m_lastMouseMessage = msg->message;
    }
    return TRUE;
}

BOOL CWinApp::OnIdle(LONG count)
{
    // The first call after input (count 0) updates the visible main frame, its descendants and its
    // owned frames, then asks for one more call. Any later call frees the temporary wrapper maps
    // and ends idling.
    if (count <= 0) {
        CWnd* main = m_pMainWnd;
        // m_pMainWnd may belong to another thread; the update is sent only from the thread that
        // owns the window.
        if (main && main->m_hWnd && ::IsWindowVisible(main->m_hWnd) &&
            GetWindowThreadProcessId(main->m_hWnd, nullptr) == GetCurrentThreadId()) {
            ::SendMessageW(main->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
            UpdateOwnedFrames(main->m_hWnd);
        }
        return TRUE;
    }
    // Wrappers a handler still holds while it waits in a nested loop must outlive that loop.
    if (platform::WindowDispatchDepth() == 0) {
        CWnd::DeleteTempMap();
        CDC::DeleteTempMap();
        CMenu::DeleteTempMap();
        CGdiObject::DeleteTempMap();
        CImageList::DeleteTempMap();
    }
    return FALSE;
}

void CWinApp::InstallMessageFilter()
{
    if (!m_msgFilterHook) {
        // Hooks only the calling thread; once this object holds a hook, later calls do nothing,
        // from any thread, so calling it from both Run and PumpMessage costs one test.
        m_msgFilterHook = SetWindowsHookExW(WH_MSGFILTER, &MessageFilterHook, nullptr, GetCurrentThreadId());
        messageFilterHook = m_msgFilterHook;
    }
}

BOOL CWinApp::PumpMessage()
{
    InstallMessageFilter();
    // GetMessageW blocks until a message arrives and returns 0 for WM_QUIT.
    if (!GetMessageW(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    BOOL consumed = FALSE;
    try {
        consumed = PreTranslateMessage(&m_msgCur);
    } catch (CException* exception) {
        platform::ReportHandlerException(exception);
        // A failed handler counts as consumed, so the message is not dispatched as well.
        consumed = TRUE;
    }
    if (!consumed) {
        TranslateMessage(&m_msgCur);
        DispatchMessageW(&m_msgCur);
    }
    return TRUE;
}

int CWinApp::Run()
{
    InstallMessageFilter();
    BOOL idle = TRUE;
    LONG idleCount = 0;
    for (;;) {
        MSG peeked{};
        // Runs only while the queue is empty. After a key press idleCount is 0: OnIdle(0) updates
        // the command UI and returns TRUE, OnIdle(1) frees wrappers and returns FALSE, and the
        // loop then blocks in GetMessageW.
        while (idle && !PeekMessageW(&peeked, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                idle = FALSE;
        }
        // Drains everything queued; only a message IsIdleMessage accepts rearms the idle phase,
        // with the count back at 0.
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                idle = TRUE;
                idleCount = 0;
            }
        } while (PeekMessageW(&peeked, nullptr, 0, 0, PM_NOREMOVE));
    }
}

void CWinApp::SetRegistryKey(LPCWSTR registryKey)
{
    m_strRegistryKey = registryKey;
    m_pszRegistryKey = m_strRegistryKey;
    // The profile is named by the program's string 57344, else by the application's name.
    m_strProfileName = LoadResourceString(AFX_IDS_APP_TITLE);
    if (m_strProfileName.IsEmpty())
        m_strProfileName = AfxGetAppName();
    m_pszProfileName = m_strProfileName;
    // The platform layer gets the raw key and the chosen name; the m_psz pointers stay valid only
    // while the CString members they point into are not reassigned.
    platform::SetRegistryKey(registryKey);
    platform::SetProfileName(m_strProfileName);
}

// Does nothing; the count is ignored.
void CWinApp::LoadStdProfileSettings(UINT) { }

UINT CWinApp::GetProfileInt(LPCWSTR section, LPCWSTR entry, int defaultValue)
{
    return platform::GetProfileIntW(section, entry, defaultValue);
}

BOOL CWinApp::WriteProfileInt(LPCWSTR section, LPCWSTR entry, int value)
{
    return platform::WriteProfileIntW(section, entry, value);
}

CString CWinApp::GetProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR defaultValue)
{
    return CString(platform::GetProfileStringW(section, entry, defaultValue).c_str());
}

BOOL CWinApp::WriteProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR value)
{
    return platform::WriteProfileStringW(section, entry, value);
}

BOOL CWinApp::GetProfileBinary(LPCWSTR section, LPCWSTR entry, BYTE** data, UINT* bytes)
{
    // Both outputs are cleared first, so every failing path leaves null and 0; a stored value with
    // no bytes counts as a failure.
    if (data)
        *data = nullptr;
    if (bytes)
        *bytes = 0;
    if (!data || !bytes)
        return FALSE;
    std::vector<BYTE> stored;
    if (!platform::GetProfileBinaryW(section, entry, stored) || stored.empty())
        return FALSE;
    *data = new BYTE[stored.size()];
    std::memcpy(*data, stored.data(), stored.size());
    *bytes = static_cast<UINT>(stored.size());
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCWSTR section, LPCWSTR entry, LPBYTE data, UINT bytes)
{
    return platform::WriteProfileBinaryW(section, entry, data, bytes);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    // CommandLineToArgvW reads the first token as the program's path by different rules, so a
    // dummy one is put in front and skipped by starting at 1. For "/n a.txt" the calls are
    // ParseParam("n", TRUE, FALSE), then ParseParam("a.txt", FALSE, TRUE); an empty line gives
    // count 1 and no calls.
    CString line(u"program ");
    line += m_lpCmdLine;
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(line, &count);
    if (!arguments)
        return;
    for (int i = 1; i < count; ++i) {
        const WCHAR* argument = arguments[i];
        BOOL flag = argument[0] == u'/' || argument[0] == u'-';
        info.ParseParam(flag ? argument + 1 : argument, flag, i == count - 1);
    }
    // The argument array is one block that the caller must release with LocalFree.
    LocalFree(arguments);
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNothing:
        return TRUE;
    case CCommandLineInfo::FileNew:
    case CCommandLineInfo::FileOpen: {
        // Documents here hold no file: opening one is making a new one.
        CDocTemplate* docTemplate = GetFirstDocTemplate();
        // Succeeds only when the document opened and a main window exists afterwards; any other
        // shell command fails.
        if (!docTemplate || !docTemplate->OpenDocumentFile(nullptr))
            return FALSE;
        return m_pMainWnd != nullptr;
    }
    default:
        return FALSE;
    }
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    // The application takes ownership; null is ignored.
    if (docTemplate)
        m_templates.push_back(docTemplate);
}

void CWinApp::OnFileNew()
{
    if (CDocTemplate* docTemplate = GetFirstDocTemplate())
        docTemplate->OpenDocumentFile(nullptr);
}

BOOL CWinApp::SaveAllModified()
{
    // Stops at the first template that refuses; later templates are not asked.
    for (CDocTemplate* docTemplate : m_templates)
        if (!docTemplate->SaveAllModified())
            return FALSE;
    return TRUE;
}

void CWinApp::HideApplication()
{
    HWND main = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    if (!main)
        return;
    // Owned windows first: floating frames and palettes go with their owner.
    std::vector<HWND> owned;
    // Walks the top-level windows as the desktop's children and collects those owned by main
    // before hiding any of them.
    for (HWND hwnd = ::GetWindow(::GetDesktopWindow(), GW_CHILD); hwnd; hwnd = ::GetWindow(hwnd, GW_HWNDNEXT))
        if (::GetWindow(hwnd, GW_OWNER) == main)
            owned.push_back(hwnd);
    // A window destroyed after it was collected is skipped.
    for (HWND hwnd : owned)
        if (::IsWindow(hwnd))
            ::ShowWindow(hwnd, SW_HIDE);
    ::ShowWindow(main, SW_HIDE);
}

void CWinApp::CloseAllDocuments(BOOL endSession)
{
    for (CDocTemplate* docTemplate : m_templates)
        docTemplate->CloseAllDocuments(endSession);
}

void CWinApp::OnAppExit()
{
    // Closing goes through the main window's own WM_CLOSE handling instead of ending the loop
    // directly.
    if (m_pMainWnd && m_pMainWnd->m_hWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}
