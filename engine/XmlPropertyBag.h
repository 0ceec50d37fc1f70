#pragma once
// The program's settings-file format: named sections of named values, kept in ordered maps and
// stored as XML with one element per section and one attribute per key.

#include <map>
#include <variant>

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
using XmlKeyMap = std::map<CString, XmlValue, OrdinalLess>;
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
