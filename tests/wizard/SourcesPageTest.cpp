// Page 1 of the backup wizard: the source tree over a fake drive table, lazy listing, the list of
// the task's sources with its names in the archive, Add and Remove with their messages, dragging
// from the tree to the list, Next; and the Promt files dialog.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "WizardIds.h"
#include "dialogs/BackupWizMainDlg.h"
#include "dialogs/PromtFilesSelectDlg.h"
#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/SourceItem.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBase.h"
#include "platform/controls/Controls.h"
#include "platform/desktop/SystemImageList.h"
#include "platform/display/TestDriver.h"
#include "platform/files/DriveCalls.h"
#include "platform/files/DriveTable.h"
#include "platform/files/PrefixLayout.h"
#include "platform/files/SpecialFolders.h"
#include "platform/registry/Profile.h"
#include "platform/registry/Registry.h"
#include "platform/user/DialogCodes.h"
#include "platform/user/User.h"
#include "tests/support/TestSupport.h"
#include "tests/wizard/WizardTestSupport.h"

namespace {

using platform::ui::TestDriver;
using wizardtest::WizardTest;

// Copies each UTF-16 unit into a char, so it reproduces only ASCII text; here it only labels
// SCOPED_TRACE output with the ASCII names and messages of the table-driven tests.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Fixture for the sources page: a fresh task list, a scratch folder mounted as fixed drive F:
// labelled SYS, and one page whose list writes into the fixture's own items vector, so tests can
// check that vector directly after each Add or Remove.
class SourcesPageTest : public WizardTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the drives and the cleared task list below are laid on
        // top of whatever WizardTest prepares.
        WizardTest::SetUp();
        theTasksList.Clear();
        data = testsupport::ScratchFolder("data");
        // Registers A: as removable, D: as a CD drive and E: as a network drive, each over its own
        // scratch folder; F:, registered last, is the one whose contents the tests build with
        // Make.
        platform::AddDrive(u'A', testsupport::ScratchFolder("floppy"), DRIVE_REMOVABLE, u"");
        platform::AddDrive(u'D', testsupport::ScratchFolder("dvd"), DRIVE_CDROM, u"");
        platform::AddDrive(u'E', testsupport::ScratchFolder("share"), DRIVE_REMOTE, u"");
        platform::AddDrive(u'F', data, DRIVE_FIXED, u"SYS");
    }
    void TearDown() override
    {
        // Some tests never call Open, so the page is only destroyed when it actually has a window.
        if (page.m_hWnd)
            page.DestroyWindow();
        theTasksList.Clear();
        WizardTest::TearDown();
    }
    void Open()
    {
        // The item vector has to be attached before Create, because the page fills its list from
        // it when it opens; later adds and removes land in the same vector.
        page.SetSourceItems(&items);
        ASSERT_TRUE(page.Create(IDD_BACKUP_WIZ_MAIN));
        page.ShowWindow(SW_SHOW);
    }
    // Makes a file under F:'s folder, creating any missing parent folders first; for example
    // Make("Work/b/inner.txt") leaves F:\Work\b\inner.txt holding "x".
    void Make(const std::string& relative, const std::string& content = "x")
    {
        auto path = data / relative;
        std::filesystem::create_directories(path.parent_path());
        testsupport::WriteFile(path, content);
    }
    HTREEITEM Select(std::initializer_list<const WCHAR*> texts)
    {
        // Uses EXPECT rather than ASSERT, so a missing item is recorded as a failure but the test
        // goes on, with the tree's selection cleared by the null item.
        HTREEITEM item = page.FindTreeItem(texts);
        EXPECT_NE(item, nullptr);
        page.m_tree.SelectItem(item);
        return item;
    }
    // Simulates clicking the Add button by posting its BN_CLICKED command straight to the page,
    // which acts on whatever the tree has selected at that moment.
    void Add() { page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ADD_SOURCE, BN_CLICKED), 0); }
    void Remove(int row)
    {
        // Marks the row both selected and focused before the click, so Remove finds exactly that
        // row.
        page.m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REMOVE_SOURCE, BN_CLICKED), 0);
    }
    std::u16string LastMessage()
    {
        // Returns the text of the most recent message box, or an empty string when none has been
        // shown; callers that need to tell "no new box" apart compare counts instead.
        auto boxes = TestDriver::MessageBoxes();
        return boxes.empty() ? u"" : boxes.back().text;
    }
    std::u16string TaskNameText() { return TestDriver::Text(TestDriver::ChildById(page.m_hWnd, IDC_TASK_NAME)); }
    // Every row's data is its item's index, and the row shows that item.
    void ExpectRowsMirrorItems()
    {
        // The list and the vector must have the same length before the per-row checks mean
        // anything.
        ASSERT_EQ(page.m_list.GetItemCount(), static_cast<int>(items.size()));
        // Marks each index once it is claimed, so two rows pointing at the same item fail at the
        // second one.
        std::vector<bool> seen(items.size());
        for (int row = 0; row < page.m_list.GetItemCount(); ++row) {
            size_t index = page.m_list.GetItemData(row);
            // Stops before seen[index] could be read past the end of the vector.
            ASSERT_LT(index, items.size());
            EXPECT_FALSE(seen[index]);
            seen[index] = true;
            EXPECT_EQ(std::u16string(page.m_list.GetItemText(row, 0)), std::u16string(items[index].path));
        }
    }

    std::filesystem::path data;
    std::vector<SourceItem> items;
    CBackupWizMainDlg page;
};

