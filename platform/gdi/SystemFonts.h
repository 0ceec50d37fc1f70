#pragma once
// The system's fonts (caption, small caption, menu, status, message and icon title) and the
// non-client metrics record. Defaults are the classic look's Tahoma 8 point; the environment
// profile (prefix file "environment.ini") may name others, one line each, as
// "CaptionFont=Tahoma,-11,700" (face, height, weight, and 1 for italic), with the keys
// CaptionFont, SmallCaptionFont, MenuFont, StatusFont, MessageFont and IconTitleFont; tests may
// set them directly.

#include "platform/gdi/GdiTypes.h"

BOOL SystemParametersInfoW(UINT action, UINT param, PVOID data, UINT winIni);

namespace platform::ui {
enum class SystemFontKind { Caption, SmallCaption, Menu, Status, Message, IconTitle };
LOGFONTW SystemFont(SystemFontKind kind);
void SetSystemFont(SystemFontKind kind, const LOGFONTW& font);
void ResetSystemFonts();
} // namespace platform::ui
