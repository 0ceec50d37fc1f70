#pragma once
// What a benchmark of the program's dialogs sets up before it opens one: a prefix folder of its
// own under the temporary folder, the program's profile key and resources, drawing and the
// control classes. The caller removes the folder at the end.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BrimvaleResources.h"
#include "platform/base/ResourceModule.h"
#include "platform/framework/ControlWrappers.h"
#include "platform/registry/Profile.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"

namespace benchsupport {

inline std::filesystem::path StartDialogBench(const std::string& name)
{
    auto work = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(work / "prefix");
    setenv("BRIMVALE_PREFIX", (work / "prefix").c_str(), 1);
    platform::SetRegistryKey(u"Quorvel");
    platform::SetProgramResourceModule(BrimvaleResources());
    platform::ui::InstallDrawing();
    platform::EnsureControlClasses();
    return work;
}

} // namespace benchsupport
