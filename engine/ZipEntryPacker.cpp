/*
 * Packs file entries for the zip writer on worker threads. Each worker takes a row under the
 * pool's mutex, creates its PackedEntry, deflates the file into it through Keep (encrypting it
 * when there is a password), then marks it ready for Wait. Kept bytes stay in memory until the
 * entry would pass InMemoryLimit or all waiting entries together would pass MemoryBudget; later
 * bytes go to a spill file that Replay reads back in order. The writer calls Wait and then Release
 * for each row in list order, and Release is what moves the window forward. A scout thread finds
 * large files so TakeRow can start them early.
 */
#include "engine/ZipEntryPacker.h"

#include <algorithm>

#include "engine/ZipCrypto.h"
#include "engine/ZipFileList.h"
#include "platform/base/KernelObject.h"
#include "platform/base/Utf.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/FileHandles.h"
#include "platform/files/FileOperations.h"

namespace zipwriter {

// Zero means one worker per core; a positive value overrides that, capped at 8 by PackingWorkers.
int Workers = 0;

namespace {

// An entry's stored bytes stay in memory up to this size, and all entries waiting for the writer
// keep at most MemoryBudget there; the rest goes to spill files, so memory stays flat whatever
// the tree. Entries are packed up to EntriesPerWorker x workers ahead of the writer, so the other
// cores keep working while the writer waits for a large entry.
constexpr std::size_t InMemoryLimit = 1 << 20;
constexpr std::size_t MemoryBudget = 24 << 20;
constexpr std::size_t EntriesPerWorker = 32;
// An entry this large keeps a core busy longer than the window's other entries together take, so
// it is started as soon as a worker is free, wherever it lies; its bytes go to a spill file. At
// most half the workers pack such entries ahead, so the writer's turn is never starved.
constexpr unsigned long long LargeEntrySize = 4 << 20;
// The archive library's deflate output buffer: stored bytes leave deflate in pieces of this size,
// and level 0's stored blocks follow them.
constexpr std::size_t DeflateOutputSize = 64 * 1024;

// The deflate stream of a file as the archive library makes it from the writer's 0xFFFF-byte
// pieces: the same calls with the same buffers give the same bytes.
PackFailure DeflatePlain(SourceFile& file, int level, PackedEntry& entry, const DataSink& sink,
                         const std::atomic<bool>& stopping)
{
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return PackFailure::CannotAdd;
    // The guard ends the deflate stream on every return, including the failure returns inside the
    // loops.
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&stream, deflateEnd);
    std::vector<unsigned char> input(SourceReadSize), output(DeflateOutputSize);
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(output.size());
    // Sends whatever deflate produced since the last drain and resets the buffer. An empty buffer
    // counts as success.
    auto drain = [&] {
        std::size_t produced = output.size() - stream.avail_out;
        stream.next_out = output.data();
        stream.avail_out = static_cast<uInt>(output.size());
        return produced == 0 || sink(output.data(), produced);
    };
    uLong sum = crc32(0, nullptr, 0);
    for (;;) {
        if (stopping)
            return PackFailure::Stopped;
        long done = file.Read(input.data(), SourceReadSize);
        if (done < 0)
            return PackFailure::CannotAdd;
        if (done == 0)
            break;
        entry.size += static_cast<std::uint64_t>(done);
        // Checks the running total rather than the size seen in Pack, so a file that grew during
        // the read also fails.
        if (entry.size >= EntrySizeLimit)
            return PackFailure::CannotAdd;
        sum = crc32(sum, input.data(), static_cast<uInt>(done));
        stream.next_in = input.data();
        stream.avail_in = static_cast<uInt>(done);
        // deflate only stops short of consuming input when the output buffer is full. A full
        // buffer is therefore drained before each further call until this piece is used up.
        while (stream.avail_in > 0) {
            if (stream.avail_out == 0 && !drain())
                return PackFailure::CannotSpill;
            if (deflate(&stream, Z_NO_FLUSH) != Z_OK)
                return PackFailure::CannotAdd;
        }
    }
    // Z_FINISH keeps returning Z_OK while output space runs out; each round drains and calls again
    // until Z_STREAM_END.
    for (;;) {
        if (stream.avail_out == 0 && !drain())
            return PackFailure::CannotSpill;
        int result = deflate(&stream, Z_FINISH);
        if (result == Z_STREAM_END)
            break;
        if (result != Z_OK)
            return PackFailure::CannotAdd;
    }
    // Sends the tail still in the buffer after Z_STREAM_END.
    if (!drain())
        return PackFailure::CannotSpill;
    entry.crc = static_cast<DWORD>(sum);
    // The archive marks an entry as text when deflate judged it so.
    entry.internalAttributes = stream.data_type == Z_TEXT ? 1 : 0;
    return PackFailure::None;
}

} // namespace

