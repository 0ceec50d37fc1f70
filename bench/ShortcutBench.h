#pragma once
// What the shortcut bar's benchmarks share: their figures' line, a list of shortcuts, a dragged
// shortcut, and the hot-tracking and drag-over steps they time over a list.

#include <cstdio>
#include <string>

#include "platform/controls/Controls.h"
#include "platform/framework/OleDataObject.h"
#include "platform/framework/OleDataSource.h"
#include "platform/gdi/ImageList.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"
#include "toolkit/DragRecords.h"
#include "toolkit/SHBDragData.h"
#include "toolkit/SHBListCtrl.h"

namespace shortcutbench {

// Prints a timed step's figure on the benchmark's own line.
struct Reporter {
    const char* bench;

    void operator()(const char* what, double seconds, long runs, double goalMs) const
    {
        double ms = seconds / static_cast<double>(runs) * 1e3;
        std::printf("%s : %s, %.4f ms (goal %.1f ms, ratio %.3f)\n", bench, what, ms, goalMs, ms / goalMs);
    }
};

// Four blank 32-pixel icons; the caller destroys the list.
inline HIMAGELIST MakeImages()
{
    HIMAGELIST images = ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, 4, 4);
    ImageList_SetImageCount(images, 4);
    return images;
}

inline void FillList(CTkSHBListCtrl& list, HIMAGELIST images, int count)
{
    list.SetImageList(images, LVSIL_NORMAL);
    for (int i = 0; i < count; ++i) {
        std::u16string text = u"Shortcut number " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
        list.InsertItem(i, text.c_str(), i % 4);
    }
}

// The step's row: the steps walk down a list of 560 pixels and over again.
inline LONG StepY(long step) { return 20 + static_cast<LONG>((step * 7) % 560); }

inline void HotTrackStep(CTkSHBListCtrl& list, long step)
{
    // The list reads the cursor itself, as it does on its timer.
    POINT at{100, StepY(step)};
    ::ClientToScreen(list.m_hWnd, &at);
    ::SetCursorPos(at.x, at.y);
    list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(100, StepY(step)));
}

// A dragged shortcut's data, as a drag from another list brings it; released with the object.
class DraggedShortcut {
public:
    DraggedShortcut()
    {
        TkShortcutDragItem item;
        item.text = u"Dragged";
        TkOfferShortcutDragData(*source, item);
        data.Attach(source->GetDataObject(), FALSE);
    }
    ~DraggedShortcut()
    {
        data.Release();
        source->InternalRelease();
    }
    DraggedShortcut(const DraggedShortcut&) = delete;
    DraggedShortcut& operator=(const DraggedShortcut&) = delete;

    void DragOverStep(CTkSHBListCtrl& list, long step)
    {
        TkDropTargetRecord record{};
        record.window = &list;
        record.dataObject = &data;
        record.x = 100;
        record.y = StepY(step);
        list.SendMessage(WM_TK_DRAGOVER, 0, reinterpret_cast<LPARAM>(&record));
    }

private:
    COleDataSource* source = new COleDataSource;
    COleDataObject data;
};

} // namespace shortcutbench
