/*
 * Serves regedit-style command lines in-process. RunRegistryEditor splits the parameters, picks
 * export or import from the first switch and resolves the file path. It then calls ExportRegFile
 * or ImportRegFile. Export builds the whole text inside one RegistryRead with RegFileWriter and
 * writes it after that read returns. Import reads the bytes and parses them all before applying
 * the operations in one RegistryUpdate, so a file that fails to parse changes nothing.
 */
#include "platform/registry/RegistryEditor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "platform/files/PathResolver.h"
#include "platform/registry/RegFileReader.h"
#include "platform/registry/RegFileWriter.h"
#include "platform/registry/RegistryStore.h"
#include "platform/registry/RegistryTree.h"

namespace platform {
namespace {

bool ReadFileBytes(const std::filesystem::path& file, std::string& bytes, DWORD& error)
{
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file or path is ERROR_FILE_NOT_FOUND; any other open failure is
        // ERROR_ACCESS_DENIED.
        error = errno == ENOENT || errno == ENOTDIR ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
        return false;
    }
    char buffer[65536];
    while (true) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            close(fd);
            error = errno == EISDIR ? ERROR_ACCESS_DENIED : ERROR_READ_FAULT;
            return false;
        }
        if (n == 0)
            break;
        // Stop early on a file that could never be accepted.
        if (bytes.size() + static_cast<std::size_t>(n) > MaxRegFileSize + 1) {
            // The chunk is kept, so the bytes exceed MaxRegFileSize and never look like a smaller
            // file that fits.
            bytes.append(buffer, static_cast<std::size_t>(n));
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return true;
}

// The editor's own splitting: blanks separate words, double quotes group them and are dropped.
std::vector<std::u16string> SplitParameters(std::u16string_view text)
{
    // Example: `/e "C:\a b.reg" HKCU\X` gives `/e`, `C:\a b.reg` and `HKCU\X`. `a"b c"d` gives one
    // word `ab cd`, and `""` an empty word.
    std::vector<std::u16string> words;
    std::u16string word;
    bool inWord = false, quoted = false;
    for (char16_t c : text) {
        if (c == u'"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == u' ' || c == u'\t') && !quoted) {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

bool IsSwitch(const std::u16string& word, char16_t letter)
{
    // Subtracting 32 gives the upper case of an ASCII lower-case letter: 'e' matches "/e", "/E",
    // "-e" and "-E".
    return word.size() == 2 && (word[0] == u'/' || word[0] == u'-') &&
           (word[1] == letter || word[1] == static_cast<char16_t>(letter - 32));
}

} // namespace

DWORD ExportRegFile(std::u16string_view keyName, const std::filesystem::path& file)
{
    std::string bytes;
    DWORD result = ERROR_SUCCESS;
    // An empty name writes every root in the order of its RegistryRoot value.
    if (keyName.empty()) {
        result = RegistryRead([&](const RegistryTree& tree) -> DWORD {
            RegFileWriter writer;
            for (std::size_t i = 0; i < RegistryRootCount; ++i) {
                auto root = static_cast<RegistryRoot>(i);
                writer.AddNeededKeys(RegistryRootName(root), tree.Root(root));
            }
            bytes = writer.Bytes();
            return ERROR_SUCCESS;
        });
    } else if (auto path = ParseRegistryPath(keyName)) {
        result = RegistryRead([&](const RegistryTree& tree) -> DWORD {
            const RegistryKey* key = tree.Find(path->root, path->components);
            if (!key)
                return ERROR_FILE_NOT_FOUND;
            // The file names each key as it is stored, whatever case the caller used.
            std::u16string fullName(RegistryRootName(path->root));
            // Walks the same components Find resolved, taking each stored name: a caller's
            // "SOFTWARE" is written as the stored "Software".
            const RegistryKey* walk = &tree.Root(path->root);
            for (const auto& component : path->components) {
                walk = walk->FindSubkey(component);
                fullName += u'\\';
                fullName += walk->Name();
            }
            RegFileWriter writer;
            writer.AddNeededKeys(fullName, *key);
            bytes = writer.Bytes();
            return ERROR_SUCCESS;
        });
    } else {
        result = ERROR_FILE_NOT_FOUND;
    }
    // The file is written after the read lock is released, from the bytes captured inside it.
    if (result == ERROR_SUCCESS && !ReplaceFileAtomically(file, bytes, 0666))
        result = ERROR_CANTWRITE;
    if (result != ERROR_SUCCESS) {
        std::error_code ignored;
        // Any failure removes the file, including an older one of that name; a failed removal is
        // ignored.
        std::filesystem::remove(file, ignored);
    }
    return result;
}

DWORD ImportRegFile(const std::filesystem::path& file, std::string* error)
{
    std::string bytes;
    DWORD readError = ERROR_SUCCESS;
    if (!ReadFileBytes(file, bytes, readError)) {
        if (error)
            *error = "cannot read the file";
        return readError;
    }
    std::vector<RegFileOperation> operations;
    std::string problem;
    if (!ParseRegFile(bytes, operations, problem)) {
        if (error)
            *error = problem;
        return ERROR_BAD_FORMAT;
    }
    // `changed` is set unconditionally, so even a file that alters nothing rewrites the store.
    DWORD result = RegistryUpdate([&](RegistryTree& tree, bool& changed) -> DWORD {
        ApplyRegFileOperations(tree, operations);
        changed = true;
        return ERROR_SUCCESS;
    });
    // RegistryUpdate returns this when the resulting store would fail its own size or parse check,
    // having written nothing.
    if (result == ERROR_NOT_ENOUGH_QUOTA && error)
        *error = "the registry would grow past the 32 MiB its store can hold; nothing was imported";
    return result;
}

DWORD RunRegistryEditor(LPCWSTR parameters)
{
    auto words = SplitParameters(parameters ? std::u16string_view(parameters) : std::u16string_view());
    if (words.empty())
        return ERROR_INVALID_PARAMETER;
    bool exportKey = false;
    std::size_t next = 0;
    if (IsSwitch(words[0], u'e')) {
        exportKey = true;
        next = 1;
    } else if (IsSwitch(words[0], u's')) {
        next = 1;
    }
    // Export: the file and an optional key; import: the file alone.
    std::size_t arguments = words.size() - next;
    // Example: "/e f.reg HKCU\X" gives 2 arguments and passes; "/s a b" gives 2 for an import and
    // is refused; "/e" alone gives 0.
    if (arguments == 0 || arguments > (exportKey ? 2u : 1u))
        return ERROR_INVALID_PARAMETER;
    auto file = ResolvePath(words[next].c_str());
    if (!file)
        return ERROR_PATH_NOT_FOUND;
    if (exportKey) {
        // Without a key word the name is empty, which exports every root.
        std::u16string key = next + 1 < words.size() ? words[next + 1] : std::u16string();
        return ExportRegFile(key, *file);
    }
    return ImportRegFile(*file);
}

} // namespace platform
