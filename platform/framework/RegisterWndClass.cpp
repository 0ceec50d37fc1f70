// Window classes named by what they are made of, registered once per process.

#include <mutex>
#include <set>
#include <string>

#include "platform/base/CString.h"
#include "platform/base/Exception.h"
#include "platform/base/LastError.h"
#include "platform/framework/Wnd.h"
#include "platform/user/User.h"
#include "platform/user/WindowClass.h"

LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    CString name;
    name.Format(u"BrimvaleWnd:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor), static_cast<void*>(background),
                static_cast<void*>(icon));
    // The names outlive every window made of them; a set keeps each one at a fixed address.
    static std::mutex lock;
    static std::set<std::u16string> names;
    std::lock_guard guard(lock);
    auto known = names.find(static_cast<LPCWSTR>(name));
    if (known != names.end())
        return known->c_str();
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    info.style = classStyle;
    info.lpfnWndProc = &DefWindowProcW;
    info.hCursor = cursor;
    info.hbrBackground = background;
    info.hIcon = icon;
    info.lpszClassName = name;
    if (!RegisterClassExW(&info) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        AfxThrowResourceException();
    return names.insert(static_cast<LPCWSTR>(name)).first->c_str();
}
