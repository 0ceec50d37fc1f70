#pragma once
// The framework's window object. A CWnd is attached to its window before the window's first
// message (a WH_CBT hook does it during CreateEx) and detached at WM_NCDESTROY, after which
// PostNcDestroy runs (frames and views delete themselves there). Each thread keeps a permanent
// map of attached windows and a temporary one of wrappers FromHandle made for other windows.
//
// Messages reach WindowProc, which looks them up in the message maps (OnWndMsg) and otherwise
// hands them to the procedure the window had before (Default). Notifications a child sends its
// parent (WM_COMMAND codes, WM_NOTIFY, owner drawing, WM_CTLCOLOR*, scrolling) are offered to the
// child's own object first. A CException* that leaves a handler is caught by the dispatcher.

#include <cstddef>

#include "platform/base/CString.h"
#include "platform/framework/CmdTarget.h"
#include "platform/framework/Geometry.h"
#include "platform/framework/WindowMessageMap.h"

class CCmdUI;
class CException;
struct TOOLINFOW;

// RepositionBars' modes: lay out, only measure, or lay out inside the border rectangle given.
constexpr UINT reposDefault = 0;
constexpr UINT reposQuery = 1;
constexpr UINT reposExtra = 2;

// What WM_SIZEPARENT carries: the space still free; a bar takes its part with AfxRepositionWindow.
struct AFX_SIZEPARENTPARAMS {
    void* hDWP; // the deferred moves; null in query mode
    RECT rect;
    SIZE sizeTotal;
    BOOL bStretch;
};
void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* layout, HWND hwnd, LPCRECT rect);
// A bar's delayed show or hide, made with the layout's moves (nothing when only measuring).
void AfxDeferShowWindow(AFX_SIZEPARENTPARAMS* layout, HWND hwnd, BOOL show);

class CFrameWnd;

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)

