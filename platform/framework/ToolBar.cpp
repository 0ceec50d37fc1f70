/*
 * A toolbar bar built on the common toolbar control: the control keeps and paints the buttons, and
 * the bar handles its borders, gripper, wrapping into rows, updates and tips. Buttons are read and
 * written through _GetButton and _SetButton, which flip the TBSTATE_ENABLED bit so that in the
 * bar's own view a set bit means disabled, and which replace a button only when it really changed.
 * Changes that move buttons set m_bDelayedButtonLayout; OnPaint then runs Layout, which chooses a
 * mode, and CalcLayout and WrapButtons work out rows and size and commit the wrap bits. Most
 * messages to the control go through CWnd::DefWindowProc straight to its own procedure.
 */
#include "platform/framework/ToolBar.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/base/ResourceModule.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/DC.h"
#include "platform/framework/DockBar.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/StatusBar.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/ImageLoading.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

namespace {
// The control pads an image by this much to make a button.
constexpr SIZE ButtonPadding{7, 6};

// Compares every field the bar writes; the reserved padding bytes are left out.
bool SameButton(const TBBUTTON& a, const TBBUTTON& b)
{
    return a.iBitmap == b.iBitmap && a.idCommand == b.idCommand && a.fsState == b.fsState &&
           a.fsStyle == b.fsStyle && a.dwData == b.dwData && a.iString == b.iString;
}

// A separator's iBitmap holds its width, not an image.
bool IsSeparator(const TBBUTTON& b) { return (b.fsStyle & TBSTYLE_SEP) != 0; }

// A button's update: the state byte is changed through the bar's compare-and-replace, so an
// update that changes nothing touches nothing.
class ToolCmdUI : public CCmdUI {
public:
    // The bar whose button is updated; set before DoUpdate.
    CToolBar* bar = nullptr;
    // States are read and written in the bar's inverted view, where a set TBSTATE_ENABLED means
    // disabled.
    void Enable(BOOL on) override
    {
        // Records that a handler set the enabled state; the base Enable is not called.
        m_bEnableChanged = TRUE;
        TBBUTTON button{};
        bar->_GetButton(static_cast<int>(m_nIndex), &button);
        // Read inverted: the enabled bit is a disabled flag here.
        if (on)
            button.fsState = static_cast<BYTE>(button.fsState & ~TBSTATE_ENABLED);
        else
            button.fsState = static_cast<BYTE>((button.fsState | TBSTATE_ENABLED) & ~TBSTATE_PRESSED);
        bar->_SetButton(static_cast<int>(m_nIndex), &button);
    }
    // 0 clears both marks, 1 sets checked, 2 sets indeterminate; any other value clears both.
    void SetCheck(int check) override
    {
        TBBUTTON button{};
        bar->_GetButton(static_cast<int>(m_nIndex), &button);
        button.fsState = static_cast<BYTE>(button.fsState & ~(TBSTATE_CHECKED | TBSTATE_INDETERMINATE));
        if (check == 1)
            button.fsState |= TBSTATE_CHECKED;
        else if (check == 2)
            button.fsState |= TBSTATE_INDETERMINATE;
        bar->_SetButton(static_cast<int>(m_nIndex), &button);
    }
    // A radio item shows as a plain check.
    void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
    // Button texts do not follow command updates.
    void SetText(LPCWSTR) override { }
};
} // namespace

// Sizes are kept even before the window exists; CreateEx hands them to the control.
CToolBar::CToolBar()
{
    // Room around the buttons: a little along the bar, a line above and below.
    m_cxLeftBorder = 2;
    m_cxRightBorder = 2;
    m_cyTopBorder = 2;
    m_cyBottomBorder = 2;
    // A 16×15 image plus padding gives a 23×21 button.
    m_sizeButton = SIZE{16 + ButtonPadding.cx, 15 + ButtonPadding.cy};
}

CToolBar::~CToolBar() = default;

// The CRect holds the four border widths in left, top, right, bottom order and is not a rectangle;
// CreateEx reads each field as a width.
BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id)
{
    // No control styles are asked for here.
    return CreateEx(parent, 0, style, CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder), id);
}

