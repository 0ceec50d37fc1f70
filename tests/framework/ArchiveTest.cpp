/*
 * Tests the bytes CArchive writes and reads, using the archivetest helpers. Stored runs a store
 * archive over a CMemFile and returns the bytes written, and LoadCause reads bytes back and
 * returns the CArchiveException cause, or -1 when nothing was thrown. The tests cover text with
 * its wide mark and growing length prefix, numbers at their own sizes, counts that widen from 16
 * to 32 bits, and stored lengths refused before anything is read. They also cover direction
 * errors, buffering of stores in 4096-byte blocks, and flushing and raw reads on load archives.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/CString.h"
#include "tests/framework/ArchiveFixtures.h"

using archivetest::Bytes;
using archivetest::LoadCause;
using archivetest::Stored;

namespace {

// Text of the given length with characters from one, two and three byte ranges of UTF-16.
CString SampleText(int length)
{
    std::u16string text;
    // The pattern has five UTF-16 units: 'a', é, €, and a surrogate pair for one character beyond
    // U+FFFF.
    const char16_t pattern[] = u"a\u00e9\u20ac\U0001F600";
    std::u16string units(pattern);
    // The length counts UTF-16 units, not characters, so a length such as 4 ends the text on a
    // lone high surrogate.
    for (int i = 0; i < length; ++i)
        text += units[static_cast<std::size_t>(i) % units.size()];
    return CString(text);
}

struct StringCase {
    int length;
    Bytes header; // the wide mark and the length, as stored
};

// The header is the mark FF FE FF followed by the length. Below 255 the length is one byte (254
// gives FE). From 255 it is FF followed by a little-endian word (255 gives FF FF 00, 0xFFFD gives
// FF FD FF). At 0xFFFE it becomes FF, the word FF FF, then a 32-bit length (FE FF 00 00).
const StringCase stringCases[] = {
    {0, {0xFF, 0xFE, 0xFF, 0x00}},
    {254, {0xFF, 0xFE, 0xFF, 0xFE}},
    {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
    {0xFFFD, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
    {0xFFFE, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
};

TEST(Archive, TextIsStoredAsWideMarkLengthAndLittleEndianCharacters)
{
    for (const auto& c : stringCases) {
        SCOPED_TRACE(c.length);
        CString text = SampleText(c.length);
        Bytes bytes = Stored([&](CArchive& archive) { archive << text; });
        // After the header come exactly two bytes per UTF-16 unit, with no terminator.
        ASSERT_EQ(bytes.size(), c.header.size() + 2 * static_cast<std::size_t>(c.length));
        EXPECT_EQ(bytes.substr(0, c.header.size()), c.header);
        for (int i = 0; i < c.length; ++i) {
            std::size_t at = c.header.size() + 2 * static_cast<std::size_t>(i);
            // Each unit is stored low byte first.
            ASSERT_EQ(bytes[at] | (bytes[at + 1] << 8), text.GetAt(i)) << "character " << i;
        }

        // The string starts non-empty, so the read must replace its content, not add to it.
        CString back = u"previous";
        EXPECT_EQ(LoadCause(bytes, [&](CArchive& archive) { archive >> back; }), -1);
        EXPECT_EQ(back, text);
    }
}

TEST(Archive, TruncatedTextThrowsEndOfFile)
{
    for (const auto& c : stringCases) {
        Bytes bytes = Stored([&](CArchive& archive) { archive << SampleText(c.length); });
        // Inside the mark, right after it, inside or right after the length, one byte short.
        for (std::size_t cut : {std::size_t{1}, std::size_t{2}, std::size_t{3}, c.header.size() - 1,
                                c.header.size(), bytes.size() - 1}) {
            // For length 0 the whole stream is the 4-byte header, so the cut at header.size() (4)
            // equals the stream size and is skipped.
            if (cut >= bytes.size())
                continue;
            SCOPED_TRACE("length " + std::to_string(c.length) + " cut at " + std::to_string(cut));
            CString back = u"kept";
            EXPECT_EQ(LoadCause(bytes.substr(0, cut), [&](CArchive& archive) { archive >> back; }),
                      CArchiveException::endOfFile);
            // A failed read leaves the target string unchanged.
            EXPECT_EQ(back, u"kept");
        }
    }
}

TEST(Archive, TextWithoutTheWideMarkReadsAsAnsi)
{
    // Without the FF FE FF mark, the length is followed by single-byte ANSI characters; here bytes
    // E9 and 80 come back as é and €. In the third case, FF plus the word 2C 01 gives a length of
    // 300.
    const struct {
        Bytes bytes;
        std::u16string text;
    } cases[] = {
        {{0x00}, u""},
        {{0x03, 'a', 0xE9, 0x80}, u"a\u00e9\u20ac"},
        {archivetest::Concat({{0xFF, 0x2C, 0x01}, Bytes(300, 'x')}), std::u16string(300, u'x')},
    };
    for (const auto& c : cases) {
        CString back;
        EXPECT_EQ(LoadCause(c.bytes, [&](CArchive& archive) { archive >> back; }), -1);
        EXPECT_EQ(back.Text(), c.text);
    }
}

// Checks one value three ways: the bytes stored, the value read back from them, and endOfFile when
// the same bytes are one short.
template <typename T>
void ExpectStoredAs(T value, const Bytes& bytes)
{
    // The trace prints the expected bytes, since the value type alone would not identify a failing
    // call.
    SCOPED_TRACE(testing::PrintToString(bytes));
    EXPECT_EQ(Stored([&](CArchive& archive) { archive << value; }), bytes);
    T back{};
    EXPECT_EQ(LoadCause(bytes, [&](CArchive& archive) { archive >> back; }), -1);
    EXPECT_EQ(back, value);
    // One byte short is the end of the file, not a value made up from what follows.
    EXPECT_EQ(LoadCause(bytes.substr(0, bytes.size() - 1), [&](CArchive& archive) { archive >> back; }),
              CArchiveException::endOfFile);
}

// Each type takes exactly its own size, low byte first. Floating values are their IEEE 754 bits:
// -0.5f is 0xBF000000 and 1.0 is 0x3FF0000000000000.
TEST(Archive, NumbersAreLittleEndianAtTheirOwnSize)
{
    ExpectStoredAs<BYTE>(0xAB, {0xAB});
    ExpectStoredAs<char>('z', {'z'});
    ExpectStoredAs<WORD>(0x1234, {0x34, 0x12});
    ExpectStoredAs<short>(-2, {0xFE, 0xFF});
    ExpectStoredAs<WCHAR>(u'\u20ac', {0xAC, 0x20});
    ExpectStoredAs<int>(-2, {0xFE, 0xFF, 0xFF, 0xFF});
    ExpectStoredAs<DWORD>(0x01020304, {0x04, 0x03, 0x02, 0x01});
    ExpectStoredAs<LONGLONG>(0x0102030405060708, {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01});
    ExpectStoredAs<ULONGLONG>(~0ull, Bytes(8, 0xFF));
    ExpectStoredAs<float>(-0.5f, {0x00, 0x00, 0x00, 0xBF});
    ExpectStoredAs<double>(1.0, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F});
}

// Counts below 0xFFFF take one 16-bit word. From 0xFFFF up, an FF FF word is followed by 32 bits,
// so 0x12345678 becomes FF FF 78 56 34 12.
TEST(Archive, CountsGrowFromSixteenToThirtyTwoBits)
{
    const struct {
        DWORD_PTR count;
        Bytes bytes;
    } cases[] = {
        {0, {0x00, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x12345678, {0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(Stored([&](CArchive& archive) { archive.WriteCount(c.count); }), c.bytes);
        // Followed by as many bytes as the count names, it reads back.
        if (c.count <= 0xFFFF) {
            DWORD_PTR back = 0;
            EXPECT_EQ(LoadCause(c.bytes + Bytes(c.count, 0), [&](CArchive& archive) { back = archive.ReadCount(); }),
                      -1);
            EXPECT_EQ(back, c.count);
        }
    }
}

TEST(Archive, StoredLengthsBeyondTheDataThrowBeforeTheyAreRead)
{
    // Each stored length names more data than the 5000 bytes present; for example, 0x00FFFFFF wide
    // characters would need 33554430 bytes. Each read must end in endOfFile without asking the
    // file for that amount.
    const struct {
        const char* what;
        Bytes bytes;
        std::function<void(CArchive&)> read;
    } cases[] = {
        {"wide text of 0x00FFFFFF characters",
         archivetest::Concat({{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, Bytes(5000, 'a')}),
         [](CArchive& archive) { CString text; archive >> text; }},
        {"wide text of 0xFFFFFFFF characters",
         archivetest::Concat({{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, Bytes(5000, 'a')}),
         [](CArchive& archive) { CString text; archive >> text; }},
        {"ANSI text of 0xFFFD characters", archivetest::Concat({{0xFF, 0xFD, 0xFF}, Bytes(5000, 'a')}),
         [](CArchive& archive) { CString text; archive >> text; }},
        {"wide text one character short", {0xFF, 0xFE, 0xFF, 0x02, 'a', 0x00},
         [](CArchive& archive) { CString text; archive >> text; }},
        {"a count of 0xFFFFFFFE elements", archivetest::Concat({{0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}, Bytes(5000, 1)}),
         [](CArchive& archive) { archive.ReadCount(); }},
        {"a count of 3 with two bytes", {0x03, 0x00, 0x01, 0x02}, [](CArchive& archive) { archive.ReadCount(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        archivetest::ReadWatchingFile file(c.bytes);
        EXPECT_EQ(LoadCause(file, c.read), CArchiveException::endOfFile);
        // The archive only ever filled its buffer: nothing was asked for on the stored length's word.
        EXPECT_LE(file.largestRequest, 4096u);
    }
}

TEST(Archive, MalformedTextMarksAreRefused)
{
    // The wide mark given twice.
    CString text;
    // The mark FF FE FF followed by the same mark again is refused with badIndex rather than read
    // as text or as a length.
    EXPECT_EQ(LoadCause({0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0x00}, [&](CArchive& archive) { archive >> text; }),
              CArchiveException::badIndex);
}

TEST(Archive, WrongDirectionIsRefused)
{
    CMemFile file;
    // Reading from a store archive throws writeOnly, and writing to a load archive throws
    // readOnly.
    CArchive storing(&file, CArchive::store);
    int value = 0;
    try {
        storing >> value;
        ADD_FAILURE() << "a store archive read";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
        e->Delete();
    }
    // The archive is closed after the caught exception so it ends normally before the file goes
    // away.
    storing.Close();

    EXPECT_EQ(LoadCause({0x01, 0x02, 0x03, 0x04}, [](CArchive& archive) { archive << 5; }),
              CArchiveException::readOnly);
}

TEST(Archive, AStoreArchiveWritesItsFileInWholeBuffersAndTheRestAtClose)
{
    const struct {
        UINT written;
        ULONGLONG beforeClose;
    } cases[] = {{100, 0}, {4096, 0}, {4097, 4096}, {10000, 8192}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        CMemFile file;
        CArchive archive(&file, CArchive::store);
        for (UINT i = 0; i < c.written; ++i)
            archive << static_cast<BYTE>(i);
        EXPECT_EQ(file.GetLength(), c.beforeClose);
        archive.Close();
        EXPECT_EQ(file.GetLength(), c.written);
    }
}

TEST(Archive, EndingAStoreArchiveWithoutCloseFlushesUnlessTold)
{
    // The archive is destroyed without Close. By default the destructor flushes the buffered
    // bytes; with bNoFlushOnDelete, the file stays empty.
    for (UINT mode : {UINT(CArchive::store), UINT(CArchive::store | CArchive::bNoFlushOnDelete)}) {
        CMemFile file;
        {
            CArchive archive(&file, mode);
            archive << 42 << CString(u"left in the buffer");
        }
        EXPECT_EQ(file.GetLength() > 0, (mode & CArchive::bNoFlushOnDelete) == 0);
    }
}

TEST(Archive, FlushingALoadArchiveGivesTheFileBackWhereTheArchiveStopped)
{
    // The stream is two 4-byte ints followed by the stored text.
    Bytes bytes = Stored([](CArchive& archive) { archive << 1 << 2 << CString(u"three"); });
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    int first = 0, second = 0;
    CString third;
    {
        CArchive archive(&file, CArchive::load);
        archive >> first;
        // The archive has buffered more than it used, yet Flush on a load archive seeks the file
        // back to byte 4, where the first int ended. That is why the second archive can continue
        // with the next int.
        archive.Flush();
        EXPECT_EQ(file.GetPosition(), 4u);
        archive.Close();
    }
    CArchive again(&file, CArchive::load);
    again >> second >> third;
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(third, u"three");
}

TEST(Archive, RawReadsGiveWhatIsLeftAndMixWithTypedValues)
{
    // 10000 bytes is more than one buffer, so the raw Write and Read cross buffer edges. The value
    // i*7 is truncated to a byte, so the pattern repeats only every 256 bytes.
    Bytes big(10000, 0);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>(i * 7);
    Bytes bytes = Stored([&](CArchive& archive) {
        archive << static_cast<WORD>(0xBEEF);
        archive.Write(big.data(), static_cast<UINT>(big.size()));
        archive << static_cast<WORD>(0xCAFE);
    });
    // A raw Write stores no length prefix: just the two words plus the 10000 bytes.
    ASSERT_EQ(bytes.size(), big.size() + 4);

    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive archive(&file, CArchive::load);
    WORD head = 0, tail = 0;
    Bytes back(big.size(), 0);
    archive >> head;
    EXPECT_EQ(archive.Read(back.data(), static_cast<UINT>(back.size())), back.size());
    archive >> tail;
    EXPECT_EQ(head, 0xBEEF);
    EXPECT_EQ(back, big);
    EXPECT_EQ(tail, 0xCAFE);
    // Past the end a raw read is short, not an error.
    BYTE extra[8];
    // A raw Read past the end returns the number of bytes read, here 0, instead of throwing.
    EXPECT_EQ(archive.Read(extra, sizeof extra), 0u);
}

} // namespace
