/*
 * Checks the shared system image list that SHGetFileInfoW hands out with SHGFI_SYSICONINDEX.
 * Files, folders, a CD drive and special folders are made in the desktop test setup, and each
 * one's icon index is compared with platform::SystemIconIndex for the kind of item it should be.
 * Other tests cover item ID lists and the rule of one list per icon size that survives a destroy
 * call. The last one draws every icon at both sizes into a bitmap and saves it as a snapshot
 * image.
 */
#include <gtest/gtest.h>

#include "platform/desktop/ItemIdLists.h"
#include "platform/desktop/ShellMemory.h"
#include "platform/desktop/SystemImageList.h"
#include "platform/files/DriveCalls.h"
#include "platform/files/DriveTable.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/PngFiles.h"
#include "platform/gdi/Shapes.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/support/SnapshotPath.h"
#include "tests/support/TestSupport.h"

using namespace desktoptest;
using platform::ShellIconKind;

namespace {

class SystemImageList : public DesktopTest {};

// Returns the icon index, or on a zero return -1 minus whatever iIcon holds: zeroed by the call it
// gives -1, left at its starting -5 it gives 4.
int IconOf(const std::u16string& path, UINT extra = 0, DWORD attributes = 0)
{
    SHFILEINFOW info{};
    info.iIcon = -5;
    // With SHGFI_SYSICONINDEX a non-zero result is the image list handle.
    DWORD_PTR list = SHGetFileInfoW(path.c_str(), attributes, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON | extra);
    return list ? info.iIcon : -1 - info.iIcon; // a failure shows as -1 when iIcon was set to 0
}

TEST_F(SystemImageList, EachKindOfItemHasItsIcon)
{
    std::filesystem::path cd = testsupport::ScratchFolder("cd");
    // Drive D is a CD-ROM backed by a scratch folder, so its root must get the CD icon and not the
    // fixed-drive one.
    ASSERT_TRUE(platform::AddDrive(u'D', cd, DRIVE_CDROM, u"BACKUP"));
    MakeFolder(u"C:\\Data");
    for (const char16_t* name : {u"C:\\Data\\notes.txt", u"C:\\Data\\old.zip", u"C:\\Data\\setup.exe",
             u"C:\\Data\\ding.wav", u"C:\\Data\\photo.JPG", u"C:\\Data\\plain", u"C:\\Data\\odd.xyz"})
        MakeFile(name);
    struct Case {
        std::u16string path;
        ShellIconKind kind;
    };
    const Case cases[] = {
        {u"C:\\Data", ShellIconKind::Folder},
        {u"C:\\", ShellIconKind::FixedDrive},
        {u"D:\\", ShellIconKind::CdDrive},
        {MyDocuments(), ShellIconKind::MyDocuments},
        {u"C:\\Data\\notes.txt", ShellIconKind::TextFile},
        {u"C:\\Data\\old.zip", ShellIconKind::Archive},
        {u"C:\\Data\\setup.exe", ShellIconKind::Program},
        {u"C:\\Data\\ding.wav", ShellIconKind::Sound},
        {u"C:\\Data\\photo.JPG", ShellIconKind::Picture},
        {u"C:\\Data\\plain", ShellIconKind::Document},
        {u"C:\\Data\\odd.xyz", ShellIconKind::Document},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        // photo.JPG shows the extension is matched regardless of case; plain and odd.xyz both fall
        // back to Document.
        EXPECT_EQ(IconOf(c.path), platform::SystemIconIndex(c.kind));
    }
    // Document is index 0, the same index a failed lookup leaves in iIcon.
    EXPECT_EQ(platform::SystemIconIndex(ShellIconKind::Document), 0);
    // A missing path gives 0 and index 0; with the caller's attributes nothing is looked up.
    SHFILEINFOW info{};
    // Starting from 7 makes it visible that the call writes 0.
    info.iIcon = 7;
    EXPECT_EQ(SHGetFileInfoW(u"C:\\Data\\missing.txt", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON), 0u);
    EXPECT_EQ(info.iIcon, 0);
    // The .zip extension alone selects Archive and FILE_ATTRIBUTE_DIRECTORY alone selects Folder,
    // though C:\Nowhere does not exist.
    EXPECT_EQ(IconOf(u"C:\\Nowhere\\a.zip", SHGFI_USEFILEATTRIBUTES, FILE_ATTRIBUTE_NORMAL),
        platform::SystemIconIndex(ShellIconKind::Archive));
    EXPECT_EQ(IconOf(u"C:\\Nowhere", SHGFI_USEFILEATTRIBUTES, FILE_ATTRIBUTE_DIRECTORY),
        platform::SystemIconIndex(ShellIconKind::Folder));
}

TEST_F(SystemImageList, VirtualItemsByIdListHaveTheirOwnIcons)
{
    struct Case {
        int csidl;
        ShellIconKind kind;
    };
    for (const Case& c : {Case{CSIDL_DESKTOP, ShellIconKind::Desktop}, Case{CSIDL_DRIVES, ShellIconKind::MyComputer},
             Case{CSIDL_PERSONAL, ShellIconKind::MyDocuments}}) {
        LPITEMIDLIST list = nullptr;
        ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, c.csidl, &list), S_OK);
        SHFILEINFOW info{};
        // With SHGFI_PIDL the first argument is the ID list cast to a string pointer, as the API
        // requires.
        EXPECT_NE(SHGetFileInfoW(reinterpret_cast<LPCWSTR>(list), 0, &info, sizeof info,
                      SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_DISPLAYNAME),
            0u);
        EXPECT_EQ(info.iIcon, platform::SystemIconIndex(c.kind));
        // Each list from SHGetSpecialFolderLocation is freed with CoTaskMemFree.
        CoTaskMemFree(list);
    }
}

