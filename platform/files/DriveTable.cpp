/*
 * Keeps the prefix's drive list: C: and Z: are built in, and the others are rows of a table file
 * holding letter, host folder, type and an optional label. Each change reads the whole table,
 * rebuilds the rows and writes the file back under one mutex, so two threads of this process
 * cannot lose each other's change. Lookups read the file afresh on every call.
 */
#include "platform/files/DriveTable.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "platform/base/Prefix.h"
#include "platform/base/Utf.h"
#include "platform/files/DriveCalls.h"
#include "platform/files/PrefixLayout.h"
#include "platform/files/TableFile.h"

namespace platform {

namespace {

// Guards the read-change-write of the table file between threads of this process.
std::mutex tableMutex;

std::filesystem::path TablePath() { return PrefixRoot() / "drives.txt"; }

// Only ASCII letters are folded, which is all a drive letter needs.
WCHAR Upper(WCHAR c) { return (c >= u'a' && c <= u'z') ? static_cast<WCHAR>(c - 0x20) : c; }

std::optional<DriveEntry> FromRow(const std::vector<std::string>& row)
{
    // Rows with fewer than three fields, a letter longer than one byte or outside A..Z are
    // dropped; a type that is not a number reads as 0.
    if (row.size() < 3 || row[0].size() != 1)
        return std::nullopt;
    DriveEntry entry;
    entry.letter = Upper(static_cast<WCHAR>(row[0][0]));
    if (entry.letter < u'A' || entry.letter > u'Z')
        return std::nullopt;
    entry.hostFolder = row[1];
    entry.type = static_cast<UINT>(std::atoi(row[2].c_str()));
    if (row.size() > 3)
        entry.label = ToUtf16(row[3]);
    return entry;
}

std::vector<DriveEntry> TableDrives()
{
    std::vector<DriveEntry> drives;
    // Reads the file on every call without locking; each caller here holds tableMutex around it.
    for (const auto& row : ReadTableFile(TablePath()))
        if (auto entry = FromRow(row))
            drives.push_back(*entry);
    return drives;
}

bool IsBuiltIn(WCHAR letter) { return letter == u'C' || letter == u'Z'; }

} // namespace

bool AddDrive(WCHAR letter, const std::filesystem::path& hostFolder, UINT type, std::u16string_view label)
{
    letter = Upper(letter);
    if (letter < u'A' || letter > u'Z' || IsBuiltIn(letter))
        return false;
    std::lock_guard lock(tableMutex);
    TableRows rows;
    // Every row except one for the same letter is kept and the new row appended, so adding a
    // letter twice replaces it; rows that failed to parse are dropped by this rewrite.
    for (const auto& drive : TableDrives())
        if (drive.letter != letter)
            rows.push_back({std::string(1, static_cast<char>(drive.letter)), drive.hostFolder.string(),
                            std::to_string(drive.type), ToUtf8(drive.label)});
    rows.push_back({std::string(1, static_cast<char>(letter)), hostFolder.string(), std::to_string(type),
                    ToUtf8(label)});
    return WriteTableFile(TablePath(), rows, std::filesystem::perms(0644));
}

bool RemoveDrive(WCHAR letter)
{
    letter = Upper(letter);
    std::lock_guard lock(tableMutex);
    TableRows rows;
    bool found = false;
    for (const auto& drive : TableDrives()) {
        if (drive.letter == letter) {
            found = true;
            continue;
        }
        rows.push_back({std::string(1, static_cast<char>(drive.letter)), drive.hostFolder.string(),
                        std::to_string(drive.type), ToUtf8(drive.label)});
    }
    // A letter not in the table writes nothing and returns false.
    return found && WriteTableFile(TablePath(), rows, std::filesystem::perms(0644));
}

std::optional<DriveEntry> FindDrive(WCHAR letter)
{
    letter = Upper(letter);
    // C: and Z: are answered before the table is read, so FindDrive never uses a table row for
    // them.
    if (letter == u'C')
        return DriveEntry{u'C', DriveCFolder(), DRIVE_FIXED, {}};
    if (letter == u'Z')
        return DriveEntry{u'Z', "/", DRIVE_FIXED, {}};
    std::lock_guard lock(tableMutex);
    for (auto& drive : TableDrives())
        if (drive.letter == letter)
            return drive;
    return std::nullopt;
}

std::vector<DriveEntry> AllDrives()
{
    std::vector<DriveEntry> drives;
    {
        std::lock_guard lock(tableMutex);
        drives = TableDrives();
    }
    // FindDrive always returns an entry for C: and Z: and takes no lock for them, so the
    // dereference has a value.
    drives.push_back(*FindDrive(u'C'));
    drives.push_back(*FindDrive(u'Z'));
    std::sort(drives.begin(), drives.end(), [](const DriveEntry& a, const DriveEntry& b) { return a.letter < b.letter; });
    return drives;
}

} // namespace platform
