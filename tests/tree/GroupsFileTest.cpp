/*
 * Tests saving and loading the task groups file. Trees are built in memory or written by hand as
 * XML sections, then SaveGroups and LoadGroups run and the result is compared through Layout
 * strings. In those strings, "A{T1,T3} B{} T2" means group A holding T1 and T3, an empty group B,
 * and T2 at the root, in that order. The tests cover the round trip, a missing or unreadable file,
 * malformed entries, tasks sharing an OID, and tasks deleted before a save.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/BackupTasksList.h"
#include "engine/XmlPropertyBag.h"
#include "logsink/LogSink.h"
#include "platform/base/Utf.h"
#include "shell/taskview/GroupsFile.h"
#include "shell/taskview/MemoryTaskTree.h"
#include "shell/taskview/TaskTreeItems.h"
#include "tests/support/TestSupport.h"
#include "tests/tree/TreeTestSupport.h"

using treetest::AddTask;
using treetest::Layout;
using treetest::WriteGroupsFile;

namespace {

class GroupsFile : public treetest::TaskListTest {};

// Every section of the saved file with its keys and values, as text.
std::map<std::string, std::map<std::string, std::string>> SavedSections()
{
    XmlPropertyBag bag;
    WCHAR path[MAX_PATH];
    // The path comes from GetGroupsFilePath. Values pass through ValueToText so they compare as
    // strings: an ItemsCount of 3 becomes "3". A failed load is recorded and the map is left
    // empty.
    GetGroupsFilePath(path);
    EXPECT_TRUE(bag.LoadFromFile(path));
    std::map<std::string, std::map<std::string, std::string>> out;
    for (const auto& [name, section] : bag.Sections())
        for (const auto& [key, value] : section.keys)
            out[platform::ToUtf8(name.GetString())][platform::ToUtf8(key.GetString())] =
                platform::ToUtf8(ValueToText(value).GetString());
    return out;
}

std::string LoadedLayout()
{
    // A fresh tree is used on each call, so it shows only what the file on disk gives.
    MemoryTaskTree tree;
    LoadGroups(tree);
    return Layout(tree);
}

} // namespace

TEST_F(GroupsFile, RoundTripWritesTheSectionsAndRebuildsTheSameTree)
{
    int t1 = AddTask(u"T1", 101);
    int t2 = AddTask(u"T2", 202);
    int t3 = AddTask(u"T3", 303);
    MemoryTaskTree tree;
    HTREEITEM a = tree.InsertItem(TVI_ROOT, u"A", ImageGroup, ITEM_GROUP);
    InsertTaskItem(tree, a, t1);
    InsertTaskItem(tree, a, t3);
    tree.InsertItem(TVI_ROOT, u"B", ImageGroup, ITEM_GROUP);
    InsertTaskItem(tree, TVI_ROOT, t2);
    // A holds T1 and T3, B is empty and T2 sits at the root, so Number counts three root items. A
    // group's children are saved as Task0OID, Task1OID and so on, by position.
    ASSERT_TRUE(SaveGroups(tree));

    std::map<std::string, std::map<std::string, std::string>> expected = {
        {"Number", {{"ItemsCount", "3"}}},
        {"Item0", {{"Type", "Group"}, {"Name", "A"}, {"ItemsCount", "2"}, {"Task0OID", "101"}, {"Task1OID", "303"}}},
        {"Item1", {{"Type", "Group"}, {"Name", "B"}, {"ItemsCount", "0"}}},
        {"Item2", {{"Type", "Task"}, {"TaskOID", "202"}}},
    };
    EXPECT_EQ(SavedSections(), expected);
    std::string text = testsupport::ReadFile(treetest::GroupsFileHost());
    EXPECT_NE(text.find("<GroupsData>"), std::string::npos) << text;

    MemoryTaskTree loaded;
    LoadGroups(loaded);
    EXPECT_EQ(Layout(loaded), "A{T1,T3} B{} T2");
    HTREEITEM group = loaded.GetChildItem(TVI_ROOT);
    // The loaded groups come back expanded and carry the group image.
    EXPECT_TRUE(loaded.IsExpanded(group));
    EXPECT_EQ(loaded.GetItemImage(group), ImageGroup);
    // Each task comes back with its line under it.
    HTREEITEM task = loaded.GetChildItem(group);
    EXPECT_EQ(loaded.GetItemData(loaded.GetChildItem(task)), ITEM_SUBITEM);
}

TEST_F(GroupsFile, WithoutAReadableFileEveryTaskStandsAtTheRootInSlotOrder)
{
    AddTask(u"T1", 1);
    int gone = AddTask(u"Gone", 2);
    AddTask(u"T3", 3);
    // The deleted slot is skipped. With no file at all, the load falls back to every task at the
    // root and writes no log line.
    theTasksList.DeleteTask(gone);
    shell::LogCapture log;
    EXPECT_EQ(LoadedLayout(), "T1 T3");
    EXPECT_TRUE(log.Lines().empty()) << platform::ToUtf8(log.Text());

    // Saved and loaded again, the tree looks the same.
    MemoryTaskTree flat;
    RebuildFlatTree(flat);
    ASSERT_TRUE(SaveGroups(flat));
    EXPECT_EQ(LoadedLayout(), "T1 T3");
}

TEST_F(GroupsFile, AnUnreadableFileIsKeptAsideBeforeAnySaveCanReplaceIt)
{
    AddTask(u"T1", 1);
    AddTask(u"T2", 2);
    auto host = treetest::GroupsFileHost();
    std::filesystem::create_directories(host.parent_path());
    // The file is cut off mid-element, so it cannot be parsed.
    testsupport::WriteFile(host, "<GroupsData><Item0 Type=\"Group\"");
    shell::LogCapture log;
    MemoryTaskTree tree;
    LoadGroups(tree);
    EXPECT_EQ(Layout(tree), "T1 T2");
    WCHAR path[MAX_PATH];
    GetGroupsFilePath(path);
    std::u16string kept = std::u16string(path) + u".bad";
    // One warning names the .bad copy. The tree falls back to the flat layout, and the copy's
    // bytes match the broken file.
    EXPECT_EQ(log.Lines(), std::vector<std::u16string>{u"Warning: the groups file could not be read and was kept as " + kept});
    EXPECT_EQ(testsupport::ReadFile(host.string() + ".bad"), "<GroupsData><Item0 Type=\"Group\"");

    ASSERT_TRUE(SaveGroups(tree));
    EXPECT_EQ(LoadedLayout(), "T1 T2");
    // The later save leaves the .bad copy untouched.
    EXPECT_EQ(testsupport::ReadFile(host.string() + ".bad"), "<GroupsData><Item0 Type=\"Group\"");
}

TEST_F(GroupsFile, ToleratesWhatItCannotUseAndStillShowsEveryTaskOnce)
{
    // The tasks have OIDs 11, 22 and 33, added as T1 to T3. Items the loader cannot use are
    // skipped, and tasks not placed by the file follow at the root in slot order. In "unknown
    // type", Item0 is skipped and Item1 places T2, then T1 and T3 follow, giving "T2 T1 T3".
    struct Case {
        const char* name;
        std::string sections;
        std::string layout;
    } cases[] = {
        {"the usual file", R"(<Number ItemsCount="2"/><Item0 Type="Group" Name="A" ItemsCount="2" Task0OID="11" Task1OID="33"/><Item1 Type="Task" TaskOID="22"/>)",
         "A{T1,T3} T2"},
        {"unknown type", R"(<Number ItemsCount="2"/><Item0 Type="Folder" Name="X"/><Item1 Type="Task" TaskOID="22"/>)", "T2 T1 T3"},
        {"type compared exactly", R"(<Number ItemsCount="1"/><Item0 Type="group" Name="A" ItemsCount="1" Task0OID="11"/>)", "T1 T2 T3"},
        {"no type", R"(<Number ItemsCount="1"/><Item0 Name="A" ItemsCount="1" Task0OID="11"/>)", "T1 T2 T3"},
        {"task without TaskOID", R"(<Number ItemsCount="2"/><Item0 Type="Task"/><Item1 Type="Task" TaskOID="33"/>)", "T3 T1 T2"},
        {"unknown OID", R"(<Number ItemsCount="2"/><Item0 Type="Group" Name="A" ItemsCount="2" Task0OID="99" Task1OID="22"/><Item1 Type="Task" TaskOID="77"/>)",
         "A{T2} T1 T3"},
        {"gaps among children", R"(<Number ItemsCount="1"/><Item0 Type="Group" Name="A" ItemsCount="3" Task0OID="33" Task2OID="11"/>)", "A{T3,T1} T2"},
        {"child past the group's count", R"(<Number ItemsCount="1"/><Item0 Type="Group" Name="A" ItemsCount="1" Task0OID="11" Task1OID="22"/>)",
         "A{T1} T2 T3"},
        {"child number spelled otherwise", R"(<Number ItemsCount="1"/><Item0 Type="Group" Name="A" ItemsCount="3" Task01OID="11" Task-1OID="22" Task2.0OID="33"/>)",
         "A{} T1 T2 T3"},
        {"gaps among root items", R"(<Number ItemsCount="4"/><Item1 Type="Task" TaskOID="33"/><Item3 Type="Group" Name="B"/>)", "T3 B{} T1 T2"},
        {"root item past the count", R"(<Number ItemsCount="1"/><Item0 Type="Task" TaskOID="33"/><Item1 Type="Task" TaskOID="11"/>)", "T3 T1 T2"},
        {"no count", R"(<Item0 Type="Task" TaskOID="33"/>)", "T1 T2 T3"},
        {"negative count", R"(<Number ItemsCount="-5"/><Item0 Type="Task" TaskOID="33"/>)", "T1 T2 T3"},
        {"huge counts", R"(<Number ItemsCount="2147483647"/><Item0 Type="Group" Name="A" ItemsCount="99999999999" Task16382OID="22" Task16383OID="11"/>)",
         "A{T2} T1 T3"},
        {"numbers read as the C runtime does", R"(<Number ItemsCount=" 2xyz"/><Item0 Type="Task" TaskOID="  33 apples"/><Item1 Type="Task" TaskOID="+11"/>)",
         "T3 T1 T2"},
        {"a task placed twice shows once", R"(<Number ItemsCount="2"/><Item0 Type="Group" Name="A" ItemsCount="2" Task0OID="22" Task1OID="22"/><Item1 Type="Task" TaskOID="22"/>)",
         "A{T2} T1 T3"},
        {"group without a name", R"(<Number ItemsCount="1"/><Item0 Type="Group" ItemsCount="1" Task0OID="11"/>)", "{T1} T2 T3"},
    };
    AddTask(u"T1", 11);
    AddTask(u"T2", 22);
    AddTask(u"T3", 33);
    for (const Case& c : cases) {
        // Each case rewrites the file before loading, and every case shares the same three tasks.
        WriteGroupsFile(c.sections);
        EXPECT_EQ(LoadedLayout(), c.layout) << c.name;
    }
}

TEST_F(GroupsFile, TasksSharingAnOIDArePlacedOneAfterTheOther)
{
    AddTask(u"First", 7);
    AddTask(u"Other", 8);
    // First and Second share OID 7. Each 7 in the file takes the next unplaced task with that OID
    // in slot order, so a third 7 places nothing. An unplaced Second follows Other, because
    // Second's slot comes later.
    AddTask(u"Second", 7);
    struct Case {
        std::string sections;
        std::string layout;
    } cases[] = {
        {R"(<Number ItemsCount="2"/><Item0 Type="Group" Name="A" ItemsCount="1" Task0OID="7"/><Item1 Type="Task" TaskOID="7"/>)", "A{First} Second Other"},
        {R"(<Number ItemsCount="1"/><Item0 Type="Group" Name="A" ItemsCount="3" Task0OID="7" Task1OID="7" Task2OID="7"/>)", "A{First,Second} Other"},
        {R"(<Number ItemsCount="1"/><Item0 Type="Group" Name="A" ItemsCount="1" Task0OID="7"/>)", "A{First} Other Second"},
    };
    for (const Case& c : cases) {
        WriteGroupsFile(c.sections);
        EXPECT_EQ(LoadedLayout(), c.layout) << c.sections;
    }
    // Saved and loaded again, both holders keep their places.
    WriteGroupsFile(cases[0].sections);
    MemoryTaskTree tree;
    LoadGroups(tree);
    // The save writes both OID 7 entries, so the reload gives First and Second their places again.
    ASSERT_TRUE(SaveGroups(tree));
    EXPECT_EQ(LoadedLayout(), "A{First} Second Other");
}

TEST_F(GroupsFile, SavingSkipsChildrenWhoseTaskIsGoneButKeepsTheirNumbers)
{
    int t1 = AddTask(u"T1", 11);
    int t2 = AddTask(u"T2", 22);
    int t3 = AddTask(u"T3", 33);
    MemoryTaskTree tree;
    HTREEITEM a = tree.InsertItem(TVI_ROOT, u"A", ImageGroup, ITEM_GROUP);
    InsertTaskItem(tree, a, t1);
    InsertTaskItem(tree, a, t2);
    InsertTaskItem(tree, a, t3);
    InsertTaskItem(tree, TVI_ROOT, t2);
    // T2 is deleted after the tree is built, so both of its tree items point at an empty slot.
    theTasksList.DeleteTask(t2);
    ASSERT_TRUE(SaveGroups(tree));
    auto sections = SavedSections();
    std::map<std::string, std::string> group = {{"Type", "Group"}, {"Name", "A"}, {"ItemsCount", "3"}, {"Task0OID", "11"}, {"Task2OID", "33"}};
    std::map<std::string, std::string> orphan = {{"Type", "Task"}};
    // The group keeps ItemsCount 3 with a gap at Task1OID, so T3 stays at index 2. The root item
    // for T2 is saved as a Task without a TaskOID, and on reload that item places nothing.
    EXPECT_EQ(sections["Item0"], group);
    EXPECT_EQ(sections["Item1"], orphan);
    EXPECT_EQ(LoadedLayout(), "A{T1,T3}");
}
