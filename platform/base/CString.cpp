/*
 * Implements the UTF-16 CString on a std::u16string: every member works on m_text, null WCHAR
 * pointers are read as empty text through View, and out-of-range indexes and counts are clamped or
 * ignored instead of failing. Narrow text is converted through platform::MultiByteToWide with the
 * ANSI code page, one unit per byte. All trims share two private loops that take a predicate and a
 * context pointer, and Mid is the common path for Left, Right and Mid(first). GetBuffer hands out
 * the string's own storage and ReleaseBuffer sets the length afterwards, so writes belong between
 * the two calls.
 */
#include "platform/base/CString.h"

#include <algorithm>

#include "platform/base/CodePages.h"
#include "platform/base/Printf.h"
#include "platform/base/Utf.h"
#include "platform/base/WideCrt.h"

namespace {

// Turns a null pointer into an empty view so callers need not check. The view borrows the caller's
// memory, so it must be copied before m_text changes if it may point into this string.
std::u16string_view View(const WCHAR* text)
{
    return text == nullptr ? std::u16string_view() : std::u16string_view(text, platform::WideLength(text));
}

bool IsWhiteSpace(WCHAR ch, const void*)
{
    // 0x09 to 0x0D are tab, line feed, vertical tab, form feed and carriage return.
    return ch == u' ' || (ch >= 0x09 && ch <= 0x0D);
}

bool IsChar(WCHAR ch, const void* context)
{
    // The context is the address of the single character passed to TrimLeft or TrimRight, alive
    // for the whole trim.
    return ch == *static_cast<const WCHAR*>(context);
}

bool InSet(WCHAR ch, const void* context)
{
    // The context is a null-terminated set, searched linearly for each character tested.
    return View(static_cast<const WCHAR*>(context)).find(ch) != std::u16string_view::npos;
}

int Clamp(int value, int low, int high)
{
    // Callers pass low 0 and high the length, so low never exceeds high; e.g. Clamp(-3, 0, 5) is 0
    // and Clamp(9, 0, 5) is 5.
    return std::min(std::max(value, low), high);
}

} // namespace

CString::CString(const WCHAR* text) : m_text(View(text)) { }

CString::CString(const WCHAR* text, int length)
{
    // A zero or negative length gives an empty string; otherwise exactly length units are copied,
    // embedded zeros included.
    if (text != nullptr && length > 0)
        m_text.assign(text, static_cast<std::size_t>(length));
}

CString::CString(WCHAR ch, int repeat)
{
    // A repeat of zero or less leaves the string empty.
    if (repeat > 0)
        m_text.assign(static_cast<std::size_t>(repeat), ch);
}

CString::CString(const char* ansiText)
{
    if (ansiText != nullptr)
        m_text = platform::MultiByteToWide(ansiText, CP_ACP);
}

CString& CString::operator=(const WCHAR* text)
{
    // The source may point into this very string.
    m_text = std::u16string(View(text));
    return *this;
}

CString& CString::operator=(WCHAR ch)
{
    m_text.assign(1, ch);
    return *this;
}

CString& CString::operator=(const char* ansiText)
{
    return *this = CString(ansiText);
}

WCHAR CString::GetAt(int index) const
{
    // GetAt(GetLength()) gives 0, matching what reading the terminator would give.
    return index >= 0 && index < GetLength() ? m_text[static_cast<std::size_t>(index)] : 0;
}

void CString::SetAt(int index, WCHAR ch)
{
    // Writes outside the text are dropped; writing 0 stores a zero unit and does not shorten the
    // length.
    if (index >= 0 && index < GetLength())
        m_text[static_cast<std::size_t>(index)] = ch;
}

CString& CString::operator+=(const CString& text)
{
    m_text += text.m_text;
    return *this;
}

CString& CString::operator+=(const WCHAR* text)
{
    // The view is copied before appending, so appending this string's own GetString() works.
    m_text += std::u16string(View(text));
    return *this;
}

CString& CString::operator+=(WCHAR ch)
{
    m_text += ch;
    return *this;
}

CString& CString::operator+=(const char* ansiText)
{
    return *this += CString(ansiText);
}

int CString::Compare(const WCHAR* text) const
{
    // Both sides are read through terminated pointers, so an embedded zero ends the comparison; a
    // null argument compares as empty text.
    return wcscmp(m_text.c_str(), text == nullptr ? u"" : text);
}

int CString::CompareNoCase(const WCHAR* text) const
{
    return _wcsicmp(m_text.c_str(), text == nullptr ? u"" : text);
}

void CString::Format(const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const WCHAR* format, va_list args)
{
    // The formatted text replaces the whole previous content.
    m_text = platform::FormatWideV(format, args);
}

