#pragma once
// The application object: one per program, made before anything else. Run is the main message
// loop: every message is offered to PreTranslateMessage (the application, then the windows from
// the target up to its top-level window) before it is dispatched, and when the queue runs dry
// after input, OnIdle updates the frames' commands (WM_IDLEUPDATECMDUI), runs delayed layouts and
// frees the thread's temporary wrappers. It also keeps the registry profile, the document
// template and the process-wide main window.

#include <vector>

#include "platform/base/CString.h"
#include "platform/framework/CmdTarget.h"
#include "platform/user/UserTypes.h"

class CCommandLineInfo;
class CDocTemplate;
class CWnd;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)

public:
    explicit CWinApp(LPCWSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // Until WM_QUIT; returns ExitInstance's result.
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* msg);
    // count counts the calls since the last input; true asks for another call.
    virtual BOOL OnIdle(LONG count);
    // Whether a message counts as input after which the loop goes idle again.
    virtual BOOL IsIdleMessage(MSG* msg);
    // Reads and dispatches one message; false at WM_QUIT.
    BOOL PumpMessage();
    // Runs a message through a modal loop's filter (WH_MSGFILTER): true when consumed.
    BOOL ProcessMessageFilter(int code, MSG* msg);
    // Modal loops hand their messages to PreTranslateMessage through WH_MSGFILTER; the main loop
    // installs it, and so does a modal dialog that runs before the main loop does.
    void InstallMessageFilter();

    // The profile under HKEY_CURRENT_USER\Software\<key>\<profile name>.
    void SetRegistryKey(LPCWSTR registryKey);
    void LoadStdProfileSettings(UINT maxRecentFiles = 4);
    UINT GetProfileInt(LPCWSTR section, LPCWSTR entry, int defaultValue);
    BOOL WriteProfileInt(LPCWSTR section, LPCWSTR entry, int value);
    CString GetProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR defaultValue = nullptr);
    BOOL WriteProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR value);
    // A new[] copy of the bytes for the caller to delete[]; false (and null) for anything but
    // binary data.
    BOOL GetProfileBinary(LPCWSTR section, LPCWSTR entry, BYTE** data, UINT* bytes);
    BOOL WriteProfileBinary(LPCWSTR section, LPCWSTR entry, LPBYTE data, UINT bytes);

    void ParseCommandLine(CCommandLineInfo& info);
    BOOL ProcessShellCommand(CCommandLineInfo& info);
    void AddDocTemplate(CDocTemplate* docTemplate);
    CDocTemplate* GetFirstDocTemplate() const { return m_templates.empty() ? nullptr : m_templates.front(); }

    void OnFileNew();
    void OnAppExit();
    // Closing the application's frame: every template's documents are asked to save (false as
    // soon as one answer is Cancel), the main window and the windows it owns leave the screen,
    // then every document closes.
    virtual BOOL SaveAllModified();
    void HideApplication();
    virtual void CloseAllDocuments(BOOL endSession);

    CWnd* m_pMainWnd = nullptr; // the process's main window; read from any thread
    CString m_strAppName;
    LPCWSTR m_pszAppName = nullptr;
    LPCWSTR m_pszRegistryKey = nullptr;
    LPCWSTR m_pszProfileName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    // The arguments after the program's path, as the process got them.
    CString m_lpCmdLine;
    MSG m_msgCur{};

protected:
    DECLARE_MESSAGE_MAP()

private:
    CString m_strRegistryKey;
    CString m_strProfileName;
    std::vector<CDocTemplate*> m_templates;
    POINT m_lastMousePoint{-1, -1};
    UINT m_lastMouseMessage = 0;
    HHOOK m_msgFilterHook = nullptr;
};

CWinApp* AfxGetApp();
// The application's main window, from any thread.
CWnd* AfxGetMainWnd();
LPCWSTR AfxGetAppName();
// A message box owned by the main window and captioned with the application's name.
int AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = UINT(-1));
