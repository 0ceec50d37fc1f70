/*
 * Keeps a document's views in a vector and deletes the document when it closes. AddView and
 * RemoveView keep each view's back pointer in step and call OnChangedViewList. That closes an
 * auto-deleting document when its last view goes, and otherwise refreshes the frame titles.
 * OnCloseDocument destroys the views' frames, clears the contents, leaves the template, and
 * deletes the document when m_bAutoDelete is set. View positions are 1-based indexes cast to
 * POSITION, and commands the document does not handle go to its template.
 */
#include "platform/framework/Document.h"

#include <algorithm>

#include "platform/framework/DocTemplate.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/View.h"
#include "platform/framework/WinApp.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::~CDocument()
{
    // Views are left with no pointer to the deleted document, and the template forgets it.
    for (CView* view : m_views)
        view->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::DeleteContents() { }

void CDocument::OnCloseDocument()
{
    // Destroying the frames removes the views; the document must not close itself again meanwhile.
    BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    while (!m_views.empty()) {
        CView* view = m_views.front();
        CFrameWnd* frame = view->GetParentFrame();
        if (frame)
            frame->DestroyWindow();
        else
            view->DestroyWindow();
        // If destroying the window did not take the view out of the list, it is removed here, so
        // each pass of the loop makes progress.
        if (!m_views.empty() && m_views.front() == view)
            RemoveView(view);
    }
    // The caller's flag is restored, so the delete below follows it.
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_pDocTemplate) {
        m_pDocTemplate->RemoveDocument(this);
        m_pDocTemplate = nullptr;
    }
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::CanCloseFrame(CFrameWnd*) { return SaveModified(); }

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString name = m_strTitle.IsEmpty() ? CString(u"Untitled") : m_strTitle;
    CString prompt;
    prompt.Format(u"Save changes to %s?", static_cast<const WCHAR*>(name));
    // No, or any other answer, discards the changes and lets the close go on.
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;
    }
}

BOOL CDocument::DoFileSave()
{
    // Saving here only clears the modified flag.
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::SetTitle(LPCWSTR title)
{
    m_strTitle = title ? title : u"";
    UpdateFrameTitles();
}

void CDocument::UpdateFrameTitles()
{
    for (CView* view : m_views)
        if (CFrameWnd* frame = view->GetParentFrame())
            frame->DelayUpdateFrameTitle();
}

void CDocument::AddView(CView* view)
{
    if (!view || std::find(m_views.begin(), m_views.end(), view) != m_views.end())
        return;
    m_views.push_back(view);
    view->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* view)
{
    auto found = std::find(m_views.begin(), m_views.end(), view);
    if (found == m_views.end())
        return;
    m_views.erase(found);
    view->m_pDocument = nullptr;
    OnChangedViewList();
}

POSITION CDocument::GetFirstViewPosition() const
{
    // Position 1 stands for the first view; null means there is none.
    return m_views.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<UINT_PTR>(1));
}

CView* CDocument::GetNextView(POSITION& position) const
{
    auto index = reinterpret_cast<UINT_PTR>(position);
    // With two views, position 1 gives m_views[0] and moves to 2, and position 2 gives m_views[1]
    // and becomes null. A position out of range gives null and also clears the position.
    if (index == 0 || index > m_views.size()) {
        position = nullptr;
        return nullptr;
    }
    CView* view = m_views[index - 1];
    position = index < m_views.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return view;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    // Iterating over a copy means a view whose OnUpdate adds or removes views does not break the
    // loop.
    std::vector<CView*> views = m_views;
    for (CView* view : views)
        if (view != sender)
            view->OnUpdate(sender, hint, hintObject);
}

void CDocument::OnChangedViewList()
{
    if (m_views.empty() && m_bAutoDelete)
        OnCloseDocument();
    else
        UpdateFrameTitles();
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The template is asked only when the document's own map has no handler for the command.
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