void CString::AppendFormat(const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

void CString::AppendFormatV(const WCHAR* format, va_list args)
{
    m_text += platform::FormatWideV(format, args);
}

int CString::Find(WCHAR ch, int start) const
{
    if (start < 0)
        start = 0;
    // A start at or past the end finds nothing, e.g. Find(u'a', 3) on a three-unit string returns
    // -1.
    if (start >= GetLength())
        return -1;
    std::size_t at = m_text.find(ch, static_cast<std::size_t>(start));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const WCHAR* text, int start) const
{
    if (start < 0)
        start = 0;
    // Unlike the character search, a start equal to the length is allowed, so Find(u"", 5) on a
    // five-unit string returns 5.
    if (text == nullptr || start > GetLength())
        return -1;
    std::size_t at = m_text.find(View(text), static_cast<std::size_t>(start));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(WCHAR ch) const
{
    std::size_t at = m_text.rfind(ch);
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const WCHAR* set) const
{
    // A null or empty set matches nothing and gives -1.
    std::size_t at = m_text.find_first_of(View(set));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(WCHAR oldChar, WCHAR newChar)
{
    int count = 0;
    for (WCHAR& ch : m_text) {
        if (ch == oldChar) {
            ch = newChar;
            // Every matching unit is counted even when oldChar equals newChar.
            ++count;
        }
    }
    return count;
}

int CString::Replace(const WCHAR* oldText, const WCHAR* newText)
{
    std::u16string_view from = View(oldText);
    // An empty pattern would match at every position, so it changes nothing and reports 0.
    if (from.empty())
        return 0;
    std::u16string to(View(newText));
    std::u16string result;
    int count = 0;
    std::size_t position = 0;
    for (;;) {
        std::size_t at = m_text.find(from, position);
        if (at == std::u16string::npos)
            break;
        result.append(m_text, position, at - position);
        result += to;
        // The search resumes after the match, so replacement text is never rescanned and overlaps
        // count once: "aa" to "b" in "aaa" gives one replacement and "ba".
        position = at + from.size();
        ++count;
    }
    // With no match m_text stays untouched.
    if (count > 0) {
        result.append(m_text, position);
        m_text = std::move(result);
    }
    return count;
}

int CString::Remove(WCHAR ch)
{
    std::size_t before = m_text.size();
    std::erase(m_text, ch);
    return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, WCHAR ch)
{
    // The index is clamped, so -5 inserts at the front and a too-large index appends.
    m_text.insert(static_cast<std::size_t>(Clamp(index, 0, GetLength())), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const WCHAR* text)
{
    // The text is copied before insertion, so inserting this string's own contents works.
    m_text.insert(static_cast<std::size_t>(Clamp(index, 0, GetLength())), std::u16string(View(text)));
    return GetLength();
}

int CString::Delete(int index, int count)
{
    index = std::max(index, 0);
    // A negative index becomes 0 and the count is cut at the end: on a five-unit string Delete(3,
    // 10) removes two units.
    if (count > 0 && index < GetLength())
        m_text.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(std::min(count, GetLength() - index)));
    return GetLength();
}

void CString::TrimLeftWhere(bool (*match)(WCHAR, const void*), const void* context)
{
    std::size_t n = 0;
    // Counts the leading matches first so a single erase removes them all.
    while (n < m_text.size() && match(m_text[n], context))
        ++n;
    m_text.erase(0, n);
}

void CString::TrimRightWhere(bool (*match)(WCHAR, const void*), const void* context)
{
    std::size_t n = m_text.size();
    while (n > 0 && match(m_text[n - 1], context))
        --n;
    // n stops just past the last unit that does not match; an all-matching text becomes empty.
    m_text.resize(n);
}

CString& CString::Trim()
{
    // Trimming the right first leaves fewer units for TrimLeft's erase to shift.
    TrimRight();
    return TrimLeft();
}

CString& CString::Trim(WCHAR ch)
{
    TrimRight(ch);
    return TrimLeft(ch);
}

CString& CString::Trim(const WCHAR* set)
{
    TrimRight(set);
    return TrimLeft(set);
}

CString& CString::TrimLeft()
{
    TrimLeftWhere(IsWhiteSpace, nullptr);
    return *this;
}

CString& CString::TrimLeft(WCHAR ch)
{
    TrimLeftWhere(IsChar, &ch);
    return *this;
}

CString& CString::TrimLeft(const WCHAR* set)
{
    // A null set leaves the text as it is.
    if (set != nullptr)
        TrimLeftWhere(InSet, set);
    return *this;
}

CString& CString::TrimRight()
{
    TrimRightWhere(IsWhiteSpace, nullptr);
    return *this;
}

CString& CString::TrimRight(WCHAR ch)
{
    TrimRightWhere(IsChar, &ch);
    return *this;
}

CString& CString::TrimRight(const WCHAR* set)
{
    if (set != nullptr)
        TrimRightWhere(InSet, set);
    return *this;
}

CString CString::Mid(int first) const
{
    // Passing the length as the count lets Mid's clamping cut it to the rest of the text.
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    first = Clamp(first, 0, GetLength());
    // The count is clamped to what remains after first: on "abcde" Mid(3, 10) gives "de", and
    // Mid(-1, 2) gives "ab".
    count = Clamp(count, 0, GetLength() - first);
    return CString(m_text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

CString CString::Right(int count) const
{
    count = Clamp(count, 0, GetLength());
    // On "abc" Right(10) clamps to 3 and returns the whole text.
    return Mid(GetLength() - count, count);
}

CString CString::SpanIncluding(const WCHAR* set) const
{
    std::size_t n = m_text.find_first_not_of(View(set));
    // An empty set stops at position 0, giving an empty span on any non-empty text.
    return Left(n == std::u16string::npos ? GetLength() : static_cast<int>(n));
}

CString CString::SpanExcluding(const WCHAR* set) const
{
    std::size_t n = m_text.find_first_of(View(set));
    // An empty set matches nothing, so the whole text is returned.
    return Left(n == std::u16string::npos ? GetLength() : static_cast<int>(n));
}

CString& CString::MakeLower()
{
    // Each UTF-16 unit is mapped on its own, so the length never changes.
    for (WCHAR& ch : m_text)
        ch = towlower(ch);
    return *this;
}

CString& CString::MakeUpper()
{
    for (WCHAR& ch : m_text)
        ch = towupper(ch);
    return *this;
}

CString& CString::MakeReverse()
{
    // Reverses code units, so the two units of a surrogate pair change places.
    std::reverse(m_text.begin(), m_text.end());
    return *this;
}

CString CString::Tokenize(const WCHAR* delimiters, int& start) const
{
    // An out-of-range start ends the loop: start becomes -1 and the token is empty.
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return CString();
    }
    std::u16string_view set = View(delimiters);
    if (set.empty()) {
        // Without delimiters the rest is one token; moving start to the end lets a loop finish.
        CString rest = Mid(start);
        start = GetLength();
        return rest;
    }
    std::size_t from = m_text.find_first_not_of(set, static_cast<std::size_t>(start));
    // Only delimiters remain, so there is no further token.
    if (from == std::u16string::npos) {
        start = -1;
        return CString();
    }
    std::size_t until = m_text.find_first_of(set, from);
    if (until == std::u16string::npos)
        until = m_text.size();
    // start moves past the delimiter that ended the token: "a,b" with "," gives "a" with start 2,
    // then "b" with start 4, then start -1.
    start = static_cast<int>(until) + 1;
    return CString(m_text.substr(from, until - from));
}

WCHAR* CString::GetBuffer()
{
    // The pointer addresses m_text's storage and holds only until the string next changes length.
    return m_text.data();
}

WCHAR* CString::GetBuffer(int minLength)
{
    // Only grows the text, filling the new units with zeros; a smaller minLength leaves the length
    // as it is.
    if (minLength > GetLength())
        m_text.resize(static_cast<std::size_t>(minLength));
    return m_text.data();
}

WCHAR* CString::GetBufferSetLength(int length)
{
    // A negative length gives an empty buffer.
    m_text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0) {
        // With -1 the text is cut at its first zero unit: after GetBuffer(10) on "ab",
        // ReleaseBuffer() gives "ab". Without any zero the length stays.
        std::size_t end = m_text.find(u'\0');
        if (end != std::u16string::npos)
            m_text.resize(end);
    } else if (newLength < GetLength()) {
        m_text.resize(static_cast<std::size_t>(newLength));
    }
}

CString operator+(const CString& a, const CString& b)
{
    return CString(a.Text() + b.Text());
}

CString operator+(const CString& a, const WCHAR* b)
{
    return CString(a.Text() + std::u16string(View(b)));
}

CString operator+(const WCHAR* a, const CString& b)
{
    return CString(std::u16string(View(a)) + b.Text());
}

CString operator+(const CString& a, WCHAR b)
{
    return CString(a.Text() + b);
}

CString operator+(WCHAR a, const CString& b)
{
    return CString(a + b.Text());
}

bool operator==(const CString& a, const CString& b)
{
    return a.Text() == b.Text();
}

bool operator==(const CString& a, const WCHAR* b)
{
    // Compares whole texts, embedded zeros included, unlike Compare, which stops at the first
    // zero.
    return a.Text() == View(b);
}

bool operator==(const WCHAR* a, const CString& b)
{
    return b == a;
}

bool operator!=(const CString& a, const CString& b)
{
    return !(a == b);
}

bool operator!=(const CString& a, const WCHAR* b)
{
    return !(a == b);
}

bool operator!=(const WCHAR* a, const CString& b)
{
    return !(b == a);
}

bool operator<(const CString& a, const CString& b)
{
    // Plain code-unit order of the two texts, with no case folding.
    return a.Text() < b.Text();
}

bool operator<(const CString& a, const WCHAR* b)
{
    return a.Text() < View(b);
}

bool operator<(const WCHAR* a, const CString& b)
{
    return View(a) < std::u16string_view(b.Text());
}