// Sets the borders, creates the window, restores the control styles that share bits with bar
// styles, then registers the button record size and sends the stored sizes. Returns FALSE only
// when the window cannot be made.
BOOL CToolBar::CreateEx(CWnd* parent, DWORD controlStyle, DWORD style, CRect borders, UINT id)
{
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    InitCommonControlsEx(&init);
    SetBorders(borders.left, borders.top, borders.right, borders.bottom);
    // The bar places itself and shows its own tips; the control only keeps and paints the buttons.
    DWORD control = (controlStyle & ~TBSTYLE_TOOLTIPS) | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER |
                    CCS_NORESIZE;
    // The bar and control styles go into one window style, which is why some asked-for control
    // bits are put back just after.
    if (!CreateBarWindow(TOOLBARCLASSNAMEW, nullptr, style | control, parent, id))
        return FALSE;
    // The control's own styles share their bits with the bar's (TBSTYLE_FLAT is CBRS_BORDER_BOTTOM):
    // the bar's window dropped them with its own, so the control gets back those asked for.
    if (DWORD own = controlStyle & ~TBSTYLE_TOOLTIPS & CBRS_ALL)
        ModifyStyle(0, own);
    // Must precede every button message; TB_ADDBUTTONSW and the others read records of this size.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // Passes the stored sizes through SetSizes, which grows the button to fit the image.
    SetSizes(m_sizeButton, m_sizeImage);
    return TRUE;
}

// Each button side becomes at least the image plus ButtonPadding: a 16×15 image with a 20×20
// request gives 23×21. Sizes are stored before the window check, so sizes set before creation are
// applied by CreateEx.
void CToolBar::SetSizes(SIZE button, SIZE image)
{
    // A button smaller than its image and padding would cut the image.
    button.cx = std::max<LONG>(button.cx, image.cx + ButtonPadding.cx);
    button.cy = std::max<LONG>(button.cy, image.cy + ButtonPadding.cy);
    m_sizeButton = button;
    m_sizeImage = image;
    if (!m_hWnd)
        return;
    // Sent straight to the control's own procedure, skipping this bar's WindowProc.
    CWnd::DefWindowProc(TB_SETBITMAPSIZE, 0, MAKELONG(image.cx, image.cy));
    CWnd::DefWindowProc(TB_SETBUTTONSIZE, 0, MAKELONG(button.cx, button.cy));
    // Buttons of a new size can wrap differently, so the rows are worked out again at the next
    // paint.
    m_bDelayedButtonLayout = TRUE;
    Invalidate();
}

// Centres the button in a taller bar by growing the borders. Example: height 30, borders 2 and 2,
// button height 21: inner is 26, top becomes 2 + 2 = 4 and bottom 30 − 4 − 21 = 5. A height that
// leaves no more room than the button changes nothing.
void CToolBar::SetHeight(int height)
{
    // The height is the button's plus the bar's own gaps.
    int inner = height - m_cyTopBorder - m_cyBottomBorder;
    if (inner > m_sizeButton.cy) {
        m_cyTopBorder += (inner - m_sizeButton.cy) / 2;
        m_cyBottomBorder = height - m_cyTopBorder - m_sizeButton.cy;
    }
    m_bDelayedButtonLayout = TRUE;
    Invalidate();
}

// Replaces every button with one button per id; fails without a window or for a negative count.
BOOL CToolBar::SetButtons(const UINT* ids, int count)
{
    if (!m_hWnd || count < 0)
        return FALSE;
    // Deletes the first button until none remain.
    while (CWnd::DefWindowProc(TB_BUTTONCOUNT, 0, 0) > 0)
        CWnd::DefWindowProc(TB_DELETEBUTTON, 0, 0);
    // Value-initialised, so unset fields such as dwData start at zero.
    std::vector<TBBUTTON> buttons(static_cast<std::size_t>(count));
    // Images are numbered only over real buttons: ids {A, separator, B} give A image 0 and B image
    // 1.
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON& b = buttons[static_cast<std::size_t>(i)];
        // -1 means the button has no text.
        b.iString = -1;
        // Written in the control's own meaning (enabled), since these records skip _SetButton's
        // flip.
        b.fsState = TBSTATE_ENABLED;
        // A null ids array makes every entry a separator.
        if (ids && ids[i] != ID_SEPARATOR) {
            b.idCommand = static_cast<int>(ids[i]);
            b.iBitmap = image++;
            b.fsStyle = TBSTYLE_BUTTON;
        } else {
            b.fsStyle = TBSTYLE_SEP;
        }
    }
    // count is kept whatever the add below returns.
    m_nCount = count;
    m_bDelayedButtonLayout = TRUE;
    // Zero ids leave the bar empty and count as success.
    if (count == 0)
        return TRUE;
    return CWnd::DefWindowProc(TB_ADDBUTTONSW, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(buttons.data()))
               ? TRUE
               : FALSE;
}

