/*
 * Keeps the groups of a shortcut bar and what each group holds: text, images, order, view, an
 * optional descriptor of colours, fonts and header height, and either an item list it makes or a
 * child window it is given. Groups are stored by handle; their place on screen comes from each
 * record's order field, and every insert, move, delete and sort keeps those orders running 0 to
 * count − 1 without gaps. Descriptors are shared by pointer and counted in a map, so a group that
 * changes one copies it first. Each change ends in RecalcLayout, PlaceExpandedChild and a repaint,
 * or a header-only repaint when nothing moves.
 */
#include "toolkit/ShortcutBar.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/user/DragImage.h"
#include "platform/user/User.h"
#include "platform/user/WindowTree.h"
#include "platform/user/WindowGeometry.h"
#include "toolkit/ElementSkin.h"
#include "toolkit/ShortcutBarSkinClassic.h"

IMPLEMENT_DYNAMIC(CTkShortcutBar, CWnd)

namespace {

// Upper bound for measured and accepted text lengths; TextLength stops counting here even if no
// terminator is found.
constexpr int MaxTextLength = 0x10000;

// Counts characters up to the terminator, at most MaxTextLength; a null text counts as 0.
int TextLength(LPCWSTR text)
{
    int length = 0;
    while (text && text[length] && length < MaxTextLength)
        ++length;
    return length;
}

// Case-insensitive comparison of two counted texts, never reading past either.
int CompareText(LPCWSTR a, int aLength, LPCWSTR b, int bLength)
{
    // Only ASCII A–Z are folded, so "abc" against "ABD" gives -1 at the third character, and other
    // letters compare by code unit. When one text is a prefix of the other, the shorter sorts
    // first: "ab" against "abc" gives -1.
    const int length = std::min(aLength, bLength);
    for (int i = 0; i < length; ++i) {
        WCHAR x = a[i], y = b[i];
        if (x >= u'A' && x <= u'Z')
            x = static_cast<WCHAR>(x - u'A' + u'a');
        if (y >= u'A' && y <= u'Z')
            y = static_cast<WCHAR>(y - u'A' + u'a');
        if (x != y)
            return x < y ? -1 : 1;
    }
    return aLength == bLength ? 0 : (aLength < bLength ? -1 : 1);
}

int CompareByText(const _tagSHB_GROUPINFO& a, const _tagSHB_GROUPINFO& b, LPARAM)
{
    // A null text is compared as empty whatever its stored length, so groups without text sort
    // ahead of any with text.
    return CompareText(a.text, a.text ? a.textLength : 0, b.text, b.text ? b.textLength : 0);
}

// A group or descriptor record that sets the one field its mask names.
template <typename Record, typename Value>
Record OneField(UINT mask, Value Record::*field, std::type_identity_t<Value> value)
{
    // type_identity_t keeps `value` out of deduction, so Value comes from the member pointer alone
    // and an int or colour argument converts to the field's type. Every other field stays zeroed.
    Record record{};
    record.mask = mask;
    record.*field = value;
    return record;
}

} // namespace

CTkShortcutBar::CTkShortcutBar()
{
    // Negative height asks for a character height of 11 rather than a cell height; Create refuses
    // to run if this font could not be made.
    LOGFONTW face{};
    face.lfHeight = -11;
    face.lfWeight = FW_NORMAL;
    const std::u16string name = u"MS Sans Serif";
    std::copy(name.begin(), name.end(), face.lfFaceName);
    m_font.CreateFontIndirect(&face);
}

CTkShortcutBar::~CTkShortcutBar()
{
    // Deleting through DeleteAllGroups lets the parent see and veto each deletion while the window
    // still exists; any group kept by a veto is then cleaned up below without notice.
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        DeleteAllGroups();
        DestroyWindow();
    }
    // Whatever a veto kept: records, texts and lists go with their maps.
    for (auto& [handle, group] : m_groups)
        DropDescriptor(group);
    m_groups.clear();
    // Anything still in the map, shared or not, is freed here, since no group is left to drop its
    // use.
    for (auto& [descriptor, uses] : m_descriptors)
        delete descriptor;
    m_descriptors.clear();
}

BOOL CTkShortcutBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, DWORD barStyle)
{
    // Without the bar font there is nothing to fall back to for headers and items, so creation
    // fails early.
    if (!m_font.m_hObject)
        return FALSE;
    if (!CreateEx(0, nullptr, u"", style | WS_CHILD | WS_CLIPCHILDREN, rect, parent, id))
        return FALSE;
    // Set only after the window exists and before Initialise, so the lists made later see the
    // caller's style.
    BarStyle = barStyle;
    Initialise();
    return TRUE;
}

void CTkShortcutBar::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    // A subclassed window has no barStyle argument, so it starts with the default style.
    BarStyle = TKSB_DEFAULTSTYLE;
    Initialise();
}

void CTkShortcutBar::Initialise()
{
    // Runs once per bar, and only with a window: both Create and PreSubclassWindow call it.
    if (m_initialised || !m_hWnd)
        return;
    m_initialised = true;
    CreateEditWindow();
    EnableToolTips(TRUE);
    ::SetTimer(m_hWnd, 4, 500, nullptr);
    TrackTimer = true;
    // The target registered is whatever GetDropTarget returns at this moment, so a parent that
    // answers TKSBN_GETDROPTARGET must already do so when the bar is created.
    GetDropTarget()->Register(this);
}

