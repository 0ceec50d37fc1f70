#pragma once
// The image-list object: a handle with the image-list calls as members, destroyed with its
// object. An archive keeps a list as a small header and its pixels (Write, Read); what Read
// takes from an archive is checked against the bytes there before anything is made from it.

#include "platform/base/Object.h"
#include "platform/framework/Geometry.h"
#include "platform/gdi/GdiTypes.h"

class CArchive;
class CBitmap;
class CDC;

class CImageList : public CObject {
    DECLARE_DYNCREATE(CImageList)

public:
    CImageList() = default;
    ~CImageList() override;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList = nullptr;
    operator HIMAGELIST() const { return m_hImageList; } // NOLINT: the framework's conversion
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    static CImageList* FromHandle(HIMAGELIST list);
    static void DeleteTempMap();
    BOOL Attach(HIMAGELIST list);
    HIMAGELIST Detach();
    BOOL DeleteImageList();

    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // From a bitmap resource cut into images `cx` wide; the mask colour's pixels show through.
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
    int GetImageCount() const;
    int Add(CBitmap* image, CBitmap* mask);
    int Add(CBitmap* image, COLORREF mask);
    int Add(HICON icon);
    BOOL Replace(int index, CBitmap* image, CBitmap* mask);
    int Replace(int index, HICON icon);
    BOOL Remove(int index);
    BOOL Draw(CDC* dc, int index, POINT point, UINT style);
    HICON ExtractIcon(int index);
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const;
    BOOL GetImageInfo(int index, IMAGEINFO* info) const;
    BOOL SetOverlayImage(int image, int overlay);

    // Store: the list as it is. Load: replaces this object's list; FALSE for a stream that is
    // not an image list (nothing is read past its header); lengths past the archive's end throw
    // the archive's endOfFile before anything is allocated.
    BOOL Write(CArchive* archive);
    BOOL Read(CArchive* archive);
};