// The header goes out first, with the expected CRC's top byte as its check byte. Each deflate
// output piece is then encrypted in place and sent, so the cipher advances in stored-byte order.
PackFailure DeflateEncrypted(SourceFile& file, int level, const std::string& password, DWORD expectedCrc,
                             std::uint64_t& total, const DataSink& sink, const std::atomic<bool>* stopping)
{
    ZipCrypto cipher(password.data(), password.size());
    std::uint8_t header[ZipCrypto::HeaderSize];
    if (!cipher.MakeHeader(header, static_cast<std::uint8_t>(expectedCrc >> 24)) || !sink(header, sizeof header))
        return PackFailure::CannotAdd;

    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return PackFailure::CannotAdd;
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&stream, deflateEnd);
    std::vector<unsigned char> input(SourceReadSize), packed(0x10000);
    uLong crc = crc32(0, nullptr, 0);
    int flush = Z_NO_FLUSH;
    while (flush != Z_FINISH) {
        if (stopping && *stopping)
            return PackFailure::Stopped;
        long done = file.Read(input.data(), SourceReadSize);
        if (done < 0)
            return PackFailure::CannotAdd;
        // A zero-length read switches to Z_FINISH. That same iteration calls deflate with no input
        // and drains until Z_STREAM_END, then the outer loop ends.
        if (done == 0)
            flush = Z_FINISH;
        total += static_cast<std::uint64_t>(done);
        if (total >= EntrySizeLimit)
            return PackFailure::CannotAdd;
        crc = crc32(crc, input.data(), static_cast<uInt>(done));
        stream.next_in = input.data();
        stream.avail_in = static_cast<uInt>(done);
        int result;
        do {
            stream.next_out = packed.data();
            stream.avail_out = static_cast<uInt>(packed.size());
            result = deflate(&stream, flush);
            if (result == Z_STREAM_ERROR)
                return PackFailure::CannotAdd;
            std::size_t produced = packed.size() - stream.avail_out;
            if (produced > 0) {
                cipher.Encrypt(packed.data(), produced);
                if (!sink(packed.data(), produced))
                    return PackFailure::CannotAdd;
            }
        } while (stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    }
    // A CRC that differs from the first pass means the file changed between the two reads.
    return crc == expectedCrc ? PackFailure::None : PackFailure::Changed;
}

// Closes the spill handle before deleting the file, then returns the in-memory bytes to the shared
// count. After a spill the vector is empty, so nothing is subtracted twice.
PackedEntry::~PackedEntry()
{
    Close();
    if (spilled)
        DeleteFileW(spillPath.c_str());
    if (held)
        *held -= data.size();
}

void PackedEntry::Close()
{
    if (spill != INVALID_HANDLE_VALUE) {
        CloseHandle(spill);
        spill = INVALID_HANDLE_VALUE;
    }
}

