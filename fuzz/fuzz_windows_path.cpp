// Paths and masks come from tasks files, folder listings and the command line: taking any of them
// apart, folding it and matching names against it must end without a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files/CrtPathSplit.h"
#include "platform/files/FullPathName.h"
#include "platform/files/WildcardMask.h"
#include "platform/files/WindowsPath.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::u16string text(size / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    std::size_t split = text.find(u'|');
    std::u16string path = text.substr(0, split);
    std::u16string mask = split == std::u16string::npos ? std::u16string(u"*.*") : text.substr(split + 1);
    path = path.substr(0, path.find(u'\0'));
    mask = mask.substr(0, mask.find(u'\0'));

    if (auto parsed = platform::ParseWindowsPath(path)) {
        std::u16string again = parsed->Text();
        if (auto reparsed = platform::ParseWindowsPath(again); !reparsed || reparsed->Text() != again)
            __builtin_trap(); // the full form of a path is its own full form
    }
    platform::MatchesWindowsMask(path, mask);

    WCHAR drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    _wsplitpath(path.c_str(), drive, dir, fname, ext);
    _wsplitpath_s(path.c_str(), drive, _MAX_DRIVE, dir, _MAX_DIR, fname, _MAX_FNAME, ext, _MAX_EXT);
    WCHAR joined[_MAX_PATH];
    _wmakepath(joined, drive, dir, fname, ext);
    WCHAR full[64];
    if (!path.empty())
        GetFullPathNameW(path.c_str(), 64, full, nullptr);
    return 0;
}