TEST_F(SourcesPageTest, TheInitialTree)
{
    Open();
    std::vector<std::u16string> shown;
    // Keeps only the roots (depth 0) and their direct children (depth 1), indenting each line with
    // one space per level so the expected list below reads like the tree.
    for (const auto& item : TestDriver::TreeItems(page.m_tree.m_hWnd))
        if (item.depth <= 1)
            shown.push_back(std::u16string(item.depth, u' ') + item.text);
    // A: is registered as removable in SetUp yet does not appear here, while the CD, network and
    // fixed drives do; F: is shown by its label "SYS" and the others by their drive type.
    const std::vector<std::u16string> expected = {
        u"File system",
        u" My documents",
        u" Fixed drive (C:)",
        u" DVD/CD (D:)",
        u" Network drive (E:)",
        u" SYS (F:)",
        u" Fixed drive (Z:)",
        u" Common documents",
        u"Outlook contacts",
        u" Contact ###",
        u"All Outlook data",
        u"Outlook Express address book",
        u"Internet Explorer favorites",
        u"Registry items",
        u" HKEY_CLASSES_ROOT",
        u" HKEY_CURRENT_USER",
        u" HKEY_LOCAL_MACHINE",
        u" HKEY_USERS",
        u" HKEY_CURRENT_CONFIG",
        u"Program settings",
        u" ACDSee",
        u" Adobe Photoshop CS",
        u" Macromedia Dreamweaver MX 2004",
        u" Promt dictionaries and topic templates",
    };
    EXPECT_EQ(shown, expected);
    // The collapsed roots hold their placeholders and presets.
    auto children = [&](HTREEITEM parent) {
        std::vector<std::u16string> texts;
        // Walks the direct children of one node through the sibling chain, without expanding it.
        for (HTREEITEM child = page.m_tree.GetChildItem(parent); child; child = page.m_tree.GetNextSiblingItem(child))
            texts.emplace_back(page.m_tree.GetItemText(child));
        return texts;
    };
    EXPECT_EQ(children(page.FindTreeItem({u"Program settings"})),
              (std::vector<std::u16string>{u"ACDSee", u"Adobe Photoshop CS", u"Macromedia Dreamweaver MX 2004",
                                           u"Promt dictionaries and topic templates"}));
    // Takes the first child of the registry root, which must be HKEY_CLASSES_ROOT, to check that
    // even a collapsed hive holds only its placeholder.
    HTREEITEM registry = page.m_tree.GetChildItem(page.FindTreeItem({u"Registry items"}));
    EXPECT_EQ(std::u16string(page.m_tree.GetItemText(registry)), u"HKEY_CLASSES_ROOT");
    EXPECT_EQ(children(registry), std::vector<std::u16string>{u"Sub reg ###"});
    EXPECT_EQ(children(page.FindTreeItem({u"Outlook contacts"})), std::vector<std::u16string>{u"Contact ###"});
    // Columns of the list.
    HWND header = reinterpret_cast<HWND>(page.m_list.SendMessage(LVM_GETHEADER));
    EXPECT_EQ(static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)), 2);
    // Only the first column's width is pinned, at 120 pixels.
    EXPECT_EQ(page.m_list.GetColumnWidth(0), 120);
}

// A folder lists its subfolders sorted by name, each with a placeholder when it has entries, and
// then its files in listing order; the drive was listed one level deep at once.
TEST_F(SourcesPageTest, ExpansionListsFoldersThenFiles)
{
    // Builds folders in mixed case ("A", "b") and files in mixed case ("a.txt", "B.doc"), with one
    // empty folder "c", to check ordering and the placeholder rule together.
    Make("Work/b/inner.txt");
    Make("Work/A/deeper/x.txt");
    std::filesystem::create_directories(data / "Work" / "c");
    Make("Work/z.txt");
    Make("Work/B.doc");
    Make("Work/a.txt");
    Open();
    HTREEITEM work = page.FindTreeItem({u"File system", u"SYS (F:)", u"Work"});
    ASSERT_NE(work, nullptr);
    // Before expansion: one placeholder.
    HTREEITEM first = page.m_tree.GetChildItem(work);
    // Work has not been opened yet, so its only child is the placeholder that makes the expand
    // button appear.
    EXPECT_EQ(std::u16string(page.m_tree.GetItemText(first)), u"Sub dir ###");
    page.m_tree.Expand(work, TVE_EXPAND);
    std::vector<std::pair<std::u16string, DWORD_PTR>> listed;
    // Records each child's text together with its tree data, so the expected list pins both the
    // order and the folder-or-file kind.
    for (HTREEITEM child = page.m_tree.GetChildItem(work); child; child = page.m_tree.GetNextSiblingItem(child))
        listed.emplace_back(page.m_tree.GetItemText(child), page.m_tree.GetItemData(child));
    // The folders come out as A, b, c, sorted without regard to case, and the files follow them in
    // the order the listing returned them.
    const std::vector<std::pair<std::u16string, DWORD_PTR>> expected = {
        {u"A", SourceTreeFolder},    {u"b", SourceTreeFolder},    {u"c", SourceTreeFolder},
        {u"a.txt", SourceTreeFile}, {u"B.doc", SourceTreeFile}, {u"z.txt", SourceTreeFile}};
    EXPECT_EQ(listed, expected);
    // A holds the folder "deeper", so it gets a placeholder, while the empty c gets none.
    EXPECT_TRUE(page.m_tree.ItemHasChildren(page.FindTreeItem({u"File system", u"SYS (F:)", u"Work", u"A"})));
    EXPECT_FALSE(page.m_tree.ItemHasChildren(page.FindTreeItem({u"File system", u"SYS (F:)", u"Work", u"c"})));
    // A file's path has no trailing separator and a folder's path ends in a backslash, so the two
    // kinds can be told apart from the path alone.
    EXPECT_EQ(std::u16string(page.GetTreeItemPath(page.FindTreeItem({u"File system", u"SYS (F:)", u"Work", u"B.doc"}))),
              u"F:\\Work\\B.doc");
    EXPECT_EQ(std::u16string(page.GetTreeItemPath(page.FindTreeItem({u"File system", u"SYS (F:)", u"Work", u"A"}))),
              u"F:\\Work\\A\\");
}

