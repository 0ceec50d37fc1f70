// The vCard reader on arbitrary bytes: lines are split, the name parts taken and every line
// applied to a new, unsaved contact of a contacts book in a scratch prefix.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/VCard.h"
#include "platform/com/ComBase.h"
#include "platform/com/ContactsBook.h"
#include "platform/com/OutlookApplication.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Outlook::_ItemsPtr items = [] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        platform::ContactsBook().Save();
        Outlook::_ApplicationPtr application;
        application.CreateInstance(u"Outlook.Application");
        return application->GetNamespace(u"MAPI")->GetDefaultFolder(Outlook::olFolderContacts)->GetItems();
    }();
    std::vector<CString> lines;
    std::vector<int> longLines;
    SplitTextLines(std::string_view(reinterpret_cast<const char*>(data), size), lines, &longLines);
    CString parts[5];
    ReadVCardNameParts(lines, parts);
    try {
        Outlook::_ContactItemPtr contact = items->Add();
        ApplyVCardLines(contact.GetInterfacePtr(), lines);
    } catch (const _com_error&) {
        // A date the book refuses is an error of the mail client, not of the reader.
    }
    return 0;
}
