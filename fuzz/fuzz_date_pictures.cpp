// Date and time pictures come from the environment profile's file or from the program: any text,
// with any time or date, must format without a crash or a read past its end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/LocaleFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 8)
        return 0;
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(1601 + data[0] * 37 % 2000);
    t.wMonth = static_cast<WORD>(data[1] % 14);
    t.wDay = static_cast<WORD>(data[2] % 33);
    t.wHour = static_cast<WORD>(data[3] % 25);
    t.wMinute = static_cast<WORD>(data[4] % 61);
    t.wSecond = static_cast<WORD>(data[5] % 61);
    DWORD flags = data[6] | (static_cast<DWORD>(data[7]) << 24);
    std::u16string picture;
    for (std::size_t i = 8; i + 1 < size; i += 2)
        picture.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    std::u16string terminated = picture.substr(0, picture.find(u'\0'));
    WCHAR buffer[64];
    for (int bufferSize : {0, 5, 64}) {
        GetTimeFormatW(LOCALE_USER_DEFAULT, flags & 0xF, &t, terminated.c_str(), bufferSize ? buffer : nullptr, bufferSize);
        GetDateFormatW(LOCALE_USER_DEFAULT, flags, &t, terminated.c_str(), bufferSize ? buffer : nullptr, bufferSize);
        GetDateFormatW(LOCALE_USER_DEFAULT, flags, &t, nullptr, bufferSize ? buffer : nullptr, bufferSize);
    }
    if (platform::IsValidSystemTime(t)) {
        platform::FormatTimePicture(picture, t, flags);
        platform::FormatDatePicture(picture, t);
    }
    return 0;
}
