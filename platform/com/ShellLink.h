#pragma once
// Shell links: IShellLinkW over a link object that IPersistFile::Save writes in the Shell Link
// binary format (.lnk): a header, the target as a local path (link information with a volume
// record), then the description, arguments and icon location as counted UTF-16 strings.

#include "platform/com/ComBase.h"

constexpr CLSID CLSID_ShellLink = {0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IShellLinkW : IUnknown {
    static constexpr IID Iid = {0x000214F9, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    virtual HRESULT SetDescription(LPCWSTR name) = 0;
    virtual HRESULT SetArguments(LPCWSTR args) = 0;
    virtual HRESULT SetIconLocation(LPCWSTR iconPath, int icon) = 0;
    virtual HRESULT SetPath(LPCWSTR file) = 0;

protected:
    ~IShellLinkW() = default;
};

namespace platform {

// The class factory's entry for CLSID_ShellLink: it also answers IPersistFile.
HRESULT CreateShellLink(REFIID riid, void** object);
bool IsShellLinkInstalled();

} // namespace platform
