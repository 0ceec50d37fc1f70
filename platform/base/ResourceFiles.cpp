// Compiled images back in their file forms, for the image loaders that read .bmp, .ico and .cur
// files: a bitmap resource lacks the file header, an icon or cursor is a group that names its
// images by resource id.

#include <cstring>

#include "platform/base/ResourceModule.h"

namespace {

struct Bytes {
    const BYTE* data = nullptr;
    std::size_t size = 0;

    bool Has(std::size_t offset, std::size_t count) const { return offset <= size && count <= size - offset; }
    DWORD Word(std::size_t offset) const
    {
        WORD value;
        std::memcpy(&value, data + offset, 2);
        return value;
    }
    DWORD Dword(std::size_t offset) const
    {
        DWORD value;
        std::memcpy(&value, data + offset, 4);
        return value;
    }
};

bool Resource(HINSTANCE instance, LPCWSTR type, LPCWSTR name, Bytes& bytes)
{
    HRSRC found = FindResourceW(instance, name, type);
    if (!found)
        return false;
    bytes.data = static_cast<const BYTE*>(LockResource(LoadResource(instance, found)));
    bytes.size = SizeofResource(instance, found);
    return bytes.data != nullptr;
}

void PutWord(std::vector<BYTE>& out, DWORD value)
{
    out.push_back(static_cast<BYTE>(value));
    out.push_back(static_cast<BYTE>(value >> 8));
}

void PutDword(std::vector<BYTE>& out, DWORD value)
{
    PutWord(out, value & 0xFFFF);
    PutWord(out, value >> 16);
}

void SetDword(std::vector<BYTE>& out, std::size_t offset, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        out[offset + i] = static_cast<BYTE>(value >> (8 * i));
}

bool BitmapFile(const Bytes& dib, std::vector<BYTE>& out)
{
    if (!dib.Has(0, 4))
        return false;
    DWORD headerSize = dib.Dword(0);
    std::size_t colours = 0;
    std::size_t colourSize = 4;
    if (headerSize == 12 && dib.Has(0, 12)) {
        DWORD bitCount = dib.Word(10);
        colours = bitCount <= 8 ? std::size_t{1} << bitCount : 0;
        colourSize = 3;
    } else if (headerSize >= 40 && dib.Has(0, 40)) {
        DWORD bitCount = dib.Word(14);
        DWORD compression = dib.Dword(16);
        DWORD used = dib.Dword(32);
        colours = used ? used : bitCount <= 8 ? std::size_t{1} << bitCount : 0;
        // The channel masks follow a plain 40-byte header for BI_BITFIELDS (3) and BI_ALPHABITFIELDS (6).
        if (headerSize == 40 && compression == 3)
            colours += 3;
        else if (headerSize == 40 && compression == 6)
            colours += 4;
    } else {
        return false;
    }
    std::size_t bitsOffset = 14 + headerSize + colours * colourSize;
    if (bitsOffset - 14 > dib.size || dib.size > 0xFFFFFFFF - 14)
        return false;
    out.clear();
    out.push_back('B');
    out.push_back('M');
    PutDword(out, static_cast<DWORD>(14 + dib.size));
    PutDword(out, 0);
    PutDword(out, static_cast<DWORD>(bitsOffset));
    out.insert(out.end(), dib.data, dib.data + dib.size);
    return true;
}

// Group entries are 14 bytes: the icon's are width, height, colours, reserved (bytes), planes,
// bit count, size, id; the cursor's width, doubled height, planes, bit count, size, id.
bool GroupFile(HINSTANCE instance, const Bytes& group, bool cursor, std::vector<BYTE>& out)
{
    if (!group.Has(0, 6) || group.Word(2) != (cursor ? 2u : 1u))
        return false;
    std::size_t count = group.Word(4);
    if (!group.Has(6, count * 14))
        return false;
    out.clear();
    PutWord(out, 0);
    PutWord(out, cursor ? 2 : 1);
    PutWord(out, static_cast<DWORD>(count));
    out.resize(6 + count * 16);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t entry = 6 + i * 14;
        WORD id = static_cast<WORD>(group.Word(entry + 12));
        Bytes image;
        if (!Resource(instance, cursor ? RT_CURSOR : MAKEINTRESOURCEW(3), MAKEINTRESOURCEW(id), image))
            return false;
        BYTE* record = out.data() + 6 + i * 16;
        std::size_t skip = 0;
        if (cursor) {
            // A cursor image starts with its hot spot, which the file keeps in the directory.
            if (!image.Has(0, 4))
                return false;
            record[0] = static_cast<BYTE>(group.Word(entry));
            record[1] = static_cast<BYTE>(group.Word(entry + 2) / 2);
            record[2] = 0;
            record[3] = 0;
            std::memcpy(record + 4, image.data, 4);
            skip = 4;
        } else {
            std::memcpy(record, group.data + entry, 8);
        }
        std::size_t offset = out.size();
        SetDword(out, 6 + i * 16 + 8, static_cast<DWORD>(image.size - skip));
        SetDword(out, 6 + i * 16 + 12, static_cast<DWORD>(offset));
        out.insert(out.end(), image.data + skip, image.data + image.size);
    }
    return true;
}

} // namespace

namespace platform {

bool ResourceAsFile(HINSTANCE instance, LPCWSTR type, LPCWSTR name, std::vector<BYTE>& bytes)
{
    auto typeId = reinterpret_cast<ULONG_PTR>(type);
    Bytes resource;
    if ((typeId != 2 && typeId != 12 && typeId != 14) || !Resource(instance, type, name, resource))
        return false;
    if (typeId == 2)
        return BitmapFile(resource, bytes);
    return GroupFile(instance, resource, typeId == 12, bytes);
}

} // namespace platform