// The tree draws from the shell's small image list, and a listed folder the shell knows shows the
// shell's icon for it, not the plain folder.
TEST_F(SourcesPageTest, ListedFoldersShowTheirShellIcons)
{
    WCHAR personal[MAX_PATH] = {};
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, personal, CSIDL_PERSONAL, TRUE));
    std::u16string profile(personal);
    // Cuts off the last component of the documents path, leaving its parent: for "X:\A\B\Docs"
    // this leaves "X:\A\B".
    profile.resize(profile.find_last_of(u'\\'));
    std::vector<std::u16string> parts;
    // Starts at 3 to skip the "X:\" drive prefix and splits the rest at each backslash; for
    // "X:\A\B" the parts are "A" then "B".
    for (size_t start = 3, end; start < profile.size(); start = end + 1) {
        // find returns npos once there are no more separators, and min clamps that to the string's
        // length so the last part runs to the end.
        end = std::min(profile.find(u'\\', start), profile.size());
        parts.push_back(profile.substr(start, end - start));
    }
    ASSERT_EQ(parts.size(), 2u); // Documents and Settings, the user
    // Creates an ordinary folder next to the documents folder, under the scratch folder that
    // stands for C:, so both cases below sit in the same parent.
    std::filesystem::create_directories(
        platform::DriveCFolder() / platform::ToUtf8(parts[0]) / platform::ToUtf8(parts[1]) / "Plain");
    Open();
    // The tree's normal image list must be the shell's small system list itself, not a copy of it.
    EXPECT_EQ(page.m_tree.GetImageList(TVSIL_NORMAL), platform::SystemImageList(true));
    struct Case {
        const char16_t* folder;
        platform::ShellIconKind icon;
    } cases[] = {
        {u"My Documents", platform::ShellIconKind::MyDocuments},
        {u"Plain", platform::ShellIconKind::Folder},
    };
    for (const Case& c : cases) {
        HTREEITEM item = page.FindTreeItem(
            {u"File system", u"Fixed drive (C:)", parts[0].c_str(), parts[1].c_str(), c.folder});
        ASSERT_NE(item, nullptr) << platform::ToUtf8(c.folder);
        int image = -1, selected = -1;
        // Both the normal and the selected image are read; only the normal one is compared.
        ASSERT_TRUE(page.m_tree.GetItemImage(item, image, selected));
        EXPECT_EQ(image, platform::SystemIconIndex(c.icon)) << platform::ToUtf8(c.folder);
    }
}

TEST_F(SourcesPageTest, RegistryKeysListLazily)
{
    HKEY key = nullptr;
    // The nested key is created before Open, so the hive's lazy listing finds it the first time
    // its branch is opened.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Brimvale Test\\Inner", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    Open();
    HTREEITEM software = page.FindTreeItem({u"Registry items", u"HKEY_CURRENT_USER", u"Software"});
    ASSERT_NE(software, nullptr);
    HTREEITEM test = page.FindTreeItem({u"Registry items", u"HKEY_CURRENT_USER", u"Software", u"Brimvale Test"});
    ASSERT_NE(test, nullptr);
    // The registry path is the hive's name followed by each key name, joined with backslashes,
    // with no trailing separator.
    EXPECT_EQ(std::u16string(page.GetRegistryPath(test)), u"HKEY_CURRENT_USER\\Software\\Brimvale Test");
    HTREEITEM inner = page.FindTreeItem({u"Registry items", u"HKEY_CURRENT_USER", u"Software", u"Brimvale Test", u"Inner"});
    ASSERT_NE(inner, nullptr);
    // Inner has no subkeys, so it gets no placeholder.
    EXPECT_FALSE(page.m_tree.ItemHasChildren(inner));
    page.m_tree.SelectItem(inner);
    Add();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, SourceRegistryKey);
    EXPECT_EQ(std::u16string(items[0].path), u"HKEY_CURRENT_USER\\Software\\Brimvale Test\\Inner");
    // A registry item's name in the archive is the last key name plus ".reg", and that same key
    // name becomes the task's name.
    EXPECT_EQ(std::u16string(page.m_list.GetItemText(0, 1)), u"Inner.reg");
    EXPECT_EQ(TaskNameText(), u"Inner");
}

// The Part's edge cases of Add, in one sequence on one page.
TEST_F(SourcesPageTest, AddNamesAndRefusals)
{
    Make("One/Docs/a.txt");
    Make("Two/Docs/b.txt");
    Make("Three/Docs/c.txt");
    Make("Four/Docs/d.txt");
    Make("One/report.txt");
    Make("Two/report.txt");
    Open();
    struct Step {
        // An empty list clears the tree selection, to check the "nothing selected" message.
        std::initializer_list<const WCHAR*> item; // empty: no selection
        const WCHAR* name;                        // the new item's name in the archive, or null: nothing added
        const WCHAR* message;                     // the message shown, or null
    };
    // The steps run in order on one page, so each one depends on what the earlier ones added: the
    // second Docs becomes Docs~1 only because the first is already there, and a file keeps its
    // extension after the number, as in report~1.txt.
    const Step steps[] = {
        {{}, nullptr, u"At first you must select item"},
        {{u"File system"}, nullptr, u"You cannot select this item"},
        {{u"File system", u"SYS (F:)"}, u"DriveF", nullptr},
        {{u"File system", u"SYS (F:)"}, nullptr, u"This item was already added."},
        {{u"File system", u"SYS (F:)", u"One", u"Docs"}, u"Docs", nullptr},
        {{u"File system", u"SYS (F:)", u"Two", u"Docs"}, u"Docs~1", nullptr},
        {{u"File system", u"SYS (F:)", u"Three", u"Docs"}, u"Docs~2", nullptr},
        {{u"File system", u"SYS (F:)", u"One", u"report.txt"}, u"report.txt", nullptr},
        {{u"File system", u"SYS (F:)", u"Two", u"report.txt"}, u"report~1.txt", nullptr},
        {{u"File system", u"SYS (F:)", u"Two", u"report.txt"}, nullptr, u"This item was already added."},
    };
    for (const Step& step : steps) {
        // Each step has either a name or a message, so the trace label is never null.
        SCOPED_TRACE(step.name ? Narrow(step.name) : Narrow(step.message));
        size_t before = items.size();
        // The message-box count is taken before the step so a step that should stay silent can be
        // checked for no new box.
        size_t boxes = TestDriver::MessageBoxes().size();
        if (step.item.size())
            Select(step.item);
        else
            page.m_tree.SelectItem(nullptr);
        Add();
        if (step.name) {
            ASSERT_EQ(items.size(), before + 1);
            EXPECT_EQ(std::u16string(items.back().DstFolderName), std::u16string(step.name));
            // The new row is at the top.
            EXPECT_EQ(page.m_list.GetItemData(0), before);
            EXPECT_EQ(std::u16string(page.m_list.GetItemText(0, 1)), std::u16string(step.name));
        } else {
            EXPECT_EQ(items.size(), before);
        }
        if (step.message)
            EXPECT_EQ(LastMessage(), std::u16string(step.message));
        else
            EXPECT_EQ(TestDriver::MessageBoxes().size(), boxes);
    }
    // The first add named the task; later ones keep it.
    EXPECT_EQ(TaskNameText(), u"DriveF");
    // Removing Docs~1 frees its number: the next Docs takes it again, never a second Docs~2.
    for (int row = 0; row < page.m_list.GetItemCount(); ++row)
        if (std::u16string(page.m_list.GetItemText(row, 1)) == u"Docs~1")
            Remove(row);
    Select({u"File system", u"SYS (F:)", u"Four", u"Docs"});
    Add();
    // Four/Docs is the fourth Docs folder added; it takes the freed ~1 while Docs and Docs~2 are
    // still in use.
    EXPECT_EQ(std::u16string(items.back().DstFolderName), u"Docs~1");
    ExpectRowsMirrorItems();
}

