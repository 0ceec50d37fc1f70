// The cool toolbar's settings in the profile: its buttons, its custom buttons and its look.
// What is read back is untrusted: each binary value is checked whole before any button changes,
// and a value that fails the check counts as missing.

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "platform/framework/Archive.h"
#include "platform/framework/ArchiveException.h"
#include "platform/framework/MemFile.h"
#include "platform/framework/WinApp.h"
#include "platform/registry/Profile.h"
#include "platform/registry/Registry.h"
#include "platform/user/User.h"
#include "platform/user/WindowClass.h"
#include "toolkit/CoolToolBar.h"
#include "toolkit/CustomButtonTable.h"

namespace {

// Default for integer values read back; a stored -1 therefore reads as absent.
constexpr int Missing = -1;
// Largest TextRows value accepted when loading.
constexpr int MaxTextRows = 16;

// Once per process the table of custom buttons is written, and once it is read.
bool tableWritten = false;
// Both flags are cleared again by tk::ResetCustomButtonSettingsOnce.
bool tableRead = false;

CString ValueName(LPCWSTR name, LPCWSTR suffix)
{
    CString value;
    // For example, "Main" with "_ButtonsSettings" gives "Main_ButtonsSettings".
    value.Format(u"%s%s", name, suffix);
    return value;
}

bool HasRegistryKeyAndProfile()
{
    return !platform::GetRegistryKey().empty() && !platform::GetProfileName().empty();
}

// A binary value and its "_Size" companion, when both are present and agree.
std::optional<std::vector<BYTE>> ReadSizedBinary(LPCWSTR section, const CString& name)
{
    std::vector<BYTE> data;
    if (!platform::GetProfileBinaryW(section, name, data))
        return std::nullopt;
    // The size is a REG_DWORD: any other type reads as the default, which no length equals.
    auto size = static_cast<int>(platform::GetProfileIntW(section, name + u"_Size", Missing));
    // For example, a 30-byte value passes only with a size of exactly 30; a missing size reads as
    // -1 and fails.
    if (size < 0 || static_cast<std::size_t>(size) != data.size())
        return std::nullopt;
    return data;
}

// Reports only whether a size value exists, and optionally what it is, without reading the binary
// value.
bool SizeValuePresent(LPCWSTR section, const CString& name, int* size = nullptr)
{
    auto value = static_cast<int>(platform::GetProfileIntW(section, name + u"_Size", Missing));
    if (size)
        *size = value;
    return value != Missing;
}

// Writes the memory file's bytes and their length as a "_Size" companion. Detach hands the buffer
// to the caller, which frees it after writing.
void WriteSizedBinary(LPCWSTR section, const CString& name, CMemFile& file)
{
    auto length = static_cast<UINT>(file.GetLength());
    BYTE* bytes = file.Detach();
    platform::WriteProfileBinaryW(section, name, bytes, length);
    platform::WriteProfileIntW(section, name + u"_Size", static_cast<INT>(length));
    free(bytes);
}

// One button record: hasText is 1 when the text shows and 0 when text holds the hidden text, or is
// empty.
struct StoredButton {
    int id = 0;
    int image = 0;
    BYTE style = 0;
    int hasText = 0;
    CString text;
};

// Every record of "%s_ButtonsSettings", or nothing when the value does not hold exactly them.
std::optional<std::vector<StoredButton>> ParseButtons(std::vector<BYTE>& data)
{
    // The smallest record: three integers, a byte and an empty text's length byte.
    constexpr std::size_t smallestRecord = 4 + 4 + 1 + 4 + 1;
    if (data.size() < 4)
        return std::nullopt;
    try {
        CMemFile file(data.data(), static_cast<UINT>(data.size()));
        CArchive archive(&file, CArchive::load);
        int count = 0;
        archive >> count;
        // Each record takes at least 14 bytes after the 4-byte count, so for example 60 bytes
        // allow at most 4 records; larger counts are refused before allocating.
        if (count < 0 || static_cast<std::size_t>(count) > (data.size() - 4) / smallestRecord)
            return std::nullopt;
        std::vector<StoredButton> buttons(static_cast<std::size_t>(count));
        for (StoredButton& button : buttons) {
            archive >> button.id >> button.image >> button.style >> button.hasText;
            archive >> button.text;
            if (button.hasText != 0 && button.hasText != 1)
                return std::nullopt;
        }
        // Trailing bytes after the last record make the value fail as a whole.
        bool whole = archive.IsBufferEmpty() && file.GetPosition() == file.GetLength();
        archive.Close();
        // Unhooks the vector's bytes from the file before either is destroyed.
        file.Detach();
        if (!whole)
            return std::nullopt;
        return buttons;
    } catch (CException* failure) {
        failure->Delete();
        return std::nullopt;
    }
}

// (button index, control id) pairs: indexes rising, each id once.
std::optional<std::vector<std::pair<int, int>>> ParsePositions(const std::vector<BYTE>& data)
{
    auto read = [&](std::size_t at) {
        // Little-endian 32-bit read; for example, bytes 02 00 00 00 give 2.
        return static_cast<int>(data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) |
                                (static_cast<unsigned>(data[at + 3]) << 24));
    };
    if (data.size() < 4)
        return std::nullopt;
    int count = read(0);
    // The value must be exactly 4 + 8 * count bytes; for example, a count of 2 needs 20 bytes.
    if (count < 0 || (data.size() - 4) % 8 != 0 || static_cast<std::size_t>(count) != (data.size() - 4) / 8)
        return std::nullopt;
    std::vector<std::pair<int, int>> positions;
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) {
        int index = read(4 + 8 * static_cast<std::size_t>(i));
        int id = read(8 + 8 * static_cast<std::size_t>(i));
        // For example, (3, 10) followed by (3, 11) fails because the index does not rise, and a
        // repeated id fails too.
        if (index < 0 || (!positions.empty() && index <= positions.back().first) ||
            std::find(ids.begin(), ids.end(), id) != ids.end())
            return std::nullopt;
        positions.emplace_back(index, id);
        ids.push_back(id);
    }
    return positions;
}

