// The job folder's file reader on arbitrary bytes: it refuses or reads, never crashes, and what
// it reads writes back to a text it reads the same way.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/com/JobFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::JobRecord job;
    if (!platform::ReadJobText(std::string_view(reinterpret_cast<const char*>(data), size), job))
        return 0;
    platform::JobRecord again;
    if (!platform::ReadJobText(platform::WriteJobText(job), again))
        std::abort();
    if (again.application != job.application || again.parameters != job.parameters ||
        again.triggers.size() != job.triggers.size())
        std::abort();
    return 0;
}
