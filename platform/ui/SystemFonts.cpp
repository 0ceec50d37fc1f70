/*
 * Supplies the system fonts and answers a few SystemParametersInfoW queries. Each font kind falls
 * back to Tahoma at height -11, bold for captions, unless an override has been stored under the
 * mutex; ResetSystemFonts clears every override. The queries are answered from these fonts, the
 * system metrics and the screen size. Every other action fails with ERROR_INVALID_PARAMETER.
 */
#include "platform/ui/SystemFonts.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <mutex>
#include <optional>

#include "platform/base/LastError.h"
#include "platform/ui/EnvironmentProfile.h"

namespace platform::ui {

namespace {

std::mutex fontLock; // guards overrides
// One slot per SystemFontKind, indexed by its enum value; an empty slot means the default applies.
std::array<std::optional<LOGFONTW>, 6> overrides;

LOGFONTW Tahoma(LONG weight)
{
    LOGFONTW lf{};
    lf.lfHeight = -11;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    const char16_t face[] = u"Tahoma";
    // Copying the whole array includes the terminating null, so the face name is terminated.
    std::copy(std::begin(face), std::end(face), lf.lfFaceName);
    return lf;
}

} // namespace

LOGFONTW SystemFont(SystemFontKind kind)
{
    {
        // The lock is held only while the override slot is read; the default is built after it is
        // released.
        std::lock_guard guard(fontLock);
        if (auto& set = overrides[static_cast<size_t>(kind)])
            return *set;
    }
    return Tahoma(kind == SystemFontKind::Caption ? FW_BOLD : FW_NORMAL);
}

void SetSystemFont(SystemFontKind kind, const LOGFONTW& font)
{
    std::lock_guard guard(fontLock);
    overrides[static_cast<size_t>(kind)] = font;
}

void ResetSystemFonts()
{
    std::lock_guard guard(fontLock);
    overrides = {};
}

} // namespace platform::ui

using namespace platform::ui;

BOOL SystemParametersInfoW(UINT action, UINT param, PVOID data, UINT)
{
    switch (action) {
    case SPI_GETNONCLIENTMETRICS: {
        auto* m = static_cast<NONCLIENTMETRICSW*>(data);
        // Older callers pass the record without its last field.
        UINT small = sizeof(NONCLIENTMETRICSW) - sizeof(int);
        // Only the two known record sizes are accepted, and a nonzero param must equal cbSize;
        // e.g. param 0 with the full size passes.
        if (!m || (m->cbSize != sizeof(NONCLIENTMETRICSW) && m->cbSize != small) || (param && param != m->cbSize)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        UINT size = m->cbSize;
        NONCLIENTMETRICSW full{};
        full.cbSize = size;
        full.iBorderWidth = 1;
        full.iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
        full.iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
        full.iCaptionWidth = GetSystemMetrics(SM_CXSIZE);
        full.iCaptionHeight = GetSystemMetrics(SM_CYSIZE);
        full.lfCaptionFont = SystemFont(SystemFontKind::Caption);
        full.iSmCaptionWidth = GetSystemMetrics(SM_CXSMSIZE);
        full.iSmCaptionHeight = GetSystemMetrics(SM_CYSMSIZE);
        full.lfSmCaptionFont = SystemFont(SystemFontKind::SmallCaption);
        full.iMenuWidth = GetSystemMetrics(SM_CXMENUSIZE);
        full.iMenuHeight = GetSystemMetrics(SM_CYMENUSIZE);
        full.lfMenuFont = SystemFont(SystemFontKind::Menu);
        full.lfStatusFont = SystemFont(SystemFontKind::Status);
        full.lfMessageFont = SystemFont(SystemFontKind::Message);
        // The reply is built in a full-size record but only cbSize bytes are copied, so a caller
        // passing the shorter record is not written past its end.
        std::memcpy(m, &full, size);
        return TRUE;
    }
    case SPI_GETICONTITLELOGFONT: {
        // Unlike the metrics query, these fail on null data without setting a last error.
        if (!data)
            return FALSE;
        *static_cast<LOGFONTW*>(data) = SystemFont(SystemFontKind::IconTitle);
        return TRUE;
    }
    case SPI_GETWORKAREA: {
        if (!data)
            return FALSE;
        // The work area is the whole screen, with nothing reserved.
        SIZE screen = ScreenSize();
        *static_cast<RECT*>(data) = RECT{0, 0, screen.cx, screen.cy};
        return TRUE;
    }
    // Flat menus and keyboard cues are reported off; gradient captions and full-window dragging
    // are reported on.
    case SPI_GETFLATMENU:
    case SPI_GETKEYBOARDCUES:
        if (!data)
            return FALSE;
        *static_cast<BOOL*>(data) = FALSE;
        return TRUE;
    case SPI_GETGRADIENTCAPTIONS:
    case SPI_GETDRAGFULLWINDOWS:
        if (!data)
            return FALSE;
        *static_cast<BOOL*>(data) = TRUE;
        return TRUE;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
}
