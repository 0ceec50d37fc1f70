/*
 * Turns a shutdown or power-off request into two calls to the login manager on the system bus:
 * CanPowerOff, then PowerOff only when the answer is "yes". OpenBus connects to the system bus, or
 * to the address in an environment variable when that variable is set and not empty. It also turns
 * off interactive authorisation and bounds each call by a timeout. ErrorOf and the CanPowerOff
 * answer decide between the two error codes the caller sees through SetLastError.
 */
#include "platform/desktop/ExitWindows.h"

#include <systemd/sd-bus.h>

#include <cstdlib>
#include <cstring>

#include "platform/base/LastError.h"
#include "platform/desktop/Privileges.h"

namespace {

constexpr const char* loginService = "org.freedesktop.login1";
constexpr const char* loginPath = "/org/freedesktop/login1";
constexpr const char* loginManager = "org.freedesktop.login1.Manager";
// Five seconds per method call, so a login manager that never answers cannot hold the caller
// indefinitely.
constexpr std::uint64_t callTimeoutMicroseconds = 5'000'000;

sd_bus* OpenBus()
{
    sd_bus* bus = nullptr;
    const char* address = std::getenv("BRIMVALE_SYSTEM_BUS");
    if (!address || !*address) {
        if (sd_bus_open_system(&bus) < 0)
            return nullptr;
    } else if (sd_bus_new(&bus) < 0 || sd_bus_set_address(bus, address) < 0 || sd_bus_set_bus_client(bus, 1) < 0
               || sd_bus_start(bus) < 0) {
        // sd_bus_new may have succeeded before a later step failed; unref releases that partly
        // set-up bus.
        sd_bus_unref(bus);
        return nullptr;
    }
    // No password prompt, ever: a request the manager would have to authorise is a refusal.
    sd_bus_set_allow_interactive_authorization(bus, 0);
    sd_bus_set_method_call_timeout(bus, callTimeoutMicroseconds);
    return bus;
}

DWORD ErrorOf(const sd_bus_error& error)
{
    // Denied access, a needed prompt, or an inhibitor block all mean refusal. Any other bus error,
    // such as no login manager on the bus, means not supported.
    if (sd_bus_error_has_name(&error, SD_BUS_ERROR_ACCESS_DENIED)
        || sd_bus_error_has_name(&error, SD_BUS_ERROR_INTERACTIVE_AUTHORIZATION_REQUIRED)
        || sd_bus_error_has_name(&error, "org.freedesktop.login1.BlockedByInhibitor"))
        return ERROR_PRIVILEGE_NOT_HELD;
    return ERROR_NOT_SUPPORTED;
}

DWORD PowerOff()
{
    sd_bus* bus = OpenBus();
    if (!bus)
        return ERROR_NOT_SUPPORTED;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    DWORD result = ERROR_SUCCESS;
    const char* answer = nullptr;
    if (sd_bus_call_method(bus, loginService, loginPath, loginManager, "CanPowerOff", &error, &reply, "") < 0) {
        result = ErrorOf(error);
    } else if (sd_bus_message_read(reply, "s", &answer) < 0 || !answer) {
        result = ERROR_NOT_SUPPORTED;
    } else if (std::strcmp(answer, "yes") != 0) {
        // "na" means the system cannot power off; "no", "challenge" or any other answer means not
        // permitted.
        result = std::strcmp(answer, "na") == 0 ? ERROR_NOT_SUPPORTED : ERROR_PRIVILEGE_NOT_HELD;
    } else {
        // Clears the error before the second call reuses it.
        sd_bus_error_free(&error);
        // The boolean argument 0 asks the manager not to prompt the user.
        if (sd_bus_call_method(bus, loginService, loginPath, loginManager, "PowerOff", &error, nullptr, "b", 0) < 0)
            result = ErrorOf(error);
    }
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    sd_bus_flush_close_unref(bus);
    return result;
}

} // namespace

BOOL ExitWindowsEx(UINT uFlags, DWORD)
{
    // The force flags are ignored; only shutdown, power-off, or both together pass.
    UINT action = uFlags & ~(EWX_FORCE | EWX_FORCEIFHUNG);
    if (action != EWX_SHUTDOWN && action != EWX_POWEROFF && action != (EWX_SHUTDOWN | EWX_POWEROFF)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    DWORD result = PowerOff();
    // The last error is set even on success, to ERROR_SUCCESS.
    SetLastError(result);
    return result == ERROR_SUCCESS ? TRUE : FALSE;
}