TEST_F(SourcesPageTest, ContactsNameTheTaskOnlyWhenItHasNoName)
{
    Open();
    // The first pass leaves the name box empty and the second types a name, so the same add is
    // checked with and without a name already present.
    for (const WCHAR* typed : {u"", u"Mine"}) {
        SetDlgItemTextW(page.m_hWnd, IDC_TASK_NAME, typed);
        Select({u"Outlook contacts"});
        Add();
        EXPECT_EQ(items.back().kind, SourceAllContacts);
        EXPECT_EQ(std::u16string(page.m_list.GetItemText(0, 0)), u"All outlook contacts");
        EXPECT_EQ(std::u16string(page.m_list.GetItemText(0, 1)), u"Outlook contacts");
        // An empty box is filled with the contacts root's archive name; a typed name is kept.
        EXPECT_EQ(TaskNameText(), *typed ? std::u16string(typed) : u"Outlook contacts");
    }
    // With the mail client absent the branch lists "no contacts", which cannot be added.
    page.m_tree.Expand(page.FindTreeItem({u"Outlook contacts"}), TVE_EXPAND);
    HTREEITEM none = page.FindTreeItem({u"Outlook contacts", u"no contacts"});
    ASSERT_NE(none, nullptr);
    // The "no contacts" node carries its own tree-data value, which is how the page tells it apart
    // from a real contact.
    EXPECT_EQ(page.m_tree.GetItemData(none), static_cast<DWORD_PTR>(SourceTreeNoContacts));
}

