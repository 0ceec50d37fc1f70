/*
 * Keeps settings sections in memory and moves them to and from XML. Each XmlKeyMap holds the keys
 * read from a file packed in one UTF-16 text with a sorted offset index. A key moves into the
 * std::map the first time it is looked up or written, and its packed entry is then marked with
 * MovedBit; iteration merges both parts in one key order. LoadFromFile fills a section by calling
 * AddRead for each attribute and then Pack once, before any lookup. SaveToFile writes every
 * section back as one element with one attribute per key.
 */
#include "engine/XmlPropertyBag.h"

#include <algorithm>
#include <string_view>

#include "platform/base/Printf.h"
#include "platform/base/WideCrt.h"
#include "platform/xml/XmlDocument.h"

namespace {

std::u16string_view View(const CString& text) { return std::u16string_view(text.GetString(), text.GetLength()); }

} // namespace

// Compares code units as unsigned 16-bit values, the same order ComparePacked and PackedLess use;
// the binary search and the merged iteration depend on that agreement.
bool OrdinalLess::operator()(const CString& a, const CString& b) const { return View(a) < View(b); }

namespace {

// A NUL-terminated packed name against another name, in code units: below zero, zero or above.
int ComparePacked(const WCHAR* packed, std::u16string_view name)
{
    // Example: packed "Task1" against "Task10" runs out first and gives -1; "Task2" against
    // "Task10" differs at '2' and gives 1.
    std::size_t i = 0;
    for (; packed[i] && i < name.size(); ++i)
        if (packed[i] != name[i])
            return packed[i] < name[i] ? -1 : 1;
    if (packed[i])
        return 1;
    return i < name.size() ? -1 : 0;
}

bool PackedLess(const WCHAR* a, const WCHAR* b)
{
    // NUL is the smallest code unit, so a name that is a prefix of another sorts first; equal
    // names give false in both directions.
    for (; *a && *a == *b; ++a, ++b) {
    }
    return *a < *b;
}

} // namespace

std::u16string_view XmlKeyMap::PackedName(std::size_t entry) const
{
    // The moved bit is masked off, since a moved entry's offset still points at its text.
    std::size_t start = index[entry] & ~MovedBit;
    return std::u16string_view(text.data() + start, text.find(u'\0', start) - start);
}

std::u16string_view XmlKeyMap::PackedValue(std::size_t entry) const
{
    // The value starts just past the name's terminating NUL.
    std::size_t start = (index[entry] & ~MovedBit) + PackedName(entry).size() + 1;
    return std::u16string_view(text.data() + start, text.find(u'\0', start) - start);
}

