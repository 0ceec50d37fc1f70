/*
 * Builds one review list of five entries and checks IsRestoreSelected against a table of backup
 * paths, each with an optional target and the expected answer; a failing case prints its backup
 * path.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/RestoreItems.h"

namespace {

RestoreFileEntry Entry(const char16_t* target, const char16_t* backup, int selected)
{
    RestoreFileEntry entry;
    entry.targetPath = target;
    entry.backupPath = backup;
    entry.selected = selected;
    return entry;
}

// The first entry with the backup path (and the target, when one is asked for) decides; a file
// the review never listed may be restored.
TEST(RestoreSelection, FirstMatchingEntryDecides)
{
    // The a.txt backup path appears twice with different targets and opposite flags, and so does
    // Ann.vcf, so the cases can tell whether the target takes part in the match.
    std::vector<RestoreFileEntry> list = {
        Entry(u"C:\\a.txt", u"D:\\b.zip:Data\\a.txt", 0),
        Entry(u"C:\\other\\a.txt", u"D:\\b.zip:Data\\a.txt", 1),
        Entry(u"", u"D:\\b.zip:Data\\new.txt", 1),
        Entry(u"Contacts: all", u"Ann.vcf", 0),
        Entry(u"Contact: Bob", u"Ann.vcf", 1),
    };
    RestoreSelection selection(list);
    struct Case {
        const char16_t* backup;
        const char16_t* target;
        bool selected;
    } cases[] = {
        {u"D:\\b.zip:Data\\a.txt", nullptr, false},
        {u"D:\\b.zip:Data\\a.txt", u"C:\\a.txt", false},
        {u"D:\\b.zip:Data\\a.txt", u"C:\\other\\a.txt", true},
        {u"D:\\b.zip:Data\\a.txt", u"C:\\elsewhere.txt", true},
        {u"D:\\b.zip:Data\\A.TXT", nullptr, true},
        {u"D:\\b.zip:Data\\new.txt", nullptr, true},
        {u"D:\\b.zip:Data\\unlisted.txt", nullptr, true},
        {u"Ann.vcf", u"Contacts: all", false},
        {u"Ann.vcf", u"Contact: Bob", true},
        {u"", nullptr, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRestoreSelected(selection, c.backup, c.target), c.selected)
            << std::string(c.backup, c.backup + std::char_traits<char16_t>::length(c.backup));
}

} // namespace