// Presets: the registry keys are added as they are named; a missing value gives its message.
TEST_F(SourcesPageTest, Presets)
{
    Open();
    Select({u"Program settings", u"ACDSee"});
    Add();
    ASSERT_EQ(items.size(), 1u);
    // A preset is added as the registry key it stands for, under its own archive name, and that
    // name also becomes the task's name.
    EXPECT_EQ(std::u16string(items[0].path), u"HKEY_CURRENT_USER\\Software\\ACD Systems\\ACDSee");
    EXPECT_EQ(std::u16string(items[0].DstFolderName), u"ACDSee Settings");
    EXPECT_EQ(TaskNameText(), u"ACDSee Settings");
    // The selection is unchanged, so this second Add hits the duplicate check.
    Add();
    EXPECT_EQ(LastMessage(), u"This item was already added.");
    Select({u"Program settings", u"Adobe Photoshop CS"});
    Add();
    // The remaining presets look for data that is not present in the test environment, so each one
    // fails with its own message and adds nothing.
    EXPECT_EQ(LastMessage(), u"Cannot find Photoshop CS settings data");
    Select({u"Outlook Express address book"});
    Add();
    EXPECT_EQ(LastMessage(), u"Cannot find Outlook Express Address book file");
    Select({u"All Outlook data"});
    Add();
    EXPECT_EQ(LastMessage(), u"Cannot find Outlook data file path");
    EXPECT_EQ(items.size(), 1u);

    // A data file named in an unterminated binary value is read up to its size.
    const WCHAR* profiles = u"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows Messaging Subsystem\\Profiles";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, profiles, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    // The profile name is written as REG_SZ including its terminator: (7 + 1) * 2 = 16 bytes.
    std::u16string profile = u"Outlook";
    RegSetValueExW(key, u"DefaultProfile", 0, REG_SZ, reinterpret_cast<const BYTE*>(profile.c_str()),
                   static_cast<DWORD>((profile.size() + 1) * 2));
    RegCloseKey(key);
    std::u16string sub = std::u16string(profiles) + u"\\Outlook\\9375CFF0413111d3B88A00104B2A6676";
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    std::u16string file = u"C:\\Mail\\outlook.pst";
    // The file path is stored as REG_BINARY without a terminator: 19 characters times 2 = 38
    // bytes, so the reader has to stop at the value's size.
    RegSetValueExW(key, u"001e6700", 0, REG_BINARY, reinterpret_cast<const BYTE*>(file.data()),
                   static_cast<DWORD>(file.size() * 2));
    RegCloseKey(key);
    Select({u"All Outlook data"});
    Add();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(std::u16string(items[1].path), file);
    // The archive name of the data file is its file name, taken from the end of the path.
    EXPECT_EQ(std::u16string(items[1].DstFolderName), u"outlook.pst");

    // A huge value is refused as too long, not cut.
    std::u16string huge = u"C:\\" + std::u16string(5000, u'p');
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, sub.c_str(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    RegSetValueExW(key, u"001e6700", 0, REG_BINARY, reinterpret_cast<const BYTE*>(huge.data()),
                   static_cast<DWORD>(huge.size() * 2));
    RegCloseKey(key);
    // The preset is still selected from the earlier add, so this Add reads the rewritten value.
    Add();
    EXPECT_EQ(LastMessage(), u"This path is too long to be backed up");
    EXPECT_EQ(items.size(), 2u);
}

TEST_F(SourcesPageTest, APathOverTheLimitIsRefusedNotCut)
{
    // In the tree this becomes "F:\Deep\" + 130 d's + "\" + 130 e's + "\file.txt", 278 characters
    // in all.
    std::string deep = "Deep/" + std::string(130, 'd') + "/" + std::string(130, 'e');
    Make(deep + "/file.txt");
    Open();
    HTREEITEM item = page.FindTreeItem(
        {u"File system", u"SYS (F:)", u"Deep", std::u16string(130, u'd').c_str(), std::u16string(130, u'e').c_str(), u"file.txt"});
    ASSERT_NE(item, nullptr);
    page.m_tree.SelectItem(item);
    Add();
    ASSERT_EQ(LastMessage(), u"This path is too long to be backed up");
    EXPECT_EQ(TestDriver::MessageBoxes().back().caption, u"Warning");
    // The over-long file is refused outright, with no shortened entry added in its place.
    EXPECT_TRUE(items.empty());
}

// Random adds and removes: every row's data stays its item's index.
TEST_F(SourcesPageTest, RowDataStaysTheItemIndexThroughAddsAndRemoves)
{
    for (int i = 0; i < 30; ++i)
        Make("Many/file" + std::to_string(i) + ".txt");
    Open();
    // The fixed seed makes the sequence of adds and removes the same on every run.
    std::mt19937 random(26);
    for (int round = 0; round < 80; ++round) {
        // An empty vector always adds, so the modulo in the remove branch never divides by zero;
        // otherwise about two rounds in three add.
        if (items.empty() || random() % 3) {
            int n = static_cast<int>(random() % 30);
            std::string file = "file" + std::to_string(n) + ".txt";
            std::u16string wide(file.begin(), file.end());
            // With 30 files, picks repeat, so some adds are refused as duplicates; the row check
            // still has to hold after them.
            Select({u"File system", u"SYS (F:)", u"Many", wide.c_str()});
            Add();
        } else {
            // Removing rows from anywhere forces the page to renumber the data of the rows that
            // stay, which the check after each round verifies.
            Remove(static_cast<int>(random() % items.size()));
        }
        ExpectRowsMirrorItems();
    }
}

TEST_F(SourcesPageTest, RemoveWithoutASelectionSaysSo)
{
    Open();
    // The command is sent straight away with no row selected, unlike the Remove helper, which
    // selects a row first.
    page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REMOVE_SOURCE, BN_CLICKED), 0);
    EXPECT_EQ(LastMessage(), u"You must select item from the right list");
    EXPECT_EQ(TestDriver::MessageBoxes().back().caption, u"Warning");
}

