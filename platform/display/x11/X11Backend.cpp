/*
 * Mirrors each top-level window of the window system as an X window, shows its drawn surface
 * there, and feeds X input, clipboard, tray and drag-and-drop events back in as injected input and
 * host calls. One class serves as backend, surface presenter, clipboard bridge, tray host and
 * drop-target host. Calls from program threads and the private event thread share the X connection
 * and every map under one mutex. Open connects, interns atoms, reads the screen and work area and
 * starts the event thread last; Close stops and joins that thread before closing the display.
 * StartX11Backend opens the class and installs it in every role; StopX11Backend removes it in
 * reverse order.
 */
#include "platform/display/x11/X11Backend.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <cstdio>
#include <poll.h>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/Utf.h"
#include "platform/desktop/DropFiles.h"
#include "platform/desktop/UriList.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibSurface.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/ScreenSurface.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Backend.h"
#include "platform/user/Clipboard.h"
#include "platform/user/Input.h"
#include "platform/user/InputInjection.h"
#include "platform/user/Messages.h"
#include "platform/user/TrayIcon.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowData.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowInternals.h"
#include "platform/user/WindowSurfaces.h"
#include "platform/user/WindowTree.h"

// Xlib last: its macros (None, Bool, Status, ...) must not meet the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace platform::ui {

namespace {

using XWindow = ::Window;

// Maps an X keysym to a virtual-key code, with 0 for keys it does not know. Letters of either case
// map to 'A' to 'Z', so XK_c and XK_C both give 'C'; digits map to '0' to '9'. F1 to F12 are
// counted from VK_F1, since both sets are consecutive.
int VirtualKeyOf(KeySym sym)
{
    if (sym >= XK_a && sym <= XK_z)
        return static_cast<int>('A' + (sym - XK_a));
    if (sym >= XK_A && sym <= XK_Z)
        return static_cast<int>('A' + (sym - XK_A));
    if (sym >= XK_0 && sym <= XK_9)
        return static_cast<int>('0' + (sym - XK_0));
    if (sym >= XK_F1 && sym <= XK_F12)
        return VK_F1 + static_cast<int>(sym - XK_F1);
    switch (sym) {
    case XK_Return: case XK_KP_Enter: return VK_RETURN;
    case XK_Escape: return VK_ESCAPE;
    case XK_Tab: case XK_ISO_Left_Tab: return VK_TAB;
    case XK_BackSpace: return VK_BACK;
    case XK_Delete: return VK_DELETE;
    case XK_Insert: return VK_INSERT;
    case XK_Home: return VK_HOME;
    case XK_End: return VK_END;
    case XK_Prior: return VK_PRIOR;
    case XK_Next: return VK_NEXT;
    case XK_Left: return VK_LEFT;
    case XK_Right: return VK_RIGHT;
    case XK_Up: return VK_UP;
    case XK_Down: return VK_DOWN;
    case XK_space: return VK_SPACE;
    case XK_Shift_L: case XK_Shift_R: return VK_SHIFT;
    case XK_Control_L: case XK_Control_R: return VK_CONTROL;
    case XK_Alt_L: case XK_Alt_R: return VK_MENU;
    case XK_Menu: return VK_APPS;
    case XK_Pause: return VK_PAUSE;
    case XK_Caps_Lock: return VK_CAPITAL;
    default: return 0;
    }
}

// X reports errors after the fact: a window that another client (a tray, a window manager) or our
// own destroy took away between a request and its arrival is no reason to end the program, which
// Xlib's own handler does, from whichever thread reads the error. Such errors are dropped; others
// are reported and the program goes on.
int ReportXError(Display* display, XErrorEvent* error)
{
    // Xlib ignores the handler's return value, so 0 serves for both the dropped and the reported
    // case.
    if (error->error_code == BadWindow || error->error_code == BadDrawable || error->error_code == BadMatch)
        return 0;
    char text[128] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    fprintf(stderr, "X error: %s (request %d)\n", text, error->request_code);
    return 0;
}

// One icon the program added to the tray, keyed by its owning window and id, and kept whether or
// not a tray runs. xwindow stays 0 until a tray first takes the icon.
struct TrayEntry {
    HWND window = nullptr;
    UINT id = 0;
    XWindow xwindow = 0; // made when a tray first takes the icon
    HICON icon = nullptr;
    std::u16string tip;
    bool hidden = false;
};

} // namespace

// Program threads call the overrides, while Handle and the drag-and-drop helpers run on the event
// thread. All X requests are made with lock_ held, on top of the locking Xlib does after
// XInitThreads.
class X11Backend final : public Backend, public SurfacePresenter, public ClipboardBridge, public TrayHost, public DropTargetHost {
public:
    bool Open(const char* name)
    {
        // XInitThreads comes before every other Xlib call, so one connection can serve the event
        // thread and the program threads. The error handler goes in before the display opens, so
        // errors during setup are caught too.
        XInitThreads();
        XSetErrorHandler(ReportXError);
        display_ = XOpenDisplay(name);
        // With no display, nothing is started and the caller gets false.
        if (!display_)
            return false;
        screen_ = DefaultScreen(display_);
        root_ = RootWindow(display_, screen_);
        visual_ = DefaultVisual(display_, screen_);
        depth_ = DefaultDepth(display_, screen_);
        clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
        utf8_ = XInternAtom(display_, "UTF8_STRING", False);
        targets_ = XInternAtom(display_, "TARGETS", False);
        property_ = XInternAtom(display_, "BRIMVALE_SELECTION", False);
        deleteWindow_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
        protocols_ = XInternAtom(display_, "WM_PROTOCOLS", False);
        motifHints_ = XInternAtom(display_, "_MOTIF_WM_HINTS", False);
        trayOpcode_ = XInternAtom(display_, "_NET_SYSTEM_TRAY_OPCODE", False);
        xembedInfo_ = XInternAtom(display_, "_XEMBED_INFO", False);
        manager_ = XInternAtom(display_, "MANAGER", False);
        workArea_ = XInternAtom(display_, "_NET_WORKAREA", False);
        // The tray selection name carries the screen number, so each screen has its own tray
        // manager.
        std::string traySelection = "_NET_SYSTEM_TRAY_S" + std::to_string(screen_);
        tray_ = XInternAtom(display_, traySelection.c_str(), False);
        xdndAware_ = XInternAtom(display_, "XdndAware", False);
        xdndEnter_ = XInternAtom(display_, "XdndEnter", False);
        xdndPosition_ = XInternAtom(display_, "XdndPosition", False);
        xdndStatus_ = XInternAtom(display_, "XdndStatus", False);
        xdndLeave_ = XInternAtom(display_, "XdndLeave", False);
        xdndDrop_ = XInternAtom(display_, "XdndDrop", False);
        xdndFinished_ = XInternAtom(display_, "XdndFinished", False);
        xdndSelection_ = XInternAtom(display_, "XdndSelection", False);
        xdndTypeList_ = XInternAtom(display_, "XdndTypeList", False);
        xdndActionCopy_ = XInternAtom(display_, "XdndActionCopy", False);
        uriList_ = XInternAtom(display_, "text/uri-list", False);
        xdndProperty_ = XInternAtom(display_, "BRIMVALE_XDND", False);
        localHost_ = LocalHostName();
        XSetWindowAttributes attributes{};
        // A 1x1 input-only window placed off screen. It owns the clipboard selection and is where
        // converted clipboard text arrives as a property.
        helper_ = XCreateWindow(display_, root_, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, &attributes);
        XSelectInput(display_, helper_, PropertyChangeMask);
        // The root tells of a new screen size, of the panels' work area, and of a tray that
        // starts (its MANAGER message).
        XSelectInput(display_, root_, StructureNotifyMask | PropertyChangeMask);
        XWindowAttributes rootAttributes{};
        XGetWindowAttributes(display_, root_, &rootAttributes);
        // The screen size is stored before WorkAreaLocked runs, because it falls back to the whole
        // screen. The event thread starts only at the end, so these calls run before anything else
        // uses the connection.
        screenSize_ = SIZE{rootAttributes.width, rootAttributes.height};
        SetDisplayScreen(screenSize_, WorkAreaLocked());
        // Keys already held when the program starts (Shift, to start with the bars as they come)
        // count from the start, before any window of the program has had a key event.
        char keys[32] = {};
        XQueryKeymap(display_, keys);
        TakeModifiers(keys);
        XFlush(display_);
        running_ = true;
        // running_ is set before the thread starts, so its loop does not end at once.
        events_ = std::thread([this] { EventLoop(); });
        return true;
    }

