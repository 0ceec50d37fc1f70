#pragma once
// What the scheduling tests share: a COM apartment as the program's threads have, the job a task
// would own, and a program on drive C: that records how it was started.

#include <filesystem>
#include <string>

#include "platform/com/ComBase.h"
#include "platform/com/JobFolder.h"
#include "platform/files/PrefixLayout.h"
#include "tests/support/TestSupport.h"

namespace scheduletest {

namespace fs = std::filesystem;

class ComApartment {
public:
    ComApartment() { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }
    ~ComApartment() { CoUninitialize(); }
};

inline std::u16string JobNameOf(const std::u16string& taskName)
{
    return u"Backup task " + taskName + u" from Brimvale Backup";
}

// A script that appends its arguments, one per line, and a "---" line to a host file.
struct RecordingProgram {
    RecordingProgram()
    {
        output = testsupport::ScratchFolder("runs") / "args.txt";
        host = platform::DriveCFolder() / "jobs" / "record.sh";
        testsupport::WriteFile(host, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" +
                                         output.string() + "'\necho --- >> '" + output.string() + "'\n");
        fs::permissions(host, fs::perms::owner_all);
    }
    std::string Runs() const { return fs::exists(output) ? testsupport::ReadFile(output) : std::string(); }

    std::u16string windowsPath = u"C:\\jobs\\record.sh";
    fs::path host;
    fs::path output;
};

} // namespace scheduletest
