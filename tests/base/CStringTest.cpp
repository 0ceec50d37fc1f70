/*
 * Pins down the platform CString: construction from wide text, narrow text and repeated
 * characters, the raw wide pointer used with printf-style formatting, concatenation and
 * comparison, bounded character access, searching, edits that return counts, trimming, clamped
 * substrings, case mapping, tokenizing and direct buffer writes. Results are compared as UTF-8
 * through U8 or by CString equality.
 */
#include "platform/base/CString.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/base/Printf.h"
#include "platform/base/Utf.h"
#include "platform/base/WideCrt.h"

namespace {

// UTF-8 form of the text, so gtest failures print readably.
std::string U8(const CString& s)
{
    return platform::ToUtf8(s.Text());
}

} // namespace

TEST(CString, ConstructsFromWideNarrowAndRepeatedCharacters)
{
    EXPECT_EQ(U8(CString(u"abc")), "abc");
    EXPECT_EQ(U8(CString(u"abcdef", 3)), "abc");
    EXPECT_EQ(U8(CString(u'x', 3)), "xxx");
    // A null pointer gives an empty string.
    EXPECT_EQ(U8(CString(static_cast<const WCHAR*>(nullptr))), "");
    // Narrow text is read in code page 1252.
    EXPECT_EQ(U8(CString("caf\xe9 \x80")), "caf\u00e9 \u20ac");
    CString s = u"x";
    // Assigning narrow text converts it the same way the narrow constructor does.
    s = "\x93q\x94";
    EXPECT_EQ(U8(s), "\u201cq\u201d");
}

TEST(CString, ConvertsToAPointerThatPrintfTakesAsWideText)
{
    CString name = u"Daily";
    // The implicit conversion yields a null-terminated wide pointer, so wcslen counts the 5
    // characters.
    const WCHAR* raw = name;
    EXPECT_EQ(wcslen(raw), 5u);
    EXPECT_EQ(platform::FormatWide(u"[%s|%s]", (LPCWSTR)name, name.GetString()), u"[Daily|Daily]");
    CString line;
    line.Format(u"Stage %d/%d, %s", 1, 3, (LPCWSTR)name);
    EXPECT_EQ(U8(line), "Stage 1/3, Daily");
    // AppendFormat adds to the existing text; %.2d pads 4 to "04".
    line.AppendFormat(u" (%.2d)", 4);
    EXPECT_EQ(U8(line), "Stage 1/3, Daily (04)");
}

TEST(CString, ConcatenatesAndCompares)
{
    CString a = u"Back";
    CString b = a + u"up" + u'!';
    EXPECT_EQ(b, u"Backup!");
    EXPECT_EQ(u"[" + b, u"[Backup!");
    a += u"stop";
    a += u'.';
    a += CString(u"x");
    EXPECT_EQ(a, CString(u"Backstop.x"));
    EXPECT_NE(a, u"backstop.x");
    EXPECT_EQ(a.CompareNoCase(u"BACKSTOP.X"), 0);
    EXPECT_LT(CString(u"abc").Compare(u"abd"), 0);
    EXPECT_GT(CString(u"b").Compare(u"a"), 0);
    // Case is folded before comparing, so the first characters match and the shorter string sorts
    // first.
    EXPECT_LT(CString(u"\u00e9").CompareNoCase(u"\u00c9z"), 0);
    EXPECT_EQ(CString(u"\u00e9T\u00e9").CompareNoCase(u"\u00c9t\u00c9"), 0);
    EXPECT_TRUE(CString(u"a") < CString(u"b"));
    // operator< lets CString key a std::map; "a" sorts before "b".
    std::map<CString, int> ordered{{u"b", 2}, {u"a", 1}};
    EXPECT_EQ(ordered.begin()->second, 1);
}

