#pragma once
// A document: the data a template's views show. It lists its views, takes commands after the
// active view, is asked before its frame closes (SaveModified) and deletes itself when closed.

#include <vector>

#include "platform/base/CString.h"
#include "platform/framework/CmdTarget.h"
#include "platform/framework/Position.h"

class CDocTemplate;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)

public:
    CDocument() = default;
    ~CDocument() override;

    virtual BOOL OnNewDocument();
    virtual void DeleteContents();
    // Destroys the frames of its views, then the document itself (when it deletes itself).
    virtual void OnCloseDocument();
    virtual BOOL CanCloseFrame(CFrameWnd* frame);
    // True unless the user keeps unsaved changes by cancelling.
    virtual BOOL SaveModified();
    virtual BOOL DoFileSave();
    virtual void SetTitle(LPCWSTR title);
    const CString& GetTitle() const { return m_strTitle; }
    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    void AddView(CView* view);
    void RemoveView(CView* view);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& position) const;
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
    // The last view gone closes a document that deletes itself.
    virtual void OnChangedViewList();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CString m_strTitle;
    CDocTemplate* m_pDocTemplate = nullptr;
    BOOL m_bModified = FALSE;
    BOOL m_bAutoDelete = TRUE;

protected:
    void UpdateFrameTitles();

private:
    std::vector<CView*> m_views;
};
