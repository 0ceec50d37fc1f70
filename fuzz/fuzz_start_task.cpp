// What a second instance hands over: any tag, byte count and bytes are either read as a text that
// lies within the block, or ignored; the name taken from it and from any command line is no
// longer than its source.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "shell/startup/CommandLineSplitter.h"
#include "shell/startup/StartTaskCopyData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 6)
        return 0;
    std::uint16_t tag;
    std::uint32_t claimed;
    std::memcpy(&tag, data, 2);
    std::memcpy(&claimed, data + 2, 4);
    std::vector<std::uint8_t> block(data + 6, data + size);
    // A claim past the block would be the sender's lie about memory it does not have; the bridge
    // hands over exactly the bytes it received, so the claim is bounded by them here too.
    DWORD bytes = block.empty() ? 0 : claimed % (block.size() + 1);
    COPYDATASTRUCT record{tag % 2 ? ULONG_PTR(746) : ULONG_PTR(tag), bytes, block.empty() ? nullptr : block.data()};
    CString text;
    if (ReadStartTaskCopyData(&record, text)) {
        if (text.GetLength() * 2 >= static_cast<int>(bytes))
            std::abort();
        if (StripStartupArgument(text).GetLength() > text.GetLength())
            std::abort();
    }
    std::u16string line(reinterpret_cast<const char16_t*>(block.data()), block.size() / 2);
    for (const auto& argument : CommandLineSplitter::Split(line.c_str()))
        if (argument.GetLength() > static_cast<int>(line.size()))
            std::abort();
    return 0;
}
