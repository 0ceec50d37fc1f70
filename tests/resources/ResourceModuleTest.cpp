// Looking resources up by module, type and name; strings by id; images back as their files.

#include <gtest/gtest.h>

#include <cstring>

#include "TestResources.h"
#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "tests/resources/ResourceBytes.h"
#include "tests/support/TestSupport.h"

using namespace resourcetest;

namespace {

// The last error these tests expect when a module has the type but not the name; an absent type
// and an unknown module give the other two values used below.
constexpr DWORD NameNotFound = 1814;

// A set whose string block claims more characters than it holds, and one whose block is cut
// inside a count.
alignas(4) const BYTE overlongBlock[] = {0, 0, 50, 0, 'A', 0};
alignas(4) const BYTE cutBlock[] = {1, 0, 'B'};
// Images that do not hold together: a group listing more entries than it has, a group naming an
// image that is not there, a bitmap header cut short, a palette reaching past the bitmap.
alignas(4) const BYTE shortGroup[] = {0, 0, 1, 0, 3, 0, 2, 2, 0, 0, 1, 0, 32, 0, 4, 0, 0, 0, 1, 0};
alignas(4) const BYTE orphanGroup[] = {0, 0, 1, 0, 1, 0, 2, 2, 0, 0, 1, 0, 32, 0, 4, 0, 0, 0, 77, 0};
alignas(4) const BYTE iconImage[] = {1, 2, 3, 4};
alignas(4) const BYTE shortHeader[] = {40, 0, 0, 0, 2, 0, 0, 0, 2, 0};
alignas(4) const BYTE bigPalette[40] = {40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 8, 0};
// Entries are listed by number, type then id; LoadStringW ids 1 and 15 fall in the first type-6
// set and 16 and 17 in the second, sixteen ids to a block.
const platform::ResourceEntry damagedEntries[] = {
    {6, nullptr, 1, nullptr, 1033, overlongBlock, sizeof overlongBlock},
    {6, nullptr, 2, nullptr, 1033, cutBlock, sizeof cutBlock},
    {14, nullptr, 1, nullptr, 1033, shortGroup, sizeof shortGroup},
    {14, nullptr, 2, nullptr, 1033, orphanGroup, sizeof orphanGroup},
    {3, nullptr, 1, nullptr, 1033, iconImage, sizeof iconImage},
    {2, nullptr, 1, nullptr, 1033, shortHeader, sizeof shortHeader},
    {2, nullptr, 2, nullptr, 1033, bigPalette, sizeof bigPalette},
};

// A repeated registration of this table gives the same handle, as the last check of the handle
// test shows, so each call reaches one module.
HINSTANCE DamagedResources() { return platform::RegisterResourceSet(damagedEntries, std::size(damagedEntries)); }

} // namespace

// The resource with id 141 is also found by its compiled name in any letter case and by the text
// "#141", each giving the same bytes.
TEST(ResourceLookup, FindsByIdByNameAndByNumberText)
{
    HINSTANCE module = TestResources();
    std::vector<BYTE> byId = Load(module, BitmapType, MAKEINTRESOURCEW(141));
    ASSERT_FALSE(byId.empty());
    struct Case {
        const char16_t* name;
    } cases[] = {{u"NamedPicture"}, {u"namedpicture"}, {u"NAMEDPICTURE"}};
    for (const Case& c : cases)
        EXPECT_EQ(Load(module, BitmapType, c.name), byId) << platform::ToUtf8(c.name);
    EXPECT_EQ(Load(module, BitmapType, u"#141"), byId);
    // A type given as text matches only types compiled with that name.
    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(141), u"BITMAP"), nullptr);
}

