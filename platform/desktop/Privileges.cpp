/*
 * Gives token and privilege calls the results callers expect while changing nothing.
 * OpenProcessToken accepts only GetCurrentProcess's pseudo handle and returns a new token object.
 * LookupPrivilegeValueW maps a short table of names to fixed LUIDs. AdjustTokenPrivileges checks
 * that the handle is a token and reports success with an empty previous state.
 */
#include "platform/desktop/Privileges.h"

#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/files/CaseFolding.h"

namespace {

// The token holds no state; FromHandle uses only its type to recognise a token handle.
class TokenObject : public platform::KernelObject {};

// GetCurrentProcess returns this constant and OpenProcessToken compares handles to it by value.
HANDLE const currentProcess = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1));

struct KnownPrivilege {
    const WCHAR* name;
    DWORD value;
};
// The identifiers are Windows' own, so a caller that compares them sees the familiar values.
constexpr KnownPrivilege knownPrivileges[] = {
    {u"SeShutdownPrivilege", 19},
    {u"SeRemoteShutdownPrivilege", 24},
    {u"SeBackupPrivilege", 17},
    {u"SeRestorePrivilege", 18},
};

} // namespace

HANDLE GetCurrentProcess() { return currentProcess; }

BOOL OpenProcessToken(HANDLE ProcessHandle, DWORD, HANDLE* TokenHandle)
{
    if (!TokenHandle) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (ProcessHandle != currentProcess) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *TokenHandle = platform::ToHandle(new TokenObject);
    return TRUE;
}

BOOL LookupPrivilegeValueW(LPCWSTR, LPCWSTR lpName, PLUID lpLuid)
{
    if (!lpName || !lpLuid) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Names match without regard to case, so "seshutdownprivilege" gives LUID {19, 0]. The system
    // name is ignored.
    for (const KnownPrivilege& known : knownPrivileges)
        if (platform::EqualNoCase(lpName, known.name)) {
            *lpLuid = LUID{known.value, 0};
            return TRUE;
        }
    SetLastError(ERROR_NO_SUCH_PRIVILEGE);
    return FALSE;
}

BOOL AdjustTokenPrivileges(HANDLE TokenHandle, BOOL, PTOKEN_PRIVILEGES, DWORD, PTOKEN_PRIVILEGES PreviousState,
                           DWORD* ReturnLength)
{
    if (!platform::FromHandle<TokenObject>(TokenHandle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The previous state is reported as holding zero privileges.
    if (PreviousState)
        PreviousState->PrivilegeCount = 0;
    // When a buffer is given, only its count field is counted; otherwise the length is 0.
    if (ReturnLength)
        *ReturnLength = PreviousState ? sizeof(DWORD) : 0;
    // Success clears the last error, which callers read to learn whether all were assigned.
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
