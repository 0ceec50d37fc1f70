#include "engine/XmlPropertyBag.h"

#include <string_view>

#include "platform/base/Printf.h"
#include "platform/base/WideCrt.h"
#include "platform/xml/XmlDocument.h"

namespace {

std::u16string_view View(const CString& text) { return std::u16string_view(text.GetString(), text.GetLength()); }

} // namespace

bool OrdinalLess::operator()(const CString& a, const CString& b) const { return View(a) < View(b); }

XmlKeyMap& XmlPropertyBag::GetSection(const CString& name) { return sections[name].keys; }

XmlKeyMap& XmlPropertyBag::EnsureSection(const CString& name)
{
    XmlSection& section = sections[name];
    section.name = name;
    return section.keys;
}

const XmlKeyMap* XmlPropertyBag::FindSection(const CString& name) const
{
    auto it = sections.find(name);
    return it == sections.end() ? nullptr : &it->second.keys;
}

bool XmlPropertyBag::SaveToFile(const WCHAR* rootName, const WCHAR* filePath) const
{
    if (!rootName || !filePath)
        return false;
    platform::XmlDocument document;
    platform::XmlElement root = document.CreateDocumentElement(rootName);
    if (!root)
        return false;
    for (const auto& [key, section] : sections) {
        platform::XmlElement element = root.AppendElement(View(section.name));
        if (!element)
            return false;
        for (const auto& [name, value] : section.keys)
            if (!element.SetAttribute(View(name), View(ValueToText(value))))
                return false;
    }
    return document.Save(filePath);
}

bool XmlPropertyBag::LoadFromFile(const WCHAR* filePath)
{
    path = filePath ? filePath : u"";
    platform::XmlDocument document;
    if (!document.Load(filePath))
        return false;
    for (const platform::XmlElement& element : document.DocumentElement().ChildElements()) {
        XmlKeyMap keys;
        for (const platform::XmlAttribute& attribute : element.Attributes())
            keys[CString(attribute.name.c_str())] = CString(attribute.value.c_str());
        CString name(element.Name().c_str());
        XmlSection& section = sections[name];
        section.name = name;
        section.keys = std::move(keys);
    }
    return true;
}

const CString* FindString(const XmlKeyMap& keys, const WCHAR* key)
{
    auto it = keys.find(CString(key));
    return it == keys.end() ? nullptr : std::get_if<CString>(&it->second);
}

LONG ValueToInt(const XmlValue& value)
{
    if (const LONG* number = std::get_if<LONG>(&value))
        return *number;
    if (const CString* text = std::get_if<CString>(&value))
        return _wtol(text->GetString());
    return 0;
}

CString ValueToText(const XmlValue& value)
{
    if (const LONG* number = std::get_if<LONG>(&value))
        return CString(platform::FormatWide(u"%d", *number).c_str());
    if (const CString* text = std::get_if<CString>(&value))
        return *text;
    return CString();
}