BOOL CToolBar::LoadToolBar(UINT id) { return LoadToolBar(MAKEINTRESOURCEW(id)); }

// The resource is a run of little-endian 16-bit words: version, image width, image height, button
// count, then one id per button. The sizes are set before the buttons and the bitmap of the same
// name is loaded last, because LoadBitmap divides the bitmap's width by the image width.
BOOL CToolBar::LoadToolBar(LPCWSTR name)
{
    // Fails when no resource of that name exists or the bar has no window.
    HRSRC found = FindResourceW(nullptr, name, RT_TOOLBAR);
    if (!found || !m_hWnd)
        return FALSE;
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
    DWORD size = SizeofResource(nullptr, found);
    // Reads 16-bit word number at, low byte first.
    auto word = [&](std::size_t at) { return static_cast<UINT>(data[2 * at] | (data[2 * at + 1] << 8)); };
    // Version 1, the image width and height, the count and that many ids: anything else is refused.
    if (!data || size < 8 || word(0) != 1)
        return FALSE;
    UINT width = word(1), height = word(2), count = word(3);
    // The size check makes sure all count ids lie inside the resource before they are read.
    if (width == 0 || height == 0 || size < 8 + 2 * static_cast<std::size_t>(count))
        return FALSE;
    std::vector<UINT> ids(count);
    for (UINT i = 0; i < count; ++i)
        ids[i] = word(4 + i);
    SIZE image{static_cast<LONG>(width), static_cast<LONG>(height)};
    // The button gets exactly the image plus padding; SetSizes keeps that minimum in any case.
    SetSizes(SIZE{image.cx + ButtonPadding.cx, image.cy + ButtonPadding.cy}, image);
    if (!SetButtons(ids.data(), static_cast<int>(count)))
        return FALSE;
    return LoadBitmap(name);
}

BOOL CToolBar::LoadBitmap(UINT id) { return LoadBitmap(MAKEINTRESOURCEW(id)); }

// Adds the bitmap's images to the control. The count of images is the bitmap's width divided by
// the current image width, at least 1: a 160-pixel-wide strip with 16-pixel images gives 10.
BOOL CToolBar::LoadBitmap(LPCWSTR name)
{
    HBITMAP bitmap = LoadBitmapW(nullptr, name);
    if (!bitmap || !m_hWnd)
        return FALSE;
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(bitmap)};
    // The max guards against an image width of 0.
    int images = std::max(1, static_cast<int>(info.bmWidth / std::max<LONG>(1, m_sizeImage.cx)));
    LRESULT first = CWnd::DefWindowProc(TB_ADDBITMAP, static_cast<WPARAM>(images), reinterpret_cast<LPARAM>(&add));
    // The control copies the images into its list.
    DeleteObject(bitmap);
    Invalidate();
    // TB_ADDBITMAP gives the index of the first image added, or -1 on failure.
    return first >= 0 ? TRUE : FALSE;
}

// 0 without a window.
int CToolBar::ButtonCount() const
{
    return m_hWnd ? static_cast<int>(::SendMessageW(m_hWnd, TB_BUTTONCOUNT, 0, 0)) : 0;
}

// Searches through _GetButton and gives the first match; separators carry id 0, so id 0 finds the
// first separator.
int CToolBar::CommandToIndex(UINT id) const
{
    if (!m_hWnd)
        return -1;
    int count = ButtonCount();
    for (int i = 0; i < count; ++i) {
        TBBUTTON b{};
        _GetButton(i, &b);
        if (static_cast<UINT>(b.idCommand) == id)
            return i;
    }
    return -1;
}

// A bad index leaves the record zeroed, giving 0.
UINT CToolBar::GetItemID(int index) const
{
    TBBUTTON b{};
    _GetButton(index, &b);
    return static_cast<UINT>(b.idCommand);
}

void CToolBar::GetItemRect(int index, LPRECT rect) const
{
    if (!rect)
        return;
    *rect = RECT{0, 0, 0, 0};
    if (m_hWnd)
        ::SendMessageW(m_hWnd, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect));
}

// The style is in the low word and the state in the high word, the state in the bar's inverted
// view where TBSTATE_ENABLED means disabled.
UINT CToolBar::GetButtonStyle(int index) const
{
    TBBUTTON b{};
    _GetButton(index, &b);
    return MAKELONG(b.fsStyle, b.fsState);
}

