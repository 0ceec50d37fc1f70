/*
 * Gives each new document an empty title, but only after the base setup has succeeded.
 */
#include "shell/application/QuorvelDoc.h"

IMPLEMENT_DYNCREATE(CQuorvelDoc, CDocument)

BOOL CQuorvelDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    SetTitle(u"");
    return TRUE;
}
