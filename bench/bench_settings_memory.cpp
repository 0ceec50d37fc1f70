// The peak memory of loading the program's settings files at their worst: a groups file of
// 16,383 sections and a tasks file of 4,096 task sections, each section padded with short junk
// attributes (the smallest an attribute can be, so the most of them per byte) to about 63 MB and
// 50 MB, under the 64 MiB a settings file may have. Each file is loaded by the program's own
// loader in a process of its own; the figure is that process's peak less the peak of the same
// process loading nothing. Goal: at most 6 times the file's size. The parser's own document, some
// 40 bytes an attribute, is the floor: it is whole for a moment before the sections take it apart.
// Usage: bench_settings_memory [rounds] (default 3; the lowest peak of the rounds counts).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/BenchSupport.h"
#include "engine/BackupTasksList.h"
#include "engine/TasksFile.h"
#include "platform/files/PathResolver.h"
#include "shell/taskview/GroupsFile.h"
#include "shell/taskview/MemoryTaskTree.h"

namespace {

constexpr double Goal = 6.0;

std::filesystem::path HostPath(void (*pathOf)(WCHAR*))
{
    WCHAR path[MAX_PATH];
    pathOf(path);
    return *platform::ResolvePath(path);
}

// Junk attributes " j<n>=\"x\"" appended until the section's text reaches `bytes`.
void Pad(std::string& text, std::size_t bytes)
{
    for (int n = 0; text.size() < bytes; ++n)
        text += " j" + std::to_string(n) + "=\"x\"";
}

std::uintmax_t WriteGroups(const std::filesystem::path& file)
{
    constexpr int Sections = MaxGroupsFileCount;
    constexpr std::size_t SectionBytes = 63'000'000 / Sections;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << "<GroupsData><Number ItemsCount=\"" << Sections << "\"/>";
    for (int i = 0; i < Sections; ++i) {
        std::string section = "<Item" + std::to_string(i) + " Type=\"Group\" Name=\"G\" ItemsCount=\"0\"";
        Pad(section, SectionBytes);
        out << section << "/>";
    }
    out << "</GroupsData>";
    out.close();
    return std::filesystem::file_size(file);
}

std::uintmax_t WriteTasks(const std::filesystem::path& file)
{
    constexpr int Sections = 4096;
    constexpr std::size_t SectionBytes = 50'000'000 / Sections;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << "<TasksList><Main TasksCount=\"" << Sections << "\"/>";
    for (int i = 0; i < Sections; ++i) {
        std::string section = "<Task" + std::to_string(i) + " taskName=\"T" + std::to_string(i) +
                              "\" taskType=\"1\" itemsCount=\"0\" backupMode=\"1\" taskOID=\"" + std::to_string(i) +
                              "\" destPath=\"D:\\B\"";
        Pad(section, SectionBytes);
        out << section << "/>";
    }
    out << "</TasksList>";
    out.close();
    return std::filesystem::file_size(file);
}

int Load(const std::string& what)
{
    if (what == "tasks") {
        theTasksList.LoadTasksList();
        return theTasksList.GetTaskCount() == 4096 ? 0 : 2;
    }
    if (what == "groups") {
        MemoryTaskTree tree;
        LoadGroups(tree);
        return tree.GetChildItem(TVI_ROOT) ? 0 : 2;
    }
    return 0;
}

long LowestPeak(const std::string& what, int rounds)
{
    long lowest = 0;
    for (int round = 0; round < rounds; ++round) {
        benchsupport::Usage usage = benchsupport::RunOurs({what});
        if (!usage.ok) {
            std::fprintf(stderr, "loading the %s file failed\n", what.c_str());
            std::exit(1);
        }
        lowest = round == 0 ? usage.peakKb : std::min(lowest, usage.peakKb);
    }
    return lowest;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--ours") == 0)
        return Load(argv[2]);
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    char folder[] = "/tmp/bench-settings-memory-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    setenv("BRIMVALE_PREFIX", folder, 1);
    const std::uintmax_t groupsBytes = WriteGroups(HostPath(GetGroupsFilePath));
    const std::uintmax_t tasksBytes = WriteTasks(HostPath(GetTasksFilePath));

    long empty = LowestPeak("nothing", rounds);
    for (const auto& [what, bytes] : {std::pair<std::string, std::uintmax_t>{"groups", groupsBytes}, {"tasks", tasksBytes}}) {
        long peak = LowestPeak(what, rounds);
        double megabytes = static_cast<double>(bytes) / 1e6;
        double used = static_cast<double>(peak - empty) * 1024 / 1e6;
        double ratio = used / megabytes;
        std::printf("%-6s file %6.1f MB: peak %7.1f MB above an empty load, %.1f times the file (goal %.0f: %s)\n",
                    what.c_str(), megabytes, used, ratio, Goal, ratio <= Goal ? "met" : "missed");
    }
    std::printf("empty load peak %.1f MB\n", static_cast<double>(empty) * 1024 / 1e6);
    std::filesystem::remove_all(folder);
    return 0;
}
