/*
 * Builds shell-link (.lnk) bytes in memory and writes them out on Save. The setters of
 * ShellLinkObject only store checked copies of their strings, and nothing touches disk until
 * IPersistFile::Save. Save resolves the name to a host path, calls Serialize and writes the result
 * in one piece. Serialize appends through Writer: a fixed header with the flag bits and the
 * target's attributes, link information for a non-empty target, each non-empty string, then a zero
 * terminal block.
 */
#include "platform/com/ShellLink.h"

#include <fstream>
#include <new>
#include <string>

#include "platform/base/CodePages.h"
#include "platform/com/ComObject.h"
#include "platform/com/PersistFile.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/PathResolver.h"

namespace platform {
namespace {

// The first five are bits of the header's link flags; the last three are values written into the
// link information record and the header.
constexpr DWORD HasLinkInfo = 0x02;
constexpr DWORD HasName = 0x04;
constexpr DWORD HasArguments = 0x20;
constexpr DWORD HasIconLocation = 0x40;
constexpr DWORD IsUnicode = 0x80;
constexpr DWORD VolumeIDAndLocalBasePath = 0x01;
constexpr DWORD DriveFixed = 3;
constexpr DWORD ShowNormal = 1;

// Appends each value as its raw bytes in the host's byte order: Word writes 2 bytes, Dword 4 and
// Qword 8.
class Writer {
public:
    void Word(WORD value) { Bytes(&value, 2); }
    void Dword(DWORD value) { Bytes(&value, 4); }
    void Qword(std::uint64_t value) { Bytes(&value, 8); }
    void Bytes(const void* data, size_t size) { out.append(static_cast<const char*>(data), size); }
    void PutDwordAt(size_t offset, DWORD value) { out.replace(offset, 4, reinterpret_cast<const char*>(&value), 4); }
    size_t Size() const { return out.size(); }
    std::string out;
};

// A string of the string data section: a count of UTF-16 units, no terminator.
void CountedString(Writer& w, const std::u16string& text)
{
    w.Word(static_cast<WORD>(text.size()));
    w.Bytes(text.data(), text.size() * sizeof(WCHAR));
}

// Every offset counts from the start of this record and follows from the lengths before it. For a
// target of 4 UTF-16 units whose ANSI form is 4 bytes: localBase is 0x24+0x11 = 53, suffix 53+5 =
// 58, localBaseUnicode 59, suffixUnicode 59+10 = 69 and total 71, which matches the bytes appended
// below.
void LinkInfo(Writer& w, const std::u16string& target)
{
    // The offsets use the ANSI copy's byte count, not the target's unit count.
    const std::string ansiPath = WideToMultiByte(target, CP_ACP);
    constexpr DWORD headerSize = 0x24;
    constexpr DWORD volumeSize = 0x11; // four fields and an empty label
    const DWORD localBase = headerSize + volumeSize;
    const DWORD suffix = localBase + static_cast<DWORD>(ansiPath.size()) + 1;
    const DWORD localBaseUnicode = suffix + 1;
    const DWORD suffixUnicode = localBaseUnicode + static_cast<DWORD>(target.size() + 1) * 2;
    const DWORD total = suffixUnicode + 2;

    w.Dword(total);
    w.Dword(headerSize);
    w.Dword(VolumeIDAndLocalBasePath);
    w.Dword(headerSize); // the volume record follows the header
    w.Dword(localBase);
    w.Dword(0); // no network location
    w.Dword(suffix);
    w.Dword(localBaseUnicode);
    w.Dword(suffixUnicode);

    w.Dword(volumeSize);
    w.Dword(DriveFixed);
    w.Dword(0);    // serial number
    w.Dword(0x10); // the label right after these fields
    w.Bytes("", 1);

    // These are the ANSI path with its terminator, the empty ANSI suffix, the UTF-16 path with its
    // terminator and the empty UTF-16 suffix, in the order the offsets above assume.
    w.Bytes(ansiPath.c_str(), ansiPath.size() + 1);
    w.Bytes("", 1);
    w.Bytes(target.c_str(), (target.size() + 1) * sizeof(WCHAR));
    w.Word(0);
}

class ShellLinkObject final : public platform::ComObject<IShellLinkW, IPersistFile> {
public:
    HRESULT SetDescription(LPCWSTR name) override { return SetText(description, name); }
    HRESULT SetArguments(LPCWSTR args) override { return SetText(arguments, args); }
    HRESULT SetIconLocation(LPCWSTR iconPath, int icon) override
    {
        iconIndex = icon;
        return SetText(iconLocation, iconPath);
    }
    HRESULT SetPath(LPCWSTR file) override { return SetText(target, file); }

