/*
 * Checks that contact files written by the export are read back correctly by an external Python
 * checker built on vobject. Each test installs contacts, exports them, maps every exported path to
 * a host file, runs the checker on those files and compares its pipe-separated lines.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "tests/contacts/ContactsFixture.h"

using namespace contactstest;

using ContactsInterop = ContactsTest;

TEST_F(ContactsInterop, VobjectParsesEveryFileWeWrite)
{
    ContactRecord multiline = MakeContact({
        {ContactProperty::FirstName, u"Jane"},
        {ContactProperty::LastName, u"Doe"},
        {ContactProperty::BusinessAddressStreet, u"1 Main St\r\nSuite 200"},
        {ContactProperty::BusinessAddressCity, u"Springfield"},
        {ContactProperty::Hobby, u"x=y "},
    });
    InstallBook({FullContact(), multiline, MakeContact({{ContactProperty::FirstName, u"Zoë:"}}), ContactRecord(),
                 MakeContact({{ContactProperty::LastName, u"Only"}, {ContactProperty::HomeAddressCity, u"Town"}})});
    std::vector<CString> paths;
    ASSERT_EQ(ExportAll(&paths), 1);
    ASSERT_EQ(paths.size(), 5u);

    std::string command = testsupport::DebianPython() + " " + BRIMVALE_TEST_DATA + "/../check_vcards.py";
    for (const CString& path : paths)
        command += " '" + HostBackupFile(platform::ToUtf8(std::u16string(path.GetString() + 10))).string() + "'";
    std::string output;
    // Standard error is merged into the output, so a failing checker's message prints with the
    // assertion.
    ASSERT_EQ(testsupport::RunCommand(command + " 2>&1", &output), 0) << output;
    // There is one line per file, in install order. The empty record is named .vcf, and the colon
    // after Zoë is dropped from the file name but kept in the first name.
    EXPECT_EQ(output, "John Q Smith.vcf|Smith|John|31|'1 Main St'|Springfield\n"
                      "Jane Doe.vcf|Doe|Jane|5|'1 Main St\\r\\nSuite 200'|Springfield\n"
                      "Zoë.vcf||Zoë:|3|''|\n"
                      ".vcf|||3|''|\n"
                      "Only.vcf|Only||4|''|\n");
}

TEST_F(ContactsInterop, OnlyASemicolonInsideAPartIsEscaped)
{
    InstallBook({MakeContact({{ContactProperty::FirstName, u"Ann;Marie"},
                              {ContactProperty::LastName, u"Back\\slash"},
                              {ContactProperty::BusinessAddressStreet, u"Flat 2; Block C"},
                              {ContactProperty::BusinessAddressCity, u"C:\\Town"}})});
    std::vector<CString> paths;
    ASSERT_EQ(ExportAll(&paths), 1);
    ASSERT_EQ(paths.size(), 1u);
    std::filesystem::path file = HostBackupFile(platform::ToUtf8(std::u16string(paths[0].GetString() + 10)));
    std::string bytes = testsupport::ReadFile(file);
    // Only a semicolon inside a part gets a backslash; a backslash already in the text is written
    // unchanged.
    EXPECT_NE(bytes.find("N:Back\\slash;Ann\\;Marie\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("ADR;WORK:;;Flat 2\\; Block C;C:\\Town\r\n"), std::string::npos) << bytes;

    std::string output;
    std::string command = testsupport::DebianPython() + " " + BRIMVALE_TEST_DATA + "/../check_vcards.py '" +
                          file.string() + "' 2>&1";
    ASSERT_EQ(testsupport::RunCommand(command, &output), 0) << output;
    // The file's own name comes first; what vobject read of the name and address follows.
    EXPECT_EQ(output.substr(output.find('|')), "|Back\\slash|Ann;Marie|4|'Flat 2; Block C'|C:\\Town\n");
}
