/*
 * Implements a toolbar on the framework's tool bar that adapts to the common-controls version,
 * hands gripper, separator and drag-frame painting to a toolbar skin, and supports customization.
 * The comctl32 version is probed once into a file-wide value and decides, at creation and in the
 * drop-down-arrow calls, whether the control's flat, transparent and extended styles are used or a
 * cached flag stands in. Button texts come from string resources or the main menu, with a
 * hidden-text map overriding them. Relayout places custom buttons and recalculates the frame, and
 * customization changes reach the owner through WM_NOTIFY.
 */
#include "toolkit/CoolToolBar.h"
#include "toolkit/CoolToolBarCmdUI.h"

#include <new>
#include <vector>

#include "platform/base/ModuleTable.h"
#include "platform/framework/DC.h"
#include "platform/framework/DockContext.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/FrameworkMessages.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "toolkit/DragRecords.h"
#include "toolkit/ElementSkin.h"
#include "toolkit/ResourceText.h"
#include "toolkit/ToolbarOwner.h"
#include "toolkit/ToolbarSkinClassic.h"
#include "toolkit/ToolkitMessages.h"

IMPLEMENT_DYNAMIC(CMFCToolBar, CToolBar)
IMPLEMENT_DYNAMIC(CTkCoolToolBar, CMFCToolBar)

namespace {

// Versions pack the minor number in the low word and the major in the high word, as
// ProbeComCtlVersion builds them, so plain integer comparison orders them: 4.71 is above 4.0.
constexpr DWORD ComCtl471 = MAKELONG(71, 4);
constexpr DWORD ComCtl400 = MAKELONG(0, 4);
constexpr DWORD AlignBitsButTop = CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT | CBRS_ALIGN_BOTTOM; // 0xD000

// Probed by the first bar; 0 means not yet.
DWORD probedComCtlVersion = 0;

DWORD ProbeComCtlVersion()
{
    HMODULE module = GetModuleHandleW(u"comctl32.dll");
    bool loaded = false;
    // An already-loaded comctl32 is used as is; only a copy loaded here is freed again.
    if (!module) {
        module = LoadLibraryW(u"comctl32.dll");
        loaded = module != nullptr;
    }
    // Without DllGetVersion, or when it fails, 4.0 is assumed.
    DWORD version = ComCtl400;
    if (module) {
        // Through the generic function pointer type: the export's own type is known only here.
        FARPROC found = GetProcAddress(module, "DllGetVersion");
        if (auto probe = reinterpret_cast<DLLGETVERSIONPROC>(reinterpret_cast<void (*)()>(found))) {
            DLLVERSIONINFO info{};
            info.cbSize = sizeof(info);
            // A non-negative HRESULT means success.
            if (probe(&info) >= 0)
                version = MAKELONG(info.dwMinorVersion, info.dwMajorVersion);
        }
    }
    if (loaded)
        FreeLibrary(module);
    return version;
}

// The bar takes no drops of its own: whatever is dragged over it gets no effect.
void SetDropEffectNone(LPARAM lParam)
{
    // A null lParam is ignored.
    if (auto* record = reinterpret_cast<TkDropTargetRecord*>(lParam))
        record->result = DROPEFFECT_NONE;
}

} // namespace

BOOL CMFCToolBar::CreateEx(CWnd* parent, DWORD controlStyle, DWORD style, CRect borders, UINT id)
{
    // The bar always starts aligned on top; docking places it afterwards.
    style = (style & ~AlignBitsButTop) | CBRS_ALIGN_TOP;
    return CToolBar::CreateEx(parent, controlStyle, style, borders, id);
}

void CMFCToolBar::SetBarStyle(DWORD style)
{
    // An unchanged style skips OnBarStyleChange; m_dwStyle is set before the call, so the handler
    // sees the new style in the member too.
    if (style == m_dwStyle)
        return;
    DWORD old = m_dwStyle;
    m_dwStyle = style;
    OnBarStyleChange(old, style);
}

DWORD CTkCoolToolBar::ComCtlVersion()
{
    // The value is shared by every bar; ResetComCtlVersion puts it back to 0 so the next call
    // probes again.
    if (!probedComCtlVersion)
        probedComCtlVersion = ProbeComCtlVersion();
    return probedComCtlVersion;
}