// Takes the same layout as GetButtonStyle; _SetButton leaves an unchanged button alone.
void CToolBar::SetButtonStyle(int index, UINT style)
{
    TBBUTTON b{};
    _GetButton(index, &b);
    b.fsStyle = static_cast<BYTE>(LOWORD(style));
    b.fsState = static_cast<BYTE>(HIWORD(style));
    _SetButton(index, &b);
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const
{
    TBBUTTON b{};
    _GetButton(index, &b);
    id = static_cast<UINT>(b.idCommand);
    style = MAKELONG(b.fsStyle, b.fsState);
    image = b.iBitmap;
}

// Writes all four values at once; a button with nothing changed is not replaced.
void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image)
{
    TBBUTTON b{};
    _GetButton(index, &b);
    // Kept to see whether the button's width changed.
    TBBUTTON old = b;
    b.idCommand = static_cast<int>(id);
    b.iBitmap = image;
    b.fsStyle = static_cast<BYTE>(LOWORD(style));
    b.fsState = static_cast<BYTE>(HIWORD(style));
    _SetButton(index, &b);
    // A button that changed width moves the others: lay out again.
    if (IsSeparator(old) != IsSeparator(b) || (IsSeparator(b) && old.iBitmap != b.iBitmap))
        m_bDelayedButtonLayout = TRUE;
}

// A button with a command id asks the control for its text; an item with id 0 looks up its string
// index among the texts this bar added.
CString CToolBar::GetButtonText(int index) const
{
    TBBUTTON b{};
    _GetButton(index, &b);
    // TB_GETBUTTONTEXTW works by command id, which is why id 0 takes the other path.
    if (b.idCommand != 0) {
        // Asked for its length first: the control fills whatever buffer it is given.
        LRESULT length = ::SendMessageW(m_hWnd, TB_GETBUTTONTEXTW, static_cast<WPARAM>(b.idCommand), 0);
        if (length <= 0)
            return CString();
        // length characters are allocated; the string keeps its own slot for the terminator the
        // control writes.
        std::u16string text(static_cast<std::size_t>(length), u'\0');
        ::SendMessageW(m_hWnd, TB_GETBUTTONTEXTW, static_cast<WPARAM>(b.idCommand), reinterpret_cast<LPARAM>(text.data()));
        return CString(text.c_str());
    }
    // A text this bar did not add through SetButtonText is not found and comes back empty.
    for (const auto& [text, at] : m_strings)
        if (at == b.iString)
            return CString(text.c_str());
    return CString();
}

// Each distinct text is added to the control's pool only once; m_strings maps text to pool index,
// so equal texts share one index. Fails without a window, for a bad index, or when the control
// refuses the text.
BOOL CToolBar::SetButtonText(int index, LPCWSTR text)
{
    if (!m_hWnd || index < 0 || index >= ButtonCount())
        return FALSE;
    std::u16string value(text ? text : u"");
    // A text already in the pool reuses its index.
    auto found = m_strings.find(value);
    int at = 0;
    if (found != m_strings.end()) {
        at = found->second;
    } else {
        // The pool takes texts as a list ending in an empty one.
        std::u16string list = value;
        list.push_back(u'\0');
        list.push_back(u'\0');
        // Returns the pool index of the added text, or -1.
        LRESULT added = SendMessage(TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(list.c_str()));
        if (added < 0)
            return FALSE;
        at = static_cast<int>(added);
        // Cached only after the control accepted it.
        m_strings.emplace(value, at);
    }
    TBBUTTON b{};
    _GetButton(index, &b);
    b.iString = at;
    _SetButton(index, &b);
    m_bDelayedButtonLayout = TRUE;
    return TRUE;
}

// Zeroes the record first, so without a window or for a bad index the caller gets an empty button.
void CToolBar::_GetButton(int index, TBBUTTON* button) const
{
    *button = TBBUTTON{};
    if (!m_hWnd || !::SendMessageW(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(button)))
        return;
    // Flipped so that, throughout the bar, a set TBSTATE_ENABLED means disabled.
    button->fsState ^= TBSTATE_ENABLED;
}

