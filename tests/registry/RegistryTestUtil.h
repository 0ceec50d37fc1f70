#pragma once
// Small helpers shared by the registry tests: byte views of UTF-16 text and value data, and a
// key opened or created under HKEY_CURRENT_USER that closes itself.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/registry/Registry.h"

namespace registrytest {

// UTF-16LE bytes of the text, without a terminator.
inline std::vector<BYTE> Utf16Bytes(std::u16string_view text)
{
    std::vector<BYTE> bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<BYTE>(c & 0xFF));
        bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    return bytes;
}

// A whole version 5.00 file: byte-order mark and UTF-16LE text.
inline std::string Utf16File(std::u16string_view text)
{
    std::string bytes = "\xFF\xFE";
    for (BYTE b : Utf16Bytes(text))
        bytes += static_cast<char>(b);
    return bytes;
}

// The Windows name of a host path through drive Z:.
inline std::u16string WindowsPathOf(const std::filesystem::path& host)
{
    std::u16string text = u"Z:" + platform::ToUtf16(host.string());
    for (auto& c : text) {
        if (c == u'/')
            c = u'\\';
    }
    return text;
}

class Key {
public:
    Key(HKEY parent, const char16_t* path, REGSAM access = KEY_ALL_ACCESS, bool create = true)
    {
        result = create ? RegCreateKeyExW(parent, path, 0, nullptr, 0, access, nullptr, &key, nullptr)
                        : RegOpenKeyExW(parent, path, 0, access, &key);
        if (result != ERROR_SUCCESS)
            key = nullptr;
    }
    ~Key()
    {
        if (key)
            RegCloseKey(key);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    operator HKEY() const { return key; }
    LSTATUS result = ERROR_SUCCESS;

private:
    HKEY key = nullptr;
};

inline LSTATUS SetBytes(HKEY key, const char16_t* name, DWORD type, const std::vector<BYTE>& data)
{
    return RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
}

inline LSTATUS SetString(HKEY key, const char16_t* name, std::u16string_view text, DWORD type = REG_SZ)
{
    auto data = Utf16Bytes(text);
    data.push_back(0);
    data.push_back(0);
    return SetBytes(key, name, type, data);
}

inline LSTATUS SetDword(HKEY key, const char16_t* name, DWORD value)
{
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
}

// The value's type and bytes; the type is REG_NONE and the bytes empty when it is missing.
struct Stored {
    LSTATUS result = ERROR_SUCCESS;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

inline Stored Query(HKEY key, const char16_t* name)
{
    Stored stored;
    DWORD size = 0;
    stored.result = RegQueryValueExW(key, name, nullptr, &stored.type, nullptr, &size);
    if (stored.result != ERROR_SUCCESS)
        return stored;
    stored.data.resize(size);
    stored.result = RegQueryValueExW(key, name, nullptr, &stored.type, stored.data.data(), &size);
    stored.data.resize(size);
    return stored;
}

} // namespace registrytest
