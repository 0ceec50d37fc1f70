// A toolbar's saved settings come from the profile, which anyone may have edited: whatever the
// three binary values and the look values hold, reading them leaves a bar whose custom buttons
// sit on buttons it has, and which lays itself out again.
//
// Input: two 16-bit lengths, the buttons value, the custom-buttons value, then the table value
// (at most 256 bytes) and, from what is left, the look values four bytes each.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/framework/Archive.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/WinApp.h"
#include "platform/registry/Profile.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "toolkit/CoolToolBar.h"
#include "toolkit/CustomButton.h"

namespace tk {
void ResetCustomButtonSettingsOnce();
}

namespace {

constexpr UINT ComboId = 40001;

class FuzzButton : public CTkCustomButton {
public:
    CWnd* GetWindow() override { return &window; }
    BOOL CreateWindowOn(UINT id, CTkCoolToolBar* bar, DWORD style, LPCWSTR, LPCWSTR, DWORD) override
    {
        return window.CreateEx(0, u"Edit", u"", style | WS_CHILD, CRect(0, 0, 50, 18), bar, id);
    }
    CTkCustomButton* CopyFor(CTkCoolToolBar*) override { return nullptr; }
    void OnDeleted() override
    {
        if (window.m_hWnd)
            window.DestroyWindow();
    }
    void SaveData(CArchive& archive) override { archive << value; }
    void LoadData(CArchive& archive) override { archive >> value; }
    CWnd window;
    int value = 0;
};

struct World {
    CWinApp app{u"FuzzToolbar"};
    CFrameWnd* frame = nullptr;
    CTkCoolToolBar bar;
    FuzzButton button;
    UINT ids[4] = {32811, 32812, 32813, 32814};

    World()
    {
        platform::ui::InstallDrawing();
        platform::ui::RegisterEditClass();
        app.SetRegistryKey(u"Brimvale");
        frame = new CFrameWnd;
        frame->CreateEx(0, nullptr, u"Fuzz", WS_OVERLAPPEDWINDOW, 0, 0, 400, 200, nullptr, nullptr);
        frame->EnableDocking(CBRS_ALIGN_ANY);
        bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 128);
        bar.EnableBarDocking(CBRS_ALIGN_ANY, 1);
        frame->DockControlBar(&bar);
        TkCustomButtonDescriptor descriptor;
        descriptor.object = &button;
        descriptor.controlId = ComboId;
        descriptor.width = 60;
        descriptor.allowedStates = TKCB_DOCKED_HORIZONTALLY;
        descriptor.image = 1;
        CTkCoolToolBar::RegisterCustomButton(descriptor);
        bar.SetCustomizationIds(ids, 4);
        bar.SetCustomizable(TRUE, FALSE);
    }

    // The same small bar before every input: four buttons, a separator and the custom button.
    void Reset()
    {
        tk::ResetCustomButtonSettingsOnce();
        // NoRelayout stays TRUE while the old buttons are deleted and the five new ones are
        // inserted, and is set back to FALSE before the custom button goes in. The harness aborts
        // if loading leaves it TRUE.
        bar.NoRelayout = TRUE;
        while (bar.SendMessage(TB_BUTTONCOUNT, 0, 0) > 0)
            bar.SendMessage(TB_DELETEBUTTON, 0, 0);
        // The loop builds the buttons in this order: i=0 and i=1 take ids[0] and ids[1], i=2 is
        // the separator, and i=3 and i=4 take ids[2] and ids[3]. Each button's bitmap index is its
        // position i.
        for (int i = 0; i < 5; ++i) {
            TBBUTTON b{};
            b.fsState = TBSTATE_ENABLED;
            b.iString = -1;
            if (i == 2) {
                b.fsStyle = TBSTYLE_SEP;
            } else {
                b.idCommand = static_cast<int>(ids[i < 2 ? i : i - 1]);
                b.iBitmap = i;
            }
            bar.SendMessage(TB_INSERTBUTTONW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
        }
        bar.NoRelayout = FALSE;
        // This runs only after all five plain buttons exist, so every input starts from the same
        // six-button bar.
        bar.InsertCustomButton(1, 0, WS_CHILD | WS_VISIBLE, nullptr, u"", 0);
    }
};

// The world is created on the first input and never deleted. The bar therefore lives until the
// process ends, which is what the leak suppressions below rely on.
World* world = nullptr;

World& TheWorld()
{
    if (!world)
        world = new World;
    return *world;
}

// Reads a little-endian value: the bytes 0x34 0x12 give 0x1234.
std::uint16_t Read16(const std::uint8_t* data) { return static_cast<std::uint16_t>(data[0] | (data[1] << 8)); }

} // namespace

