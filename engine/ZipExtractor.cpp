#include "engine/ZipExtractor.h"

#include <algorithm>

#include "engine/ZipEntryPacker.h"
#include "logsink/LogSink.h"

namespace {
constexpr unsigned long long InlineSize = 64 * 1024;
}

CZipExtractor::CZipExtractor(const WCHAR* archivePath, const WCHAR* password)
    : archive(archivePath ? archivePath : u""), password(password ? password : u"")
{
    workers = zipwriter::PackingWorkers();
    window = static_cast<std::size_t>(4 * workers);
}

CZipExtractor::~CZipExtractor()
{
    Cancel();
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    jobReady.notify_all();
    for (auto& thread : threads)
        thread.join();
}

void CZipExtractor::Work()
{
    CZipReader reader(archive.c_str());
    for (;;) {
        std::shared_ptr<Step> step;
        {
            std::unique_lock<std::mutex> lock(mutex);
            jobReady.wait(lock, [&] { return stopping || !jobs.empty(); });
            if (stopping)
                return;
            step = std::move(jobs.front());
            jobs.pop_front();
        }
        step->inflated = reader.InflateEntry(step->entry, password.c_str());
        {
            std::lock_guard<std::mutex> lock(mutex);
            step->ready = true;
        }
        stepReady.notify_all();
    }
}

void CZipExtractor::Extract(CZipReader& reader, const WCHAR* folder, bool ignorePath, std::function<void(bool)> done)
{
    if (workers <= 1 && steps.empty()) {
        done(reader.UnzipCurrentFile(folder, ignorePath, password.c_str()));
        return;
    }
    auto step = std::make_shared<Step>();
    step->extract = true;
    step->done = std::move(done);
    // Checks, log lines about the name and the target's folders come now, in archive order.
    step->prepared = reader.PrepareCurrentFile(folder, ignorePath, step->entry);
    step->entry.sequence = ++handed;
    bool inflate = step->prepared && !step->entry.isFolder;
    // A small entry costs less inflated here than handed over to a worker and back; the work is
    // in the bytes written, so an entry that packs small but inflates large goes to a worker.
    if (inflate && step->entry.packedSize < InlineSize && step->entry.size < InlineSize) {
        // Straight to its target only with nothing earlier still on its way, which could be
        // another entry for the same target, due to land later.
        step->inflated = reader.InflateEntry(step->entry, password.c_str(), steps.empty());
        ++extracting;
        inflate = false;
    }
    step->ready = !inflate;
    steps.push_back(step);
    if (!inflate) {
        RunReady(false);
        return;
    }
    // The workers, each with its own reader of the archive, start with the first large entry.
    if (threads.empty()) {
        for (int i = 0; i < workers; ++i)
            threads.emplace_back([this] { Work(); });
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        jobs.push_back(step);
    }
    jobReady.notify_one();
    ++extracting;
    RunReady(false);
    while (extracting >= window)
        RunReady(true);
}

void CZipExtractor::Then(std::function<void()> step)
{
    if (steps.empty()) {
        step();
        return;
    }
    auto later = std::make_shared<Step>();
    later->then = std::move(step);
    later->ready = true;
    steps.push_back(std::move(later));
}

void CZipExtractor::RunReady(bool wait)
{
    while (!steps.empty()) {
        std::shared_ptr<Step> step = steps.front();
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (!step->ready && !wait)
                return;
            stepReady.wait(lock, [&] { return step->ready; });
        }
        // Only the first step is waited for; the rest run as far as they are ready.
        wait = false;
        steps.pop_front();
        if (!step->extract) {
            step->then();
            continue;
        }
        bool result = step->prepared;
        if (!step->entry.refusal.empty())
            LogPrint(u"%s", step->entry.refusal.c_str());
        if (step->prepared && !step->entry.isFolder) {
            --extracting;
            result = step->inflated && CZipReader::FinishEntry(step->entry);
        }
        step->done(result);
    }
}

void CZipExtractor::Finish()
{
    while (!steps.empty())
        RunReady(true);
}

void CZipExtractor::Cancel()
{
    std::deque<std::shared_ptr<Step>> queued;
    {
        std::lock_guard<std::mutex> lock(mutex);
        queued.swap(jobs);
    }
    for (auto& step : steps) {
        if (!step->extract || !step->prepared || step->entry.isFolder)
            continue;
        if (std::find(queued.begin(), queued.end(), step) != queued.end())
            continue; // never started: nothing was written
        // A worker may still be writing its temporary; it goes once the worker is done.
        {
            std::unique_lock<std::mutex> lock(mutex);
            stepReady.wait(lock, [&] { return step->ready; });
        }
        CZipReader::DiscardEntry(step->entry);
    }
    steps.clear();
    extracting = 0;
}