    void Close()
    {
        // The event thread is stopped and joined first, so no event handling runs while the
        // display is closed. The window and tray maps are then emptied, since their X windows end
        // with the connection.
        running_ = false;
        if (events_.joinable())
            events_.join();
        std::lock_guard guard(lock_);
        if (display_) {
            XCloseDisplay(display_);
            display_ = nullptr;
        }
        windows_.clear();
        tray_entries_.clear();
        ClearDisplayScreen();
    }

    const char* Name() const override { return "x11"; }

    void WindowChanged(HWND hwnd, const RECT& screen, bool visible) override
    {
        std::u16string title(256, u'\0');
        // At most 255 units of the title are read, and a failing call counts as 0.
        title.resize(static_cast<size_t>(std::max(0, GetWindowTextW(hwnd, title.data(), 256))));
        // X windows cannot be zero-sized, so an empty rectangle becomes 1x1.
        int width = std::max<int>(1, screen.right - screen.left);
        int height = std::max<int>(1, screen.bottom - screen.top);
        bool show = false;
        bool holdsDropTarget = HoldsFileDropTarget(hwnd);
        // Owned windows (a splash, a message box) stay above their owner when it is raised.
        std::vector<HWND> owned;
        {
            // Handles are copied under the lock, then filtered with GetWindow and IsWindowVisible
            // after it is released. What remains is the visible windows owned by hwnd.
            std::lock_guard guard(lock_);
            for (const auto& entry : windows_)
                if (entry.first != hwnd)
                    owned.push_back(entry.first);
        }
        std::erase_if(owned, [hwnd](HWND other) { return GetWindow(other, GW_OWNER) != hwnd || !IsWindowVisible(other); });
        {
            std::lock_guard guard(lock_);
            if (!display_)
                return;
            // operator[] inserts 0 for a window seen for the first time, and that leads to the
            // creation below.
            XWindow& xw = windows_[hwnd];
            if (!xw) {
                XSetWindowAttributes attributes{};
                attributes.background_pixel = BlackPixel(display_, screen_);
                attributes.event_mask = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask
                                      | PointerMotionMask | KeyPressMask | KeyReleaseMask | FocusChangeMask | KeymapStateMask;
                xw = XCreateWindow(display_, root_, screen.left, screen.top, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                    depth_, InputOutput, visual_, CWBackPixel | CWEventMask, &attributes);
                // The window draws its own frame: ask the window manager for none.
                long hints[5] = {2, 0, 0, 0, 0};
                XChangeProperty(display_, xw, motifHints_, motifHints_, 32, PropModeReplace, reinterpret_cast<unsigned char*>(hints), 5);
                // With WM_DELETE_WINDOW registered, the close button arrives as a client message,
                // which Handle turns into WM_CLOSE.
                XSetWMProtocols(display_, xw, &deleteWindow_, 1);
                XSizeHints size{};
                // USPosition and USSize ask the window manager to keep the program's own place and
                // size.
                size.flags = USPosition | USSize;
                size.x = screen.left;
                size.y = screen.top;
                size.width = width;
                size.height = height;
                XSetWMNormalHints(display_, xw, &size);
                if (current_)
                    XDefineCursor(display_, xw, current_);
                // The reverse map lets event handling find the window for an X window.
                byX_[xw] = hwnd;
            }
            std::string name = ToUtf8(title);
            XStoreName(display_, xw, name.c_str());
            XMoveResizeWindow(display_, xw, screen.left, screen.top, static_cast<unsigned>(width), static_cast<unsigned>(height));
            // The last place the program set; ConfigureNotify compares against it to notice moves
            // made by the window manager or the user.
            places_[hwnd] = screen;
            MarkDropTarget(xw, holdsDropTarget);
            // A shown window is mapped and raised, then each visible window it owns is raised in
            // turn, so they end up above it.
            if (visible) {
                XMapRaised(display_, xw);
                for (HWND other : owned)
                    if (auto it = windows_.find(other); it != windows_.end() && it->second)
                        XRaiseWindow(display_, it->second);
            } else {
                XUnmapWindow(display_, xw);
            }
            XFlush(display_);
            show = visible;
        }
        // PresentWindow runs only for a shown window, and only after lock_ is released.
        if (show)
            PresentWindow(hwnd);
    }

    void WindowDestroyed(HWND hwnd) override
    {
        std::lock_guard guard(lock_);
        auto it = windows_.find(hwnd);
        // Windows that never got an X window, or any call after Close, do nothing. Otherwise all
        // three maps drop the window along with its X window.
        if (it == windows_.end() || !display_)
            return;
        byX_.erase(it->second);
        XDestroyWindow(display_, it->second);
        XFlush(display_);
        windows_.erase(it);
        places_.erase(hwnd);
    }

    void Beep(UINT) override
    {
        std::lock_guard guard(lock_);
        if (display_) {
            XBell(display_, 0);
            XFlush(display_);
        }
    }

    void SurfaceUpdated(HWND topLevel, const RECT&) override
    {
        // The surface is fetched before the lock. The whole surface is sent whatever rectangle was
        // passed, and an empty one or one with a bad stride is skipped.
        auto surface = TopLevelSurface(topLevel);
        if (!surface || surface->Width() == 0 || surface->Height() == 0 || surface->Stride() <= 0)
            return;
        std::lock_guard guard(lock_);
        auto it = windows_.find(topLevel);
        if (it == windows_.end() || !display_)
            return;
        Put(it->second, *surface);
        // A window repainted under a shown overlay gets the overlay back over it.
        if (auto place = places_.find(topLevel); place != places_.end())
            XorShownOverlay(it->second, place->second);
    }

