#pragma once
// Case-insensitive look-up of a name in a host folder. A copy into a new folder asks about every
// file it is about to create, so the names of a folder asked about more than once are kept, and
// kept current by the kernel's change notices (inotify), instead of being read again for every name.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The name in the folder that equals `name` without regard to case (the least of several), or
// nothing. `opened` tells whether the folder could be read at all.
std::optional<std::string> FindNameNoCase(const std::string& folder, std::u16string_view name, bool* opened = nullptr);

// Whether the folder's names are held and, as last heard, none of them equals `name` without
// regard to case. Asks the host nothing, so a yes is only a hint for FindNameNoCase to confirm:
// a name that is probably new is then looked for without asking the host for the file first.
bool HeldWithoutName(const std::string& folder, std::u16string_view name);

// A list of copies into folders that nothing else writes into meanwhile (a backup's target).
// While a batch is open on a thread, a folder in which that thread misses a name is read once: what
// it held then, with the files and folders the thread has made there since, answers every later
// question about a name in it, so making a new name asks the host nothing first. Batches do not
// nest: an inner one leaves the outer one in charge.
class NameBatch {
public:
    NameBatch();
    ~NameBatch();
    NameBatch(const NameBatch&) = delete;
    NameBatch& operator=(const NameBatch&) = delete;

private:
    bool owner;
};

// What the thread's open batch knows of a name in a folder: nothing (no batch, or the folder could
// not be read), that no name there equals it without regard to case, or the names that do. Only
// with `read` does the batch read a folder it does not hold yet (after a name was missed there:
// a folder whose names are all found never needs reading).
struct BatchAnswer {
    enum State { Unknown, Missing, Present } state = Unknown;
    std::string exact; // the name as asked, when it is there as asked
    std::string least; // else the one Windows would pick: the lowest of those equal but for case
};
BatchAnswer AskBatch(const std::string& folder, std::u16string_view name, bool read);
// The thread's open batch learns of a file (or folder) its copy has just made at this host path.
void NoteFileMade(const std::string& path);
// The thread's open batch reads this folder and the folders above it again when next asked
// (after folders were made, say).
void ForgetBatchFolders(const std::string& folder);

} // namespace platform