public:
    CWnd() = default;
    explicit CWnd(HWND hwnd) : m_hWnd(hwnd) { }
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; } // NOLINT: the framework's conversion
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The calling thread's object for the window: the attached one, else a temporary wrapper.
    static CWnd* FromHandle(HWND hwnd);
    static CWnd* FromHandlePermanent(HWND hwnd);
    // Frees the calling thread's temporary wrappers (the main loop's idle does it).
    static void DeleteTempMap();
    BOOL Attach(HWND hwnd);
    HWND Detach();

    virtual BOOL PreCreateWindow(CREATESTRUCTW& cs);
    virtual BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                        UINT id, void* context = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();

    // Takes over a window made elsewhere (a dialog's control): its procedure is replaced and the
    // old one becomes Default's. PreSubclassWindow runs first, with m_hWnd set.
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();
    virtual void PreSubclassWindow();
    virtual void PostNcDestroy();

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The message being handled, given to the previous procedure.
    LRESULT Default();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A notification this window sent its parent, offered back to it; true when it took it.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    static BOOL ReflectLastMsg(HWND child, LRESULT* result = nullptr);

    // The message may be changed before it is dispatched; true when it was consumed.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // From the message's window up to (and including) `stop` or the top-level window.
    static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE,
                                  BOOL onlyPermanent = FALSE) const;
    // Updates each child control whose id a command handler of target knows: enabled exactly when
    // handled (with disableIfNoHandler), checks for buttons.
    void UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler);
    void RepositionBars(UINT idFirst, UINT idLast, UINT idLeftOver, UINT flags = reposDefault,
                        LPRECT rectParam = nullptr, LPCRECT rectClient = nullptr, BOOL stretch = TRUE);

    // The common wrappers of the window calls.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    CWnd* GetTopLevelParent() const;
    // The nearest frame above the window (through the owner of a top-level window, so a floating
    // bar's frame leads to the frame it floats for), or null.
    CFrameWnd* GetParentFrame() const;
    // The frame the windows inside this one belong to when it is not a frame itself (a bar
    // holding a document's view answers that document's frame); null lets the search go on up.
    virtual CFrameWnd* GetFrameForContents() const { return nullptr; }
    // The outermost frame: the window itself when it is a frame without a frame above it.
    CFrameWnd* GetTopLevelFrame() const;
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    BOOL ShowWindow(int command);
    void UpdateWindow() const;
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void GetClientRect(LPRECT rect) const;
    void GetWindowRect(LPRECT rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags);
    void SetWindowText(LPCWSTR text);
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    BOOL IsChild(const CWnd* wnd) const;
    CWnd* SetFocus();
    static CWnd* GetFocus();
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT_PTR id);
    void ClientToScreen(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;
    CWnd* SetCapture();
    BOOL SetForegroundWindow();
    void BringWindowToTop();
    HMENU GetMenuHandle() const;
    int MessageBox(LPCWSTR text, LPCWSTR caption = nullptr, UINT type = MB_OK);

    // The handlers ON_WM_* entries name; each runs the previous procedure unless overridden.
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnNcDestroy();
    void OnClose();
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnMove(int x, int y);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnTimer(UINT_PTR id);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT key, UINT repeat, UINT flags);
    void OnSetFocus(CWnd* old);
    void OnKillFocus(CWnd* next);
    void OnContextMenu(CWnd* wnd, CPoint point);
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnSysCommand(UINT id, LPARAM lParam);
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    void OnMenuSelect(UINT itemId, UINT flags, HMENU menu);
    LRESULT OnMenuChar(UINT ch, UINT flags, CMenu* menu);
    BOOL OnCopyData(CWnd* from, COPYDATASTRUCT* data);
    void OnDropFiles(HDROP drop);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void OnSizing(UINT edge, LPRECT rect);
    LRESULT OnNcHitTest(CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnShowWindow(BOOL show, UINT status);
    BOOL OnQueryEndSession();
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    void OnEnable(BOOL enable);
    void OnCancelMode();
    void OnSysColorChange();
    void OnMouseLeave();

    // The window procedure every framework window runs.
    static LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // Tool tips: mouse messages that reach a window with tool tips on (through its
    // PreTranslateMessage) go to the thread's tooltip control, with the tool OnToolHitTest
    // finds under the pointer; the tip's text is asked of the window (TTN_NEEDTEXTW).
    BOOL EnableToolTips(BOOL enable = TRUE);
    // The visible child under the point (client coordinates) as a tool of this window identified
    // by its handle (TTF_IDISHWND, text asked back); answers its id, or -1 over no child.
    virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* info) const;
    void FilterToolTipMessage(MSG* msg);
    // Hides the tip showing on this thread, if any.
    static void CancelToolTips(BOOL keys = FALSE);

protected:
    WNDPROC m_pfnSuper = nullptr; // the procedure the window had before the framework's
    bool m_bToolTipsEnabled = false;

    // For windows made by another call (a dialog from its template): the next window this thread
    // creates is attached to this object before its first message. End returns the thread to the
    // creation that was under way before Begin. End reads no member: a window refused at creation
    // may have deleted its object.
    CWnd* BeginAttachingNextWindow();
    static void EndAttachingNextWindow(const CWnd* object, CWnd* outer);

    DECLARE_MESSAGE_MAP()

private:
    // Attaches the object being created to its window before the window's first message.
    static LRESULT CreationHook(int code, WPARAM wParam, LPARAM lParam);
    // Calls a handler of a window-message map entry with the parameters cracked.
    LRESULT CallHandler(const AFX_MSGMAP_ENTRY* entry, UINT message, WPARAM wParam, LPARAM lParam);
};

// A window class of the style, cursor, background and icon given, registered at its first use;
// the same four give the same name. A registration the system refuses throws CResourceException.
LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);

namespace platform {
// How deep the calling thread is in the framework's dispatch of window messages: more than one
// (or one outside the main loop's own dispatch) means a nested loop is running inside a handler.
int WindowDispatchDepth();
// How many temporary window wrappers the calling thread holds.
std::size_t TemporaryWindowWrapperCount();
// Shows an exception that left a handler and deletes it.
void ReportHandlerException(CException* exception);
} // namespace platform