// Takes a record in the bar's inverted view. Does nothing without a window or when the button
// already matches, so an update that changes nothing costs no delete, insert or repaint.
void CToolBar::_SetButton(int index, const TBBUTTON* button)
{
    TBBUTTON current{};
    _GetButton(index, &current);
    // The comparison is made in the bar's view, since both records came through the flip.
    if (!m_hWnd || SameButton(current, *button))
        return;
    TBBUTTON wanted = *button;
    // Back to the control's meaning before the insert.
    wanted.fsState ^= TBSTATE_ENABLED;
    // Replaced in the control's own procedure, hidden meanwhile: nobody watching the bar's
    // messages sees a button leave and come back, and nothing is painted half done.
    auto style = static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE));
    bool visible = (style & WS_VISIBLE) != 0;
    // Any area waiting to be painted is saved here, because ValidateRect below would otherwise
    // drop it.
    RECT pending{};
    ::GetUpdateRect(m_hWnd, &pending, FALSE);
    if (visible)
        ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(style & ~WS_VISIBLE));
    CWnd::DefWindowProc(TB_DELETEBUTTON, static_cast<WPARAM>(index), 0);
    CWnd::DefWindowProc(TB_INSERTBUTTONW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&wanted));
    if (visible)
        ::SetWindowLongPtrW(m_hWnd, GWL_STYLE,
                            static_cast<LONG_PTR>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE) | WS_VISIBLE));
    // The control repaints itself whole after a delete and an insert; only what changed is
    // repainted: a separator moves the buttons after it, a button only changes its own place.
    ::ValidateRect(m_hWnd, nullptr);
    // Puts back whatever was waiting to be painted before the change.
    if (!::IsRectEmpty(&pending))
        ::InvalidateRect(m_hWnd, &pending, TRUE);
    // A separator added or removed changes positions, so the whole bar is repainted; otherwise
    // only this button's rectangle.
    if (IsSeparator(current) || IsSeparator(wanted)) {
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    } else {
        RECT rect{};
        if (::SendMessageW(m_hWnd, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)))
            ::InvalidateRect(m_hWnd, &rect, TRUE);
    }
}

// TB_GETITEMRECT fails for a hidden button; -1 marks it, and WrapButtons skips it.
int CToolBar::ButtonWidth(int index) const
{
    RECT rect{};
    if (!::SendMessageW(m_hWnd, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)))
        return -1; // hidden
    return rect.right - rect.left;
}

// Splits the buttons into rows for a width or stacks them vertically, and returns the size the
// rows take. Horizontal example, width 60, three 23-wide buttons: x reaches 46, the third would
// end at 69, so button 2 ends a row and the size is 46 wide and two rows high. With commit, the
// TBSTATE_WRAP bits are written and the delayed layout flag is cleared.
CSize CToolBar::WrapButtons(int width, bool vertical, bool commit)
{
    // Needs a window: every value below comes from the control.
    int count = ButtonCount();
    std::vector<TBBUTTON> buttons(static_cast<std::size_t>(count));
    std::vector<int> widths(static_cast<std::size_t>(count));
    std::vector<bool> wraps(static_cast<std::size_t>(count), false);
    // All records and widths are read before wrapping, so the loops below send no messages.
    for (int i = 0; i < count; ++i) {
        _GetButton(i, &buttons[static_cast<std::size_t>(i)]);
        widths[static_cast<std::size_t>(i)] = ButtonWidth(i);
    }
    auto visible = [&](int i) { return widths[static_cast<std::size_t>(i)] >= 0; };
    // A row break is marked on the item before the one that does not fit; hidden items never end a
    // row.
    int last = -1; // the last visible item so far
    int x = 0;
    for (int i = 0; i < count; ++i) {
        if (!visible(i))
            continue;
        const TBBUTTON& b = buttons[static_cast<std::size_t>(i)];
        int w = widths[static_cast<std::size_t>(i)];
        // Only a button starts a row. A button at x 0 never wraps, so a button wider than the
        // width sits alone on its row. Vertically, a separator does not wrap the button before it;
        // the next button wraps the separator, which becomes the gap.
        if (last >= 0) {
            // Vertical: one button a row, a separator ending the row of the button before it as a
            // gap. Horizontal: a button that does not fit starts a row.
            if (vertical ? !IsSeparator(b) : (x > 0 && !IsSeparator(b) && x + w > width))
                wraps[static_cast<std::size_t>(last)] = true;
            if (wraps[static_cast<std::size_t>(last)])
                x = 0;
        }
        x += w;
        last = i;
    }
    // The final visible item never ends a row, so no empty row follows it.
    if (last >= 0)
        wraps[static_cast<std::size_t>(last)] = false;

    // The size the control gives these rows: a wrapped separator is a gap between them.
    bool flat = (GetStyle() & TBSTYLE_FLAT) != 0;
    // Every row is one button high; the high word of TB_GETBUTTONSIZE is the button height.
    int rowHeight = HIWORD(static_cast<DWORD>(::SendMessageW(m_hWnd, TB_GETBUTTONSIZE, 0, 0)));
    CSize size(0, 0);
    x = 0;
    int y = 0;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        if (!visible(i))
            continue;
        any = true;
        int w = widths[static_cast<std::size_t>(i)];
        // Example of a separator gap: one 8 wide ending a row adds 8 below it in a flat bar and 8
        // × 2 / 3 = 5 otherwise.
        bool rowEnds = wraps[static_cast<std::size_t>(i)];
        // A separator ending a row is the gap below it, not part of the row's width.
        if (!(rowEnds && IsSeparator(buttons[static_cast<std::size_t>(i)])))
            size.cx = std::max<LONG>(size.cx, x + w);
        x += w;
        if (rowEnds) {
            x = 0;
            y += rowHeight + (IsSeparator(buttons[static_cast<std::size_t>(i)]) ? (flat ? w : w * 2 / 3) : 0);
        }
    }
    // No visible items give height 0; otherwise the last row's height is added.
    size.cy = any ? y + rowHeight : 0;

    if (commit) {
        for (int i = 0; i < count; ++i) {
            TBBUTTON b = buttons[static_cast<std::size_t>(i)];
            if (wraps[static_cast<std::size_t>(i)])
                b.fsState |= TBSTATE_WRAP;
            else
                b.fsState = static_cast<BYTE>(b.fsState & ~TBSTATE_WRAP);
            // _SetButton skips buttons whose wrap bit is unchanged.
            _SetButton(i, &b);
        }
        m_bDelayedButtonLayout = FALSE;
    }
    return size;
}

