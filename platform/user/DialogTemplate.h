#pragma once
// Dialog templates in Windows' two binary layouts (DLGTEMPLATE and DLGTEMPLATEEX) and the reader
// that turns one into a description of the dialog and its controls. The reader keeps to the size
// it is given: a template cut short, a count past its end or a string without its terminator is
// refused, never read beyond.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/user/UserTypes.h"

#pragma pack(push, 2)
struct DLGTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
};
struct DLGITEMTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD id;
};
#pragma pack(pop)
using LPCDLGTEMPLATEW = const DLGTEMPLATE*;
using LPDLGTEMPLATEW = DLGTEMPLATE*;

namespace platform::ui {

// A menu, class or control text: an ordinal (0xFFFF then a WORD) or a text; neither when absent.
struct TemplateName {
    bool isOrdinal = false;
    WORD ordinal = 0;
    std::u16string text;
    bool Empty() const { return !isOrdinal && text.empty(); }
};

struct DialogItemDescription {
    DWORD helpId = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    DWORD id = 0;
    TemplateName windowClass;
    TemplateName title;
    // The creation data as the control receives it: its size WORD, then the bytes; empty if none.
    std::vector<BYTE> creationData;
};

struct DialogDescription {
    bool extended = false;
    DWORD helpId = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    TemplateName menu;
    TemplateName windowClass;
    std::u16string title;
    bool hasFont = false;
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charSet = 0;
    std::u16string typeface;
    std::vector<DialogItemDescription> items;
};

// Reads the template of `size` bytes at `data`; false (and `out` unspecified) when it does not
// hold together.
bool ReadDialogTemplate(const void* data, std::size_t size, DialogDescription& out);

// The class name of a control's ordinal (0x0080 "Button" to 0x0085 "ComboBox"); empty for others.
std::u16string PredefinedClassName(WORD ordinal);

} // namespace platform::ui
