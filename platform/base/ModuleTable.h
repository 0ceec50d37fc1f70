#pragma once
// Libraries the program loads at run time by name. Only the system libraries the program probes
// exist, as simulated modules: "comctl32.dll" (loaded from the start, as linked programs have
// it), "UxTheme.dll" and "Msimg32.dll" (loaded on request); the environment profile says which
// are installed, and which of their exports an installation lacks. The layers that implement a
// library's functions register them as its exports.

#include "platform/base/WinTypes.h"

using FARPROC = INT_PTR (*)();

constexpr DWORD ERROR_PROC_NOT_FOUND = 127;

// A null name gives the program's own module. Names compare without regard to case; a name
// without an extension gets ".dll".
HMODULE GetModuleHandleW(LPCWSTR name);
HMODULE LoadLibraryW(LPCWSTR name);
BOOL FreeLibrary(HMODULE module);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);

namespace platform {

// Makes `function` the export `name` of the simulated library `module` (one of the names above).
// Registering the same export again replaces it.
void RegisterModuleExport(const char16_t* module, const char* name, FARPROC function);

template <typename Function> FARPROC AsExport(Function* function)
{
    // Through the generic function type, which both compilers accept between any two function types.
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

} // namespace platform
