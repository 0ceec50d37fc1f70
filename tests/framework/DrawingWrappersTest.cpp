// The drawing wrappers: what CDC's own members leave on the pixels and in the DC, the objects'
// handle maps, fonts by points, mapped bitmaps, image lists in archives and the wait cursor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/resource.h"
#include "platform/framework/DC.h"
#include "platform/framework/GdiObjects.h"
#include "platform/framework/ImageList.h"
#include "platform/framework/WaitCursor.h"
#include "platform/framework/WinApp.h"
#include "platform/framework/WindowDCs.h"
#include "platform/framework/Wnd.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/ImageLoading.h"
#include "platform/gdi/PngFiles.h"
#include "platform/user/User.h"
#include "tests/framework/ArchiveFixtures.h"
#include "tests/framework/WindowTestSupport.h"
#include "tests/support/SnapshotReference.h"

using archivetest::Bytes;
using archivetest::LoadCause;
using archivetest::Stored;
using fwtest::WindowTest;

namespace {

constexpr COLORREF White = RGB(255, 255, 255);

// A memory DC over a white 32-bit bitmap of its own.
class Canvas {
public:
    Canvas(int width, int height) : width(width), height(height)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.Attach(::CreateBitmap(width, height, 1, 32, nullptr));
        // The handle, not its temporary wrapper, is kept: wrappers go at the next idle.
        old = dc.SelectObject(&bitmap)->m_hObject;
        dc.FillSolidRect(0, 0, width, height, White);
    }
    ~Canvas() { ::SelectObject(dc.m_hDC, old); }
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    // Saves the picture to <build>/snapshots/framework/<name>.png and compares it pixel for
    // pixel with tests/framework/snapshots/<name>.png (BRIMVALE_UPDATE_SNAPSHOTS=1 rewrites it).
    void ExpectSameAsReference(const std::string& name) const
    {
        platform::ui::DibSurface surface(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                COLORREF c = At(x, y);
                surface.Row(y)[x] = static_cast<DWORD>(GetRValue(c)) << 16 | static_cast<DWORD>(GetGValue(c)) << 8 | GetBValue(c);
            }
        testsupport::ExpectSameAsReference(surface, "framework", name);
    }
    int width, height;
    CDC dc;
    CBitmap bitmap;
    HGDIOBJ old = nullptr;
};

TEST(DrawingWrappers, FillSolidRectFillsEitherWayAndLeavesTheColourAsBackground)
{
    const struct {
        int x, y, cx, cy;
        RECT filled; // what turns red
    } cases[] = {
        {2, 2, 4, 3, {2, 2, 6, 5}},
        {6, 5, -4, -3, {2, 2, 6, 5}}, // extents reaching back from the point
        {2, 2, 0, 3, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cx) + "x" + std::to_string(c.cy));
        Canvas canvas(10, 10);
        canvas.dc.FillSolidRect(c.x, c.y, c.cx, c.cy, RGB(255, 0, 0));
        EXPECT_EQ(canvas.dc.GetBkColor(), RGB(255, 0, 0));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                POINT p{x, y};
                EXPECT_EQ(canvas.At(x, y), PtInRect(&c.filled, p) ? RGB(255, 0, 0) : White) << x << "," << y;
            }
    }
    EXPECT_FALSE(Canvas(1, 1).dc.IsPrinting());
}