void CTkShortcutBar::CreateEditWindow()
{
    if (!m_editor.m_hWnd)
        m_editor.Create(WS_CHILD | WS_BORDER, CRect(0, 0, 0, 0), this, 0xFFFF);
}

CTkShortcutBarSkin* CTkShortcutBar::GetShortcutBarSkin()
{
    return TkGetElementSkin(&CTkSkin::GetShortcutBarSkin, OwnSkin);
}

CTkSHBDropTarget* CTkShortcutBar::GetDropTarget()
{
    // A parent may supply its own target by returning its pointer from the notification; 0 means
    // the bar's member target is used.
    auto* answer = reinterpret_cast<CTkSHBDropTarget*>(Notify(TKSBN_GETDROPTARGET, 0, -1, 0));
    return answer ? answer : &m_dropTarget;
}

LRESULT CTkShortcutBar::Notify(UINT code, TkShortcutGroup group, int item, LPARAM param) const
{
    return TkSendShortcutNotify(m_hWnd, code, group, item, param);
}

CTkShortcutBar::Group* CTkShortcutBar::Find(TkShortcutGroup group)
{
    auto found = m_groups.find(group);
    return found == m_groups.end() ? nullptr : &found->second;
}

const CTkShortcutBar::Group* CTkShortcutBar::Find(TkShortcutGroup group) const
{
    auto found = m_groups.find(group);
    return found == m_groups.end() ? nullptr : &found->second;
}

// Handles sorted by the order field, giving the on-screen sequence. stable_sort keeps groups with
// equal orders in the sequence the map yielded them.
std::vector<TkShortcutGroup> CTkShortcutBar::InOrder() const
{
    std::vector<TkShortcutGroup> order;
    for (const auto& [handle, group] : m_groups)
        order.push_back(handle);
    std::stable_sort(order.begin(), order.end(), [&](TkShortcutGroup a, TkShortcutGroup b) {
        return m_groups.at(a).info.order < m_groups.at(b).info.order;
    });
    return order;
}

// Pre-increment makes the first handle 1, keeping 0 free to mean "no group" in every return and
// reference field.
TkShortcutGroup CTkShortcutBar::NewGroupHandle() { return ++m_lastHandle; }

bool CTkShortcutBar::IsDescriptorKnown(const _tagSHB_DESCRIPTOR* descriptor) const
{
    // The map is keyed by non-const pointer, so the const argument is cast only to look it up.
    return m_descriptors.count(const_cast<_tagSHB_DESCRIPTOR*>(descriptor)) != 0;
}

BOOL CTkShortcutBar::IsValidGroupInfo(const _tagSHB_GROUPINFO& info, bool inserting) const
{
    // Bits outside TKSBG_ALL reject the whole record rather than being ignored.
    if (info.mask & ~TKSBG_ALL)
        return FALSE;
    if (info.mask & TKSBG_TEXT) {
        // -1 means measure the text; a positive length needs a text to read from.
        if (info.textLength < -1 || info.textLength > MaxTextLength || (!info.text && info.textLength > 0))
            return FALSE;
    }
    // Image indexes are checked against the bar's image list; with no list only -1 (no image)
    // passes.
    const int images = ImageList && ImageList->m_hImageList ? ImageList_GetImageCount(ImageList->m_hImageList) : 0;
    if ((info.mask & TKSBG_IMAGE) && (info.image < -1 || info.image >= images))
        return FALSE;
    if ((info.mask & TKSBG_EXPANDEDIMAGE) && (info.expandedImage < -1 || info.expandedImage >= images))
        return FALSE;
    // Existing groups accept orders 0 to count − 1. An insert may also pass a negative code from
    // TKSB_ORDER_SORTED upwards. With three groups, an update accepts 0, 1 or 2, while 3 fails
    // both for updates and inserts.
    if (info.mask & TKSBG_ORDER) {
        const int count = GetGroupCount();
        const int lowest = inserting ? TKSB_ORDER_SORTED : 0;
        if (info.order < lowest || info.order >= count)
            if (!(inserting && info.order < 0 && info.order >= TKSB_ORDER_SORTED))
                return FALSE;
    }
    if ((info.mask & TKSBG_VIEW) && (info.view < 0 || info.view > 3))
        return FALSE;
    if (info.mask & TKSBG_DESCRIPTOR) {
        const _tagSHB_DESCRIPTOR* descriptor = info.descriptor;
        if (descriptor && ((descriptor->mask & ~TKSBD_ALL) ||
                              ((descriptor->mask & TKSBD_HEADERHEIGHT) && (descriptor->headerHeight < 0 ||
                                                                             descriptor->headerHeight > 0x4000))))
            return FALSE;
    }
    // A null child window passes here and means the group uses its own list; a non-null one must
    // already be a WS_CHILD of this bar.
    if ((info.mask & TKSBG_CHILD) && info.childWindow) {
        if (!::IsWindow(info.childWindow) || ::GetParent(info.childWindow) != m_hWnd ||
            !(::GetWindowLongW(info.childWindow, GWL_STYLE) & WS_CHILD))
            return FALSE;
    }
    return TRUE;
}

