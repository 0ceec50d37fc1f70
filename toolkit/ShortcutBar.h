#pragma once
// A window of group headers stacked one above the other; one group is expanded at a time and its
// child window (the caller's, or an item list the bar makes) fills the space between the headers.
// Headers expand by a click (optionally animated), by hovering, or by hovering during an OLE
// drag; they are reordered by dragging, renamed, added and deleted through a context menu, and
// almost every step is told to the parent, which may veto it. The look comes from the
// shortcut-bar skin of the current skin set.

#include <map>
#include <memory>
#include <vector>

#include "platform/framework/GdiObjects.h"
#include "platform/framework/ImageList.h"
#include "platform/framework/Wnd.h"
#include "toolkit/SHBDropTarget.h"
#include "toolkit/SHBEdit.h"
#include "toolkit/SHBListCtrl.h"
#include "toolkit/ShortcutBarSkin.h"

class CTkShortcutBarSkinClassic;
struct TkDropTargetRecord;

// Appearance shared by groups; the mask names the fields that are set.
struct _tagSHB_DESCRIPTOR {
    COLORREF backgroundColor;
    COLORREF textColor;
    COLORREF headerBackgroundColor;
    COLORREF headerTextColor;
    UINT headerTextFormat;
    LOGFONTW itemFont;
    LOGFONTW headerFont;
    int headerHeight;
    UINT mask;
};

// One group; the bar keeps its own copy, callers pass one in. The mask names the valid fields.
struct _tagSHB_GROUPINFO {
    LPWSTR text;
    int textLength;
    int image;
    int expandedImage;
    DWORD data;
    int order;
    int view;
    _tagSHB_DESCRIPTOR* descriptor;
    HWND childWindow;
    UINT mask;
    BOOL textOwned;
};

constexpr UINT TKSBD_BKCOLOR = 0x01;
constexpr UINT TKSBD_TEXTCOLOR = 0x02;
constexpr UINT TKSBD_HEADERBKCOLOR = 0x04;
constexpr UINT TKSBD_HEADERTEXTCOLOR = 0x08;
constexpr UINT TKSBD_HEADERFORMAT = 0x10;
constexpr UINT TKSBD_ITEMFONT = 0x20;
constexpr UINT TKSBD_HEADERFONT = 0x40;
constexpr UINT TKSBD_HEADERHEIGHT = 0x80;
constexpr UINT TKSBD_ALL = 0xFF;

constexpr UINT TKSBG_TEXT = 0x10000;
constexpr UINT TKSBG_IMAGE = 0x20000;
constexpr UINT TKSBG_EXPANDEDIMAGE = 0x40000;
constexpr UINT TKSBG_DATA = 0x80000;
constexpr UINT TKSBG_ORDER = 0x100000;
constexpr UINT TKSBG_VIEW = 0x200000;
constexpr UINT TKSBG_DESCRIPTOR = 0x400000;
constexpr UINT TKSBG_CHILD = 0x800000;
constexpr UINT TKSBG_ALL = 0xFF0000;

// Insertion orders besides a position.
constexpr int TKSB_ORDER_FIRST = -1;
constexpr int TKSB_ORDER_LAST = -2;
constexpr int TKSB_ORDER_SORTED = -3;

// The bar's own style flags (the list's are in SHBListCtrl.h).
constexpr DWORD TKSB_EDITGROUPS = 0x0004;
constexpr DWORD TKSB_NOHEADERDRAG = 0x0200;
constexpr DWORD TKSB_HEADERDRAGIMAGE = 0x0400;
constexpr DWORD TKSB_ANIMATE = 0x2000;
constexpr DWORD TKSB_HOVEREXPAND = 0x4000;
// What an attached (or created) bar starts with.
constexpr DWORD TKSB_DEFAULTSTYLE = 0x020F;

// HitTest's answers.
constexpr int TKSBHT_HEADER = 1;
constexpr int TKSBHT_CHILD = 2;
constexpr int TKSBHT_NOWHERE = 3;