// Next checks the name (trimmed; not empty, no character a file name cannot hold, no other live
// task's) and that there is an item; Enter does nothing.
TEST_F(SourcesPageTest, NextChecksTheNameAndTheItems)
{
    // A live task named "Taken" already exists, so "taken" checks that names are compared without
    // regard to case.
    theTasksList.AddTask(u"Taken", TaskBackup);
    Make("x.txt");
    struct Case {
        const WCHAR* name;
        bool withItem;
        const WCHAR* message; // null: the page ends with 1
    };
    // Cases run in order, each on a fresh modal page: spaces alone count as empty, and "  Docs  "
    // is accepted and stored trimmed.
    const Case cases[] = {
        {u"", true, u"Task name cannot be empty"},
        {u"   ", true, u"Task name cannot be empty"},
        {u"a/b", true, u"Task name cannot contain any of these characters: \\ / : * ? \" < > |"},
        {u"what?", true, u"Task name cannot contain any of these characters: \\ / : * ? \" < > |"},
        {u"taken", true, u"A task with this name already exists"},
        {u"Docs", false, u"You must add at least one item"},
        {u"  Docs  ", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        // The vector is rebuilt for each case so "Docs" with no item reaches the item check.
        items.clear();
        if (c.withItem)
            items.emplace_back(u"F:\\x.txt", SourceFile, u"x.txt");
        CBackupWizMainDlg modal;
        modal.SetSourceItems(&items);
        modal.m_taskName = c.name;
        size_t boxes = TestDriver::MessageBoxes().size();
        // The first step presses Enter, which must do nothing, then Next; if Next shows a message,
        // the page stays open and the second step cancels it.
        TestDriver::QueueModalStep([](HWND dialog) {
            SendMessageW(dialog, WM_COMMAND, IDOK, 0); // Enter: ignored
            SendMessageW(GetDlgItem(dialog, IDC_WIZ_NEXT), BM_CLICK, 0, 0);
        });
        TestDriver::QueueModalStep([](HWND dialog) { SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
        INT_PTR result = modal.DoModal();
        if (c.message) {
            // 2 is IDCANCEL, reached through the second queued step, so a refused Next never
            // closes the page by itself.
            EXPECT_EQ(result, 2);
            ASSERT_EQ(TestDriver::MessageBoxes().size(), boxes + 1);
            EXPECT_EQ(LastMessage(), std::u16string(c.message));
        } else {
            // 1 is IDOK: Next ended the page and no box was shown.
            EXPECT_EQ(result, 1);
            EXPECT_EQ(TestDriver::MessageBoxes().size(), boxes);
            EXPECT_EQ(std::u16string(modal.m_taskName), u"Docs");
        }
        // The driver is reset between cases, and a handler that answers IDOK to every message box
        // is installed again for the next case.
        TestDriver::Reset();
        TestDriver::SetMessageBoxHandler([](const platform::ui::MessageBoxRecord&) { return IDOK; });
    }
}

// Dragging a tree item onto the list adds it; dropped anywhere else, nothing happens.
TEST_F(SourcesPageTest, DraggingFromTheTreeToTheListAddsTheItem)
{
    Make("Drag/me.txt");
    Open();
    HTREEITEM item = page.FindTreeItem({u"File system", u"SYS (F:)", u"Drag", u"me.txt"});
    ASSERT_NE(item, nullptr);
    page.m_tree.EnsureVisible(item);
    TestDriver::PumpUntilIdle();
    CRect rect;
    ASSERT_TRUE(page.m_tree.GetItemRect(item, &rect, TRUE));
    // The press goes two pixels inside the right end of the item's text rectangle, so it lands on
    // the label and not on the indent.
    POINT from = TestDriver::ScreenPoint(page.m_tree.m_hWnd, POINT{rect.right - 2, rect.CenterPoint().y});
    CRect list;
    page.m_list.GetClientRect(&list);
    // The drop points are the centre of the list and a spot near the corner of the task-name box,
    // both in screen coordinates.
    POINT onList = TestDriver::ScreenPoint(page.m_list.m_hWnd, list.CenterPoint());
    POINT onName = TestDriver::ScreenPoint(TestDriver::ChildById(page.m_hWnd, IDC_TASK_NAME), POINT{5, 5});

    // The tree takes the press and sees the first move; the page has the mouse from then on.
    // Each press a little apart from the last, or the fixed clock would make it a double click.
    auto drag = [&](POINT to) {
        from.x -= 8;
        TestDriver::Press(WM_LBUTTONDOWN, from);
        // A 10-pixel move after the press is what starts the drag, and it is after this move that
        // the page must own the capture.
        TestDriver::MoveMouse(POINT{from.x + 10, from.y + 10});
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(GetCapture(), page.m_hWnd);
        TestDriver::MoveMouse(to);
        TestDriver::PumpUntilIdle();
        // The cursor is a hand over the list and the "no" cursor anywhere else; the cases are told
        // apart by the x coordinate of the list's centre.
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, to.x == onList.x ? IDC_HAND : IDC_NO));
        TestDriver::Release(WM_LBUTTONDOWN, to);
        TestDriver::PumpUntilIdle();
    };
    drag(onName);
    // A drop on the name box adds nothing, and it still releases the capture.
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(GetCapture(), nullptr);

    drag(onList);
    ASSERT_EQ(items.size(), 1u);
    // The drop uses the same add path as the button, so the file gets its name as its archive
    // name.
    EXPECT_EQ(std::u16string(items[0].DstFolderName), u"me.txt");
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(SourcesPageTest, TheListShowsTheItemsItIsGivenNewestOnTop)
{
    items.emplace_back(u"F:\\Docs\\", SourceFolder, u"Docs");
    items.emplace_back(u"F:\\a.txt", SourceFile, u"a.txt");
    items.emplace_back(SourceAllContacts);
    items.emplace_back(u"HKEY_CURRENT_USER\\Software\\X", u"X");
    items.emplace_back(u"Ann", u"", u"Lee", SourceContact);
    Open();
    auto rows = TestDriver::ListViewRows(page.m_list.m_hWnd);
    // Rows come out in reverse order of the vector, newest first; a registry key's second column
    // gains ".reg", and a contact with an empty middle name shows as "Ann Lee" with a single
    // space.
    const std::vector<std::vector<std::u16string>> expected = {
        {u"Ann Lee", u"Ann Lee"},
        {u"HKEY_CURRENT_USER\\Software\\X", u"X.reg"},
        {u"All outlook contacts", u"Outlook contacts"},
        {u"F:\\a.txt", u"a.txt"},
        {u"F:\\Docs\\", u"Docs"},
    };
    EXPECT_EQ(rows, expected);
}

} // namespace

namespace {

// Page 1 as the user sees it: at its template size, and enlarged with a folder open and a row of
// each kind.
TEST_F(SourcesPageTest, Pictures)
{
    Make("Work/Letters/2025.doc");
    Make("Work/Photos/cat.jpg");
    Make("Work/notes.txt");
    Make("Work/budget.xls");
    items.emplace_back(u"F:\\Work\\Letters\\", SourceFolder, u"Letters");
    items.emplace_back(u"F:\\Work\\notes.txt", SourceFile, u"notes.txt");
    items.emplace_back(SourceAllContacts);
    items.emplace_back(u"Ann", u"", u"Lee", SourceContact);
    items.emplace_back(u"HKEY_CURRENT_USER\\Software\\ACD Systems\\ACDSee", u"ACDSee Settings");
    // The task name is set before Open, so the page shows it in its name box.
    page.m_taskName = u"Work documents";
    Open();
    // The first picture is taken at the size the dialog template gives, before any resize.
    wizardtest::SaveSnapshot(page.m_hWnd, "page1-template");

    CRect window;
    page.GetWindowRect(&window);
    // Grows the window by 200 by 100 pixels, keeping its position and z order, so the enlarged
    // picture shows how the controls follow the new size.
    page.SetWindowPos(nullptr, 0, 0, window.Width() + 200, window.Height() + 100, SWP_NOMOVE | SWP_NOZORDER);
    HTREEITEM work = page.FindTreeItem({u"File system", u"SYS (F:)", u"Work"});
    ASSERT_NE(work, nullptr);
    page.m_tree.Expand(work, TVE_EXPAND);
    page.m_tree.SelectItem(page.FindTreeItem({u"File system", u"SYS (F:)", u"Work", u"notes.txt"}));
    page.m_tree.EnsureVisible(page.FindTreeItem({u"File system", u"SYS (F:)", u"Work", u"budget.xls"}));
    // Selects the second row so the picture shows a list selection alongside the tree's.
    page.m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    wizardtest::SaveSnapshot(page.m_hWnd, "page1-enlarged");
}

// Adds a helper that finds where the documents folder lives inside the scratch folder standing for
// C:.
class PromtFilesTest : public SourcesPageTest {
protected:
    std::filesystem::path Personal()
    {
        WCHAR path[MAX_PATH] = {};
        SHGetSpecialFolderPathW(nullptr, path, CSIDL_PERSONAL, TRUE);
        // Skips the three-character "X:\" prefix and turns backslashes into slashes, so
        // "X:\A\Docs" maps to DriveCFolder()/"A/Docs".
        std::u16string rest(path + 3);
        std::replace(rest.begin(), rest.end(), u'\\', u'/');
        return platform::DriveCFolder() / std::filesystem::path(rest);
    }
};

TEST_F(PromtFilesTest, AutoFindAddsTheDictionariesAndTemplatesOfMyDocuments)
{
    CPromtFilesSelectDlg dialog;
    // None there: the message.
    TestDriver::QueueModalStep([](HWND d) {
        SendMessageW(GetDlgItem(d, IDC_PROMT_AUTO_FIND), BM_CLICK, 0, 0);
        // At this point auto-find has found nothing, so Add shows a warning and the dialog stays
        // open.
        SendMessageW(GetDlgItem(d, IDC_PROMT_ADD), BM_CLICK, 0, 0); // nothing listed: a message, stays open
        SendMessageW(d, WM_COMMAND, IDOK, 0);                       // Enter: ignored
        SendMessageW(GetDlgItem(d, IDCANCEL), BM_CLICK, 0, 0);
    });
    // The box count from this first run is exact, two, so neither the Enter nor the Cancel
    // produces a box.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    auto boxes = TestDriver::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, u"No *.ADC or *.ADT files were found in \"My Documents\" folder.");
    EXPECT_EQ(boxes[0].caption, u"Information");
    EXPECT_EQ(boxes[1].text, u"No files selected, please add files before finish");
    EXPECT_EQ(boxes[1].caption, u"Warning");

    auto personal = Personal();
    std::filesystem::create_directories(personal);
    // Matching ignores case: general.adc and letters.ADT are both found, while readme.txt is not.
    testsupport::WriteFile(personal / "general.adc", "d");
    testsupport::WriteFile(personal / "letters.ADT", "t");
    testsupport::WriteFile(personal / "readme.txt", "r");
    TestDriver::QueueModalStep([](HWND d) {
        SendMessageW(GetDlgItem(d, IDC_PROMT_AUTO_FIND), BM_CLICK, 0, 0);
        // Finding a second time lists nothing new, so the result below still has just two entries.
        SendMessageW(GetDlgItem(d, IDC_PROMT_AUTO_FIND), BM_CLICK, 0, 0); // again: already listed, nothing new
        wizardtest::SaveSnapshot(d, "promt-files");
        SendMessageW(GetDlgItem(d, IDC_PROMT_ADD), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The result pairs each full path with its file name.
    ASSERT_EQ(dialog.m_result.size(), 2u);
    WCHAR folder[MAX_PATH] = {};
    SHGetSpecialFolderPathW(nullptr, folder, CSIDL_PERSONAL, FALSE);
    // Exactly one backslash between the folder and the name.
    EXPECT_EQ(std::u16string(dialog.m_result[0].first), std::u16string(folder) + u"\\general.adc");
    EXPECT_EQ(std::u16string(dialog.m_result[0].second), u"general.adc");
    EXPECT_EQ(std::u16string(dialog.m_result[1].first), std::u16string(folder) + u"\\letters.ADT");
}

TEST_F(PromtFilesTest, AFileIsListedOnceByNameAndOnlyWhenItExists)
{
    Make("a/dict.adc");
    Make("b/DICT.adc");
    CPromtFilesSelectDlg dialog;
    TestDriver::QueueModalStep([&](HWND) {
        EXPECT_TRUE(dialog.AddFile(u"F:\\a\\dict.adc"));
        // The name matches an already listed file, ignoring case, so a copy from another folder is
        // refused.
        EXPECT_FALSE(dialog.AddFile(u"F:\\b\\DICT.adc")); // the same name from elsewhere
        EXPECT_FALSE(dialog.AddFile(u"F:\\missing.adc"));
        EXPECT_EQ(dialog.m_list.GetItemCount(), 1);
        // The second column shows the file's folder with its trailing backslash.
        EXPECT_EQ(std::u16string(dialog.m_list.GetItemText(0, 1)), u"F:\\a\\");
        SendMessageW(GetDlgItem(dialog.m_hWnd, IDC_PROMT_ADD), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(dialog.m_result.size(), 1u);
    EXPECT_EQ(std::u16string(dialog.m_result[0].first), u"F:\\a\\dict.adc");
}

// Only "Add" takes the listed files: Enter, wherever the focus is, leaves the dialog open.
TEST_F(PromtFilesTest, EnterLeavesTheDialogOpen)
{
    Make("a/dict.adc");
    CPromtFilesSelectDlg dialog;
    bool openAfterEnter = false;
    TestDriver::QueueModalStep([&](HWND d) {
        ASSERT_TRUE(dialog.AddFile(u"F:\\a\\dict.adc"));
        ::SetFocus(GetDlgItem(d, IDC_PROMT_LIST));
        TestDriver::PressKey(VK_RETURN);
    });
    TestDriver::QueueModalStep([&](HWND d) {
        // The second step only runs once Enter has been handled; the dialog must still be visible
        // at that point.
        openAfterEnter = IsWindowVisible(d);
        SendMessageW(GetDlgItem(d, IDCANCEL), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(openAfterEnter);
    EXPECT_TRUE(dialog.m_result.empty());
    // Enter ends nothing and shows no box at all.
    EXPECT_TRUE(TestDriver::MessageBoxes().empty());
}

// The Promt entry of the tree adds the chosen files as file items, skipping ones already there.
TEST_F(PromtFilesTest, ChosenFilesBecomeFileItems)
{
    auto personal = Personal();
    std::filesystem::create_directories(personal);
    testsupport::WriteFile(personal / "general.adc", "d");
    Open();
    // The dialog is run twice with the same file; the second time that file is already an item, so
    // it is skipped and the vector still holds one.
    for (int round = 0; round < 2; ++round) {
        TestDriver::QueueModalStep([](HWND d) {
            SendMessageW(GetDlgItem(d, IDC_PROMT_AUTO_FIND), BM_CLICK, 0, 0);
            SendMessageW(GetDlgItem(d, IDC_PROMT_ADD), BM_CLICK, 0, 0);
        });
        Select({u"Program settings", u"Promt dictionaries and topic templates"});
        Add();
    }
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, SourceFile);
    EXPECT_EQ(std::u16string(items[0].DstFolderName), u"general.adc");
    // The task name comes from this preset rather than from the added file's name.
    EXPECT_EQ(TaskNameText(), u"Promt user data");
}

} // namespace

namespace {

// However the page ends, what was typed goes back into its members, and the standalone page keeps
// its rectangle under "NewTaskWizard"; a page hosted as a tab sends Cancel to the dialog around it.
TEST_F(SourcesPageTest, PageConventions)
{
    CBackupWizMainDlg modal;
    modal.SetSourceItems(&items);
    // Types a name, ticks the desktop-icon box and cancels; even on Cancel, both values have to be
    // read back into the page's members.
    TestDriver::QueueModalStep([](HWND dialog) {
        SetDlgItemTextW(dialog, IDC_TASK_NAME, u"Typed");
        SendMessageW(GetDlgItem(dialog, IDC_DESKTOP_ICON), BM_CLICK, 0, 0);
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(modal.DoModal(), 2);
    EXPECT_EQ(std::u16string(modal.TaskName()), u"Typed");
    EXPECT_TRUE(modal.DesktopIcon());
    // -1 is returned only when no Width was stored, so any other value shows the page saved its
    // size on closing.
    EXPECT_NE(static_cast<int>(platform::GetProfileIntW(u"Windows\\NewTaskWizard", u"Width", -1)), -1);

    // As a tab: a child of a page host inside a dialog; Cancel reaches the dialog.
    struct Host : CWnd {
        // Counts only IDCANCEL commands, letting every message go on to the default handling.
        int cancels = 0;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL)
                ++cancels;
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } outer;
    CWnd tabs;
    ASSERT_TRUE(outer.CreateEx(0, nullptr, u"Task properties", WS_POPUP | WS_VISIBLE, 0, 0, 900, 400, nullptr, nullptr));
    ASSERT_TRUE(tabs.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, 0, 0, 900, 400, outer.m_hWnd, nullptr));
    CBackupWizMainDlg tab;
    // Turns off standalone behaviour, so Cancel is passed up to the enclosing dialog instead of
    // ending the page.
    tab.m_bStandalone = false;
    tab.SetSourceItems(&items);
    ASSERT_TRUE(tab.Create(IDD_BACKUP_WIZ_MAIN, &tabs));
    // The properties dialog hosts the page on a child template; the page's own is made a child here.
    tab.ModifyStyle(WS_POPUP | WS_CAPTION | WS_THICKFRAME, WS_CHILD);
    ::SetParent(tab.m_hWnd, tabs.m_hWnd);
    // Cancel is sent to the page itself; pumping lets it reach the outer window, which must see
    // exactly one.
    tab.SendMessage(WM_COMMAND, IDCANCEL, 0);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(outer.cancels, 1);
    // Cancelling the hosted page leaves its window alive, unlike the standalone page.
    EXPECT_TRUE(IsWindow(tab.m_hWnd));
    tab.DestroyWindow();
    tabs.DestroyWindow();
    outer.DestroyWindow();
}

} // namespace

namespace {

// Contacts list under their root when it opens; the one at index 1024 is a contact like the
// others, never taken for the first preset (whose tree data is 2048 = 1024 + 1024).
TEST_F(SourcesPageTest, ContactsListLazilyAndAnyOfThemCanBeAdded)
{
    // Writes a book of 1030 contacts numbered 1 to 1030 with next-id 1031, enough that index 1024
    // exists.
    std::string book = "contacts-book 1\nnext-id 1031\n";
    for (int i = 0; i < 1030; ++i)
        book += "contact " + std::to_string(i + 1) + "\nFirstName=Person" + std::to_string(i) + "\nLastName=Test\nend\n";
    testsupport::WriteFile(testsupport::Prefix() / "contacts.book", book);
    // COM is initialized before the page opens and released only at the end of the test.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    Open();
    HTREEITEM root = page.FindTreeItem({u"Outlook contacts"});
    page.m_tree.Expand(root, TVE_EXPAND);
    std::vector<HTREEITEM> contacts;
    for (HTREEITEM child = page.m_tree.GetChildItem(root); child; child = page.m_tree.GetNextSiblingItem(child))
        contacts.push_back(child);
    ASSERT_EQ(contacts.size(), 1030u);
    // Index 0, the tree-data boundary 1024, and the last contact, 1029, are each added; each must
    // come back as a contact with its own first name.
    for (int index : {0, 1024, 1029}) {
        SCOPED_TRACE(index);
        page.m_tree.SelectItem(contacts[index]);
        Add();
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items.back().kind, SourceContact);
        EXPECT_EQ(std::u16string(items.back().FirstName()), u"Person" + platform::ToUtf16(std::to_string(index)));
        EXPECT_EQ(std::u16string(page.m_list.GetItemText(0, 0)), std::u16string(page.m_tree.GetItemText(contacts[index])));
    }
    EXPECT_EQ(items.size(), 3u);
    // The first contact named the task.
    EXPECT_EQ(TaskNameText(), std::u16string(page.m_tree.GetItemText(contacts[0])));
    // The page is destroyed here, before CoUninitialize, so its window does not outlive COM;
    // TearDown then finds no window left to destroy.
    page.DestroyWindow();
    CoUninitialize();
}

} // namespace