void CTkCoolToolBar::ResetComCtlVersion() { probedComCtlVersion = 0; }

int CTkCoolToolBar::MeasureDropDownWidth()
{
    // Measures one character of a Marlett font whose height is the menu check-mark height, on the
    // screen DC; the font is deselected and deleted before returning.
    HFONT font = CreateFontW(GetSystemMetrics(SM_CYMENUCHECK), 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0,
                             u"Marlett");
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    int width = 0;
    GetCharWidthW(screen, u'6', u'6', &width);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    return width;
}

CTkCoolToolBar::CTkCoolToolBar() : HiddenTexts(10), CustomButtons(10)
{
    // Probing here means the later version checks in Create and elsewhere read the cached value.
    ComCtlVersion();
    DropDownWidth = MeasureDropDownWidth();
}

CTkCoolToolBar::~CTkCoolToolBar()
{
    // The bar frees each non-null bitmap and image list held in its maps.
    for (POSITION at = Bitmaps.GetStartPosition(); at;) {
        const WCHAR* key = nullptr;
        HBITMAP bitmap = nullptr;
        Bitmaps.GetNextAssoc(at, key, bitmap);
        if (bitmap)
            DeleteObject(bitmap);
    }
    for (POSITION at = ImageLists.GetStartPosition(); at;) {
        const WCHAR* key = nullptr;
        HIMAGELIST list = nullptr;
        ImageLists.GetNextAssoc(at, key, list);
        if (list)
            ImageList_Destroy(list);
    }
}

BOOL CTkCoolToolBar::Create(CWnd* parent, DWORD style, UINT id)
{
    // Below 4.71 the bar gets only the flat style; from 4.71 it also clips children, is
    // transparent, has no borders and draws drop-down arrows.
    if (ComCtlVersion() < ComCtl471) {
        if (!CToolBar::Create(parent, style, id))
            return FALSE;
        ModifyStyle(0, TBSTYLE_FLAT);
    } else {
        if (!CToolBar::Create(parent, style | WS_CLIPCHILDREN, id))
            return FALSE;
        ModifyStyle(0, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT);
        SetBorders(0, 0, 0, 0);
        SetDropDownArrow(TRUE);
        // Inside an MDI child window the transparent style is taken away again.
        if (parent && parent->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)))
            ModifyStyle(TBSTYLE_TRANSPARENT, 0);
    }
    // The framework's tool bar folds the control's own CCS_* bits into the bar style, where they
    // read as CBRS_SIZE_FIXED, CBRS_SIZE_DYNAMIC and the like: the bar style is the one asked for.
    constexpr DWORD controlBits = CCS_NOMOVEY | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER;
    m_dwStyle = (m_dwStyle & ~controlBits) | (style & CBRS_ALL & controlBits);
    DropTarget.Register(this);
    static const WCHAR noStrings[] = {0, 0};
    SendMessage(TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(noStrings));
    return TRUE;
}

void CTkCoolToolBar::EnableBarDocking(DWORD dockStyle, int flag)
{
    EnableDocking(dockStyle);
    // The parent becomes the owner only when none was set.
    if (!m_pOwner)
        SetOwner(GetParent());
    BarDockingFlag = flag;
}

void CTkCoolToolBar::SetButtonWidthRange(int minWidth, int maxWidth)
{
    // TB_SETBUTTONWIDTH takes the minimum in the low word and the maximum in the high word; the
    // pair is also kept in the members.
    SendMessage(TB_SETBUTTONWIDTH, 0, MAKELONG(minWidth, maxWidth));
    MinButtonsWidth = minWidth;
    MaxButtonsWidth = maxWidth;
}

void CTkCoolToolBar::UpdateSizes()
{
    // The control returns its button size with width in the low word and height in the high word;
    // the framework gets that size with the current image size, then the control resizes itself.
    DWORD size = static_cast<DWORD>(SendMessage(TB_GETBUTTONSIZE, 0, 0));
    SetSizes(SIZE{LOWORD(size), HIWORD(size)}, m_sizeImage);
    SendMessage(TB_AUTOSIZE, 0, 0);
}

BOOL CTkCoolToolBar::IsDropDownArrow() const
{
    // Controls older than 4.71 have no extended drop-down style, so the cached flag answers; newer
    // ones are asked directly.
    if (ComCtlVersion() < ComCtl471)
        return DropDownArrow;
    return (::SendMessageW(m_hWnd, TB_GETEXTENDEDSTYLE, 0, 0) & TBSTYLE_EX_DRAWDDARROWS) ? TRUE : FALSE;
}

