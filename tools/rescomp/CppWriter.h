#pragma once
// Writes the compiled resources as a C++ source that registers them as one resource set, and the
// header that declares the set's module function.

#include <filesystem>
#include <string>

#include "tools/rescomp/Resources.h"

namespace rescomp {

std::string ResourceSource(const ResourceList& resources, const std::string& symbol, const std::filesystem::path& input);
std::string ResourceHeader(const std::string& symbol, const std::filesystem::path& input);

} // namespace rescomp
