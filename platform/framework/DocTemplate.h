#pragma once
// Document templates: how a document, its frame and its view are made together from one
// resource id, whose string holds the "\n"-separated names (window title, document name, ...).
// The single-document template keeps one document and makes it new again on each File New.

#include "platform/base/CString.h"
#include "platform/framework/CmdTarget.h"

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)

public:
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

    CDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass);

    // False when the string lacks the field or it is empty.
    BOOL GetDocString(CString& text, DocStringIndex index) const;
    virtual CDocument* OpenDocumentFile(LPCWSTR path, BOOL makeVisible = TRUE) = 0;
    virtual void RemoveDocument(CDocument* document) = 0;
    CDocument* CreateNewDocument();
    CFrameWnd* CreateNewFrame(CDocument* document, CFrameWnd* other);
    void InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL makeVisible = TRUE);
    virtual void SetDefaultTitle(CDocument* document);
    // Asks each modified document to save; false as soon as one answer is Cancel.
    virtual BOOL SaveAllModified() = 0;
    virtual void CloseAllDocuments(BOOL endSession) = 0;

    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;

protected:
    virtual void AddDocument(CDocument* document) = 0;
    // The first frame of a new document; on failure the document is removed and deleted.
    CFrameWnd* CreateFirstFrame(CDocument* document);
    CString m_strDocStrings;
};

class CSingleDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplate)

public:
    CSingleDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass);
    ~CSingleDocTemplate() override;

    CDocument* OpenDocumentFile(LPCWSTR path, BOOL makeVisible = TRUE) override;
    void RemoveDocument(CDocument* document) override;
    BOOL SaveAllModified() override;
    void CloseAllDocuments(BOOL endSession) override;
    CDocument* GetOnlyDocument() const { return m_pOnlyDoc; }

protected:
    void AddDocument(CDocument* document) override;

private:
    CDocument* m_pOnlyDoc = nullptr;
};
