/*
 * Tests item ID lists in four ways. Special folder locations must read back as their paths.
 * Foreign or damaged lists must give FALSE without reads past their block. Paths of MAX_PATH or
 * more must be refused, and the task allocator must keep track of its blocks. Record lays out one
 * record as a little-endian 16-bit size, a mark byte, a kind byte and the name's UTF-16 units.
 * RawList copies chosen bytes into a task-allocator block, so the tests can build both sound and
 * broken lists. End holds the two zero bytes that close a list.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/desktop/ItemIdLists.h"
#include "platform/desktop/ShellMemory.h"
#include "platform/files/SpecialFolders.h"
#include "tests/desktop/DesktopTestSupport.h"

using namespace desktoptest;

namespace {

std::u16string PathOf(LPCITEMIDLIST list, BOOL* ok = nullptr)
{
    WCHAR path[MAX_PATH];
    // Filled with '#' and no terminator, so an unwritten buffer cannot pass as an empty result;
    // the tests expect even a failed call to write the leading terminator.
    std::fill(std::begin(path), std::end(path), u'#');
    BOOL result = SHGetPathFromIDListW(list, path);
    if (ok)
        *ok = result;
    return path;
}

// A list made of raw bytes in a block of the task allocator, as another maker (or damage) leaves it.
LPITEMIDLIST RawList(const std::vector<BYTE>& bytes)
{
    auto* block = static_cast<BYTE*>(CoTaskMemAlloc(bytes.size()));
    std::memcpy(block, bytes.data(), bytes.size());
    return reinterpret_cast<LPITEMIDLIST>(block);
}

std::vector<BYTE> Record(BYTE mark, BYTE kind, std::u16string_view name)
{
    std::vector<BYTE> out;
    // The size counts four header bytes plus two per name unit: for "C:\" it is 10. The low byte
    // is stored first.
    auto cb = static_cast<USHORT>(4 + name.size() * 2);
    out.push_back(static_cast<BYTE>(cb & 0xFF));
    out.push_back(static_cast<BYTE>(cb >> 8));
    out.push_back(mark);
    out.push_back(kind);
    for (char16_t c : name) {
        out.push_back(static_cast<BYTE>(c & 0xFF));
        out.push_back(static_cast<BYTE>(c >> 8));
    }
    return out;
}

std::vector<BYTE> Concat(std::initializer_list<std::vector<BYTE>> parts)
{
    std::vector<BYTE> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

const std::vector<BYTE> End{0, 0};
constexpr BYTE Mark = 0xB7;

class ItemIdLists : public DesktopTest {};

TEST_F(ItemIdLists, SpecialFoldersReadBackAsTheirPathsAndMyComputerHasNone)
{
    struct Case {
        int csidl;
        std::u16string path; // empty: no file-system path
    };
    const Case cases[] = {
        {CSIDL_DESKTOP, DesktopFolder()},
        {CSIDL_PERSONAL, MyDocuments()},
        {CSIDL_DRIVES, u""},
        {CSIDL_PROGRAM_FILES, u"C:\\Program Files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csidl);
        LPITEMIDLIST list = nullptr;
        ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, c.csidl, &list), S_OK);
        BOOL ok = FALSE;
        EXPECT_EQ(PathOf(list, &ok), c.path);
        // ok is TRUE exactly where a path is expected; My Computer has none.
        EXPECT_EQ(ok, c.path.empty() ? FALSE : TRUE);
        LPMALLOC malloc = nullptr;
        ASSERT_EQ(SHGetMalloc(&malloc), S_OK);
        // The list comes from the shell's allocator: DidAlloc gives 1 before Free and 0 after.
        EXPECT_EQ(malloc->DidAlloc(list), 1);
        malloc->Free(list);
        EXPECT_EQ(malloc->DidAlloc(list), 0);
    }
    // Preset to a non-null value, so an unknown folder number is seen to null the output.
    LPITEMIDLIST none = reinterpret_cast<LPITEMIDLIST>(1);
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, 0x7F, &none), E_INVALIDARG);
    EXPECT_EQ(none, nullptr);
}

TEST_F(ItemIdLists, ForeignOrDamagedListsGiveFalseWithoutReadingPastTheirBlock)
{
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    };
    const Case cases[] = {
        {"no terminator", Concat({Record(Mark, 1, u""), Record(Mark, 3, u"C:\\")})},
        {"size beyond the block", Concat({{0x40, 0x00, Mark, 1}})},
        {"record of another maker", Concat({Record(0x1F, 1, u""), End})},
        {"unknown kind", Concat({Record(Mark, 9, u""), End})},
        {"record shorter than its header", Concat({{0x03, 0x00, Mark}, End})},
        {"odd name size", Concat({{0x05, 0x00, Mark, 4, 'a'}, End})},
        {"drive outside My Computer", Concat({Record(Mark, 3, u"C:\\"), End})},
        {"folder right under My Computer", Concat({Record(Mark, 1, u""), Record(Mark, 4, u"x"), End})},
        {"name with a separator", Concat({Record(Mark, 1, u""), Record(Mark, 3, u"C:\\"), Record(Mark, 4, u"a\\..\\b"), End})},
        {"half a size field", {0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LPITEMIDLIST list = RawList(c.bytes);
        BOOL ok = TRUE;
        EXPECT_EQ(PathOf(list, &ok), u"");
        EXPECT_FALSE(ok);
        CoTaskMemFree(list);
    }
    // The same records put together soundly do name a folder.
    LPITEMIDLIST good = RawList(Concat({Record(Mark, 1, u""), Record(Mark, 3, u"C:\\"), Record(Mark, 4, u"Data"), End}));
    // The same mark and kinds, laid out in a sound order and closed by End, do give a path.
    EXPECT_EQ(PathOf(good), u"C:\\Data");
    CoTaskMemFree(good);
}

TEST_F(ItemIdLists, PathsOfMaxPathCharactersOrMoreAreRefusedNotCut)
{
    // "C:\" and a name: 259 characters fit with the terminator, 260 would be cut.
    for (std::size_t length : {std::size_t{259}, std::size_t{260}, std::size_t{300}}) {
        SCOPED_TRACE(length);
        // "C:\" takes three characters, so the path has the given length: 259 characters plus a
        // terminator fill MAX_PATH exactly.
        std::u16string name(length - 3, u'n');
        LPITEMIDLIST list = platform::WriteIdList({{platform::ShellItemKind::MyComputer, {}},
            {platform::ShellItemKind::Drive, u"C:\\"}, {platform::ShellItemKind::Folder, name}});
        BOOL ok = FALSE;
        std::u16string path = PathOf(list, &ok);
        EXPECT_EQ(ok, length < MAX_PATH ? TRUE : FALSE);
        EXPECT_EQ(path, length < MAX_PATH ? u"C:\\" + name : u"");
        CoTaskMemFree(list);
    }
}

TEST_F(ItemIdLists, TheTaskAllocatorKnowsItsBlocksAndIgnoresOthers)
{
    LPMALLOC malloc = nullptr;
    ASSERT_EQ(SHGetMalloc(&malloc), S_OK);
    void* block = malloc->Alloc(24);
    ASSERT_TRUE(block);
    EXPECT_EQ(malloc->GetSize(block), 24u);
    // After a resize the allocator reports the new size.
    block = CoTaskMemRealloc(block, 100);
    EXPECT_EQ(malloc->GetSize(block), 100u);
    int local = 0;
    EXPECT_EQ(malloc->DidAlloc(&local), 0);
    // A stack address gives 0 and null gives -1.
    EXPECT_EQ(malloc->DidAlloc(nullptr), -1);
    CoTaskMemFree(&local); // not ours: left alone
    CoTaskMemFree(block);
    CoTaskMemFree(nullptr);
    // Once a block is freed, its size is reported as -1.
    EXPECT_EQ(malloc->GetSize(block), static_cast<SIZE_T>(-1));
}

} // namespace