// The bar's notifications besides the lists'.
constexpr UINT TKSBN_HEADERDRAG = 32976;
constexpr UINT TKSBN_BEGINRENAME = 32977;
constexpr UINT TKSBN_DELETEGROUP = 32978;
constexpr UINT TKSBN_ENDRENAME = 32979;
constexpr UINT TKSBN_HEADERTIP = 32980;
constexpr UINT TKSBN_EXPANDED = 32981;
constexpr UINT TKSBN_EXPANDING = 32983;
constexpr UINT TKSBN_DRAWHEADER = 32984;
constexpr UINT TKSBN_HEADERDROP = 32985;
constexpr UINT TKSBN_INSERTGROUP = 32986;
constexpr UINT TKSBN_CONTEXTMENU = 33004;
constexpr UINT WM_TKSB_GROUPDELETED = 33010;

// The context menu's commands.
constexpr UINT ID_TKSB_LARGEICONS = 33014;
constexpr UINT ID_TKSB_SMALLICONS = 33015;
constexpr UINT ID_TKSB_ADDGROUP = 33016;
constexpr UINT ID_TKSB_DELETEGROUP = 33017;
constexpr UINT ID_TKSB_RENAMEGROUP = 33018;

class CTkShortcutBar : public CWnd, public CTkShortcutBarView {
    DECLARE_DYNAMIC(CTkShortcutBar)

public:
    using GroupCompare = int (*)(const _tagSHB_GROUPINFO& a, const _tagSHB_GROUPINFO& b, LPARAM context);

    CTkShortcutBar();
    ~CTkShortcutBar() override;

    using CWnd::Create;
    // A child bar with `barStyle`; it gets the same start as an attached one.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, DWORD barStyle = TKSB_DEFAULTSTYLE);

    TkShortcutGroup InsertGroup(const _tagSHB_GROUPINFO* info);
    BOOL SetGroupInfo(TkShortcutGroup group, const _tagSHB_GROUPINFO* info, BOOL replace = FALSE);
    BOOL GetGroupInfo(TkShortcutGroup group, _tagSHB_GROUPINFO* info) const;
    BOOL SetGroupText(TkShortcutGroup group, LPCWSTR text);
    BOOL SetGroupOrder(TkShortcutGroup group, int order);
    // A null group sets every group.
    BOOL SetGroupView(TkShortcutGroup group, int view);
    BOOL SetGroupDescriptor(TkShortcutGroup group, const _tagSHB_DESCRIPTOR* descriptor);
    BOOL SetGroupBkColor(TkShortcutGroup group, COLORREF colour);
    BOOL SetGroupTextColor(TkShortcutGroup group, COLORREF colour);
    BOOL SetGroupImage(TkShortcutGroup group, int image);

    // -1 (or none) for a group that does not exist; the defaults for unset descriptor fields.
    CString GetGroupText(TkShortcutGroup group) const;
    int GetGroupOrder(TkShortcutGroup group) const;
    int GetGroupView(TkShortcutGroup group) const;
    int GetGroupImage(TkShortcutGroup group) const;
    int GetGroupExpandedImage(TkShortcutGroup group) const;
    DWORD GetGroupData(TkShortcutGroup group) const;
    HWND GetGroupWindow(TkShortcutGroup group) const; // the caller's child or the bar's list
    CTkSHBListCtrl* GetGroupList(TkShortcutGroup group) const;
    COLORREF GetGroupBkColor(TkShortcutGroup group) const;
    COLORREF GetGroupTextColor(TkShortcutGroup group) const;
    COLORREF GetGroupHeaderBkColor(TkShortcutGroup group) const;
    COLORREF GetGroupHeaderTextColor(TkShortcutGroup group) const;
    UINT GetGroupHeaderFormat(TkShortcutGroup group) const;
    int GetGroupHeaderHeight(TkShortcutGroup group) const;
    BOOL HasGroupBkColor(TkShortcutGroup group) const;
    HFONT GetGroupItemFont(TkShortcutGroup group) const;
    HFONT GetGroupHeaderFont(TkShortcutGroup group) const;
    CRect GetHeaderRect(TkShortcutGroup group) const;

