#pragma once
// The resources one .rc file compiles to, each in the binary layout Windows gives it.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/rescomp/Token.h"

namespace rescomp {

// An integer id, or a text when `text` is not empty.
struct ResourceName {
    std::uint16_t id = 0;
    std::u16string text;

    bool operator==(const ResourceName&) const = default;
    std::string Describe() const;
};

enum ResourceType : std::uint16_t {
    TypeCursor = 1,
    TypeBitmap = 2,
    TypeIcon = 3,
    TypeMenu = 4,
    TypeDialog = 5,
    TypeString = 6,
    TypeAccelerator = 9,
    TypeGroupCursor = 12,
    TypeGroupIcon = 14,
    TypeVersion = 16,
    TypeToolbar = 241,
};

struct CompiledResource {
    std::uint16_t type;
    ResourceName name;
    std::uint16_t language;
    std::vector<std::uint8_t> data;
    Token place; // where the statement stands, for errors
};

class ResourceList {
public:
    // Refuses a second resource of the same type, name and language.
    void Add(CompiledResource resource);
    const std::vector<CompiledResource>& All() const { return resources; }

private:
    std::vector<CompiledResource> resources;
};

} // namespace rescomp
