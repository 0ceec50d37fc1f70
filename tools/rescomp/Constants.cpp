/*
 * Maps the symbolic names of .rc files to integers. A fixed table of styles, ids, language codes,
 * version flags, font values and virtual keys is built once on first use. A computed rule covers
 * the function keys F1 to F24, which the table leaves out. BuiltinConstant tries the table first,
 * then the function-key rule, and yields no value for any other name.
 */
#include "tools/rescomp/Constants.h"

#include <map>
#include <string>

namespace rescomp {

namespace {

// The map is a function-local static, so C++ builds it exactly once, on the first call, even with
// concurrent callers. Its keys view string literals, which have static storage duration and so
// outlive the map.
const std::map<std::string_view, std::int64_t>& Table()
{
    // Several names share a value: WS_GROUP and WS_MINIMIZEBOX are both 0x00020000, and TBS_TOP
    // and TBS_LEFT are both 0x4. Others are zero, like WS_EX_LEFT or BS_TEXT, so OR-ing them into
    // a style changes nothing. Composite names hold the OR of their parts. WS_OVERLAPPEDWINDOW is
    // 0x00C00000 | 0x00080000 | 0x00040000 | 0x00020000 | 0x00010000 = 0x00CF0000. WS_POPUPWINDOW
    // is 0x80000000 | 0x00800000 | 0x00080000 = 0x80880000. LBS_STANDARD is 0x1 | 0x2 | 0x00200000
    // | 0x00800000 = 0xA00003.
    static const std::map<std::string_view, std::int64_t> table = {
        // Window styles.
        {"WS_OVERLAPPED", 0}, {"WS_TILED", 0}, {"WS_POPUP", 0x80000000}, {"WS_CHILD", 0x40000000},
        {"WS_CHILDWINDOW", 0x40000000}, {"WS_MINIMIZE", 0x20000000}, {"WS_ICONIC", 0x20000000},
        {"WS_VISIBLE", 0x10000000}, {"WS_DISABLED", 0x08000000}, {"WS_CLIPSIBLINGS", 0x04000000},
        {"WS_CLIPCHILDREN", 0x02000000}, {"WS_MAXIMIZE", 0x01000000}, {"WS_CAPTION", 0x00C00000},
        {"WS_BORDER", 0x00800000}, {"WS_DLGFRAME", 0x00400000}, {"WS_VSCROLL", 0x00200000},
        {"WS_HSCROLL", 0x00100000}, {"WS_SYSMENU", 0x00080000}, {"WS_THICKFRAME", 0x00040000},
        {"WS_SIZEBOX", 0x00040000}, {"WS_GROUP", 0x00020000}, {"WS_TABSTOP", 0x00010000},
        {"WS_MINIMIZEBOX", 0x00020000}, {"WS_MAXIMIZEBOX", 0x00010000}, {"WS_OVERLAPPEDWINDOW", 0x00CF0000},
        {"WS_TILEDWINDOW", 0x00CF0000}, {"WS_POPUPWINDOW", 0x80880000},
        // Extended window styles.
        {"WS_EX_DLGMODALFRAME", 0x1}, {"WS_EX_NOPARENTNOTIFY", 0x4}, {"WS_EX_TOPMOST", 0x8},
        {"WS_EX_ACCEPTFILES", 0x10}, {"WS_EX_TRANSPARENT", 0x20}, {"WS_EX_MDICHILD", 0x40},
        {"WS_EX_TOOLWINDOW", 0x80}, {"WS_EX_WINDOWEDGE", 0x100}, {"WS_EX_CLIENTEDGE", 0x200},
        {"WS_EX_CONTEXTHELP", 0x400}, {"WS_EX_RIGHT", 0x1000}, {"WS_EX_LEFT", 0}, {"WS_EX_RTLREADING", 0x2000},
        {"WS_EX_LTRREADING", 0}, {"WS_EX_LEFTSCROLLBAR", 0x4000}, {"WS_EX_RIGHTSCROLLBAR", 0},
        {"WS_EX_CONTROLPARENT", 0x10000}, {"WS_EX_STATICEDGE", 0x20000}, {"WS_EX_APPWINDOW", 0x40000},
        {"WS_EX_OVERLAPPEDWINDOW", 0x300}, {"WS_EX_PALETTEWINDOW", 0x188}, {"WS_EX_LAYERED", 0x80000},
        {"WS_EX_NOINHERITLAYOUT", 0x100000}, {"WS_EX_LAYOUTRTL", 0x400000}, {"WS_EX_COMPOSITED", 0x2000000},
        {"WS_EX_NOACTIVATE", 0x8000000},
        // Dialog styles.
        {"DS_ABSALIGN", 0x1}, {"DS_SYSMODAL", 0x2}, {"DS_3DLOOK", 0x4}, {"DS_FIXEDSYS", 0x8},
        {"DS_NOFAILCREATE", 0x10}, {"DS_LOCALEDIT", 0x20}, {"DS_SETFONT", 0x40}, {"DS_MODALFRAME", 0x80},
        {"DS_NOIDLEMSG", 0x100}, {"DS_SETFOREGROUND", 0x200}, {"DS_CONTROL", 0x400}, {"DS_CENTER", 0x800},
        {"DS_CENTERMOUSE", 0x1000}, {"DS_CONTEXTHELP", 0x2000}, {"DS_SHELLFONT", 0x48},
        // Buttons.
        {"BS_PUSHBUTTON", 0x0}, {"BS_DEFPUSHBUTTON", 0x1}, {"BS_CHECKBOX", 0x2}, {"BS_AUTOCHECKBOX", 0x3},
        {"BS_RADIOBUTTON", 0x4}, {"BS_3STATE", 0x5}, {"BS_AUTO3STATE", 0x6}, {"BS_GROUPBOX", 0x7},
        {"BS_USERBUTTON", 0x8}, {"BS_AUTORADIOBUTTON", 0x9}, {"BS_PUSHBOX", 0xA}, {"BS_OWNERDRAW", 0xB},
        {"BS_TYPEMASK", 0xF}, {"BS_LEFTTEXT", 0x20}, {"BS_RIGHTBUTTON", 0x20}, {"BS_TEXT", 0x0},
        {"BS_ICON", 0x40}, {"BS_BITMAP", 0x80}, {"BS_LEFT", 0x100}, {"BS_RIGHT", 0x200}, {"BS_CENTER", 0x300},
        {"BS_TOP", 0x400}, {"BS_BOTTOM", 0x800}, {"BS_VCENTER", 0xC00}, {"BS_PUSHLIKE", 0x1000},
        {"BS_MULTILINE", 0x2000}, {"BS_NOTIFY", 0x4000}, {"BS_FLAT", 0x8000},
        // Statics.
        {"SS_LEFT", 0x0}, {"SS_CENTER", 0x1}, {"SS_RIGHT", 0x2}, {"SS_ICON", 0x3}, {"SS_BLACKRECT", 0x4},
        {"SS_GRAYRECT", 0x5}, {"SS_WHITERECT", 0x6}, {"SS_BLACKFRAME", 0x7}, {"SS_GRAYFRAME", 0x8},
        {"SS_WHITEFRAME", 0x9}, {"SS_USERITEM", 0xA}, {"SS_SIMPLE", 0xB}, {"SS_LEFTNOWORDWRAP", 0xC},
        {"SS_OWNERDRAW", 0xD}, {"SS_BITMAP", 0xE}, {"SS_ENHMETAFILE", 0xF}, {"SS_ETCHEDHORZ", 0x10},
        {"SS_ETCHEDVERT", 0x11}, {"SS_ETCHEDFRAME", 0x12}, {"SS_TYPEMASK", 0x1F}, {"SS_REALSIZECONTROL", 0x40},
        {"SS_NOPREFIX", 0x80}, {"SS_NOTIFY", 0x100}, {"SS_CENTERIMAGE", 0x200}, {"SS_RIGHTJUST", 0x400},
        {"SS_REALSIZEIMAGE", 0x800}, {"SS_SUNKEN", 0x1000}, {"SS_EDITCONTROL", 0x2000},
        {"SS_ENDELLIPSIS", 0x4000}, {"SS_PATHELLIPSIS", 0x8000}, {"SS_WORDELLIPSIS", 0xC000},
        {"SS_ELLIPSISMASK", 0xC000},
        // Edits.
        {"ES_LEFT", 0x0}, {"ES_CENTER", 0x1}, {"ES_RIGHT", 0x2}, {"ES_MULTILINE", 0x4}, {"ES_UPPERCASE", 0x8},
        {"ES_LOWERCASE", 0x10}, {"ES_PASSWORD", 0x20}, {"ES_AUTOVSCROLL", 0x40}, {"ES_AUTOHSCROLL", 0x80},
        {"ES_NOHIDESEL", 0x100}, {"ES_OEMCONVERT", 0x400}, {"ES_READONLY", 0x800}, {"ES_WANTRETURN", 0x1000},
        {"ES_NUMBER", 0x2000},
        // List boxes.
        {"LBS_NOTIFY", 0x1}, {"LBS_SORT", 0x2}, {"LBS_NOREDRAW", 0x4}, {"LBS_MULTIPLESEL", 0x8},
        {"LBS_OWNERDRAWFIXED", 0x10}, {"LBS_OWNERDRAWVARIABLE", 0x20}, {"LBS_HASSTRINGS", 0x40},
        {"LBS_USETABSTOPS", 0x80}, {"LBS_NOINTEGRALHEIGHT", 0x100}, {"LBS_MULTICOLUMN", 0x200},
        {"LBS_WANTKEYBOARDINPUT", 0x400}, {"LBS_EXTENDEDSEL", 0x800}, {"LBS_DISABLENOSCROLL", 0x1000},
        {"LBS_NODATA", 0x2000}, {"LBS_NOSEL", 0x4000}, {"LBS_COMBOBOX", 0x8000}, {"LBS_STANDARD", 0xA00003},
        // Combo boxes.
        {"CBS_SIMPLE", 0x1}, {"CBS_DROPDOWN", 0x2}, {"CBS_DROPDOWNLIST", 0x3}, {"CBS_OWNERDRAWFIXED", 0x10},
        {"CBS_OWNERDRAWVARIABLE", 0x20}, {"CBS_AUTOHSCROLL", 0x40}, {"CBS_OEMCONVERT", 0x80}, {"CBS_SORT", 0x100},
        {"CBS_HASSTRINGS", 0x200}, {"CBS_NOINTEGRALHEIGHT", 0x400}, {"CBS_DISABLENOSCROLL", 0x800},
        {"CBS_UPPERCASE", 0x2000}, {"CBS_LOWERCASE", 0x4000},
        // Scroll bars.
        {"SBS_HORZ", 0x0}, {"SBS_VERT", 0x1}, {"SBS_TOPALIGN", 0x2}, {"SBS_LEFTALIGN", 0x2},
        {"SBS_BOTTOMALIGN", 0x4}, {"SBS_RIGHTALIGN", 0x4}, {"SBS_SIZEBOXTOPLEFTALIGN", 0x2},
        {"SBS_SIZEBOXBOTTOMRIGHTALIGN", 0x4}, {"SBS_SIZEBOX", 0x8}, {"SBS_SIZEGRIP", 0x10},
        // Common controls.
        {"CCS_TOP", 0x1}, {"CCS_NOMOVEY", 0x2}, {"CCS_BOTTOM", 0x3}, {"CCS_NORESIZE", 0x4},
        {"CCS_NOPARENTALIGN", 0x8}, {"CCS_ADJUSTABLE", 0x20}, {"CCS_NODIVIDER", 0x40}, {"CCS_VERT", 0x80},
        {"TVS_HASBUTTONS", 0x1}, {"TVS_HASLINES", 0x2}, {"TVS_LINESATROOT", 0x4}, {"TVS_EDITLABELS", 0x8},
        {"TVS_DISABLEDRAGDROP", 0x10}, {"TVS_SHOWSELALWAYS", 0x20}, {"TVS_RTLREADING", 0x40},
        {"TVS_NOTOOLTIPS", 0x80}, {"TVS_CHECKBOXES", 0x100}, {"TVS_TRACKSELECT", 0x200},
        {"TVS_SINGLEEXPAND", 0x400}, {"TVS_INFOTIP", 0x800}, {"TVS_FULLROWSELECT", 0x1000},
        {"TVS_NOSCROLL", 0x2000}, {"TVS_NONEVENHEIGHT", 0x4000}, {"TVS_NOHSCROLL", 0x8000},
        {"LVS_ICON", 0x0}, {"LVS_REPORT", 0x1}, {"LVS_SMALLICON", 0x2}, {"LVS_LIST", 0x3}, {"LVS_TYPEMASK", 0x3},
        {"LVS_SINGLESEL", 0x4}, {"LVS_SHOWSELALWAYS", 0x8}, {"LVS_SORTASCENDING", 0x10},
        {"LVS_SORTDESCENDING", 0x20}, {"LVS_SHAREIMAGELISTS", 0x40}, {"LVS_NOLABELWRAP", 0x80},
        {"LVS_AUTOARRANGE", 0x100}, {"LVS_EDITLABELS", 0x200}, {"LVS_OWNERDRAWFIXED", 0x400},
        {"LVS_ALIGNTOP", 0x0}, {"LVS_ALIGNLEFT", 0x800}, {"LVS_OWNERDATA", 0x1000}, {"LVS_NOSCROLL", 0x2000},
        {"LVS_NOCOLUMNHEADER", 0x4000}, {"LVS_NOSORTHEADER", 0x8000},
        {"TCS_SCROLLOPPOSITE", 0x1}, {"TCS_BOTTOM", 0x2}, {"TCS_RIGHT", 0x2}, {"TCS_MULTISELECT", 0x4},
        {"TCS_FLATBUTTONS", 0x8}, {"TCS_FORCEICONLEFT", 0x10}, {"TCS_FORCELABELLEFT", 0x20},
        {"TCS_HOTTRACK", 0x40}, {"TCS_VERTICAL", 0x80}, {"TCS_TABS", 0x0}, {"TCS_BUTTONS", 0x100},
        {"TCS_SINGLELINE", 0x0}, {"TCS_MULTILINE", 0x200}, {"TCS_RIGHTJUSTIFY", 0x0}, {"TCS_FIXEDWIDTH", 0x400},
        {"TCS_RAGGEDRIGHT", 0x800}, {"TCS_FOCUSONBUTTONDOWN", 0x1000}, {"TCS_OWNERDRAWFIXED", 0x2000},
        {"TCS_TOOLTIPS", 0x4000}, {"TCS_FOCUSNEVER", 0x8000},
        {"PBS_SMOOTH", 0x1}, {"PBS_VERTICAL", 0x4},
        {"UDS_WRAP", 0x1}, {"UDS_SETBUDDYINT", 0x2}, {"UDS_ALIGNRIGHT", 0x4}, {"UDS_ALIGNLEFT", 0x8},
        {"UDS_AUTOBUDDY", 0x10}, {"UDS_ARROWKEYS", 0x20}, {"UDS_HORZ", 0x40}, {"UDS_NOTHOUSANDS", 0x80},
        {"UDS_HOTTRACK", 0x100},
        {"TBS_AUTOTICKS", 0x1}, {"TBS_VERT", 0x2}, {"TBS_HORZ", 0x0}, {"TBS_TOP", 0x4}, {"TBS_BOTTOM", 0x0},
        {"TBS_LEFT", 0x4}, {"TBS_RIGHT", 0x0}, {"TBS_BOTH", 0x8}, {"TBS_NOTICKS", 0x10},
        {"TBS_ENABLESELRANGE", 0x20}, {"TBS_FIXEDLENGTH", 0x40}, {"TBS_NOTHUMB", 0x80}, {"TBS_TOOLTIPS", 0x100},
        {"TBSTYLE_TOOLTIPS", 0x100}, {"TBSTYLE_WRAPABLE", 0x200}, {"TBSTYLE_ALTDRAG", 0x400},
        {"TBSTYLE_FLAT", 0x800}, {"TBSTYLE_LIST", 0x1000}, {"TBSTYLE_CUSTOMERASE", 0x2000},
        {"TBSTYLE_REGISTERDROP", 0x4000}, {"TBSTYLE_TRANSPARENT", 0x8000},
        {"DTS_UPDOWN", 0x1}, {"DTS_SHOWNONE", 0x2}, {"DTS_SHORTDATEFORMAT", 0x0}, {"DTS_LONGDATEFORMAT", 0x4},
        {"DTS_TIMEFORMAT", 0x9}, {"DTS_APPCANPARSE", 0x10}, {"DTS_RIGHTALIGN", 0x20},
        {"MCS_DAYSTATE", 0x1}, {"MCS_MULTISELECT", 0x2}, {"MCS_WEEKNUMBERS", 0x4}, {"MCS_NOTODAYCIRCLE", 0x8},
        {"MCS_NOTODAY", 0x10},
        {"HDS_HORZ", 0x0}, {"HDS_BUTTONS", 0x2}, {"HDS_HOTTRACK", 0x4}, {"HDS_HIDDEN", 0x8},
        {"HDS_DRAGDROP", 0x40}, {"HDS_FULLDRAG", 0x80},
        {"SBARS_SIZEGRIP", 0x100},
        // Standard dialog ids.
        {"IDOK", 1}, {"IDCANCEL", 2}, {"IDABORT", 3}, {"IDRETRY", 4}, {"IDIGNORE", 5}, {"IDYES", 6},
        {"IDNO", 7}, {"IDCLOSE", 8}, {"IDHELP", 9}, {"IDC_STATIC", -1},
        // The framework's standard command and string ids.
        {"ID_FILE_NEW", 0xE100}, {"ID_FILE_OPEN", 0xE101}, {"ID_FILE_CLOSE", 0xE102}, {"ID_FILE_SAVE", 0xE103},
        {"ID_FILE_SAVE_AS", 0xE104}, {"ID_FILE_PRINT", 0xE107}, {"ID_FILE_MRU_FILE1", 0xE110},
        {"ID_EDIT_CLEAR", 0xE120}, {"ID_EDIT_COPY", 0xE122}, {"ID_EDIT_CUT", 0xE123}, {"ID_EDIT_PASTE", 0xE125},
        {"ID_EDIT_SELECT_ALL", 0xE12A}, {"ID_EDIT_UNDO", 0xE12B}, {"ID_HELP_INDEX", 0xE142},
        {"ID_HELP", 0xE146}, {"ID_APP_ABOUT", 0xE140}, {"ID_APP_EXIT", 0xE141}, {"ID_VIEW_TOOLBAR", 0xE800},
        {"ID_VIEW_STATUS_BAR", 0xE801}, {"ID_INDICATOR_CAPS", 0xE701}, {"ID_INDICATOR_NUM", 0xE702},
        {"ID_INDICATOR_SCRL", 0xE703}, {"AFX_IDS_APP_TITLE", 0xE000}, {"AFX_IDS_IDLEMESSAGE", 0xE001},
        {"AFX_IDW_TOOLBAR", 0xE800}, {"AFX_IDW_STATUS_BAR", 0xE801}, {"AFX_IDW_PANE_FIRST", 0xE900},
        // Languages.
        {"LANG_NEUTRAL", 0x00}, {"LANG_ENGLISH", 0x09}, {"LANG_GERMAN", 0x07}, {"LANG_FRENCH", 0x0C},
        {"LANG_RUSSIAN", 0x19}, {"SUBLANG_NEUTRAL", 0x00}, {"SUBLANG_DEFAULT", 0x01},
        {"SUBLANG_SYS_DEFAULT", 0x02}, {"SUBLANG_ENGLISH_US", 0x01}, {"SUBLANG_ENGLISH_UK", 0x02},
        // Version resources.
        {"VS_VERSION_INFO", 1}, {"VS_FFI_FILEFLAGSMASK", 0x3F}, {"VS_FF_DEBUG", 0x1}, {"VS_FF_PRERELEASE", 0x2},
        {"VS_FF_PATCHED", 0x4}, {"VS_FF_PRIVATEBUILD", 0x8}, {"VS_FF_INFOINFERRED", 0x10},
        {"VS_FF_SPECIALBUILD", 0x20}, {"VOS_UNKNOWN", 0x0}, {"VOS_NT", 0x40000}, {"VOS__WINDOWS32", 0x4},
        {"VOS_NT_WINDOWS32", 0x40004}, {"VFT_UNKNOWN", 0x0}, {"VFT_APP", 0x1}, {"VFT_DLL", 0x2},
        {"VFT_DRV", 0x3}, {"VFT_FONT", 0x4}, {"VFT_STATIC_LIB", 0x7}, {"VFT2_UNKNOWN", 0x0},
        // Font weights and character sets of dialog fonts.
        {"FW_DONTCARE", 0}, {"FW_THIN", 100}, {"FW_LIGHT", 300}, {"FW_NORMAL", 400}, {"FW_MEDIUM", 500},
        {"FW_SEMIBOLD", 600}, {"FW_BOLD", 700}, {"FW_HEAVY", 900}, {"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", 1},
        {"SYMBOL_CHARSET", 2}, {"OEM_CHARSET", 255},
        // Virtual keys.
        {"VK_LBUTTON", 0x01}, {"VK_RBUTTON", 0x02}, {"VK_CANCEL", 0x03}, {"VK_MBUTTON", 0x04},
        {"VK_BACK", 0x08}, {"VK_TAB", 0x09}, {"VK_CLEAR", 0x0C}, {"VK_RETURN", 0x0D}, {"VK_SHIFT", 0x10},
        {"VK_CONTROL", 0x11}, {"VK_MENU", 0x12}, {"VK_PAUSE", 0x13}, {"VK_CAPITAL", 0x14},
        {"VK_ESCAPE", 0x1B}, {"VK_SPACE", 0x20}, {"VK_PRIOR", 0x21}, {"VK_NEXT", 0x22}, {"VK_END", 0x23},
        {"VK_HOME", 0x24}, {"VK_LEFT", 0x25}, {"VK_UP", 0x26}, {"VK_RIGHT", 0x27}, {"VK_DOWN", 0x28},
        {"VK_SELECT", 0x29}, {"VK_PRINT", 0x2A}, {"VK_EXECUTE", 0x2B}, {"VK_SNAPSHOT", 0x2C},
        {"VK_INSERT", 0x2D}, {"VK_DELETE", 0x2E}, {"VK_HELP", 0x2F}, {"VK_LWIN", 0x5B}, {"VK_RWIN", 0x5C},
        {"VK_APPS", 0x5D}, {"VK_NUMPAD0", 0x60}, {"VK_NUMPAD1", 0x61}, {"VK_NUMPAD2", 0x62},
        {"VK_NUMPAD3", 0x63}, {"VK_NUMPAD4", 0x64}, {"VK_NUMPAD5", 0x65}, {"VK_NUMPAD6", 0x66},
        {"VK_NUMPAD7", 0x67}, {"VK_NUMPAD8", 0x68}, {"VK_NUMPAD9", 0x69}, {"VK_MULTIPLY", 0x6A},
        {"VK_ADD", 0x6B}, {"VK_SEPARATOR", 0x6C}, {"VK_SUBTRACT", 0x6D}, {"VK_DECIMAL", 0x6E},
        {"VK_DIVIDE", 0x6F}, {"VK_NUMLOCK", 0x90}, {"VK_SCROLL", 0x91},
    };
    // Further composites check the same way against their parts. DS_SHELLFONT is DS_SETFONT 0x40 |
    // DS_FIXEDSYS 0x8 = 0x48. WS_EX_PALETTEWINDOW is 0x100 | 0x80 | 0x8 = 0x188.
    // WS_EX_OVERLAPPEDWINDOW is 0x100 | 0x200 = 0x300. VOS_NT_WINDOWS32 is 0x40000 | 0x4.
    // VS_FFI_FILEFLAGSMASK 0x3F covers the six VS_FF flags 0x1 to 0x20. BS_CENTER 0x300 is BS_LEFT
    // | BS_RIGHT, and BS_VCENTER 0xC00 is BS_TOP | BS_BOTTOM.
    return table;
}

} // namespace

// The result is 64-bit and signed, so both IDC_STATIC's -1 and WS_POPUP's 0x80000000 keep their
// exact values. No value is returned for any name that is neither in the table nor a function key.
std::optional<std::int64_t> BuiltinConstant(std::string_view name)
{
    // The reference avoids copying the map on each lookup.
    const auto& table = Table();
    // The map's comparator is std::less on string_view, so find compares bytes exactly. Matching
    // is case-sensitive: "ws_popup" is not found, while "WS_POPUP" gives 0x80000000.
    auto found = table.find(name);
    // A table hit returns at once. No table key starts with "VK_F" followed by digits, so the two
    // paths never give a name two values.
    if (found != table.end())
        return found->second;
    // VK_F1 to VK_F24 are 0x70 onwards.
    if (name.size() >= 5 && name.substr(0, 4) == "VK_F") {
        // This branch runs only when at least one character follows "VK_F"; "VK_F" alone falls
        // through to the final nullopt.
        int number = 0;
        // Every character after "VK_F" must be a decimal digit. "VK_FOO" fails at the first 'O',
        // and "VK_F1A" fails at 'A'.
        for (char c : name.substr(4)) {
            if (c < '0' || c > '9')
                return std::nullopt;
            // Decimal accumulation: for "VK_F12", number goes 0, then 1, then 12.
            number = number * 10 + (c - '0');
        }
        // Only 1 to 24 without a leading zero are accepted, so "VK_F0", "VK_F01" and "VK_F25" all
        // reach the final nullopt. The offset maps VK_F1 to 0x70 and VK_F24 to 0x87; VK_F12 gives
        // 0x6F + 12 = 0x7B.
        if (number >= 1 && number <= 24 && name[4] != '0')
            return 0x6F + number;
    }
    return std::nullopt;
}

} // namespace rescomp
