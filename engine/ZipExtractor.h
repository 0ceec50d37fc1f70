#pragma once
// Extraction of many entries of one archive on several cores. The caller walks the archive as
// usual and hands each entry over in order; workers, each with a reader of its own, inflate
// entries into their temporary files beside their targets, and the caller's thread moves them
// into place, and runs whatever it queued between them, strictly in the order it was handed
// over. Log lines and progress therefore come as from a one-entry-at-a-time extraction, and a
// Stop drops everything not yet in place.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/ZipReader.h"

class CZipExtractor {
public:
    CZipExtractor(const WCHAR* archivePath, const WCHAR* password);
    ~CZipExtractor();
    CZipExtractor(const CZipExtractor&) = delete;
    CZipExtractor& operator=(const CZipExtractor&) = delete;

    // Extracts the reader's current entry as UnzipCurrentFile (folder, ignorePath) would; `done`
    // gets the result on this thread once every earlier step has run.
    void Extract(CZipReader& reader, const WCHAR* folder, bool ignorePath, std::function<void(bool)> done);
    // Runs `step` on this thread once every earlier step has run.
    void Then(std::function<void()> step);
    // Runs every step left, waiting for the workers.
    void Finish();
    // Drops every step not run yet; entries not in place are deleted, their `done` never called.
    void Cancel();

private:
    struct Step {
        std::function<void()> then;
        std::function<void(bool)> done;
        ZipExtraction entry;
        bool extract = false;
        bool prepared = false;
        bool inflated = false;
        bool ready = false; // guarded by mutex
    };
    void Work();
    // Runs the steps at the front that are ready; with wait, all of them.
    void RunReady(bool wait);

    std::u16string archive;
    std::u16string password;
    int workers = 1;
    std::size_t window = 0;

    std::deque<std::shared_ptr<Step>> steps; // this thread's, in order
    std::size_t extracting = 0;              // extraction steps among them
    unsigned long long handed = 0;           // extraction steps so far, each temporary named by its own

    std::mutex mutex; // guards jobs, stopping and each step's ready flag
    std::condition_variable jobReady, stepReady;
    std::deque<std::shared_ptr<Step>> jobs;
    bool stopping = false;
    std::vector<std::thread> threads;
};
