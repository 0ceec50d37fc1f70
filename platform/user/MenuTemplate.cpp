// Menus built from RT_MENU templates.

#include <cstring>
#include <mutex>
#include <string>

#include "platform/base/LastError.h"
#include "platform/base/ResourceModule.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/user/MenuTable.h"

namespace platform::ui {
namespace {

std::mutex sourceLock; // guards source
MenuResourceSource source;

// Without a source of its own, a program's menus come from its compiled resource sets.
bool FindCompiledMenu(HINSTANCE instance, LPCWSTR name, const void** bytes, std::size_t* size)
{
    HRSRC resource = FindResourceW(instance, name, RT_MENU);
    const void* data = resource ? LockResource(LoadResource(instance, resource)) : nullptr;
    if (!data)
        return false;
    *bytes = data;
    *size = SizeofResource(instance, resource);
    return true;
}

// A template nests no deeper than the menus themselves may.
constexpr int MaxTemplateDepth = 30;

// A template the resource calls did not hand out was made by the program itself (a static
// table); it is read to its last MF_END, but never past this many bytes.
constexpr std::size_t UnknownTemplateLimit = 1 << 20;

class TemplateReader {
public:
    TemplateReader(const void* bytes, std::size_t size)
        : data_(static_cast<const unsigned char*>(bytes))
        , size_(size)
    {
    }

    bool Word(WORD* value)
    {
        if (size_ - pos_ < 2)
            return false;
        *value = static_cast<WORD>(data_[pos_] | data_[pos_ + 1] << 8);
        pos_ += 2;
        return true;
    }

    // A zero-ended UTF-16 text; false when the data ends before its zero.
    bool Text(std::u16string* text)
    {
        text->clear();
        for (;;) {
            WORD c = 0;
            if (!Word(&c))
                return false;
            if (c == 0)
                return true;
            text->push_back(static_cast<char16_t>(c));
        }
    }

    bool Skip(std::size_t count)
    {
        if (size_ - pos_ < count)
            return false;
        pos_ += count;
        return true;
    }

private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Reads one level of items into menu; false when the data ran out before the level's MF_END
// (the items read so far stay).
bool ReadLevel(TemplateReader& reader, HMENU menu, int depth)
{
    for (;;) {
        WORD flags = 0;
        if (!reader.Word(&flags))
            return false;
        bool last = (flags & MF_END) != 0;
        UINT itemFlags = flags & ~MF_END;
        std::u16string text;
        if (itemFlags & MF_POPUP) {
            if (!reader.Text(&text))
                return false;
            HMENU sub = CreatePopupMenu();
            if (!sub)
                return false;
            bool complete = depth < MaxTemplateDepth && ReadLevel(reader, sub, depth + 1);
            AppendMenuW(menu, itemFlags | MF_BYPOSITION, reinterpret_cast<UINT_PTR>(sub), text.c_str());
            if (!complete)
                return false;
        } else {
            WORD id = 0;
            if (!reader.Word(&id) || !reader.Text(&text))
                return false;
            // MENUITEM SEPARATOR is an item with no flags, no id and no text.
            if (itemFlags == 0 && id == 0 && text.empty())
                itemFlags = MF_SEPARATOR;
            // Owner-drawn and bitmap items carry no pointer in a template.
            itemFlags &= ~(MF_OWNERDRAW | MF_BITMAP);
            AppendMenuW(menu, itemFlags | MF_BYPOSITION, id, text.c_str());
        }
        if (last)
            return true;
    }
}

} // namespace

HMENU LoadMenuTemplate(const void* bytes, std::size_t size)
{
    if (!bytes) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    TemplateReader reader(bytes, size);
    WORD version = 0, offset = 0;
    if (!reader.Word(&version) || !reader.Word(&offset) || version != 0 || !reader.Skip(offset)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HMENU menu = CreateMenu();
    if (!menu)
        return nullptr;
    // A template cut short keeps the items read whole; nothing is read past its end.
    ReadLevel(reader, menu, 0);
    return menu;
}

void SetMenuResourceSource(MenuResourceSource newSource)
{
    std::lock_guard guard(sourceLock);
    source = newSource;
}

} // namespace platform::ui

using namespace platform::ui;

HMENU LoadMenuIndirectW(const MENUTEMPLATEW* menuTemplate)
{
    std::size_t size = 0;
    {
        std::lock_guard guard(sourceLock);
        if (source.sizeOf && menuTemplate)
            size = source.sizeOf(menuTemplate);
    }
    return LoadMenuTemplate(menuTemplate, size ? size : UnknownTemplateLimit);
}

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name)
{
    MenuResourceSource current;
    {
        std::lock_guard guard(sourceLock);
        current = source;
    }
    if (!current.find)
        current.find = &FindCompiledMenu;
    const void* bytes = nullptr;
    std::size_t size = 0;
    if (!current.find(instance, name, &bytes, &size)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return LoadMenuTemplate(bytes, size);
}
