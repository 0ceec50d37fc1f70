#pragma once
// Builds a dialog template (DLGTEMPLATE with the "MS Sans Serif" 8 font) in memory for the
// dialogs this library shows, in dialog units.

#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

namespace platform {

class DialogTemplateWriter {
public:
    DialogTemplateWriter(DWORD style, short cx, short cy, std::u16string_view title);
    // A control of a predefined class (0x0080 button to 0x0085 combo box) or of a class by name.
    void Add(WORD predefinedClass, DWORD style, short x, short y, short cx, short cy, WORD id, std::u16string_view text,
        DWORD exStyle = 0);
    void Add(std::u16string_view className, DWORD style, short x, short y, short cx, short cy, WORD id,
        std::u16string_view text, DWORD exStyle = 0);
    const std::vector<BYTE>& Bytes() const { return bytes_; }

private:
    void Item(DWORD style, DWORD exStyle, short x, short y, short cx, short cy, WORD id);
    void Word(WORD value);
    void Text(std::u16string_view text);
    std::vector<BYTE> bytes_;
    WORD count_ = 0;
};

// The classes the shell's dialogs are made of, registered once.
void RegisterShellDialogClasses();

constexpr WORD DialogButtonClass = 0x0080;
constexpr WORD DialogEditClass = 0x0081;
constexpr WORD DialogStaticClass = 0x0082;
constexpr WORD DialogComboBoxClass = 0x0085;

} // namespace platform