// Picks a wrapping width or vertical stacking from the mode and length, wraps, then adds the bar's
// own borders. Returns 0×0 without a window.
CSize CToolBar::CalcLayout(DWORD mode, int length)
{
    if (!m_hWnd)
        return CSize(0, 0);
    // LM_HORZDOCK counts as horizontal even without LM_HORZ.
    bool horz = (mode & (LM_HORZ | LM_HORZDOCK)) != 0;
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, horz ? TRUE : FALSE);
    // CalcInsideRect shrinks the empty rectangle by the borders, so the negated size is the room
    // they take.
    CSize margins(-inside.Width(), -inside.Height());
    // A length of -1 always commits, so a fixed layout also writes the wrap bits.
    bool commit = (mode & LM_COMMIT) || length == -1;
    bool vertical = false;
    // 32767 is wide enough to keep every button on one row.
    int width = 32767;
    if (mode & LM_HORZDOCK)
        width = 32767;
    else if (mode & LM_VERTDOCK)
        vertical = true;
    else if (mode & LM_MRUWIDTH)
        width = static_cast<int>(m_nMRUWidth) - margins.cx;
    else if (length == -1) {
        // -1 without a dock mode: a floating bar keeps its last width, a vertical one stacks, and
        // a horizontal one stays one row.
        if (IsFloating())
            width = static_cast<int>(m_nMRUWidth) - margins.cx;
        else if (!horz)
            vertical = true;
    } else if (mode & LM_LENGTHY) {
        // The narrowest wrapping not taller than the length asked.
        int full = WrapButtons(32767, false, false).cx;
        // Widths are tried in steps of one button, from one button wide up; when no width fits,
        // the loop ends at full width or beyond, giving a single row.
        int step = std::max<int>(1, m_sizeButton.cx);
        for (width = step; width < full; width += step)
            if (WrapButtons(width, false, false).cy <= length - margins.cy)
                break;
    } else {
        // Otherwise length is the outer width; the borders are taken off.
        width = length - margins.cx;
    }
    CSize size = WrapButtons(std::max(0, width), vertical, commit);
    size.cx += margins.cx;
    size.cy += margins.cy;
    // Only a committed floating bar that can resize remembers its width for the next LM_MRUWIDTH.
    if ((mode & LM_COMMIT) && IsFloating() && (m_dwStyle & CBRS_SIZE_DYNAMIC))
        m_nMRUWidth = static_cast<UINT>(size.cx);
    // Stretching fills the length along the bar and keeps the computed thickness.
    if (mode & LM_STRETCH) {
        if (horz)
            size.cx = 32767;
        else
            size.cy = 32767;
    }
    return size;
}

// Goes through CalcLayout with length -1, so the wrapping is committed.
CSize CToolBar::CalcFixedLayout(BOOL stretch, BOOL horz)
{
    return CalcLayout((stretch ? LM_STRETCH : 0) | (horz ? LM_HORZ : 0), -1);
}