void CTkShortcutBar::SetText(Group& group, LPCWSTR text, int length)
{
    // A negative length is measured, capped at MaxTextLength.
    if (length < 0)
        length = TextLength(text);
    // The buffer gets length + 1 zeros, so the copy is always terminated, and a null text with a
    // positive length leaves that many zeros.
    group.text.assign(static_cast<std::size_t>(length) + 1, 0);
    for (int i = 0; i < length && text; ++i)
        group.text[static_cast<std::size_t>(i)] = text[i];
    // info.text points into the group's own buffer, so any copy of the record handed out
    // (GetGroupInfo) stays valid only until the text is set again or the group goes.
    group.info.text = group.text.data();
    group.info.textLength = length;
    group.info.textOwned = TRUE;
}

// The group drops its use of its descriptor; the last user deletes it.
void CTkShortcutBar::DropDescriptor(Group& group)
{
    // Pointer and mask are cleared first, so the group is left without a descriptor even when the
    // pointer was not one the bar counts.
    _tagSHB_DESCRIPTOR* descriptor = group.info.descriptor;
    group.info.descriptor = nullptr;
    group.info.mask &= ~TKSBG_DESCRIPTOR;
    // The cached fonts were made from the descriptor, so they go with it and are re-created on
    // demand.
    group.itemFont.DeleteObject();
    group.headerFont.DeleteObject();
    // A pointer the bar never counted, such as one still holding a caller's record, is only
    // forgotten, never deleted.
    auto found = m_descriptors.find(descriptor);
    if (found == m_descriptors.end())
        return;
    // Use counts fall by one per group; with two groups on one descriptor, the first drop leaves 1
    // and the second deletes it.
    if (--found->second <= 0) {
        delete found->first;
        m_descriptors.erase(found);
    }
}

// The fields `from` sets go into the group's own descriptor; one shared with other groups is
// copied first, so the change stays with this group.
void CTkShortcutBar::UseDescriptor(Group& group, const _tagSHB_DESCRIPTOR* from)
{
    // A null source means "no descriptor" and simply drops the group's use.
    if (!from) {
        DropDescriptor(group);
        return;
    }
    _tagSHB_DESCRIPTOR* own = group.info.descriptor;
    auto found = m_descriptors.find(own);
    // A fresh record is made when the group has none, when its pointer is not counted, or when
    // other groups share it (count above 1). Only a counted record's contents are copied over; an
    // uncounted pointer's are not read.
    if (!own || found == m_descriptors.end() || found->second > 1) {
        auto* made = new _tagSHB_DESCRIPTOR{};
        if (own && found != m_descriptors.end())
            *made = *own;
        DropDescriptor(group);
        m_descriptors[made] = 1;
        own = made;
    }
    // Only fields named in `from`'s mask are written, and the mask is ORed in, so a colour set
    // earlier survives a later call that sets only the font.
    const UINT mask = from->mask;
    if (mask & TKSBD_BKCOLOR)
        own->backgroundColor = from->backgroundColor;
    if (mask & TKSBD_TEXTCOLOR)
        own->textColor = from->textColor;
    if (mask & TKSBD_HEADERBKCOLOR)
        own->headerBackgroundColor = from->headerBackgroundColor;
    if (mask & TKSBD_HEADERTEXTCOLOR)
        own->headerTextColor = from->headerTextColor;
    if (mask & TKSBD_HEADERFORMAT)
        own->headerTextFormat = from->headerTextFormat;
    if (mask & TKSBD_ITEMFONT) {
        own->itemFont = from->itemFont;
        // Face names are forced to end inside the buffer before the font is ever built from them.
        own->itemFont.lfFaceName[LF_FACESIZE - 1] = 0;
    }
    if (mask & TKSBD_HEADERFONT) {
        own->headerFont = from->headerFont;
        own->headerFont.lfFaceName[LF_FACESIZE - 1] = 0;
    }
    if (mask & TKSBD_HEADERHEIGHT)
        own->headerHeight = from->headerHeight;
    own->mask |= mask;
    group.info.descriptor = own;
    group.info.mask |= TKSBG_DESCRIPTOR;
    // Dropping the cached fonts makes the next GetGroupItemFont or GetGroupHeaderFont build them
    // from the changed descriptor.
    group.itemFont.DeleteObject();
    group.headerFont.DeleteObject();
}

void CTkShortcutBar::CopyInto(Group& group, const _tagSHB_GROUPINFO& info, UINT mask)
{
    if (mask & TKSBG_TEXT)
        SetText(group, info.text, info.textLength);
    if (mask & TKSBG_IMAGE)
        group.info.image = info.image;
    if (mask & TKSBG_EXPANDEDIMAGE)
        group.info.expandedImage = info.expandedImage;
    if (mask & TKSBG_DATA)
        group.info.data = info.data;
    if (mask & TKSBG_VIEW)
        group.info.view = info.view;
    if (mask & TKSBG_DESCRIPTOR)
        UseDescriptor(group, info.descriptor);
    if (mask & TKSBG_CHILD)
        group.info.childWindow = info.childWindow;
    // The descriptor bit is kept only when a descriptor was given; with a null one UseDescriptor
    // already cleared it, and this line must not set it again.
    group.info.mask |= mask & ~(info.descriptor ? 0u : TKSBG_DESCRIPTOR);
}

