/*
 * Implements the in-memory registry. A fixed table maps each root to its full name, abbreviation
 * and handle number. Every key stores its subkeys and values in maps keyed by the upper-cased
 * (folded) name, while each entry keeps the name as first given. Lookups, creation and removal
 * fold the requested name the same way, so case never matters for matching. RegistryTree walks
 * paths from a root one component at a time, and SameContentAs compares exact name case too.
 */
#include "platform/registry/RegistryTree.h"

#include "platform/files/CaseFolding.h"

namespace platform {
namespace {

struct RootInfo {
    std::u16string_view name;
    std::u16string_view abbreviation;
    DWORD handleValue;
};

// Indexed by the RegistryRoot enumerator's value, so entries must stay in the enum's order; the
// functions below cast a root straight to an index without any check.
constexpr std::array<RootInfo, RegistryRootCount> rootInfo{{
    {u"HKEY_CLASSES_ROOT", u"HKCR", 0x80000000},
    {u"HKEY_CURRENT_USER", u"HKCU", 0x80000001},
    {u"HKEY_LOCAL_MACHINE", u"HKLM", 0x80000002},
    {u"HKEY_USERS", u"HKU", 0x80000003},
    {u"HKEY_CURRENT_CONFIG", u"HKCC", 0x80000005},
}};

} // namespace

std::u16string_view RegistryRootName(RegistryRoot root) { return rootInfo[static_cast<std::size_t>(root)].name; }

std::optional<RegistryRoot> RegistryRootFromName(std::u16string_view name)
{
    // Linear search where the full name or the abbreviation may match; the matching index is cast
    // back to the enum, e.g. "hkcu" matches entry 1 and gives CurrentUser.
    for (std::size_t i = 0; i < rootInfo.size(); ++i) {
        if (EqualNoCase(name, rootInfo[i].name) || EqualNoCase(name, rootInfo[i].abbreviation))
            return static_cast<RegistryRoot>(i);
    }
    return std::nullopt;
}

DWORD RegistryRootHandleValue(RegistryRoot root) { return rootInfo[static_cast<std::size_t>(root)].handleValue; }

// Folds each UTF-16 code unit with UpperCaseOf, so "Software" and "SOFTWARE" give the same map
// key; the folded text serves only as a key and is never shown.
std::u16string FoldName(std::u16string_view name)
{
    std::u16string folded(name);
    for (auto& c : folded)
        c = UpperCaseOf(c);
    return folded;
}

RegistryKey* RegistryKey::FindSubkey(std::u16string_view subkeyName)
{
    auto it = subkeys.find(FoldName(subkeyName));
    return it == subkeys.end() ? nullptr : it->second.get();
}

const RegistryKey* RegistryKey::FindSubkey(std::u16string_view subkeyName) const
{
    auto it = subkeys.find(FoldName(subkeyName));
    return it == subkeys.end() ? nullptr : it->second.get();
}

RegistryKey& RegistryKey::CreateSubkey(std::u16string_view subkeyName, bool* created)
{
    // try_emplace adds an empty pointer only when the folded name is new, and the key object is
    // made only then, so an existing subkey keeps its first-given case and its contents.
    auto [it, inserted] = subkeys.try_emplace(FoldName(subkeyName));
    if (inserted)
        it->second = std::make_unique<RegistryKey>(std::u16string(subkeyName));
    if (created)
        *created = inserted;
    return *it->second;
}

bool RegistryKey::RemoveSubkey(std::u16string_view subkeyName) { return subkeys.erase(FoldName(subkeyName)) > 0; }

const RegistryValue* RegistryKey::FindValue(std::u16string_view valueName) const
{
    auto it = values.find(FoldName(valueName));
    return it == values.end() ? nullptr : &it->second;
}

void RegistryKey::SetValue(std::u16string_view valueName, DWORD type, std::vector<BYTE> data)
{
    // An existing value keeps its stored name case; only its type and data are replaced.
    auto [it, inserted] = values.try_emplace(FoldName(valueName));
    if (inserted)
        it->second.name = std::u16string(valueName);
    it->second.type = type;
    it->second.data = std::move(data);
}

bool RegistryKey::RemoveValue(std::u16string_view valueName) { return values.erase(FoldName(valueName)) > 0; }

std::vector<const RegistryKey*> RegistryKey::Subkeys() const
{
    std::vector<const RegistryKey*> list;
    list.reserve(subkeys.size());
    for (const auto& entry : subkeys)
        list.push_back(entry.second.get());
    return list;
}

std::vector<RegistryKey*> RegistryKey::Subkeys()
{
    std::vector<RegistryKey*> list;
    list.reserve(subkeys.size());
    for (auto& entry : subkeys)
        list.push_back(entry.second.get());
    return list;
}

std::vector<const RegistryValue*> RegistryKey::Values() const
{
    std::vector<const RegistryValue*> list;
    list.reserve(values.size());
    for (const auto& entry : values)
        list.push_back(&entry.second);
    return list;
}

bool RegistryKey::SameContentAs(const RegistryKey& other) const
{
    if (name != other.name || values.size() != other.values.size() || subkeys.size() != other.subkeys.size())
        return false;
    // Both maps are ordered by folded name and have equal sizes, so walking them in step pairs
    // entries by position; RegistryValue's == compares name, type and data, so a name differing
    // only in case makes them differ.
    for (auto a = values.begin(), b = other.values.begin(); a != values.end(); ++a, ++b) {
        if (!(a->second == b->second))
            return false;
    }
    for (auto a = subkeys.begin(), b = other.subkeys.begin(); a != subkeys.end(); ++a, ++b) {
        if (!a->second->SameContentAs(*b->second))
            return false;
    }
    return true;
}

std::optional<RegistryPath> ParseRegistryPath(std::u16string_view fullName)
{
    // Only one trailing backslash is dropped: "HKCU\X\\" still ends in an empty component and
    // fails.
    if (!fullName.empty() && fullName.back() == u'\\')
        fullName.remove_suffix(1);
    auto slash = fullName.find(u'\\');
    // With no backslash, slash is npos and substr takes the whole text, so "HKLM" alone gives the
    // root with no components.
    auto root = RegistryRootFromName(fullName.substr(0, slash));
    if (!root)
        return std::nullopt;
    RegistryPath path;
    path.root = *root;
    // Each pass drops the text up to and including the previous backslash; "HKCU\Software\X"
    // yields "Software", then "X", and the loop ends when no backslash is left.
    while (slash != std::u16string_view::npos) {
        fullName.remove_prefix(slash + 1);
        slash = fullName.find(u'\\');
        auto component = fullName.substr(0, slash);
        if (component.empty() || component.size() > MaxKeyNameLength)
            return std::nullopt;
        path.components.emplace_back(component);
    }
    return path;
}

std::u16string RegistryPathText(const RegistryPath& path)
{
    // Always writes the root's full name, so a path parsed from "HKCU\..." comes back as
    // "HKEY_CURRENT_USER\...".
    std::u16string text(RegistryRootName(path.root));
    for (const auto& component : path.components) {
        text += u'\\';
        text += component;
    }
    return text;
}

RegistryKey* RegistryTree::Find(const RegistryRoot root, const std::vector<std::u16string>& components)
{
    // One folded lookup per component from the root; an empty component list returns the root
    // itself.
    RegistryKey* key = &Root(root);
    for (const auto& component : components) {
        key = key->FindSubkey(component);
        if (!key)
            return nullptr;
    }
    return key;
}

const RegistryKey* RegistryTree::Find(const RegistryRoot root, const std::vector<std::u16string>& components) const
{
    const RegistryKey* key = &Root(root);
    for (const auto& component : components) {
        key = key->FindSubkey(component);
        if (!key)
            return nullptr;
    }
    return key;
}

RegistryKey& RegistryTree::Create(const RegistryRoot root, const std::vector<std::u16string>& components)
{
    // Creates each missing key along the path and reuses existing ones, so calling it twice
    // returns the same key.
    RegistryKey* key = &Root(root);
    for (const auto& component : components)
        key = &key->CreateSubkey(component);
    return *key;
}

bool RegistryTree::RemoveTree(const RegistryRoot root, const std::vector<std::u16string>& components)
{
    // An empty list names a root itself, and roots are never removed.
    if (components.empty())
        return false;
    std::vector<std::u16string> parentPath(components.begin(), components.end() - 1);
    RegistryKey* parent = Find(root, parentPath);
    // Erasing the subkey's entry destroys its unique_ptr and with it the whole subtree below.
    return parent && parent->RemoveSubkey(components.back());
}

bool RegistryTree::SameContentAs(const RegistryTree& other) const
{
    for (std::size_t i = 0; i < RegistryRootCount; ++i) {
        if (!roots[i].SameContentAs(other.roots[i]))
            return false;
    }
    return true;
}

} // namespace platform