    // The overlay goes onto the root window through the windows above it, XORed: what it shows
    // now is XORed with what it showed before, so an unchanged pixel is left alone and a frame
    // drawn twice leaves the screen as it was.
    void OverlayUpdated() override
    {
        auto overlay = OverlaySurface();
        std::lock_guard guard(lock_);
        if (!display_)
            return;
        int width = overlay->Width(), height = overlay->Height();
        // Resizing keeps the old values and fills new pixels with 0, so the first call compares
        // against nothing shown.
        shownOverlay_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        // The bounding box of the pixels that differ in their low 24 bits. Changes at (3, 4) and
        // (7, 5) give left 3, top 4, right 8, bottom 6, which is a 5x2 change image.
        int left = width, top = height, right = 0, bottom = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((overlay->At(x, y) ^ shownOverlay_[static_cast<std::size_t>(y) * width + x]) & 0xFFFFFF) {
                    left = std::min(left, x), top = std::min(top, y);
                    right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
                }
        // Nothing changed, so nothing is sent.
        if (left >= right)
            return;
        DibSurface change(right - left, bottom - top);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                Pixel& shown = shownOverlay_[static_cast<std::size_t>(y) * width + x];
                Pixel now = overlay->At(x, y) & 0xFFFFFF;
                // Each pixel of the change is the new value XORed with the old, so XORing it onto
                // the screen turns the old overlay into the new one. The record is then updated to
                // the new value.
                change.Row(y - top)[x - left] = (now ^ shown) & 0xFFFFFF;
                shown = now;
            }
        XorImage(root_, change, left, top, true);
    }

    // The pointer over the program's windows takes the cursor's picture: white where the cursor
    // is white, black where it is black, the screen where its mask is set.
    void CursorChanged(HCURSOR cursor) override
    {
        std::lock_guard guard(lock_);
        if (!display_)
            return;
        // The cursor is made or found in the cache, set on every X window, and kept in current_
        // for windows created later.
        current_ = XCursorLocked(cursor);
        for (const auto& [hwnd, xw] : windows_)
            if (xw)
                XDefineCursor(display_, xw, current_);
        XFlush(display_);
    }

    // Only a cursor already made is returned; an unknown handle gives 0 and nothing is created.
    unsigned long CursorOf(HCURSOR cursor)
    {
        std::lock_guard guard(lock_);
        auto found = cursors_.find(cursor);
        return found == cursors_.end() ? 0 : found->second;
    }

    void TitleChanged(HWND hwnd) override
    {
        std::u16string title(256, u'\0');
        // The title is read before the lock, in the same way as in WindowChanged.
        title.resize(static_cast<size_t>(std::max(0, GetWindowTextW(hwnd, title.data(), 256))));
        std::lock_guard guard(lock_);
        auto it = windows_.find(hwnd);
        if (it == windows_.end() || !display_)
            return;
        std::string name = ToUtf8(title);
        XStoreName(display_, it->second, name.c_str());
        XFlush(display_);
    }

    // Clipboard bridge.
    void TextClaimed(const std::u16string& text) override
    {
        std::lock_guard guard(lock_);
        if (!display_)
            return;
        // A UTF-8 copy is kept to answer other programs' requests. owned_ records whether the
        // claim took hold, and only then does SelectionRequest hand the text out.
        offered_ = ToUtf8(text);
        XSetSelectionOwner(display_, clipboard_, helper_, CurrentTime);
        owned_ = XGetSelectionOwner(display_, clipboard_) == helper_;
        XFlush(display_);
    }

    std::optional<std::u16string> HostText() override
    {
        std::unique_lock guard(lock_);
        // No text is asked for while this program owns the clipboard, or when no program does.
        if (!display_ || owned_)
            return std::nullopt;
        XWindow owner = XGetSelectionOwner(display_, clipboard_);
        if (owner == 0)
            return std::nullopt;
        // The request goes out and the wait follows. SelectionNotify on the event thread fills
        // received_, clears waiting_ and wakes this wait. The unique_lock is released while
        // waiting so that thread can take lock_, and the wait ends after one second at most.
        received_.reset();
        waiting_ = true;
        XConvertSelection(display_, clipboard_, utf8_, property_, helper_, CurrentTime);
        XFlush(display_);
        received_changed_.wait_for(guard, std::chrono::milliseconds(1000), [this] { return !waiting_; });
        // Cleared again after a time-out as well. A reply that arrives later is stored, but
        // received_ is reset before the next request.
        waiting_ = false;
        if (!received_)
            return std::nullopt;
        return ToUtf16(*received_);
    }

    // Tray host.
    void IconAdded(const TrayIconState& icon) override
    {
        std::lock_guard guard(lock_);
        if (!display_)
            return;
        // Kept while no tray runs, and docked when one starts.
        tray_entries_.push_back(TrayEntry{icon.window, icon.id, 0, icon.icon, icon.tip, icon.hidden});
        DockLocked(tray_entries_.back());
    }

    // Lock held: asks the running tray, if any, to embed the icon's window (made on first use).
    void DockLocked(TrayEntry& entry)
    {
        // With no tray owning the selection the entry stays undocked and nothing is made.
        XWindow manager = XGetSelectionOwner(display_, tray_);
        if (manager == 0)
            return;
        if (!entry.xwindow) {
            XSetWindowAttributes attributes{};
            attributes.background_pixel = BlackPixel(display_, screen_);
            attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask;
            // Three pixels of border on each side of the small icon size; PaintTray draws the icon
            // inset by the same 3.
            int size = GetSystemMetrics(SM_CXSMICON) + 6;
            entry.xwindow = XCreateWindow(display_, root_, 0, 0, static_cast<unsigned>(size), static_cast<unsigned>(size), 0, depth_,
                InputOutput, visual_, CWBackPixel | CWEventMask, &attributes);
            // Trays that embed through a socket widget size the icon from its hints, else to one pixel.
            XSizeHints hints{};
            hints.flags = PMinSize | PBaseSize;
            hints.min_width = hints.base_width = size;
            hints.min_height = hints.base_height = size;
            XSetWMNormalHints(display_, entry.xwindow, &hints);
            std::string tip = ToUtf8(entry.tip);
            XStoreName(display_, entry.xwindow, tip.c_str());
        }
        // The mapped flag follows the hidden state, so a hidden icon is embedded without being
        // shown.
        unsigned long info[2] = {0, entry.hidden ? 0ul : 1ul}; // protocol version 0, mapped
        XChangeProperty(display_, entry.xwindow, xembedInfo_, xembedInfo_, 32, PropModeReplace, reinterpret_cast<unsigned char*>(info), 2);
        XEvent dock{};
        dock.xclient.type = ClientMessage;
        dock.xclient.window = manager;
        dock.xclient.message_type = trayOpcode_;
        dock.xclient.format = 32;
        dock.xclient.data.l[0] = CurrentTime;
        dock.xclient.data.l[1] = 0; // request dock
        dock.xclient.data.l[2] = static_cast<long>(entry.xwindow);
        // The dock request goes to the tray manager window as an opcode client message, carrying
        // the icon's X window.
        XSendEvent(display_, manager, False, NoEventMask, &dock);
        XFlush(display_);
    }

    // A tray started after the icons were added (or started again): they dock in it.
    void TrayStarted()
    {
        std::lock_guard guard(lock_);
        if (!display_)
            return;
        // Each stored entry is docked again. Those with an X window reuse it; the others get one
        // now.
        for (TrayEntry& entry : tray_entries_)
            DockLocked(entry);
    }

    void IconChanged(const TrayIconState& icon) override
    {
        XWindow target = 0;
        {
            std::lock_guard guard(lock_);
            // The stored fields change for every match, so a later dock or paint uses the new
            // icon, tip and hidden state. Only docked entries are renamed or unmapped.
            for (TrayEntry& entry : tray_entries_)
                if (entry.window == icon.window && entry.id == icon.id) {
                    entry.icon = icon.icon;
                    entry.tip = icon.tip;
                    entry.hidden = icon.hidden;
                    if (!entry.xwindow || !display_)
                        continue;
                    target = entry.xwindow;
                    std::string tip = ToUtf8(icon.tip);
                    XStoreName(display_, entry.xwindow, tip.c_str());
                    if (icon.hidden)
                        XUnmapWindow(display_, entry.xwindow);
                }
        }
        // PaintTray takes lock_ itself, so it is called only after the block above releases the
        // lock; calling it with the lock held would block the thread on its own mutex.
        if (target)
            PaintTray(target);
    }

    void IconRemoved(const TrayIconState& icon) override
    {
        std::lock_guard guard(lock_);
        // Only the first matching entry is removed, together with its X window if it has one.
        for (auto it = tray_entries_.begin(); it != tray_entries_.end(); ++it)
            if (it->window == icon.window && it->id == icon.id) {
                if (it->xwindow && display_) {
                    XDestroyWindow(display_, it->xwindow);
                    XFlush(display_);
                }
                tray_entries_.erase(it);
                return;
            }
    }

    // Drop target host.
    void DropTargetsChanged(HWND topLevel, bool holdsTarget) override
    {
        // Only windows that already have an X window are marked; others get the mark when
        // WindowChanged creates them.
        std::lock_guard guard(lock_);
        auto it = windows_.find(topLevel);
        if (it == windows_.end() || !display_)
            return;
        MarkDropTarget(it->second, holdsTarget);
        XFlush(display_);
    }

    unsigned long WindowOf(HWND hwnd)
    {
        std::lock_guard guard(lock_);
        auto it = windows_.find(hwnd);
        return it == windows_.end() ? 0 : it->second;
    }

    unsigned long TrayWindowOf(HWND hwnd, UINT id)
    {
        std::lock_guard guard(lock_);
        for (const TrayEntry& entry : tray_entries_)
            if (entry.window == hwnd && entry.id == id)
                return entry.xwindow;
        return 0;
    }