TkShortcutGroup CTkShortcutBar::InsertGroup(const _tagSHB_GROUPINFO* info)
{
    if (!info || !m_hWnd)
        return 0;
    // A nonzero reply from the parent vetoes the insert before anything is checked or changed.
    if (Notify(TKSBN_INSERTGROUP, 0, -1, reinterpret_cast<LPARAM>(info)))
        return 0;
    if (!IsValidGroupInfo(*info, true))
        return 0;
    const TkShortcutGroup handle = NewGroupHandle();
    // A handle that wrapped to 0 or is still in use is refused rather than overwriting a group.
    if (!handle || m_groups.count(handle))
        return 0;
    const int count = GetGroupCount();
    int order = (info->mask & TKSBG_ORDER) ? info->order : TKSB_ORDER_LAST;
    const bool sort = order == TKSB_ORDER_SORTED;
    // Appending and sorted insertion both start at the end; sorting then moves the group. Any
    // other order opens a gap: with orders 0, 1, 2 and an insert at 1, the groups at 1 and 2 move
    // to 2 and 3 and the new group takes 1.
    if (order == TKSB_ORDER_LAST || sort) {
        order = count;
    } else {
        if (order == TKSB_ORDER_FIRST)
            order = 0;
        for (auto& [other, group] : m_groups)
            if (group.info.order >= order)
                ++group.info.order;
    }
    Group& group = m_groups[handle];
    // Defaults for a record that names no image or view; CopyInto overwrites only the fields the
    // caller's mask names.
    group.info.image = -1;
    group.info.expandedImage = -1;
    group.info.view = 1;
    // The order bit is held back because the order was worked out above, not taken as given.
    CopyInto(group, *info, info->mask & ~TKSBG_ORDER);
    group.info.order = order;
    group.info.mask |= TKSBG_ORDER;
    if (sort)
        SortGroupsByText(1);
    // A group with a child window uses that window and gets no list of its own; the child is told
    // its handle before layout places it.
    if (group.info.childWindow) {
        ::SendMessageW(group.info.childWindow, WM_TKSB_ATTACH, 0, static_cast<LPARAM>(handle));
        RecalcLayout();
        PlaceExpandedChild(true);
        Invalidate(FALSE);
    } else if (!MakeList(handle)) {
        // No list, no group: take it out again without asking.
        ForgetGroup(handle);
        return 0;
    }
    return handle;
}

BOOL CTkShortcutBar::MakeList(TkShortcutGroup handle)
{
    Group* group = Find(handle);
    if (!group)
        return FALSE;
    // NewListCtrl is virtual, so a derived bar may supply its own list class; the bar owns the
    // object through the unique_ptr.
    group->list.reset(NewListCtrl());
    if (!group->list || !CreateGroupWindow(handle)) {
        group->list.reset();
        return FALSE;
    }
    RecalcLayout();
    PlaceExpandedChild(true);
    Invalidate(FALSE);
    return TRUE;
}

CTkSHBListCtrl* CTkShortcutBar::NewListCtrl() { return new CTkSHBListCtrl; }

BOOL CTkShortcutBar::CreateGroupWindow(TkShortcutGroup handle)
{
    Group* group = Find(handle);
    if (!group || !group->list)
        return FALSE;
    // The control id is the group handle, cut to UINT.
    if (!group->list->Create(WS_CHILD | 0x2044, CRect(0, 0, 0, 0), this, static_cast<UINT>(handle)))
        return FALSE;
    // The list learns its bar and group only through this message, sent after creation succeeds.
    group->list->SendMessage(WM_TKSB_ATTACH, 0, static_cast<LPARAM>(handle));
    return TRUE;
}

BOOL CTkShortcutBar::SetGroupInfo(TkShortcutGroup handle, const _tagSHB_GROUPINFO* info, BOOL replace)
{
    Group* group = Find(handle);
    if (!group || !info || !IsValidGroupInfo(*info, false))
        return FALSE;
    // The old values are kept to decide afterwards how much must be redrawn and which child window
    // to hide.
    const UINT mask = info->mask;
    const int oldOrder = group->info.order;
    const _tagSHB_DESCRIPTOR* oldDescriptor = group->info.descriptor;
    const HWND oldChild = group->info.childWindow;
    // Replacing keeps only the order; the text and the descriptor use are released first, because
    // the cleared record would otherwise lose the only pointer to them.
    if (replace) {
        // The old record's text and descriptor use go before it is cleared.
        DropDescriptor(*group);
        group->text.clear();
        _tagSHB_GROUPINFO cleared{};
        cleared.order = oldOrder;
        cleared.image = -1;
        cleared.expandedImage = -1;
        group->info = cleared;
        group->info.mask = TKSBG_ORDER;
    }
    // A move swaps with the group at the target position: moving the group at 0 to 2 gives the
    // group that was at 2 order 0, so orders stay a permutation.
    if ((mask & TKSBG_ORDER) && info->order != oldOrder) {
        // The group that held the new order takes the old one.
        for (auto& [other, peer] : m_groups)
            if (other != handle && peer.info.order == info->order)
                peer.info.order = oldOrder;
        group->info.order = info->order;
    }
    CopyInto(*group, *info, mask & ~TKSBG_ORDER);
    // With replace, a record without TKSBG_CHILD leaves the group without a child window, which
    // below brings back a list if it has none.
    if (replace && !(mask & TKSBG_CHILD))
        group->info.childWindow = nullptr;
    const bool relayout = group->info.order != oldOrder || group->info.descriptor != oldDescriptor ||
                          (mask & TKSBG_DESCRIPTOR);
    if (group->info.childWindow != oldChild) {
        // The old child is hidden, not destroyed; the group's own list window is left alone
        // because it may still be in use.
        if (oldChild && ::IsWindow(oldChild) && oldChild != (group->list ? group->list->m_hWnd : nullptr))
            ::ShowWindow(oldChild, SW_HIDE);
        if (group->info.childWindow)
            ::SendMessageW(group->info.childWindow, WM_TKSB_ATTACH, 0, static_cast<LPARAM>(handle));
        else if (!group->list)
            MakeList(handle);
        RecalcLayout();
        PlaceExpandedChild(true);
        Invalidate(FALSE);
    } else if (relayout) {
        RecalcLayout();
        PlaceExpandedChild(true);
        Invalidate(FALSE);
    } else {
        // Text, image or view alone change only the header's drawing, so only its rectangle is
        // invalidated.
        InvalidateHeader(handle);
    }
    // The group's window, child or list, gets the mask of what changed, so it can refresh its
    // view, colours or fonts.
    if (HWND window = GetGroupWindow(handle))
        ::SendMessageW(window, WM_TKSB_GROUPCHANGED, 0, static_cast<LPARAM>(mask));
    return TRUE;
}

