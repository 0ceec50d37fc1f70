#pragma once
// The application framework's profile: settings of the program kept in the registry under
// HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>, strings as REG_SZ, integers
// as REG_DWORD and binary data as REG_BINARY. Reading never creates keys; writing creates them.
// Without a registry key set, reads give the default and writes fail.

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace platform {

// The application's registry key (usually the company's name); the profile name defaults to
// "Quorvel". Both may be set from any thread.
void SetRegistryKey(LPCWSTR registryKey);
void SetProfileName(LPCWSTR profileName);
std::u16string GetRegistryKey();
std::u16string GetProfileName();

// HKEY_CURRENT_USER\Software\<key>\<profile>, created when missing; null without a registry key.
// The caller closes the key.
HKEY GetAppRegistryKey();
// The section's key under the application's key, created when missing; the caller closes it.
HKEY GetSectionKey(LPCWSTR section);

std::u16string GetProfileStringW(LPCWSTR section, LPCWSTR entry, LPCWSTR defaultValue = nullptr);
// A null value deletes the entry; a null entry deletes the whole section.
BOOL WriteProfileStringW(LPCWSTR section, LPCWSTR entry, LPCWSTR value);
// The default unless the entry is a REG_DWORD.
UINT GetProfileIntW(LPCWSTR section, LPCWSTR entry, INT defaultValue);
BOOL WriteProfileIntW(LPCWSTR section, LPCWSTR entry, INT value);
// False (and `data` emptied) unless the entry is REG_BINARY.
BOOL GetProfileBinaryW(LPCWSTR section, LPCWSTR entry, std::vector<BYTE>& data);
BOOL WriteProfileBinaryW(LPCWSTR section, LPCWSTR entry, const BYTE* data, UINT bytes);

} // namespace platform
