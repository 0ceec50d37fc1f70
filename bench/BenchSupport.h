#pragma once
// What every benchmark needs around the work it times: host paths as the program's Windows paths,
// and elapsed wall-clock time.

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/base/Utf.h"

namespace benchsupport {

// The Z: drive maps to the host root.
inline std::u16string WinPath(const std::filesystem::path& path)
{
    std::u16string text = u"Z:" + platform::ToUtf16(path.string());
    for (auto& ch : text)
        if (ch == u'/')
            ch = u'\\';
    return text;
}

inline double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The time one call of work takes.
template <class Work>
double TimeOf(Work&& work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    return Seconds(start);
}

} // namespace benchsupport
