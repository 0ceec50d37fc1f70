/*
 * Answers drive and volume queries from the drive table: "X:..." roots look up a drive entry,
 * share roots are checked against the share table, and free space comes from statvfs on the
 * resolved host folder. Volume data is built from the entry: its label, a file system name chosen
 * by drive type, and fixed limits.
 */
#include "platform/files/DriveCalls.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <sys/statvfs.h>

#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "platform/files/DriveTable.h"
#include "platform/files/PathResolver.h"
#include "platform/files/ShareTable.h"
#include "platform/files/WindowsPath.h"

namespace {

// The drive of "X:", "X:\" or "X:\folder"; nothing for other texts.
std::optional<platform::DriveEntry> DriveOfRoot(LPCWSTR root)
{
    if (!root)
        return platform::FindDrive(u'C');
    std::u16string_view text(root, platform::WideLength(root));
    // Texts such as "\\server" or a bare name yield nothing.
    if (text.size() < 2 || text[1] != u':')
        return std::nullopt;
    return platform::FindDrive(text[0]);
}

bool CopyText(const std::u16string& text, LPWSTR buffer, DWORD size)
{
    // A null buffer is skipped and counts as success; otherwise the text and its terminator must
    // fit in size units.
    if (!buffer)
        return true;
    if (text.size() + 1 > size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return false;
    }
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return true;
}

} // namespace

UINT GetDriveTypeW(LPCWSTR rootPathName)
{
    // A root that starts with a separator can only be a share: DRIVE_REMOTE when it parses as
    // \\server\share and that share is registered, DRIVE_NO_ROOT_DIR otherwise.
    if (rootPathName && platform::IsPathSeparator(rootPathName[0])) {
        auto parsed = platform::ParseWindowsPath(std::u16string_view(rootPathName, platform::WideLength(rootPathName)));
        if (parsed && parsed->isShare && platform::FindShare(parsed->server, parsed->share))
            return DRIVE_REMOTE;
        return DRIVE_NO_ROOT_DIR;
    }
    auto drive = DriveOfRoot(rootPathName);
    if (!drive)
        return DRIVE_NO_ROOT_DIR;
    // The type is the one the table stores; C: and Z: report DRIVE_FIXED.
    return drive->type;
}

BOOL GetVolumeInformationW(LPCWSTR rootPathName, LPWSTR volumeNameBuffer, DWORD volumeNameSize,
                           LPDWORD volumeSerialNumber, LPDWORD maximumComponentLength, LPDWORD fileSystemFlags,
                           LPWSTR fileSystemNameBuffer, DWORD fileSystemNameSize)
{
    auto drive = DriveOfRoot(rootPathName);
    if (!drive) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    // A removable or CD drive whose folder is missing stands for a drive without a medium.
    std::error_code ec;
    if (!std::filesystem::is_directory(drive->hostFolder, ec)) {
        SetLastError(ERROR_NOT_READY);
        return FALSE;
    }
    // CD drives report CDFS, removable ones FAT32, and all other types NTFS.
    std::u16string fileSystem = drive->type == DRIVE_CDROM ? u"CDFS" : drive->type == DRIVE_REMOVABLE ? u"FAT32" : u"NTFS";
    // The buffers are filled in turn, so when the file system buffer is too small the label may
    // already have been copied.
    if (!CopyText(drive->label, volumeNameBuffer, volumeNameSize) ||
        !CopyText(fileSystem, fileSystemNameBuffer, fileSystemNameSize))
        return FALSE;
    // The serial number varies only by drive letter, so a drive reports the same number on every
    // call.
    if (volumeSerialNumber)
        *volumeSerialNumber = 0x1A2B0000u | drive->letter;
    if (maximumComponentLength)
        *maximumComponentLength = 255;
    if (fileSystemFlags)
        *fileSystemFlags = 0x00000003; // FILE_CASE_SENSITIVE_SEARCH | FILE_CASE_PRESERVED_NAMES
    return TRUE;
}

BOOL GetDiskFreeSpaceExW(LPCWSTR directoryName, ULARGE_INTEGER* freeBytesAvailableToCaller,
                         ULARGE_INTEGER* totalNumberOfBytes, ULARGE_INTEGER* totalNumberOfFreeBytes)
{
    // A failed resolution returns FALSE without setting a further error here.
    auto host = platform::ResolvePath(directoryName ? directoryName : u"C:\\");
    if (!host)
        return FALSE;
    struct statvfs info;
    if (statvfs(host->c_str(), &info) != 0) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    if (freeBytesAvailableToCaller)
        freeBytesAvailableToCaller->QuadPart = static_cast<ULONGLONG>(info.f_bavail) * info.f_frsize;
    if (totalNumberOfBytes)
        totalNumberOfBytes->QuadPart = static_cast<ULONGLONG>(info.f_blocks) * info.f_frsize;
    if (totalNumberOfFreeBytes)
        totalNumberOfFreeBytes->QuadPart = static_cast<ULONGLONG>(info.f_bfree) * info.f_frsize;
    return TRUE;
}

DWORD GetLogicalDriveStringsW(DWORD bufferLength, LPWSTR buffer)
{
    std::u16string list;
    for (const auto& drive : platform::AllDrives()) {
        list += drive.letter;
        list += u":\\";
        list += u'\0';
    }
    auto length = static_cast<DWORD>(list.size());
    // Example: drives C: and Z: give "C:\", zero, "Z:\", zero, length 8; a buffer under 9 units
    // gets 9, the size needed with the final zero.
    if (!buffer || bufferLength < length + 1)
        return length + 1;
    std::copy(list.begin(), list.end(), buffer);
    // This adds the second zero that ends the list.
    buffer[length] = 0;
    return length;
}
