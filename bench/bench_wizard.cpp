// Creating and painting a wizard page of 496 x 165 dialog units from a template with the usual mix
// of 27 controls (labels, edits, check boxes, radio buttons, group boxes, a combo box, a list box,
// push buttons, a progress bar and a report list), in "MS Sans Serif" 8. Prints the best time of
// creating, of painting and of both against the goal of 20 ms; there is no peer tool for dialogs.
// Usage: bench_wizard [repetitions] (default 20).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "platform/user/DialogCodes.h"
#include "platform/user/DialogTemplate.h"
#include "platform/user/Dialogs.h"
#include "platform/user/Paint.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"

namespace {

// The goal in seconds; main's exit status depends on whether the best combined time stays within
// it.
constexpr double GoalSeconds = 0.020;

// A DLGTEMPLATE written as the resource compiler lays it out: WORD strings, items on DWORDs.
class Template {
public:
    // With DS_SETFONT in the style, the header must be followed in this order by the menu, the
    // class, the title, the point size and the face name; cdit starts at 0, and Item updates it.
    Template(DWORD style, short cx, short cy)
    {
        DLGTEMPLATE header{style, 0, 0, 0, 0, cx, cy};
        Raw(&header, sizeof header);
        Word(0); // no menu
        Word(0); // the dialog class
        // The page has an empty title.
        Text(u"");
        // The point size of the font named next.
        Word(8);
        Text(u"MS Sans Serif");
    }
    // Adds WS_CHILD and WS_VISIBLE to every item and writes its class as a string rather than an
    // ordinal.
    void Item(const char16_t* className, const char16_t* text, WORD id, DWORD style, short x, short y, short cx, short cy)
    {
        // Each item must start on a 4-byte boundary: if 54 bytes have been written so far, two
        // zero bytes are added to reach 56.
        while (bytes_.size() % 4)
            bytes_.push_back(0);
        DLGITEMTEMPLATE item{WS_CHILD | WS_VISIBLE | style, 0, x, y, cx, cy, id};
        Raw(&item, sizeof item);
        Text(className);
        Text(text);
        Word(0); // no creation data
        ++count_;
        // The header's item count is rewritten after every item, so it always equals the items
        // added; memcpy writes it into the byte buffer at the field's offset.
        std::memcpy(bytes_.data() + offsetof(DLGTEMPLATE, cdit), &count_, sizeof count_);
    }
    // The pointer points into bytes_, and any later Item may reallocate that buffer, so call this
    // only after the last item.
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

private:
    void Raw(const void* data, size_t size)
    {
        auto* p = static_cast<const BYTE*>(data);
        bytes_.insert(bytes_.end(), p, p + size);
    }
    void Word(WORD value) { Raw(&value, sizeof value); }
    void Text(const char16_t* text)
    {
        // The length includes the terminating zero and is counted in bytes, two for each
        // character.
        Raw(text, (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t));
    }
    // The whole template as it grows; count_ mirrors the cdit field in the header.
    std::vector<BYTE> bytes_;
    WORD count_ = 0;
};

Template WizardPage()
{
    // DS_CONTROL together with WS_CHILD makes the page a child inside the sheet window, not a
    // separate top-level dialog.
    Template t(DS_SETFONT | DS_CONTROL | WS_CHILD | WS_VISIBLE, 496, 165);
    t.Item(u"Static", u"Choose what to back up and where the backup goes.", 100, SS_LEFT, 7, 4, 482, 10);
    const char16_t* labels[] = {u"Backup name:", u"Destination:", u"Archive password:", u"Confirm:", u"Description:"};
    for (int i = 0; i < 5; ++i) {
        t.Item(u"Static", labels[i], static_cast<WORD>(110 + i), SS_LEFT, 14, static_cast<short>(24 + i * 16), 70, 8);
        // Edit ids run from 120 to 124; only i = 2 and 3 (the password and its confirmation) get
        // ES_PASSWORD. Each edit sits 2 units above its label: for i = 4, the label is at 88 and
        // the edit at 86.
        t.Item(u"Edit", i == 0 ? u"My Documents" : u"", static_cast<WORD>(120 + i),
            WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | (i == 2 || i == 3 ? ES_PASSWORD : 0), 88, static_cast<short>(22 + i * 16), 150, 12);
    }
    t.Item(u"Button", u"&Browse...", 130, BS_PUSHBUTTON | WS_TABSTOP, 242, 37, 50, 14);
    t.Item(u"Button", u"Options", 131, BS_GROUPBOX, 300, 18, 189, 66);
    const char16_t* checks[] = {u"&Compress files", u"&Encrypt the archive", u"Verify after backup", u"Split into volumes"};
    for (int i = 0; i < 4; ++i)
        t.Item(u"Button", checks[i], static_cast<WORD>(132 + i), BS_AUTOCHECKBOX | WS_TABSTOP, 308, static_cast<short>(30 + i * 12), 170, 10);
    t.Item(u"Button", u"Schedule", 140, BS_GROUPBOX, 300, 88, 189, 50);
    const char16_t* radios[] = {u"&Now", u"Every &day", u"Every &week"};
    for (int i = 0; i < 3; ++i)
        t.Item(u"Button", radios[i], static_cast<WORD>(141 + i), BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0), 308,
            static_cast<short>(100 + i * 12), 80, 10);
    // For a combo box, the 60-unit height includes its drop-down list.
    t.Item(u"ComboBox", u"", 145, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 390, 100, 90, 60);
    t.Item(u"ListBox", u"", 150, WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 14, 104, 120, 40);
    t.Item(WC_LISTVIEWW, u"", 151, WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 140, 104, 150, 40);
    t.Item(u"msctls_progress32", u"", 152, 0, 14, 148, 276, 9);
    t.Item(u"Static", u"Ready.", 153, SS_LEFT, 300, 148, 100, 8);
    t.Item(u"Button", u"&Advanced...", 154, BS_PUSHBUTTON | WS_TABSTOP, 439, 144, 50, 14);
    return t;
}