// Width and height must be positive or -1, states must lie within TKCB_ALL_STATES, and image must
// be -1 or more.
bool ValidDescriptorValues(int width, int height, int states, int image)
{
    return (width == -1 || width > 0) && (height == -1 || height > 0) && states >= 0 && states <= TKCB_ALL_STATES &&
           image >= -1;
}

// The custom controls' window class: double clicks reach them.
LPCWSTR CustomButtonWindowClass()
{
    static const WCHAR name[] = u"TkCustomButtonWindow";
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXW info{};
        info.cbSize = sizeof(info);
        info.style = CS_DBLCLKS;
        info.lpfnWndProc = DefWindowProcW;
        info.lpszClassName = name;
        // When registration fails, registered stays false and the next call tries again.
        registered = RegisterClassExW(&info) != 0;
    }
    return name;
}

} // namespace

namespace tk {
// Lets the shared custom button table be written and read again, as if for the first time in the
// process.
void ResetCustomButtonSettingsOnce()
{
    tableWritten = false;
    tableRead = false;
}
} // namespace tk

// Saves the bar's buttons and custom button positions as sized binary values, then the control's
// own state. Once per process it also saves the shared custom button table, and with properties
// the look values under "section_name". Nothing is written unless the bar is customisable in
// either way and a registry key and profile exist.
BOOL CTkCoolToolBar::SaveBarSettings(LPCWSTR section, LPCWSTR name, BOOL properties)
{
    if (!section || !name || !m_hWnd)
        return FALSE;
    CString look;
    look.Format(u"%s_%s", section, name);
    if (!(IsCustomizable(TRUE) || IsCustomizable(FALSE)) || !HasRegistryKeyAndProfile())
        return FALSE;
    HKEY appKey = platform::GetAppRegistryKey();
    if (!appKey)
        return FALSE;

    int count = ButtonCount();
    {
        CMemFile file(1024);
        {
            CArchive archive(&file, CArchive::store, 4096);
            archive << count;
            for (int i = 0; i < count; ++i) {
                TBBUTTON button{};
                _GetButton(i, &button);
                CString text = GetButtonText(i);
                int hasText = text.IsEmpty() ? 0 : 1;
                // A hidden text is stored with hasText 0, so loading keeps it hidden but
                // remembered.
                if (!hasText)
                    HiddenTexts.Lookup(button.idCommand, text);
                // fsStyle is a BYTE, so one byte is written, matching the record ParseButtons
                // reads.
                archive << button.idCommand << button.iBitmap << button.fsStyle << hasText << text;
            }
            archive.Close();
        }
        WriteSizedBinary(section, ValueName(name, u"_ButtonsSettings"), file);
    }
    {
        CMemFile file(1024);
        {
            CArchive archive(&file, CArchive::store, 4096);
            std::vector<std::pair<int, int>> positions;
            for (int i = 0; i < count; ++i) {
                TkCustomButtonDescriptor descriptor;
                if (CustomButtons.Lookup(i, descriptor))
                    positions.emplace_back(i, descriptor.controlId);
            }
            // A count, then index and control id pairs as 32-bit integers, matching what
            // ParsePositions expects.
            archive << static_cast<int>(positions.size());
            for (const auto& [index, id] : positions)
                archive << index << id;
            archive.Close();
        }
        WriteSizedBinary(section, ValueName(name, u"_CustomButtonsPositions"), file);
    }
    SaveState(appKey, section, name);
    RegCloseKey(appKey);

    // The table is shared by every bar and is written under the section of the first bar saved in
    // the process.
    if (!tableWritten) {
        tableWritten = true;
        CMemFile file(1024);
        {
            CArchive archive(&file, CArchive::store, 4096);
            const std::vector<int>& ids = tk::RegisteredCustomButtonIds();
            archive << static_cast<int>(ids.size());
            for (int id : ids) {
                TkCustomButtonDescriptor descriptor;
                tk::CustomButtonTable().Lookup(id, descriptor);
                archive << id << descriptor.width << descriptor.height << descriptor.allowedStates << descriptor.image;
                // The object's own data follows its values, so reading it back depends on LoadData
                // consuming exactly what SaveData wrote.
                if (descriptor.object)
                    descriptor.object->SaveData(archive);
            }
            archive.Close();
        }
        WriteSizedBinary(section, u"Toolbars_CustomButtonsSettings", file);
    }

    if (properties) {
        auto write = [&](LPCWSTR value, int number) { platform::WriteProfileIntW(look, value, number); };
        DWORD style = GetStyle();
        write(u"Cool", Cool ? 1 : 0);
        write(u"Gripper", (m_dwStyle & CBRS_GRIPPER) ? 1 : 0);
        write(u"Separator", Separator ? 1 : 0);
        write(u"Flat", (style & TBSTYLE_FLAT) ? 1 : 0);
        write(u"List", (style & TBSTYLE_LIST) ? 1 : 0);
        write(u"DropDownArrow", IsDropDownArrow() ? 1 : 0);
        write(u"Indent", Indent);
        write(u"DefaultTextColor", static_cast<int>(DefaultTextColor));
        write(u"HotTextColor", static_cast<int>(HotTextColor));
        write(u"SelectedTextColor", static_cast<int>(SelectedTextColor));
        write(u"CheckedTextColor", static_cast<int>(CheckedTextColor));
        write(u"DefaultBkColor", static_cast<int>(DefaultBkColor));
        write(u"HotBkColor", static_cast<int>(HotBkColor));
        write(u"SelectedBkColor", static_cast<int>(SelectedBkColor));
        write(u"CheckedBkColor", static_cast<int>(CheckedBkColor));
        write(u"DefaultBorderColor", static_cast<int>(DefaultBorderColor));
        write(u"HotBorderColor", static_cast<int>(HotBorderColor));
        write(u"SelectedBorderColor", static_cast<int>(SelectedBorderColor));
        write(u"CheckedBorderColor", static_cast<int>(CheckedBorderColor));
        write(u"TextType", TextType);
        write(u"TextRows", static_cast<int>(SendMessage(TB_GETTEXTROWS, 0, 0)));
        write(u"MinButtonsWidth", MinButtonsWidth);
        write(u"MaxButtonsWidth", MaxButtonsWidth);
        write(u"Customizable", IsCustomizable(TRUE) ? 1 : 0);
    }
    return TRUE;
}

