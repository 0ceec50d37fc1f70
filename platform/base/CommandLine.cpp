#include "platform/base/CommandLine.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/base/LocalMemory.h"

namespace {

bool IsBlank(WCHAR ch) { return ch == u' ' || ch == u'\t'; }

std::vector<std::u16string> SplitArguments(const WCHAR* text)
{
    std::vector<std::u16string> args;
    const WCHAR* p = text;

    // The program's own path: no escapes, as paths end in backslashes often enough.
    std::u16string program;
    if (*p == u'"') {
        ++p;
        while (*p && *p != u'"')
            program += *p++;
        if (*p == u'"')
            ++p;
    } else {
        while (*p && !IsBlank(*p))
            program += *p++;
    }
    args.push_back(program);

    for (;;) {
        while (IsBlank(*p))
            ++p;
        if (!*p)
            break;
        std::u16string arg;
        bool quoted = false;
        while (*p && (quoted || !IsBlank(*p))) {
            if (*p == u'\\') {
                size_t slashes = 0;
                while (*p == u'\\') {
                    ++slashes;
                    ++p;
                }
                if (*p == u'"') {
                    arg.append(slashes / 2, u'\\');
                    if (slashes % 2) {
                        arg += u'"';
                        ++p;
                    }
                } else {
                    arg.append(slashes, u'\\');
                }
            } else if (*p == u'"') {
                ++p;
                if (quoted && *p == u'"') {
                    arg += u'"';
                    ++p;
                }
                quoted = !quoted;
            } else {
                arg += *p++;
            }
        }
        args.push_back(arg);
    }
    return args;
}

} // namespace

LPWSTR* CommandLineToArgvW(LPCWSTR cmdLine, int* numArgs)
{
    if (!numArgs) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<std::u16string> args = SplitArguments(cmdLine ? cmdLine : u"");

    // One block: the pointer array, then the texts it points into.
    size_t bytes = sizeof(LPWSTR) * (args.size() + 1);
    for (const auto& arg : args)
        bytes += (arg.size() + 1) * sizeof(WCHAR);
    auto* block = static_cast<LPWSTR*>(LocalAlloc(LPTR, bytes));
    if (!block)
        return nullptr;
    auto* text = reinterpret_cast<WCHAR*>(block + args.size() + 1);
    for (size_t i = 0; i < args.size(); ++i) {
        block[i] = text;
        std::memcpy(text, args[i].data(), args[i].size() * sizeof(WCHAR));
        text += args[i].size();
        *text++ = 0;
    }
    block[args.size()] = nullptr;
    *numArgs = static_cast<int>(args.size());
    return block;
}