// Returning TRUE for WM_INITDIALOG lets the dialog manager set the default focus; every other
// message goes to default handling.
INT_PTR PageProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }

} // namespace

int main(int argc, char** argv)
{
    using platform::ui::TestDriver;
    int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    platform::ui::InstallDrawing();
    // The list view and progress bar classes come from the common controls, while the calls below
    // register the built-in classes the template names as strings.
    INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&init);
    platform::ui::RegisterButtonClass();
    platform::ui::RegisterStaticClass();
    platform::ui::RegisterEditClass();
    platform::ui::RegisterListBoxClass();
    platform::ui::RegisterComboBoxClass();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    // A system color index plus 1 is the usual way to use a system color as a class brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = u"WizardBenchSheet";
    RegisterClassExW(&wc);
    HWND sheet = CreateWindowExW(0, u"WizardBenchSheet", u"Backup Wizard", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 820, 360, nullptr,
        nullptr, nullptr, nullptr);
    TestDriver::PumpUntilIdle();
    Template page = WizardPage();
    double create = 1e9, paint = 1e9, both = 1e9;
    int controls = 0;
    // The three minima are kept separately, so the best create and the best paint may come from
    // different rounds; both is therefore never less than create plus paint.
    for (int round = 0; round < repetitions; ++round) {
        auto start = std::chrono::steady_clock::now();
        HWND dialog = CreateDialogIndirectParamW(nullptr, page.Get(), sheet, PageProc, 0);
        double created = benchsupport::Seconds(start);
        if (!dialog) {
            std::printf("the wizard page was not created\n");
            return 1;
        }
        // RDW_UPDATENOW together with RDW_ALLCHILDREN paints the page and all 27 controls before
        // returning, so total - created is the paint time.
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        double total = benchsupport::Seconds(start);
        create = std::min(create, created);
        paint = std::min(paint, total - created);
        both = std::min(both, total);
        // The count starts again at zero each round, and the count printed is the one from the
        // last round.
        controls = 0;
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            ++controls;
        DestroyWindow(dialog);
        // Pumping after the destroy keeps the destruction messages out of the next round's
        // creation time.
        TestDriver::PumpUntilIdle();
    }
    DestroyWindow(sheet);
    std::printf("wizard page of 496 x 165 DLU with %d controls: create %.3f ms, paint %.3f ms, both %.3f ms (goal %.0f ms)\n", controls,
        create * 1000, paint * 1000, both * 1000, GoalSeconds * 1000);
    // The exit status is 0 only when the best combined time is within the goal.
    return both <= GoalSeconds ? 0 : 1;
}
