#pragma once
// The shell's CD burning object, ICDBurn. This system has no recorder: HasRecordableDrive
// answers FALSE, and Burn refuses with E_FAIL. Each Burn request is recorded (tests read them).

#include <vector>

#include "platform/com/ComBase.h"

constexpr CLSID CLSID_CDBurn = {0xFBEB8A05, 0xBEEE, 0x4442, {0x80, 0x4E, 0x40, 0x9D, 0x6C, 0x45, 0x15, 0xE9}};

struct ICDBurn : IUnknown {
    static constexpr IID Iid = {0x3D73A659, 0xE5D0, 0x4D42, {0xAF, 0xC0, 0x51, 0x21, 0xBA, 0x42, 0x5C, 0x8D}};
    virtual HRESULT GetRecorderDriveLetter(LPWSTR drive, UINT units) = 0;
    virtual HRESULT Burn(HWND owner) = 0;
    virtual HRESULT HasRecordableDrive(BOOL* hasRecorder) = 0;

protected:
    ~ICDBurn() = default;
};

namespace platform {

// The class factory's entry for CLSID_CDBurn.
HRESULT CreateCDBurn(REFIID riid, void** object);
bool IsCDBurnInstalled();

// The owner window of every Burn call so far, in order. Thread-safe.
std::vector<HWND> CdBurnRequests();
void ClearCdBurnRequests();

} // namespace platform
