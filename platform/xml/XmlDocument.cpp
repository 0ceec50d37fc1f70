/*
 * Wraps a pugixml document behind XmlDocument and thin XmlElement handles holding a raw pugixml
 * node pointer, converting names and values between UTF-16 and UTF-8 at every call. Load resolves
 * the path, checks for a regular file under the size cap, reads it into a buffer from pugixml's
 * allocator and hands that to LoadOwned. LoadOwned parses in place and refuses anything but
 * exactly one root element with no repeated attribute. Save writes raw, declaration-free UTF-8
 * through an atomic file replace readable only by the owner. Failures are reported through
 * SetLastError.
 */
#include "platform/xml/XmlDocument.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unordered_set>
#include <unistd.h>

#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PathResolver.h"

namespace platform {
namespace {

// Settings files are small; anything far larger is not one of ours and is refused rather than read.
constexpr std::uintmax_t MaxDocumentBytes = 64u << 20;

// A null pointer gives an empty pugixml node, which pugixml treats as a no-op target.
pugi::xml_node Node(pugi::xml_node_struct* n) { return pugi::xml_node(n); }

// The code points XML allows to begin a name; digits, '-', '.' and the combining marks are allowed
// only later, in IsNameChar.
bool IsNameStart(char32_t c)
{
    return c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6)
        || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D)
        || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F)
        || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF)
        || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c)
{
    return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7
        || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Maps errno to the closest Windows error; any value not listed becomes ERROR_WRITE_FAULT.
DWORD ErrorFromErrno(int e)
{
    switch (e) {
    case ENOENT:
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    default:
        return ERROR_WRITE_FAULT;
    }
}

// Collects pugixml's output chunks in the order written.
class StringWriter : public pugi::xml_writer {
public:
    std::string bytes;
    void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), size); }
};

} // namespace