// Only a docked measurement that neither commits nor asks for the last width goes to the base;
// every other request wraps the buttons here.
CSize CToolBar::CalcDynamicLayout(int length, DWORD mode)
{
    // A docked bar measured by its dock bar: the fixed layout, as any bar does.
    if (length == -1 && !(mode & (LM_MRUWIDTH | LM_COMMIT)) && (mode & (LM_HORZDOCK | LM_VERTDOCK)))
        return CControlBar::CalcDynamicLayout(length, mode);
    // Layout and the docking code both reach CalcLayout through here.
    return CalcLayout(mode, length);
}

// The flag is cleared first; the committing layout below clears it too.
void CToolBar::Layout()
{
    m_bDelayedButtonLayout = FALSE;
    // The length 0 is never used: each of these modes is settled before length is read.
    if (IsFloating())
        CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH | LM_COMMIT);
    else if (m_dwStyle & CBRS_ORIENT_HORZ)
        CalcDynamicLayout(0, LM_HORZ | LM_HORZDOCK | LM_COMMIT);
    else
        CalcDynamicLayout(0, LM_VERTDOCK | LM_COMMIT);
}

// Unlike the status bar, passes disableIfNoHandler on, so a button with no handler can be
// disabled.
void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    ToolCmdUI ui;
    ui.bar = this;
    ui.m_pOther = this;
    int count = ButtonCount();
    ui.m_nIndexMax = static_cast<UINT>(count);
    for (int i = 0; i < count; ++i) {
        TBBUTTON b{};
        _GetButton(i, &b);
        // Separators have no command and are not updated.
        if (IsSeparator(b))
            continue;
        ui.m_nID = static_cast<UINT>(b.idCommand);
        ui.m_nIndex = static_cast<UINT>(i);
        ui.DoUpdate(target, disableIfNoHandler);
    }
}

// Returns the command id of the button under the point and fills info when it is given; -1 when
// the point hits no button.
INT_PTR CToolBar::OnToolHitTest(CPoint point, TOOLINFOW* info) const
{
    if (!m_hWnd)
        return -1;
    int count = ButtonCount();
    for (int i = 0; i < count; ++i) {
        TBBUTTON b{};
        _GetButton(i, &b);
        RECT rect{};
        // Skipped: separators, buttons with id 0, hidden buttons whose rectangle the control will
        // not give, and buttons the point misses.
        if (IsSeparator(b) || b.idCommand == 0 ||
            !::SendMessageW(m_hWnd, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rect)) ||
            !::PtInRect(&rect, point))
            continue;
        if (info) {
            info->hwnd = m_hWnd;
            info->uId = static_cast<UINT_PTR>(b.idCommand);
            info->rect = rect;
        }
        return b.idCommand;
    }
    return -1;
}

// Only border, gripper, orientation and floating changes matter; the frame change below makes the
// window send WM_NCCALCSIZE again, so NcCalcSize sizes the borders anew.
void CToolBar::OnBarStyleChange(DWORD oldStyle, DWORD newStyle)
{
    // Borders and orientation live in the non-client area and the wrapping.
    if (((oldStyle ^ newStyle) & (CBRS_BORDER_ANY | CBRS_BORDER_3D | CBRS_ORIENT_ANY | CBRS_GRIPPER | CBRS_FLOATING)) &&
        m_hWnd) {
        // Orientation can change the rows, so the layout waits for the next paint.
        m_bDelayedButtonLayout = TRUE;
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        Invalidate();
    }
}

// TRUE in wParam asks the control to save its buttons under the given key and value.
BOOL CToolBar::SaveState(HKEY key, LPCWSTR subKey, LPCWSTR valueName)
{
    // The three fields are the key, the subkey and the value name.
    TBSAVEPARAMSW params{key, subKey, valueName};
    return m_hWnd && SendMessage(TB_SAVERESTOREW, TRUE, reinterpret_cast<LPARAM>(&params)) ? TRUE : FALSE;
}

// FALSE asks the control to restore; the restored set can have another count, so the count is read
// again and the frame lays out the bars again later.
BOOL CToolBar::RestoreState(HKEY key, LPCWSTR subKey, LPCWSTR valueName)
{
    TBSAVEPARAMSW params{key, subKey, valueName};
    if (!m_hWnd || !SendMessage(TB_SAVERESTOREW, FALSE, reinterpret_cast<LPARAM>(&params)))
        return FALSE;
    // Read with SendMessage, going through the bar's WindowProc.
    m_nCount = static_cast<int>(SendMessage(TB_BUTTONCOUNT, 0, 0));
    m_bDelayedButtonLayout = TRUE;
    // Without a docking frame only the bar's own layout is delayed.
    if (CFrameWnd* frame = GetDockingFrame())
        frame->DelayRecalcLayout();
    return TRUE;
}

