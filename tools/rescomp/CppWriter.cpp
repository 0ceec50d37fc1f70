/*
 * Turns a compiled resource list into C++ source text. The source holds one 4-byte-aligned byte
 * array per resource and an entries table giving each resource's type, name, language, bytes and
 * size. An accessor function registers the table through a static local, once, on first call, and
 * returns the resulting handle. A name with text becomes a wide string literal with id 0; a
 * numeric name carries its id and a null text.
 */
#include "tools/rescomp/CppWriter.h"

#include <cstdio>

namespace rescomp {

namespace {

std::string WideLiteral(const std::u16string& text)
{
    std::string out = "u\"";
    for (char16_t c : text) {
        // Printable ASCII passes through unchanged, except the quote and the backslash, which
        // would end or escape the literal, and '?', which could start a trigraph.
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
            out += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%04X", static_cast<unsigned>(c));
            out += escape;
            // For example, "Aé1" becomes u"A\x00E9" u"1". Adjacent literals concatenate, so the
            // compiler sees one string.
            out += "\" u\""; // ends the hex escape before a following hex digit
        }
    }
    return out + "\"";
}

std::string NameFields(const ResourceName& name)
{
    if (name.text.empty())
        return std::to_string(name.id) + ", nullptr";
    return "0, " + WideLiteral(name.text);
}

} // namespace

std::string ResourceSource(const ResourceList& resources, const std::string& symbol, const std::filesystem::path& input)
{
    std::string out = "// Compiled by brimvale-rc from " + input.filename().string() + "; rebuilt with the program.\n";
    out += "#include \"platform/base/ResourceModule.h\"\n\nnamespace {\n\n";
    const auto& all = resources.All();
    for (std::size_t i = 0; i < all.size(); ++i) {
        out += "alignas(4) const BYTE resource" + std::to_string(i) + "[] = {";
        const auto& data = all[i].data;
        for (std::size_t b = 0; b < data.size(); ++b) {
            if (b % 24 == 0)
                out += "\n   ";
            out += " " + std::to_string(data[b]) + ",";
        }
        // An empty resource still gets one zero byte because a C++ array cannot have zero
        // elements; its entry still records size 0.
        if (data.empty())
            out += "0";
        out += "\n};\n";
    }
    if (all.empty()) {
        // With no resources, a null pointer and a count of 0 stand in for the array, which would
        // otherwise be empty.
        out += "const platform::ResourceEntry* const entries = nullptr;\nconstexpr std::size_t count = 0;\n";
    } else {
        out += "\nconst platform::ResourceEntry entries[] = {\n";
        for (std::size_t i = 0; i < all.size(); ++i) {
            const CompiledResource& resource = all[i];
            out += "    {" + std::to_string(resource.type) + ", nullptr, " + NameFields(resource.name) + ", " +
                   std::to_string(resource.language) + ", resource" + std::to_string(i) + ", " +
                   std::to_string(resource.data.size()) + "},\n";
        }
        out += "};\nconstexpr std::size_t count = sizeof entries / sizeof entries[0];\n";
    }
    out += "\n} // namespace\n\nHINSTANCE " + symbol + "()\n{\n";
    // The static local makes registration happen once per program, however often the accessor is
    // called.
    out += "    static const HINSTANCE module = platform::RegisterResourceSet(entries, count);\n";
    out += "    return module;\n}\n";
    return out;
}

std::string ResourceHeader(const std::string& symbol, const std::filesystem::path& input)
{
    return "#pragma once\n// Compiled by brimvale-rc from " + input.filename().string() +
           ": the module handle of its resources.\n#include \"platform/base/WinTypes.h\"\n\nHINSTANCE " + symbol + "();\n";
}

} // namespace rescomp