private:
    // Lock held. Other programs offer drops only to windows that say which protocol version they speak.
    void MarkDropTarget(XWindow xw, bool holdsTarget)
    {
        // The XdndAware property carries the protocol version; deleting it makes other programs
        // stop offering drops to the window.
        if (holdsTarget) {
            unsigned long version = xdndVersion;
            XChangeProperty(display_, xw, xdndAware_, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&version), 1);
        } else {
            XDeleteProperty(display_, xw, xdndAware_);
        }
    }

    void SendXdnd(XWindow to, Atom type, long l1, long l2, long l3, long l4, XWindow from)
    {
        std::lock_guard guard(lock_);
        if (!display_)
            return;
        // Every message carries the sending window in the first slot and up to four values after
        // it, each message type filling them in its own way.
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = to;
        message.xclient.message_type = type;
        message.xclient.format = 32;
        message.xclient.data.l[0] = static_cast<long>(from);
        message.xclient.data.l[1] = l1;
        message.xclient.data.l[2] = l2;
        message.xclient.data.l[3] = l3;
        message.xclient.data.l[4] = l4;
        XSendEvent(display_, to, False, NoEventMask, &message);
        XFlush(display_);
    }

    bool OffersUriList(const XClientMessageEvent& enter)
    {
        // Bit 0 of the second slot says the source offers more than three types; without it the
        // types are the three slots from index 2 on.
        if (!(enter.data.l[1] & 1)) {
            for (int i = 2; i < 5; ++i)
                if (static_cast<Atom>(enter.data.l[i]) == uriList_)
                    return true;
            return false;
        }
        std::lock_guard guard(lock_);
        Atom type;
        int format;
        unsigned long items;
        unsigned long after;
        unsigned char* data = nullptr;
        bool found = false;
        // With more types, the full list is read from the source window's type list property, at
        // most 1024 atoms, and only a 32-bit list is searched.
        if (XGetWindowProperty(display_, static_cast<XWindow>(enter.data.l[0]), xdndTypeList_, 0, 1024, False, XA_ATOM, &type,
                &format, &items, &after, &data) == Success && data) {
            if (format == 32)
                for (unsigned long i = 0; i < items; ++i)
                    if (reinterpret_cast<Atom*>(data)[i] == uriList_)
                        found = true;
            XFree(data);
        }
        return found;
    }

    // The drop this window is part of as a target. Used by the event thread only.
    struct XdndDropState {
        // Source and target identify the drop; later messages from anyone else are ignored. at is
        // the last reported pointer position, and deadline bounds the wait for the dropped data.
        XWindow source = 0;
        XWindow target = 0;
        bool offersUriList = false;
        POINT at{};
        bool awaitingData = false;
        std::chrono::steady_clock::time_point deadline;
    };

    void HandleXdnd(const XClientMessageEvent& message)
    {
        auto source = static_cast<XWindow>(message.data.l[0]);
        if (message.message_type == xdndEnter_) {
            // An enter starts a fresh drop and forgets any earlier one.
            xdnd_ = XdndDropState{};
            xdnd_.source = source;
            xdnd_.target = message.window;
            xdnd_.offersUriList = OffersUriList(message);
            return;
        }
        if (source != xdnd_.source || message.window != xdnd_.target)
            return; // a message of a drop we do not take part in
        if (message.message_type == xdndPosition_) {
            auto packed = static_cast<unsigned long>(message.data.l[2]);
            // The position is packed as x in the high 16 bits and y in the low 16: 0x00640032
            // gives (100, 50).
            xdnd_.at = POINT{static_cast<LONG>((packed >> 16) & 0xFFFF), static_cast<LONG>(packed & 0xFFFF)};
            // The drop is accepted only if the source offers a URI list and some window under the
            // point takes files.
            bool accept = xdnd_.offersUriList && FileDropTargetAt(xdnd_.at) != nullptr;
            // Bit 1 asks for every move, so the answer follows the window under the pointer.
            SendXdnd(source, xdndStatus_, (accept ? 1 : 0) | 2, 0, 0, accept ? static_cast<long>(xdndActionCopy_) : 0, xdnd_.target);
        } else if (message.message_type == xdndLeave_) {
            xdnd_ = XdndDropState{};
        } else if (message.message_type == xdndDrop_) {
            // A drop at a place that would not be accepted is finished at once as failed.
            if (!xdnd_.offersUriList || !FileDropTargetAt(xdnd_.at)) {
                FinishXdnd({});
                return;
            }
            {
                std::lock_guard guard(lock_);
                // The data is asked for with the drop's own timestamp. It arrives as a
                // SelectionNotify on the target window, and a deadline two seconds ahead bounds
                // the wait in EventLoop.
                XConvertSelection(display_, xdndSelection_, uriList_, xdndProperty_, xdnd_.target, static_cast<Time>(message.data.l[2]));
                XFlush(display_);
            }
            xdnd_.awaitingData = true;
            xdnd_.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        }
    }

    void FinishXdnd(const std::vector<std::u16string>& paths)
    {
        // The drop succeeds only if there are paths and DropFilesAt delivers them. The finished
        // message reports that result and the copy action, and the drop state is then cleared.
        bool delivered = !paths.empty() && DropFilesAt(xdnd_.at, paths);
        SendXdnd(xdnd_.source, xdndFinished_, delivered ? 1 : 0, delivered ? static_cast<long>(xdndActionCopy_) : 0, 0, 0, xdnd_.target);
        xdnd_ = XdndDropState{};
    }

    void ReceiveXdndData(const XSelectionEvent& event)
    {
        // Only the reply for the drop being waited on is taken. A property of 0 means the source
        // refused, and it finishes with an empty list.
        if (!xdnd_.awaitingData || event.requestor != xdnd_.target)
            return;
        std::string list;
        if (event.property) {
            std::lock_guard guard(lock_);
            Atom type;
            int format;
            unsigned long items;
            unsigned long after;
            unsigned char* data = nullptr;
            // The length is given in 32-bit units, so xdndDataLimit / 4 reads up to 16 MiB.
            // Deleting the property after the read leaves the target window clean, and only 8-bit
            // data is used.
            if (XGetWindowProperty(display_, xdnd_.target, xdndProperty_, 0, xdndDataLimit / 4, True, AnyPropertyType, &type, &format,
                    &items, &after, &data) == Success && data) {
                if (format == 8)
                    list.assign(reinterpret_cast<char*>(data), items);
                XFree(data);
            }
        }
        FinishXdnd(ParseUriList(list, localHost_));
    }

    // Lock held. XORs `image` onto `target` at (x, y), through the windows above when asked.
    void XorImage(XWindow target, DibSurface& image, int x, int y, bool throughChildren)
    {
        // The image points straight at the surface's rows, with 32 bits per pixel and a row length
        // of stride times 4 bytes; no copy is made.
        XImage* xi = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
            reinterpret_cast<char*>(image.Row(0)), static_cast<unsigned>(image.Width()),
            static_cast<unsigned>(image.Height()), 32, static_cast<int>(image.Stride() * 4));
        if (!xi)
            return;
        xi->byte_order = LSBFirst;
        XGCValues values{};
        // GXxor combines the image with what the target already shows. IncludeInferiors draws over
        // child windows too, which on the root means over the program's top-level windows.
        values.function = GXxor;
        values.subwindow_mode = throughChildren ? IncludeInferiors : ClipByChildren;
        GC gc = XCreateGC(display_, target, GCFunction | GCSubwindowMode, &values);
        XPutImage(display_, target, gc, xi, 0, 0, x, y, static_cast<unsigned>(image.Width()),
            static_cast<unsigned>(image.Height()));
        XFreeGC(display_, gc);
        // The pointer is cleared so XDestroyImage frees only the image header and not the
        // surface's memory.
        xi->data = nullptr; // the image keeps its memory
        XDestroyImage(xi);
        XFlush(display_);
    }

    // Lock held. The part of the shown overlay over a window's place, XORed onto the window.
    void XorShownOverlay(XWindow target, const RECT& place)
    {
        // A repaint replaces the pixels that had the overlay XORed in, so the shown overlay is
        // XORed onto the window again. Coordinates are made relative to the window: place left
        // 100, top 50 and an overlay pixel at (120, 60) give (20, 10).
        auto overlay = OverlaySurface();
        int width = overlay->Width();
        // Nothing is done until the record matches the overlay's current size, for example before
        // the first OverlayUpdated.
        if (shownOverlay_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(overlay->Height()))
            return;
        int left = std::max<int>(0, place.left), top = std::max<int>(0, place.top);
        int right = std::min<int>(width, place.right), bottom = std::min<int>(overlay->Height(), place.bottom);
        if (left >= right || top >= bottom)
            return;
        DibSurface part(right - left, bottom - top);
        bool any = false;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                Pixel p = shownOverlay_[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF;
                part.Row(y - top)[x - left] = p;
                any = any || p;
            }
        // An area where the overlay shows nothing is skipped.
        if (any)
            XorImage(target, part, left - place.left, top - place.top, false);
    }

    // Lock held.
    void Put(XWindow target, const DibSurface& surface)
    {
        // The surface's rows are 0x00RRGGBB words in host order, a 24-bit visual's 32-bit pixels.
        XImage* image = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
            reinterpret_cast<char*>(const_cast<Pixel*>(surface.Row(0))), static_cast<unsigned>(surface.Width()),
            static_cast<unsigned>(surface.Height()), 32, static_cast<int>(surface.Stride() * 4));
        // The byte order is set to least significant first to match the surface's words, and the
        // image is freed without its data in the same way as in XorImage.
        if (!image)
            return;
        image->byte_order = LSBFirst;
        GC gc = XCreateGC(display_, target, 0, nullptr);
        XPutImage(display_, target, gc, image, 0, 0, 0, 0, static_cast<unsigned>(surface.Width()), static_cast<unsigned>(surface.Height()));
        XFreeGC(display_, gc);
        image->data = nullptr; // the surface keeps its memory
        XDestroyImage(image);
        XFlush(display_);
    }

    void PaintTray(XWindow target)
    {
        // The icon is looked up under the lock and drawn without it. A window that is no tray
        // entry gets a plain square in the face colour.
        HICON icon = nullptr;
        {
            std::lock_guard guard(lock_);
            for (const TrayEntry& entry : tray_entries_)
                if (entry.xwindow == target)
                    icon = entry.icon;
        }
        int size = GetSystemMetrics(SM_CXSMICON) + 6;
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateBitmap(size, size, 1, 32, nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all{0, 0, size, size};
        FillRect(dc, &all, GetSysColorBrush(COLOR_3DFACE));
        if (icon)
            DrawIconEx(dc, 3, 3, icon, size - 6, size - 6, 0, nullptr, DI_NORMAL);
        // The pixels reach X through the bitmap's surface, sent under the lock while the
        // connection is still open.
        if (auto object = LookupBitmap(bitmap)) {
            std::lock_guard guard(lock_);
            if (display_)
                Put(target, *object->surface);
        }
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }

    // Lock held: the first desktop's work area the panels publish, else the whole screen.
    RECT WorkAreaLocked()
    {
        // The first four values are x, y, width and height of the first desktop. 0, 30, 1920 and
        // 1050 give {0, 30, 1920, 1080}. Xlib hands back 32-bit items as longs, hence the long
        // pointer.
        RECT area{0, 0, screenSize_.cx, screenSize_.cy};
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, root_, workArea_, 0, 4, False, XA_CARDINAL, &type, &format, &items, &after, &data) == Success
            && type == XA_CARDINAL && format == 32 && items >= 4) {
            const long* values = reinterpret_cast<const long*>(data);
            area = RECT{static_cast<LONG>(values[0]), static_cast<LONG>(values[1]), static_cast<LONG>(values[0] + values[2]),
                static_cast<LONG>(values[1] + values[3])};
        }
        // Xlib may return data even when the type or size does not match, so it is freed whether
        // or not it was used.
        if (data)
            XFree(data);
        return area;
    }

    HWND WindowFor(XWindow xw)
    {
        // An X window that is not a program window gives null; Expose then treats it as a tray
        // icon.
        std::lock_guard guard(lock_);
        auto it = byX_.find(xw);
        return it == byX_.end() ? nullptr : it->second;
    }

    bool TrayFor(XWindow xw, TrayEntry& out)
    {
        // The entry is copied out, so the caller can use it after the lock is released.
        std::lock_guard guard(lock_);
        for (const TrayEntry& entry : tray_entries_)
            if (entry.xwindow == xw) {
                out = entry;
                return true;
            }
        return false;
    }

    void EventLoop()
    {
        int fd;
        {
            std::lock_guard guard(lock_);
            // The connection's file descriptor is read once; it stays the same until Close joins
            // this thread.
            fd = ConnectionNumber(display_);
        }
        while (running_) {
            pollfd p{fd, POLLIN, 0};
            // A 50 ms time-out means running_ and the drop deadline are checked at least that
            // often, even with no X traffic.
            poll(&p, 1, 50);
            std::vector<XEvent> events;
            {
                // Events are drained under the lock into a local list, so program threads are
                // never kept waiting while events are handled.
                std::lock_guard guard(lock_);
                while (display_ && XPending(display_)) {
                    XEvent e;
                    XNextEvent(display_, &e);
                    events.push_back(e);
                }
            }
            // Events are handled without the lock: they call into the window system.
            for (XEvent& e : events)
                Handle(e);
            // A source that never sends the dropped data ends the drop empty.
            if (xdnd_.awaitingData && std::chrono::steady_clock::now() >= xdnd_.deadline)
                FinishXdnd({});
        }
    }

    // Shift and Control as the keyboard holds them now. The X server tells after every focus and
    // pointer entry, so a key pressed or let go while another program had the keyboard is not
    // taken as still held (or still up).
    void TakeModifiers(const char* keys)
    {
        // The key vector holds one bit per keycode over 32 bytes. Keycode 50 is byte 6, bit 2.
        // Both the synchronous and asynchronous key states are set, so either way of asking sees
        // the same modifiers.
        auto held = [&](KeySym left, KeySym right) {
            for (KeySym sym : {left, right}) {
                KeyCode code = XKeysymToKeycode(display_, sym);
                if (code && ((static_cast<unsigned char>(keys[code / 8]) >> (code % 8)) & 1))
                    return true;
            }
            return false;
        };
        shiftDown_ = held(XK_Shift_L, XK_Shift_R);
        controlDown_ = held(XK_Control_L, XK_Control_R);
        for (auto [vk, down] : {std::pair{VK_SHIFT, shiftDown_}, std::pair{VK_CONTROL, controlDown_}}) {
            SetSyncKeyState(vk, down);
            SetAsyncKeyState(vk, down);
        }
    }

    void Handle(XEvent& e)
    {
        switch (e.type) {
        case KeymapNotify:
            TakeModifiers(e.xkeymap.key_vector);
            break;
        case Expose:
            // A count of 0 marks the last expose of a series, so each series causes one repaint.
            if (e.xexpose.count == 0) {
                if (HWND hwnd = WindowFor(e.xexpose.window))
                    PresentWindow(hwnd);
                else
                    PaintTray(e.xexpose.window);
            }
            break;
        case ConfigureNotify: {
            // The root's configure event means the screen size changed. The work area is read
            // again with the new size as the fallback.
            if (e.xconfigure.window == root_) {
                RECT area{};
                SIZE size{e.xconfigure.width, e.xconfigure.height};
                {
                    std::lock_guard guard(lock_);
                    screenSize_ = size;
                    area = WorkAreaLocked();
                }
                ScreenChanged(size, area);
                break;
            }
            HWND hwnd = WindowFor(e.xconfigure.window);
            if (!hwnd)
                break;
            int x = e.xconfigure.x;
            int y = e.xconfigure.y;
            // A synthetic event from the window manager already carries root coordinates. A real
            // one is relative to the parent, often a frame, and is translated here.
            if (!e.xconfigure.send_event) {
                std::lock_guard guard(lock_);
                XWindow child;
                XTranslateCoordinates(display_, e.xconfigure.window, root_, 0, 0, &x, &y, &child);
            }
            RECT known{};
            {
                std::lock_guard guard(lock_);
                // operator[] gives a zero rectangle for a window with no recorded place.
                known = places_[hwnd];
            }
            // A move made by the window manager or the user moves the window too.
            if (x != known.left || y != known.top)
                SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        case ButtonPress:
        case ButtonRelease: {
            bool down = e.type == ButtonPress;
            TrayEntry tray;
            if (TrayFor(e.xbutton.window, tray)) {
                // Button 3 reports as right; every other button, middle and wheel included,
                // reports as left.
                UINT message = e.xbutton.button == 3 ? (down ? WM_RBUTTONDOWN : WM_RBUTTONUP) : (down ? WM_LBUTTONDOWN : WM_LBUTTONUP);
                TrayIconClicked(tray.window, tray.id, message, POINT{e.xbutton.x_root, e.xbutton.y_root});
                break;
            }
            POINT at{e.xbutton.x_root, e.xbutton.y_root};
            switch (e.xbutton.button) {
            case 1: InjectMouseButton(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, at); break;
            case 2: InjectMouseButton(down ? WM_MBUTTONDOWN : WM_MBUTTONUP, at); break;
            case 3: InjectMouseButton(down ? WM_RBUTTONDOWN : WM_RBUTTONUP, at); break;
            // Buttons 4 and 5 are wheel notches. Only the press counts, so each notch turns by one
            // delta.
            case 4: if (down) InjectMouseWheel(at, WHEEL_DELTA); break;
            case 5: if (down) InjectMouseWheel(at, -WHEEL_DELTA); break;
            default: break;
            }
            break;
        }
        case MotionNotify:
            InjectMouseMove(POINT{e.xmotion.x_root, e.xmotion.y_root});
            break;
        case KeyPress:
        case KeyRelease: {
            bool down = e.type == KeyPress;
            char buffer[16] = {};
            KeySym sym = 0;
            int n;
            {
                std::lock_guard guard(lock_);
                // XLookupString gives the layout's character and the keysym with the modifiers
                // applied.
                n = XLookupString(&e.xkey, buffer, sizeof buffer - 1, &sym, nullptr);
            }
            int vk = VirtualKeyOf(sym);
            KeySym plain = 0;
            {
                std::lock_guard guard(lock_);
                // Index 0 gives the unshifted keysym. Shift+1 yields a keysym VirtualKeyOf does
                // not know, so the plain XK_1 supplies '1'.
                plain = XLookupKeysym(&e.xkey, 0);
            }
            if (!vk)
                vk = VirtualKeyOf(plain);
            // The layout's character: keys whose character the window system would make the same
            // way go in as keys; others as the character itself.
            std::u16string typed = n > 0 ? ToUtf16(std::string(buffer, static_cast<size_t>(n))) : std::u16string();
            // Exactly one UTF-16 unit that is neither a control character nor DEL.
            bool printable = typed.size() == 1 && typed[0] >= 0x20 && typed[0] != 0x7F;
            bool control = (e.xkey.state & ControlMask) != 0;
            if (printable && !control) {
                int expected = VirtualKeyOf(plain);
                bool shift = (e.xkey.state & ShiftMask) != 0;
                char16_t same = 0;
                // The character the window system would make from the key alone: a letter in the
                // case Shift gives, a digit only without Shift, or a space.
                if (expected >= 'A' && expected <= 'Z')
                    same = shift ? static_cast<char16_t>(expected) : static_cast<char16_t>(expected - 'A' + 'a');
                else if (expected >= '0' && expected <= '9' && !shift)
                    same = static_cast<char16_t>(expected);
                else if (expected == VK_SPACE)
                    same = u' ';
                // When the layout's character differs, it goes in as a character on the press
                // only, and no key event is sent. Shift+1 on a US layout types '!', while the
                // expected character stays 0, so '!' is injected. A plain 'a' matches and goes in
                // as the A key.
                if (same != typed[0]) {
                    if (down)
                        InjectCharacter(typed[0]);
                    break;
                }
            }
            if (!vk)
                break;
            // Shift and Control keys update the tracked state and go in as they are.
            if (vk == VK_SHIFT || vk == VK_CONTROL) {
                (vk == VK_SHIFT ? shiftDown_ : controlDown_) = down;
                InjectKey(vk, down);
                break;
            }
            // Modifiers the event carries but whose own key events never came (sent events, focus
            // changes) are pressed around the key, so the character comes out as the layout says.
            bool wantShift = (e.xkey.state & ShiftMask) != 0;
            // Each modifier that differs from the tracked state is pressed or released around the
            // key, then set back in reverse order to the tracked state, so the tracked state stays
            // true.
            bool wantControl = control;
            bool fixShift = wantShift != shiftDown_;
            bool fixControl = wantControl != controlDown_;
            if (fixShift)
                InjectKey(VK_SHIFT, wantShift);
            if (fixControl)
                InjectKey(VK_CONTROL, wantControl);
            InjectKey(vk, down);
            if (fixControl)
                InjectKey(VK_CONTROL, controlDown_);
            if (fixShift)
                InjectKey(VK_SHIFT, shiftDown_);
            break;
        }
        case PropertyNotify:
            // A work-area change keeps the screen size and reports the newly read area.
            if (e.xproperty.window == root_ && e.xproperty.atom == workArea_) {
                RECT area{};
                SIZE size{};
                {
                    std::lock_guard guard(lock_);
                    size = screenSize_;
                    area = WorkAreaLocked();
                }
                ScreenChanged(size, area);
            }
            break;
        case ClientMessage:
            // A MANAGER message on the root naming this screen's tray selection means a tray
            // started, and stored icons dock in it.
            if (e.xclient.window == root_ && e.xclient.message_type == manager_
                && static_cast<Atom>(e.xclient.data.l[1]) == tray_) {
                TrayStarted();
                break;
            }
            if (e.xclient.message_type == xdndEnter_ || e.xclient.message_type == xdndPosition_ || e.xclient.message_type == xdndLeave_
                || e.xclient.message_type == xdndDrop_) {
                HandleXdnd(e.xclient);
                break;
            }
            // The first slot holds the protocol atom. A delete request for a program window is
            // posted as WM_CLOSE, so the window decides whether to close.
            if (static_cast<Atom>(e.xclient.data.l[0]) == deleteWindow_)
                if (HWND hwnd = WindowFor(e.xclient.window))
                    PostMessageW(hwnd, WM_CLOSE, 0, 0);
            break;
        case SelectionRequest: {
            // A reply is always sent; a property of 0 tells the requestor the request was refused.
            std::lock_guard guard(lock_);
            XSelectionRequestEvent& r = e.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = r.requestor;
            reply.xselection.selection = r.selection;
            reply.xselection.target = r.target;
            reply.xselection.time = r.time;
            reply.xselection.property = 0;
            if (r.selection == clipboard_ && owned_) {
                // A requestor that names no property gets the target atom used as the property.
                Atom property = r.property ? r.property : r.target;
                if (r.target == targets_) {
                    // Both the UTF-8 and the plain string targets receive the same UTF-8 bytes.
                    Atom offered[3] = {targets_, utf8_, XA_STRING};
                    XChangeProperty(display_, r.requestor, property, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(offered), 3);
                    reply.xselection.property = property;
                } else if (r.target == utf8_ || r.target == XA_STRING) {
                    XChangeProperty(display_, r.requestor, property, r.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered_.data()), static_cast<int>(offered_.size()));
                    reply.xselection.property = property;
                }
            }
            XSendEvent(display_, r.requestor, False, NoEventMask, &reply);
            XFlush(display_);
            break;
        }
        case SelectionClear: {
            std::lock_guard guard(lock_);
            // Another program took the clipboard, so requests are no longer answered and HostText
            // asks the new owner.
            if (e.xselectionclear.selection == clipboard_)
                owned_ = false;
            break;
        }
        case SelectionNotify: {
            // Replies for a drop go to the drop handler; all others answer HostText.
            if (e.xselection.selection == xdndSelection_) {
                ReceiveXdndData(e.xselection);
                break;
            }
            std::lock_guard guard(lock_);
            if (e.xselection.property) {
                Atom type;
                int format;
                unsigned long items;
                unsigned long after;
                unsigned char* data = nullptr;
                // Up to 1 << 20 32-bit units, which is 4 MiB, are read, and the property is
                // deleted after reading.
                if (XGetWindowProperty(display_, helper_, property_, 0, 1 << 20, True, AnyPropertyType, &type, &format, &items, &after, &data) == Success
                    && data) {
                    received_ = std::string(reinterpret_cast<char*>(data), items);
                    XFree(data);
                }
            }
            // The waiter is cleared and woken even when no data came, so HostText returns without
            // waiting the full second.
            waiting_ = false;
            received_changed_.notify_all();
            break;
        }
        default:
            break;
        }
    }

    // Lock held: the X cursor made for a cursor handle, made on first use; 0 (the parent's) for
    // none or a handle that is no cursor.
    Cursor XCursorLocked(HCURSOR cursor)
    {
        // Results are cached per handle, so a cursor is built once.
        if (!cursor)
            return 0;
        if (auto found = cursors_.find(cursor); found != cursors_.end())
            return found->second;
        std::shared_ptr<DibSurface> color, mask;
        bool alpha = false;
        ICONINFO info{};
        if (!IconSurfaces(cursor, color, mask, alpha) || !color || !mask || !GetIconInfo(cursor, &info))
            return 0;
        // GetIconInfo supplies the hotspot. The bitmaps it hands back are not otherwise used and
        // are deleted here.
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        if (info.hbmMask)
            DeleteObject(info.hbmMask);
        int width = color->Width(), height = color->Height();
        // Bytes per row, rounded up: a width of 32 gives 4, a width of 20 gives 3.
        int stride = (width + 7) / 8;
        // X bitmaps: rows of bytes, the leftmost pixel in the lowest bit.
        std::vector<char> source(static_cast<std::size_t>(stride * height), 0), shown(source.size(), 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::size_t at = static_cast<std::size_t>(y * stride + x / 8);
                char bit = static_cast<char>(1 << (x % 8));
                // With alpha, a pixel shows when its alpha is at least 0x80; without it, where the
                // mask is black.
                bool opaque = alpha ? (color->At(x, y) >> 24) >= 0x80 : (mask->At(x, y) & 0xFFFFFF) == 0;
                if (opaque)
                    shown[at] = static_cast<char>(shown[at] | bit);
                // Colours from 0x808080 upward, compared as one number, set the source bit and
                // show in the foreground colour, white; the rest show black.
                if ((color->At(x, y) & 0xFFFFFF) >= 0x808080)
                    source[at] = static_cast<char>(source[at] | bit);
            }
        Pixmap sourceMap = XCreateBitmapFromData(display_, root_, source.data(), static_cast<unsigned>(width), static_cast<unsigned>(height));
        Pixmap maskMap = XCreateBitmapFromData(display_, root_, shown.data(), static_cast<unsigned>(width), static_cast<unsigned>(height));
        XColor white{}, black{};
        white.red = white.green = white.blue = 0xFFFF;
        white.flags = black.flags = DoRed | DoGreen | DoBlue;
        // White is the foreground and black the background. The two bitmaps can be freed once the
        // cursor is made.
        Cursor made = XCreatePixmapCursor(display_, sourceMap, maskMap, &white, &black, info.xHotspot, info.yHotspot);
        XFreePixmap(display_, sourceMap);
        XFreePixmap(display_, maskMap);
        cursors_[cursor] = made;
        return made;
    }

    std::mutex lock_; // guards the display connection and every field below
    Display* display_ = nullptr;
    int screen_ = 0;
    XWindow root_ = 0;
    Visual* visual_ = nullptr;
    int depth_ = 24;
    XWindow helper_ = 0;
    Atom clipboard_ = 0, utf8_ = 0, targets_ = 0, property_ = 0, deleteWindow_ = 0, protocols_ = 0, motifHints_ = 0;
    Atom tray_ = 0, trayOpcode_ = 0, xembedInfo_ = 0, manager_ = 0, workArea_ = 0;
    SIZE screenSize_{}; // the root window's size, kept under the lock
    Atom xdndAware_ = 0, xdndEnter_ = 0, xdndPosition_ = 0, xdndStatus_ = 0, xdndLeave_ = 0, xdndDrop_ = 0, xdndFinished_ = 0;
    Atom xdndSelection_ = 0, xdndTypeList_ = 0, xdndActionCopy_ = 0, uriList_ = 0, xdndProperty_ = 0;
    static constexpr unsigned long xdndVersion = 5;
    static constexpr long xdndDataLimit = 16 << 20; // bytes of a dropped list read at most
    std::string localHost_;
    XdndDropState xdnd_; // the event thread's only
    std::map<HWND, XWindow> windows_;
    std::map<XWindow, HWND> byX_;
    std::map<HWND, RECT> places_;
    std::map<HCURSOR, Cursor> cursors_; // kept for the connection's life
    Cursor current_ = 0;
    std::vector<Pixel> shownOverlay_; // what the root shows XORed over the windows
    std::vector<TrayEntry> tray_entries_;
    std::string offered_;
    bool owned_ = false;
    // True while HostText waits for a reply; SelectionNotify clears it.
    bool waiting_ = false;
    // The last clipboard text received, as UTF-8. It is reset before each request, so an empty
    // value means nothing came.
    std::optional<std::string> received_;
    std::condition_variable_any received_changed_;
    std::atomic<bool> running_{false};
    bool shiftDown_ = false; // as injected; used by the event thread only
    bool controlDown_ = false;
    std::thread events_;
};

