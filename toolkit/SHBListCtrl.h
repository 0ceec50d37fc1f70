#pragma once
// The item list of one shortcut-bar group: a list view whose layout, painting, scrolling, hot
// tracking, hit testing and drag and drop are its own. Items stand one per row, as an icon with
// its caption under it (view 1) or beside it (view 2); two small buttons scroll instead of scroll
// bars. Most list-view messages are answered here, so callers keep the ordinary list interface.
// Alone (not in a bar) it takes its flags, view, colours and font from its own window.

#include <vector>

#include "platform/controls/Controls.h"
#include "platform/framework/ControlWrappers.h"
#include "platform/framework/ImageList.h"
#include "toolkit/SHBDropSource.h"
#include "toolkit/SHBDropTarget.h"
#include "toolkit/SHBEdit.h"
#include "toolkit/ShortcutBarSkin.h"

class CTkShortcutBar;
class CDC;
class COleDataSource;
struct TkDropTargetRecord;
struct TkShortcutDragItem;

using TkShortcutGroup = UINT_PTR;

// The registered clipboard format of a dragged shortcut-bar item.
UINT TkShortcutItemFormat();

// Puts the item's block on `source` in that format, as a drag of the item offers it.
void TkOfferShortcutDragData(COleDataSource& source, const TkShortcutDragItem& item);

// The list's (and the bar's) style flags.
constexpr DWORD TKSB_NODRAG = 0x0001;
constexpr DWORD TKSB_NODROP = 0x0002;
constexpr DWORD TKSB_EDITLABELS = 0x0008;
constexpr DWORD TKSB_TOOLTIPS = 0x0010;
constexpr DWORD TKSB_NOSCROLLBUTTONS = 0x0020;
constexpr DWORD TKSB_UNDERLINEHOT = 0x0080;
constexpr DWORD TKSB_SHOWSELECTION = 0x0100;
constexpr DWORD TKSB_DRAGIMAGE = 0x0800;
constexpr DWORD TKSB_HOVERSCROLL = 0x1000;

// Hit codes besides the list view's.
constexpr int TKHT_UPBUTTON = -3;
constexpr int TKHT_DOWNBUTTON = -4;
constexpr int TKHT_ITEMAREA = -2; // between image and text
constexpr int TKHT_ROW = -1;      // elsewhere in the row

// The notifications and private messages of the lists and the bar.
constexpr UINT TKSBN_DRAGENTER = 32932;
constexpr UINT TKSBN_DRAGLEAVE = 32933;
constexpr UINT TKSBN_DRAGOVER = 32934;
constexpr UINT TKSBN_DROP = 32936;
constexpr UINT TKSBN_BEGINITEMDRAG = 32987;
constexpr UINT TKSBN_BEGINITEMEDIT = 32988;
constexpr UINT TKSBN_DELETEALLITEMS = 32989;
constexpr UINT TKSBN_DELETEITEM = 32990;
constexpr UINT TKSBN_ENDITEMEDIT = 32991;
constexpr UINT TKSBN_ITEMTIP = 32992;
constexpr UINT TKSBN_INSERTITEM = 32993;
constexpr UINT TKSBN_PRESSEDCHANGED = 32994;
constexpr UINT TKSBN_SELECTEDCHANGED = 32995;
constexpr UINT TKSBN_HOTCHANGED = 32996;
constexpr UINT TKSBN_DRAWITEM = 32997;
constexpr UINT TKSBN_GETDROPTARGET = 32998;
constexpr UINT TKSBN_GETDROPSOURCE = 32999;
constexpr UINT TKSBN_BEGINOLEDRAG = 33000;
constexpr UINT TKSBN_GETDRAGDATA = 33001;
constexpr UINT TKSBN_DROPDATA = 33002;
constexpr UINT TKSBN_ENDOLEDRAG = 33003;
constexpr UINT WM_TKSB_CONTEXTMENU = 33006;
constexpr UINT WM_TKSB_ATTACH = 33007;
constexpr UINT WM_TKSB_GROUPCHANGED = 33008;
constexpr UINT WM_TKSB_STYLECHANGED = 33009;
constexpr UINT WM_TKSB_TRACKHOT = 33011;
constexpr UINT WM_TKSB_STARTDRAG = 33012;
constexpr UINT ID_TKSB_DELETEITEM = 33019;
constexpr UINT ID_TKSB_RENAMEITEM = 33020;

struct TkShortcutNotify {
    NMHDR hdr;
    TkShortcutGroup group;
    int item; // -1 none
    LPARAM param;
};

// Sends `code` from the bar or a list window `from` to its parent; 0 where it has none.
LRESULT TkSendShortcutNotify(HWND from, UINT code, TkShortcutGroup group, int item, LPARAM param);

// The bar's context menu being built (33006): the list adds its items to `menu`.
struct TkShortcutMenuRequest {
    HMENU menu;
    CWnd* bar;
    TkShortcutGroup group;
    POINT point; // screen
};

// Extra data of a drag (33001, 33002).
struct TkShortcutExtraData {
    DWORD length;
    const BYTE* data;
};

class CTkSHBListCtrl : public CListCtrl, public CTkShortcutListView {
public:
    CTkSHBListCtrl();
    ~CTkSHBListCtrl() override;

