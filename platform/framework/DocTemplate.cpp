/*
 * Builds documents, frames and views from runtime classes and one resource string, and runs File
 * New for the single-document case. CreateNewDocument makes the document and registers it through
 * AddDocument. CreateFirstFrame wraps CreateNewFrame, which hands the document, the view class and
 * the template to LoadFrame in a create context. OpenDocumentFile chains these, titles the
 * document from the docName field, calls OnNewDocument and then the frame's initial update.
 * CSingleDocTemplate holds one document pointer, and the document points back through
 * m_pDocTemplate, which the template's destructor clears.
 */
#include "platform/framework/DocTemplate.h"

#include "platform/base/ResourceModule.h"
#include "platform/framework/CreateContext.h"
#include "platform/framework/Document.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/RuntimeCreation.h"
#include "platform/framework/View.h"
#include "platform/framework/WinApp.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                           CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass)
{
    // LoadStringW truncates to the buffer, so a string over 1023 characters is cut. With no string
    // found, m_strDocStrings stays empty and every GetDocString call returns FALSE.
    WCHAR buffer[1024] = {};
    if (LoadStringW(nullptr, resourceId, buffer, 1024) > 0)
        m_strDocStrings = buffer;
}

// Skips index newlines, then takes the text up to the next one. With "Title\nDoc\n", docName (1)
// skips to 6 and ends at 9, giving "Doc". fileNewName (2) starts at 10, the last newline being the
// end, and gets "" (FALSE). filterName (3) finds no third newline (FALSE).
BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const
{
    text.Empty();
    int start = 0;
    for (int field = 0; field < index; ++field) {
        int newline = m_strDocStrings.Find(u'\n', start);
        if (newline < 0)
            return FALSE;
        start = newline + 1;
    }
    int end = m_strDocStrings.Find(u'\n', start);
    text = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
    return !text.IsEmpty();
}

CDocument* CDocTemplate::CreateNewDocument()
{
    // A null result returns before AddDocument, so no template ever holds a document that was not
    // made.
    auto* document = platform::CreateObjectOf<CDocument>(m_pDocClass);
    if (!document)
        return nullptr;
    AddDocument(document);
    return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* document, CFrameWnd* other)
{
    auto* frame = platform::CreateObjectOf<CFrameWnd>(m_pFrameClass);
    if (!frame)
        return nullptr;
    // LoadFrame receives the document, the view class and this template through the context, so
    // the frame can make its view and attach it to the document.
    CCreateContext context;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pCurrentDoc = document;
    context.m_pNewDocTemplate = this;
    context.m_pCurrentFrame = other;
    // A frame whose creation fails has deleted itself.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL makeVisible)
{
    frame->InitialUpdateFrame(document, makeVisible);
}

CFrameWnd* CDocTemplate::CreateFirstFrame(CDocument* document)
{
    // The frame's creation must not close the document when a view comes and goes.
    BOOL autoDelete = document->m_bAutoDelete;
    document->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(document, nullptr);
    // Restored whether the frame was made or not.
    document->m_bAutoDelete = autoDelete;
    // The document leaves the template before it is deleted. The caller gets null and must not
    // touch the document again.
    if (!frame) {
        RemoveDocument(document);
        document->m_pDocTemplate = nullptr;
        delete document;
    }
    return frame;
}

void CDocTemplate::SetDefaultTitle(CDocument* document)
{
    CString title;
    // A missing or empty docName field both give "Untitled".
    if (!GetDocString(title, docName))
        title = u"Untitled";
    document->SetTitle(title);
}

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                                       CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, docClass, frameClass, viewClass)
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    // The document may outlive this template, and its back pointer is then null rather than
    // dangling.
    if (m_pOnlyDoc)
        m_pOnlyDoc->m_pDocTemplate = nullptr;
}

void CSingleDocTemplate::AddDocument(CDocument* document)
{
    // Replaces any earlier document without deleting it.
    m_pOnlyDoc = document;
    document->m_pDocTemplate = this;
}

void CSingleDocTemplate::RemoveDocument(CDocument* document)
{
    // Another document leaves m_pOnlyDoc as it is.
    if (m_pOnlyDoc == document)
        m_pOnlyDoc = nullptr;
}

// Having no document counts as having nothing to save.
BOOL CSingleDocTemplate::SaveAllModified() { return m_pOnlyDoc ? m_pOnlyDoc->SaveModified() : TRUE; }

void CSingleDocTemplate::CloseAllDocuments(BOOL)
{
    if (m_pOnlyDoc)
        m_pOnlyDoc->OnCloseDocument();
}

// The path is ignored: each call makes the one document new. When the existing document has no
// view, frame stays null and InitialUpdateFrame is skipped.
CDocument* CSingleDocTemplate::OpenDocumentFile(LPCWSTR, BOOL makeVisible)
{
    CDocument* document = m_pOnlyDoc;
    CFrameWnd* frame = nullptr;
    bool created = false;
    if (document) {
        // The one document is made new again in its frame.
        if (!document->SaveModified())
            return nullptr;
        POSITION position = document->GetFirstViewPosition();
        if (CView* view = document->GetNextView(position))
            frame = view->GetParentFrame();
    } else {
        document = CreateNewDocument();
        if (!document)
            return nullptr;
        created = true;
        frame = CreateFirstFrame(document);
        if (!frame)
            return nullptr;
    }
    SetDefaultTitle(document);
    // A frame made by this call is destroyed when OnNewDocument fails. A reused document stays in
    // its frame.
    if (!document->OnNewDocument()) {
        if (created)
            frame->DestroyWindow();
        return nullptr;
    }
    CWinApp* app = AfxGetApp();
    // The first frame becomes the main window only if the application has none yet.
    if (created && app && !app->m_pMainWnd)
        app->m_pMainWnd = frame;
    if (frame)
        InitialUpdateFrame(frame, document, makeVisible);
    return document;
}
