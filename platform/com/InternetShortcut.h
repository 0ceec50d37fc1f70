#pragma once
// Internet shortcuts (".url" files): an [InternetShortcut] section whose URL= value names the
// page the shell opens.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The URL of a shortcut file's bytes (UTF-16 with its byte-order mark, UTF-8, else the ANSI code
// page); none when there is no such value, or it is not a URL (a scheme, ':' and no control
// characters), or the bytes are not text.
std::optional<std::u16string> ReadInternetShortcut(std::string_view bytes);
// Whether text is a URL as above: a scheme of letters, digits, '+', '-' or '.', then ':'.
bool LooksLikeUrl(std::u16string_view text);

} // namespace platform