void CTkCoolToolBar::SetDropDownArrow(BOOL on)
{
    // The flag is always stored; the control is changed only when it exists and supports the
    // extended style, so a call before Create just records the choice.
    if (ComCtlVersion() >= ComCtl471 && m_hWnd) {
        DWORD style = static_cast<DWORD>(SendMessage(TB_GETEXTENDEDSTYLE, 0, 0));
        style = on ? (style | TBSTYLE_EX_DRAWDDARROWS) : (style & ~TBSTYLE_EX_DRAWDDARROWS);
        SendMessage(TB_SETEXTENDEDSTYLE, 0, static_cast<LPARAM>(style));
    }
    DropDownArrow = on;
}

BOOL CTkCoolToolBar::IsCustomizable(BOOL advanced) const
{
    if (advanced)
        return AdvancedCustomizable;
    return (GetStyle() & CCS_ADJUSTABLE) ? TRUE : FALSE;
}

void CTkCoolToolBar::SetCustomizable(BOOL customizable, BOOL advanced)
{
    // Without customization ids, customization is switched off whatever is asked.
    if (!CustomizationIds)
        customizable = FALSE;
    // Simple and advanced customization exclude each other: simple uses the control's
    // CCS_ADJUSTABLE style, advanced only the member flag.
    if (customizable && !advanced) {
        ModifyStyle(0, CCS_ADJUSTABLE);
        AdvancedCustomizable = FALSE;
    } else {
        ModifyStyle(CCS_ADJUSTABLE, 0);
        AdvancedCustomizable = customizable && advanced;
    }
}

void CTkCoolToolBar::SetCustomizationIds(const UINT* ids, int count)
{
    // Only the pointer is kept, not the ids, so the array must stay alive while the bar uses it; a
    // count of 0 or less clears both.
    CustomizationIds = count > 0 ? ids : nullptr;
    CustomizationIdCount = CustomizationIds ? count : 0;
}

void CTkCoolToolBar::SetButtonState(UINT id, UINT state)
{
    // Only the low word of state reaches the control.
    SendMessage(TB_SETSTATE, id, MAKELONG(LOWORD(state), 0));
}

CTkToolbarSkin* CTkCoolToolBar::GetToolbarSkin()
{
    return TkGetElementSkin(&CTkSkin::GetToolbarSkin, OwnSkin);
}

void CTkCoolToolBar::SetGrabOffset(int x, int y)
{
    // Example: client point (5, 5) mapped to screen (105, 205) on a window whose top-left is (98,
    // 198) gives an offset of (7, 7).
    CPoint point(x, y);
    ClientToScreen(&point);
    CRect window;
    GetWindowRect(&window);
    GrabOffset = CPoint(point.x - window.left, point.y - window.top);
}

int CTkCoolToolBar::ButtonCount() const
{
    // Without a window the count is 0, so loops over the buttons do nothing.
    return m_hWnd ? static_cast<int>(::SendMessageW(m_hWnd, TB_BUTTONCOUNT, 0, 0)) : 0;
}

