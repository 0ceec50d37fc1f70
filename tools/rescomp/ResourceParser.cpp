/*
 * Turns the preprocessed token stream into compiled resources. Run reads one statement after
 * another: a top-level LANGUAGE sets the language of everything that follows, STRINGTABLE entries
 * are gathered in the strings map, and every other statement is a name and a type keyword sent to
 * a handler for that type. Each handler builds its bytes with BinaryWriter and calls Add, which
 * stamps the current language and hands the result to ResourceList::Add, where duplicates fail.
 * Handlers that accept a LANGUAGE option change language and restore it afterwards, and the
 * gathered strings are written as blocks of 16 at the very end.
 */
#include "tools/rescomp/ResourceParser.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "platform/base/Utf.h"
#include "tools/rescomp/CompileError.h"
#include "tools/rescomp/Constants.h"

namespace rescomp {

namespace {

// These words only improve the error message when an unquoted, undefined name comes before a
// resource type.
const char* const typeKeywords[] = {"DIALOG", "DIALOGEX", "MENU", "MENUEX", "ACCELERATORS", "TOOLBAR", "BITMAP",
                                    "ICON", "CURSOR", "VERSIONINFO", "RCDATA", "FONT", "HTML", "MESSAGETABLE",
                                    "DLGINIT", "TEXTINCLUDE"};

// Words for error messages; a single image has its own wording, while the group carries the
// statement's own keyword.
const char* TypeWord(std::uint16_t type)
{
    switch (type) {
    case TypeCursor: return "CURSOR image";
    case TypeBitmap: return "BITMAP";
    case TypeIcon: return "ICON image";
    case TypeMenu: return "MENU";
    case TypeDialog: return "DIALOG";
    case TypeString: return "STRINGTABLE block";
    case TypeAccelerator: return "ACCELERATORS";
    case TypeGroupCursor: return "CURSOR";
    case TypeGroupIcon: return "ICON";
    case TypeVersion: return "VERSIONINFO";
    case TypeToolbar: return "TOOLBAR";
    }
    return "resource";
}

std::string Place(const Token& token) { return *token.file + ":" + std::to_string(token.line); }

} // namespace

std::string ResourceName::Describe() const
{
    // Numeric names print as decimal, text names as quoted UTF-8.
    return text.empty() ? std::to_string(id) : "\"" + platform::ToUtf8(text) + "\"";
}

void ResourceList::Add(CompiledResource resource)
{
    // Linear scan: a duplicate has the same type, name and language, so one id may appear once for
    // each language. The message points at the first occurrence.
    for (const CompiledResource& other : resources)
        if (other.type == resource.type && other.name == resource.name && other.language == resource.language)
            TokenReader::Fail(resource.place, std::string("duplicate ") + TypeWord(resource.type) + " " +
                                                  resource.name.Describe() + " (first at " + Place(other.place) + ")");
    resources.push_back(std::move(resource));
}

void ResourceParser::Run()
{
    while (!reader.AtEnd()) {
        if (reader.AcceptKeyword("LANGUAGE")) {
            language = Language();
            continue;
        }
        if (reader.IsKeyword("STRINGTABLE")) {
            StringTable();
            continue;
        }
        // place is the name's token, so errors about the whole resource point at the start of its
        // statement.
        const Token& place = reader.Peek();
        ResourceName name = Name();
        const Token& keyword = reader.Next();
        if (keyword.kind != TokenKind::Identifier)
            TokenReader::Fail(keyword, "expected a resource type after the name, not " + Describe(keyword));
        std::string word;
        // The keyword is upper-cased, so "dialog" works like "DIALOG".
        for (char c : keyword.text)
            word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (word == "DIALOG" || word == "DIALOGEX")
            Dialog(name, place, word == "DIALOGEX");
        else if (word == "MENU")
            Menu(name, place);
        else if (word == "ACCELERATORS")
            Accelerators(name, place);
        else if (word == "TOOLBAR")
            Toolbar(name, place);
        else if (word == "BITMAP")
            Image(name, place, TypeBitmap);
        else if (word == "ICON")
            Image(name, place, TypeGroupIcon);
        else if (word == "CURSOR")
            Image(name, place, TypeGroupCursor);
        else if (word == "VERSIONINFO")
            VersionInfo(name, place);
        else
            TokenReader::Fail(keyword, "unknown statement '" + keyword.text + "'");
    }
    // String blocks are written after every statement, so the tables of the whole file are merged.
    EmitStringTables();
}

ResourceName ResourceParser::Name()
{
    const Token& token = reader.Peek();
    if (token.kind == TokenKind::String) {
        reader.Next();
        // Only a-z are upper-cased, so "About" and "ABOUT" give the same name; an empty name
        // fails.
        if (token.string.empty())
            TokenReader::Fail(token, "a resource name cannot be empty");
        ResourceName name;
        for (char16_t c : token.string)
            name.text += c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
        return name;
    }
    // An identifier that is not a built-in constant cannot be an id. If a resource type follows
    // it, the message suggests the quotes that a named resource needs.
    if (token.kind == TokenKind::Identifier && !BuiltinConstant(token.text)) {
        bool typeFollows = false;
        for (const char* keyword : typeKeywords)
            typeFollows = typeFollows || reader.IsKeyword(keyword, 1);
        if (typeFollows)
            TokenReader::Fail(token, "'" + token.text + "' is not defined (a named resource is written in quotes)");
        TokenReader::Fail(token, "unknown statement '" + token.text + "'");
    }
    // Numeric ids run from 1 to 65535; 0 fails.
    return ResourceName{static_cast<std::uint16_t>(reader.Number("resource id", 1, 0xFFFF)), {}};
}

void ResourceParser::SkipMemoryOptions()
{
    static const char* const options[] = {"DISCARDABLE", "MOVEABLE", "FIXED", "PURE", "IMPURE",
                                          "PRELOAD", "LOADONCALL", "SHARED", "NONSHARED"};
    // The scan repeats until no option matches, so options may come in any order and more than
    // once.
    for (bool found = true; found;) {
        found = false;
        for (const char* option : options)
            found = found || reader.AcceptKeyword(option);
    }
}

// LANGUAGE primary, sub: the language id MAKELANGID gives.
std::uint16_t ResourceParser::Language()
{
    // Ten bits for the primary language and six for the sub-language: LANGUAGE 9, 1 gives 9 | (1
    // << 10) = 0x0409.
    std::int64_t primary = reader.Number("language", 0, 0x3FF);
    reader.ExpectPunct(",");
    return static_cast<std::uint16_t>(primary | (reader.Number("sub-language", 0, 0x3F) << 10));
}

bool ResourceParser::AcceptCommonOption(std::uint16_t& resourceLanguage)
{
    if (reader.AcceptKeyword("LANGUAGE")) {
        resourceLanguage = Language();
        return true;
    }
    if (reader.AcceptKeyword("CHARACTERISTICS") || reader.AcceptKeyword("VERSION")) {
        // The value of CHARACTERISTICS or VERSION is read and dropped.
        reader.Number("value", 0, 0xFFFFFFFF);
        return true;
    }
    return false;
}

void ResourceParser::OptionsBeforeBegin(const char* statement, std::uint16_t& resourceLanguage)
{
    SkipMemoryOptions();
    // Everything up to BEGIN must be a memory option or a common option; anything else fails.
    while (!reader.IsBegin())
        if (!AcceptCommonOption(resourceLanguage))
            reader.Fail("unknown statement '" + reader.Peek().text + "' in " + statement);
}

void ResourceParser::Add(std::uint16_t type, ResourceName name, const Token& place, std::vector<std::uint8_t> data)
{
    // The language is read from the member at this moment, so callers set it before calling Add.
    out.Add(CompiledResource{type, std::move(name), language, std::move(data), place});
}

std::vector<std::uint8_t> ResourceParser::ReadFile(const Token& fileToken)
{
    // The path is taken relative to the folder of the file that holds the file-name token.
    // Backslashes become slashes, and an empty name or a directory fails.
    std::string relative = platform::ToUtf8(fileToken.string);
    for (char& c : relative)
        if (c == '\\')
            c = '/';
    std::filesystem::path path = std::filesystem::path(*fileToken.file).parent_path() / relative;
    std::ifstream in(path, std::ios::binary);
    if (relative.empty() || !in || std::filesystem::is_directory(path))
        TokenReader::Fail(fileToken, "cannot open file '" + relative + "'");
    // Each file read is recorded in files.
    files.push_back(path);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// STRINGTABLE [options] BEGIN id, "text" ... END; strings from all tables are gathered and
// written as blocks of 16 at the end.
void ResourceParser::StringTable()
{
    // Consumes the STRINGTABLE keyword; the options are read into a local copy, so a LANGUAGE
    // option applies only to this table.
    reader.Next();
    std::uint16_t tableLanguage = language;
    OptionsBeforeBegin("STRINGTABLE", tableLanguage);
    reader.ExpectBegin();
    while (!reader.AcceptEnd()) {
        const Token& place = reader.Peek();
        auto id = static_cast<std::uint16_t>(reader.Number("string id", 0, 0xFFFF));
        // The comma between the id and the text is optional.
        reader.AcceptPunct(",");
        std::u16string text = reader.String("the string's text");
        if (text.size() > 0xFFFF)
            TokenReader::Fail(place, "string is longer than 65535 characters");
        // Strings are keyed by language and id, so one id repeated in any table of the same
        // language fails, even across separate tables.
        auto [entry, added] = strings.emplace(std::make_pair(tableLanguage, id), StringEntry{text, place});
        if (!added)
            TokenReader::Fail(place, "duplicate string id " + std::to_string(id) + " (first at " +
                                         Place(entry->second.place) + ")");
    }
}

void ResourceParser::EmitStringTables()
{
    std::uint16_t saved = language;
    // The map is ordered by language and then id, so the strings of one block lie next to each
    // other. Each pass writes one block and moves first to the first string after it.
    for (auto first = strings.begin(); first != strings.end();) {
        std::uint16_t blockLanguage = first->first.first;
        // Block b holds ids 16b to 16b + 15: id 35 goes in block 2, slot 3, written as resource 3.
        unsigned block = first->first.second / 16;
        BinaryWriter writer;
        auto next = first;
        for (unsigned slot = 0; slot < 16; ++slot) {
            unsigned id = block * 16 + slot;
            if (next != strings.end() && next->first.first == blockLanguage && next->first.second == id) {
                // A slot is a length word followed by that many UTF-16 units; an empty slot is
                // just a 0 word.
                writer.Word(static_cast<std::uint32_t>(next->second.text.size()));
                for (char16_t c : next->second.text)
                    writer.Word(c);
                ++next;
            } else {
                writer.Word(0);
            }
        }
        // Add reads the member language, so it is set for each block and restored once all blocks
        // are written.
        language = blockLanguage;
        Add(TypeString, ResourceName{static_cast<std::uint16_t>(block + 1), {}}, first->second.place, std::move(writer.bytes));
        first = next;
    }
    language = saved;
}

// MENU: header words 0 and 0, then per item a flags word, a command id (not for popups) and the
// text; MF_END (0x80) marks the last item of every level.
void ResourceParser::Menu(const ResourceName& name, const Token& place)
{
    // OptionsBeforeBegin writes straight into the member language, so it is saved here and
    // restored after Add.
    std::uint16_t saved = language;
    OptionsBeforeBegin("MENU", language);
    BinaryWriter writer;
    writer.Word(0);
    writer.Word(0);
    MenuLevel(writer);
    Add(TypeMenu, name, place, std::move(writer.bytes));
    language = saved;
}

void ResourceParser::MenuLevel(BinaryWriter& writer)
{
    static const std::pair<const char*, std::uint32_t> options[] = {
        {"GRAYED", 0x1}, {"INACTIVE", 0x2}, {"CHECKED", 0x8}, {"MENUBARBREAK", 0x20}, {"MENUBREAK", 0x40},
        {"HELP", 0x4000}};
    const Token& begin = reader.Peek();
    reader.ExpectBegin();
    // lastFlags is the offset of the flags word of the last item at this level; SIZE_MAX means no
    // item yet.
    std::size_t lastFlags = SIZE_MAX;
    while (!reader.AcceptEnd()) {
        bool popup = reader.AcceptKeyword("POPUP");
        if (!popup && !reader.AcceptKeyword("MENUITEM"))
            reader.Fail("unknown statement '" + reader.Peek().text + "' in MENU");
        // The offset is taken before the item is written, and a popup's nested items come after
        // it, so it still points at an item of this level.
        lastFlags = writer.Size();
        if (!popup && reader.AcceptKeyword("SEPARATOR")) {
            // A separator is written as flags 0, id 0 and an empty text.
            writer.Word(0);
            writer.Word(0);
            writer.Word(0);
            continue;
        }
        std::u16string text = reader.String("the item's text");
        std::uint32_t id = 0;
        if (!popup) {
            reader.ExpectPunct(",");
            id = static_cast<std::uint32_t>(reader.Number("menu item id", 0, 0xFFFF));
        }
        // 0x10 marks a popup, which has no command id.
        std::uint32_t flags = popup ? 0x10 : 0;
        for (bool found = true; found;) {
            found = false;
            // A comma before an option is allowed: ahead is 1 when one is present, and both tokens
            // are then consumed.
            std::size_t ahead = reader.IsPunct(",") ? 1 : 0;
            for (const auto& [word, bit] : options)
                if (reader.IsKeyword(word, ahead)) {
                    if (ahead)
                        reader.Next();
                    reader.Next();
                    flags |= bit;
                    found = true;
                    break;
                }
        }
        writer.Word(flags);
        if (!popup)
            writer.Word(id);
        writer.Text(text);
        if (popup)
            MenuLevel(writer);
    }
    if (lastFlags == SIZE_MAX)
        TokenReader::Fail(begin, "a menu level needs at least one item");
    // Sets 0x80 in the low byte of the little-endian flags word: a popup's 0x10 becomes 0x90.
    writer.PatchWord(lastFlags, (writer.bytes[lastFlags] | 0x80) | (writer.bytes[lastFlags + 1] << 8));
}

// ACCELERATORS: 8-byte entries of flags, key, command id and padding; 0x80 marks the last.
void ResourceParser::Accelerators(const ResourceName& name, const Token& place)
{
    std::uint16_t saved = language;
    OptionsBeforeBegin("ACCELERATORS", language);
    reader.ExpectBegin();
    BinaryWriter writer;
    while (!reader.AcceptEnd()) {
        const Token& event = reader.Peek();
        std::u16string keyText;
        std::int64_t key = 0;
        if (reader.IsString()) {
            // A key is either a string or a number; the string is checked once the flags are
            // known.
            keyText = reader.Next().string;
        } else {
            key = reader.Number("key", 0, 0xFFFF);
        }
        reader.ExpectPunct(",");
        auto id = static_cast<std::uint32_t>(reader.Number("command id", 0, 0xFFFF));
        std::uint32_t flags = 0;
        bool ascii = false;
        for (;;) {
            std::size_t ahead = reader.IsPunct(",") ? 1 : 0;
            static const std::pair<const char*, std::uint32_t> options[] = {
                {"VIRTKEY", 0x1}, {"NOINVERT", 0x2}, {"SHIFT", 0x4}, {"CONTROL", 0x8}, {"ALT", 0x10}, {"ASCII", 0}};
            bool found = false;
            for (const auto& [word, bit] : options)
                if (reader.IsKeyword(word, ahead)) {
                    if (ahead)
                        reader.Next();
                    // ASCII adds no bit, so it is tracked apart from the flags to catch a clash
                    // with VIRTKEY.
                    ascii = ascii || std::string(word) == "ASCII";
                    reader.Next();
                    flags |= bit;
                    found = true;
                    break;
                }
            if (!found)
                break;
        }
        bool virtualKey = flags & 0x1;
        if (ascii && virtualKey)
            TokenReader::Fail(event, "an accelerator is either ASCII or VIRTKEY");
        // SHIFT (0x4) or CONTROL (0x8) without VIRTKEY fails.
        if (!virtualKey && (flags & 0xC))
            TokenReader::Fail(event, "SHIFT and CONTROL need VIRTKEY");
        if (event.kind == TokenKind::String) {
            if (keyText.size() == 2 && keyText[0] == u'^') {
                char16_t letter = keyText[1] >= u'a' && keyText[1] <= u'z' ? keyText[1] - 32 : keyText[1];
                if (virtualKey || letter < u'@' || letter > u'_')
                    TokenReader::Fail(event, "'^' needs a letter and no VIRTKEY");
                // "^c" or "^C" gives 'C' - '@' = 3; characters from '@' to '_' are allowed.
                key = letter - u'@';
            } else if (keyText.size() == 1) {
                key = keyText[0];
                // With VIRTKEY a lowercase letter is upper-cased: "a" gives 0x41.
                if (virtualKey && key >= u'a' && key <= u'z')
                    key -= 32;
            } else {
                TokenReader::Fail(event, "an accelerator key is one character or '^' and a letter");
            }
        }
        writer.Word(flags);
        writer.Word(static_cast<std::uint32_t>(key));
        writer.Word(id);
        writer.Word(0);
    }
    if (writer.Size() == 0)
        TokenReader::Fail(place, "an ACCELERATORS table needs at least one entry");
    // Marks the flags of the last 8-byte entry, which starts 8 bytes before the end.
    writer.bytes[writer.Size() - 8] |= 0x80;
    Add(TypeAccelerator, name, place, std::move(writer.bytes));
    language = saved;
}

// TOOLBAR width, height: version 1, the button size, the count and the command ids, 0 for a separator.
void ResourceParser::Toolbar(const ResourceName& name, const Token& place)
{
    SkipMemoryOptions();
    // The button size is read after the memory options; TOOLBAR takes no LANGUAGE option, so it
    // uses the current language.
    auto width = static_cast<std::uint32_t>(reader.Number("button width", 1, 0xFFFF));
    reader.ExpectPunct(",");
    auto height = static_cast<std::uint32_t>(reader.Number("button height", 1, 0xFFFF));
    reader.ExpectBegin();
    std::vector<std::uint32_t> ids;
    while (!reader.AcceptEnd()) {
        if (reader.AcceptKeyword("SEPARATOR")) {
            ids.push_back(0);
        } else if (reader.AcceptKeyword("BUTTON")) {
            // 0 is what marks a separator, so no button may have it.
            ids.push_back(static_cast<std::uint32_t>(reader.Number("button id", 1, 0xFFFF)));
        } else {
            reader.Fail("unknown statement '" + reader.Peek().text + "' in TOOLBAR");
        }
    }
    BinaryWriter writer;
    // Layout: version word 1, width, height, count, then one word per entry.
    writer.Word(1);
    writer.Word(width);
    writer.Word(height);
    writer.Word(static_cast<std::uint32_t>(ids.size()));
    for (std::uint32_t id : ids)
        writer.Word(id);
    Add(TypeToolbar, name, place, std::move(writer.bytes));
}

} // namespace rescomp