bool PackedEntry::Keep(const unsigned char* bytes, std::size_t length)
{
    // fetch_add reserves the piece in the shared count before copying, and a reservation that
    // would pass MemoryBudget is taken back. For example, with 10 KiB of budget left, a 64 KiB
    // piece is refused and spills.
    if (spill == INVALID_HANDLE_VALUE && data.size() + length <= InMemoryLimit) {
        if (!held || held->fetch_add(length) + length <= MemoryBudget) {
            data.insert(data.end(), bytes, bytes + length);
            return true;
        }
        *held -= length;
    }
    auto write = [&](const unsigned char* from, std::size_t count) {
        DWORD done = 0;
        if (!WriteFile(spill, from, static_cast<DWORD>(count), &done, nullptr) || done != count)
            return false;
        spillSize += count;
        return true;
    };
    // On the first spill the bytes kept so far are written first, so the file keeps their order,
    // and their share of the count is released. swap frees the vector's capacity.
    if (spill == INVALID_HANDLE_VALUE) {
        spill = CreateFileW(spillPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (spill == INVALID_HANDLE_VALUE)
            return false;
        spilled = true;
        bool kept = data.empty() || write(data.data(), data.size());
        if (held)
            *held -= data.size();
        std::vector<unsigned char>().swap(data);
        if (!kept)
            return false;
    }
    return write(bytes, length);
}

bool PackedEntry::Replay(const DataSink& sink)
{
    if (!spilled)
        return data.empty() || sink(data.data(), data.size());
    // The spill file was created with no sharing, so the write handle must close before it can be
    // reopened for reading.
    Close();
    HANDLE file = CreateFileW(spillPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // Every byte kept comes back, or the entry fails: a spill file cut short is not an entry.
    std::vector<unsigned char> block(DeflateOutputSize);
    std::uint64_t replayed = 0;
    bool ended = false;
    for (;;) {
        DWORD done = 0;
        if (!ReadFile(file, block.data(), static_cast<DWORD>(block.size()), &done, nullptr))
            break;
        if (done == 0) {
            ended = true;
            break;
        }
        replayed += done;
        if (!sink(block.data(), done))
            break;
    }
    CloseHandle(file);
    // Success needs a clean end of file and exactly spillSize bytes; a read error or a refused
    // piece leaves ended false.
    return ended && replayed == spillSize;
}

// The per-row vectors are sized by the list's full count and indexed by row, not by position in
// fileRows. window is 32 × workers, and earlyLimit is half the workers but at least 1, so 3
// workers give 1.
PackingPool::PackingPool(const ZipFileList& list, const std::vector<int>& fileRows, int workers, int level,
                         const std::string& password, std::u16string spillBase)
    : list(list), fileRows(fileRows), level(level), password(password), spillBase(std::move(spillBase)),
      window(EntriesPerWorker * static_cast<std::size_t>(workers)), entries(static_cast<std::size_t>(list.GetCount())),
      ready(static_cast<std::size_t>(list.GetCount()), false), started(static_cast<std::size_t>(list.GetCount()), false),
      early(static_cast<std::size_t>(list.GetCount()), false), earlyLimit(static_cast<std::size_t>(std::max(1, workers / 2)))
{
    // No more threads than file rows, so a one-file archive starts one worker.
    int count = std::min<int>(workers, static_cast<int>(fileRows.size()));
    for (int i = 0; i < count; ++i)
        threads.emplace_back([this] { Work(); });
    scout = std::thread([this] { Scout(); });
}

PackingPool::~PackingPool()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Setting stopping under the mutex means a worker between its predicate check and its wait
        // cannot miss the notify. Workers inside Pack see it in their read loops and return
        // Stopped.
        stopping = true;
    }
    room.notify_all();
    if (scout.joinable())
        scout.join();
    for (auto& thread : threads)
        thread.join();
    // Entries are cleared only after the joins, so no worker is still writing into one.
    entries.clear();
}

PackedEntry& PackingPool::Wait(int row)
{
    std::unique_lock<std::mutex> lock(mutex);
    // The returned reference stays valid until Release is called for this row.
    done.wait(lock, [&] { return ready[static_cast<std::size_t>(row)]; });
    return *entries[static_cast<std::size_t>(row)];
}

void PackingPool::Release(int row)
{
    std::unique_ptr<PackedEntry> finished;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The entry is moved out under the lock but destroyed after it, so deleting a spill file
        // does not block workers. Raising released widens the window, hence the notify.
        finished = std::move(entries[static_cast<std::size_t>(row)]);
        ++released;
        if (early[static_cast<std::size_t>(row)])
            --earlyHeld;
    }
    room.notify_all();
}

