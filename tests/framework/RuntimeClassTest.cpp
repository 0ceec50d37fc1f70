/*
 * Checks the framework's run-time class records against a small test class tree and against the
 * framework's own file, archive, memory and exception classes. Chain turns a record into the list
 * of class names reached by following base-class links, so each case compares a whole inheritance
 * path at once. The cases also check which records can create objects, that IsKindOf walks only
 * upward, that records are usable from global constructors, and that exceptions thrown as pointers
 * keep their exact class and are released through Delete according to their auto-delete flag.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Exception.h"
#include "platform/framework/ArchiveException.h"
#include "platform/framework/FileException.h"
#include "platform/framework/MemFile.h"
#include "tests/framework/ShapeClasses.h"

namespace {

// Walks from the given record through m_pBaseClass until a null link, so the result runs from the
// class itself to the root; CObject alone gives {"CObject"} and a null record gives an empty list.
std::vector<std::string> Chain(const CRuntimeClass* record)
{
    std::vector<std::string> names;
    for (; record; record = record->m_pBaseClass)
        names.emplace_back(record->m_lpszClassName);
    return names;
}

struct ClassCase {
    CRuntimeClass* record;
    std::vector<std::string> chain;
    bool creatable;
};

// CShape and CSquare, implemented with IMPLEMENT_DYNAMIC, are expected to give null from
// CreateObject, as are CObject and the framework's file and exception classes; only the dyncreate
// cases must build an object.
TEST(RuntimeClass, RecordsChainToTheirBaseAndCreateOnlyDyncreateClasses)
{
    const ClassCase cases[] = {
        {RUNTIME_CLASS(CObject), {"CObject"}, false},
        {RUNTIME_CLASS(CShape), {"CShape", "CObject"}, false},
        {RUNTIME_CLASS(CCircle), {"CCircle", "CShape", "CObject"}, true},
        {RUNTIME_CLASS(CRing), {"CRing", "CCircle", "CShape", "CObject"}, true},
        {RUNTIME_CLASS(CSquare), {"CSquare", "CShape", "CObject"}, false},
        {RUNTIME_CLASS(CSketchDocument), {"CSketchDocument", "CCmdTarget", "CObject"}, true},
        {RUNTIME_CLASS(CMemFile), {"CMemFile", "CFile", "CObject"}, false},
        {RUNTIME_CLASS(CFileException), {"CFileException", "CException", "CObject"}, false},
        {RUNTIME_CLASS(CArchiveException), {"CArchiveException", "CException", "CObject"}, false},
        {RUNTIME_CLASS(CMemoryException), {"CMemoryException", "CException", "CObject"}, false},
    };
    for (const auto& c : cases) {
        // Labels any failure with the class under test, which is the first name of its expected
        // chain.
        SCOPED_TRACE(c.chain.front());
        EXPECT_EQ(Chain(c.record), c.chain);
        // The unique_ptr frees each created object at the end of its iteration; a null result just
        // leaves it empty.
        std::unique_ptr<CObject> made(c.record->CreateObject());
        EXPECT_EQ(made != nullptr, c.creatable);
        if (made) {
            // The new object is of exactly the record's class, fully constructed.
            EXPECT_EQ(made->GetRuntimeClass(), c.record);
            EXPECT_TRUE(made->IsKindOf(c.record));
        }
    }
}

// A CRing matches its whole chain up to CObject but not its sibling CSquare, and a CSquare matches
// neither CCircle, a sibling, nor CCmdTarget, which lies on another branch.
TEST(RuntimeClass, IsKindOfFollowsTheChainUpwardOnly)
{
    CRing ring;
    CSquare square(2);
    struct KindCase {
        const CObject* object;
        CRuntimeClass* asked;
        bool expected;
    } cases[] = {
        {&ring, RUNTIME_CLASS(CRing), true},     {&ring, RUNTIME_CLASS(CCircle), true},
        {&ring, RUNTIME_CLASS(CShape), true},    {&ring, RUNTIME_CLASS(CObject), true},
        {&ring, RUNTIME_CLASS(CSquare), false},  {&square, RUNTIME_CLASS(CCircle), false},
        {&square, RUNTIME_CLASS(CShape), true},  {&square, RUNTIME_CLASS(CCmdTarget), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.object->GetRuntimeClass()->m_lpszClassName) + " as " +
                     c.asked->m_lpszClassName);
        // IsKindOf returns a BOOL, so it is compared with FALSE before being matched against the
        // expected bool.
        EXPECT_EQ(c.object->IsKindOf(c.asked) != FALSE, c.expected);
    }
    // A base class reference still reports the object's own class.
    const CShape& asShape = ring;
    // The call goes through a CShape reference, so getting CRing back shows the record follows the
    // object's dynamic type, not the static one.
    EXPECT_EQ(asShape.GetRuntimeClass(), RUNTIME_CLASS(CRing));
}

// The defaults in StartupSighting are the opposite of every expected value, so each check passes
// only if startup code filled it from working records: a CRing seen as a CShape but not a CSquare,
// a base named CCircle, and a created object with CCircle's default radius of 7.
TEST(RuntimeClass, RecordsAreCompleteBeforeGlobalConstructorsRun)
{
    const StartupSighting& seen = SightingAtStartup();
    EXPECT_TRUE(seen.ringIsShape);
    EXPECT_FALSE(seen.ringIsSquare);
    // ASSERT stops the test here so the next line never builds a string from a null pointer.
    ASSERT_NE(seen.ringBaseName, nullptr);
    EXPECT_EQ(std::string(seen.ringBaseName), "CCircle");
    EXPECT_EQ(seen.createdRadius, 7);
}

TEST(RuntimeClass, ExceptionsCaughtAsTheBaseKeepTheirClass)
{
    // Each pair joins the record the exception must report with a function that throws it; the
    // lambdas capture nothing, so they convert to plain function pointers.
    const std::vector<std::pair<CRuntimeClass*, void (*)()>> throwers = {
        {RUNTIME_CLASS(CFileException), [] { AfxThrowFileException(CFileException::badPath); }},
        {RUNTIME_CLASS(CArchiveException), [] { AfxThrowArchiveException(CArchiveException::endOfFile); }},
        {RUNTIME_CLASS(CMemoryException), [] { AfxThrowMemoryException(); }},
        {RUNTIME_CLASS(CInvalidArgException), [] { AfxThrowInvalidArgException(); }},
    };
    for (const auto& [record, thrower] : throwers) {
        SCOPED_TRACE(record->m_lpszClassName);
        try {
            thrower();
            // Reached only if the thrower returned normally.
            ADD_FAILURE() << "nothing thrown";
        } catch (CException* e) {
            EXPECT_EQ(e->GetRuntimeClass(), record);
            WCHAR text[200];
            // The message goes into a 200-character buffer; both a success result and a non-empty
            // first character are required.
            EXPECT_TRUE(e->GetErrorMessage(text, 200));
            EXPECT_NE(text[0], 0);
            e->Delete();
        }
    }
}

// Delete is expected to release an exception only when its m_bAutoDelete flag allows it.
TEST(RuntimeClass, DeleteFreesOnlyExceptionsMadeForAutoDelete)
{
    // On the stack with auto-delete off: Delete must leave it alone (ASan would report a bad free).
    CFileException onStack(CFileException::fileNotFound);
    // With the flag off, Delete must not free an object that lives on the stack; reading m_cause
    // afterwards shows it is still intact.
    onStack.m_bAutoDelete = FALSE;
    onStack.Delete();
    EXPECT_EQ(onStack.m_cause, CFileException::fileNotFound);

    // Made with new and never deleted directly, so the Delete call is the only release it gets.
    auto* onHeap = new CFileException(CFileException::diskFull);
    onHeap->Delete(); // freed here; the leak checker would see it otherwise
}

} // namespace
