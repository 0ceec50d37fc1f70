/*
 * Keeps the profile's key and profile names behind one mutex and builds every registry path from
 * them, so reads and writes on any thread see a consistent pair. ReadEntry and WriteEntry do the
 * raw registry work for the typed Get and Write functions. KeyCloser makes sure each key they open
 * is closed on every return path. Strings are stored as little-endian UTF-16 bytes with a
 * terminator, and integers as four little-endian bytes.
 */
#include "platform/registry/Profile.h"

#include <mutex>

#include "platform/registry/Registry.h"

namespace platform {
namespace {

// Set by the user-interface thread at start-up, read by any thread: guarded by namesMutex.
std::mutex namesMutex;
// Empty until SetRegistryKey is called; while it is empty, ProfilePath gives an empty path and
// every read and write fails.
std::u16string registryKeyName;
std::u16string profileName = u"Quorvel";

// "Software\<key>\<profile>" and, with a section, "\<section>"; empty without a registry key.
std::u16string ProfilePath(LPCWSTR section)
{
    // The names are read under the lock, so a concurrent SetRegistryKey never leaves a half-copied
    // string in the path.
    std::lock_guard<std::mutex> guard(namesMutex);
    // An empty profile name also disables the profile, just as an empty key does.
    if (registryKeyName.empty() || profileName.empty())
        return {};
    // For example, key u"Vendor", the default profile and section u"Window" give
    // u"Software\\Vendor\\Quorvel\\Window".
    std::u16string path = u"Software\\" + registryKeyName + u"\\" + profileName;
    if (section) {
        path += u'\\';
        path += section;
    }
    return path;
}

// Owns one open key and closes it on scope exit; a null key is held without being closed.
class KeyCloser {
public:
    explicit KeyCloser(HKEY key) : key(key) {}
    ~KeyCloser()
    {
        if (key)
            RegCloseKey(key);
    }
    // Copying is deleted so that the key cannot be closed twice.
    KeyCloser(const KeyCloser&) = delete;
    KeyCloser& operator=(const KeyCloser&) = delete;
    HKEY get() const { return key; }

private:
    HKEY key;
};

// Opens the key for reading and writing, creating any missing keys; null for an empty path or when
// creation fails.
HKEY CreateKey(const std::u16string& path)
{
    HKEY key = nullptr;
    if (path.empty() ||
        RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

// Never creates anything, so a read of a missing section leaves the registry unchanged.
HKEY OpenKeyForReading(const std::u16string& path)
{
    HKEY key = nullptr;
    if (path.empty() || RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

// The entry's type and bytes; false when the section or the entry is missing.
bool ReadEntry(LPCWSTR section, LPCWSTR entry, DWORD& type, std::vector<BYTE>& data)
{
    if (!section || !entry)
        return false;
    // An empty path from ProfilePath makes OpenKeyForReading return null, so the read fails here.
    KeyCloser key(OpenKeyForReading(ProfilePath(section)));
    if (!key.get())
        return false;
    // The entry may change size between the two calls when another thread writes it.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // The first query only asks for the size; the second fills the buffer of that size.
        DWORD size = 0;
        if (RegQueryValueExW(key.get(), entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            return false;
        data.resize(size);
        LSTATUS result = RegQueryValueExW(key.get(), entry, nullptr, &type, data.data(), &size);
        if (result == ERROR_SUCCESS) {
            data.resize(size);
            return true;
        }
        // Only ERROR_MORE_DATA, meaning the value grew, is worth another try; any other error ends
        // the read.
        if (result != ERROR_MORE_DATA)
            return false;
    }
    // After four size changes in a row the read gives up and reports the entry as missing.
    return false;
}

bool WriteEntry(LPCWSTR section, LPCWSTR entry, DWORD type, const BYTE* data, DWORD size)
{
    if (!section || !entry)
        return false;
    // Writing creates the section key when it is missing.
    KeyCloser key(CreateKey(ProfilePath(section)));
    return key.get() && RegSetValueExW(key.get(), entry, 0, type, data, size) == ERROR_SUCCESS;
}

} // namespace

void SetRegistryKey(LPCWSTR registryKey)
{
    std::lock_guard<std::mutex> guard(namesMutex);
    // A null pointer clears the name, which turns the profile off.
    registryKeyName = registryKey ? registryKey : u"";
}

void SetProfileName(LPCWSTR name)
{
    std::lock_guard<std::mutex> guard(namesMutex);
    profileName = name ? name : u"";
}

std::u16string GetRegistryKey()
{
    std::lock_guard<std::mutex> guard(namesMutex);
    return registryKeyName;
}

std::u16string GetProfileName()
{
    std::lock_guard<std::mutex> guard(namesMutex);
    return profileName;
}

// Passing no section gives the application's own key.
HKEY GetAppRegistryKey() { return CreateKey(ProfilePath(nullptr)); }

HKEY GetSectionKey(LPCWSTR section)
{
    // A null section returns null instead of falling through to the application's key.
    if (!section)
        return nullptr;
    return CreateKey(ProfilePath(section));
}

std::u16string GetProfileStringW(LPCWSTR section, LPCWSTR entry, LPCWSTR defaultValue)
{
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    // A value of any other type, such as REG_DWORD, is treated as missing and yields the default.
    if (!ReadEntry(section, entry, type, data) || (type != REG_SZ && type != REG_EXPAND_SZ))
        return defaultValue ? defaultValue : u"";
    // Stored strings need not end with a terminator: take the text up to the first zero, if any.
    std::u16string text;
    // Bytes are read in pairs, so a trailing odd byte is dropped.
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        // Little-endian: bytes 'H',0,'i',0,0,0 give u"Hi".
        auto c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (c == u'\0')
            break;
        text += c;
    }
    return text;
}

BOOL WriteProfileStringW(LPCWSTR section, LPCWSTR entry, LPCWSTR value)
{
    if (!section)
        return FALSE;
    // The section is deleted as a whole, with all its entries and subkeys, through the
    // application's key.
    if (!entry) {
        std::u16string appPath = ProfilePath(nullptr);
        KeyCloser appKey(OpenKeyForReading(appPath));
        return appKey.get() && SHDeleteKeyW(appKey.get(), section) == ERROR_SUCCESS;
    }
    // A null value opens the section with write access only and removes the single entry.
    if (!value) {
        HKEY key = nullptr;
        std::u16string path = ProfilePath(section);
        // A missing section makes the deletion fail rather than create the key.
        if (path.empty() || RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS)
            return FALSE;
        KeyCloser closer(key);
        return RegDeleteValueW(key, entry) == ERROR_SUCCESS;
    }
    std::u16string_view text(value);
    std::vector<BYTE> data;
    data.reserve((text.size() + 1) * 2);
    for (char16_t c : text) {
        data.push_back(static_cast<BYTE>(c & 0xFF));
        data.push_back(static_cast<BYTE>(c >> 8));
    }
    // The written data always ends with a two-byte zero terminator, so u"ab" becomes 61 00 62 00
    // 00 00.
    data.push_back(0);
    data.push_back(0);
    return WriteEntry(section, entry, REG_SZ, data.data(), static_cast<DWORD>(data.size()));
}

UINT GetProfileIntW(LPCWSTR section, LPCWSTR entry, INT defaultValue)
{
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    if (!ReadEntry(section, entry, type, data) || type != REG_DWORD || data.size() != 4)
        return static_cast<UINT>(defaultValue);
    // The top byte is widened to UINT before the shift so that it does not shift into the sign bit
    // of an int.
    return data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<UINT>(data[3]) << 24);
}

BOOL WriteProfileIntW(LPCWSTR section, LPCWSTR entry, INT value)
{
    // Negative numbers are stored in two's complement; for example, -2 is written as FE FF FF FF.
    auto number = static_cast<DWORD>(value);
    BYTE data[4] = {static_cast<BYTE>(number), static_cast<BYTE>(number >> 8), static_cast<BYTE>(number >> 16),
                    static_cast<BYTE>(number >> 24)};
    return WriteEntry(section, entry, REG_DWORD, data, 4);
}

BOOL GetProfileBinaryW(LPCWSTR section, LPCWSTR entry, std::vector<BYTE>& data)
{
    DWORD type = REG_NONE;
    if (!ReadEntry(section, entry, type, data) || type != REG_BINARY) {
        data.clear();
        return FALSE;
    }
    return TRUE;
}

BOOL WriteProfileBinaryW(LPCWSTR section, LPCWSTR entry, const BYTE* data, UINT bytes)
{
    // A null pointer is allowed only with zero bytes, which writes an empty REG_BINARY value.
    if (!data && bytes != 0)
        return FALSE;
    return WriteEntry(section, entry, REG_BINARY, data, bytes);
}

} // namespace platform
