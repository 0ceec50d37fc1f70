/*
 * Builds a dialog template as a byte array. The constructor writes the DLGTEMPLATE header, an
 * empty menu and class, the title and the font. Each Add then appends one control item. Item pads
 * each DLGITEMTEMPLATE to a four-byte boundary and rewrites the header's item count in place, so
 * Bytes() is a complete template after any call. RegisterShellDialogClasses registers the control
 * classes those dialogs are built from.
 */
#include "platform/desktop/DialogTemplateWriter.h"

#include <cstring>

#include "platform/controls/Controls.h"
#include "platform/user/DialogTemplate.h"
#include "platform/user/User.h"

namespace platform {

DialogTemplateWriter::DialogTemplateWriter(DWORD style, short cx, short cy, std::u16string_view title)
{
    // DS_SETFONT is forced on because the constructor always writes a point size and face name
    // after the title. Position and item count start at zero, and Item patches the count.
    DLGTEMPLATE header{style | DS_SETFONT, 0, 0, 0, 0, cx, cy};
    bytes_.resize(sizeof header);
    std::memcpy(bytes_.data(), &header, sizeof header);
    Word(0); // no menu
    Word(0); // the dialog class
    Text(title);
    Word(8);
    Text(u"MS Sans Serif");
}

void DialogTemplateWriter::Add(WORD predefinedClass, DWORD style, short x, short y, short cx, short cy, WORD id,
    std::u16string_view text, DWORD exStyle)
{
    Item(style, exStyle, x, y, cx, cy, id);
    // 0xFFFF followed by an ordinal names a predefined class instead of a class name.
    Word(0xFFFF);
    Word(predefinedClass);
    Text(text);
    // The trailing zero word says the item carries no creation data.
    Word(0);
}

void DialogTemplateWriter::Add(std::u16string_view className, DWORD style, short x, short y, short cx, short cy,
    WORD id, std::u16string_view text, DWORD exStyle)
{
    Item(style, exStyle, x, y, cx, cy, id);
    Text(className);
    Text(text);
    Word(0);
}

void DialogTemplateWriter::Item(DWORD style, DWORD exStyle, short x, short y, short cx, short cy, WORD id)
{
    // Each item template must start on a four-byte boundary; e.g. after 38 bytes, two zero bytes
    // bring the size to 40.
    while (bytes_.size() % 4)
        bytes_.push_back(0);
    DLGITEMTEMPLATE item{style, exStyle, x, y, cx, cy, id};
    std::size_t at = bytes_.size();
    bytes_.resize(at + sizeof item);
    std::memcpy(bytes_.data() + at, &item, sizeof item);
    ++count_;
    std::memcpy(bytes_.data() + offsetof(DLGTEMPLATE, cdit), &count_, sizeof count_);
}

void DialogTemplateWriter::Word(WORD value)
{
    // Low byte first, matching the little-endian layout of the memcpy'd header.
    bytes_.push_back(static_cast<BYTE>(value & 0xFF));
    bytes_.push_back(static_cast<BYTE>(value >> 8));
}

void DialogTemplateWriter::Text(std::u16string_view text)
{
    for (char16_t c : text)
        Word(static_cast<WORD>(c));
    Word(0);
}

void RegisterShellDialogClasses()
{
    platform::ui::RegisterButtonClass();
    platform::ui::RegisterStaticClass();
    platform::ui::RegisterEditClass();
    platform::ui::RegisterListBoxClass();
    platform::ui::RegisterComboBoxClass();
    platform::ui::RegisterScrollBarClass();
    platform::ui::RegisterTreeViewClass();
    platform::ui::RegisterHeaderClass();
    platform::ui::RegisterListViewClass();
}



} // namespace platform