BOOL CTkShortcutBar::GetGroupInfo(TkShortcutGroup handle, _tagSHB_GROUPINFO* info) const
{
    const Group* group = Find(handle);
    if (!group || !info)
        return FALSE;
    *info = group->info;
    return TRUE;
}

BOOL CTkShortcutBar::SetGroupText(TkShortcutGroup group, LPCWSTR text)
{
    _tagSHB_GROUPINFO info{};
    info.mask = TKSBG_TEXT;
    info.text = const_cast<LPWSTR>(text);
    // The length is measured here, so a text longer than MaxTextLength is cut there rather than
    // rejected.
    info.textLength = TextLength(text);
    return SetGroupInfo(group, &info);
}

BOOL CTkShortcutBar::SetGroupOrder(TkShortcutGroup group, int order)
{
    const auto info = OneField(TKSBG_ORDER, &_tagSHB_GROUPINFO::order, order);
    return SetGroupInfo(group, &info);
}

BOOL CTkShortcutBar::SetGroupImage(TkShortcutGroup group, int image)
{
    const auto info = OneField(TKSBG_IMAGE, &_tagSHB_GROUPINFO::image, image);
    return SetGroupInfo(group, &info);
}

BOOL CTkShortcutBar::SetGroupInfoOrAll(TkShortcutGroup group, const _tagSHB_GROUPINFO& info)
{
    // Handle 0 applies the record to every group in display order. The call comes before `&& all`,
    // so one failure does not skip the rest; the result is TRUE only if every call succeeded.
    if (group)
        return SetGroupInfo(group, &info);
    BOOL all = TRUE;
    for (TkShortcutGroup each : InOrder())
        all = SetGroupInfo(each, &info) && all;
    return all;
}

BOOL CTkShortcutBar::SetGroupView(TkShortcutGroup group, int view)
{
    return SetGroupInfoOrAll(group, OneField(TKSBG_VIEW, &_tagSHB_GROUPINFO::view, view));
}

BOOL CTkShortcutBar::SetGroupDescriptor(TkShortcutGroup group, const _tagSHB_DESCRIPTOR* descriptor)
{
    return SetGroupInfoOrAll(group, OneField(TKSBG_DESCRIPTOR, &_tagSHB_GROUPINFO::descriptor,
                                        const_cast<_tagSHB_DESCRIPTOR*>(descriptor)));
}

BOOL CTkShortcutBar::SetGroupBkColor(TkShortcutGroup group, COLORREF colour)
{
    // Only this one colour bit is set, and UseDescriptor merges by mask, so the group's other
    // descriptor fields stay as they were.
    const auto descriptor = OneField(TKSBD_BKCOLOR, &_tagSHB_DESCRIPTOR::backgroundColor, colour);
    return SetGroupDescriptor(group, &descriptor);
}

BOOL CTkShortcutBar::SetGroupTextColor(TkShortcutGroup group, COLORREF colour)
{
    const auto descriptor = OneField(TKSBD_TEXTCOLOR, &_tagSHB_DESCRIPTOR::textColor, colour);
    return SetGroupDescriptor(group, &descriptor);
}

CString CTkShortcutBar::GetGroupText(TkShortcutGroup handle) const
{
    const Group* group = Find(handle);
    if (!group || !group->info.text)
        return CString();
    // The stored length bounds the string, so a text with embedded zeros is copied whole.
    return CString(group->info.text, group->info.textLength);
}

int CTkShortcutBar::GetGroupOrder(TkShortcutGroup handle) const
{
    const Group* group = Find(handle);
    return group ? group->info.order : -1;
}

int CTkShortcutBar::GetGroupView(TkShortcutGroup handle) const
{
    const Group* group = Find(handle);
    if (!group)
        return -1;
    // A group whose record never named a view reports view 1, the insert default.
    return (group->info.mask & TKSBG_VIEW) ? group->info.view : 1;
}

int CTkShortcutBar::GetGroupImage(TkShortcutGroup handle) const
{
    const Group* group = Find(handle);
    return group ? group->info.image : -1;
}

int CTkShortcutBar::GetGroupExpandedImage(TkShortcutGroup handle) const
{
    const Group* group = Find(handle);
    return group ? group->info.expandedImage : -1;
}