TEST(CString, CharacterAccessIsBoundedByTheLength)
{
    CString s = u"abc";
    EXPECT_EQ(s.GetAt(1), u'b');
    EXPECT_EQ(s[2], u'c');
    EXPECT_EQ(s[static_cast<std::size_t>(0)], u'a');
    // Reading past the end returns 0, and SetAt(7) below is ignored, so the text stays three
    // characters long.
    EXPECT_EQ(s.GetAt(3), 0);
    s.SetAt(0, u'X');
    s.SetAt(7, u'Y');
    EXPECT_EQ(s, u"Xbc");
    EXPECT_EQ(s.GetLength(), 3);
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, FindsCharactersAndTexts)
{
    CString path = u"C:\\Backups\\Daily\\set.zip";
    EXPECT_EQ(path.Find(u'\\'), 2);
    // Searching from index 3 skips the backslash at 2 and finds the next one at 10; a start past
    // the end gives -1.
    EXPECT_EQ(path.Find(u'\\', 3), 10);
    EXPECT_EQ(path.Find(u"Daily"), 11);
    EXPECT_EQ(path.Find(u"Daily", 12), -1);
    EXPECT_EQ(path.Find(u'q'), -1);
    EXPECT_EQ(path.Find(u'C', 100), -1);
    EXPECT_EQ(path.ReverseFind(u'\\'), 16);
    EXPECT_EQ(path.ReverseFind(u'/'), -1);
    // Returns the first position holding any listed character; the backslash at 2 comes before the
    // dot.
    EXPECT_EQ(path.FindOneOf(u".\\"), 2);
    EXPECT_EQ(path.FindOneOf(u"?*"), -1);
}

TEST(CString, ReplaceRemoveInsertAndDeleteReportCounts)
{
    CString s = u"a.b.c";
    EXPECT_EQ(s.Replace(u'.', u'\\'), 2);
    EXPECT_EQ(s, u"a\\b\\c");
    s = u"%s and %s";
    EXPECT_EQ(s.Replace(u"%s", u"<name>"), 2);
    EXPECT_EQ(s, u"<name> and <name>");
    // An empty search text replaces nothing and returns 0; a null replacement deletes each match.
    EXPECT_EQ(s.Replace(u"", u"x"), 0);
    EXPECT_EQ(s.Replace(u"name", nullptr), 2);
    EXPECT_EQ(s, u"<> and <>");
    s = u"aaa";
    // Matches do not overlap: "aaa" holds one "aa", which leaves "a" + "a".
    EXPECT_EQ(s.Replace(u"aa", u"a"), 1);
    EXPECT_EQ(s, u"aa");
    EXPECT_EQ(s.Remove(u'a'), 2);
    EXPECT_TRUE(s.IsEmpty());
    s = u"ac";
    // Insert returns the new length and clamps the index: 99 appends, -5 prepends.
    EXPECT_EQ(s.Insert(1, u'b'), 3);
    EXPECT_EQ(s.Insert(99, u"!"), 4);
    EXPECT_EQ(s.Insert(-5, u">"), 5);
    EXPECT_EQ(s, u">abc!");
    // Delete(1, 2) removes "ab" from ">abc!"; a count past the end is clamped, and a start past
    // the end deletes nothing.
    EXPECT_EQ(s.Delete(1, 2), 3);
    EXPECT_EQ(s, u">c!");
    EXPECT_EQ(s.Delete(2, 50), 2);
    EXPECT_EQ(s.Delete(10), 2);
    EXPECT_EQ(s, u">c");
}

TEST(CString, TrimsWhiteSpaceCharactersAndSets)
{
    CString s = u" \t\r\n text \r\n";
    // With no argument, spaces, tabs, CR and LF are trimmed from both ends.
    EXPECT_EQ(s.Trim(), u"text");
    s = u"\"quoted\"";
    EXPECT_EQ(s.Trim(u'"'), u"quoted");
    s = u"\\\\server\\share\\";
    EXPECT_EQ(CString(s).TrimRight(u'\\'), u"\\\\server\\share");
    EXPECT_EQ(CString(s).TrimLeft(u'\\'), u"server\\share\\");
    // A string argument trims any of its characters, in any order.
    EXPECT_EQ(CString(u"/\" name \"/").Trim(u" \"/"), u"name");
    EXPECT_EQ(CString(u"  x  ").TrimLeft(), u"x  ");
    EXPECT_EQ(CString(u"  x  ").TrimRight(), u"  x");
    EXPECT_EQ(CString(u"   ").Trim(), u"");
}

