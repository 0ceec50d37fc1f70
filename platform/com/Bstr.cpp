/*
 * Implements BSTR allocation on malloc, with a 32-bit byte length stored just before the text and
 * a zero unit after it. _bstr_t is the single owner of one such string. SysStringLen reads the
 * stored length rather than scanning for a terminator, and SysFreeString steps back over the
 * prefix. Both therefore accept only pointers that SysAllocStringLen returned.
 */
#include "platform/com/Bstr.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/base/Utf.h"

namespace {

// The byte length sits in the four bytes before the text, as the automation allocator keeps it.
constexpr std::size_t PrefixBytes = sizeof(std::uint32_t);

} // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT length)
{
    // Sizes above 0x7FFFFFF0 bytes are refused so the length fits the 32-bit prefix. For length 5
    // there are 10 text bytes, and the block is 4 + 10 + 2 = 16 bytes.
    const std::size_t bytes = static_cast<std::size_t>(length) * sizeof(OLECHAR);
    if (bytes / sizeof(OLECHAR) != length || bytes > 0x7FFFFFF0u)
        return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(PrefixBytes + bytes + sizeof(OLECHAR)));
    if (block == nullptr)
        return nullptr;
    const auto byteLength = static_cast<std::uint32_t>(bytes);
    std::memcpy(block, &byteLength, PrefixBytes);
    auto* result = reinterpret_cast<BSTR>(block + PrefixBytes);
    if (text != nullptr)
        std::memcpy(result, text, bytes);
    else
        std::memset(result, 0, bytes);
    // Written in both branches, so the result is always terminated, whatever the source held at
    // that position.
    result[length] = 0;
    return result;
}

BSTR SysAllocString(const OLECHAR* text)
{
    if (text == nullptr)
        return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(platform::WideLength(text)));
}

void SysFreeString(BSTR text)
{
    if (text != nullptr)
        std::free(reinterpret_cast<unsigned char*>(text) - PrefixBytes);
}

UINT SysStringLen(BSTR text)
{
    if (text == nullptr)
        return 0;
    std::uint32_t byteLength = 0;
    std::memcpy(&byteLength, reinterpret_cast<unsigned char*>(text) - PrefixBytes, PrefixBytes);
    // Converts the stored bytes back to units: 10 bytes gives 5.
    return byteLength / sizeof(OLECHAR);
}

_bstr_t::_bstr_t(const WCHAR* text) : m_text(SysAllocString(text)) { }

// Copying takes SysStringLen units, not a scan to the first zero, so zero units inside the string
// are copied as well.
_bstr_t::_bstr_t(BSTR text, bool copy) : m_text(copy ? SysAllocStringLen(text, SysStringLen(text)) : text)
{
    if (copy && text == nullptr)
        m_text = nullptr;
}

_bstr_t::_bstr_t(const _bstr_t& other)
    : m_text(other.m_text == nullptr ? nullptr : SysAllocStringLen(other.m_text, other.length()))
{
}

_bstr_t::_bstr_t(_bstr_t&& other) noexcept : m_text(other.m_text) { other.m_text = nullptr; }

_bstr_t& _bstr_t::operator=(const _bstr_t& other)
{
    if (this != &other) {
        // The copy is made before the old string is freed. A failed allocation therefore leaves
        // this object null, not pointing at freed memory.
        BSTR copy = other.m_text == nullptr ? nullptr : SysAllocStringLen(other.m_text, other.length());
        SysFreeString(m_text);
        m_text = copy;
    }
    return *this;
}

_bstr_t& _bstr_t::operator=(_bstr_t&& other) noexcept
{
    if (this != &other) {
        SysFreeString(m_text);
        m_text = other.m_text;
        other.m_text = nullptr;
    }
    return *this;
}

_bstr_t::~_bstr_t() { SysFreeString(m_text); }

BSTR _bstr_t::Detach()
{
    BSTR result = m_text;
    m_text = nullptr;
    return result;
}
