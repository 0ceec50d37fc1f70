#pragma once
// The program's settings-file format: named sections of named values, kept in ordered maps and
// stored as XML with one element per section and one attribute per key.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// Section names and keys sort by UTF-16 code units: capitals before small letters, a prefix before
// every longer text it starts ("Task10" before "Task2").
struct OrdinalLess {
    bool operator()(const CString& a, const CString& b) const;
};

// A value: empty (the key was not set or not in the file), a 32-bit integer, or a string.
// Every value read from a file is a string.
using XmlValue = std::variant<std::monostate, LONG, CString>;

// A section's keys and their values, in key order. Keys read from a file stay packed in one text,
// each name followed by its value, with a sorted index into it: a file of a great many short
// attributes costs about twice its size rather than a map node per attribute. A key that is
// written, or whose value is asked for, moves into an ordered map, where its value keeps its
// address for as long as the keys live.
class XmlKeyMap {
public:
    using value_type = std::pair<CString, XmlValue>;

    // Walks both parts in key order. A key and value refer into the map, or, for a packed key, to
    // a copy the iterator holds until it moves on.
    class const_iterator {
    public:
        using reference = std::pair<const CString&, const XmlValue&>;
        reference operator*() const;
        const_iterator& operator++();
        bool operator==(const const_iterator& other) const { return packed == other.packed && mapped == other.mapped; }
        bool operator!=(const const_iterator& other) const { return !(*this == other); }

    private:
        friend class XmlKeyMap;
        const_iterator(const XmlKeyMap* keys, std::size_t packed, std::map<CString, XmlValue, OrdinalLess>::const_iterator mapped);
        void Settle();
        const XmlKeyMap* keys = nullptr;
        std::size_t packed = 0;
        std::map<CString, XmlValue, OrdinalLess>::const_iterator mapped;
        bool fromPacked = false;
        value_type copy; // the packed key and value shown
    };

    // The key's value, an empty one added when the key is missing.
    XmlValue& operator[](const CString& key);
    XmlValue& operator[](CString&& key);
    // The key's value, or null; looks without adding anything.
    const XmlValue* Find(const CString& key) const;
    std::size_t count(const CString& key) const { return Find(key) ? 1 : 0; }
    std::size_t size() const { return packedLive + mapped.size(); }
    bool empty() const { return size() == 0; }
    const_iterator begin() const;
    const_iterator end() const;

    // Filling from a file: each attribute in turn, then Pack once.
    void AddRead(std::u16string_view name, std::u16string_view value);
    void Pack();

private:
    // The name and the value of a packed entry.
    std::u16string_view PackedName(std::size_t entry) const;
    std::u16string_view PackedValue(std::size_t entry) const;
    bool IsMoved(std::size_t entry) const { return (index[entry] & MovedBit) != 0; }
    // The packed entry with that name that has not moved, or npos.
    std::size_t FindPacked(std::u16string_view name) const;
    // Moves a packed entry into the map, where its value stays put.
    XmlValue& MoveToMap(std::size_t entry) const;

    static constexpr std::uint32_t MovedBit = 0x80000000u;
    std::u16string text;                 // name, NUL, value, NUL, for each packed entry
    mutable std::vector<std::uint32_t> index; // offsets of the names in text, sorted by name
    mutable std::size_t packedLive = 0;
    mutable std::map<CString, XmlValue, OrdinalLess> mapped;
};
using XmlKeyValue = XmlKeyMap::value_type;

struct XmlSection {
    CString name; // names the element written for the section
    XmlKeyMap keys;
};

class XmlPropertyBag {
public:
    XmlPropertyBag() = default;
    XmlPropertyBag(const XmlPropertyBag&) = delete;
    XmlPropertyBag& operator=(const XmlPropertyBag&) = delete;

    // The section's keys; a missing section is created with an empty own name.
    XmlKeyMap& GetSection(const CString& name);
    // The same, with name also stored as the section's own name: writers create sections this way.
    XmlKeyMap& EnsureSection(const CString& name);
    // The section's keys when it exists, else null; looks without creating anything.
    const XmlKeyMap* FindSection(const CString& name) const;

    // Writes every section in map order under a root element of the given name, replacing the file.
    bool SaveToFile(const WCHAR* rootName, const WCHAR* path) const;
    // Reads the file's sections; false (bag unchanged) when it cannot be read or parsed.
    bool LoadFromFile(const WCHAR* path);

    const CString& GetPath() const { return path; }
    const std::map<CString, XmlSection, OrdinalLess>& Sections() const { return sections; }

private:
    std::map<CString, XmlSection, OrdinalLess> sections;
    CString path;
};

// Reading values.
inline bool IsString(const XmlValue& value) { return std::holds_alternative<CString>(value); }
// The value of the key when it is a string, else null; looks without creating the key.
const CString* FindString(const XmlKeyMap& keys, const WCHAR* key);
// The C runtime's decimal conversion of a string value (white space, sign, digits); 0 otherwise,
// and the integer itself for an integer value.
LONG ValueToInt(const XmlValue& value);
// The text written for a value: decimal for an integer, nothing for an empty value.
CString ValueToText(const XmlValue& value);
