/*
 * Keeps the open documents of a multiple-document template and links each one back to it. A new
 * untitled document is opened by creating the document and its first frame, numbering its title,
 * running OnNewDocument and then the initial update. Saving and closing walk a copy of the
 * document list.
 */
#include "platform/framework/MultiDocTemplate.h"

#include <algorithm>

#include "platform/base/ResourceModule.h"
#include "platform/framework/Document.h"
#include "platform/framework/FrameWnd.h"
#include "platform/user/Menus.h"

IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CMultiDocTemplate::CMultiDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                                     CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, docClass, frameClass, viewClass)
{
    // The shared menu is loaded from the template's own resource id and destroyed with the
    // template.
    m_hMenuShared = LoadMenuW(platform::ProgramResourceModule(), MAKEINTRESOURCEW(resourceId));
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    // Documents still listed when the template goes have their back pointer cleared, so they do
    // not point at a destroyed template.
    for (CDocument* document : m_docList)
        document->m_pDocTemplate = nullptr;
    if (m_hMenuShared)
        DestroyMenu(m_hMenuShared);
}

void CMultiDocTemplate::AddDocument(CDocument* document)
{
    m_docList.push_back(document);
    document->m_pDocTemplate = this;
}

void CMultiDocTemplate::RemoveDocument(CDocument* document) { std::erase(m_docList, document); }

void CMultiDocTemplate::SetDefaultTitle(CDocument* document)
{
    CString title;
    if (!GetDocString(title, docName))
        title = u"Untitled";
    CString numbered;
    // The counter is incremented before formatting, so the first title is the document name
    // followed by 1, for example "Untitled1" when there is no docName string.
    numbered.Format(u"%s%u", static_cast<const WCHAR*>(title), ++m_nUntitledCount);
    document->SetTitle(numbered);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCWSTR, BOOL makeVisible)
{
    // The path is not used: each call makes a new untitled document.
    CDocument* document = CreateNewDocument();
    if (!document)
        return nullptr;
    CFrameWnd* frame = CreateFirstFrame(document);
    if (!frame)
        return nullptr;
    SetDefaultTitle(document);
    // If OnNewDocument fails, the frame just made is destroyed and null is returned.
    if (!document->OnNewDocument()) {
        frame->DestroyWindow();
        return nullptr;
    }
    InitialUpdateFrame(frame, document, makeVisible);
    return document;
}

BOOL CMultiDocTemplate::SaveAllModified()
{
    std::vector<CDocument*> documents = m_docList;
    for (CDocument* document : documents)
        if (!document->SaveModified())
            return FALSE;
    return TRUE;
}

void CMultiDocTemplate::CloseAllDocuments(BOOL)
{
    // OnCloseDocument may take a document out of m_docList, so the loop walks a copy.
    std::vector<CDocument*> documents = m_docList;
    for (CDocument* document : documents)
        document->OnCloseDocument();
}