TEST_F(SystemImageList, OneSharedListPerSizeThatDestroyLeavesAlone)
{
    MakeFolder(u"C:\\Data");
    SHFILEINFOW info{};
    auto small = reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(u"C:\\Data", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    auto again = reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(u"C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    auto large = reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(u"C:\\Data", 0, &info, sizeof info, SHGFI_SYSICONINDEX));
    ASSERT_TRUE(small);
    // Two small-icon lookups of different items return the same handle, while the large lookup
    // returns another.
    EXPECT_EQ(small, again);
    EXPECT_NE(small, large);
    int w = 0, h = 0;
    ImageList_GetIconSize(small, &w, &h);
    EXPECT_EQ(w, 16);
    ImageList_GetIconSize(large, &w, &h);
    EXPECT_EQ(w, 32);
    int count = ImageList_GetImageCount(small);
    // Both sizes hold the same number of images, so one index works in either list.
    EXPECT_EQ(ImageList_GetImageCount(large), count);
    ImageList_Destroy(small); // as a tree that attached the list would on its way out
    // The count is unchanged after the destroy call, so the shared list survives it.
    EXPECT_EQ(ImageList_GetImageCount(small), count);
    int before = IconOf(u"C:\\Data");
    // Lookups after the destroy still give the same index.
    EXPECT_EQ(IconOf(u"C:\\Data"), before);
}

TEST_F(SystemImageList, EveryIconDrawnAtBothSizes)
{
    // One row per size, every kind in order, on the button face, for a person to look at.
    const int kinds = static_cast<int>(ShellIconKind::Count);
    HDC dc = CreateCompatibleDC(nullptr);
    // Each kind gets a 40-pixel column from x = 4 + 40 * kind; a 32-pixel icon drawn at y 24 ends
    // at 56, inside the 60 rows.
    HBITMAP bitmap = CreateBitmap(kinds * 40 + 8, 60, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, kinds * 40 + 8, 60};
    HBRUSH face = CreateSolidBrush(RGB(212, 208, 200));
    FillRect(dc, &all, face);
    DeleteObject(face);
    for (int k = 0; k < kinds; ++k) {
        // Kinds are numbered 0 to Count - 1, so casting the loop counter walks all of them.
        int index = platform::SystemIconIndex(static_cast<ShellIconKind>(k));
        EXPECT_TRUE(ImageList_Draw(platform::SystemImageList(true), index, dc, 4 + k * 40, 4, ILD_TRANSPARENT));
        EXPECT_TRUE(ImageList_Draw(platform::SystemImageList(false), index, dc, 4 + k * 40, 24, ILD_TRANSPARENT));
    }
    // The folder's yellow shows where it was drawn, and the mask left the face around it.
    EXPECT_EQ(GetPixel(dc, 4 + static_cast<int>(ShellIconKind::Folder) * 40 + 8, 4 + 9), RGB(255, 223, 104));
    // 15 right on the icon's top row, the mask must leave the button face untouched.
    EXPECT_EQ(GetPixel(dc, 4 + static_cast<int>(ShellIconKind::Folder) * 40 + 15, 4 + 0), RGB(212, 208, 200));
    SelectObject(dc, old);
    auto pixels = platform::ui::LookupGdi<platform::ui::BitmapObject>(bitmap, platform::ui::GdiKind::Bitmap);
    ASSERT_TRUE(pixels);
    // The bitmap is written as a PNG to the snapshot path under desktop and system-icons.
    EXPECT_TRUE(platform::ui::SavePng(*pixels->surface, testsupport::SnapshotPath("desktop", "system-icons")));
    DeleteObject(bitmap);
    DeleteDC(dc);
}

} // namespace
