// Filter texts and file names come from tasks files and folders: parsing and matching any of them
// must end without a crash.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/PathUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::u16string text(size / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    std::size_t split = text.find(u'|');
    std::u16string filterText = text.substr(0, split);
    std::u16string name = split == std::u16string::npos ? text : text.substr(split + 1);
    filterText.erase(std::find(filterText.begin(), filterText.end(), u'\0'), filterText.end());
    name.erase(std::find(name.begin(), name.end(), u'\0'), name.end());
    MaskFilter filter(true);
    ParseMaskList(filter, filterText.c_str());
    MatchesAnyMask(filter, name.c_str());
    WildcardMatch(name.c_str(), filterText.c_str());
    return 0;
}
