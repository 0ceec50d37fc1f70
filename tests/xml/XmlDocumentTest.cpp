/*
 * Tests XmlDocument and the element and attribute handles it hands out. Documents are built and
 * saved as raw UTF-8 in insertion order, awkward values round-trip, and invalid names are refused
 * with ERROR_INVALID_NAME. Files with UTF-8 and UTF-16 byte order marks load, documents that are
 * not well formed are rejected with ERROR_INVALID_DATA, saves replace the target whole or leave it
 * alone, and elements can be removed while being iterated. Files are named by Windows-style Z:
 * paths that WindowsPath builds from scratch folders; Utf16Le and Utf16Be encode text by hand.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "platform/xml/XmlDocument.h"
#include "tests/support/TestSupport.h"

using platform::XmlAttribute;
using platform::XmlDocument;
using platform::XmlElement;

namespace {

// The host path as the program names it: Z: is the host root.
std::u16string WindowsPath(const std::filesystem::path& host)
{
    // For example, /tmp/x/out.xml becomes Z:\tmp\x\out.xml.
    std::u16string path = u"Z:" + platform::ToUtf16(host.string());
    for (auto& c : path)
        if (c == u'/')
            c = u'\\';
    return path;
}

std::string Utf16Le(std::u16string_view text, bool bom)
{
    // Each UTF-16 unit goes out low byte first, and a surrogate pair goes out as two units; the FF
    // FE mark is optional.
    std::string bytes = bom ? std::string("\xFF\xFE", 2) : std::string();
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

std::string Utf16Be(std::u16string_view text)
{
    // Big-endian text is always written with its FE FF mark.
    std::string bytes("\xFE\xFF", 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c >> 8));
        bytes.push_back(static_cast<char>(c & 0xFF));
    }
    return bytes;
}

std::vector<std::u16string> Names(const std::vector<XmlElement>& elements)
{
    std::vector<std::u16string> names;
    for (const auto& e : elements)
        names.push_back(e.Name());
    return names;
}

} // namespace

TEST(XmlDocument, SavesRawUtf8WithoutDeclarationInInsertionOrder)
{
    XmlDocument doc;
    XmlElement root = doc.CreateDocumentElement(u"TasksList");
    XmlElement main = root.AppendElement(u"Main");
    ASSERT_TRUE(main.SetAttribute(u"TasksCount", u"1"));
    XmlElement task = root.AppendElement(u"Task0");
    ASSERT_TRUE(task.SetAttribute(u"taskName", u"Caf\u00e9 \U0001F600"));
    ASSERT_TRUE(task.SetAttribute(u"ExclFilter", u""));
    // é is written as two bytes and the emoji as four, with no declaration; the elements are
    // self-closed, and the attributes appear in the order they were set.
    EXPECT_EQ(doc.SaveBytes(),
        "<TasksList><Main TasksCount=\"1\"/><Task0 taskName=\"Caf\xC3\xA9 \xF0\x9F\x98\x80\" ExclFilter=\"\"/></TasksList>");

    auto folder = testsupport::ScratchFolder("save");
    std::u16string path = WindowsPath(folder / "out.xml");
    ASSERT_TRUE(doc.Save(path.c_str()));
    // The file holds exactly the bytes SaveBytes gives.
    EXPECT_EQ(testsupport::ReadFile(folder / "out.xml"), doc.SaveBytes());
}

TEST(XmlDocument, SetAttributeReplacesTheValueAndKeepsItsPlace)
{
    XmlDocument doc;
    XmlElement root = doc.CreateDocumentElement(u"r");
    root.SetAttribute(u"b", u"1");
    root.SetAttribute(u"a", u"2");
    // Setting b again replaces its value but keeps its first slot, so the order stays b, a.
    root.SetAttribute(u"b", u"3");
    auto attributes = root.Attributes();
    ASSERT_EQ(attributes.size(), 2u);
    EXPECT_EQ(attributes[0].name, u"b");
    EXPECT_EQ(attributes[0].value, u"3");
    EXPECT_EQ(attributes[1].name, u"a");
}

TEST(XmlDocument, ValuesWithMarkupAndControlCharactersSurviveSaveAndLoad)
{
    // Each value tests one kind of escaping: markup characters and quotes, CR/LF/tab that
    // attribute normalisation would otherwise turn into spaces, backslashes, control characters,
    // spaces at the ends, and a character outside the BMP.
    const std::u16string values[] = {
        u"a & b < c > d \"quoted\" 'single'",
        u"line one\r\nline two\ttab",
        u"C:\\Program Files\\x",
        u"\u0001\u001f bell",
        u"  leading and trailing  ",
        u"\u4e2d\u6587 \U0001F4BE",
    };
    XmlDocument doc;
    XmlElement section = doc.CreateDocumentElement(u"root").AppendElement(u"s");
    int n = 0;
    for (const auto& v : values)
        ASSERT_TRUE(section.SetAttribute(u"k" + platform::ToUtf16(std::to_string(n++)), v));

    XmlDocument back;
    ASSERT_TRUE(back.LoadBytes(doc.SaveBytes()));
    auto sections = back.DocumentElement().ChildElements();
    ASSERT_EQ(sections.size(), 1u);
    auto attributes = sections[0].Attributes();
    ASSERT_EQ(attributes.size(), std::size(values));
    for (size_t i = 0; i < attributes.size(); ++i)
        EXPECT_EQ(attributes[i].value, values[i]) << i;
    // Saving what was loaded gives the same bytes, so the escaping is stable.
    EXPECT_EQ(back.SaveBytes(), doc.SaveBytes());
}

TEST(XmlDocument, InvalidNamesAreRefused)
{
    struct Case {
        std::u16string name;
        bool valid;
    } cases[] = {
        {u"Task10", true}, {u"_x", true}, {u"a-b.c", true}, {u"\u00e9t\u00e9", true}, {u"ns:tag", true},
        {u"", false}, {u"1abc", false}, {u"a b", false}, {u"-a", false}, {u"a<b", false}, {u"a=b", false},
        {std::u16string(1, char16_t(0xD800)), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::IsValidXmlName(c.name), c.valid) << platform::ToUtf8(c.name);
        XmlDocument doc;
        XmlElement root = doc.CreateDocumentElement(u"root");
        // A handle converts to false when creation refused the name.
        EXPECT_EQ(static_cast<bool>(root.AppendElement(c.name)), c.valid);
        EXPECT_EQ(root.SetAttribute(c.name, u"v"), c.valid);
        EXPECT_EQ(static_cast<bool>(XmlDocument().CreateDocumentElement(c.name)), c.valid);
        if (!c.valid) {
            // The code checked is the one left by the last refusing call.
            EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
        }
    }
}

TEST(XmlDocument, LoadsUtf8AndUtf16FilesWithAByteOrderMark)
{
    const std::u16string text = u"<Any><Main TasksCount=\"2\"/><Task0 taskName=\"\u00fcber\"/></Any>";
    // Covers plain UTF-8, UTF-8 with a BOM, UTF-16LE, UTF-16BE, and UTF-16LE with a declaration
    // and CRLF.
    const std::string encodings[] = {
        platform::ToUtf8(text),
        "\xEF\xBB\xBF" + platform::ToUtf8(text),
        Utf16Le(text, true),
        Utf16Be(text),
        Utf16Le(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n" + text, true),
    };
    auto folder = testsupport::ScratchFolder("encodings");
    int n = 0;
    for (const auto& bytes : encodings) {
        auto file = folder / ("f" + std::to_string(n++) + ".xml");
        testsupport::WriteFile(file, bytes);
        XmlDocument doc;
        ASSERT_TRUE(doc.Load(WindowsPath(file).c_str())) << n;
        EXPECT_EQ(doc.DocumentElement().Name(), u"Any");
        auto sections = doc.DocumentElement().ChildElements();
        ASSERT_EQ(Names(sections), (std::vector<std::u16string>{u"Main", u"Task0"}));
        ASSERT_EQ(sections[1].Attributes().size(), 1u);
        EXPECT_EQ(sections[1].Attributes()[0].value, u"\u00fcber");
    }
}

TEST(XmlDocument, HandWrittenFilesWithCommentsTextAndNestingGiveOnlyTheElements)
{
    XmlDocument doc;
    // The declaration, comments, loose text, CDATA, a single-quoted value and an attribute list
    // spread over lines all have to parse.
    ASSERT_TRUE(doc.LoadBytes("<?xml version=\"1.0\"?>\n<!-- settings -->\n<Root>\n  <A x=\"1\"\n     y='2'/>\n"
                              "  some text\n  <B><Inner/></B>\n  <![CDATA[data]]>\n</Root>\n"));
    auto sections = doc.DocumentElement().ChildElements();
    // Only element children are listed, and Inner belongs to B, not to the root.
    ASSERT_EQ(Names(sections), (std::vector<std::u16string>{u"A", u"B"}));
    auto attributes = sections[0].Attributes();
    ASSERT_EQ(attributes.size(), 2u);
    EXPECT_EQ(attributes[1].name, u"y");
    EXPECT_EQ(attributes[1].value, u"2");
    EXPECT_EQ(Names(sections[1].ChildElements()), std::vector<std::u16string>{u"Inner"});
}

TEST(XmlDocument, DocumentsThatAreNotWellFormedDoNotLoad)
{
    const std::string cases[] = {
        "",
        "   ",
        "not xml at all",
        "<Root><A></Root>",
        "<Root><A x=\"1></A></Root>",
        "<Root/><Second/>",
        "text before<Root/>",
        "<Root/>text after",
        "<Root",
        std::string("\xFF\xFE<\0R", 4),
        // One attribute named twice in one element, at the root or deep inside.
        "<Root a=\"1\" a=\"2\"/>",
        "<Root><A x=\"1\" y=\"2\"><B k=\"v\"/><C z=\"1\" w=\"\" z=\"3\"/></A></Root>",
    };
    for (const auto& bytes : cases) {
        XmlDocument doc;
        EXPECT_FALSE(doc.LoadBytes(bytes)) << bytes;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
        // A failed load leaves no document element, and the empty handle still answers
        // ChildElements with an empty list.
        EXPECT_FALSE(doc.DocumentElement());
        EXPECT_TRUE(doc.DocumentElement().ChildElements().empty());
    }
}

TEST(XmlDocument, TheSameAttributeNameInDifferentElementsIsWellFormed)
{
    XmlDocument doc;
    // Duplicate attribute names are refused only within one element.
    EXPECT_TRUE(doc.LoadBytes("<Root a=\"0\"><A a=\"1\" b=\"1\"/><B a=\"2\"><C a=\"3\"/></B></Root>"));
    EXPECT_EQ(doc.DocumentElement().ChildElements().size(), 2u);
}

TEST(XmlDocument, LoadingAMissingFileFailsWithFileNotFound)
{
    auto folder = testsupport::ScratchFolder("missing");
    XmlDocument doc;
    // Clearing the code first shows that ERROR_FILE_NOT_FOUND comes from Load.
    SetLastError(0);
    EXPECT_FALSE(doc.Load(WindowsPath(folder / "none.xml").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A folder cannot be loaded; only the failure is checked, not its code.
    EXPECT_FALSE(doc.Load(WindowsPath(folder).c_str()));
}

TEST(XmlDocument, SaveReplacesTheFileWholeWithOwnerOnlyModeAndLeavesNoTemporaryFile)
{
    auto folder = testsupport::ScratchFolder("replace");
    auto file = folder / "settings.xml";
    // 5000 bytes is longer than the new document, so any leftover tail would show.
    testsupport::WriteFile(file, std::string(5000, 'x'));
    chmod(file.c_str(), 0644);

    XmlDocument doc;
    doc.CreateDocumentElement(u"Root").AppendElement(u"Main").SetAttribute(u"password", u"secret");
    ASSERT_TRUE(doc.Save(WindowsPath(file).c_str()));
    EXPECT_EQ(testsupport::ReadFile(file), "<Root><Main password=\"secret\"/></Root>");
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The old 0644 mode is not carried over; the saved file is owner-only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Only settings.xml remains in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

TEST(XmlDocument, AFailedSaveLeavesWhatWasThereAndNoTemporaryFile)
{
    auto folder = testsupport::ScratchFolder("failed");
    // The target is a folder with content: the rename over it fails after the complete write.
    auto blocked = folder / "blocked.xml";
    // Writing keep.txt creates blocked.xml as a folder with content.
    testsupport::WriteFile(blocked / "keep.txt", "keep");

    XmlDocument doc;
    doc.CreateDocumentElement(u"Root");
    EXPECT_FALSE(doc.Save(WindowsPath(blocked).c_str()));
    // The failed rename left the folder and its file untouched.
    EXPECT_EQ(testsupport::ReadFile(blocked / "keep.txt"), "keep");
    EXPECT_FALSE(doc.Save(WindowsPath(folder / "no-such-folder" / "x.xml").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // Neither failed save left a file beside blocked.xml.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

// A reader that takes a document apart as it goes: each element's attributes one at a time, in
// document order and decoded, then the element out of the document; what is left is still whole.
TEST(XmlDocument, ElementsReadOneAtATimeCanBeTakenOut)
{
    XmlDocument doc;
    // The entities &lt;, &#233; and &gt; must decode to <é> in the value handed to the callback.
    ASSERT_TRUE(doc.LoadBytes(Utf16Le(u"<Root><A x=\"1\" y=\"&lt;&#233;&gt;\"/><B z=\"\"><Inner/></B><C/></Root>", true)));
    std::vector<std::u16string> seen;
    // Taken by reference, so Remove acts on the very handle the loop checks next.
    for (XmlElement& element : doc.DocumentElement().ChildElements()) {
        element.ForEachAttribute([&](std::u16string_view name, std::u16string_view value) {
            seen.push_back(std::u16string(name) + u"=" + std::u16string(value));
        });
        if (element.Name() != u"C")
            element.Remove();
        // A removed handle converts to false, while C's handle stays valid.
        EXPECT_EQ(element.Name() == u"C", static_cast<bool>(element));
    }
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"x=1", u"y=<\u00e9>", u"z="}));
    EXPECT_EQ(Names(doc.DocumentElement().ChildElements()), std::vector<std::u16string>{u"C"});
    // The remaining tree saves as a whole, well-formed document.
    EXPECT_EQ(doc.SaveBytes(), "<Root><C/></Root>");
}