// Shrinks the proposed client rectangle by the bar's borders and gripper, as found by
// CalcInsideRect on an empty rectangle.
void CToolBar::NcCalcSize(NCCALCSIZE_PARAMS* params)
{
    CRect rect(params->rgrc[0]);
    CRect inside(0, 0, 0, 0);
    // A floating bar is measured as horizontal.
    CalcInsideRect(inside, (m_dwStyle & CBRS_ORIENT_HORZ) || IsFloating() ? TRUE : FALSE);
    rect.left += inside.left;
    rect.top += inside.top;
    rect.right += inside.right;
    rect.bottom += inside.bottom;
    // A window smaller than its borders gets an empty client area, not a negative one.
    if (rect.right < rect.left)
        rect.right = rect.left;
    if (rect.bottom < rect.top)
        rect.bottom = rect.top;
    params->rgrc[0] = rect;
}

// Paints the button-face background, then the borders and gripper, in the non-client area only.
void CToolBar::NcPaint()
{
    HDC hdc = ::GetWindowDC(m_hWnd);
    if (!hdc)
        return;
    CRect window, client;
    GetNonClientRects(window, client);
    // The gaps and borders around the buttons; the control paints inside.
    ExcludeClipRect(hdc, client.left, client.top, client.right, client.bottom);
    FillRect(hdc, &window, GetSysColorBrush(COLOR_BTNFACE));
    // A CDC is attached for the drawing calls and detached before ReleaseDC, so the handle is
    // released once, by ReleaseDC.
    CDC dc;
    dc.Attach(hdc);
    DrawBorders(&dc, window);
    DrawGripper(&dc, window);
    dc.Detach();
    ::ReleaseDC(m_hWnd, hdc);
}

// Only non-client sizing, non-client painting and image-list changes are handled here; everything
// else goes to the base.
LRESULT CToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCALCSIZE: {
        // The base computes the rectangle first and NcCalcSize then takes the borders off it.
        LRESULT result = CControlBar::WindowProc(message, wParam, lParam);
        if (lParam)
            NcCalcSize(reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
        return result;
    }
    // The default non-client painting is replaced entirely.
    case WM_NCPAINT:
        NcPaint();
        return 0;
    case TB_SETIMAGELIST: {
        // A list of another image size resizes the buttons by as much, keeping their padding,
        // and the frame lays the bars out again.
        LRESULT result = CControlBar::WindowProc(message, wParam, lParam);
        int cx = 0, cy = 0;
        auto* list = reinterpret_cast<HIMAGELIST>(lParam);
        // Resizing happens only for a valid list with positive icon sizes that differ from the
        // current image size.
        if (list && ImageList_GetIconSize(list, &cx, &cy) && cx > 0 && cy > 0 &&
            (cx != m_sizeImage.cx || cy != m_sizeImage.cy)) {
            // Keeps the padding: a 24×24 list replacing 16×15 images on a 23×21 button makes the
            // button 31×30.
            SetSizes(SIZE{m_sizeButton.cx + cx - m_sizeImage.cx, m_sizeButton.cy + cy - m_sizeImage.cy}, SIZE{cx, cy});
            if (CFrameWnd* frame = GetDockingFrame())
                frame->DelayRecalcLayout();
        }
        return result;
    }
    default:
        return CControlBar::WindowProc(message, wParam, lParam);
    }
}

// Runs before Default, so the control paints with its rows already set.
void CToolBar::OnPaint()
{
    // Buttons changed since the last layout take their rows before they are painted.
    if (m_bDelayedButtonLayout)
        Layout();
    Default();
}

// The control erases its own background.
BOOL CToolBar::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }

// OnToolHitTest decides: a hit lets the control press the button, and anything else goes to the
// base bar.
void CToolBar::OnLButtonDown(UINT flags, CPoint point)
{
    // A press on a button is the control's; anywhere else on the bar moves the bar.
    if (OnToolHitTest(point, nullptr) != -1) {
        Default();
        return;
    }
    CControlBar::OnLButtonDown(flags, point);
}

// Double clicks are split as single presses are: on a button they go to the control, elsewhere to
// the base bar.
void CToolBar::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (OnToolHitTest(point, nullptr) != -1) {
        Default();
        return;
    }
    CControlBar::OnLButtonDblClk(flags, point);
}
