/*
 * Tests XmlPropertyBag, which keeps named sections of key/value maps, saves each section as one
 * element under a given root with its keys as attributes, and reads every value back as a string.
 * The tests cover ordinal ordering of sections and keys, ValueToInt and ValueToText conversion,
 * reads of missing keys, and loads that take any root and replace repeated sections. They also
 * check that failed loads and saves leave the bag and the old file as they were. Files live in a
 * scratch folder and are named to the bag by Z: paths.
 */
#include <gtest/gtest.h>

#include "engine/XmlPropertyBag.h"
#include "platform/base/Utf.h"
#include "tests/support/TestSupport.h"

namespace {

// The host path as the program names it: Z: is the host root.
CString WindowsPath(const std::filesystem::path& host)
{
    CString path = CString(u"Z:") + CString(platform::ToUtf16(host.string()));
    path.Replace(u'/', u'\\');
    return path;
}

struct BagFile {
    std::filesystem::path host;
    CString path;
};

// Returns both the host path, for reading and writing bytes directly, and the Windows name, for
// handing to the bag.
BagFile ScratchFile(const char* name)
{
    auto host = testsupport::ScratchFolder("bag") / name;
    return {host, WindowsPath(host)};
}

} // namespace

TEST(XmlPropertyBag, SectionsAndKeysAreWrittenInOrdinalOrder)
{
    XmlPropertyBag bag;
    bag.EnsureSection(u"Task2")[u"taskName"] = CString(u"two");
    bag.EnsureSection(u"Task10")[u"taskName"] = CString(u"ten");
    XmlKeyMap& main = bag.EnsureSection(u"Main");
    main[u"taskName"] = CString(u"x");
    // A LONG value is written in decimal, and a default XmlValue is written as an empty attribute.
    main[u"TasksCount"] = LONG(2);
    main[u"empty"] = XmlValue();
    main[u"negative"] = LONG(-5);

    auto file = ScratchFile("order.xml");
    ASSERT_TRUE(bag.SaveToFile(u"TasksList", file.path));
    // Main comes before Task10 and Task10 before Task2 because the order compares code units and
    // '1' < '2'; TasksCount comes before empty because capitals sort before lower-case letters.
    EXPECT_EQ(testsupport::ReadFile(file.host),
        "<TasksList><Main TasksCount=\"2\" empty=\"\" negative=\"-5\" taskName=\"x\"/>"
        "<Task10 taskName=\"ten\"/><Task2 taskName=\"two\"/></TasksList>");
}

TEST(XmlPropertyBag, OrdinalOrderComparesCodeUnits)
{
    OrdinalLess less;
    EXPECT_TRUE(less(u"Task10", u"Task2"));
    // 'Z' is 0x5A and 'a' is 0x61, so case plays no part beyond the code unit.
    EXPECT_TRUE(less(u"Zebra", u"apple"));
    // A proper prefix sorts first.
    EXPECT_TRUE(less(u"Task", u"Task0"));
    EXPECT_FALSE(less(u"Task0", u"Task"));
    EXPECT_FALSE(less(u"same", u"same"));
    EXPECT_TRUE(less(u"\u00e9", u"\U0001F600")); // units, not code points: 0x00E9 < 0xD83D
}

TEST(XmlPropertyBag, ValuesComeBackAsStringsThatConvertToTheirNumbers)
{
    XmlPropertyBag bag;
    XmlKeyMap& keys = bag.EnsureSection(u"S");
    keys[u"negative"] = LONG(-5);
    keys[u"text"] = CString(u"a \"quoted\" <value> & more\r\n");
    auto file = ScratchFile("values.xml");
    ASSERT_TRUE(bag.SaveToFile(u"Root", file.path));

    XmlPropertyBag back;
    ASSERT_TRUE(back.LoadFromFile(file.path));
    EXPECT_EQ(back.GetPath(), file.path);
    XmlKeyMap& section = back.GetSection(u"S");
    ASSERT_TRUE(IsString(section[u"negative"]));
    // The LONG written as -5 comes back as the string "-5".
    EXPECT_EQ(std::get<CString>(section[u"negative"]), CString(u"-5"));
    EXPECT_EQ(ValueToInt(section[u"negative"]), -5);
    // Quotes, angle brackets, the ampersand and CR LF all survive escaping on save and unescaping
    // on load.
    EXPECT_EQ(std::get<CString>(section[u"text"]), CString(u"a \"quoted\" <value> & more\r\n"));
}