    // A null name saves to the file remembered by an earlier Save with remember set. The name is
    // recorded only after the write succeeds.
    HRESULT Save(LPCWSTR fileName, BOOL remember) override
    {
        if (!fileName) {
            if (ownFile.empty())
                return E_INVALIDARG;
            fileName = ownFile.c_str();
        }
        auto host = ResolvePath(fileName);
        if (!host)
            return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
        std::string bytes = Serialize(*host);
        std::ofstream out(*host, std::ios::binary | std::ios::trunc);
        if (!out)
            return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out)
            return HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);
        if (remember)
            ownFile = fileName;
        return S_OK;
    }

private:
    ~ShellLinkObject() = default;

    // Strings are counted in 16 bits in the file; the shell keeps none longer than this.
    static HRESULT SetText(std::u16string& field, LPCWSTR text)
    {
        if (!text)
            return E_INVALIDARG;
        std::u16string value(text);
        if (value.size() > 32767)
            return E_INVALIDARG;
        field = std::move(value);
        return S_OK;
    }

    std::string Serialize(const std::filesystem::path&) const
    {
        // A flag is set for each non-empty field, and the same flags later decide which sections
        // are appended, so an empty string is left out rather than written with zero length.
        DWORD flags = IsUnicode;
        if (!target.empty())
            flags |= HasLinkInfo;
        if (!description.empty())
            flags |= HasName;
        if (!arguments.empty())
            flags |= HasArguments;
        if (!iconLocation.empty())
            flags |= HasIconLocation;

        // The target's attributes, times and size, as the shell records them when it exists.
        WIN32_FILE_ATTRIBUTE_DATA data{};
        // A missing target or a failed lookup leaves zeros for attributes, times and size. Only
        // the low 32 bits of the size are written.
        if (target.empty() || !GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &data))
            data = {};

        Writer w;
        w.Dword(0x4C);
        w.Bytes(&CLSID_ShellLink, sizeof(CLSID_ShellLink));
        w.Dword(flags);
        w.Dword(data.dwFileAttributes);
        auto time = [&](const FILETIME& t) { w.Qword((std::uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime); };
        time(data.ftCreationTime);
        time(data.ftLastAccessTime);
        time(data.ftLastWriteTime);
        w.Dword(data.nFileSizeLow);
        // A negative index is stored as its two's-complement bits, e.g. -1 as 0xFFFFFFFF.
        w.Dword(static_cast<DWORD>(iconIndex));
        w.Dword(ShowNormal);
        w.Word(0);  // no hot key
        w.Word(0);  // reserved
        w.Dword(0); // reserved
        w.Dword(0); // reserved

        // The sections follow the format's fixed order, and a reader locates each one only through
        // the flags and this order.
        if (flags & HasLinkInfo)
            LinkInfo(w, target);
        if (flags & HasName)
            CountedString(w, description);
        if (flags & HasArguments)
            CountedString(w, arguments);
        if (flags & HasIconLocation)
            CountedString(w, iconLocation);
        w.Dword(0); // terminal block of the extra data
        return w.out;
    }

    std::u16string target, arguments, description, iconLocation, ownFile;
    int iconIndex = 0;
};

} // namespace

bool IsShellLinkInstalled() { return true; }

// *object is nulled first so that any failure leaves the caller without a pointer.
HRESULT CreateShellLink(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    auto* link = new (std::nothrow) ShellLinkObject();
    if (!link)
        return E_OUTOFMEMORY;
    HRESULT hr = link->QueryInterface(riid, object);
    link->Release();
    return hr;
}

} // namespace platform