DWORD CTkShortcutBar::GetGroupData(TkShortcutGroup handle) const
{
    const Group* group = Find(handle);
    // An unknown handle answers all bits set, which is also a value a group could hold.
    return group ? group->info.data : static_cast<DWORD>(-1);
}

HWND CTkShortcutBar::GetGroupWindow(TkShortcutGroup handle) const
{
    const Group* group = Find(handle);
    if (!group)
        return nullptr;
    if (group->info.childWindow)
        return group->info.childWindow;
    return group->list ? group->list->m_hWnd : nullptr;
}

CTkSHBListCtrl* CTkShortcutBar::GetGroupList(TkShortcutGroup handle) const
{
    const Group* group = Find(handle);
    return group ? group->list.get() : nullptr;
}

namespace {

const _tagSHB_DESCRIPTOR* DescriptorWith(const _tagSHB_GROUPINFO& info, UINT bit)
{
    // Non-null only when the group has a descriptor and that descriptor has the given field set.
    return (info.mask & TKSBG_DESCRIPTOR) && info.descriptor && (info.descriptor->mask & bit) ? info.descriptor
                                                                                                : nullptr;
}

// The field of the group's descriptor where it is set, else what `byDefault` answers;
// `missing` for a group that does not exist.
template <typename Value, typename Default>
Value DescribedOr(const _tagSHB_GROUPINFO* info, UINT bit, Value _tagSHB_DESCRIPTOR::*field,
    std::type_identity_t<Value> missing, Default byDefault)
{
    // Three outcomes: `missing` for no group, the descriptor's field when set, else the lazily
    // called default, so the skin is consulted only when needed.
    if (!info)
        return missing;
    if (const _tagSHB_DESCRIPTOR* descriptor = DescriptorWith(*info, bit))
        return descriptor->*field;
    return byDefault();
}

} // namespace

const _tagSHB_GROUPINFO* CTkShortcutBar::InfoOf(TkShortcutGroup handle) const
{
    const Group* group = Find(handle);
    return group ? &group->info : nullptr;
}

COLORREF CTkShortcutBar::GetGroupBkColor(TkShortcutGroup handle) const
{
    return DescribedOr(InfoOf(handle), TKSBD_BKCOLOR, &_tagSHB_DESCRIPTOR::backgroundColor, CLR_INVALID,
        [this] { return const_cast<CTkShortcutBar*>(this)->GetShortcutBarSkin()->GetBackgroundColor(); });
}

BOOL CTkShortcutBar::HasGroupBkColor(TkShortcutGroup handle) const
{
    const Group* group = Find(handle);
    return group && DescriptorWith(group->info, TKSBD_BKCOLOR) ? TRUE : FALSE;
}

COLORREF CTkShortcutBar::GetGroupTextColor(TkShortcutGroup handle) const
{
    return DescribedOr(InfoOf(handle), TKSBD_TEXTCOLOR, &_tagSHB_DESCRIPTOR::textColor, CLR_INVALID,
        [this] { return const_cast<CTkShortcutBar*>(this)->GetShortcutBarSkin()->GetTextColor(); });
}

COLORREF CTkShortcutBar::GetGroupHeaderBkColor(TkShortcutGroup handle) const
{
    return DescribedOr(InfoOf(handle), TKSBD_HEADERBKCOLOR, &_tagSHB_DESCRIPTOR::headerBackgroundColor,
        CLR_INVALID, [] { return ::GetSysColor(COLOR_BTNFACE); });
}

COLORREF CTkShortcutBar::GetGroupHeaderTextColor(TkShortcutGroup handle) const
{
    return DescribedOr(InfoOf(handle), TKSBD_HEADERTEXTCOLOR, &_tagSHB_DESCRIPTOR::headerTextColor, CLR_INVALID,
        [] { return ::GetSysColor(COLOR_BTNTEXT); });
}

UINT CTkShortcutBar::GetGroupHeaderFormat(TkShortcutGroup handle) const
{
    // Groups without their own format get 0x8025; -1 signals an unknown group.
    return DescribedOr(InfoOf(handle), TKSBD_HEADERFORMAT, &_tagSHB_DESCRIPTOR::headerTextFormat,
        static_cast<UINT>(-1), [] { return 0x8025u; });
}

int CTkShortcutBar::GetGroupHeaderHeight(TkShortcutGroup handle) const
{
    // Default header height depends on the current skin: 32 for the 2003 skin, 18 for any other.
    return DescribedOr(InfoOf(handle), TKSBD_HEADERHEIGHT, &_tagSHB_DESCRIPTOR::headerHeight, -1, [this] {
        return const_cast<CTkShortcutBar*>(this)->GetShortcutBarSkin()->GetSkinType() ==
                       CTkShortcutBarSkin::SkinType2003
                   ? 32
                   : 18;
    });
}

HFONT CTkShortcutBar::GetGroupItemFont(TkShortcutGroup handle) const
{
    const Group* group = Find(handle);
    if (!group)
        return GetBarFont();
    if (auto* descriptor = DescriptorWith(group->info, TKSBD_ITEMFONT)) {
        // The font is built once from the descriptor and cached in the group; if creation fails,
        // the lookup falls through to the window font instead.
        if (!group->itemFont.m_hObject)
            group->itemFont.CreateFontIndirect(&descriptor->itemFont);
        if (group->itemFont.m_hObject)
            return static_cast<HFONT>(group->itemFont.m_hObject);
    }
    // The group's window's own font, else the bar's.
    HWND window = GetGroupWindow(handle);
    HFONT own = nullptr;
    // For the group's own list the font is read through the list's default window procedure,
    // skipping the list's WindowProc override; any other child window is asked with a plain
    // WM_GETFONT.
    if (group->list && window == group->list->m_hWnd)
        own = reinterpret_cast<HFONT>(group->list->CListCtrl::DefWindowProc(WM_GETFONT, 0, 0));
    else if (window)
        own = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
    return own ? own : GetBarFont();
}

