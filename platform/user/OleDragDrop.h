#pragma once
// In-process drag and drop: windows register a drop target; DoDragDrop runs a modal loop that
// follows the mouse, offers the data to the target under the cursor (enter, over, leave, drop),
// asks the source whether to go on (QueryContinueDrag) and how to show it (GiveFeedback). Sent
// messages, timers and paints are served meanwhile; mouse and keys belong to the drag. Data
// travels as HGLOBAL blocks in registered clipboard formats. It works in any COM apartment.

#include "platform/com/ComBase.h"
#include "platform/user/UserTypes.h"

using CLIPFORMAT = WORD;
using DROPEFFECT = DWORD;

constexpr DROPEFFECT DROPEFFECT_NONE = 0;
constexpr DROPEFFECT DROPEFFECT_COPY = 1;
constexpr DROPEFFECT DROPEFFECT_MOVE = 2;
constexpr DROPEFFECT DROPEFFECT_LINK = 4;
constexpr DROPEFFECT DROPEFFECT_SCROLL = 0x80000000;

constexpr HRESULT DRAGDROP_S_DROP = 0x00040100;
constexpr HRESULT DRAGDROP_S_CANCEL = 0x00040101;
constexpr HRESULT DRAGDROP_S_USEDEFAULTCURSORS = 0x00040102;
constexpr HRESULT DRAGDROP_E_NOTREGISTERED = static_cast<HRESULT>(0x80040100);
constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = static_cast<HRESULT>(0x80040101);
constexpr HRESULT DRAGDROP_E_INVALIDHWND = static_cast<HRESULT>(0x80040102);
constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064);
constexpr HRESULT DV_E_TYMED = static_cast<HRESULT>(0x80040069);

constexpr DWORD MK_ALT = 0x0020;
constexpr DWORD TYMED_HGLOBAL = 1;
constexpr DWORD DVASPECT_CONTENT = 1;

struct POINTL {
    LONG x;
    LONG y;
};

struct FORMATETC {
    CLIPFORMAT cfFormat;
    void* ptd;
    DWORD dwAspect;
    LONG lindex;
    DWORD tymed;
};

struct STGMEDIUM {
    DWORD tymed;
    HGLOBAL hGlobal;
    IUnknown* pUnkForRelease;
};

// The data of a drag: blocks by format. GetData hands the caller a block of its own.
struct IDataObject : IUnknown {
    static constexpr IID Iid = {0x0000010E, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    virtual HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual HRESULT QueryGetData(FORMATETC* format) = 0;
    // With release true the object takes the block; otherwise it keeps a copy.
    virtual HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;

protected:
    ~IDataObject() = default;
};

struct IDropSource : IUnknown {
    static constexpr IID Iid = {0x00000121, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    virtual HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) = 0;
    virtual HRESULT GiveFeedback(DWORD effect) = 0;

protected:
    ~IDropSource() = default;
};

struct IDropTarget : IUnknown {
    static constexpr IID Iid = {0x00000122, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    virtual HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;
    virtual HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) = 0;
    virtual HRESULT DragLeave() = 0;
    virtual HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;

protected:
    ~IDropTarget() = default;
};

// The window keeps a reference to the target until RevokeDragDrop or its destruction.
HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* target);
HRESULT RevokeDragDrop(HWND hwnd);
// DRAGDROP_S_DROP with *effect the target's answer, or DRAGDROP_S_CANCEL with DROPEFFECT_NONE.
HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect);
void ReleaseStgMedium(STGMEDIUM* medium);
// Formats share the registered-message numbers (0xC000 and up), by case-blind name.
UINT RegisterClipboardFormatW(LPCWSTR name);

namespace platform::ui {
// How often the target under a still cursor is asked again (drag scrolling relies on it), in ms.
constexpr UINT DragOverRepeat = 50;
// The target a window has registered, or null (no reference is added).
IDropTarget* RegisteredDropTarget(HWND hwnd);
// QueryInterface of an object that offers one interface besides IUnknown.
template <class Interface>
HRESULT QueryOneInterface(Interface* self, REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!(riid == IUnknown::Iid || riid == Interface::Iid))
        return E_NOINTERFACE;
    *object = self;
    self->AddRef();
    return S_OK;
}
} // namespace platform::ui
