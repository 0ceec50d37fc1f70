#pragma once
// The registry in memory: the predefined roots, each a tree of keys holding typed values.
// Names of keys and values are case-insensitive and keep the case they were created with;
// enumeration follows the upper-cased names (ordinal), which is stable for tests.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

namespace platform {

// Value types as Windows numbers them; other numbers are kept as raw bytes.
constexpr DWORD RegTypeNone = 0;
constexpr DWORD RegTypeString = 1;
constexpr DWORD RegTypeExpandString = 2;
constexpr DWORD RegTypeBinary = 3;
constexpr DWORD RegTypeDword = 4;
constexpr DWORD RegTypeMultiString = 7;
constexpr DWORD RegTypeQword = 11;

// Windows' limits on names: a key name component and a value name, in characters.
constexpr std::size_t MaxKeyNameLength = 255;
constexpr std::size_t MaxValueNameLength = 16383;

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };
constexpr std::size_t RegistryRootCount = 5;

// "HKEY_CURRENT_USER" and so on; the abbreviations ("HKCU") are accepted too, in any case.
std::u16string_view RegistryRootName(RegistryRoot root);
std::optional<RegistryRoot> RegistryRootFromName(std::u16string_view name);
// The root's predefined handle number (0x80000000 + n), as the Windows headers give it.
DWORD RegistryRootHandleValue(RegistryRoot root);

std::u16string FoldName(std::u16string_view name);

struct RegistryValue {
    std::u16string name; // empty: the key's default value
    DWORD type = RegTypeNone;
    std::vector<BYTE> data;

    bool operator==(const RegistryValue&) const = default;
};

class RegistryKey {
public:
    explicit RegistryKey(std::u16string name = {}) : name(std::move(name)) {}

    const std::u16string& Name() const { return name; }

    RegistryKey* FindSubkey(std::u16string_view subkeyName);
    const RegistryKey* FindSubkey(std::u16string_view subkeyName) const;
    // The existing subkey of that name, or a new one with the name as given; created tells which.
    RegistryKey& CreateSubkey(std::u16string_view subkeyName, bool* created = nullptr);
    bool RemoveSubkey(std::u16string_view subkeyName);

    const RegistryValue* FindValue(std::u16string_view valueName) const;
    // Replaces the value's type and data; a new value takes the name as given.
    void SetValue(std::u16string_view valueName, DWORD type, std::vector<BYTE> data);
    bool RemoveValue(std::u16string_view valueName);

    // In enumeration order.
    std::vector<const RegistryKey*> Subkeys() const;
    std::vector<RegistryKey*> Subkeys();
    std::vector<const RegistryValue*> Values() const;
    std::size_t SubkeyCount() const { return subkeys.size(); }
    std::size_t ValueCount() const { return values.size(); }

    // Same names (exact case), values and subkeys, recursively.
    bool SameContentAs(const RegistryKey& other) const;

private:
    std::u16string name;
    // Keyed by the folded name; the map order is the enumeration order.
    std::map<std::u16string, RegistryValue> values;
    std::map<std::u16string, std::unique_ptr<RegistryKey>> subkeys;
};

// A key path under a root, split into its components.
struct RegistryPath {
    RegistryRoot root = RegistryRoot::CurrentUser;
    std::vector<std::u16string> components;
};

// Splits "HKEY_CURRENT_USER\Software\X" (or "HKCU\Software\X"); one trailing backslash is allowed.
// Nothing for an unknown root, an empty component or a component longer than MaxKeyNameLength.
std::optional<RegistryPath> ParseRegistryPath(std::u16string_view fullName);
std::u16string RegistryPathText(const RegistryPath& path);

class RegistryTree {
public:
    RegistryKey& Root(RegistryRoot root) { return roots[static_cast<std::size_t>(root)]; }
    const RegistryKey& Root(RegistryRoot root) const { return roots[static_cast<std::size_t>(root)]; }

    RegistryKey* Find(const RegistryRoot root, const std::vector<std::u16string>& components);
    const RegistryKey* Find(const RegistryRoot root, const std::vector<std::u16string>& components) const;
    RegistryKey& Create(const RegistryRoot root, const std::vector<std::u16string>& components);
    // Removes the key and everything under it; false when it does not exist (roots stay).
    bool RemoveTree(const RegistryRoot root, const std::vector<std::u16string>& components);

    bool SameContentAs(const RegistryTree& other) const;

private:
    std::array<RegistryKey, RegistryRootCount> roots{RegistryKey(u"HKEY_CLASSES_ROOT"),
                                                     RegistryKey(u"HKEY_CURRENT_USER"),
                                                     RegistryKey(u"HKEY_LOCAL_MACHINE"), RegistryKey(u"HKEY_USERS"),
                                                     RegistryKey(u"HKEY_CURRENT_CONFIG")};
};

} // namespace platform