    BOOL DeleteGroup(TkShortcutGroup group);
    BOOL DeleteAllGroups();
    // The previously expanded group.
    TkShortcutGroup ExpandGroup(TkShortcutGroup group);
    BOOL SortGroups(GroupCompare compare, int direction, LPARAM context = 0);
    BOOL SortGroupsByText(int direction);
    CTkSHBEdit* EditGroupHeader(TkShortcutGroup group);
    TkShortcutGroup HitTest(CPoint point, int* where) const;
    TkShortcutGroup GetGroupByOrder(int order) const;
    TkShortcutGroup FindGroup(const _tagSHB_GROUPINFO* info) const;
    int GetGroupCount() const { return static_cast<int>(m_groups.size()); }

    CTkShortcutBarSkin* GetShortcutBarSkin();
    void SetImageList(CImageList* images) { ImageList = images; }
    DWORD GetShortcutBarStyle() const { return BarStyle; }
    // Changes the style; the lists are told the changed bits (33009).
    void SetShortcutBarStyle(DWORD style);
    HFONT GetBarFont() const { return static_cast<HFONT>(m_font.m_hObject); }
    CRect GetChildRect() const { return ChildRect; }
    TkShortcutGroup GetExpandedGroupHandle() const { return ExpandedGroup; }
    TkShortcutGroup GetHotGroupHandle() const { return HotGroup; }
    TkShortcutGroup GetPressedGroupHandle() const { return PressedGroup; }
    TkShortcutGroup GetDraggedGroupHandle() const { return DraggedGroup; }
    TkShortcutGroup GetDropTargetGroupHandle() const { return DropTargetGroup; }
    TkShortcutGroup GetEditingGroup() const { return EditingGroup; }
    TkShortcutGroup GetContextGroup() const { return ContextGroup; }
    CTkSHBEdit& GetEditor() { return m_editor; }
    // The context menu for a screen point, as it would be tracked (the caller destroys it);
    // null when the parent vetoes or it has no items.
    HMENU BuildContextMenu(CPoint screenPoint);

    // The skins' view of the bar: groups by their order.
    DWORD GetBarStyle() const override { return BarStyle; }
    BOOL GetGroup(int index, TkShortcutGroupView& group) const override;
    int GetExpandedGroup() const override { return GetGroupOrder(ExpandedGroup); }
    int GetHotGroup() const override { return GetGroupOrder(HotGroup); }
    int GetPressedGroup() const override { return GetGroupOrder(PressedGroup); }
    int GetDraggedGroup() const override { return GetGroupOrder(DraggedGroup); }
    int GetDropTargetGroup() const override { return GetGroupOrder(DropTargetGroup); }
    BOOL IsInDragState() const override { return DraggedGroup != 0; }
    HWND GetBarWindow() const override { return m_hWnd; }

    virtual BOOL CreateGroupDragImage(TkShortcutGroup group);
    virtual void DrawGroupHeader(LPDRAWITEMSTRUCT drawInfo);
    virtual void EraseBackground(CDC* dc);
    virtual void CreateEditWindow();
    virtual BOOL CreateGroupWindow(TkShortcutGroup group);
    virtual CTkSHBListCtrl* NewListCtrl();
    virtual void RecalcLayout();
    virtual TkShortcutGroup NewGroupHandle();
    virtual BOOL CompareGroupInfo(const _tagSHB_GROUPINFO* a, const _tagSHB_GROUPINFO* b) const;
    virtual CTkSHBDropTarget* GetDropTarget();
    virtual DROPEFFECT OnDragOver(TkDropTargetRecord& record);
    virtual void OnDragLeave(TkDropTargetRecord& record);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* info) const override;

    // A record the bar takes on insertion (`inserting`) or in SetGroupInfo.
    BOOL IsValidGroupInfo(const _tagSHB_GROUPINFO& info, bool inserting) const;
    LRESULT Notify(UINT code, TkShortcutGroup group, int item, LPARAM param) const;

    // The gaps and metrics the lists and the layout use.
    int HeaderGap = 0;
    CRect ChildMargins{5, 5, 5, 5};
    CSize ScrollButtonSize{16, 16};
    UINT ScrollDelay = 200;
    UINT DragScrollDelay = 400;
    UINT HoverExpandDelay = 800;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;

