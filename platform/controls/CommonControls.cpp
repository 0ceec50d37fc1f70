// The library's entry points: class registration by flags, and its version for the programs
// that probe it through "comctl32.dll".

#include <mutex>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/LastError.h"
#include "platform/controls/Controls.h"

namespace {

constexpr HRESULT Success = 0;
constexpr HRESULT InvalidArgument = static_cast<HRESULT>(0x80070057);

// The library's exports reach the module table once any of its entry points is used; a program
// that links the controls calls one of them (at least InitCommonControlsEx) before it probes.
void RegisterExports()
{
    static std::once_flag once;
    std::call_once(once, [] {
        platform::RegisterModuleExport(u"comctl32.dll", "DllGetVersion", platform::AsExport(&DllGetVersion));
        platform::RegisterModuleExport(u"comctl32.dll", "InitCommonControlsEx", platform::AsExport(&InitCommonControlsEx));
        platform::RegisterModuleExport(u"comctl32.dll", "InitCommonControls", platform::AsExport(&InitCommonControls));
    });
}

// Static initialisation covers programs that name the library only through the module table.
const bool exportsRegistered = (RegisterExports(), true);

} // namespace

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init)
{
    RegisterExports();
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    bool ok = true;
    if (init->dwICC & ICC_PROGRESS_CLASS)
        ok = platform::ui::RegisterProgressClass() && ok;
    if (init->dwICC & ICC_TREEVIEW_CLASSES)
        ok = platform::ui::RegisterTreeViewClass() && ok;
    if (init->dwICC & ICC_LISTVIEW_CLASSES) {
        ok = platform::ui::RegisterHeaderClass() && ok;
        ok = platform::ui::RegisterListViewClass() && ok;
    }
    if (init->dwICC & ICC_BAR_CLASSES) {
        ok = platform::ui::RegisterStatusBarClass() && ok;
        ok = platform::ui::RegisterTrackbarClass() && ok;
        ok = platform::ui::RegisterTooltipsClass() && ok;
        ok = platform::ui::RegisterToolbarClass() && ok;
    }
    // The tab control scrolls its row, and the picker steps its fields, with an up-down child.
    if (init->dwICC & (ICC_UPDOWN_CLASS | ICC_TAB_CLASSES | ICC_DATE_CLASSES))
        ok = platform::ui::RegisterUpDownClass() && ok;
    if (init->dwICC & ICC_TAB_CLASSES)
        ok = platform::ui::RegisterTabControlClass() && ok;
    if (init->dwICC & ICC_DATE_CLASSES)
        ok = platform::ui::RegisterDateTimePickerClass() && ok;
    return ok ? TRUE : FALSE;
}

void InitCommonControls()
{
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&init);
}

HRESULT DllGetVersion(DLLVERSIONINFO* info)
{
    (void)exportsRegistered;
    if (!info || info->cbSize != sizeof(DLLVERSIONINFO))
        return InvalidArgument;
    auto profile = platform::ui::CurrentEnvironment();
    info->dwMajorVersion = profile.commonControlsMajor;
    info->dwMinorVersion = profile.commonControlsMinor;
    info->dwBuildNumber = profile.buildNumber;
    info->dwPlatformID = DLLVER_PLATFORM_NT;
    return Success;
}
