#pragma once
// The tab strip of a size dock bar: one tab per bar sharing a place; a tab's item parameter is
// its bar, its text the bar's title.

#include "platform/framework/ControlBar.h"
#include "platform/framework/TabAndTimeWrappers.h"

class CTkSizeControlBar;
class CTkSizeDockBar;

class CTkSizeBarTabStrip : public CTabCtrl {
    DECLARE_DYNAMIC(CTkSizeBarTabStrip)

public:
    explicit CTkSizeBarTabStrip(CTkSizeDockBar* host = nullptr) : m_pHost(host) {}

    using CTabCtrl::HitTest;
    int FindTab(CControlBar* bar) const;
    // -1 outside the host's window, else the tab under the screen point or 0.
    int HitTest(CPoint screenPoint) const;
    void MoveTab(int from, int to, CPoint screenPoint);
    CTkSizeControlBar* GetTabBar(int index) const;
    void ShowSelected();
    void RemoveBar(CControlBar* bar);
    void AddBar(CTkSizeControlBar* bar, int index, BOOL show);
    CTkSizeDockBar* GetHost() const { return m_pHost; }
    void SetHost(CTkSizeDockBar* host) { m_pHost = host; }

private:
    CTkSizeDockBar* m_pHost;
    CTkSizeControlBar* m_pLastSelected = nullptr;
};