// The bar and its control live until the process ends, when the window system's queue is gone:
// their states are still held then and are not leaks of an input.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:platform::ui::TrackControlState\nleak:platform::ui::EditWindowProc\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    World& world = TheWorld();
    // Reset runs before the size check, so even an input too short to use leaves a freshly built
    // bar.
    world.Reset();
    if (size < 4) {
            return 0;
    }
    // Each length is clamped to the bytes still left, so no slice reads past the input. Example:
    // size 10 with header lengths 0xFFFF and 3 gives first = min(65535, 6) = 6, then second =
    // min(3, 0) = 0, and rest = 0.
    std::size_t first = std::min<std::size_t>(Read16(data), size - 4);
    std::size_t second = std::min<std::size_t>(Read16(data + 2), size - 4 - first);
    const std::uint8_t* at = data + 4;
    std::vector<BYTE> buttons(at, at + first);
    at += first;
    std::vector<BYTE> positions(at, at + second);
    at += second;
    std::size_t rest = size - 4 - first - second;
    // The table value takes at most 256 of the remaining bytes; whatever follows it feeds the look
    // values.
    std::size_t third = std::min<std::size_t>(rest, 256);
    std::vector<BYTE> table(at, at + third);
    at += third;
    rest -= third;

    // An empty value writes null for both the value and its size entry instead of a zero-length
    // binary. Any other value is stored as binary, with its byte count stored as an int beside it.
    auto write = [](LPCWSTR name, LPCWSTR sizeName, const std::vector<BYTE>& bytes) {
        if (bytes.empty()) {
            platform::WriteProfileStringW(u"Toolbars", name, nullptr);
            platform::WriteProfileStringW(u"Toolbars", sizeName, nullptr);
            return;
        }
        platform::WriteProfileBinaryW(u"Toolbars", name, bytes.data(), static_cast<UINT>(bytes.size()));
        platform::WriteProfileIntW(u"Toolbars", sizeName, static_cast<INT>(bytes.size()));
    };
    write(u"Main_ButtonsSettings", u"Main_ButtonsSettings_Size", buttons);
    write(u"Main_CustomButtonsPositions", u"Main_CustomButtonsPositions_Size", positions);
    write(u"Toolbars_CustomButtonsSettings", u"Toolbars_CustomButtonsSettings_Size", table);
    // The looks are filled in this order, four bytes each in native byte order, while at least
    // four bytes remain. A trailing one to three bytes are ignored, and the looks past the input's
    // end get no new value.
    static const char16_t* const looks[] = {u"Customizable", u"Gripper",  u"Flat",     u"List",
                                            u"TextType",     u"TextRows", u"Indent",   u"MinButtonsWidth",
                                            u"MaxButtonsWidth", u"HotTextColor", u"DropDownArrow", u"Cool"};
    platform::WriteProfileStringW(u"Toolbars_Main", nullptr, nullptr);
    for (const char16_t* look : looks) {
        if (rest < 4)
            break;
        std::int32_t value = 0;
        std::memcpy(&value, at, 4);
        platform::WriteProfileIntW(u"Toolbars_Main", look, value);
        at += 4;
        rest -= 4;
    }

    // This reads back the three binary values and the look values written above, in the sections
    // named "Toolbars" and "Toolbars_Main".
    world.bar.LoadBarSettings(u"Toolbars", u"Main", TRUE);

    // After loading, relayout must be enabled again, and no custom button may sit at any of the
    // eight indexes just past the bar's last button.
    int count = static_cast<int>(world.bar.SendMessage(TB_BUTTONCOUNT, 0, 0));
    if (world.bar.NoRelayout)
        std::abort();
    for (int i = count; i < count + 8; ++i)
        if (world.bar.IsCustomButton(i))
            std::abort();
    // The descriptor allows only horizontal docking, so the second pass lays the custom button out
    // in a state its descriptor does not list.
    world.bar.ComputeLayout(LM_HORZ | LM_HORZDOCK | LM_COMMIT, -1);
    world.bar.ComputeLayout(LM_VERTDOCK | LM_COMMIT, -1);
    return 0;
}
