#pragma once
// The XML DOM that the program's settings files go through: a document with one root element,
// elements with attributes in document order, nested elements. Files are written as UTF-8 without
// a declaration; loading also reads UTF-16 and UTF-8 files with a byte-order mark.
// Paths are Windows paths, resolved by the files layer. Failures set the last error.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/WinTypes.h"

namespace pugi {
class xml_document;
struct xml_node_struct;
} // namespace pugi

namespace platform {

struct XmlAttribute {
    std::u16string name;
    std::u16string value;
};

// One element of a document; a view that stays valid while its document lives and is not reloaded.
// A default-constructed element is null: every operation on it fails or gives nothing.
class XmlElement {
public:
    XmlElement() = default;
    explicit operator bool() const { return node != nullptr; }

    std::u16string Name() const;
    // Sets or replaces the attribute; false when the name is not a valid XML name.
    bool SetAttribute(std::u16string_view name, std::u16string_view value);
    // Appends a new child element; null when the name is not a valid XML name.
    XmlElement AppendElement(std::u16string_view name);
    // Child elements and attributes, in document order (text, comments and the like are skipped).
    std::vector<XmlElement> ChildElements() const;
    std::vector<XmlAttribute> Attributes() const;
    // The attributes handed over one at a time, for an element with more of them than a list of
    // copies should hold; the texts are valid during the call only.
    void ForEachAttribute(const std::function<void(std::u16string_view name, std::u16string_view value)>& visit) const;
    // Takes the element, with everything in it, out of its document, whose memory it gives back;
    // the element is null afterwards.
    void Remove();

private:
    friend class XmlDocument;
    explicit XmlElement(pugi::xml_node_struct* n) : node(n) {}
    pugi::xml_node_struct* node = nullptr;
};

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Creates the root element, replacing everything the document held; null for an invalid name.
    XmlElement CreateDocumentElement(std::u16string_view name);
    XmlElement DocumentElement() const;

    // Writes the document to the file through a temporary file in the same folder that is renamed
    // over the old file only once complete, so a failed save leaves the old file as it was.
    // New files get mode 0600: some of these documents hold passwords.
    bool Save(const WCHAR* path) const;
    // Replaces the document by the file's content. False (document emptied) when the file cannot
    // be read or is not a well-formed document with exactly one root element.
    bool Load(const WCHAR* path);
    // The same from bytes in memory.
    bool LoadBytes(std::string_view bytes);
    // The bytes Save writes.
    std::string SaveBytes() const;

private:
    // Parses a buffer from the parser's allocator, which the document takes over.
    bool LoadOwned(char* buffer, std::size_t size);

    std::unique_ptr<pugi::xml_document> doc;
};

// XML 1.0 Name production (used to refuse element and attribute names a parser could not read back).
bool IsValidXmlName(std::u16string_view name);

} // namespace platform