void CTkCoolToolBar::SetButtonTextsFromIds(UINT firstId, UINT lastId, int type)
{
    TextType = type;
    // Type 3 leaves every text as it is.
    if (type == 3)
        return;
    // Any other unknown type is stored and used as 4, which reads no source and so clears the text
    // of each button in range.
    if (type != 0 && type != 1 && type != 2 && type != 4)
        TextType = type = 4;
    int count = ButtonCount();
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        _GetButton(i, &button);
        auto id = static_cast<UINT>(button.idCommand);
        // Separators and ids outside firstId..lastId, both inclusive, are skipped.
        if ((button.fsStyle & TBSTYLE_SEP) || id < firstId || id > lastId)
            continue;
        CString text;
        // For a resource string "Open the file\nOpen", type 0 takes "Open the file" and type 1
        // "Open"; with no newline type 0 takes it all and type 1 nothing, and a missing resource
        // gives empty text.
        if (type == 0 || type == 1) {
            CString full;
            if (tk::LoadResourceText(id, full)) {
                int newline = full.Find(u'\n');
                if (type == 0)
                    text = newline >= 0 ? full.Left(newline) : full;
                else if (newline >= 0)
                    text = full.Mid(newline + 1);
            }
        } else if (type == 2) {
            CWnd* main = AfxGetMainWnd();
            // Type 2 reads the main window's menu label for the id, at most 255 characters, and
            // drops the tab and accelerator; with no main window or menu the text stays empty.
            HMENU menu = main && main->m_hWnd ? ::GetMenu(main->m_hWnd) : nullptr;
            if (menu) {
                WCHAR buffer[256] = {};
                GetMenuStringW(menu, id, buffer, 256, MF_BYCOMMAND);
                text = buffer;
                int tab = text.Find(u'\t');
                if (tab >= 0)
                    text = text.Left(tab);
            }
        }
        // A button the user chose to show without text stays so; its text waits in the hidden map.
        CString hidden;
        if (HiddenTexts.Lookup(button.idCommand, hidden))
            text = CString();
        // An empty text removes the button's string rather than setting an empty one.
        SetShownText(i, text);
    }
}

void CTkCoolToolBar::SetShownText(int index, const CString& text)
{
    if (!text.IsEmpty()) {
        SetButtonText(index, text);
        return;
    }
    // No text at all rather than an empty one in the control's pool.
    TBBUTTON button{};
    _GetButton(index, &button);
    // A button already without a string is left alone, so no layout is scheduled for it.
    if (button.iString == -1)
        return;
    button.iString = -1;
    _SetButton(index, &button);
    // The changed string slot needs a new layout, which is done later.
    m_bDelayedButtonLayout = TRUE;
}

void CTkCoolToolBar::DrawGripper(CDC* dc, const CRect& rect)
{
    // Each of these draw calls does nothing when no skin is found.
    if (CTkToolbarSkin* skin = GetToolbarSkin())
        skin->DrawGripper(dc, rect, this);
}

void CTkCoolToolBar::DrawSeparator(CDC* dc, const CRect& rect)
{
    if (CTkToolbarSkin* skin = GetToolbarSkin())
        skin->DrawSeparator(dc, rect, this);
}

void CTkCoolToolBar::DrawDragFrame(CDC* dc, const CRect& rect)
{
    if (CTkToolbarSkin* skin = GetToolbarSkin())
        skin->DrawDragFrame(dc, rect, this);
}

void CTkCoolToolBar::DrawCaptionIcon(CDC* dc, CRect& rect)
{
    int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
    CRect box;
    // Example for a horizontal bar docked at the left edge, 26 pixels high, with a 16-pixel icon:
    // the box starts 10 pixels in at top (26 - 16) / 2 = 5. Elsewhere, or floating, it sits 3
    // pixels from the top and from rect.left.
    if (m_dwStyle & CBRS_ORIENT_HORZ) {
        if (rect.left != 0 || IsFloating())
            box = CRect(rect.left + 3, 3, rect.left + 3 + cx, 3 + cy);
        else
            box = CRect(rect.left + 10, (rect.Height() - cy) / 2, rect.left + 10 + cx, (rect.Height() - cy) / 2 + cy);
        // rect shrinks past the icon plus one pixel, so the caller lays out the rest after it.
        rect.left = box.right + 1;
    } else {
        // A vertical bar docked at the top edge gets 10 more pixels above the icon, which is
        // centred across the bar.
        int top = rect.top + 3 + ((rect.top == 0 && !IsFloating()) ? 10 : 0);
        int left = rect.left + (rect.Width() - cx) / 2;
        box = CRect(left, top, left + cx, top + cy);
        rect.top = box.bottom + 1;
    }
    CaptionIconRect = box;
    DrawIconEx(dc->GetSafeHdc(), box.left, box.top, CaptionIcon, cx, cy, 0, nullptr, DI_NORMAL);
}

void CTkCoolToolBar::DrawBorders(CDC* dc, CRect& rect) { CControlBar::DrawBorders(dc, rect); }

