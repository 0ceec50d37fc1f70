/*
 * Checks the COM layer: apartment set-up, finding and creating the mail client's application
 * class, smart-pointer interface queries, BSTR and _bstr_t, _com_error, automation dates and
 * _variant_t. The application class exists only after InstallBook registers it, so tests that
 * create one call it first. Creation also needs an initialised apartment, either this thread's own
 * or, for workers, the multithreaded one held by a ComApartment. Date tests convert both ways and
 * check the ends of the range.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/com/Bstr.h"
#include "platform/com/ComBase.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "platform/com/OutlookApplication.h"
#include "platform/com/Variant.h"
#include "tests/contacts/ContactsTestSupport.h"

using namespace contactstest;

TEST(ComApartments, InitialisationCountsAndRefusesAChangeOfModel)
{
    // The first call returns S_OK and a repeat of the same model returns S_FALSE. Both count, so
    // the two CoUninitialize calls below balance them. Asking for the other model is refused with
    // RPC_E_CHANGED_MODE.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), RPC_E_CHANGED_MODE);
    CoUninitialize();
    CoUninitialize();
}

TEST(ComApartments, ObjectsNeedAnApartmentButWorkersShareTheMultithreadedOne)
{
    InstallBook();
    Outlook::_ApplicationPtr application;
    HRESULT withoutCom = S_OK;
    // A fresh thread with no apartment at all cannot create objects. join() ends the thread before
    // the captured result is read.
    std::thread([&] { withoutCom = application.CreateInstance(u"Outlook.Application"); }).join();
    EXPECT_EQ(withoutCom, CO_E_NOTINITIALIZED);

    ComApartment apartment; // the user-interface thread's, as at start-up
    HRESULT fromWorker = E_FAIL;
    // This thread has not initialised COM itself, yet it succeeds through the multithreaded
    // apartment created above.
    std::thread([&] {
        Outlook::_ApplicationPtr workerApplication;
        fromWorker = workerApplication.CreateInstance(u"Outlook.Application");
    }).join();
    EXPECT_EQ(fromWorker, S_OK);
}

TEST(ComClasses, TheMailClientExistsOnlyWithItsBook)
{
    ComApartment apartment;
    CLSID clsid{};
    // Before InstallBook the ProgID is unknown, and creation by CLSID reports the class as not
    // registered. A failed creation leaves the pointer null.
    EXPECT_EQ(CLSIDFromProgID(u"Outlook.Application", &clsid), CO_E_CLASSSTRING);
    Outlook::_ApplicationPtr application;
    EXPECT_EQ(application.CreateInstance(u"Outlook.Application"), CO_E_CLASSSTRING);
    EXPECT_EQ(application.CreateInstance(CLSID_OutlookApplication), REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(application);

    InstallBook();
    // The ProgID lookup ignores case once the book is installed.
    EXPECT_EQ(CLSIDFromProgID(u"outlook.application", &clsid), S_OK);
    EXPECT_TRUE(clsid == CLSID_OutlookApplication);
    EXPECT_EQ(CLSIDFromProgID(u"Word.Application", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromProgID(u"", &clsid), CO_E_CLASSSTRING) << "classes without a ProgID are not found by an empty one";
    EXPECT_EQ(application.CreateInstance(u"Outlook.Application", nullptr, CLSCTX_ALL), S_OK);
    EXPECT_TRUE(application);
}

TEST(ComSmartPointers, QueryForOtherInterfacesAndRaiseOnNull)
{
    ComApartment apartment;
    InstallBook();
    Outlook::_ApplicationPtr application;
    ASSERT_EQ(application.CreateInstance(u"Outlook.Application"), S_OK);
    // Building one smart pointer from another queries the target interface; an interface that is
    // not offered leaves the new pointer null.
    IDispatchPtr dispatch = application;
    EXPECT_TRUE(dispatch);
    Outlook::_ItemsPtr items = dispatch; // not an interface the application offers
    EXPECT_FALSE(items);
    try {
        // Calling through a null smart pointer raises _com_error with E_POINTER instead of
        // dereferencing it.
        items->GetCount();
        FAIL() << "a call through a null pointer must raise";
    } catch (const _com_error& error) {
        EXPECT_EQ(error.Error(), E_POINTER);
    }
}

TEST(ComStrings, BstrKeepsLengthAndEmbeddedZeros)
{
    const WCHAR text[] = {u'a', 0, u'b'};
    // The length is stored apart from the text, so the embedded zero is kept and a terminator
    // still follows at index 3.
    BSTR bstr = SysAllocStringLen(text, 3);
    EXPECT_EQ(SysStringLen(bstr), 3u);
    EXPECT_EQ(bstr[2], u'b');
    EXPECT_EQ(bstr[3], 0);
    SysFreeString(bstr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);

    _bstr_t copy(u"Smith");
    _bstr_t other = copy;
    EXPECT_EQ(other.length(), 5u);
    // Copying a _bstr_t gives the copy its own BSTR rather than sharing one.
    EXPECT_NE(other.GetBSTR(), copy.GetBSTR());
    // A default _bstr_t converts to a null pointer, not an empty string.
    EXPECT_EQ(static_cast<const WCHAR*>(_bstr_t()), nullptr);
}

TEST(ComErrors, MessageNamesUnknownCodes)
{
    // A code with no known message gets a generic text with the code in eight hex digits.
    EXPECT_EQ(std::u16string(_com_error(static_cast<HRESULT>(0x80041234)).ErrorMessage()),
              u"Unknown error 0x80041234");
    EXPECT_EQ(_com_error(E_FAIL).Error(), E_FAIL);
}

// date is the automation value: days from 1899-12-30, with the time of day as the fraction.
struct DateCase {
    int year, month, day, hour, minute, second;
    double date;
};

TEST(AutomationDates, ConvertBothWays)
{
    // 1900-01-01 is two days after the epoch, and 12:00 is 0.5. For negative values the whole part
    // counts days back, while the fraction still runs forward: -1.25 is 1899-12-29 plus 0.25 of a
    // day, 06:00. The range runs from 100-01-01 (-657434) to 9999-12-31 (2958465).
    const DateCase cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},       {1899, 12, 30, 12, 0, 0, 0.5},
        {1900, 1, 1, 0, 0, 0, 2.0},         {2026, 1, 15, 0, 0, 0, 46037.0},
        {1899, 12, 29, 6, 0, 0, -1.25},     {4501, 1, 1, 0, 0, 0, 949998.0},
        {100, 1, 1, 0, 0, 0, -657434.0},    {9999, 12, 31, 0, 0, 0, 2958465.0},
        {2000, 2, 29, 18, 30, 15, 36585.0 + (18 * 3600 + 30 * 60 + 15) / 86400.0},
    };
    for (const DateCase& c : cases) {
        SYSTEMTIME time{};
        time.wYear = static_cast<WORD>(c.year);
        time.wMonth = static_cast<WORD>(c.month);
        time.wDay = static_cast<WORD>(c.day);
        time.wHour = static_cast<WORD>(c.hour);
        time.wMinute = static_cast<WORD>(c.minute);
        time.wSecond = static_cast<WORD>(c.second);
        double date = 0;
        ASSERT_TRUE(SystemTimeToVariantTime(&time, &date)) << c.year;
        // DOUBLE_EQ allows a few units of rounding in the fractional time.
        EXPECT_DOUBLE_EQ(date, c.date) << c.year;
        SYSTEMTIME back{};
        ASSERT_TRUE(VariantTimeToSystemTime(c.date, &back)) << c.year;
        EXPECT_EQ(back.wYear, c.year);
        EXPECT_EQ(back.wMonth, c.month);
        EXPECT_EQ(back.wDay, c.day);
        EXPECT_EQ(back.wHour, c.hour);
        EXPECT_EQ(back.wMinute, c.minute);
        EXPECT_EQ(back.wSecond, c.second);
    }
    SYSTEMTIME thursday{};
    ASSERT_TRUE(VariantTimeToSystemTime(46037.0, &thursday));
    // Day 46037 is 2026-01-15, a Thursday.
    EXPECT_EQ(thursday.wDayOfWeek, 4);
}

TEST(AutomationDates, RefuseWhatIsNoDate)
{
    // The fields are given in SYSTEMTIME order: year, month, day of week, day, hour. So {2023, 2,
    // 0, 29} is February 29 of a common year. Years 99 and 10000 lie outside the range 100 to
    // 9999.
    const SYSTEMTIME bad[] = {
        {2023, 2, 0, 29, 0, 0, 0, 0}, {2023, 13, 0, 1, 0, 0, 0, 0}, {99, 1, 0, 1, 0, 0, 0, 0},
        {10000, 1, 0, 1, 0, 0, 0, 0}, {2023, 4, 0, 31, 0, 0, 0, 0}, {2023, 1, 0, 1, 24, 0, 0, 0},
    };
    for (const SYSTEMTIME& time : bad) {
        double date = 0;
        EXPECT_FALSE(SystemTimeToVariantTime(&time, &date)) << time.wYear << "-" << time.wMonth << "-" << time.wDay;
    }
    SYSTEMTIME out{};
    // One day past each end of the range is refused.
    EXPECT_FALSE(VariantTimeToSystemTime(2958466.0, &out));
    EXPECT_FALSE(VariantTimeToSystemTime(-657435.0, &out));
}

TEST(AutomationVariants, CopyOwnsItsTextAndMissingIsAnError)
{
    _variant_t text(u"MAPI");
    // The copy owns its own BSTR, so the two pointers differ.
    _variant_t copy = text;
    EXPECT_EQ(copy.vt, VT_BSTR);
    EXPECT_NE(copy.bstrVal, text.bstrVal);
    EXPECT_EQ(std::u16string(copy.bstrVal), u"MAPI");
    // vtMissing is the error variant holding DISP_E_PARAMNOTFOUND, the automation value for an
    // argument that was left out.
    EXPECT_EQ(vtMissing.vt, VT_ERROR);
    EXPECT_EQ(vtMissing.scode, DISP_E_PARAMNOTFOUND);
    _variant_t number(7);
    EXPECT_EQ(number.vt, VT_I4);
    EXPECT_EQ(number.lVal, 7);
}
