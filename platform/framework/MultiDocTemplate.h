#pragma once
// The multiple-document template: each File New makes a new document ("Doc1", "Doc2", ...) in a
// new CMDIChildWnd, whose menu is the template's shared one (loaded from the template's id).

#include <vector>

#include "platform/framework/DocTemplate.h"

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)

public:
    CMultiDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass);
    ~CMultiDocTemplate() override;

    CDocument* OpenDocumentFile(LPCWSTR path, BOOL makeVisible = TRUE) override;
    void RemoveDocument(CDocument* document) override;
    void SetDefaultTitle(CDocument* document) override;
    const std::vector<CDocument*>& GetDocuments() const { return m_docList; }
    BOOL SaveAllModified() override;
    void CloseAllDocuments(BOOL endSession) override;

    HMENU m_hMenuShared = nullptr;
    UINT m_nUntitledCount = 0;

protected:
    void AddDocument(CDocument* document) override;

private:
    std::vector<CDocument*> m_docList;
};
