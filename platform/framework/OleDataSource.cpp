/*
 * Keeps HGLOBAL blocks keyed by clipboard format and serves them through the embedded XDataObject,
 * whose reference counting goes to the owning source. CacheGlobalData and SetData fill the
 * entries, while QueryGetData and GetData look them up by cfFormat through Find. GetData hands out
 * a copy, so the cached block stays with the source. DoDragDrop adds a reference for the duration
 * of the system drag loop.
 */
#include "platform/framework/OleDataSource.h"

#include <cstring>

#include "platform/base/GlobalMemory.h"
#include "platform/framework/OleDropSource.h"

namespace {
// Allocates a moveable block of the same GlobalSize and copies the bytes; a zero-sized block gets
// a zero-sized copy without either block being locked.
HGLOBAL CopyBlock(HGLOBAL block)
{
    SIZE_T size = GlobalSize(block);
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!copy)
        return nullptr;
    if (size) {
        std::memcpy(GlobalLock(copy), GlobalLock(block), size);
        GlobalUnlock(block);
        GlobalUnlock(copy);
    }
    return copy;
}
} // namespace

COleDataSource::COleDataSource() { m_xDataObject.owner = this; }

COleDataSource::~COleDataSource() { Empty(); }

DWORD COleDataSource::InternalRelease()
{
    // At zero the source deletes itself, so nothing of it may be touched after the last release;
    // the count starts at 1 for the creator.
    DWORD left = --m_dwRef;
    if (left == 0)
        delete this;
    return left;
}

IDataObject* COleDataSource::GetDataObject() { return &m_xDataObject; }

void COleDataSource::Empty()
{
    // The source owns every cached block, so each is freed here.
    for (Entry& entry : m_entries)
        GlobalFree(entry.data);
    m_entries.clear();
}

void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL data, FORMATETC*)
{
    // A null block is ignored, leaving any earlier block of that format in place.
    if (!data)
        return;
    // A format appears at most once: caching it again replaces the old block and frees it, unless
    // the same handle is cached twice.
    for (Entry& entry : m_entries)
        if (entry.format == format) {
            if (entry.data != data)
                GlobalFree(entry.data);
            entry.data = data;
            return;
        }
    m_entries.push_back(Entry{format, data});
}

COleDataSource::Entry* COleDataSource::Find(const FORMATETC* format)
{
    if (!format)
        return nullptr;
    // Only cfFormat is compared; the storage type is checked by QueryGetData.
    for (Entry& entry : m_entries)
        if (entry.format == format->cfFormat)
            return &entry;
    return nullptr;
}

HRESULT COleDataSource::XDataObject::QueryInterface(REFIID riid, void** object)
{
    return platform::ui::QueryOneInterface<IDataObject>(this, riid, object);
}

HRESULT COleDataSource::XDataObject::QueryGetData(FORMATETC* format)
{
    if (!format)
        return E_INVALIDARG;
    // Only HGLOBAL storage is offered, so a request without TYMED_HGLOBAL fails before the format
    // is looked up.
    if (!(format->tymed & TYMED_HGLOBAL))
        return DV_E_TYMED;
    return owner->Find(format) ? S_OK : DV_E_FORMATETC;
}

HRESULT COleDataSource::XDataObject::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (!format || !medium)
        return E_INVALIDARG;
    HRESULT available = QueryGetData(format);
    if (available != S_OK)
        return available;
    // QueryGetData has just found the entry, so Find returns it here; the caller owns the copy and
    // frees it through the medium, whose release interface is null.
    HGLOBAL copy = CopyBlock(owner->Find(format)->data);
    if (!copy)
        return E_OUTOFMEMORY;
    *medium = STGMEDIUM{TYMED_HGLOBAL, copy, nullptr};
    return S_OK;
}

HRESULT COleDataSource::XDataObject::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release)
{
    if (!format || !medium || medium->tymed != TYMED_HGLOBAL || !medium->hGlobal)
        return E_INVALIDARG;
    // With release set the source takes the caller's block as it is; otherwise it caches a copy
    // and the caller keeps its own.
    HGLOBAL data = release ? medium->hGlobal : CopyBlock(medium->hGlobal);
    if (!data)
        return E_OUTOFMEMORY;
    owner->CacheGlobalData(format->cfFormat, data);
    return S_OK;
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD effects, const RECT* startDrag, COleDropSource* dropSource)
{
    COleDropSource defaultSource;
    COleDropSource* source = dropSource ? dropSource : &defaultSource;
    if (!source->PrepareDrag(startDrag))
        return DROPEFFECT_NONE;
    DWORD effect = DROPEFFECT_NONE;
    // The data object stays ours while the drag runs, whoever releases it meanwhile.
    InternalAddRef();
    HRESULT result = ::DoDragDrop(&m_xDataObject, source->GetDropSource(), effects, &effect);
    --m_dwRef;
    return result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}