void PackingPool::Scout()
{
    // Makes one pass over the file rows in order. Files under LargeEntrySize and rows already
    // started are skipped, and each large one found wakes one worker.
    for (std::size_t i = 0; i < fileRows.size() && !stopping; ++i) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        // A file that cannot be looked up now is packed in its turn, and fails there if it must.
        if (!GetFileAttributesExW(list.sources[static_cast<std::size_t>(fileRows[i])], GetFileExInfoStandard, &data))
            continue;
        unsigned long long size = static_cast<unsigned long long>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
        if (size < LargeEntrySize)
            continue;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (started[static_cast<std::size_t>(fileRows[i])])
                continue;
            large.emplace_back(size, fileRows[i]);
        }
        room.notify_one();
    }
}

int PackingPool::TakeRow()
{
    // Large rows go first, largest first, while fewer than earlyLimit early entries are
    // unreleased. Large rows that were already taken in turn are dropped.
    while (earlyHeld < earlyLimit && !large.empty()) {
        auto largest = std::max_element(large.begin(), large.end());
        std::size_t row = static_cast<std::size_t>(largest->second);
        large.erase(largest);
        if (started[row])
            continue;
        started[row] = true;
        early[row] = true;
        ++earlyHeld;
        return static_cast<int>(row);
    }
    // Rows started early are skipped here but still count as positions in the window.
    while (nextToPack < fileRows.size() && started[static_cast<std::size_t>(fileRows[nextToPack])])
        ++nextToPack;
    // Positions may run up to window past the released count. With 4 workers the window is 128, so
    // after 10 releases positions 0 to 137 may be taken.
    if (nextToPack >= fileRows.size() || nextToPack >= released + window)
        return -1;
    int row = fileRows[nextToPack++];
    started[static_cast<std::size_t>(row)] = true;
    return row;
}

void PackingPool::Work()
{
    for (;;) {
        int row = -1;
        std::unique_lock<std::mutex> lock(mutex);
        // row is assigned inside the predicate, so it holds the taken row when the wait ends.
        // Stopping returns even with rows left.
        room.wait(lock, [&] { return stopping || (row = TakeRow()) >= 0; });
        if (stopping)
            return;
        auto entry = std::make_unique<PackedEntry>();
        entry->spillPath = spillBase + platform::ToUtf16(std::to_string(row));
        entry->held = &held;
        PackedEntry& packing = *entry;
        // The entry is stored under the lock before packing, which then runs unlocked on this
        // thread only.
        entries[static_cast<std::size_t>(row)] = std::move(entry);
        lock.unlock();
        Pack(row, packing);
        // Closing after packing means entries waiting for the writer hold no spill handles open.
        packing.Close();
        lock.lock();
        ready[static_cast<std::size_t>(row)] = true;
        lock.unlock();
        done.notify_all();
    }
}

// With a password, a full CRC pass comes first, because the header's check byte needs the CRC
// before any data is written.
void PackingPool::Pack(int row, PackedEntry& entry)
{
    SourceFile file(list.sources[static_cast<std::size_t>(row)]);
    unsigned long long size = 0;
    FILETIME modified;
    if (!file.IsOpen() || !file.Size(size) || !file.WriteTime(modified)) {
        entry.failure = PackFailure::CannotAdd;
        return;
    }
    // A file already at the limit fails as TooLarge before any read; growth during the read fails
    // as CannotAdd.
    if (size >= EntrySizeLimit) {
        entry.failure = PackFailure::TooLarge;
        return;
    }
    entry.dosDate = LocalDosDateTime(modified, true);
    DataSink keep = [&](const unsigned char* bytes, std::size_t length) { return entry.Keep(bytes, length); };
    if (password.empty()) {
        entry.failure = DeflatePlain(file, level, entry, keep, stopping);
        return;
    }
    if (!file.Crc32Pass(entry.crc)) {
        entry.failure = PackFailure::CannotAdd;
        return;
    }
    entry.failure = DeflateEncrypted(file, level, password, entry.crc, entry.size, keep, &stopping);
}

int PackingWorkers()
{
    if (Workers > 0)
        return std::min(Workers, 8);
    unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency returns 0 when unknown, which clamps to 1; 12 cores give 8.
    return static_cast<int>(std::clamp(cores, 1u, 8u));
}

} // namespace zipwriter
