#pragma once
// Reading compiled resources back, and writing expected bytes in a readable form.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/base/ResourceModule.h"

namespace resourcetest {

// The image types are declared with the image calls, which these tests do not link.
inline LPCWSTR const BitmapType = MAKEINTRESOURCEW(2);
inline LPCWSTR const IconImageType = MAKEINTRESOURCEW(3);
inline LPCWSTR const CursorGroupType = MAKEINTRESOURCEW(12);
inline LPCWSTR const IconGroupType = MAKEINTRESOURCEW(14);

// The bytes of a resource, empty when it is missing.
inline std::vector<BYTE> Load(HINSTANCE module, LPCWSTR type, LPCWSTR name)
{
    HRSRC found = FindResourceW(module, name, type);
    if (!found)
        return {};
    auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    return std::vector<BYTE>(data, data + SizeofResource(module, found));
}

// Little-endian words, dwords and terminated UTF-16 texts, and padding to a DWORD boundary.
class Bytes {
public:
    Bytes& B(std::uint32_t v)
    {
        bytes.push_back(static_cast<BYTE>(v));
        return *this;
    }
    Bytes& W(std::uint32_t v) { return B(v).B(v >> 8); }
    Bytes& W(std::initializer_list<std::uint32_t> values)
    {
        for (std::uint32_t v : values)
            W(v);
        return *this;
    }
    Bytes& D(std::uint32_t v) { return W(v & 0xFFFF).W(v >> 16); }
    Bytes& T(const std::u16string& text)
    {
        for (char16_t c : text)
            W(c);
        return W(0);
    }
    // A counted string of a string table: length, then the characters without terminator.
    Bytes& Counted(const std::u16string& text)
    {
        W(static_cast<std::uint32_t>(text.size()));
        for (char16_t c : text)
            W(c);
        return *this;
    }
    Bytes& Pad()
    {
        while (bytes.size() % 4)
            B(0);
        return *this;
    }
    Bytes& Raw(const std::vector<BYTE>& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    operator std::vector<BYTE>() const { return bytes; }

private:
    std::vector<BYTE> bytes;
};

} // namespace resourcetest
