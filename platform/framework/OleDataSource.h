#pragma once
// The giving side of drag data: blocks cached by clipboard format, offered through IDataObject.
// Each GetData hands out a fresh copy exactly as large as the cached block. The source lives while
// anyone holds its data object: InternalRelease deletes it at the last reference.

#include <vector>

#include "platform/framework/CmdTarget.h"
#include "platform/user/OleDragDrop.h"

class COleDropSource;

class COleDataSource : public CCmdTarget {
public:
    COleDataSource();
    ~COleDataSource() override;

    // The source takes the block and frees it.
    void CacheGlobalData(CLIPFORMAT format, HGLOBAL data, FORMATETC* formatEtc = nullptr);
    void Empty();
    // Runs the drag (with a default drop source when none is given): the effect the target took.
    DROPEFFECT DoDragDrop(DWORD effects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                          const RECT* startDrag = nullptr, COleDropSource* dropSource = nullptr);
    // The data object, without a reference added.
    IDataObject* GetDataObject();

    DWORD InternalAddRef() { return ++m_dwRef; }
    DWORD InternalRelease();

private:
    struct Entry {
        CLIPFORMAT format;
        HGLOBAL data;
    };
    struct XDataObject final : IDataObject {
        COleDataSource* owner = nullptr;
        HRESULT QueryInterface(REFIID riid, void** object) override;
        ULONG AddRef() override { return owner->InternalAddRef(); }
        ULONG Release() override { return owner->InternalRelease(); }
        HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override;
        HRESULT QueryGetData(FORMATETC* format) override;
        HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    };
    Entry* Find(const FORMATETC* format);

    std::vector<Entry> m_entries;
    XDataObject m_xDataObject;
    DWORD m_dwRef = 1;
};