void CTkCoolToolBar::CalcInsideRect(CRect& rect, BOOL horz) const
{
    CToolBar::CalcInsideRect(rect, horz);
    // Room for the caption icon plus 2 pixels is taken on the leading side, then the extension
    // margins shrink every side.
    if (CaptionIcon) {
        if (horz)
            rect.left += GetSystemMetrics(SM_CXSMICON) + 2;
        else
            rect.top += GetSystemMetrics(SM_CYSMICON) + 2;
    }
    CRect margins(0, 0, 0, 0);
    // ExtensionMargins is not const, hence the cast; its second argument is 2 for a horizontal bar
    // and 0 otherwise.
    const_cast<CTkCoolToolBar*>(this)->ExtensionMargins(margins, horz ? 2 : 0);
    rect.left += margins.left;
    rect.top += margins.top;
    rect.right -= margins.right;
    rect.bottom -= margins.bottom;
}

void CTkCoolToolBar::OnFloatingChanged(BOOL)
{
    // Only bars with custom buttons re-lay out; a floating change does it at once, with frame
    // recalculation and resize.
    if (!CustomButtons.IsEmpty())
        Relayout(TRUE, TRUE);
}

void CTkCoolToolBar::OnDockSideChanged(DWORD)
{
    // A dock-side change only marks the relayout as pending.
    if (!CustomButtons.IsEmpty())
        PendingWork |= PendingRelayout;
}

void CTkCoolToolBar::PaintNonClientBackground()
{
    // The window DC reaches the non-client area, which the client DC cannot.
    HDC hdc = ::GetWindowDC(m_hWnd);
    if (!hdc)
        return;
    CRect window, client;
    GetNonClientRects(window, client);
    CDC dc;
    dc.Attach(hdc);
    if (!Cool)
        DrawBorders(&dc, window);
    // Without a 3D border the painted area grows by one pixel each way.
    if (!(m_dwStyle & CBRS_BORDER_3D))
        window.InflateRect(1, 1);
    // Clipping to the window minus the client area limits the erase to the non-client band; the DC
    // is detached before release so the wrapper does not free it.
    IntersectClipRect(hdc, window.left, window.top, window.right, window.bottom);
    ExcludeClipRect(hdc, client.left, client.top, client.right, client.bottom);
    SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    dc.Detach();
    ::ReleaseDC(m_hWnd, hdc);
}

LRESULT CTkCoolToolBar::OnDragEnter(WPARAM wParam, LPARAM lParam)
{
    // Each drag handler acts only in advanced customization and returns 0 otherwise.
    if (!IsCustomizable(TRUE))
        return 0;
    DragInProgress = TRUE;
    // Enter shares the over handling, so both report 1 with no drop effect.
    return OnDragOver(wParam, lParam);
}

LRESULT CTkCoolToolBar::OnDragOver(WPARAM, LPARAM lParam)
{
    if (!IsCustomizable(TRUE))
        return 0;
    SetDropEffectNone(lParam);
    return 1;
}

LRESULT CTkCoolToolBar::OnDragLeave(WPARAM, LPARAM)
{
    if (!IsCustomizable(TRUE))
        return 0;
    // Index -1 removes the insertion mark.
    TBINSERTMARK mark{-1, 0};
    SendMessage(TB_SETINSERTMARK, 0, reinterpret_cast<LPARAM>(&mark));
    // DragInProgress is cleared here only when DropTargetRegistered is false.
    if (!DropTargetRegistered)
        DragInProgress = FALSE;
    return 0;
}

LRESULT CTkCoolToolBar::OnDrop(WPARAM, LPARAM lParam)
{
    if (!IsCustomizable(TRUE))
        return 0;
    // A drop also gets no effect, and the drag ends.
    SetDropEffectNone(lParam);
    DragInProgress = FALSE;
    return 1;
}

BOOL CTkCoolToolBar::DeleteButton(int index)
{
    return SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(index), 0) ? TRUE : FALSE;
}

CTkSHBDropSource* CTkCoolToolBar::GetDropSource()
{
    // The owner is set again on each call.
    DropSource.SetOwner(this);
    return &DropSource;
}

CTkSHBDropTarget* CTkCoolToolBar::GetDropTarget() { return &DropTarget; }