TEST(DrawingWrappers, Draw3dRectGivesTheTopRightAndBottomLeftCornersToTheSecondColour)
{
    constexpr COLORREF Light = RGB(255, 255, 255), Dark = RGB(64, 64, 64), Paper = RGB(192, 192, 192);
    Canvas canvas(40, 24);
    canvas.dc.FillSolidRect(0, 0, 40, 24, Paper);
    RECT frame{4, 4, 14, 12};
    canvas.dc.Draw3dRect(&frame, Light, Dark);
    const struct {
        int x, y;
        COLORREF colour;
        const char* where;
    } pixels[] = {
        {4, 4, Light, "top-left corner"},
        {12, 4, Light, "top edge's last light pixel"},
        {13, 4, Dark, "top-right corner"},
        {4, 10, Light, "left edge's last light pixel"},
        {4, 11, Dark, "bottom-left corner"},
        {13, 11, Dark, "bottom-right corner"},
        {8, 8, Paper, "inside"},
        {14, 4, Paper, "right of the frame"},
        {4, 12, Paper, "below the frame"},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(canvas.At(p.x, p.y), p.colour) << p.where;
    // Sunken and raised pairs, one and two pixels, as a control's border draws them.
    canvas.dc.Draw3dRect(18, 4, 16, 14, Dark, Light);
    canvas.dc.Draw3dRect(19, 5, 14, 12, RGB(0, 0, 0), RGB(224, 224, 224));
    canvas.dc.Draw3dRect(22, 8, 2, 2, Light, Dark);
    canvas.ExpectSameAsReference("draw3drect");
}

TEST(DrawingWrappers, DragFramesInvertAndTheLastOneIsInvertedAway)
{
    Canvas canvas(60, 40);
    canvas.dc.FillSolidRect(10, 10, 30, 20, RGB(0, 0, 128));
    Canvas untouched(60, 40);
    untouched.dc.FillSolidRect(10, 10, 30, 20, RGB(0, 0, 128));
    auto same = [&](const Canvas& a, const Canvas& b) {
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                if (a.At(x, y) != b.At(x, y))
                    return false;
        return true;
    };
    RECT first{5, 5, 30, 25}, second{12, 9, 45, 33};
    SIZE thick{4, 4}, thin{1, 1};
    canvas.dc.DrawDragRect(&first, thick, nullptr, thick);
    EXPECT_FALSE(same(canvas, untouched));
    // Inside the frame nothing changes; on it, alternate pixels invert.
    EXPECT_EQ(canvas.At(15, 15), untouched.At(15, 15));
    EXPECT_NE(canvas.At(5, 5) == White, canvas.At(6, 5) == White);
    // Moving draws the new frame and takes the old one away in one stroke.
    canvas.dc.DrawDragRect(&second, thick, &first, thick);
    Canvas direct(60, 40);
    direct.dc.FillSolidRect(10, 10, 30, 20, RGB(0, 0, 128));
    direct.dc.DrawDragRect(&second, thick, nullptr, thick);
    EXPECT_TRUE(same(canvas, direct));
    canvas.ExpectSameAsReference("dragrect-moved");
    // Thin frames, then erased: the picture is as before.
    canvas.dc.DrawDragRect(&first, thin, &second, thick);
    canvas.dc.DrawDragRect(nullptr, thin, &first, thin);
    EXPECT_TRUE(same(canvas, untouched));
    // Brushes of its own: the last is inverted with the last brush, the new one with its own.
    CBrush black(RGB(0, 0, 0)), white(White);
    canvas.dc.DrawDragRect(&first, thick, nullptr, thick, &white);
    canvas.dc.DrawDragRect(&second, thick, &first, thick, &white, &white);
    canvas.dc.DrawDragRect(nullptr, thick, &second, thick, &black, &white);
    EXPECT_TRUE(same(canvas, untouched));
}

TEST(DrawingWrappers, ClipRectanglesStretchesStatesAndIconsGoThroughTheDC)
{
    Canvas canvas(12, 6);
    CRect all(0, 0, 12, 6);
    // Only columns 2..9 are open, less 4..5.
    EXPECT_NE(canvas.dc.IntersectClipRect(2, 0, 10, 6), ERROR);
    EXPECT_NE(canvas.dc.ExcludeClipRect(CRect(4, 0, 6, 6)), ERROR);
    canvas.dc.FillSolidRect(&all, RGB(0, 0, 255));
    canvas.dc.SelectClipRgn(nullptr);
    const char* row = "..bb..bbbb..";
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(canvas.At(x, 0), row[x] == 'b' ? RGB(0, 0, 255) : White) << x;

    // A 2 x 1 source stretched over 4 x 2.
    Canvas source(2, 1);
    source.dc.SetPixel(0, 0, RGB(255, 0, 0));
    source.dc.SetPixel(1, 0, RGB(0, 255, 0));
    Canvas stretched(4, 2);
    EXPECT_TRUE(stretched.dc.StretchBlt(0, 0, 4, 2, &source.dc, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(stretched.At(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(stretched.At(2, 0), RGB(0, 255, 0));

    // Text drawn disabled through DrawState leaves the embossed highlight, and a mono bitmap
    // through a brush leaves the brush's colour.
    Canvas text(40, 20);
    EXPECT_TRUE(text.dc.DrawState(CPoint(2, 2), CSize(36, 16), u"&Ab", DSS_DISABLED));
    bool highlight = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            highlight |= text.At(x, y) == GetSysColor(COLOR_BTNHIGHLIGHT) && text.At(x, y) != White;
    EXPECT_TRUE(highlight || GetSysColor(COLOR_BTNHIGHLIGHT) == White);
    bool shadow = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            shadow |= text.At(x, y) == GetSysColor(COLOR_BTNSHADOW);
    EXPECT_TRUE(shadow);
    BYTE bits[2] = {0x0F, 0x0F}; // half black, half white
    HBITMAP mono = ::CreateBitmap(8, 1, 1, 1, bits);
    CBrush brush;
    brush.CreateSolidBrush(RGB(9, 99, 199));
    Canvas state(8, 1);
    EXPECT_TRUE(state.dc.DrawState(CPoint(0, 0), CSize(8, 1), mono, DSS_MONO, static_cast<HBRUSH>(brush.m_hObject)));
    ::DeleteObject(mono);
    int branded = 0;
    for (int x = 0; x < 8; ++x)
        branded += state.At(x, 0) == RGB(9, 99, 199);
    EXPECT_EQ(branded, 4) << "the black half takes the brush";

    // An icon at a size of its own.
    HICON icon = ::LoadIconW(nullptr, IDI_APPLICATION);
    Canvas iconCanvas(32, 32);
    EXPECT_TRUE(iconCanvas.dc.DrawIconEx(0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL));
    int drawn = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            drawn += iconCanvas.At(x, y) != White;
    EXPECT_GT(drawn, 0);
    for (int y = 16; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(iconCanvas.At(x, y), White) << "inside the size asked";
}

TEST(DrawingWrappers, PointFontsAreTenthsOfAPointAtTheDevicesResolution)
{
    const struct {
        int tenths;
        LONG height;
    } cases[] = {{80, -11}, {90, -12}, {100, -13}, {120, -16}, {75, -10}};
    for (const auto& c : cases) {
        CFont font;
        ASSERT_TRUE(font.CreatePointFont(c.tenths, u"MS Sans Serif"));
        LOGFONTW info{};
        ASSERT_GT(font.GetLogFont(&info), 0);
        EXPECT_EQ(info.lfHeight, c.height) << c.tenths;
        EXPECT_EQ(std::u16string(info.lfFaceName), u"MS Sans Serif");
    }
    // A face name longer than the record holds is cut, not overrun.
    CFont longName;
    ASSERT_TRUE(longName.CreatePointFont(80, u"A face name far longer than thirty-one characters"));
    LOGFONTW info{};
    longName.GetLogFont(&info);
    EXPECT_EQ(std::u16string(info.lfFaceName).size(), 31u);
}

TEST(DrawingWrappers, TemporaryWrappersAreOfTheHandlesKindAndSelectingAnswersTheOldObject)
{
    Canvas canvas(4, 4);
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* old = canvas.dc.SelectObject(&red);
    ASSERT_NE(old, nullptr);
    EXPECT_TRUE(old->IsKindOf(RUNTIME_CLASS(CPen)));
    EXPECT_EQ(canvas.dc.SelectObject(old), &red); // the program's own object comes back
    CGdiObject* stock = CGdiObject::FromHandle(GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(stock->IsKindOf(RUNTIME_CLASS(CBrush)));
    EXPECT_EQ(CGdiObject::FromHandle(GetStockObject(WHITE_BRUSH)), stock);
    CGdiObject::DeleteTempMap();
    // A wrapper never deletes a handle it did not make.
    EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), static_cast<DWORD>(OBJ_BRUSH));
    HGDIOBJ kept = nullptr;
    {
        CBrush brush(RGB(1, 2, 3));
        kept = brush.m_hObject;
        EXPECT_EQ(CBrush::FromHandle(static_cast<HBRUSH>(kept)), &brush);
    }
    EXPECT_EQ(GetObjectType(kept), 0u); // the object deleted its own handle
    CRgn a, b, both;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateRectRgn(5, 5, 15, 15);
    both.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(both.CombineRgn(&a, &b, RGN_AND), SIMPLEREGION);
    RECT box{};
    both.GetRgnBox(&box);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.right, 10);
    EXPECT_TRUE(both.PtInRegion(7, 7));
    EXPECT_FALSE(both.PtInRegion(2, 2));
    EXPECT_EQ(both.CombineRgn(nullptr, &b, RGN_AND), ERROR);
}

class MappedBitmaps : public WindowTest { };

TEST_F(MappedBitmaps, TheFourButtonColoursFollowTheSystemColours)
{
    auto profile = platform::ui::CurrentEnvironment();
    profile.colors[COLOR_BTNTEXT] = RGB(10, 20, 30);
    profile.colors[COLOR_BTNSHADOW] = RGB(40, 50, 60);
    profile.colors[COLOR_BTNFACE] = RGB(70, 80, 90);
    profile.colors[COLOR_BTNHIGHLIGHT] = RGB(0, 0, 0); // black again: mapped once, never twice
    platform::ui::SetEnvironment(profile);
    CBitmap mapped;
    ASSERT_TRUE(mapped.LoadMappedBitmap(IDB_MAPPED));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&mapped);
    const COLORREF expected[] = {RGB(10, 20, 30), RGB(40, 50, 60), RGB(70, 80, 90), RGB(0, 0, 0), RGB(255, 0, 0)};
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(dc.GetPixel(x, row), expected[x]) << x;
    dc.SelectObject(old);
    // A map of the program's own: red to green, nothing else.
    COLORMAP own[] = {{RGB(255, 0, 0), RGB(0, 255, 0)}};
    CBitmap custom;
    ASSERT_TRUE(custom.LoadMappedBitmap(IDB_MAPPED, 0, own, 1));
    old = dc.SelectObject(&custom);
    EXPECT_EQ(dc.GetPixel(4, 0), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 0, 0));
    dc.SelectObject(old);
    CBitmap missing;
    EXPECT_FALSE(missing.LoadMappedBitmap(IDB_MAPPED + 77));
    platform::ui::ResetEnvironment();
}

// Three 4x3 images: red, green over a transparent corner, and blue.
void FillSample(CImageList& list)
{
    ASSERT_TRUE(list.Create(4, 3, ILC_COLOR24 | ILC_MASK, 3, 2));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap strip;
    strip.Attach(::CreateBitmap(12, 3, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&strip);
    dc.FillSolidRect(0, 0, 4, 3, RGB(255, 0, 0));
    dc.FillSolidRect(4, 0, 4, 3, RGB(0, 255, 0));
    dc.FillSolidRect(8, 0, 4, 3, RGB(0, 0, 255));
    dc.SetPixel(4, 0, RGB(255, 0, 255));
    dc.SelectObject(old);
    EXPECT_EQ(list.Add(&strip, RGB(255, 0, 255)), 0);
    list.SetBkColor(RGB(1, 2, 3));
}

std::vector<COLORREF> Drawn(CImageList& list)
{
    Canvas canvas(4 * list.GetImageCount(), 3);
    for (int i = 0; i < list.GetImageCount(); ++i)
        list.Draw(&canvas.dc, i, POINT{4 * i, 0}, ILD_TRANSPARENT);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < canvas.width; ++x)
            pixels.push_back(canvas.At(x, y));
    return pixels;
}

TEST(ImageListArchive, AListReadsBackAsItWasWritten)
{
    CImageList list;
    FillSample(list);
    Bytes bytes = Stored([&](CArchive& archive) { EXPECT_TRUE(list.Write(&archive)); });
    // The header: "IL", version, count, growth, size, background colour, flags.
    ASSERT_GE(bytes.size(), 18u);
    EXPECT_EQ(bytes.substr(0, 4), (Bytes{0x49, 0x4C, 0x01, 0x01}));
    EXPECT_EQ(bytes.substr(4, 2), (Bytes{3, 0}));
    CImageList back;
    EXPECT_EQ(LoadCause(bytes, [&](CArchive& archive) { EXPECT_TRUE(back.Read(&archive)); }), -1);
    ASSERT_EQ(back.GetImageCount(), 3);
    EXPECT_EQ(back.GetBkColor(), RGB(1, 2, 3));
    EXPECT_EQ(Drawn(back), Drawn(list));
    EXPECT_EQ(Drawn(back)[4], White); // the masked corner still shows through
    // An empty list stores a header only.
    CImageList empty;
    ASSERT_TRUE(empty.Create(16, 16, ILC_COLOR24, 0, 4));
    Bytes none = Stored([&](CArchive& archive) { empty.Write(&archive); });
    CImageList emptyBack;
    EXPECT_EQ(LoadCause(none, [&](CArchive& archive) { EXPECT_TRUE(emptyBack.Read(&archive)); }), -1);
    EXPECT_EQ(emptyBack.GetImageCount(), 0);
}

TEST(ImageListArchive, HostileStreamsFailBeforeAnythingIsAllocated)
{
    CImageList list;
    FillSample(list);
    Bytes good = Stored([&](CArchive& archive) { list.Write(&archive); });
    auto withWord = [&](std::size_t at, WORD value) {
        Bytes changed = good;
        changed[at] = static_cast<std::uint8_t>(value & 0xFF);
        changed[at + 1] = static_cast<std::uint8_t>(value >> 8);
        return changed;
    };
    const struct {
        const char* what;
        Bytes bytes;
        int cause;    // -1: no exception
        bool read;    // what Read answered when it returned
    } cases[] = {
        {"cut in the header", good.substr(0, 10), CArchiveException::endOfFile, false},
        {"cut in the pixels", good.substr(0, 40), CArchiveException::endOfFile, false},
        {"cut in the mask", good.substr(0, good.size() - 2), CArchiveException::endOfFile, false},
        {"not an image list", withWord(0, 0x4D42), -1, false},
        {"another version", withWord(2, 0x0200), -1, false},
        {"no width", withWord(8, 0), -1, false},
        {"wider than any image", withWord(8, 5000), -1, false},
        // A count and size that promise a gigabyte the archive does not have.
        {"a huge count", withWord(4, 0xFFFF), -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        archivetest::ReadWatchingFile file(c.bytes);
        CImageList back;
        BOOL answered = TRUE;
        EXPECT_EQ(LoadCause(file, [&](CArchive& archive) { answered = back.Read(&archive); }), c.cause);
        if (c.cause == -1) {
            EXPECT_EQ(answered != FALSE, c.read);
        }
        EXPECT_LE(file.largestRequest, 4096u);
        EXPECT_EQ(back.m_hImageList, nullptr);
    }
    // A count whose pixels the length agrees with, but which the archive does not hold: the
    // length is held against what is left before the pixels are allocated.
    Bytes promised = withWord(4, 0xFFFF);
    DWORD length = 0xFFFFu * 4 * 3 * 4;
    for (int i = 0; i < 4; ++i)
        promised[18 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
    archivetest::ReadWatchingFile file(promised);
    CImageList back;
    EXPECT_EQ(LoadCause(file, [&](CArchive& archive) { back.Read(&archive); }), CArchiveException::endOfFile);
    EXPECT_LE(file.largestRequest, 4096u);
    EXPECT_EQ(back.m_hImageList, nullptr);
}

TEST(WaitCursor, NestedWaitsKeepTheHourglassUntilTheOutermostEnds)
{
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    SetCursor(arrow);
    {
        CWaitCursor outer;
        EXPECT_EQ(GetCursor(), wait);
        {
            CWaitCursor inner;
            SetCursor(arrow); // a message box showed its own
            inner.Restore();
            EXPECT_EQ(GetCursor(), wait);
        }
        EXPECT_EQ(GetCursor(), wait);
    }
    EXPECT_EQ(GetCursor(), arrow);
}

// A window that paints a square through CPaintDC and one client pixel through CClientDC.
class PaintingWnd : public CWnd {
public:
    void OnPaint()
    {
        CPaintDC dc(this);
        ++paints;
        dc.FillSolidRect(&dc.m_ps.rcPaint, RGB(255, 255, 255));
        dc.FillSolidRect(2, 2, 6, 6, RGB(0, 128, 0));
    }
    int paints = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaintingWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(WindowTest, WindowDCsPaintValidateAndReleaseThemselves)
{
    PaintingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"painted", WS_POPUP | WS_VISIBLE | WS_BORDER, 20, 20, 40, 30, nullptr, nullptr));
    platform::ui::TestDriver::PumpUntilIdle();
    EXPECT_EQ(wnd.paints, 1);
    platform::ui::TestDriver::PumpUntilIdle();
    EXPECT_EQ(wnd.paints, 1); // the paint DC validated what it painted
    {
        CClientDC client(&wnd);
        EXPECT_EQ(client.GetPixel(4, 4), RGB(0, 128, 0));
        client.SetPixel(0, 0, RGB(255, 0, 0));
        CWindowDC whole(&wnd);
        EXPECT_EQ(whole.GetPixel(1, 1), RGB(255, 0, 0)); // the client starts inside the border
    }
    // A window that is gone gives no DC: the handler asking for one is left by the exception.
    HWND gone = CreateWindowExW(0, u"BrimvaleWnd", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    CWnd stale(gone);
    EXPECT_THROW(
        {
            try {
                CClientDC none(&stale);
            } catch (CResourceException* e) {
                e->Delete();
                throw 1;
            }
        },
        int);
    stale.m_hWnd = nullptr;
    wnd.DestroyWindow();
}

TEST_F(WindowTest, AnExceptionReportsItsTextCaptionedWithTheApplicationsName)
{
    CWinApp app(u"Brimvale Backup Pro");
    const struct {
        CException* exception;
        UINT messageId;
        const char16_t* shown;
    } cases[] = {
        {new CResourceException, 0, u"A required resource was unavailable."},
        {new CException, 0, u"No error message is available."},
        {new CException, ID_TEST_VIEW_ONLY, u"Runs the view's command\nView"},
    };
    for (const auto& c : cases) {
        platform::ui::TestDriver::QueueMessageBoxAnswer(IDOK);
        EXPECT_EQ(c.exception->ReportError(MB_ICONSTOP, c.messageId), IDOK);
        c.exception->Delete();
        auto boxes = platform::ui::TestDriver::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.shown);
        EXPECT_EQ(boxes[0].caption, u"Brimvale Backup Pro");
        EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
        platform::ui::TestDriver::Reset();
    }
}

} // namespace
