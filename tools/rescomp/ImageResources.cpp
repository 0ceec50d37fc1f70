// BITMAP, ICON and CURSOR files beside the .rc: a bitmap loses its 14-byte file header; an icon or
// cursor file becomes one image resource per picture and a group that lists them by id.

#include "tools/rescomp/ResourceParser.h"

namespace rescomp {

namespace {

// Little-endian reads with no bounds check of their own, so callers must first make sure that at +
// 1 (for Word) or at + 3 (for Dword) lies inside bytes.
std::uint32_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); }
std::uint32_t Dword(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return Word(bytes, at) | (Word(bytes, at + 2) << 16);
}

} // namespace

void ResourceParser::Image(const ResourceName& name, const Token& place, std::uint16_t type)
{
    SkipMemoryOptions();
    const Token& fileToken = reader.Peek();
    if (!reader.IsString())
        reader.Fail("expected a file name (a string) before " + Describe(fileToken));
    reader.Next();
    std::vector<std::uint8_t> file = ReadFile(fileToken);
    std::string fileName = "'" + *fileToken.file + "'";

    if (type == TypeBitmap) {
        // Needs the 14-byte file header, the 'BM' mark and at least a 12-byte info header. An info
        // header size of 12 passes; any other size must be at least 40 with a file of at least 54
        // bytes, so sizes 13 to 39 fail.
        if (file.size() < 14 + 12 || file[0] != 'B' || file[1] != 'M' ||
            (Dword(file, 14) != 12 && (Dword(file, 14) < 40 || file.size() < 14 + 40)))
            TokenReader::Fail(fileToken, "not a BMP file");
        // The resource keeps everything after the file header, starting at the info header.
        Add(TypeBitmap, name, place, std::vector<std::uint8_t>(file.begin() + 14, file.end()));
        return;
    }

    bool cursor = type == TypeGroupCursor;
    const char* kind = cursor ? "CUR" : "ICO";
    // Directory header: a reserved word of 0, type 1 for icons or 2 for cursors, and a nonzero
    // image count.
    if (file.size() < 6 || Word(file, 0) != 0 || Word(file, 2) != (cursor ? 2u : 1u) || Word(file, 4) == 0)
        TokenReader::Fail(fileToken, std::string("not an ") + kind + " file");
    std::uint32_t count = Word(file, 4);
    // Each directory entry is 16 bytes after the 6-byte header, so 3 images need at least 54
    // bytes.
    if (file.size() < 6 + count * 16)
        TokenReader::Fail(fileToken, std::string("damaged ") + kind + " file: its directory is cut short");

    // The group repeats the three header words, then holds one 14-byte entry per image that points
    // to it by id.
    BinaryWriter group;
    group.Word(0);
    group.Word(cursor ? 2 : 1);
    group.Word(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::size_t entry = 6 + i * 16;
        std::uint32_t size = Dword(file, entry + 8), offset = Dword(file, entry + 12);
        // offset is compared with the size first so that file.size() - offset cannot wrap; an
        // image of size 0 fails too.
        if (size == 0 || offset > file.size() || size > file.size() - offset)
            TokenReader::Fail(fileToken, std::string("damaged ") + kind + " file: image " + std::to_string(i + 1) +
                                             " lies outside the file");
        std::vector<std::uint8_t> image(file.begin() + offset, file.begin() + offset + size);
        // Planes and bit count come from the picture's own header when the directory leaves them out.
        bool dib = image.size() >= 40 && Dword(image, 0) >= 40;
        // A picture without a header of at least 40 bytes counts as 1 plane of 32 bits.
        std::uint32_t planes = dib ? Word(image, 12) : 1;
        std::uint32_t bitCount = dib ? Word(image, 14) : 32;
        // Ids come from nextImageId, which every ICON and CURSOR statement of the parse shares, so
        // images of different groups never clash. Stopping at 0xFFFF keeps the counter from
        // wrapping round to 0.
        if (nextImageId == 0xFFFF)
            TokenReader::Fail(fileToken, "too many icon and cursor images");
        std::uint16_t id = nextImageId++;

        if (cursor) {
            // A width or height byte of 0 is read as 256.
            std::uint32_t width = file[entry] ? file[entry] : 256, height = file[entry + 1] ? file[entry + 1] : 256;
            BinaryWriter data;
            data.Word(Word(file, entry + 4)); // hot spot x
            data.Word(Word(file, entry + 6)); // hot spot y
            data.Append(image);
            group.Word(width);
            group.Word(height * 2); // the image holds the mask below the colours
            group.Word(planes);
            group.Word(bitCount);
            // The size written to the group is that of the cursor resource, so it includes the 4
            // hot-spot bytes placed in front of the image.
            group.Dword(static_cast<std::uint32_t>(data.Size()));
            group.Word(id);
            Add(TypeCursor, ResourceName{id, {}}, place, std::move(data.bytes));
        } else {
            // Width, height, colour count and the reserved byte are copied from the directory
            // unchanged.
            for (int b = 0; b < 4; ++b)
                group.Byte(file[entry + b]);
            // A planes or bit-count word of 0 in the directory is replaced with the value taken
            // from the picture.
            group.Word(Word(file, entry + 4) ? Word(file, entry + 4) : planes);
            group.Word(Word(file, entry + 6) ? Word(file, entry + 6) : bitCount);
            group.Dword(size);
            group.Word(id);
            Add(TypeIcon, ResourceName{id, {}}, place, std::move(image));
        }
    }
    // The group is added last, after all of its images, under the statement's own name and type.
    Add(type, name, place, std::move(group.bytes));
}

} // namespace rescomp