TEST(XmlPropertyBag, AMissingKeyReadsAsAnEmptyValue)
{
    XmlPropertyBag bag;
    XmlKeyMap& keys = bag.GetSection(u"Main");
    // Indexing inserts the missing key as an empty value, which is why the checks below use
    // another key.
    XmlValue value = keys[u"NotThere"];
    EXPECT_FALSE(IsString(value));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(value));
    EXPECT_EQ(ValueToInt(value), 0);
    EXPECT_EQ(FindString(keys, u"Other"), nullptr);
    EXPECT_EQ(keys.count(u"Other"), 0u);
}

TEST(XmlPropertyBag, TextConvertsLikeTheRuntimesDecimalConversion)
{
    struct Case {
        const char16_t* text;
        LONG value;
    } cases[] = {
        {u"42", 42}, {u"  42abc", 42}, {u"-7", -7}, {u"+3", 3}, {u"abc", 0}, {u"", 0},
        {u"-2147483648", -2147483647 - 1}, {u"99999999999", 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValueToInt(XmlValue(CString(c.text))), c.value) << platform::ToUtf8(c.text);
}

TEST(XmlPropertyBag, LoadingTakesAnyRootAndReplacesRepeatedSections)
{
    auto file = ScratchFile("any-root.xml");
    testsupport::WriteFile(file.host,
        "<Whatever>\n  <A k=\"1\" j=\"2\"/>\n  <B x=\"y\"/>\n  <A k=\"3\"/>\n</Whatever>\n");
    XmlPropertyBag bag;
    bag.EnsureSection(u"Kept")[u"v"] = LONG(1);
    bag.EnsureSection(u"B")[u"old"] = LONG(1);
    ASSERT_TRUE(bag.LoadFromFile(file.path));

    const XmlKeyMap* a = bag.FindSection(u"A");
    ASSERT_NE(a, nullptr);
    // The second A replaces the first A's map whole, so j is gone.
    EXPECT_EQ(a->size(), 1u); // the later element's keys replace the earlier's
    EXPECT_EQ(*FindString(*a, u"k"), CString(u"3"));
    const XmlKeyMap* b = bag.FindSection(u"B");
    ASSERT_NE(b, nullptr);
    // A section read from the file replaces the one already in the bag, while Kept, absent from
    // the file, survives.
    EXPECT_EQ(b->count(u"old"), 0u);
    EXPECT_NE(bag.FindSection(u"Kept"), nullptr);
    EXPECT_EQ(bag.Sections().at(u"A").name, CString(u"A"));
}

TEST(XmlPropertyBag, AFileThatCannotBeLoadedLeavesTheBagAlone)
{
    auto file = ScratchFile("broken.xml");
    // The A element is never closed, so the document does not parse.
    testsupport::WriteFile(file.host, "<Root><A k=\"1\"></Root>");
    XmlPropertyBag bag;
    EXPECT_FALSE(bag.LoadFromFile(file.path));
    EXPECT_FALSE(bag.LoadFromFile(WindowsPath(file.host.parent_path() / "missing.xml")));
    // Neither failed load added anything to the bag.
    EXPECT_TRUE(bag.Sections().empty());
}

TEST(XmlPropertyBag, ASaveThatCannotWriteEveryNameFailsAndKeepsTheOldFile)
{
    auto file = ScratchFile("keep.xml");
    testsupport::WriteFile(file.host, "<Root><Old k=\"1\"/></Root>");
    {
        XmlPropertyBag bag;
        // A space cannot appear in an attribute name.
        bag.EnsureSection(u"S")[u"bad key"] = LONG(1);
        EXPECT_FALSE(bag.SaveToFile(u"Root", file.path));
    }
    {
        XmlPropertyBag bag;
        bag.GetSection(u"NoOwnName")[u"k"] = LONG(1); // a section nobody named cannot be an element
        EXPECT_FALSE(bag.SaveToFile(u"Root", file.path));
    }
    // Nor can a space appear in a root element name.
    EXPECT_FALSE(XmlPropertyBag().SaveToFile(u"bad root", file.path));
    // All three saves failed and the old content is still there.
    EXPECT_EQ(testsupport::ReadFile(file.host), "<Root><Old k=\"1\"/></Root>");
}

// Keys read from a file and keys written afterwards are one set: looked up, changed, counted and
// walked in ordinal order alike, and a looked-up value stays where it is while others are read.
TEST(XmlPropertyBag, ReadAndWrittenKeysAreOneOrderedSet)
{
    auto file = ScratchFile("mixed.xml");
    // Keys arrive out of order and a holds an escaped value.
    testsupport::WriteFile(file.host, "<R><S b=\"2\" Task10=\"ten\" d=\"4\" a=\"&lt;1&gt;\" Task2=\"two\"/></R>");
    XmlPropertyBag bag;
    ASSERT_TRUE(bag.LoadFromFile(file.path));
    XmlKeyMap& keys = bag.GetSection(u"S");
    EXPECT_EQ(keys.size(), 5u);
    // This pointer is held across the following lookups to check that they do not move the stored
    // value.
    const CString* a = FindString(keys, u"a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(*a, CString(u"<1>"));
    for (const WCHAR* other : {u"b", u"d", u"Task2", u"Task10", u"missing"})
        FindString(keys, other);
    EXPECT_EQ(*a, CString(u"<1>")) << "a value keeps its place while other keys are looked up";
    EXPECT_EQ(FindString(keys, u"missing"), nullptr);
    EXPECT_EQ(keys.size(), 5u);

    // Assigning a LONG replaces the string that was read, without adding a key.
    keys[u"d"] = LONG(40); // replaces the value read
    keys[u"c"] = CString(u"3");
    keys[u"Task1"] = LONG(1);
    std::vector<std::pair<std::string, std::string>> walked;
    for (const auto& [name, value] : keys)
        walked.emplace_back(platform::ToUtf8(name.Text()), platform::ToUtf8(ValueToText(value).Text()));
    // The walk merges the read and written keys in ordinal order: Task1 < Task10 < Task2 < a ...
    // d.
    EXPECT_EQ(walked, (std::vector<std::pair<std::string, std::string>>{{"Task1", "1"}, {"Task10", "ten"},
                          {"Task2", "two"}, {"a", "<1>"}, {"b", "2"}, {"c", "3"}, {"d", "40"}}));
    EXPECT_EQ(keys.size(), 7u);

    ASSERT_TRUE(bag.SaveToFile(u"R", file.path));
    EXPECT_EQ(testsupport::ReadFile(file.host),
        "<R><S Task1=\"1\" Task10=\"ten\" Task2=\"two\" a=\"&lt;1>\" b=\"2\" c=\"3\" d=\"40\"/></R>");
    XmlPropertyBag again;
    ASSERT_TRUE(again.LoadFromFile(file.path));
    const XmlKeyMap* reread = again.FindSection(u"S");
    ASSERT_NE(reread, nullptr);
    // A copy of the map is independent of the bag and sees all seven keys.
    XmlKeyMap copy = *reread;
    EXPECT_EQ(copy.size(), 7u);
    EXPECT_EQ(std::get<CString>(copy[u"d"]), CString(u"40"));
}
