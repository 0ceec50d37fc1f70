/*
 * Checks the framework's collection classes: iteration order, table size and removal during a walk
 * for CMap, text and pointer keys in the string maps, growth and index checks for CArray,
 * CTypedPtrArray's typed view over CPtrArray, and ordering in CPtrList. Walk collects a map's
 * pairs in the order GetStartPosition and GetNextAssoc give them, so each test compares a whole
 * order at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/framework/Map.h"
#include "platform/framework/MapStringToPtr.h"
#include "platform/framework/MapStringToString.h"
#include "platform/framework/PtrList.h"
#include "platform/framework/TypedPtrArray.h"

namespace {

// GetNextAssoc fills the key and value and moves the position on, setting it to null after the
// last pair, which ends the loop.
template <class MAP, class KEY, class VALUE>
std::vector<std::pair<KEY, VALUE>> Walk(const MAP& map)
{
    std::vector<std::pair<KEY, VALUE>> seen;
    POSITION position = map.GetStartPosition();
    while (position) {
        KEY key{};
        VALUE value{};
        map.GetNextAssoc(position, key, value);
        seen.emplace_back(key, value);
    }
    return seen;
}

using IntMap = CMap<int, int, int, int>;

TEST(Map, IterationGoesByBucketAndNewestFirstWithinABucket)
{
    // The expected orders fit bucket = key modulo table size: buckets are walked in ascending
    // order, newest entry first within each. In "mixed", bucket 0 holds 0 then 17 (walked 17, 0),
    // bucket 2 holds 2, and bucket 16 holds 16 then 33 (walked 33, 16). In the last case, -2 as
    // unsigned is 2^32-2, which lands in bucket 16, after key 1.
    const struct {
        const char* what;
        UINT hashSize;
        std::vector<int> inserted;
        std::vector<int> expectedOrder;
    } cases[] = {
        {"one bucket each", 17, {5, 1, 3}, {1, 3, 5}},
        {"shared bucket", 17, {1, 18, 35}, {35, 18, 1}},
        {"mixed", 17, {16, 0, 17, 33, 2}, {17, 0, 2, 33, 16}},
        {"small table", 3, {0, 1, 2, 3, 4, 5}, {3, 0, 4, 1, 5, 2}},
        {"negative keys count as unsigned", 17, {-2, 1}, {1, -2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IntMap map;
        map.InitHashTable(c.hashSize);
        for (int key : c.inserted)
            map[key] = key * 10;
        std::vector<std::pair<int, int>> expected;
        for (int key : c.expectedOrder)
            expected.emplace_back(key, key * 10);
        EXPECT_EQ((Walk<IntMap, int, int>(map)), expected);
    }
}

TEST(Map, TheTableSizeIsSeventeenAndChangesOnlyWhileEmpty)
{
    IntMap map;
    // A new map has 17 buckets.
    EXPECT_EQ(map.GetHashTableSize(), 17u);
    map.SetAt(1, 1);
    // InitHashTable is ignored while the map holds entries, and the entry survives.
    map.InitHashTable(5);
    EXPECT_EQ(map.GetHashTableSize(), 17u);
    EXPECT_EQ(map.GetCount(), 1);
    map.RemoveKey(1);
    map.InitHashTable(5);
    EXPECT_EQ(map.GetHashTableSize(), 5u);
}

TEST(Map, ReplacingKeepsThePlaceAndRemovingDuringAWalkIsSafe)
{
    IntMap map(2); // a small block size makes the walk cross several blocks
    for (int key : {1, 18, 35, 4, 21})
        map[key] = key;
    map.SetAt(18, -18); // replaced, not moved to the front of its bucket
    // Bucket 1 holds 1, 18 and 35, walked newest first; bucket 4 holds 4 and 21.
    std::vector<std::pair<int, int>> expected = {{35, 35}, {18, -18}, {1, 1}, {21, 21}, {4, 4}};
    EXPECT_EQ((Walk<IntMap, int, int>(map)), expected);

    POSITION position = map.GetStartPosition();
    std::vector<int> walked;
    while (position) {
        int key = 0, value = 0;
        map.GetNextAssoc(position, key, value);
        walked.push_back(key);
        // Removing the key just returned is allowed, because GetNextAssoc has already moved the
        // position past it.
        EXPECT_TRUE(map.RemoveKey(key));
    }
    EXPECT_EQ(walked, (std::vector<int>{35, 18, 1, 21, 4}));
    EXPECT_TRUE(map.IsEmpty());
    int value = 0;
    EXPECT_FALSE(map.Lookup(1, value));
    EXPECT_FALSE(map.RemoveKey(1));
}

TEST(Map, TextKeysCompareByCharactersAndCaseMatters)
{
    CMapStringToString names;
    names[u"Cool"] = u"1";
    names.SetAt(CString(u"Cool"), u"2"); // another pointer, the same text
    names.SetAt(u"cool", u"3");
    // "Cool" and "cool" are different keys, so only the second SetAt of "Cool" replaced a value.
    EXPECT_EQ(names.GetCount(), 2);
    CString value;
    ASSERT_TRUE(names.Lookup(u"Cool", value));
    EXPECT_EQ(value, u"2");

    CMapStringToPtr pointers(10);
    int a = 0, b = 0;
    pointers[u"a"] = &a;
    pointers[u"b"] = &b;
    void* found = nullptr;
    ASSERT_TRUE(pointers.Lookup(u"b", found));
    EXPECT_EQ(found, &b);
    EXPECT_TRUE(pointers.RemoveKey(u"a"));
    EXPECT_FALSE(pointers.Lookup(u"a", found));
    EXPECT_TRUE(pointers.IsKindOf(RUNTIME_CLASS(CMapStringToPtr)));
}

TEST(Map, PointerKeysCompareAsAddresses)
{
    // Resource names may be small numbers in pointer form; the map must never read through them.
    CMap<LPCWSTR, LPCWSTR, int, int> byName;
    const WCHAR* numbered = reinterpret_cast<LPCWSTR>(static_cast<UINT_PTR>(139));
    WCHAR first[] = u"same", second[] = u"same";
    byName[numbered] = 1;
    byName[first] = 2;
    byName[second] = 3;
    // The two arrays hold the same text at different addresses, so they make two separate keys,
    // and the numbered pointer is a third.
    EXPECT_EQ(byName.GetCount(), 3);
    int value = 0;
    ASSERT_TRUE(byName.Lookup(numbered, value));
    EXPECT_EQ(value, 1);
}

TEST(Array, GrowsWithZeroedElementsAndChecksIndexes)
{
    CArray<int, int> numbers;
    // SetSize fills the new elements with zeros, so their sum is 0.
    numbers.SetSize(3);
    EXPECT_EQ(numbers.GetSize(), 3);
    EXPECT_EQ(numbers[0] + numbers[1] + numbers[2], 0);
    numbers.SetAtGrow(5, 7);
    EXPECT_EQ(numbers.GetSize(), 6);
    EXPECT_EQ(numbers[4], 0);
    // Inserting two 9s at index 1 gives 0,9,9,0,0,0,7, and removing index 0 gives the expected
    // 9,9,0,0,0,0,7.
    numbers.InsertAt(1, 9, 2);
    numbers.RemoveAt(0);
    std::vector<int> now(numbers.GetData(), numbers.GetData() + numbers.GetSize());
    EXPECT_EQ(now, (std::vector<int>{9, 9, 0, 0, 0, 0, 7}));
    numbers.InsertAt(10, 1); // past the end: the gap is filled with zeros
    // From 7 elements, inserting at index 10 makes 11, with indices 7 to 9 zero.
    EXPECT_EQ(numbers.GetSize(), 11);
    EXPECT_EQ(numbers[9], 0);

    // -1 and 11, which equals the size, both throw a CInvalidArgException pointer that the catch
    // must Delete.
    for (INT_PTR bad : {INT_PTR{-1}, INT_PTR{11}}) {
        try {
            numbers.GetAt(bad);
            ADD_FAILURE() << "read element " << bad;
        } catch (CInvalidArgException* e) {
            e->Delete();
        }
    }
    try {
        // Removing three elements from index 9 would need indices 9 to 11 of an 11-element array.
        // It throws and leaves the size unchanged.
        numbers.RemoveAt(9, 3);
        ADD_FAILURE() << "removed past the end";
    } catch (CInvalidArgException* e) {
        e->Delete();
    }
    EXPECT_EQ(numbers.GetSize(), 11);
}

TEST(Array, AddingAnElementOfTheArrayItselfSurvivesGrowth)
{
    CArray<CString, const CString&> texts;
    texts.Add(CString(std::u16string(100, u'x')));
    for (int i = 0; i < 100; ++i)
        texts.Add(texts[0]);
    EXPECT_EQ(texts.GetSize(), 101);
    EXPECT_EQ(texts[100].GetLength(), 100);
    // Appending the array to itself doubles it from 101 to 202 elements.
    texts.Append(texts);
    EXPECT_EQ(texts.GetSize(), 202);
}

struct MenuItemData {
    int command;
};

TEST(TypedPtrArray, GivesBackThePointerTypeItWasGiven)
{
    MenuItemData open{57601}, save{57603};
    CTypedPtrArray<CPtrArray, MenuItemData*> items;
    items.Add(&open);
    // InsertAt(0) puts save first and moves open to index 1.
    items.InsertAt(0, &save);
    items[1]->command = 1; // through the element itself
    EXPECT_EQ(items.GetAt(0)->command, 57603);
    EXPECT_EQ(open.command, 1);
    // ElementAt returns a reference, so assigning to it replaces the stored pointer.
    items.ElementAt(0) = &open;
    EXPECT_EQ(items[0], &open);

    CPtrArray& untyped = items; // still a pointer array to code that wants one
    EXPECT_EQ(untyped.GetAt(1), &open);
    EXPECT_TRUE(untyped.IsKindOf(RUNTIME_CLASS(CPtrArray)));
}

TEST(PtrList, KeepsOrderThroughInsertionsAndRemovals)
{
    int a = 1, b = 2, c = 3, d = 4;
    CPtrList list(2);
    POSITION pb = list.AddTail(&b);
    list.AddHead(&a);
    // The list grows as b, then a b, then a b d; the next line inserts c before d to give a b c d.
    list.InsertAfter(pb, &d);
    list.InsertBefore(list.Find(&d), &c);
    auto order = [&] {
        std::vector<int> values;
        for (POSITION p = list.GetHeadPosition(); p;)
            values.push_back(*static_cast<int*>(list.GetNext(p)));
        return values;
    };
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 3, 4}));
    std::vector<int> backwards;
    for (POSITION p = list.GetTailPosition(); p;)
        backwards.push_back(*static_cast<int*>(list.GetPrev(p)));
    EXPECT_EQ(backwards, (std::vector<int>{4, 3, 2, 1}));

    // Removing b leaves a c d, so index 1 is c and index 3 does not exist.
    list.RemoveAt(pb);
    EXPECT_EQ(list.Find(&b), nullptr);
    EXPECT_EQ(list.GetAt(list.FindIndex(1)), &c);
    EXPECT_EQ(list.FindIndex(3), nullptr);
    // Appending the list to itself copies its three elements once, giving six, with no endless
    // loop. RemoveHead and RemoveTail then take a and d, leaving 4.
    list.AddTail(&list); // the list appended to itself
    EXPECT_EQ(order(), (std::vector<int>{1, 3, 4, 1, 3, 4}));
    EXPECT_EQ(list.RemoveHead(), &a);
    EXPECT_EQ(list.RemoveTail(), &d);
    EXPECT_EQ(list.GetCount(), 4);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    try {
        // GetHead on an empty list throws instead of returning a pointer.
        list.GetHead();
        ADD_FAILURE() << "an empty list had a head";
    } catch (CInvalidArgException* e) {
        e->Delete();
    }
}

} // namespace
