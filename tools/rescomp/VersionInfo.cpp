// VERSIONINFO: the fixed file information and the tree of BLOCK and VALUE nodes, each node a
// length, a value length, a type (1 text, 0 binary), its key and value, DWORD-aligned.

#include "tools/rescomp/ResourceParser.h"

namespace rescomp {

namespace {

// Starts a node; the returned offset is where its length is patched in when it is complete.
std::size_t BeginNode(BinaryWriter& writer, const std::u16string& key, std::uint32_t valueLength, std::uint32_t type)
{
    // Aligning first puts any padding after the previous sibling inside the parent's length,
    // because the parent is patched only after all its children are written.
    writer.Align4();
    std::size_t start = writer.Size();
    // This is a placeholder for the node's total length; EndNode writes the real value here.
    writer.Word(0);
    writer.Word(valueLength);
    writer.Word(type);
    writer.Text(key);
    writer.Align4();
    return start;
}

// The length counts every byte from the node's start to the current end, including its key, its
// value and all nested nodes.
void EndNode(BinaryWriter& writer, std::size_t start) { writer.PatchWord(start, static_cast<std::uint32_t>(writer.Size() - start)); }

} // namespace

void ResourceParser::VersionInfo(const ResourceName& name, const Token& place)
{
    // There are 13 DWORDs, which is the 52 bytes given as the root's value length. Index 0 is the
    // signature, 1 the structure version, 2–3 the file version, 4–5 the product version, 6–10 the
    // fields in `fields`; 11 and 12 stay zero.
    std::uint32_t fixed[13] = {0xFEEF04BD, 0x00010000};
    auto version = [&](int index) {
        std::uint32_t parts[4] = {};
        for (int i = 0; i < 4; ++i) {
            if (i && !reader.AcceptPunct(","))
                break;
            parts[i] = static_cast<std::uint32_t>(reader.Number("version part", 0, 0xFFFF));
        }
        // "1,2,3,4" gives 0x00010002 and 0x00030004. Parts that are left out stay zero, so "5"
        // alone gives 0x00050000 and 0.
        fixed[index] = parts[0] << 16 | parts[1];
        fixed[index + 1] = parts[2] << 16 | parts[3];
    };
    static const std::pair<const char*, int> fields[] = {{"FILEFLAGSMASK", 6}, {"FILEFLAGS", 7}, {"FILEOS", 8},
                                                         {"FILETYPE", 9},      {"FILESUBTYPE", 10}};
    // The statements may come in any order until BEGIN, and a repeated statement overwrites the
    // earlier value.
    while (!reader.IsBegin()) {
        if (reader.AcceptKeyword("FILEVERSION")) {
            version(2);
            continue;
        }
        if (reader.AcceptKeyword("PRODUCTVERSION")) {
            version(4);
            continue;
        }
        bool found = false;
        for (const auto& [word, index] : fields)
            if (reader.AcceptKeyword(word)) {
                fixed[index] = static_cast<std::uint32_t>(reader.Number(word, 0, 0xFFFFFFFF));
                found = true;
                break;
            }
        if (!found)
            reader.Fail("unknown statement '" + reader.Peek().text + "' in VERSIONINFO");
    }
    BinaryWriter writer;
    std::size_t root = BeginNode(writer, u"VS_VERSION_INFO", 52, 0);
    for (std::uint32_t value : fixed)
        writer.Dword(value);
    VersionBlock(writer);
    EndNode(writer, root);
    Add(TypeVersion, name, place, std::move(writer.bytes));
}

void ResourceParser::VersionBlock(BinaryWriter& writer)
{
    reader.ExpectBegin();
    while (!reader.AcceptEnd()) {
        if (reader.AcceptKeyword("BLOCK")) {
            // A BLOCK is a text node with no value of its own; its children are written inside it
            // by the recursive call.
            std::size_t node = BeginNode(writer, reader.String("the block's name"), 0, 1);
            VersionBlock(writer);
            EndNode(writer, node);
        } else if (reader.AcceptKeyword("VALUE")) {
            std::u16string key = reader.String("the value's name");
            std::u16string text;
            BinaryWriter binary;
            bool isText = false, isBinary = false;
            // Every comma brings one more item. Strings are joined together, and numbers go in as
            // a WORD, or as a DWORD when written with an L suffix.
            while (reader.AcceptPunct(",")) {
                if (reader.IsString()) {
                    text += reader.Next().string;
                    isText = true;
                } else {
                    bool isLong = reader.Peek().isLong;
                    std::int64_t value = reader.Number("value", -0x80000000ll, 0xFFFFFFFFll);
                    if (isLong)
                        binary.Dword(static_cast<std::uint32_t>(value));
                    else if (value > 0xFFFF || value < -0x8000)
                        reader.Fail("value " + std::to_string(value) + " needs an L suffix to be a DWORD");
                    else
                        binary.Word(static_cast<std::uint32_t>(value));
                    isBinary = true;
                }
            }
            if (isText && isBinary)
                reader.Fail("a VALUE holds either text or numbers");
            // The value length of text counts UTF-16 units including the terminator, so "1.0"
            // gives 4. Binary lengths count bytes, so "1, 2L" gives 2 + 4 = 6. A VALUE with no
            // items gets type 0 and length 0.
            std::size_t node = BeginNode(writer, key, isText ? static_cast<std::uint32_t>(text.size() + 1)
                                                             : static_cast<std::uint32_t>(binary.Size()), isText ? 1 : 0);
            if (isText)
                writer.Text(text);
            else
                writer.Append(binary.bytes);
            EndNode(writer, node);
        } else {
            reader.Fail("unknown statement '" + reader.Peek().text + "' in VERSIONINFO");
        }
    }
}

} // namespace rescomp
