#pragma once
// The constants .rc files take from the system's headers (styles, virtual keys, standard ids,
// languages, version-resource flags), with Windows' values.

#include <cstdint>
#include <optional>
#include <string_view>

namespace rescomp {

std::optional<std::int64_t> BuiltinConstant(std::string_view name);

} // namespace rescomp