    virtual void DrawItem(LPDRAWITEMSTRUCT drawInfo);
    virtual int SetPressedItem(int index);
    virtual void DrawScrollButtons(CDC* dc);
    virtual void DrawInsertMark(CDC* dc);
    virtual void CreateEditWindow();
    virtual void RecalcLayout();
    virtual void RecalcScrollButtons();
    virtual CTkSHBDropSource* GetDropSource();
    virtual CTkSHBDropTarget* GetDropTarget();
    virtual DROPEFFECT DoDragDrop(int item, COleDataSource* dataSource);
    virtual DROPEFFECT OnDragEnter(TkDropTargetRecord& record);
    virtual DROPEFFECT OnDragOver(TkDropTargetRecord& record);
    virtual void OnDragLeave(TkDropTargetRecord& record);
    virtual BOOL OnDrop(TkDropTargetRecord& record);

    // `point` in client coordinates; `where` gets the hit code. The item, or -1.
    int HitTest(CPoint point, int* where, BOOL ignoreScrollButtons = FALSE) const;
    // part 0 image and text, 1 image, 2 text, -1 the whole row; client coordinates.
    BOOL GetItemRect(int item, RECT* rect, int part) const;
    void SetHotItem(int index);
    void SetSelectedItem(int index);
    void ScrollBy(int dx, int dy);
    BOOL EnsureVisible(int item, BOOL partialOk);
    int GetTopIndex() const;
    int GetCountPerPage() const;
    int FindItem(const LVFINDINFOW* find, int start) const;
    BOOL EditItem(int item);
    // Builds the item's drag block and posts the start of its drag.
    void BeginDragItem(int item);
    // The item's row drawn into DragImage; false for no item.
    BOOL CreateItemDragImage(int item);
    HIMAGELIST GetItemDragImage() const { return m_dragImage.m_hImageList; }

    DWORD GetListStyle() const;
    int GetView() const;
    COLORREF GetListBackgroundColor() const override;
    COLORREF GetListTextColor() const;

    int GetPressedItem() const { return m_pressedItem; }
    int GetHotItem() const { return m_hotItem; }
    int GetPreviousHotItem() const { return m_previousHotItem; }
    CTkShortcutBar* GetBar() const { return m_bar; }
    TkShortcutGroup GetGroup() const { return m_group; }
    int GetSelectedItem() const { return m_selectedItem; }
    int GetEditedItem() const { return m_editedItem; }
    int GetDraggedItem() const { return m_draggedItem; }
    int GetInsertMark() const { return m_insertMark; }
    CPoint GetOrigin() const { return m_origin; }
    CRect GetUpButtonRect() const { return m_upButton; }
    CRect GetDownButtonRect() const { return m_downButton; }
    CTkSHBEdit& GetEditor() { return m_editor; }
    // The insertion mark a drop at this client point would get: -1 on a row (no drop).
    int MarkAt(CPoint point) const;
    // Inserts a dropped block at a mark; false (nothing added) for a block that is not sound.
    BOOL InsertDropped(const BYTE* block, std::size_t size, int mark, BOOL ownDrag);

    // With tool tips on, an item is a tool: id the item + 1, the item's rectangle, text asked back.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* info) const override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT Notify(UINT code, int item, LPARAM param) const;

private:
    struct Row {
        CRect row;   // list coordinates
        CRect image; // relative to the row's top-left corner
        CRect text;
    };
    CRect ItemArea() const;
    HFONT ItemFont() const;
    HIMAGELIST ViewImages() const;
    bool ValidImage(int image) const;
    void OnPaint();
    void TrackHot();
    void ScrollStep();
    void StopScrolling();
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) const
    {
        return const_cast<CTkSHBListCtrl*>(this)->CListCtrl::DefWindowProc(message, wParam, lParam);
    }
    void ItemsMoved(int at, int delta);
    void InvalidateItem(int item);
    void OnEditFinished(BOOL confirmed);
    void Paint(CDC* dc);
    CSize ScrollButtonSize() const;
    CTkShortcutBarSkin* BarSkin() const;
    void ReleasePendingDrags();
    HIMAGELIST MakeItemImage(int item);

    CTkShortcutBar* m_bar = nullptr; // the owning bar, once one attaches
    TkShortcutGroup m_group = 0;
    int m_pressedItem = -1;
    int m_hotItem = -1;
    int m_previousHotItem = -1;
    int m_selectedItem = -1;
    int m_furtherItem = -1;
    int m_draggedItem = -1;
    int m_editedItem = -1;
    CTkSHBEdit m_editor;
    std::vector<Row> m_rows;
    CRect m_upButton;
    CRect m_downButton;
    CPoint m_origin{0, 0};
    CTkSHBDropSource m_dropSource;
    CTkSHBDropTarget m_dropTarget;
    CImageList m_ownNormal;
    CImageList m_ownSmall;
    bool m_insideList = false;
    bool m_upActive = false;
    bool m_downActive = false;
    bool m_autoScrolling = false;
    bool m_makingDragImage = false;
    CImageList m_dragImage;
    CPoint m_dragHotSpot{0, 0};
    CPoint m_pressPoint{0, 0};
    int m_dragCandidate = -1;
    bool m_ownDragRunning = false;
    bool m_oleDragOver = false;
    int m_insertMark = -1;
};
