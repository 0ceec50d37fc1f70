/*
 * Supplies the LOGFONTW for each kind of system font and answers a few SystemParametersInfoW
 * queries. SystemFont checks, in order, a value set with SetSystemFont, a font parsed from the
 * current prefix's environment profile, and a Tahoma default. Overrides and the profile cache are
 * read under fontLock. The profile is parsed on first use and again whenever the prefix path
 * changes.
 */
#include "platform/gdi/SystemFonts.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <optional>
#include <vector>

#include <fstream>
#include <string>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/LastError.h"
#include "platform/base/Prefix.h"
#include "platform/base/Utf.h"

namespace platform::ui {

namespace {

std::mutex fontLock; // guards overrides
// There is one slot per SystemFontKind, in the enum's order; an empty slot means no override.
std::array<std::optional<LOGFONTW>, 6> overrides;

// The negative height requests a character height of 11 rather than a cell height. The face's
// terminating zero is copied too.
LOGFONTW Tahoma(LONG weight)
{
    LOGFONTW lf{};
    lf.lfHeight = -11;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    const char16_t face[] = u"Tahoma";
    std::copy(std::begin(face), std::end(face), lf.lfFaceName);
    return lf;
}

// The keys are in SystemFontKind order: profileKeys[k] fills slot k.
const char* const profileKeys[] = {"CaptionFont", "SmallCaptionFont", "MenuFont", "StatusFont", "MessageFont", "IconTitleFont"};

// "face,height,weight[,italic]" as the environment profile writes a font.
bool ParseFont(const std::string& value, LOGFONTW& lf)
{
    // The value is split at every comma; fields after the fourth are ignored.
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t comma; (comma = value.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(value.substr(start, comma - start));
    parts.push_back(value.substr(start));
    if (parts.size() < 3 || parts[0].empty())
        return false;
    std::u16string face = platform::ToUtf16(parts[0]);
    // The face must leave room for a terminating zero, which the zeroed lf already holds.
    if (face.size() >= LF_FACESIZE)
        return false;
    char* end = nullptr;
    // strtol must consume the whole field, so "-11px" fails, as do heights outside -200..200 and
    // weights outside 0..1000. For example, "Tahoma,-11,700" gives height -11, weight 700, not
    // italic.
    long height = std::strtol(parts[1].c_str(), &end, 10);
    if (*end || height < -200 || height > 200)
        return false;
    long weight = std::strtol(parts[2].c_str(), &end, 10);
    if (*end || weight < 0 || weight > 1000)
        return false;
    lf = LOGFONTW{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = parts.size() > 3 && parts[3] == "1";
    lf.lfCharSet = DEFAULT_CHARSET;
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    return true;
}

// Lock held: the fonts the prefix's environment profile names, read again when the prefix changes.
const std::array<std::optional<LOGFONTW>, 6>& ProfileFonts()
{
    // These statics are shared; they are only touched from SystemFont, with fontLock held.
    static std::string cachedPrefix;
    static std::array<std::optional<LOGFONTW>, 6> fonts;
    static bool loaded = false;
    std::string prefix = platform::PrefixRoot().string();
    if (loaded && prefix == cachedPrefix)
        return fonts;
    loaded = true;
    cachedPrefix = prefix;
    // A missing file leaves every slot empty, so the defaults apply.
    fonts = {};
    std::ifstream in(platform::PrefixRoot() / "environment.ini");
    std::string line;
    while (std::getline(in, line)) {
        // Strips the \r from CRLF line endings, which would otherwise make the weight or italic
        // field fail to parse.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        for (size_t k = 0; k < 6; ++k) {
            LOGFONTW lf;
            // The key must equal the text before '=' exactly. A later line for the same key
            // replaces an earlier one, and a value that fails to parse leaves the slot as it was.
            if (line.compare(0, equals, profileKeys[k]) == 0 && equals == std::strlen(profileKeys[k]) && ParseFont(line.substr(equals + 1), lf))
                fonts[k] = lf;
        }
    }
    return fonts;
}

} // namespace

LOGFONTW SystemFont(SystemFontKind kind)
{
    {
        std::lock_guard guard(fontLock);
        if (auto& set = overrides[static_cast<size_t>(kind)])
            return *set;
        if (auto& named = ProfileFonts()[static_cast<size_t>(kind)])
            return *named;
    }
    // Only the default caption font is bold.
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

// The fourth argument is ignored. Unknown actions set ERROR_INVALID_PARAMETER, while a null data
// pointer for a known action returns FALSE without setting it.
BOOL SystemParametersInfoW(UINT action, UINT param, PVOID data, UINT)
{
    switch (action) {
    case SPI_GETNONCLIENTMETRICS: {
        auto* m = static_cast<NONCLIENTMETRICSW*>(data);
        // Older callers pass the record without its last field.
        UINT small = sizeof(NONCLIENTMETRICSW) - sizeof(int);
        if (!m || (m->cbSize != sizeof(NONCLIENTMETRICSW) && m->cbSize != small) || (param && param != m->cbSize)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        UINT size = m->cbSize;
        // The full record is built, but only cbSize bytes are copied. A caller using the shorter
        // record gets everything except the last field and is never written past its end. Fields
        // not set here stay zero.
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
        std::memcpy(m, &full, size);
        return TRUE;
    }
    case SPI_GETICONTITLELOGFONT: {
        if (!data)
            return FALSE;
        *static_cast<LOGFONTW*>(data) = SystemFont(SystemFontKind::IconTitle);
        return TRUE;
    }
    case SPI_GETWORKAREA: {
        if (!data)
            return FALSE;
        *static_cast<RECT*>(data) = WorkArea();
        return TRUE;
    }
    case SPI_GETFLATMENU:
    case SPI_GETKEYBOARDCUES:
        if (!data)
            return FALSE;
        *static_cast<BOOL*>(data) = FALSE;
        return TRUE;
    case SPI_GETGRADIENTCAPTIONS:
        if (!data)
            return FALSE;
        *static_cast<BOOL*>(data) = TRUE;
        return TRUE;
    case SPI_GETDRAGFULLWINDOWS:
        if (!data)
            return FALSE;
        *static_cast<BOOL*>(data) = CurrentEnvironment().dragFullWindows ? TRUE : FALSE;
        return TRUE;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
}
