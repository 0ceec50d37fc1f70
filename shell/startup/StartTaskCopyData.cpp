/*
 * Packs an argument into the fixed, zero-filled field and reads it back from a received record,
 * checking its size and terminator.
 */
#include "shell/startup/StartTaskCopyData.h"

#include <algorithm>
#include <cstring>

bool MakeStartTaskField(const CString& argument, StartTaskField& field)
{
    field.text.fill(0);
    // The zero fill plus this bound always leaves a terminator: 259 units fit, 260 are refused.
    if (argument.GetLength() >= StartTaskFieldUnits)
        return false;
    std::copy_n(argument.GetString(), argument.GetLength(), field.text.begin());
    return true;
}

bool ReadStartTaskCopyData(const COPYDATASTRUCT* data, CString& argument)
{
    if (!data || data->dwData != COPYDATA_START_TASK)
        return false;
    const DWORD bytes = data->cbData;
    if (bytes % 2 != 0 || bytes > StartTaskFieldUnits * sizeof(WCHAR) || bytes == 0 || !data->lpData)
        return false;
    // Copied first: the sender's block need not be aligned for UTF-16 units.
    std::array<WCHAR, StartTaskFieldUnits> units{};
    const std::size_t count = bytes / 2;
    std::memcpy(units.data(), data->lpData, bytes);
    // With 10 bytes, five units are searched. "abc" followed by zeros reads as abc, and five units
    // without a zero are refused.
    auto end = std::find(units.begin(), units.begin() + count, WCHAR(0));
    if (end == units.begin() + count)
        return false;
    argument = CString(units.data(), static_cast<int>(end - units.begin()));
    return true;
}
