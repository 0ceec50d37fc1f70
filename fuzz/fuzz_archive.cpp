// Reads arbitrary bytes as an archive. The first byte of each step picks what to read next (text,
// numbers, a count, raw bytes, an image list), as the toolbar's and image list's readers mix
// them; every read either gives a value or throws a CArchiveException. Texts that read are stored again and must
// read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/base/CString.h"
#include "platform/framework/Archive.h"
#include "platform/framework/ArchiveException.h"
#include "platform/framework/ImageList.h"
#include "platform/framework/MemFile.h"

namespace {

void CheckTextRoundTrip(const CString& text)
{
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        archive << text;
        archive.Close();
    }
    file.SeekToBegin();
    CArchive archive(&file, CArchive::load);
    CString back;
    archive >> back;
    if (back != text)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    // A small buffer makes the archive refill often, across every kind of value.
    CArchive archive(&file, CArchive::load, 16);
    std::vector<CString> texts;
    try {
        for (int step = 0; step < 64; ++step) {
            BYTE what = 0;
            archive >> what;
            switch (what % 8) {
            case 0: {
                CString text;
                archive >> text;
                texts.push_back(text);
                break;
            }
            case 1: {
                int value = 0;
                archive >> value;
                break;
            }
            case 2: {
                WORD value = 0;
                archive >> value;
                break;
            }
            case 3: {
                DWORD_PTR count = archive.ReadCount();
                for (DWORD_PTR i = 0; i < count && i < 4; ++i) {
                    BYTE element = 0;
                    archive >> element;
                }
                break;
            }
            case 4: {
                double value = 0;
                archive >> value;
                break;
            }
            case 5: {
                BYTE wanted = 0;
                archive >> wanted;
                std::vector<BYTE> bytes(wanted);
                archive.Read(bytes.data(), wanted);
                break;
            }
            case 6: {
                // An image list's stored lengths are checked before anything is made of them.
                CImageList list;
                list.Read(&archive);
                break;
            }
            default: {
                ULONGLONG value = 0;
                archive >> value;
                break;
            }
            }
        }
    } catch (CArchiveException* e) {
        e->Delete();
    }
    archive.Abort();
    for (const auto& text : texts)
        CheckTextRoundTrip(text);
    return 0;
}