TEST(ResourceLookup, MissingResourcesFailWithTheirReason)
{
    HINSTANCE module = TestResources();
    struct Case {
        HMODULE module;
        LPCWSTR name;
        LPCWSTR type;
        DWORD error;
    } cases[] = {
        {module, MAKEINTRESOURCEW(999), RT_DIALOG, NameNotFound},
        {module, MAKEINTRESOURCEW(101), RT_MENU, NameNotFound},
        {module, u"#", BitmapType, NameNotFound},
        {module, u"#70000", BitmapType, NameNotFound},
        {module, MAKEINTRESOURCEW(1), RT_RCDATA, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {reinterpret_cast<HMODULE>(0x1234), MAKEINTRESOURCEW(101), RT_DIALOG, ERROR_MOD_NOT_FOUND},
    };
    // "#" with no digits and "#70000", past the 16-bit id range, fail as missing names rather than
    // being read as some other id.
    for (const Case& c : cases) {
        // Clearing first shows that the error comes from this lookup, not from an earlier case.
        SetLastError(0);
        EXPECT_EQ(FindResourceW(c.module, c.name, c.type), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

// The program module is global: while unset the null handle finds nothing, once set it stands for
// TestResources, and it is unset again so later tests start without it.
TEST(ResourceLookup, NullModuleIsTheProgramsResources)
{
    platform::SetProgramResourceModule(nullptr);
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(128), RT_MENU), nullptr);
    platform::SetProgramResourceModule(TestResources());
    HRSRC menu = FindResourceW(nullptr, MAKEINTRESOURCEW(128), RT_MENU);
    ASSERT_NE(menu, nullptr);
    // A handle found through the null module is accepted with the null handle or with the module
    // itself, giving the same size.
    EXPECT_EQ(SizeofResource(nullptr, menu), SizeofResource(TestResources(), menu));
    platform::SetProgramResourceModule(nullptr);
}

// A resource handle is tied to the module that produced it; another module, a pointer into
// unrelated data or null gives size 0 and no data.
TEST(ResourceLookup, HandlesFromAnotherModuleOrNowhereAreRefused)
{
    HRSRC menu = FindResourceW(TestResources(), MAKEINTRESOURCEW(128), RT_MENU);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(SizeofResource(DamagedResources(), menu), 0u);
    EXPECT_EQ(LoadResource(DamagedResources(), menu), nullptr);
    auto stray = reinterpret_cast<HRSRC>(const_cast<BYTE*>(overlongBlock));
    EXPECT_EQ(SizeofResource(nullptr, stray), 0u);
    EXPECT_EQ(LoadResource(TestResources(), stray), nullptr);
    EXPECT_EQ(LoadResource(TestResources(), nullptr), nullptr);
    // The same table registered twice is one module.
    EXPECT_EQ(DamagedResources(), DamagedResources());
}

// The buffer is filled with '#' first, so the last check catches a write at index bufferMax; for
// {101, 5}, "Stop" and its terminator take indexes 0..4 and index 5 stays '#'.
TEST(LoadString, CopiesWithinTheCallersCount)
{
    struct Case {
        UINT id;
        int bufferMax;
        std::u16string text;
        int result;
    } cases[] = {
        {100, 64, u"Hello", 5},
        {101, 64, u"Stop backup process\nStop", 24},
        {101, 5, u"Stop", 4},                 // cut to bufferMax - 1 and terminated
        {101, 1, u"", 0},
        {65535, 64, u"Last \"quoted\"", 13},  // the last slot of the last block
        {102, 64, u"", 0},                    // an empty slot of an existing block
        {200, 64, u"", 0},                    // no block at all
        {0x10064, 64, u"", 0},                // ids are 16-bit; no wrapping onto 100
    };
    for (const Case& c : cases) {
        WCHAR buffer[80];
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(LoadStringW(TestResources(), c.id, buffer, c.bufferMax), c.result) << c.id;
        // Reading up to the terminator also proves one was written when the text was cut, and for
        // bufferMax 1 that only the terminator was.
        EXPECT_EQ(std::u16string(buffer), c.text) << c.id;
        EXPECT_EQ(buffer[c.bufferMax], u'#') << "wrote past the count for " << c.id;
    }
}

TEST(LoadString, ZeroCountHandsOutTheReadOnlyText)
{
    const WCHAR* text = nullptr;
    // With a count of 0 the buffer argument is taken as the address of a pointer, which receives
    // the text inside the resource; it is read with the returned length.
    int length = LoadStringW(TestResources(), 100, reinterpret_cast<LPWSTR>(&text), 0);
    ASSERT_EQ(length, 5);
    EXPECT_EQ(std::u16string(text, length), u"Hello");
    // text still holds the pointer from the first call, so finding null here proves an empty slot
    // clears it.
    EXPECT_EQ(LoadStringW(TestResources(), 102, reinterpret_cast<LPWSTR>(&text), 0), 0);
    EXPECT_EQ(text, nullptr);
}

// Every call must return 0 without reading beyond the registered bytes of the two damaged sets.
TEST(LoadString, DamagedBlocksAreReadOnlyWithinTheirSize)
{
    WCHAR buffer[80] = {};
    SetLastError(0);
    EXPECT_EQ(LoadStringW(DamagedResources(), 1, buffer, 80), 0);   // count 50, one character there
    EXPECT_EQ(GetLastError(), NameNotFound);
    EXPECT_EQ(LoadStringW(DamagedResources(), 15, buffer, 80), 0);  // walking past the end
    EXPECT_EQ(LoadStringW(DamagedResources(), 16, buffer, 80), 0);  // block cut inside the text
    EXPECT_EQ(LoadStringW(DamagedResources(), 17, buffer, 80), 0);
    EXPECT_EQ(LoadStringW(TestResources(), 100, nullptr, 80), 0);
    EXPECT_EQ(LoadStringW(TestResources(), 100, buffer, -1), 0);
}

// Bitmap, icon group and cursor group resources are rebuilt into bytes equal to the files they
// were compiled from; a menu, which is no image, and a missing id both give false.
TEST(ResourceFiles, ImagesComeBackAsTheFilesTheyWereCompiledFrom)
{
    struct Case {
        WORD type;
        WORD id;
        const char* file;
    } cases[] = {{2, 141, "tiny.bmp"}, {14, 150, "tiny.ico"}, {12, 151, "tiny.cur"}};
    for (const Case& c : cases) {
        std::vector<BYTE> bytes;
        ASSERT_TRUE(platform::ResourceAsFile(TestResources(), MAKEINTRESOURCEW(c.type), MAKEINTRESOURCEW(c.id), bytes)) << c.file;
        std::string file = testsupport::ReadFile(std::string(BRIMVALE_TEST_DATA) + "/" + c.file);
        EXPECT_EQ(bytes, std::vector<BYTE>(file.begin(), file.end())) << c.file;
    }
    std::vector<BYTE> bytes;
    EXPECT_FALSE(platform::ResourceAsFile(TestResources(), RT_MENU, MAKEINTRESOURCEW(128), bytes));
    EXPECT_FALSE(platform::ResourceAsFile(TestResources(), BitmapType, MAKEINTRESOURCEW(999), bytes));
}

// The four cases are the two icon groups and two bitmaps of damagedEntries; each must give false
// without reading past its size.
TEST(ResourceFiles, DamagedImagesAreRefusedWithoutReadingPastThem)
{
    struct Case {
        LPCWSTR type;
        WORD id;
    } cases[] = {{IconGroupType, 1}, {IconGroupType, 2}, {BitmapType, 1}, {BitmapType, 2}};
    for (const Case& c : cases) {
        std::vector<BYTE> bytes;
        EXPECT_FALSE(platform::ResourceAsFile(DamagedResources(), c.type, MAKEINTRESOURCEW(c.id), bytes)) << c.id;
    }
}
