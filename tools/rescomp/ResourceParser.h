#pragma once
// The statements of an .rc file: LANGUAGE, STRINGTABLE, and named resources of the kinds DIALOG,
// DIALOGEX, MENU, ACCELERATORS, TOOLBAR, BITMAP, ICON, CURSOR and VERSIONINFO. Anything else is
// refused, so a mistyped statement stops the build instead of dropping a resource.

#include <cstdint>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "tools/rescomp/BinaryWriter.h"
#include "tools/rescomp/Resources.h"
#include "tools/rescomp/TokenReader.h"

namespace rescomp {

class ResourceParser {
public:
    ResourceParser(const std::vector<Token>& tokens, ResourceList& out) : reader(tokens), out(out) {}
    void Run();
    // The bitmap, icon and cursor files read.
    const std::vector<std::filesystem::path>& Files() const { return files; }

private:
    struct StringEntry {
        std::u16string text;
        Token place;
    };

    ResourceName Name();
    void SkipMemoryOptions();
    std::uint16_t Language();
    // LANGUAGE (for this resource only), CHARACTERISTICS and VERSION, between a statement and its BEGIN.
    bool AcceptCommonOption(std::uint16_t& resourceLanguage);
    void OptionsBeforeBegin(const char* statement, std::uint16_t& resourceLanguage);
    void Add(std::uint16_t type, ResourceName name, const Token& place, std::vector<std::uint8_t> data);

    void StringTable();
    void EmitStringTables();
    void Menu(const ResourceName& name, const Token& place);
    void MenuLevel(BinaryWriter& writer);
    void Accelerators(const ResourceName& name, const Token& place);
    void Toolbar(const ResourceName& name, const Token& place);
    void Dialog(const ResourceName& name, const Token& place, bool extended);
    void DialogControl(BinaryWriter& writer, bool extended);
    void Image(const ResourceName& name, const Token& place, std::uint16_t type);
    void VersionInfo(const ResourceName& name, const Token& place);
    void VersionBlock(BinaryWriter& writer);

    std::vector<std::uint8_t> ReadFile(const Token& fileToken);

    TokenReader reader;
    ResourceList& out;
    std::uint16_t language = 0x409;
    std::uint16_t nextImageId = 1;
    std::map<std::pair<std::uint16_t, std::uint16_t>, StringEntry> strings; // (language, id)
    std::vector<std::filesystem::path> files;
};

} // namespace rescomp
