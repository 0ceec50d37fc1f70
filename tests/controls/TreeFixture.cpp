/*
 * Builds the tree view test fixture: a registered popup parent whose window procedure copies each
 * WM_NOTIFY and WM_CONTEXTMENU it receives into the fixture's heard list, and a tree view child
 * sized and styled by the test. The procedure reaches the fixture only through the file-wide
 * current pointer, which the constructor sets and the destructor clears, so only one fixture
 * listens at a time. The other members wrap tree view messages for the tests. Snapshot saves a
 * painted window as a PNG and passes it to the reference comparison.
 */
#include "tests/controls/TreeFixture.h"

#include <cstring>
#include <filesystem>
#include <mutex>

#include "platform/display/TestDriver.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Snapshot.h"
#include "platform/user/WindowDC.h"
#include "tests/support/SnapshotReference.h"

namespace treetest {
namespace {

// The fixture that receives notifications; while it is null, the parent procedure passes
// everything to DefWindowProcW.
TreeFixture* current = nullptr;

LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY && current) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // Fields carried only by the NMTREEVIEWW codes below stay zero or null for every other
        // notification.
        Heard h{WM_NOTIFY, header->code, 0, nullptr, nullptr, 0, POINT{0, 0}};
        switch (header->code) {
        case TVN_SELCHANGINGW:
        case TVN_SELCHANGEDW:
        case TVN_ITEMEXPANDINGW:
        case TVN_ITEMEXPANDEDW:
        case TVN_BEGINDRAGW:
        case TVN_BEGINRDRAGW:
        case TVN_DELETEITEMW: {
            // These codes send an NMTREEVIEWW, so the header is read as that larger record.
            auto* nm = reinterpret_cast<NMTREEVIEWW*>(lParam);
            h.action = nm->action;
            h.oldItem = nm->itemOld.hItem;
            h.newItem = nm->itemNew.hItem;
            h.newParam = nm->itemNew.lParam;
            h.point = nm->ptDrag;
            break;
        }
        default:
            break;
        }
        current->heard.push_back(h);
        // An answer that returns an empty optional leaves the result at 0, the same as having no
        // answer.
        if (current->answer)
            if (auto answer = current->answer(header->hwndFrom, *header))
                return *answer;
        return 0;
    }
    if (message == WM_CONTEXTMENU && current) {
        // Stored with code 0 and the screen point, read as signed values so negative coordinates
        // survive.
        current->heard.push_back(Heard{WM_CONTEXTMENU, 0, 0, nullptr, nullptr, 0,
            POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}});
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

HFONT DialogFont()
{
    // Created on the first call and shared by every fixture for the rest of the run.
    static HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"MS Sans Serif");
    return font;
}

TreeFixture::TreeFixture(DWORD style, SIZE size)
{
    // The tree view class and the parent class are registered once per process, however many
    // fixtures are built.
    static std::once_flag once;
    std::call_once(once, [] {
        platform::ui::RegisterTreeViewClass();
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = ParentProc;
        // COLOR_3DFACE + 1 follows the system-colour convention for a class background brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
        wc.lpszClassName = u"TreeTestParent";
        RegisterClassExW(&wc);
    });
    platform::ui::InstallDrawing();
    // Set before the windows are created so notifications sent during creation are already
    // recorded.
    current = this;
    // The parent is 8 pixels larger than the tree each way, which leaves a 4-pixel margin around
    // the tree placed at 4,4.
    parent = CreateWindowExW(0, u"TreeTestParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, size.cx + 8, size.cy + 8, nullptr,
        nullptr, nullptr, nullptr);
    // Id 1008 is what the tree's notifications carry as idFrom.
    tree = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, u"", WS_CHILD | WS_VISIBLE | style, 4, 4, size.cx, size.cy,
        parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(1008)), nullptr, nullptr);
    SendMessageW(tree, WM_SETFONT, reinterpret_cast<WPARAM>(DialogFont()), TRUE);
    // Lets creation and the first paint finish before the test begins.
    platform::ui::TestDriver::PumpUntilIdle();
}

TreeFixture::~TreeFixture()
{
    // Cleared first so notifications sent during destruction, such as TVN_DELETEITEMW, are still
    // recorded but no longer answered by a test callback.
    answer = nullptr;
    if (IsWindow(parent))
        DestroyWindow(parent);
    platform::ui::TestDriver::PumpUntilIdle();
    // Cleared only after pumping so messages still queued by the destruction reach this fixture.
    current = nullptr;
}

HTREEITEM TreeFixture::Add(HTREEITEM parentItem, const char16_t* text, HTREEITEM after, LPARAM param, int image)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = parentItem;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<LPWSTR>(text);
    insert.item.lParam = param;
    // -2 means no image, so the image fields stay out of the mask; any other value sets both the
    // normal and the selected image to it.
    if (image != -2) {
        insert.item.mask |= TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        insert.item.iImage = image;
        insert.item.iSelectedImage = image;
    }
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

std::u16string TreeFixture::Text(HTREEITEM item) const
{
    WCHAR buffer[260] = {};
    TVITEMW tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = buffer;
    tv.cchTextMax = 260;
    if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv)))
        return u"<none>";
    return buffer;
}

UINT TreeFixture::State(HTREEITEM item) const
{
    // The mask 0xFFFF asks for every state bit in the low word.
    return static_cast<UINT>(SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), 0xFFFF));
}

HTREEITEM TreeFixture::Next(UINT how, HTREEITEM from) const
{
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(from)));
}

std::vector<std::u16string> TreeFixture::Children(HTREEITEM parentItem) const
{
    std::vector<std::u16string> texts;
    // Walks from the first child through its next siblings until the handle is null.
    for (HTREEITEM c = Next(TVGN_CHILD, parentItem); c; c = Next(TVGN_NEXT, c))
        texts.push_back(Text(c));
    return texts;
}

RECT TreeFixture::LabelRect(HTREEITEM item) const
{
    RECT r{};
    // TVM_GETITEMRECT reads the item handle from the rectangle's storage and overwrites it with
    // the rectangle; wParam TRUE asks for the label's text area only.
    std::memcpy(&r, &item, sizeof item); // the item goes in the rectangle's first bytes
    SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
    return r;
}

POINT TreeFixture::LabelCentre(HTREEITEM item) const
{
    RECT r = LabelRect(item);
    return platform::ui::TestDriver::ScreenPoint(tree, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

std::vector<UINT> TreeFixture::Codes() const
{
    std::vector<UINT> codes;
    // A WM_CONTEXTMENU entry contributes code 0.
    for (const Heard& h : heard)
        codes.push_back(h.code);
    return codes;
}

std::vector<Heard> TreeFixture::HeardOf(UINT code) const
{
    std::vector<Heard> out;
    for (const Heard& h : heard)
        if (h.code == code)
            out.push_back(h);
    return out;
}

void Snapshot(HWND hwnd, const std::string& name)
{
    // Pumps first so the window has painted before it is captured.
    platform::ui::TestDriver::PumpUntilIdle();
    // The folder comes from a macro set by the build and is created if it does not exist.
    std::filesystem::path folder = BRIMVALE_SNAPSHOT_DIR;
    std::filesystem::create_directories(folder);
    platform::ui::SnapshotWindow(hwnd, folder / (name + ".png"));
    // The saved file is then passed to the reference comparison under the controls group.
    testsupport::CompareWithReferenceIfKept(folder / (name + ".png"), "controls", name);
}

} // namespace treetest
