#pragma once
// The framework's string class: UTF-16 text with the operations the program uses. It converts
// implicitly to const WCHAR*; to pass one to a printf-style function write (LPCWSTR)s or
// s.GetString(). Narrow text is taken in the ANSI code page (1252). Indexes are in UTF-16 units;
// out-of-range positions and counts are clamped instead of failing.

#include <concepts>
#include <cstdarg>
#include <string>

#include "platform/base/WinTypes.h"

class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(const WCHAR* text); // NOLINT: implicit like the framework's
    CString(const WCHAR* text, int length);
    explicit CString(WCHAR ch, int repeat = 1);
    CString(const char* ansiText); // NOLINT
    CString(const std::u16string& text) : m_text(text) { } // NOLINT
    CString(std::u16string&& text) : m_text(std::move(text)) { } // NOLINT

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const WCHAR* text);
    CString& operator=(WCHAR ch);
    CString& operator=(const char* ansiText);

    operator const WCHAR*() const { return m_text.c_str(); } // NOLINT
    const WCHAR* GetString() const { return m_text.c_str(); }
    const std::u16string& Text() const { return m_text; }

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    // 0 past the end, as the terminator reads.
    WCHAR GetAt(int index) const;
    void SetAt(int index, WCHAR ch);
    template <std::integral Index>
    WCHAR operator[](Index index) const { return GetAt(static_cast<int>(index)); }

    CString& operator+=(const CString& text);
    CString& operator+=(const WCHAR* text);
    CString& operator+=(WCHAR ch);
    CString& operator+=(const char* ansiText);

    // Code-unit order, and the order of the lower-case forms.
    int Compare(const WCHAR* text) const;
    int CompareNoCase(const WCHAR* text) const;

    void Format(const WCHAR* format, ...);
    void FormatV(const WCHAR* format, va_list args);
    void AppendFormat(const WCHAR* format, ...);
    void AppendFormatV(const WCHAR* format, va_list args);

    // -1 when not found (or when start is past the end).
    int Find(WCHAR ch, int start = 0) const;
    int Find(const WCHAR* text, int start = 0) const;
    int ReverseFind(WCHAR ch) const;
    int FindOneOf(const WCHAR* set) const;

    // Return the number of replacements or removals, or the new length.
    int Replace(WCHAR oldChar, WCHAR newChar);
    int Replace(const WCHAR* oldText, const WCHAR* newText);
    int Remove(WCHAR ch);
    int Insert(int index, WCHAR ch);
    int Insert(int index, const WCHAR* text);
    int Delete(int index, int count = 1);

    // Without an argument white space goes; else the given character or any of a set.
    CString& Trim();
    CString& Trim(WCHAR ch);
    CString& Trim(const WCHAR* set);
    CString& TrimLeft();
    CString& TrimLeft(WCHAR ch);
    CString& TrimLeft(const WCHAR* set);
    CString& TrimRight();
    CString& TrimRight(WCHAR ch);
    CString& TrimRight(const WCHAR* set);

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const WCHAR* set) const;
    CString SpanExcluding(const WCHAR* set) const;

    CString& MakeLower();
    CString& MakeUpper();
    CString& MakeReverse();

    // The next token after start, skipping leading delimiters; at the end it returns an empty
    // text and sets start to -1.
    CString Tokenize(const WCHAR* delimiters, int& start) const;

    // A writable buffer of at least minLength units (plus the terminator); ReleaseBuffer fixes
    // the length: -1 means up to the first terminator.
    WCHAR* GetBuffer();
    WCHAR* GetBuffer(int minLength);
    WCHAR* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

private:
    void TrimLeftWhere(bool (*match)(WCHAR, const void*), const void* context);
    void TrimRightWhere(bool (*match)(WCHAR, const void*), const void* context);

    std::u16string m_text;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const WCHAR* b);
CString operator+(const WCHAR* a, const CString& b);
CString operator+(const CString& a, WCHAR b);
CString operator+(WCHAR a, const CString& b);

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, const WCHAR* b);
bool operator==(const WCHAR* a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, const WCHAR* b);
bool operator!=(const WCHAR* a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, const WCHAR* b);
bool operator<(const WCHAR* a, const CString& b);
