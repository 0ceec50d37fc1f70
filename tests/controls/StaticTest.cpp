/*
 * Exercises the platform's Static window class against the behaviour a dialog expects:
 * notifications and hit testing, text layout, cutting of long text, parent colours, disabled
 * drawing, bitmaps, icons, frames, sunken edges and owner draw. The Statics fixture starts the
 * standard controls and makes a 400x300 parent before each test, then destroys it and clears the
 * image resource provider afterwards. Most text tests render the control with Pixels and compare
 * it pixel for pixel with a Reference image that DrawTextW draws in the dialog font. Differences
 * counts the mismatches. The last test only takes snapshots of one label per style.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/base/EnvironmentProfile.h"
#include "platform/controls/ControlText.h"
#include "platform/display/TestDriver.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/ImageLoading.h"
#include "platform/gdi/Shapes.h"
#include "tests/controls/ControlsTestSupport.h"

using namespace controlstest;
using platform::ui::DibSurface;
using platform::ui::TestDriver;

namespace {

class Statics : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartStandardControls();
        parent = MakeParent(400, 300);
    }
    void TearDown() override
    {
        DestroyWindow(parent);
        // The image test installs a resource provider; clearing it here keeps that provider from
        // serving names in later tests.
        platform::ui::SetImageResourceProvider(nullptr);
    }

    // Adds WS_VISIBLE and pumps until idle so creation-time painting and notifications are
    // finished before the test reads anything. The default rect gives a 150x50 control, the size
    // Reference is asked for in the text tests.
    HWND Make(DWORD style, const char16_t* text, RECT rect = {10, 10, 160, 60}, int id = 200)
    {
        HWND control = MakeControl(u"Static", text, style | WS_VISIBLE, parent, rect, id);
        TestDriver::PumpUntilIdle();
        return control;
    }

    HWND parent = nullptr;
};

// The text as DrawTextW draws it on the face in the dialog font: what a label must look like.
std::shared_ptr<DibSurface> Reference(int width, int height, std::u16string_view text, UINT format)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // A 32-bit bitmap, so the drawn pixels can be read straight from its surface through
    // LookupBitmap below.
    HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, width, height};
    // The face colour is the background a label is expected to paint when its parent gives no
    // brush of its own.
    FillRect(dc, &all, GetSysColorBrush(COLOR_3DFACE));
    SelectObject(dc, DialogFont());
    // Transparent mode keeps DrawTextW from painting a text background over the face fill.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &all, format);
    // Copies pixel by pixel into a new surface, so the result outlives the bitmap deleted below.
    auto copy = std::make_shared<DibSurface>(width, height);
    const DibSurface& drawn = *platform::ui::LookupBitmap(bitmap)->surface;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            copy->Row(y)[x] = drawn.At(x, y);
    // The bitmap is deselected before it is deleted, because a GDI object should not be deleted
    // while it is selected into a DC.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return copy;
}

// Returns -1 for surfaces of different size, so a size mismatch never reads as zero differences.
// Only the low 24 bits are compared, so 0xFF0000FF and 0x000000FF count as equal.
int Differences(const DibSurface& a, const DibSurface& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return -1;
    int count = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            count += (a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF);
    return count;
}

// A 24-bit bitmap file of one colour.
std::vector<BYTE> BmpFile(int width, int height, COLORREF colour)
{
    // Each row is padded to a multiple of 4 bytes: a width of 16 gives 48 bytes with no padding,
    // and a width of 5 gives 15 bytes rounded up to 16.
    int stride = (width * 3 + 3) & ~3;
    // 54 is the 14-byte file header plus the 40-byte info header. Zero-filling leaves the
    // compression field as uncompressed RGB.
    std::vector<BYTE> bytes(54 + static_cast<size_t>(stride) * height, 0);
    auto put32 = [&](size_t at, DWORD v) { std::memcpy(&bytes[at], &v, 4); };
    auto put16 = [&](size_t at, WORD v) { std::memcpy(&bytes[at], &v, 2); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    // Offset 2 holds the whole file size, offset 10 where the pixels start, and offset 14 the info
    // header size.
    put32(2, static_cast<DWORD>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<DWORD>(width));
    // A positive height stores rows bottom-up. With a single colour the row order does not matter.
    put32(22, static_cast<DWORD>(height));
    put16(26, 1);
    put16(28, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            size_t at = 54 + static_cast<size_t>(y) * stride + x * 3;
            // 24-bit pixels are stored blue, green, red, the reverse of the COLORREF byte order.
            bytes[at] = GetBValue(colour);
            bytes[at + 1] = GetGValue(colour);
            bytes[at + 2] = GetRValue(colour);
        }
    return bytes;
}

// Returns a 32-bit bitmap filled with one colour and selected into no DC, so it can be handed to a
// control. The caller owns it and must delete it.
HBITMAP SolidBitmap(int width, int height, COLORREF colour)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

TEST_F(Statics, LabelsAnswerAsStaticsAndLetTheMouseThroughUnlessAskedToNotify)
{
    HWND label = Make(SS_LEFT, u"Port:");
    EXPECT_EQ(SendMessageW(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    // Without SS_NOTIFY the label answers HTTRANSPARENT, so the mouse falls through to the parent.
    EXPECT_EQ(SendMessageW(label, WM_NCHITTEST, 0, MAKELPARAM(20, 20)), HTTRANSPARENT);
    TestDriver::Click(TestDriver::ScreenPoint(label, {5, 5}));
    TestDriver::PumpUntilIdle();
    EXPECT_TRUE(CodesFrom(label).empty());
    ASSERT_EQ(Record().clicks.size(), 1u) << "the click reaches the parent";
    // 15 is the label's left edge of 10 plus the click's 5, in the parent's client coordinates.
    EXPECT_EQ(Record().clicks[0].x, 15);

    // Asked after creation, as a subclass does, the label reports clicks and double clicks.
    SetWindowLongPtrW(label, GWL_STYLE, GetWindowLongPtrW(label, GWL_STYLE) | SS_NOTIFY);
    EXPECT_EQ(SendMessageW(label, WM_NCHITTEST, 0, MAKELPARAM(20, 20)), HTCLIENT);
    // Moves the clock on from the earlier click, so only the two clicks of the double click below
    // are timed together.
    platform::ui::AdvanceTickCount(1000);
    TestDriver::DoubleClick(TestDriver::ScreenPoint(label, {5, 5}));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(CodesFrom(label), (std::vector<WORD>{STN_CLICKED, STN_DBLCLK}));
    // The count stays at one: a notifying label keeps its clicks instead of passing them to the
    // parent.
    EXPECT_EQ(Record().clicks.size(), 1u);

    EnableWindow(label, FALSE);
    EnableWindow(label, TRUE);
    // The recorded codes accumulate, so the enable and disable codes follow the earlier click
    // codes.
    EXPECT_EQ(CodesFrom(label), (std::vector<WORD>{STN_CLICKED, STN_DBLCLK, STN_DISABLE, STN_ENABLE}));
}

TEST_F(Statics, TextIsLaidOutByTheStyleAsDrawTextWouldLayItOut)
{
    // Each style pairs with the DrawTextW format it should draw like. SS_CENTERIMAGE on text means
    // a single vertically centred line. "&Archive" keeps its prefix handling, so the ampersand
    // becomes an underline, while SS_NOPREFIX draws it literally.
    struct Case {
        DWORD style;
        const char16_t* text;
        UINT format;
    } cases[] = {
        {SS_LEFT, u"Destination folder to back up (date patterns allowed):", DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS},
        {SS_CENTER, u"Select backup media:", DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS},
        {SS_RIGHT, u"Port:", DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS},
        {SS_LEFT, u"First line\nsecond line", DT_LEFT | DT_WORDBREAK},
        {SS_LEFT, u"&Archive name:", DT_LEFT | DT_WORDBREAK},
        {SS_LEFT | SS_NOPREFIX, u"Backup && restore & more", DT_LEFT | DT_WORDBREAK | DT_NOPREFIX},
        {SS_LEFTNOWORDWRAP, u"A label that does not wrap however long it gets", DT_LEFT | DT_EXPANDTABS},
        {SS_LEFT | SS_CENTERIMAGE, u"Middle", DT_LEFT | DT_SINGLELINE | DT_VCENTER},
        {SS_LEFT | SS_ENDELLIPSIS, u"C:\\Documents and Settings\\User\\My Documents\\Backups", DT_LEFT | DT_WORDBREAK | DT_END_ELLIPSIS},
    };
    for (const Case& c : cases) {
        HWND label = Make(c.style, c.text, {10, 10, 160, 60});
        auto image = Pixels(label);
        auto expected = Reference(150, 50, c.text, c.format);
        EXPECT_EQ(Differences(*image, *expected), 0) << "style " << c.style;
        DestroyWindow(label);
    }
}

// The reference is drawn from the whole text, so whatever the control cuts away before drawing
// must leave exactly the same pixels. The cases cover 4200 characters of words, a 2000-character
// word, a run of 900 blanks, 300 CRLF lines and a mix of all of these.
TEST_F(Statics, ALongTextIsCutToWhatCanShowWithoutChangingWhatShows)
{
    std::u16string words;
    for (int i = 0; i < 600; ++i)
        words += u"backup ";
    std::u16string longWord = std::u16string(2000, u'x') + u" then the rest";
    std::u16string blanks = u"a" + std::u16string(900, u' ') + u"b c d";
    std::u16string lines;
    for (int i = 0; i < 300; ++i)
        lines += u"line\r\n";
    std::u16string mixed = longWord + u"\n" + blanks + u"\n" + words;
    struct Case {
        DWORD style;
        const std::u16string* text;
        UINT format;
    } cases[] = {
        {SS_LEFT, &words, DT_WORDBREAK | DT_EXPANDTABS},
        {SS_CENTER, &words, DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS},
        {SS_LEFT, &longWord, DT_WORDBREAK | DT_EXPANDTABS},
        {SS_LEFT, &blanks, DT_WORDBREAK | DT_EXPANDTABS},
        {SS_RIGHT, &blanks, DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS},
        {SS_LEFT, &lines, DT_WORDBREAK | DT_EXPANDTABS},
        {SS_LEFT, &mixed, DT_WORDBREAK | DT_EXPANDTABS},
        {SS_LEFTNOWORDWRAP, &mixed, DT_EXPANDTABS},
        {SS_SIMPLE, &mixed, DT_SINGLELINE},
    };
    for (const Case& c : cases) {
        HWND label = Make(c.style, c.text->c_str(), {10, 10, 110, 50});
        auto image = Pixels(label);
        auto expected = Reference(100, 40, *c.text, c.format);
        EXPECT_EQ(Differences(*image, *expected), 0) << "style " << c.style << " text of " << c.text->size();
        DestroyWindow(label);
    }
    // For these arguments the kept part of the 4200-character text is expected to be 816
    // characters, 4 × (2 × 101 + 2).
    EXPECT_EQ(platform::ui::VisibleText(words, 100, 4, true).size(), 4u * (2 * 101 + 2));
}

TEST_F(Statics, AMegabyteOfTextIsKeptWholeButDrawnAndReadBackWithinBounds)
{
    std::u16string text;
    // Each line adds 31 characters, so the loop stops at the first size of at least 1,048,576.
    while (text.size() < 1024 * 1024)
        text += u"Backup task data line of words\n";
    HWND label = Make(SS_LEFT, u"");
    SetWindowTextW(label, text.c_str());
    auto image = Pixels(label);
    // The whole megabyte is kept as the window text even though only a prefix is drawn.
    EXPECT_EQ(GetWindowTextLengthW(label), static_cast<int>(text.size()));
    // The picture must equal DrawTextW of the first 4000 characters alone.
    auto expected = Reference(150, 50, std::u16string_view(text).substr(0, 4000), DT_WORDBREAK | DT_EXPANDTABS);
    EXPECT_EQ(Differences(*image, *expected), 0);

    std::vector<char16_t> buffer(80, u'#');
    // A 64-character buffer receives 63 characters plus the terminator, and the call returns 63.
    // The '#' fill shows that nothing is written past the count.
    EXPECT_EQ(GetWindowTextW(label, buffer.data(), 64), 63);
    EXPECT_EQ(buffer[63], u'\0');
    EXPECT_EQ(buffer[64], u'#') << "nothing past the count";
    EXPECT_EQ(std::u16string(buffer.data()), text.substr(0, 63));
}

TEST_F(Statics, SettingTheTextRepaintsAndTheParentsColoursAreUsed)
{
    HWND label = Make(SS_LEFT, u"Before");
    auto before = Pixels(label);
    SetWindowTextW(label, u"After, longer");
    auto after = Pixels(label);
    // More than 20 changed pixels shows that setting the text repainted the label without an
    // explicit invalidate.
    EXPECT_GT(Differences(*before, *after), 20);
    EXPECT_EQ(Differences(*after, *Reference(150, 50, u"After, longer", DT_WORDBREAK)), 0);

    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    // The parent answers WM_CTLCOLORSTATIC with this brush and text colour.
    Record().answerBrush = green;
    Record().answerTextColour = RGB(255, 0, 0);
    InvalidateRect(label, nullptr, TRUE);
    auto coloured = Pixels(label);
    // (140,40) lies beyond the short text, so it shows the parent's brush.
    EXPECT_EQ(PixelAt(*coloured, 140, 40), RGB(0, 255, 0));
    int reddish = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x) {
            COLORREF c = PixelAt(*coloured, x, y);
            // The check counts mostly-red pixels rather than exact red, across the top-left 100x20
            // area where the first line falls.
            reddish += GetRValue(c) > 150 && GetGValue(c) < 120;
        }
    EXPECT_GT(reddish, 10);
    EXPECT_EQ(Record().colourMessages.back(), WM_CTLCOLORSTATIC);
    // The brush is cleared before it is deleted below, so the parent never hands out a deleted
    // brush.
    Record().answerBrush = nullptr;
    DestroyWindow(label);
    DeleteObject(green);
}

TEST_F(Statics, ADisabledLabelIsEmbossed)
{
    HWND label = Make(SS_LEFT, u"Settings for network access:");
    // When enabled, the label has no highlight pixels; when disabled, the emboss adds them and the
    // normal text colour disappears.
    EXPECT_EQ(CountColour(*Pixels(label), GetSysColor(COLOR_3DHILIGHT), {0, 0, 150, 50}), 0);
    EnableWindow(label, FALSE);
    auto image = Pixels(label);
    EXPECT_GT(CountColour(*image, GetSysColor(COLOR_3DHILIGHT), {0, 0, 150, 50}), 20);
    EXPECT_EQ(CountColour(*image, GetSysColor(COLOR_WINDOWTEXT), {0, 0, 150, 50}), 0);
}

TEST_F(Statics, BitmapsAreSetReadAndSizedByKind)
{
    HWND picture = Make(SS_BITMAP, u"", {10, 10, 60, 60});
    HBITMAP red = SolidBitmap(20, 10, RGB(255, 0, 0));
    HBITMAP blue = SolidBitmap(30, 12, RGB(0, 0, 255));
    // The first set returns 0 because there was no previous image, and the client shrinks to the
    // bitmap's 20x10.
    EXPECT_EQ(SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(red)), 0);
    RECT client;
    GetClientRect(picture, &client);
    EXPECT_EQ(client.right, 20);
    EXPECT_EQ(client.bottom, 10);
    EXPECT_EQ(PixelAt(*Pixels(picture), 5, 5), RGB(255, 0, 0));
    EXPECT_EQ(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(red));
    EXPECT_EQ(SendMessageW(picture, STM_GETIMAGE, IMAGE_ICON, 0), 0);
    // A bitmap static refuses an image of type IMAGE_ICON.
    EXPECT_EQ(SendMessageW(picture, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(blue)), 0) << "not an icon static";
    // Replacing the image returns the previous bitmap. The test still deletes both bitmaps itself
    // at the end.
    EXPECT_EQ(SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(blue)), reinterpret_cast<LRESULT>(red));
    GetClientRect(picture, &client);
    EXPECT_EQ(client.right, 30);

    // A label takes no image; a centred picture keeps its size.
    HWND label = Make(SS_LEFT, u"Label", {100, 10, 150, 30}, 201);
    EXPECT_EQ(SendMessageW(label, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(red)), 0);
    // With SS_CENTERIMAGE the control stays 60x40. The 20x10 bitmap is centred, so (30,20) is red
    // and the corner (2,2) is face colour. The label is left for the parent to destroy in
    // TearDown.
    HWND centred = Make(SS_BITMAP | SS_CENTERIMAGE, u"", {10, 100, 70, 140}, 202);
    SendMessageW(centred, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(red));
    GetClientRect(centred, &client);
    EXPECT_EQ(client.right, 60);
    auto image = Pixels(centred);
    EXPECT_EQ(PixelAt(*image, 30, 20), RGB(255, 0, 0));
    EXPECT_EQ(PixelAt(*image, 2, 2), GetSysColor(COLOR_3DFACE));
    Snapshot(centred, "static-bitmap-centred");
    DestroyWindow(picture);
    DestroyWindow(centred);
    DeleteObject(red);
    DeleteObject(blue);
}

TEST_F(Statics, AnImageNamedAtCreationIsLoadedSizedAndFreedWithTheControl)
{
    // Serves a 16x24 green bitmap file only for bitmap resource 141; every other request fails.
    platform::ui::SetImageResourceProvider([](HINSTANCE, LPCWSTR type, LPCWSTR name, std::vector<BYTE>& bytes) {
        if (type != RT_BITMAP || name != MAKEINTRESOURCEW(141))
            return false;
        bytes = BmpFile(16, 24, RGB(0, 128, 0));
        return true;
    });
    // Objects made once on first use (the font, the system brushes) are made before counting.
    DestroyWindow(Make(SS_BITMAP, MAKEINTRESOURCEW(141), {10, 10, 200, 200}));
    TestDriver::PumpUntilIdle();
    // The window text can name the resource either as an 0xFFFF-prefixed ordinal or as an integer
    // resource pointer; both must load the same bitmap.
    const char16_t ordinal[] = {0xFFFF, 141, 0};
    const char16_t* names[] = {ordinal, MAKEINTRESOURCEW(141)};
    for (const char16_t* name : names) {
        size_t objects = platform::ui::LiveGdiObjectCount();
        HWND picture = Make(SS_BITMAP, name, {10, 10, 200, 200});
        ASSERT_NE(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
        EXPECT_EQ(GetWindowTextLengthW(picture), 0) << "the name is not a text";
        RECT client;
        GetClientRect(picture, &client);
        EXPECT_EQ(client.right, 16);
        EXPECT_EQ(client.bottom, 24);
        EXPECT_EQ(PixelAt(*Pixels(picture), 8, 8), RGB(0, 128, 0));
        DestroyWindow(picture);
        // The count returns to its earlier value, showing that the control frees the bitmap it
        // loaded from the name when it is destroyed.
        EXPECT_EQ(platform::ui::LiveGdiObjectCount(), objects);
    }
    HWND missing = Make(SS_BITMAP, MAKEINTRESOURCEW(999), {10, 10, 50, 50});
    EXPECT_EQ(SendMessageW(missing, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    RECT client;
    GetClientRect(missing, &client);
    // 40 is the width of the 10..50 rect, kept because nothing was loaded.
    EXPECT_EQ(client.right, 40) << "no image, no new size";
}

TEST_F(Statics, IconsComeFromTheNameOrFromSetIcon)
{
    const char16_t information[] = {0xFFFF, 32516, 0};
    HWND icon = Make(SS_ICON, information, {10, 10, 100, 100});
    HICON first = reinterpret_cast<HICON>(SendMessageW(icon, STM_GETICON, 0, 0));
    ASSERT_NE(first, nullptr);
    RECT client;
    GetClientRect(icon, &client);
    // The client takes the standard icon width from the system metrics.
    EXPECT_EQ(client.right, GetSystemMetrics(SM_CXICON));
    EXPECT_GT(CountColour(*Pixels(icon), GetSysColor(COLOR_3DFACE), client), 0);
    // Some pixels stay face colour and some do not, so the icon is drawn with see-through parts
    // over the background.
    EXPECT_LT(CountColour(*Pixels(icon), GetSysColor(COLOR_3DFACE), client), client.right * client.bottom);
    Snapshot(icon, "static-icon");
    HICON other = platform::ui::SystemIcon(32515, 16);
    // STM_SETICON returns the previous icon and resizes the client to the new 16-pixel icon. The
    // test destroys both icons after the control.
    EXPECT_EQ(SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(other), 0), reinterpret_cast<LRESULT>(first));
    GetClientRect(icon, &client);
    EXPECT_EQ(client.right, 16);
    EXPECT_EQ(SendMessageW(icon, STM_GETIMAGE, IMAGE_ICON, 0), reinterpret_cast<LRESULT>(other));
    DestroyWindow(icon);
    DestroyIcon(first);
    DestroyIcon(other);
}

TEST_F(Statics, FramesRectanglesAndEtchedLinesDrawInTheSystemColours)
{
    // Every case uses a 40x40 control. Etched lines are a shadow row or column with a light one
    // beside it. Frames colour the one-pixel border at 0 or 39 and leave the inside at (20,20)
    // face colour. Rectangles fill the whole area.
    COLORREF face = GetSysColor(COLOR_3DFACE), shadow = GetSysColor(COLOR_3DSHADOW),
             light = GetSysColor(COLOR_3DHILIGHT), dark = GetSysColor(COLOR_3DDKSHADOW);
    struct Case {
        DWORD style;
        POINT at;
        COLORREF colour;
    } cases[] = {
        {SS_ETCHEDHORZ, {20, 0}, shadow},
        {SS_ETCHEDHORZ, {20, 1}, light},
        {SS_ETCHEDVERT, {0, 20}, shadow},
        {SS_ETCHEDVERT, {1, 20}, light},
        {SS_ETCHEDFRAME, {39, 20}, light},
        {SS_ETCHEDFRAME, {20, 20}, face},
        {SS_BLACKRECT, {20, 20}, dark},
        {SS_GRAYRECT, {20, 20}, shadow},
        {SS_WHITERECT, {20, 20}, light},
        {SS_BLACKFRAME, {0, 20}, dark},
        {SS_GRAYFRAME, {20, 39}, shadow},
        {SS_WHITEFRAME, {39, 0}, light},
        {SS_GRAYFRAME, {20, 20}, face},
    };
    for (const Case& c : cases) {
        HWND line = Make(c.style, u"", {10, 10, 50, 50});
        EXPECT_EQ(PixelAt(*Pixels(line), c.at.x, c.at.y), c.colour) << "style " << c.style;
        DestroyWindow(line);
    }
}

TEST_F(Statics, SunkenStaticsGetTheStaticEdge)
{
    HWND sunken = Make(SS_LEFT | SS_SUNKEN, u"Sunken", {10, 10, 110, 30});
    // SS_SUNKEN adds WS_EX_STATICEDGE. Its one-pixel border turns the 100x20 window into a 98x18
    // client.
    EXPECT_TRUE(GetWindowLongPtrW(sunken, GWL_EXSTYLE) & WS_EX_STATICEDGE);
    RECT client;
    GetClientRect(sunken, &client);
    EXPECT_EQ(client.right, 98);
    EXPECT_EQ(client.bottom, 18);
    auto image = Pixels(sunken);
    // Pixels covers the whole window here, since (99,19) lies outside the client; the border is
    // shadow at the top-left and highlight at the bottom-right.
    EXPECT_EQ(PixelAt(*image, 0, 0), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(PixelAt(*image, 99, 19), GetSysColor(COLOR_3DHILIGHT));
}

TEST_F(Statics, OwnerDrawnStaticsAskTheParent)
{
    // Creating the control is enough to make the parent receive WM_DRAWITEM; the check confirms
    // the DC carried the dialog font.
    HWND owner = Make(SS_OWNERDRAW, u"", {10, 10, 110, 30}, 1108);
    ASSERT_FALSE(Record().drawItems.empty());
    const DrawItemRecord& drawn = Record().drawItems.back();
    EXPECT_EQ(drawn.item.CtlType, ODT_STATIC);
    EXPECT_EQ(drawn.item.CtlID, 1108u);
    EXPECT_EQ(drawn.item.hwndItem, owner);
    EXPECT_EQ(drawn.font, DialogFont());
}

// Not a fixture test, so it starts the controls and makes its own panel. Disabling happens after
// creation and before the snapshot, so the embossed look is captured.
TEST(StaticLook, LabelsInEachStyle)
{
    StartStandardControls();
    HWND panel = MakeParent(420, 260);
    struct Shown {
        const char* name;
        DWORD style;
        const char16_t* text;
        RECT rect;
        bool disabled;
    } shown[] = {
        {"left", SS_LEFT, u"&Destination folder to back up (date patterns allowed):", {10, 10, 200, 36}, false},
        {"centre", SS_CENTER, u"Select backup media:", {10, 40, 200, 56}, false},
        {"right", SS_RIGHT, u"Port:", {10, 60, 200, 76}, false},
        {"lines", SS_LEFT, u"Date pattern: #DD - day, #MM - month,\n#YY - year, #HH - hour", {10, 80, 200, 110}, false},
        {"noprefix", SS_LEFT | SS_NOPREFIX, u"Backup & restore", {10, 115, 200, 131}, false},
        {"disabled", SS_LEFT, u"Settings for &network access:", {10, 135, 200, 151}, true},
        {"sunken", SS_LEFT | SS_SUNKEN, u"C:\\Backups\\", {10, 155, 200, 175}, false},
        {"etched-horizontal", SS_ETCHEDHORZ, u"", {10, 185, 200, 187}, false},
        {"etched-frame", SS_ETCHEDFRAME, u"", {220, 10, 400, 100}, false},
        {"gray-rectangle", SS_GRAYRECT, u"", {220, 110, 260, 150}, false},
        {"black-frame", SS_BLACKFRAME, u"", {270, 110, 310, 150}, false},
        {"etched-vertical", SS_ETCHEDVERT, u"", {330, 110, 332, 150}, false},
    };
    for (const Shown& s : shown) {
        HWND label = MakeControl(u"Static", s.text, s.style | WS_VISIBLE, panel, s.rect, 0);
        if (s.disabled)
            EnableWindow(label, FALSE);
        Snapshot(label, std::string("static-") + s.name);
    }
    Snapshot(panel, "statics");
    DestroyWindow(panel);
}

} // namespace
