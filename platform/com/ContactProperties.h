#pragma once
// The contact item properties the contacts book keeps, by their object-model names. Each list is
// an X-macro: X(Name) once per property, in the order of the book's property ids.

#define BRIMVALE_CONTACT_TEXT_PROPERTIES(X)                                                                  \
    X(FirstName) X(MiddleName) X(LastName) X(Suffix) X(Title) X(CompanyName) X(JobTitle) X(Profession)        \
    X(BusinessTelephoneNumber) X(Business2TelephoneNumber) X(HomeTelephoneNumber) X(Home2TelephoneNumber)   \
    X(PrimaryTelephoneNumber) X(MobileTelephoneNumber) X(CarTelephoneNumber) X(BusinessFaxNumber)           \
    X(HomeFaxNumber) X(PagerNumber) X(WebPage) X(Email1Address) X(Email2Address) X(Email3Address)           \
    X(BusinessAddressPostOfficeBox) X(OfficeLocation) X(BusinessAddressStreet) X(BusinessAddressCity)        \
    X(BusinessAddressState) X(BusinessAddressPostalCode) X(BusinessAddressCountry)                          \
    X(HomeAddressPostOfficeBox) X(HomeAddressStreet) X(HomeAddressCity) X(HomeAddressState)                 \
    X(HomeAddressPostalCode) X(HomeAddressCountry) X(OtherAddressPostOfficeBox) X(OtherAddressStreet)       \
    X(OtherAddressCity) X(OtherAddressState) X(OtherAddressPostalCode) X(OtherAddressCountry) X(Spouse)     \
    X(Children) X(NickName) X(Hobby) X(Language)

#define BRIMVALE_CONTACT_DATE_PROPERTIES(X) X(Birthday) X(Anniversary)