// Decodes UTF-16 to code points before testing; an empty name, a lone or reversed surrogate, or a
// leading digit such as "1a" is refused.
bool IsValidXmlName(std::u16string_view name)
{
    if (name.empty())
        return false;
    bool first = true;
    for (size_t i = 0; i < name.size(); ++i) {
        char32_t c = name[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= name.size() || name[i + 1] < 0xDC00 || name[i + 1] > 0xDFFF)
                return false;
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (name[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
        if (!(first ? IsNameStart(c) : IsNameChar(c)))
            return false;
        first = false;
    }
    return true;
}

std::u16string XmlElement::Name() const { return node ? ToUtf16(Node(node).name()) : std::u16string(); }

// An existing attribute keeps its place and gets the new value, otherwise one is appended; a
// failing set_value returns false without setting an error.
bool XmlElement::SetAttribute(std::u16string_view name, std::u16string_view value)
{
    if (!node || !IsValidXmlName(name)) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    std::string key = ToUtf8(name);
    pugi::xml_node n = Node(node);
    pugi::xml_attribute attribute = n.attribute(key.c_str());
    if (!attribute)
        attribute = n.append_attribute(key.c_str());
    return attribute.set_value(ToUtf8(value).c_str());
}

XmlElement XmlElement::AppendElement(std::u16string_view name)
{
    if (!node || !IsValidXmlName(name)) {
        SetLastError(ERROR_INVALID_NAME);
        return XmlElement();
    }
    // A failed append gives an empty node, so the returned element is null.
    pugi::xml_node child = Node(node).append_child(ToUtf8(name).c_str());
    return XmlElement(child.internal_object());
}

std::vector<XmlElement> XmlElement::ChildElements() const
{
    std::vector<XmlElement> children;
    if (!node)
        return children;
    // Only element nodes are kept, in document order; text and CDATA are skipped.
    for (pugi::xml_node child : Node(node).children())
        if (child.type() == pugi::node_element)
            children.push_back(XmlElement(child.internal_object()));
    return children;
}

std::vector<XmlAttribute> XmlElement::Attributes() const
{
    std::vector<XmlAttribute> attributes;
    if (!node)
        return attributes;
    for (pugi::xml_attribute a : Node(node).attributes())
        attributes.push_back({ToUtf16(a.name()), ToUtf16(a.value())});
    return attributes;
}

void XmlElement::ForEachAttribute(
    const std::function<void(std::u16string_view name, std::u16string_view value)>& visit) const
{
    if (!node)
        return;
    // The two strings are reused for each attribute, so the views passed to visit are valid only
    // during that call.
    std::u16string name, value;
    for (pugi::xml_attribute a : Node(node).attributes()) {
        name = ToUtf16(a.name());
        value = ToUtf16(a.value());
        visit(name, value);
    }
}

void XmlElement::Remove()
{
    if (!node)
        return;
    pugi::xml_node n = Node(node);
    // pugixml frees the node and its subtree; other XmlElement copies of it must not be used
    // afterwards, and a node without a parent is only forgotten.
    if (pugi::xml_node parent = n.parent())
        parent.remove_child(n);
    node = nullptr;
}

XmlDocument::XmlDocument() : doc(std::make_unique<pugi::xml_document>()) {}
XmlDocument::~XmlDocument() = default;

XmlElement XmlDocument::CreateDocumentElement(std::u16string_view name)
{
    if (!IsValidXmlName(name)) {
        SetLastError(ERROR_INVALID_NAME);
        return XmlElement();
    }
    // The whole previous tree is discarded, so every element taken from it before is invalid.
    doc->reset();
    return XmlElement(doc->append_child(ToUtf8(name).c_str()).internal_object());
}

// With no root element this returns a null element.
XmlElement XmlDocument::DocumentElement() const { return XmlElement(doc->document_element().internal_object()); }

std::string XmlDocument::SaveBytes() const
{
    StringWriter writer;
    // No indentation, newlines or XML declaration; just the UTF-8 markup.
    doc->save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return writer.bytes;
}

bool XmlDocument::Save(const WCHAR* path) const
{
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::optional<std::filesystem::path> host = ResolvePath(path);
    if (!host)
        return false; // the resolver has set the error
    // The errno left by the atomic replace decides the reported error.
    if (!ReplaceFileAtomically(*host, SaveBytes(), 0600)) {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    return true;
}

bool XmlDocument::Load(const WCHAR* path)
{
    // Reset first, so any failed Load leaves an empty document.
    doc->reset();
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::optional<std::filesystem::path> host = ResolvePath(path);
    if (!host)
        return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*host, ec)) {
        // A path that exists but is not a regular file, such as a directory, is reported as access
        // denied.
        SetLastError(std::filesystem::exists(*host, ec) ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND);
        return false;
    }
    std::uintmax_t size = std::filesystem::file_size(*host, ec);
    if (ec || size > MaxDocumentBytes) {
        SetLastError(ec ? ERROR_READ_FAULT : ERROR_INVALID_DATA);
        return false;
    }
    std::ifstream in(*host, std::ios::binary);
    if (!in) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // Read straight into a buffer the parser takes over and parses in place: the file's bytes
    // are held once, not once read and once again in the parser.
    std::size_t capacity = static_cast<std::size_t>(size);
    // The document frees this buffer with pugixml's deallocation function, so it must come from
    // the matching allocator; one byte is asked for an empty file, since a zero-size request could
    // return null and look like out of memory.
    auto* buffer = static_cast<char*>(pugi::get_memory_allocation_function()(capacity ? capacity : 1));
    if (!buffer) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    in.read(buffer, static_cast<std::streamsize>(capacity));
    // A short read sets eof and fail but not bad, so it passes below with the bytes gcount
    // reports.
    std::size_t got = static_cast<std::size_t>(in.gcount());
    // A file that grew while it was read is cut at the size it had; one that shrank is what was read.
    if (in.bad()) {
        pugi::get_memory_deallocation_function()(buffer);
        SetLastError(ERROR_READ_FAULT);
        return false;
    }
    // The buffer passes to LoadOwned, which takes it over.
    return LoadOwned(buffer, got);
}

namespace {

// The parser keeps every attribute it reads, but an element that names one attribute twice is
// not well-formed, and which of the two a reader took would be a guess. Walked without recursion,
// since a hostile document may nest deeply.
bool HasRepeatedAttribute(const pugi::xml_document& document)
{
    // The views point into the document's own strings, valid while it is unchanged; the set is
    // cleared per element.
    std::unordered_set<std::string_view> names;
    pugi::xml_node node = document.first_child();
    while (node) {
        if (node.type() == pugi::node_element) {
            names.clear();
            for (pugi::xml_attribute attribute : node.attributes())
                if (!names.insert(attribute.name()).second)
                    return true;
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Climbs to the nearest ancestor with a next sibling; the document node has neither a
        // sibling nor a parent, so reaching it ends the walk.
        while (node && !node.next_sibling())
            node = node.parent();
        if (node)
            node = node.next_sibling();
    }
    return false;
}

} // namespace

bool XmlDocument::LoadBytes(std::string_view bytes)
{
    doc->reset();
    // Copied into a buffer from pugixml's allocator, because LoadOwned hands its buffer to the
    // document to own.
    auto* buffer = static_cast<char*>(pugi::get_memory_allocation_function()(bytes.empty() ? 1 : bytes.size()));
    if (!buffer) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    if (!bytes.empty())
        std::memcpy(buffer, bytes.data(), bytes.size());
    return LoadOwned(buffer, bytes.size());
}

// The buffer must come from pugixml's allocation function; the document takes it over.
bool XmlDocument::LoadOwned(char* buffer, std::size_t size)
{
    doc->reset();
    // Parsed as a fragment so that text beside the root stays visible and can be refused:
    // a document is one root element and nothing else but markup and white space around it.
    pugi::xml_parse_result result = doc->load_buffer_inplace_own(buffer, size,
        pugi::parse_default | pugi::parse_fragment, pugi::encoding_auto);
    bool wellFormed = static_cast<bool>(result);
    int elements = 0;
    // Example: "<a/>x" yields an element and a text node, so it is refused, and "<a/><b/>" counts
    // two elements; skipped comments and white space leave no nodes.
    for (pugi::xml_node child : doc->children()) {
        if (child.type() == pugi::node_element && *child.name())
            ++elements;
        else
            wellFormed = false;
    }
    if (!wellFormed || elements != 1 || HasRepeatedAttribute(*doc)) {
        // Reset so a refused document leaves no partial tree behind.
        doc->reset();
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    return true;
}

} // namespace platform
