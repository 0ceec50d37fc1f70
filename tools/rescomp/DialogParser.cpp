// DIALOG and DIALOGEX: the DLGTEMPLATE and DLGTEMPLATEEX layouts, each control's record starting
// on a DWORD boundary.

#include <cctype>

#include "tools/rescomp/ResourceParser.h"

namespace rescomp {

namespace {

constexpr std::uint32_t ChildVisible = 0x50000000; // WS_CHILD | WS_VISIBLE, on every control
constexpr std::uint32_t SetFont = 0x40;            // DS_SETFONT: the template carries its font
constexpr std::uint32_t DefaultDialogStyle = 0x80880000; // WS_POPUP | WS_BORDER | WS_SYSMENU
constexpr std::uint32_t Caption = 0x00C00000;

// A class name or an ordinal, a text or an ordinal: the sz_Or_Ord fields of the templates.
struct TextOrOrdinal {
    bool ordinal = false;
    std::uint16_t id = 0;
    std::u16string text;

    // An ordinal writes the 0xFFFF marker then the id, so id 5 gives FF FF 05 00. A text writes
    // its UTF-16 characters and terminator; an empty text is a single zero word, which the
    // templates read as "none".
    void Write(BinaryWriter& writer) const
    {
        if (ordinal) {
            writer.Word(0xFFFF);
            writer.Word(id);
        } else {
            writer.Text(text);
        }
    }
};

struct ControlKind {
    const char* keyword;
    bool hasText;
    std::uint16_t classAtom; // 0x80 Button, 0x81 Edit, 0x82 Static, 0x83 ListBox, 0x84 ScrollBar, 0x85 ComboBox
    std::uint32_t style;     // the statement's default style
};

// Default styles, checked against the constants table. The text statics carry WS_GROUP 0x00020000
// plus their alignment, so RTEXT is 0x00020000 | SS_RIGHT 0x2. Buttons carry WS_TABSTOP
// 0x00010000, except GROUPBOX, which is BS_GROUPBOX alone. EDITTEXT is WS_BORDER | WS_TABSTOP =
// 0x00810000, LISTBOX is WS_BORDER | LBS_NOTIFY, and COMBOBOX is WS_TABSTOP | CBS_SIMPLE.
const ControlKind controlKinds[] = {
    {"LTEXT", true, 0x82, 0x00020000},         {"RTEXT", true, 0x82, 0x00020002},
    {"CTEXT", true, 0x82, 0x00020001},         {"PUSHBUTTON", true, 0x80, 0x00010000},
    {"DEFPUSHBUTTON", true, 0x80, 0x00010001}, {"PUSHBOX", true, 0x80, 0x0001000A},
    {"CHECKBOX", true, 0x80, 0x00010002},      {"AUTOCHECKBOX", true, 0x80, 0x00010003},
    {"STATE3", true, 0x80, 0x00010005},        {"AUTO3STATE", true, 0x80, 0x00010006},
    {"RADIOBUTTON", true, 0x80, 0x00010004},   {"AUTORADIOBUTTON", true, 0x80, 0x00010009},
    {"GROUPBOX", true, 0x80, 0x00000007},      {"EDITTEXT", false, 0x81, 0x00810000},
    {"COMBOBOX", false, 0x85, 0x00010001},     {"LISTBOX", false, 0x83, 0x00800001},
    {"SCROLLBAR", false, 0x84, 0x00000000},
};

// The style fields: DLGTEMPLATEEX and its items put the help id and the extended style first.
void WriteStyles(BinaryWriter& writer, bool extended, std::uint32_t helpId, std::uint32_t exStyle, std::uint32_t style)
{
    // Only the order and the help id differ: DLGTEMPLATEEX and its items put the help id first and
    // the extended style before the style, while the classic layout has no help id.
    if (extended) {
        writer.Dword(helpId);
        writer.Dword(exStyle);
        writer.Dword(style);
    } else {
        writer.Dword(style);
        writer.Dword(exStyle);
    }
}

// The predefined classes travel as atoms.
TextOrOrdinal ClassOf(const std::u16string& name)
{
    static const std::pair<const char*, std::uint16_t> atoms[] = {
        {"BUTTON", 0x80}, {"EDIT", 0x81}, {"STATIC", 0x82}, {"LISTBOX", 0x83}, {"SCROLLBAR", 0x84}, {"COMBOBOX", 0x85}};
    // The comparison ignores ASCII case; the name[i] < 128 guard keeps non-ASCII characters from
    // reaching toupper. "button" matches atom 0x80. "EditX" does not match "EDIT", because i stops
    // at 4 while the name is longer.
    for (const auto& [atomName, atom] : atoms) {
        std::size_t i = 0;
        while (atomName[i] && i < name.size() && name[i] < 128 && std::toupper(name[i]) == atomName[i])
            ++i;
        if (!atomName[i] && i == name.size())
            return TextOrOrdinal{true, atom, {}};
    }
    return TextOrOrdinal{false, 0, name};
}

} // namespace

void ResourceParser::Dialog(const ResourceName& name, const Token& place, bool extended)
{
    SkipMemoryOptions();
    std::int64_t box[4];
    static const char* const boxNames[] = {"dialog x", "dialog y", "dialog width", "dialog height"};
    for (int i = 0; i < 4; ++i) {
        if (i)
            reader.ExpectPunct(",");
        // Each value must fit a signed 16-bit word, because the template stores the box as four
        // words.
        box[i] = reader.Number(boxNames[i], -32768, 32767);
    }
    std::uint32_t helpId = 0;
    // Only DIALOGEX has this optional help id after the box.
    if (extended && reader.AcceptPunct(","))
        helpId = static_cast<std::uint32_t>(reader.Number("help id", 0, 0xFFFFFFFF));

    bool hasCaption = false, hasFont = false;
    std::uint32_t style = DefaultDialogStyle, exStyle = 0;
    TextOrOrdinal menu, windowClass;
    std::u16string caption, face;
    // The character set defaults to 1, DEFAULT_CHARSET.
    std::uint32_t pointSize = 0, weight = 0, italic = 0, charset = 1;
    // AcceptCommonOption may change language for this dialog. It is restored after Add, so the
    // change does not carry over to later resources.
    std::uint16_t savedLanguage = language;
    while (!reader.IsBegin()) {
        if (reader.AcceptKeyword("CAPTION")) {
            caption = reader.String("the caption");
            hasCaption = true;
        } else if (reader.AcceptKeyword("STYLE")) {
            // STYLE replaces the default popup style entirely rather than adding to it.
            style = reader.Style(0);
        } else if (reader.AcceptKeyword("EXSTYLE")) {
            exStyle = reader.Style(0);
        } else if (reader.AcceptKeyword("FONT")) {
            pointSize = static_cast<std::uint32_t>(reader.Number("font size", 0, 0xFFFF));
            reader.ExpectPunct(",");
            face = reader.String("the font's face name");
            // The check runs before the comma is taken, so a classic DIALOG fails at the comma
            // after the face name.
            if (reader.IsPunct(",") && !extended)
                reader.Fail("font weight, italic and character set need DIALOGEX");
            if (reader.AcceptPunct(","))
                weight = static_cast<std::uint32_t>(reader.Number("font weight", 0, 0xFFFF));
            if (reader.AcceptPunct(","))
                italic = static_cast<std::uint32_t>(reader.Number("italic flag", 0, 0xFF));
            if (reader.AcceptPunct(","))
                charset = static_cast<std::uint32_t>(reader.Number("character set", 0, 0xFF));
            hasFont = true;
        } else if (reader.AcceptKeyword("MENU")) {
            // A menu named by text is upper-cased in ASCII only; other characters pass through
            // unchanged.
            if (reader.IsString()) {
                menu.text = reader.Next().string;
                for (char16_t& c : menu.text)
                    if (c >= u'a' && c <= u'z')
                        c -= 32;
            } else {
                menu = TextOrOrdinal{true, static_cast<std::uint16_t>(reader.Number("menu id", 1, 0xFFFF)), {}};
            }
        } else if (reader.AcceptKeyword("CLASS")) {
            if (reader.IsString())
                windowClass = TextOrOrdinal{false, 0, reader.Next().string};
            else
                windowClass = TextOrOrdinal{true, static_cast<std::uint16_t>(reader.Number("class atom", 1, 0xFFFF)), {}};
        } else if (!AcceptCommonOption(language)) {
            reader.Fail("unknown statement '" + reader.Peek().text + "' in " + (extended ? "DIALOGEX" : "DIALOG"));
        }
    }
    // CAPTION adds WS_CAPTION 0x00C00000 even when an explicit STYLE left it out.
    if (hasCaption)
        style |= Caption;
    // FONT always forces DS_SETFONT. A STYLE that sets DS_SETFONT without any FONT statement
    // fails, and the error points at the dialog's own token.
    if (hasFont)
        style |= SetFont;
    else if (style & SetFont)
        TokenReader::Fail(place, "DS_SETFONT needs a FONT statement");

    BinaryWriter writer;
    if (extended) {
        // These are the DLGTEMPLATEEX version word 1 and its 0xFFFF signature, which the classic
        // layout lacks.
        writer.Word(1);
        writer.Word(0xFFFF);
    }
    WriteStyles(writer, extended, helpId, exStyle, style);
    // A zero placeholder stands in for the control count until the controls have been parsed.
    std::size_t countOffset = writer.Size();
    writer.Word(0);
    // Negative coordinates keep their two's-complement low word, so -1 is written as FF FF.
    for (std::int64_t value : box)
        writer.Word(static_cast<std::uint32_t>(value));
    menu.Write(writer);
    windowClass.Write(writer);
    // The caption is always written; without CAPTION it is an empty string, a single zero word.
    writer.Text(caption);
    if (hasFont) {
        // The classic layout has only point size and face; DIALOGEX inserts the weight word and
        // the italic and character-set bytes between them.
        writer.Word(pointSize);
        if (extended) {
            writer.Word(weight);
            writer.Byte(italic);
            writer.Byte(charset);
        }
        writer.Text(face);
    }

    reader.ExpectBegin();
    std::uint32_t count = 0;
    while (!reader.AcceptEnd()) {
        // The count field is a single word, so the 65536th control fails before it is parsed.
        if (count == 0xFFFF)
            reader.Fail("a dialog holds at most 65535 controls");
        DialogControl(writer, extended);
        ++count;
    }
    // The count is patched here because it is known only after END.
    writer.PatchWord(countOffset, count);
    Add(TypeDialog, name, place, std::move(writer.bytes));
    language = savedLanguage;
}

void ResourceParser::DialogControl(BinaryWriter& writer, bool extended)
{
    const Token& keyword = reader.Next();
    std::string word;
    // Keywords are matched case-insensitively by upper-casing the token before the table lookup.
    for (char c : keyword.text)
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const ControlKind* kind = nullptr;
    for (const ControlKind& candidate : controlKinds)
        if (word == candidate.keyword)
            kind = &candidate;
    bool isControl = word == "CONTROL", isIcon = word == "ICON";
    // Besides unknown words, this rejects a keyword token that is not an identifier, such as a
    // quoted string.
    if (keyword.kind != TokenKind::Identifier || (!kind && !isControl && !isIcon))
        TokenReader::Fail(keyword, "unknown control statement '" + keyword.text + "'");

    auto textOrOrdinal = [&] {
        if (reader.IsString())
            return TextOrOrdinal{false, 0, reader.Next().string};
        return TextOrOrdinal{true, static_cast<std::uint16_t>(reader.Number("resource id", 0, 0xFFFF)), {}};
    };
    auto coordinate = [&](const char* what) {
        reader.ExpectPunct(",");
        return reader.Number(what, -32768, 32767);
    };

    TextOrOrdinal text;
    // CONTROL, ICON and the text kinds start with a text or ordinal; EDITTEXT, COMBOBOX, LISTBOX
    // and SCROLLBAR start directly with the id.
    if (isControl || isIcon || kind->hasText) {
        text = textOrOrdinal();
        reader.ExpectPunct(",");
    }
    // DIALOGEX stores a DWORD id and the classic layout a WORD id. IDC_STATIC's -1 therefore
    // becomes 0xFFFFFFFF or FF FF respectively.
    std::int64_t id = extended ? reader.Number("control id", -0x80000000ll, 0xFFFFFFFFll)
                               : reader.Number("control id", -32768, 0xFFFF);
    TextOrOrdinal windowClass;
    std::uint32_t style = ChildVisible;
    if (isControl) {
        reader.ExpectPunct(",");
        const Token& classToken = reader.Peek();
        // An identifier that names a predefined class, such as BUTTON, becomes its atom. Any other
        // identifier is left for Number to read as an atom value.
        TextOrOrdinal bare = classToken.kind == TokenKind::Identifier
                                 ? ClassOf(std::u16string(classToken.text.begin(), classToken.text.end()))
                                 : TextOrOrdinal{};
        if (reader.IsString()) {
            // A quoted class name also goes through ClassOf, so "Edit" is stored as atom 0x81
            // rather than as text.
            windowClass = ClassOf(reader.Next().string);
        } else if (bare.ordinal) {
            // The predefined classes may be written as bare words.
            reader.Next();
            windowClass = bare;
        } else {
            windowClass = TextOrOrdinal{true, static_cast<std::uint16_t>(reader.Number("class atom", 1, 0xFFFF)), {}};
        }
        reader.ExpectPunct(",");
        style = reader.Style(ChildVisible);
    } else {
        // ICON is a static, atom 0x82, with SS_ICON 0x3.
        windowClass = TextOrOrdinal{true, isIcon ? std::uint16_t{0x82} : kind->classAtom, {}};
        // For example, DEFPUSHBUTTON gives 0x50000000 | 0x00010001 = 0x50010001.
        style |= isIcon ? 0x3 : kind->style;
    }
    std::int64_t x = coordinate("control x"), y = coordinate("control y");
    std::int64_t cx = 0, cy = 0;
    bool more = true;
    // For ICON, width and height are optional. Without them, cx and cy stay 0, and more = false
    // skips every later option.
    if (isIcon) {
        more = reader.IsPunct(",");
        if (more) {
            cx = coordinate("control width");
            cy = coordinate("control height");
        }
    } else {
        cx = coordinate("control width");
        cy = coordinate("control height");
    }
    std::uint32_t exStyle = 0, helpId = 0;
    // A non-CONTROL statement takes an optional style next, based on its default. CONTROL has
    // already read its style, so its first optional field is the extended style.
    if (more && !isControl && reader.AcceptPunct(","))
        style = reader.Style(style);
    if (more && reader.AcceptPunct(","))
        exStyle = reader.Style(0);
    // The help id is only allowed after the extended style, and only in DIALOGEX.
    if (more && reader.IsPunct(",")) {
        if (!extended)
            reader.Fail("a control's help id needs DIALOGEX");
        reader.Next();
        helpId = static_cast<std::uint32_t>(reader.Number("help id", 0, 0xFFFFFFFF));
    }

    // Each control's record starts on a multiple of 4 bytes from the start of this resource's
    // bytes; zero bytes fill the gap.
    writer.Align4();
    WriteStyles(writer, extended, helpId, exStyle, style);
    for (std::int64_t value : {x, y, cx, cy})
        writer.Word(static_cast<std::uint32_t>(value));
    if (extended)
        writer.Dword(static_cast<std::uint32_t>(id));
    else
        writer.Word(static_cast<std::uint32_t>(id));
    windowClass.Write(writer);
    text.Write(writer);
    // This zero word is the size of the creation data, and no data follows it.
    writer.Word(0); // no creation data
}

} // namespace rescomp