HFONT CTkShortcutBar::GetGroupHeaderFont(TkShortcutGroup handle) const
{
    const Group* group = Find(handle);
    if (group) {
        if (auto* descriptor = DescriptorWith(group->info, TKSBD_HEADERFONT)) {
            if (!group->headerFont.m_hObject)
                group->headerFont.CreateFontIndirect(&descriptor->headerFont);
            if (group->headerFont.m_hObject)
                return static_cast<HFONT>(group->headerFont.m_hObject);
        }
    }
    return GetBarFont();
}

CRect CTkShortcutBar::GetHeaderRect(TkShortcutGroup handle) const
{
    const Group* group = Find(handle);
    return group ? group->header : CRect(0, 0, 0, 0);
}

BOOL CTkShortcutBar::GetGroup(int index, TkShortcutGroupView& view) const
{
    // `index` is a display position; an unused position finds handle 0, which no group has, so the
    // view is left untouched and FALSE returned.
    const TkShortcutGroup handle = GetGroupByOrder(index);
    const Group* group = Find(handle);
    if (!group)
        return FALSE;
    view.text = GetGroupText(handle);
    view.backgroundColor = GetGroupHeaderBkColor(handle);
    view.textColor = GetGroupHeaderTextColor(handle);
    view.font = GetGroupHeaderFont(handle);
    // Headers draw from the bar's image list, not a per-group one.
    view.images = ImageList ? ImageList->m_hImageList : nullptr;
    view.image = group->info.image;
    view.expandedImage = group->info.expandedImage;
    return TRUE;
}

TkShortcutGroup CTkShortcutBar::GetGroupByOrder(int order) const
{
    // Linear scan; 0 when no group holds that order.
    for (const auto& [handle, group] : m_groups)
        if (group.info.order == order)
            return handle;
    return 0;
}

BOOL CTkShortcutBar::CompareGroupInfo(const _tagSHB_GROUPINFO* a, const _tagSHB_GROUPINFO* b) const
{
    // Both records must pass the insert-time check, so unknown mask bits or out-of-range values on
    // either side make them not match.
    if (!a || !b || !IsValidGroupInfo(*a, true) || !IsValidGroupInfo(*b, true))
        return FALSE;
    // Every field the first record names must also be named by the second; extra bits in the
    // second are ignored.
    if ((a->mask & b->mask) != a->mask)
        return FALSE;
    const UINT mask = a->mask;
    if (mask & TKSBG_TEXT) {
        // Over the first's length, and never past the second's text.
        const int length = a->textLength < 0 ? TextLength(a->text) : a->textLength;
        const int other = b->textLength < 0 ? TextLength(b->text) : b->textLength;
        // The first text must be a case-sensitive prefix of the second: "Mail" matches a group
        // titled "Mailbox", but "mail" does not.
        if (length > other)
            return FALSE;
        for (int i = 0; i < length; ++i)
            if (a->text[i] != b->text[i])
                return FALSE;
    }
    if (((mask & TKSBG_IMAGE) && a->image != b->image) ||
        ((mask & TKSBG_EXPANDEDIMAGE) && a->expandedImage != b->expandedImage) ||
        ((mask & TKSBG_DATA) && a->data != b->data) || ((mask & TKSBG_ORDER) && a->order != b->order) ||
        ((mask & TKSBG_VIEW) && a->view != b->view) ||
        ((mask & TKSBG_DESCRIPTOR) && a->descriptor != b->descriptor) ||
        ((mask & TKSBG_CHILD) && a->childWindow != b->childWindow))
        return FALSE;
    return TRUE;
}

TkShortcutGroup CTkShortcutBar::FindGroup(const _tagSHB_GROUPINFO* info) const
{
    // Groups are tried in display order, so of several matches the one nearest the top wins.
    for (TkShortcutGroup handle : InOrder())
        if (CompareGroupInfo(info, &m_groups.at(handle).info))
            return handle;
    return 0;
}