std::size_t XmlKeyMap::FindPacked(std::u16string_view name) const
{
    // A lower-bound search over all entries, moved ones included, because setting the bit leaves
    // the sort order intact. Pack removed duplicate names, so a moved entry at the result means
    // the key now lives only in the map.
    std::size_t low = 0, high = index.size();
    while (low < high) {
        std::size_t middle = low + (high - low) / 2;
        if (ComparePacked(text.data() + (index[middle] & ~MovedBit), name) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    if (low < index.size() && !IsMoved(low) && ComparePacked(text.data() + (index[low] & ~MovedBit), name) == 0)
        return low;
    return std::u16string_view::npos;
}

XmlValue& XmlKeyMap::MoveToMap(std::size_t entry) const
{
    // const because Find uses it, which is why index, packedLive and mapped are mutable. The map
    // node keeps its address afterwards, so a looked-up value can be returned by reference.
    XmlValue& value = mapped[CString(std::u16string(PackedName(entry)))];
    value = CString(std::u16string(PackedValue(entry)));
    index[entry] |= MovedBit;
    // Keeps size() right: the key now counts in mapped.size() instead.
    --packedLive;
    return value;
}

XmlValue& XmlKeyMap::operator[](const CString& key)
{
    // Keys that a writer sets have nothing packed beside them.
    if (packedLive == 0)
        return mapped[key];
    // The map is searched before the packed entries, and a new key is added to the map only after
    // FindPacked misses, so a key never lives in both parts.
    auto it = mapped.find(key);
    if (it != mapped.end())
        return it->second;
    std::size_t entry = FindPacked(View(key));
    if (entry != std::u16string_view::npos)
        return MoveToMap(entry);
    return mapped[key];
}

XmlValue& XmlKeyMap::operator[](CString&& key)
{
    // The key is moved only when nothing is packed; otherwise it is copied through the const
    // overload.
    if (packedLive == 0)
        return mapped[std::move(key)];
    return (*this)[static_cast<const CString&>(key)];
}

const XmlValue* XmlKeyMap::Find(const CString& key) const
{
    // Although const, a packed hit moves the entry into the map: the split between the parts
    // changes, but not the keys or values seen.
    auto it = mapped.find(key);
    if (it != mapped.end())
        return &it->second;
    if (packedLive == 0)
        return nullptr;
    std::size_t entry = FindPacked(View(key));
    return entry != std::u16string_view::npos ? &MoveToMap(entry) : nullptr;
}

void XmlKeyMap::AddRead(std::u16string_view name, std::u16string_view value)
{
    // Texts are cut at a NUL as they always were; the offset must leave the moved bit free.
    name = name.substr(0, name.find(u'\0'));
    value = value.substr(0, value.find(u'\0'));
    // The +2 counts both NULs. An attribute that would reach 2^31 code units of text or beyond is
    // dropped without notice.
    if (text.size() + name.size() + value.size() + 2 >= MovedBit)
        return;
    // index records the name's offset, in file order until Pack sorts it.
    index.push_back(static_cast<std::uint32_t>(text.size()));
    text.append(name);
    text.push_back(u'\0');
    text.append(value);
    text.push_back(u'\0');
}

// Must run once, after the last AddRead and before any lookup or iteration: FindPacked needs a
// sorted index, and packedLive stays zero until this sets it.
void XmlKeyMap::Pack()
{
    // A name given twice keeps its last value, as a second assignment would.
    std::stable_sort(index.begin(), index.end(),
        [this](std::uint32_t a, std::uint32_t b) { return PackedLess(text.data() + a, text.data() + b); });
    std::vector<std::uint32_t> unique;
    unique.reserve(index.size());
    // stable_sort keeps equal names in file order, and an entry is skipped while the next one has
    // the same name, so the last one survives. Example: b=1, a=2, b=3 leaves a=2 and b=3.
    for (std::size_t i = 0; i < index.size(); ++i) {
        if (i + 1 < index.size() && !PackedLess(text.data() + index[i], text.data() + index[i + 1]))
            continue;
        unique.push_back(index[i]);
    }
    index = std::move(unique);
    // The text of dropped duplicates stays in text; only spare capacity is released.
    text.shrink_to_fit();
    packedLive = index.size();
}

XmlKeyMap::const_iterator::const_iterator(const XmlKeyMap* k, std::size_t p,
                                          std::map<CString, XmlValue, OrdinalLess>::const_iterator m)
    : keys(k), packed(p), mapped(m)
{
    Settle();
}

void XmlKeyMap::const_iterator::Settle()
{
    // Skips packed entries that moved into the map, then takes the smaller of the two current
    // keys; on equal keys the map wins.
    while (packed < keys->index.size() && keys->IsMoved(packed))
        ++packed;
    bool packedLeft = packed < keys->index.size();
    bool mappedLeft = mapped != keys->mapped.end();
    fromPacked = packedLeft
        && (!mappedLeft || ComparePacked(keys->text.data() + (keys->index[packed] & ~MovedBit), View(mapped->first)) < 0);
    if (fromPacked)
        copy = {CString(std::u16string(keys->PackedName(packed))), CString(std::u16string(keys->PackedValue(packed)))};
}

XmlKeyMap::const_iterator::reference XmlKeyMap::const_iterator::operator*() const
{
    if (fromPacked)
        return {copy.first, copy.second};
    return {mapped->first, mapped->second};
}

XmlKeyMap::const_iterator& XmlKeyMap::const_iterator::operator++()
{
    // Only the side that supplied the current element advances.
    if (fromPacked)
        ++packed;
    else
        ++mapped;
    Settle();
    return *this;
}

XmlKeyMap::const_iterator XmlKeyMap::begin() const { return const_iterator(this, 0, mapped.begin()); }

// At end, every packed position is used and the map iterator is at its end; operator== compares
// both positions.
XmlKeyMap::const_iterator XmlKeyMap::end() const { return const_iterator(this, index.size(), mapped.end()); }

// A section created here keeps an empty name, and SaveToFile names its element from that stored
// name, not from the map key.
XmlKeyMap& XmlPropertyBag::GetSection(const CString& name) { return sections[name].keys; }

XmlKeyMap& XmlPropertyBag::EnsureSection(const CString& name)
{
    XmlSection& section = sections[name];
    section.name = name;
    return section.keys;
}

const XmlKeyMap* XmlPropertyBag::FindSection(const CString& name) const
{
    auto it = sections.find(name);
    return it == sections.end() ? nullptr : &it->second.keys;
}

bool XmlPropertyBag::SaveToFile(const WCHAR* rootName, const WCHAR* filePath) const
{
    if (!rootName || !filePath)
        return false;
    platform::XmlDocument document;
    platform::XmlElement root = document.CreateDocumentElement(rootName);
    if (!root)
        return false;
    // Values pass through ValueToText, so an integer is written in decimal and an empty value as
    // an empty attribute. The first element or attribute that fails stops the save before the
    // document is written.
    for (const auto& [key, section] : sections) {
        platform::XmlElement element = root.AppendElement(View(section.name));
        if (!element)
            return false;
        for (const auto& [name, value] : section.keys)
            if (!element.SetAttribute(View(name), View(ValueToText(value))))
                return false;
    }
    return document.Save(filePath);
}

bool XmlPropertyBag::LoadFromFile(const WCHAR* filePath)
{
    // The path is recorded before loading, even when the load then fails.
    path = filePath ? filePath : u"";
    platform::XmlDocument document;
    if (!document.Load(filePath))
        return false;
    for (platform::XmlElement& element : document.DocumentElement().ChildElements()) {
        XmlKeyMap keys;
        element.ForEachAttribute(
            [&keys](std::u16string_view name, std::u16string_view value) { keys.AddRead(name, value); });
        keys.Pack();
        CString name(element.Name().c_str());
        // The document's copy goes as the packed one grows, so the two are never both whole.
        element.Remove();
        // Sections already in the bag stay. A section named again by the file, or twice within it,
        // takes the keys of the last one read.
        XmlSection& section = sections[name];
        section.name = name;
        section.keys = std::move(keys);
    }
    return true;
}

const CString* FindString(const XmlKeyMap& keys, const WCHAR* key)
{
    const XmlValue* value = keys.Find(CString(key));
    // Find may move the key into the map; a LONG or empty value gives null.
    return value ? std::get_if<CString>(value) : nullptr;
}

LONG ValueToInt(const XmlValue& value)
{
    if (const LONG* number = std::get_if<LONG>(&value))
        return *number;
    if (const CString* text = std::get_if<CString>(&value))
        return _wtol(text->GetString());
    return 0;
}

CString ValueToText(const XmlValue& value)
{
    // Example: -5 gives "-5".
    if (const LONG* number = std::get_if<LONG>(&value))
        return CString(platform::FormatWide(u"%d", *number).c_str());
    if (const CString* text = std::get_if<CString>(&value))
        return *text;
    return CString();
}