BOOL CTkCoolToolBar::NotifyOwner(int event, int value)
{
    // Goes to NotifyWindow when set, else the parent; without a receiver nothing is sent and FALSE
    // is returned.
    HWND receiver = NotifyWindow ? NotifyWindow : ::GetParent(m_hWnd);
    if (!receiver)
        return FALSE;
    TkToolbarNotify record{};
    record.hdr.hwndFrom = m_hWnd;
    record.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    record.hdr.code = TKN_TOOLBAR;
    record.event = event;
    record.value = value;
    // The record can live on the stack because SendMessageW returns only after the receiver has
    // handled it; a nonzero reply becomes TRUE.
    return ::SendMessageW(receiver, WM_NOTIFY, record.hdr.idFrom, reinterpret_cast<LPARAM>(&record)) ? TRUE : FALSE;
}

void CTkCoolToolBar::RepaintButton(int index)
{
    RECT rect{};
    // The button's rectangle is erased and redrawn at once, and a custom control placed on it is
    // redrawn as its own window.
    if (SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)))
        ::RedrawWindow(m_hWnd, &rect, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    if (CWnd* control = GetCustomButtonWindow(index))
        ::RedrawWindow(control->m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

int CTkCoolToolBar::SetCustomizedButton(int index)
{
    int old = CustomizedButton;
    CustomizedButton = index;
    // -1 is no button: nothing is read or repainted for it.
    if (old >= 0)
        RepaintButton(old);
    if (index >= 0) {
        TBBUTTON button{};
        if (SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button))) {
            auto state = static_cast<UINT>(SendMessage(TB_GETSTATE, static_cast<WPARAM>(button.idCommand), 0));
            // A pressed new button is unpressed through TB_SETSTATE instead of a direct repaint.
            if (state & TBSTATE_PRESSED)
                SendMessage(TB_SETSTATE, static_cast<WPARAM>(button.idCommand), MAKELONG(state & ~TBSTATE_PRESSED, 0));
            else
                RepaintButton(index);
        }
    }
    // The owner hears of every change, -1 included, and the old index is returned so the caller
    // can restore it.
    NotifyOwner(TK_EVENT_SELECTION_CHANGED, index);
    return old;
}

void CTkCoolToolBar::Relayout(BOOL recalcFrame, BOOL resize)
{
    if (NoRelayout)
        return;
    // Custom buttons are placed even when the bar is hidden; the rest needs a visible window.
    PlaceCustomButtons(0, -1);
    if (!m_hWnd || !(GetStyle() & WS_VISIBLE))
        return;
    if (recalcFrame) {
        // InFrameRecalc is TRUE only while the frame's RecalcLayout runs.
        InFrameRecalc = TRUE;
        if (CFrameWnd* frame = tk::ParentFrame(this))
            frame->RecalcLayout();
        InFrameRecalc = FALSE;
        int count = ButtonCount();
        // After the frame layout, each custom control is redrawn and each button's rectangle
        // validated, so the pending update does not paint those areas again.
        for (int i = 0; i < count; ++i) {
            if (CWnd* control = GetCustomButtonWindow(i))
                ::RedrawWindow(control->m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
            RECT rect{};
            if (SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rect)))
                ::ValidateRect(m_hWnd, &rect);
        }
    }
    // SWP_FRAMECHANGED with no move or size makes the system recalculate and repaint the
    // non-client area.
    if (resize)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // With neither option the whole bar, frame and children included, is redrawn at once.
    if (!recalcFrame && !resize)
        ::RedrawWindow(m_hWnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
}

void CTkCoolToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    CTkCoolToolBarCmdUI ui;
    ui.m_pOther = this;
    int count = ButtonCount();
    ui.m_nIndexMax = static_cast<UINT>(count);
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
        // A separator counts only when its slot holds a custom button.
        if ((button.fsStyle & TBSTYLE_SEP) && !IsCustomButton(i))
            continue;
        ui.m_nID = static_cast<UINT>(button.idCommand);
        ui.m_nIndex = static_cast<UINT>(i);
        // Reset for each button, so one button's result does not carry to the next.
        ui.m_bEnableChanged = FALSE;
        ui.m_bContinueRouting = FALSE;
        // The bar's own update handler for the id comes first.
        if (OnCmdMsg(ui.m_nID, CN_UPDATE_COMMAND_UI, &ui, nullptr))
            continue;
        // Reached only when the bar's own handler did not take the id; DoUpdate routes it to
        // target, passing disableIfNoHandler on.
        ui.DoUpdate(target, disableIfNoHandler);
    }
    // Child windows of the bar are updated after all buttons.
    UpdateDialogControls(target, disableIfNoHandler);
}