namespace {
X11Backend* active = nullptr; // set and cleared by the thread that starts the program
} // namespace

bool StartX11Backend(const char* display)
{
    // A second start leaves the running backend in place and reports success.
    if (active)
        return true;
    auto* backend = new X11Backend;
    // A display that cannot be opened leaves nothing installed.
    if (!backend->Open(display)) {
        delete backend;
        return false;
    }
    active = backend;
    // Drawing is installed before any role, so the first calls into the backend find it in place.
    InstallDrawing();
    SetBackend(backend);
    SetSurfacePresenter(backend);
    SetClipboardBridge(backend);
    SetTrayHost(backend);
    SetDropTargetHost(backend);
    return true;
}

void StopX11Backend()
{
    if (!active)
        return;
    // Every role is removed before Close, so no new calls arrive while the event thread stops and
    // the connection closes.
    SetDropTargetHost(nullptr);
    SetTrayHost(nullptr);
    SetClipboardBridge(nullptr);
    SetSurfacePresenter(nullptr);
    SetBackend(nullptr);
    active->Close();
    // Kept: another thread may still be inside a call of the backend.
    static auto* retired = new std::vector<X11Backend*>;
    retired->push_back(active);
    active = nullptr;
}

// These return 0 when no backend runs or the item has no X window.
unsigned long X11WindowOf(HWND hwnd) { return active ? active->WindowOf(hwnd) : 0; }
unsigned long X11TrayWindowOf(HWND hwnd, UINT id) { return active ? active->TrayWindowOf(hwnd, id) : 0; }
unsigned long X11CursorOf(HCURSOR cursor) { return active ? active->CursorOf(cursor) : 0; }

} // namespace platform::ui
