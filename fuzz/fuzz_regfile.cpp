// Feeds arbitrary bytes to the ".reg" reader; whatever parses is applied to a scratch tree and
// written back out in every form (each key spelled out, the store's, the export's), which must
// read again to the same tree unless they pass the reader's size limit (the store refuses such a
// change); the export is never larger than the store.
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

enum class Form { EveryKey, Store, Export };

std::string TreeBytes(const platform::RegistryTree& tree, Form form)
{
    platform::RegFileWriter writer;
    for (std::size_t i = 0; i < platform::RegistryRootCount; ++i) {
        auto root = static_cast<platform::RegistryRoot>(i);
        if (form == Form::Export)
            writer.AddNeededKeys(platform::RegistryRootName(root), tree.Root(root));
        else
            writer.AddTree(platform::RegistryRootName(root), tree.Root(root), form == Form::Store);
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

    if (TreeBytes(tree, Form::Export).size() > TreeBytes(tree, Form::Store).size())
        std::abort();
    for (Form form : {Form::EveryKey, Form::Store, Form::Export}) {
        std::string written = TreeBytes(tree, form);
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