// Restores what SaveBarSettings wrote, in order. First the look values are read, each applied only
// when it is in range, then the shared table once per process. Button values are parsed and
// checked before anything changes. Custom buttons are set aside, the control restores its state,
// separators left bare are removed, and the stored styles, images and texts are applied. Finally
// the custom buttons go back at their positions and the bar is sized again. FALSE is returned only
// when a button restore cannot run.
BOOL CTkCoolToolBar::LoadBarSettings(LPCWSTR section, LPCWSTR name, BOOL properties)
{
    if (!section || !name || !m_hWnd)
        return FALSE;
    CString look;
    look.Format(u"%s_%s", section, name);
    bool sizesChanged = false;

    if (properties) {
        auto read = [&](LPCWSTR value) { return static_cast<int>(platform::GetProfileIntW(look, value, Missing)); };
        // Only 0 and 1 count as flag values; anything else leaves the setting unchanged.
        auto flag = [](int value) { return value == 0 || value == 1; };
        // "Customizable" is the advanced flag alone: 0 ends the bar's own menu and drag but keeps
        // the control's dialog, or a bar saved that way could never read its buttons back.
        int value = read(u"Customizable");
        if (value == 1)
            SetCustomizable(TRUE, TRUE);
        else if (value == 0)
            AdvancedCustomizable = FALSE;
        if (flag(value = read(u"Cool")))
            Cool = value;
        if (flag(value = read(u"Gripper")))
            SetBarStyle(value ? (m_dwStyle | CBRS_GRIPPER) : (m_dwStyle & ~CBRS_GRIPPER));
        if (flag(value = read(u"Separator")))
            Separator = value;
        if (flag(value = read(u"Flat")))
            ModifyStyle(value ? 0 : TBSTYLE_FLAT, value ? TBSTYLE_FLAT : 0);
        if (flag(value = read(u"List"))) {
            ModifyStyle(value ? 0 : TBSTYLE_LIST, value ? TBSTYLE_LIST : 0);
            sizesChanged = true;
        }
        if (flag(value = read(u"DropDownArrow")))
            SetDropDownArrow(value);
        // The indent is recorded only when the control accepts it.
        if ((value = read(u"Indent")) >= 0 && SendMessage(TB_SETINDENT, static_cast<WPARAM>(value), 0))
            Indent = value;
        struct Colour {
            LPCWSTR name;
            COLORREF* member;
        } colours[] = {
            {u"DefaultTextColor", &DefaultTextColor},     {u"HotTextColor", &HotTextColor},
            {u"SelectedTextColor", &SelectedTextColor},   {u"CheckedTextColor", &CheckedTextColor},
            {u"DefaultBkColor", &DefaultBkColor},         {u"HotBkColor", &HotBkColor},
            {u"SelectedBkColor", &SelectedBkColor},       {u"CheckedBkColor", &CheckedBkColor},
            {u"DefaultBorderColor", &DefaultBorderColor}, {u"HotBorderColor", &HotBorderColor},
            {u"SelectedBorderColor", &SelectedBorderColor}, {u"CheckedBorderColor", &CheckedBorderColor},
        };
        for (const Colour& colour : colours)
            if ((value = read(colour.name)) != Missing)
                *colour.member = static_cast<COLORREF>(value);
        value = read(u"TextType");
        if (value >= 0 && value <= 4 && value != TextType) {
            if (value == 3)
                SetButtonTextsFromIds(0, 0xFFFF, 4);
            SetButtonTextsFromIds(0, 0xFFFF, value);
            sizesChanged = true;
        }
        value = read(u"TextRows");
        if (value >= 0 && value <= MaxTextRows && value != static_cast<int>(SendMessage(TB_GETTEXTROWS, 0, 0))) {
            SendMessage(TB_SETMAXTEXTROWS, static_cast<WPARAM>(value), 0);
            sizesChanged = true;
        }
        // A range is taken only when it stays a range with the other end.
        int minimum = read(u"MinButtonsWidth");
        int maximum = read(u"MaxButtonsWidth");
        int newMinimum = minimum >= 0 ? minimum : MinButtonsWidth;
        int newMaximum = maximum >= 0 ? maximum : MaxButtonsWidth;
        // A negative end on either side means no check. For example, a stored minimum of 80 with a
        // current maximum of 60 and no stored maximum fails, and neither end changes.
        bool rangeOk = newMinimum < 0 || newMaximum < 0 || newMinimum <= newMaximum;
        if (rangeOk && minimum >= 0 && minimum != MinButtonsWidth) {
            MinButtonsWidth = minimum;
            SetButtonWidthRange(minimum, MaxButtonsWidth);
        }
        if (rangeOk && maximum >= 0 && maximum != MaxButtonsWidth) {
            MaxButtonsWidth = maximum;
            SetButtonWidthRange(MinButtonsWidth, maximum);
            sizesChanged = true;
        }
    }

    if (!tableRead && SizeValuePresent(section, u"Toolbars_CustomButtonsSettings")) {
        // Marked as read even when the value then fails its checks, so it is not tried again in
        // this process.
        tableRead = true;
        if (auto data = ReadSizedBinary(section, u"Toolbars_CustomButtonsSettings"); data && data->size() >= 4) {
            try {
                CMemFile file(data->data(), static_cast<UINT>(data->size()));
                CArchive archive(&file, CArchive::load);
                int count = 0;
                archive >> count;
                // Each entry holds at least five 32-bit integers (20 bytes), which bounds the
                // count by the value's size.
                if (count >= 0 && static_cast<std::size_t>(count) <= (data->size() - 4) / 20) {
                    for (int i = 0; i < count; ++i) {
                        int id = 0, width = 0, height = 0, states = 0, image = 0;
                        archive >> id;
                        TkCustomButtonDescriptor descriptor;
                        // The object's own data follows its values: past an unknown id nothing can be read.
                        if (!tk::CustomButtonTable().Lookup(id, descriptor) || !descriptor.object)
                            break;
                        archive >> width >> height >> states >> image;
                        // An invalid entry stops the reading, keeping the entries already stored
                        // in the table.
                        if (!ValidDescriptorValues(width, height, states, image))
                            break;
                        descriptor.width = width;
                        descriptor.height = height;
                        descriptor.allowedStates = states;
                        descriptor.image = image;
                        descriptor.object->LoadData(archive);
                        tk::CustomButtonTable().SetAt(id, descriptor);
                    }
                }
                // Abort ends the load without reading the rest, since a stop can leave bytes
                // unread.
                archive.Abort();
                file.Detach();
            } catch (CException* failure) {
                failure->Delete();
            }
        }
    }

    if (!(IsCustomizable(TRUE) || IsCustomizable(FALSE)) || !HasRegistryKeyAndProfile())
        return FALSE;
    HKEY appKey = platform::GetAppRegistryKey();
    if (!appKey)
        return FALSE;

    // Checked whole first: nothing changes for a value that does not hold together.
    std::optional<std::vector<StoredButton>> stored;
    if (auto data = ReadSizedBinary(section, ValueName(name, u"_ButtonsSettings")))
        stored = ParseButtons(*data);
    std::optional<std::vector<std::pair<int, int>>> positions;
    if (auto data = ReadSizedBinary(section, ValueName(name, u"_CustomButtonsPositions")))
        positions = ParsePositions(*data);

    if (positions) {
        // Each control is a registered one and goes at most one place past the buttons before it.
        int plain = ButtonCount();
        // plain becomes the number of buttons without a custom button; the i-th position may lie
        // at most at plain + i. For example, with 5 plain buttons the first control may be at
        // index 5 at most and the second at 6.
        for (int i = 0; i < plain + 1; ++i)
            if (IsCustomButton(i))
                --plain;
        const std::vector<int>& ids = tk::RegisteredCustomButtonIds();
        for (std::size_t i = 0; i < positions->size(); ++i)
            if ((*positions)[i].first > plain + static_cast<int>(i) ||
                std::find(ids.begin(), ids.end(), (*positions)[i].second) == ids.end()) {
                positions.reset();
                break;
            }
    }

    // Held during the changes below and cleared before the final sizing.
    NoRelayout = TRUE;
    std::map<int, TkCustomButtonDescriptor> keptAside;
    if (positions) {
        // Walks from the end so the deleted buttons do not shift the indexes still to be visited;
        // each descriptor, with its object and window, is kept by control id.
        for (int i = ButtonCount() - 1; i >= 0; --i) {
            TkCustomButtonDescriptor descriptor;
            if (!CustomButtons.Lookup(i, descriptor))
                continue;
            keptAside[descriptor.controlId] = descriptor;
            SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(i), 0);
        }
    }
    RestoreState(appKey, section, name);
    RegCloseKey(appKey);
    if (positions) {
        // The control's record holds the custom buttons' separators too: the positions put them
        // back with their controls, so the record's bare ones go.
        const std::vector<int>& ids = tk::RegisteredCustomButtonIds();
        for (int i = ButtonCount() - 1; i >= 0; --i) {
            TBBUTTON button{};
            _GetButton(i, &button);
            if ((button.fsStyle & TBSTYLE_SEP) && button.idCommand != 0 && !IsCustomButton(i) &&
                std::find(ids.begin(), ids.end(), button.idCommand) != ids.end())
                CWnd::DefWindowProc(TB_DELETEBUTTON, static_cast<WPARAM>(i), 0);
        }
        m_nCount = ButtonCount();
    }

    if (stored) {
        for (const StoredButton& record : *stored) {
            // Records are matched by command id, so separators and ids not on the bar are skipped,
            // and a later record for the same id wins.
            if (record.style & TBSTYLE_SEP)
                continue;
            int index = CommandToIndex(static_cast<UINT>(record.id));
            if (index < 0)
                continue;
            TBBUTTON button{};
            _GetButton(index, &button);
            // The stored style and image are applied while the button's current state is kept.
            SetButtonInfo(index, static_cast<UINT>(record.id), MAKELONG(record.style, button.fsState), record.image);
            if (record.hasText) {
                HiddenTexts.RemoveKey(record.id);
                SetShownText(index, record.text);
            } else if (!record.text.IsEmpty()) {
                HiddenTexts.SetAt(record.id, record.text);
                SetShownText(index, CString());
            }
        }
    }

    if (positions) {
        const std::vector<int>& ids = tk::RegisteredCustomButtonIds();
        for (const auto& [index, id] : *positions) {
            auto registered = std::find(ids.begin(), ids.end(), id);
            // Positions past the current end are skipped, so later positions can still fit.
            if (registered == ids.end() || index > ButtonCount())
                continue;
            auto kept = keptAside.find(id);
            // A control kept aside with a live window is put back on a new separator; otherwise
            // InsertCustomButton creates a new one from its registered index.
            CWnd* control = kept != keptAside.end() && kept->second.object ? kept->second.object->GetWindow() : nullptr;
            if (control && control->m_hWnd) {
                TBBUTTON separator{};
                separator.iBitmap = -1;
                separator.fsStyle = TBSTYLE_SEP;
                separator.iString = -1;
                // When insertion fails, the kept control stays aside and its position is skipped.
                if (!SendMessage(TB_INSERTBUTTONW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&separator)))
                    continue;
                // The table's values as just read, with the object that kept its window.
                TkCustomButtonDescriptor descriptor;
                tk::CustomButtonTable().Lookup(id, descriptor);
                descriptor.object = kept->second.object;
                CustomButtons.SetAt(index, descriptor);
                keptAside.erase(kept);
            } else {
                InsertCustomButton(index, static_cast<int>(registered - ids.begin()), WS_CHILD | WS_VISIBLE,
                                   CustomButtonWindowClass(), u"", 0);
            }
        }
    }
    SetButtonTextsFromIds(0, 0xFFFF, TextType);

    NoRelayout = FALSE;
    if (sizesChanged) {
        // With text rows the sizes come from UpdateSizes. Without them buttons are sized from the
        // image, for example a 16 by 15 image gives 23 by 21 buttons, before the control
        // autosizes.
        if (SendMessage(TB_GETTEXTROWS, 0, 0)) {
            UpdateSizes();
        } else {
            SetSizes(SIZE{m_sizeImage.cx + 7, m_sizeImage.cy + 6}, m_sizeImage);
            SendMessage(TB_AUTOSIZE, 0, 0);
        }
        Relayout(TRUE, FALSE);
    } else {
        // With unchanged sizes only the custom controls are placed again.
        PlaceCustomButtons(0, -1);
    }
    return TRUE;
}
