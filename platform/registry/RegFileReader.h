#pragma once
// Reads the registry editor's files: version 5.00 (UTF-16LE with a byte-order mark) and REGEDIT4
// (ANSI, code page 1252). The whole file is parsed before anything is applied, so a bad file
// changes nothing: the caller applies the operations in one store transaction.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/RegistryTree.h"

namespace platform {

// Registry paths are at most this deep, as on Windows.
constexpr std::size_t MaxKeyDepth = 512;
// Larger files are refused rather than read into memory.
constexpr std::size_t MaxRegFileSize = 32u << 20;

struct RegFileOperation {
    enum class Kind { CreateKey, DeleteKey, SetValue, DeleteValue };
    Kind kind = Kind::CreateKey;
    std::shared_ptr<const RegistryPath> key; // shared by the operations of one key line
    std::u16string valueName; // SetValue, DeleteValue
    DWORD type = RegTypeNone; // SetValue
    std::vector<BYTE> data;   // SetValue
};

// The operations of a file in file order; false with a message ("line 12: odd number of hex
// digits") when any part of the file is bad.
bool ParseRegFile(std::string_view bytes, std::vector<RegFileOperation>& operations, std::string& error);

void ApplyRegFileOperations(RegistryTree& tree, const std::vector<RegFileOperation>& operations);

} // namespace platform
