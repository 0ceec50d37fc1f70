#pragma once
// Compression of a zip archive's file entries ahead of the writer, on several cores. Entries are
// deflated independently, so each one is packed on its own into a bounded buffer (spilled to a
// file beside the archive when it is large) and the writer appends them in list order: the
// archive's bytes are those the writer would produce alone.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <zlib.h>

#include "engine/ZipEntrySource.h"
#include "platform/base/WinTypes.h"

class ZipFileList;

namespace zipwriter {

// Why an entry could not be packed; the writer logs it when the entry's turn comes.
enum class PackFailure { None, CannotAdd, TooLarge, Changed, Stopped, CannotSpill };

// Takes the next piece of an entry's stored data; false when it cannot be kept.
using DataSink = std::function<bool(const unsigned char*, std::size_t)>;

// The encryption header and the encrypted deflate stream of a file whose CRC-32 was taken in a
// first pass; the second pass must give the same CRC. `total` is the file's size.
PackFailure DeflateEncrypted(SourceFile& file, int level, const std::string& password, DWORD expectedCrc,
                             std::uint64_t& total, const DataSink& sink, const std::atomic<bool>* stopping = nullptr);

// One file entry, packed: its time, sizes, CRC and stored bytes.
struct PackedEntry {
    PackFailure failure = PackFailure::None;
    uLong dosDate = 0;
    std::uint64_t size = 0;
    DWORD crc = 0;
    uLong internalAttributes = 0;    // 1 when deflate found the data to be text
    std::vector<unsigned char> data; // the stored bytes while they are few
    std::u16string spillPath;        // else the file beside the archive that holds them
    HANDLE spill = INVALID_HANDLE_VALUE; // open while the entry is packed
    bool spilled = false;                // the spill file holds the bytes, closed until the writer's turn
    std::uint64_t spillSize = 0;         // how many it holds
    std::atomic<std::size_t>* held = nullptr; // the bytes all entries keep in memory

    ~PackedEntry();
    bool Keep(const unsigned char* bytes, std::size_t length);
    // Packing is over: the spill file is closed, so the entries waiting for the writer hold none
    // open, however many there are.
    void Close();
    // Hands every stored byte to the sink in order.
    bool Replay(const DataSink& sink);
};

// Packs the file rows of a list on a few worker threads, at most `window` entries ahead of the
// writer, which takes them in order. A large entry further on is started early, so the writer
// does not wait for one that takes a core alone for longer than the rest of the window.
class PackingPool {
public:
    PackingPool(const ZipFileList& list, const std::vector<int>& fileRows, int workers, int level,
                const std::string& password, std::u16string spillBase);
    ~PackingPool();
    PackingPool(const PackingPool&) = delete;
    PackingPool& operator=(const PackingPool&) = delete;

    // The packed entry of this row, once a worker has finished it.
    PackedEntry& Wait(int row);
    // The writer is done with this row: its memory and spill file go.
    void Release(int row);

private:
    void Work();
    void Pack(int row, PackedEntry& entry);
    // Finds the large entries among the rows, for the workers to start early.
    void Scout();
    // The row a worker takes next, or -1 while there is none it may take; under the mutex.
    int TakeRow();

    const ZipFileList& list;
    const std::vector<int>& fileRows;
    int level;
    const std::string& password;
    std::u16string spillBase;
    std::size_t window;

    std::mutex mutex; // guards everything below
    std::condition_variable done, room;
    std::size_t nextToPack = 0;
    std::size_t released = 0;
    std::vector<std::unique_ptr<PackedEntry>> entries; // by row
    std::vector<bool> ready;                           // by row
    std::vector<bool> started;                         // by row
    std::vector<bool> early;                           // by row: taken past the writer's turn as large
    std::vector<std::pair<unsigned long long, int>> large; // size and row of large entries not yet taken
    std::size_t earlyHeld = 0;                         // early entries not yet released
    std::size_t earlyLimit;
    std::atomic<bool> stopping{false};
    std::atomic<std::size_t> held{0};
    std::vector<std::thread> threads;
    std::thread scout;
};

// How many cores pack entries: zipwriter::Workers when set, else one per core, at most 8.
int PackingWorkers();

} // namespace zipwriter
