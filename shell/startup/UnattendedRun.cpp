#include "shell/startup/UnattendedRun.h"

#include <cstdio>
#include <string>

#include "logsink/LogSink.h"
#include "platform/base/Utf.h"

namespace shell {

UnattendedRun::~UnattendedRun() { End(); }

void UnattendedRun::Begin()
{
    active = true;
    SetLogEchoHandler([this](const std::u16string& line) {
        // The view's own lines at the end of a task, and its answer to a name it does not know.
        if (line == u"  Task completed")
            ++completed;
        else if (line == u"  Error: task failed" || line == u"  Task has been aborted"
            || (line.starts_with(u"Error: task '") && line.ends_with(u"' not found")))
            ++failed;
        std::string text = platform::ToUtf8(StampLogLine(line)) + '\n';
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
    });
}

void UnattendedRun::End()
{
    if (active)
        SetLogEchoHandler(nullptr);
    active = false;
}

} // namespace shell
