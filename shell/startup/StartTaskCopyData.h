#pragma once
// The copy-data record by which a second instance hands its start-up argument to the first:
// tag 746, 520 bytes, the argument as UTF-16 text in a field of 260 units, zero-terminated.

#include <array>

#include "platform/base/CString.h"
#include "platform/user/UserTypes.h"

constexpr ULONG_PTR COPYDATA_START_TASK = 746;
constexpr int StartTaskFieldUnits = 260;

struct StartTaskField {
    std::array<WCHAR, StartTaskFieldUnits> text{};
    COPYDATASTRUCT Record() { return {COPYDATA_START_TASK, sizeof text, text.data()}; }
};

// False for an argument of 260 units or more: it does not fit with its terminator, and a cut
// name could start another task.
bool MakeStartTaskField(const CString& argument, StartTaskField& field);

// The text a received record carries. Only a record with tag 746 whose byte count is even and at
// most 520 is read, at most count/2 units of it, and only when a terminator lies within them;
// anything else is ignored like another tag (false).
bool ReadStartTaskCopyData(const COPYDATASTRUCT* data, CString& argument);