private:
    struct Group {
        _tagSHB_GROUPINFO info{};
        std::vector<WCHAR> text; // the owned text, terminated
        std::unique_ptr<CTkSHBListCtrl> list;
        CRect header;
        mutable CFont itemFont;   // made from the descriptor's fonts when set
        mutable CFont headerFont;
    };
    Group* Find(TkShortcutGroup group);
    const Group* Find(TkShortcutGroup group) const;
    const _tagSHB_GROUPINFO* InfoOf(TkShortcutGroup group) const;
    // A null group sets every group.
    BOOL SetGroupInfoOrAll(TkShortcutGroup group, const _tagSHB_GROUPINFO& info);
    void SetHotGroup(TkShortcutGroup group);
    std::vector<TkShortcutGroup> InOrder() const;
    void Initialise();
    void CopyInto(Group& group, const _tagSHB_GROUPINFO& info, UINT mask);
    void SetText(Group& group, LPCWSTR text, int length);
    void UseDescriptor(Group& group, const _tagSHB_DESCRIPTOR* from);
    void DropDescriptor(Group& group);
    BOOL MakeList(TkShortcutGroup group);
    void PlaceExpandedChild(bool show);
    void Animate(TkShortcutGroup from, TkShortcutGroup to);
    void ForgetGroup(TkShortcutGroup group);
    void OnPaint();
    void PaintHeaders(CDC* dc);
    void OnLButtonDown(CPoint point);
    void OnMouseMove(CPoint point);
    void OnLButtonUp(CPoint point);
    void OnTimer(UINT_PTR id);
    void EndHeaderDrag(bool drop);
    void OnContextMenu(CPoint screenPoint);
    void OnEditFinished(BOOL confirmed);
    BOOL OnBarCommand(UINT id);
    void InvalidateHeader(TkShortcutGroup group);
    TkShortcutGroup HeaderAt(CPoint point) const;
    bool IsDescriptorKnown(const _tagSHB_DESCRIPTOR* descriptor) const;
    CTkSHBListCtrl* ExpandedList() const;

    CImageList* ImageList = nullptr;
    TkShortcutGroup DropTargetGroup = 0;
    TkShortcutGroup ExpandedGroup = 0;
    TkShortcutGroup EditingGroup = 0;
    TkShortcutGroup ContextGroup = 0;
    TkShortcutGroup DraggedGroup = 0;
    TkShortcutGroup PressedGroup = 0;
    int SortDirection = 0;
    DWORD BarStyle = 0;
    CTkSHBEdit m_editor;
    std::map<TkShortcutGroup, Group> m_groups;
    // Each descriptor and the number of groups that use it; one no group uses is deleted.
    std::map<_tagSHB_DESCRIPTOR*, int> m_descriptors;
    CTkSHBDropTarget m_dropTarget;
    bool MakingDragImage = false;
    CFont m_font;
    CImageList HeaderDragImage;
    CPoint HeaderDragHotSpot{0, 0};
    bool PressTimer = false;
    TkShortcutGroup PressGroup = 0;
    bool HoverTimer = false;
    TkShortcutGroup HoverGroup = 0;
    bool TrackTimer = false;
    TkShortcutGroup HotGroup = 0;
    std::unique_ptr<CTkShortcutBarSkinClassic> OwnSkin;
    CRect ChildRect;
    TkShortcutGroup m_lastHandle = 0;
    bool m_initialised = false;
    bool m_routing = false;
};
