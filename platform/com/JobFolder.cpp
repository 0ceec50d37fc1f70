/*
 * Keeps each scheduled job as one file in the prefix's job folder, named after the job, and keeps
 * the runner's crontab line in step with what the folder holds. Every path is built through
 * JobFolder, which creates the folder on each call. Every name passes IsValidJobName before it
 * reaches the file system. Saves and deletions call UpdateRunnerLine only after the file has
 * changed, so the listing it takes already sees the new state.
 */
#include "platform/com/JobFolder.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/Utf.h"
#include "platform/com/Crontab.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PrefixLayout.h"

namespace platform {
namespace {

constexpr char JobExtension[] = ".job";

// Keeps the crontab line in step with the folder: present while any job exists.
void UpdateRunnerLine()
{
    // Lists the folder anew on each call, so a job saved or deleted by another process is counted
    // too.
    if (ListJobs().empty())
        RemoveJobRunnerLine();
    else
        InstallJobRunnerLine();
}

} // namespace

std::filesystem::path JobFolder()
{
    std::filesystem::path folder = DriveCFolder() / "WINDOWS" / "Tasks";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec))
        return {};
    return folder;
}

bool IsValidJobName(const std::u16string& name)
{
    if (name.empty() || name.find_first_of(u"\\/:*?\"<>|") != std::u16string::npos)
        return false;
    for (WCHAR ch : name)
        if (ch < 0x20)
            return false;
    // Windows drops trailing dots and blanks from file names: such a name would not be this one.
    if (name.back() == u'.' || name.back() == u' ')
        return false;
    // Room for the extension and the temporary suffix of a save within the host's 255 bytes.
    return ToUtf8(name).size() + sizeof JobExtension - 1 + 4 <= 255;
}

std::filesystem::path JobFilePath(const std::u16string& name)
{
    std::filesystem::path folder = JobFolder();
    if (folder.empty())
        return {};
    return folder / (ToUtf8(name) + JobExtension);
}

bool JobExists(const std::u16string& name)
{
    std::error_code ec;
    return IsValidJobName(name) && std::filesystem::is_regular_file(JobFilePath(name), ec);
}

std::vector<std::u16string> ListJobs()
{
    std::vector<std::u16string> names;
    std::filesystem::path folder = JobFolder();
    if (folder.empty())
        return names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string file = entry.path().filename().string();
        // The size test keeps out a file named only ".job", and folders or other entries that end
        // in the extension are skipped.
        if (file.size() > 4 && file.ends_with(JobExtension) && entry.is_regular_file(ec))
            names.push_back(ToUtf16(file.substr(0, file.size() - 4)));
    }
    // Directory order varies, so sorting makes the listing repeatable, and with it the order in
    // which the runner starts jobs.
    std::sort(names.begin(), names.end());
    return names;
}

bool LoadJob(const std::u16string& name, JobRecord& job)
{
    if (!IsValidJobName(name))
        return false;
    std::ifstream in(JobFilePath(name), std::ios::binary);
    if (!in)
        return false;
    std::string text;
    char buffer[4096];
    // Reads in 4 KiB pieces and gives up as soon as the text passes MaxJobFileBytes, so an
    // oversized file is refused without being read whole.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        if (text.size() > MaxJobFileBytes)
            return false;
    }
    return ReadJobText(text, job);
}

bool SaveJob(const std::u16string& name, const JobRecord& job)
{
    if (!IsValidJobName(name))
        return false;
    std::filesystem::path path = JobFilePath(name);
    if (path.empty())
        return false;
    if (!ReplaceFileAtomically(path, WriteJobText(job), 0600))
        return false;
    UpdateRunnerLine();
    return true;
}

bool DeleteJob(const std::u16string& name)
{
    if (!JobExists(name))
        return false;
    if (::unlink(JobFilePath(name).c_str()) != 0)
        return false;
    UpdateRunnerLine();
    return true;
}

} // namespace platform
