#pragma once
// The program's document: it holds no data (the tasks live in the global task list); a new
// document has an empty title, so the frame's caption is the application's title alone.

#include "platform/framework/Document.h"

class CQuorvelDoc : public CDocument {
    DECLARE_DYNCREATE(CQuorvelDoc)

public:
    BOOL OnNewDocument() override;
};
