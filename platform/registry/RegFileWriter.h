#pragma once
// Writes keys in the registry editor's export format, version 5.00: UTF-16LE with a byte-order
// mark, CR LF line ends, each key followed by its values and a blank line, subkeys after their parent.

#include <string>
#include <string_view>

namespace platform {

class RegistryKey;

class RegFileWriter {
public:
    RegFileWriter();

    // The key under its full name ("HKEY_CURRENT_USER\Software\X"), then its subkeys, recursively.
    // With onlyNeededKeys, a key without values that has subkeys is left out below the top: a
    // subkey's line creates it again, and a deep tree then costs one line per branch, not one
    // per level.
    void AddTree(std::u16string_view fullName, const RegistryKey& key, bool onlyNeededKeys = false);
    // The key and its subkeys with the lines an import needs only, the key's own line included:
    // a key's line is written when it has values or no subkeys. Every key comes back, and the
    // file is never larger or deeper than the store, which writes the same lines, so whatever
    // the store holds exports to a file that imports again.
    void AddNeededKeys(std::u16string_view fullName, const RegistryKey& key);

    // The file's bytes, byte-order mark first.
    std::string Bytes() const;

private:
    void AddBranch(std::u16string_view fullName, const RegistryKey& key, bool onlyNeededKeys, bool top);
    void AddKey(std::u16string_view fullName, const RegistryKey& key);

    std::u16string text;
};

} // namespace platform