TEST(CString, ExtractsPartsWithClampedBounds)
{
    CString s = u"Backup.zip";
    EXPECT_EQ(s.Left(6), u"Backup");
    EXPECT_EQ(s.Right(3), u"zip");
    EXPECT_EQ(s.Mid(7), u"zip");
    EXPECT_EQ(s.Mid(2, 3), u"cku");
    EXPECT_EQ(s.Mid(8, 50), u"ip");
    // A negative start is clamped to 0, and a count past the end to the remaining length.
    EXPECT_EQ(s.Mid(-3, 2), u"Ba");
    EXPECT_EQ(s.Mid(50), u"");
    EXPECT_EQ(s.Left(-1), u"");
    EXPECT_EQ(s.Right(99), s);
    // SpanIncluding keeps the leading run of listed characters; SpanExcluding keeps the text
    // before the first listed character, or the whole text if none occurs.
    EXPECT_EQ(CString(u"2026-01-15").SpanIncluding(u"0123456789"), u"2026");
    EXPECT_EQ(CString(u"name;rest").SpanExcluding(u";,"), u"name");
    EXPECT_EQ(CString(u"name").SpanExcluding(u";"), u"name");
}

TEST(CString, ChangesCaseAndOrder)
{
    EXPECT_EQ(CString(u"MiXed \u00c9t\u00e9 \u0160").MakeLower(), u"mixed \u00e9t\u00e9 \u0161");
    EXPECT_EQ(CString(u"MiXed \u00e9t\u00e9 \u00ff").MakeUpper(), u"MIXED \u00c9T\u00c9 \u0178");
    EXPECT_EQ(CString(u"abc").MakeReverse(), u"cba");
}

TEST(CString, TokenizeSkipsEmptyFieldsAndEndsWithMinusOne)
{
    CString list = u";;*.tmp; *.bak;;~*";
    std::vector<std::string> tokens;
    int position = 0;
    // Tokenize returns the next non-empty token and advances position, which becomes -1 after the
    // last one; the loop tests position, not the token, so the empty final result is never stored.
    for (CString token = list.Tokenize(u"; ", position); position != -1; token = list.Tokenize(u"; ", position))
        tokens.push_back(U8(token));
    EXPECT_EQ(tokens, (std::vector<std::string>{"*.tmp", "*.bak", "~*"}));

    position = 0;
    EXPECT_EQ(CString(u";;").Tokenize(u";", position), u"");
    EXPECT_EQ(position, -1);

    // Without delimiters the rest is a single token and the loop still ends.
    position = 2;
    CString whole = u"abcd";
    // An empty delimiter set makes the rest from position one token; the next call returns empty
    // and ends with -1.
    EXPECT_EQ(whole.Tokenize(u"", position), u"cd");
    EXPECT_EQ(whole.Tokenize(u"", position), u"");
    EXPECT_EQ(position, -1);
}

TEST(CString, BufferWritesBecomeTheTextUpToTheTerminatorOrGivenLength)
{
    CString s;
    // ReleaseBuffer() with no length sets the text up to the first null, so the 260-unit capacity
    // does not become its length.
    WCHAR* buffer = s.GetBuffer(260);
    wcscpy(buffer, u"C:\\Program Files");
    s.ReleaseBuffer();
    EXPECT_EQ(s, u"C:\\Program Files");
    EXPECT_EQ(s.GetLength(), 16);

    buffer = s.GetBuffer(4);
    buffer[2] = 0;
    s.ReleaseBuffer();
    EXPECT_EQ(s, u"C:");

    // GetBufferSetLength fixes the length at 3 before writing; ReleaseBuffer(3) keeps exactly
    // three characters.
    buffer = s.GetBufferSetLength(3);
    buffer[2] = u'x';
    s.ReleaseBuffer(3);
    EXPECT_EQ(s, u"C:x");
    s.GetBuffer();
    // An explicit length truncates the text to one character.
    s.ReleaseBuffer(1);
    EXPECT_EQ(s, u"C");
}