// Every reference the bar keeps to a group goes with it, and the group leaves the maps.
void CTkShortcutBar::ForgetGroup(TkShortcutGroup handle)
{
    Group* group = Find(handle);
    if (!group)
        return;
    // A rename in progress on this group is ended without accepting the new text.
    if (EditingGroup == handle) {
        EditingGroup = 0;
        if (m_editor.IsEditing())
            m_editor.FinishEdit(FALSE);
    }
    // A header drag of this group is torn down fully: its drag image leaves the root window, the
    // drag ends and mouse capture is released if the bar holds it.
    if (DraggedGroup == handle) {
        DraggedGroup = 0;
        DropTargetGroup = 0;
        if (HeaderDragImage.m_hImageList) {
            ImageList_DragLeave(::GetAncestor(m_hWnd, GA_ROOT));
            ImageList_EndDrag();
            HeaderDragImage.DeleteImageList();
        }
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    if (DropTargetGroup == handle)
        DropTargetGroup = 0;
    // Timer 2 and timer 3 are stopped only when they were tied to this group.
    if (PressGroup == handle && m_hWnd) {
        ::KillTimer(m_hWnd, 2);
        PressTimer = false;
        PressGroup = 0;
    }
    if (HoverGroup == handle && m_hWnd) {
        ::KillTimer(m_hWnd, 3);
        HoverTimer = false;
        HoverGroup = 0;
    }
    for (TkShortcutGroup* reference : {&ContextGroup, &PressedGroup, &HotGroup})
        if (*reference == handle)
            *reference = 0;
    if (ExpandedGroup == handle)
        ExpandedGroup = 0;
    // After this the handle is unknown and the record, its text buffer and its descriptor use are
    // gone.
    DropDescriptor(*group);
    m_groups.erase(handle);
}

BOOL CTkShortcutBar::DeleteGroup(TkShortcutGroup handle)
{
    Group* group = Find(handle);
    // The parent can veto the delete; the group is then left exactly as it was.
    if (!group || Notify(TKSBN_DELETEGROUP, handle, -1, 0))
        return FALSE;
    const int order = group->info.order;
    const bool wasExpanded = ExpandedGroup == handle;
    // The gap is closed first: with orders 0, 1, 2 and the group at 1 deleted, the group at 2
    // becomes 1.
    for (auto& [other, peer] : m_groups)
        if (peer.info.order > order)
            --peer.info.order;
    if (HWND window = GetGroupWindow(handle)) {
        ::ShowWindow(window, SW_HIDE);
        ::SendMessageW(window, WM_TKSB_GROUPDELETED, 0, static_cast<LPARAM>(handle));
    }
    // The list is taken out before the record is erased, so its window is destroyed only after the
    // bar's state no longer refers to the group.
    std::unique_ptr<CTkSHBListCtrl> list = std::move(group->list);
    ForgetGroup(handle);
    if (wasExpanded) {
        // After closing the gap, the group now at the deleted one's position becomes expanded;
        // deleting the last group falls back to the first.
        TkShortcutGroup next = GetGroupByOrder(order);
        if (!next)
            next = GetGroupByOrder(0);
        if (next) {
            ExpandGroup(next);
            // A vetoed expansion still leaves a sound layout with nothing expanded.
            if (!ExpandedGroup) {
                RecalcLayout();
                Invalidate(FALSE);
            }
        } else {
            RecalcLayout();
            Invalidate(FALSE);
        }
    } else {
        RecalcLayout();
        PlaceExpandedChild(true);
        Invalidate(FALSE);
    }
    if (list && list->m_hWnd)
        list->DestroyWindow();
    return TRUE;
}

BOOL CTkShortcutBar::DeleteAllGroups()
{
    BOOL all = TRUE;
    // The order is taken once up front, so vetoed groups stay and the rest are still deleted; TRUE
    // only if none was vetoed.
    for (TkShortcutGroup handle : InOrder())
        all = DeleteGroup(handle) && all;
    return all;
}

BOOL CTkShortcutBar::SortGroups(GroupCompare compare, int direction, LPARAM context)
{
    const int count = GetGroupCount();
    // A null compare, a zero direction or fewer than two groups leave the orders unchanged and
    // return FALSE.
    if (!compare || direction == 0 || count < 2)
        return FALSE;
    // Only the sign of `direction` counts, and it is kept in SortDirection; -1 flips every
    // comparison, giving a descending sort.
    SortDirection = direction > 0 ? 1 : -1;
    std::vector<TkShortcutGroup> order = InOrder();
    // Bubble passes, at most as many as there are groups: a compare that never settles (one
    // answering 1 both ways) still ends.
    for (int pass = 0; pass < count; ++pass) {
        bool swapped = false;
        for (int i = 0; i + 1 < count; ++i) {
            const auto& a = m_groups.at(order[static_cast<std::size_t>(i)]).info;
            const auto& b = m_groups.at(order[static_cast<std::size_t>(i) + 1]).info;
            // Neighbours swap when the compare, times the direction, is positive. With texts "b",
            // "a", "c" ascending, the first pass swaps to "a", "b", "c" and the second finds
            // nothing to swap.
            if (SortDirection * compare(a, b, context) > 0) {
                std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(i) + 1]);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
    // Orders are rewritten as 0 to count − 1 in the sorted sequence, replacing whatever values
    // were there.
    for (int i = 0; i < count; ++i)
        m_groups.at(order[static_cast<std::size_t>(i)]).info.order = i;
    RecalcLayout();
    PlaceExpandedChild(true);
    if (m_hWnd)
        Invalidate(FALSE);
    return TRUE;
}

BOOL CTkShortcutBar::SortGroupsByText(int direction) { return SortGroups(&CompareByText, direction); }

void CTkShortcutBar::SetShortcutBarStyle(DWORD style)
{
    // Only the flipped bits are passed on: going from 0x0011 to 0x0001 gives 0x0010, the tool-tip
    // flag.
    const DWORD changed = style ^ BarStyle;
    BarStyle = style;
    if (!changed)
        return;
    // Only the bar's own lists are told; child windows supplied by the caller do not get the style
    // change.
    for (auto& [handle, group] : m_groups)
        if (group.list && group.list->m_hWnd)
            group.list->SendMessage(WM_TKSB_STYLECHANGED, 0, static_cast<LPARAM>(changed));
    if (m_hWnd)
        Invalidate(FALSE);
}
