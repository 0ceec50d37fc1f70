// Feeds arbitrary bytes to the ".reg" reader; whatever parses is applied to a scratch tree and
// written back out in both forms (export and store), which must read again to the same tree
// unless they pass the reader's size limit (the store refuses such a change).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/RegFileReader.h"
#include "platform/registry/RegFileWriter.h"
#include "platform/registry/RegistryTree.h"

namespace {

std::string TreeBytes(const platform::RegistryTree& tree, bool onlyNeededKeys)
{
    platform::RegFileWriter writer;
    for (std::size_t i = 0; i < platform::RegistryRootCount; ++i) {
        auto root = static_cast<platform::RegistryRoot>(i);
        writer.AddTree(platform::RegistryRootName(root), tree.Root(root), onlyNeededKeys);
    }
    return writer.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<platform::RegFileOperation> operations;
    std::string error;
    if (!platform::ParseRegFile(std::string_view(reinterpret_cast<const char*>(data), size), operations, error))
        return 0;
    platform::RegistryTree tree;
    platform::ApplyRegFileOperations(tree, operations);

    for (bool onlyNeededKeys : {false, true}) {
        std::string written = TreeBytes(tree, onlyNeededKeys);
        if (written.size() > platform::MaxRegFileSize)
            continue;
        std::vector<platform::RegFileOperation> again;
        if (!platform::ParseRegFile(written, again, error))
            std::abort();
        platform::RegistryTree reread;
        platform::ApplyRegFileOperations(reread, again);
        if (!reread.SameContentAs(tree))
            std::abort();
    }
    return 0;
}
