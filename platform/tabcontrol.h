// A tab control of the GUI layer: a row of tabs over a display area in
// which one page window is shown at a time. Pages are windows of the layer
// that the tab control takes into its own widget (they lose their
// own frame); the selected one fills the display area, the others are
// hidden.
//
// The widget that holds the pages is the control's form surface
// (formSurface()); the display area and the page positions are measured in
// its coordinates. Sending it WM_SIZE (DISPATCH of the control) aligns the
// control to its owner again and lays out the selected page.
//
// A change of the selected tab by the user shows the new page and then
// tells the owner through TABSELECT, when the owner offers it
// (TabSelectReceiver); a selection by the program (SELECTTAB) tells nobody.
#pragma once

#include <QPointer>
#include <QTabBar>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls.h"

class TABCONTROL;

namespace platform {

// Owner alignment of a control: none, or filling the owner's canvas.
constexpr int OA_NONE = 0;
constexpr int OA_FILL = 10;

}  // namespace platform

// A window that takes the tab selections of its tab controls.
class TabSelectReceiver {
public:
    virtual ~TabSelectReceiver() = default;
    // The user selected another tab; the control already shows its page.
    virtual void TABSELECT(CONTROLEVENT& oEvent) {}
};

class TABCONTROL : public CONTROL {
public:
    TABCONTROL(WINDOW* owner, int id, POINT origin = {}, DIMENSION size = {},
               uint32_t style = platform::WS_CHILD | platform::WS_TABSTOP | platform::WS_VISIBLE);
    ~TABCONTROL() override;

    // A tab named name with a caption and its page window (may be null); the
    // control takes the page's window in. The first tab becomes selected.
    void APPENDTAB(const std::string& name, const std::string& caption, WINDOW* page);
    int TABCOUNT() const;
    // The name of the selected tab; "" when there is none.
    std::string SELECTEDTAB() const;
    // Selects the tab of that name and shows its page; false when there is
    // no such tab.
    bool SELECTTAB(const std::string& name);
    // The page window of the selected tab, or of a named tab; null when there
    // is none.
    WINDOW* SELECTEDTABPAGE() const;
    WINDOW* GETTABPAGE(const std::string& name) const;

    // How the control follows its owner's canvas (platform::OA_...). Setting
    // it aligns the control at once; ALIGNTOOWNER does it again.
    void OWNERALIGNMENT(int alignment);
    int OWNERALIGNMENT() const { return alignment_; }
    void ALIGNTOOWNER();

    // The widget that holds the pages.
    QWidget* formSurface() const { return HANDLE(); }
    // The display area of the pages in the form surface's coordinates.
    platform::RECT displayArea() const;
    // TCM_ADJUSTRECT: with larger false a window rectangle of the control
    // becomes its display area, with larger true the other way round.
    // Screen or any other coordinates, as long as both mean the same.
    void ADJUSTRECT(bool larger, platform::RECT& rect) const;
    // Places the selected page over the display area.
    void layoutPages();

    // WM_SIZE aligns the control to its owner and lays out the pages.
    intptr_t DISPATCH(platform::EVENT& event) override;

    // Selects a tab by its 0-based place as a click of the user does.
    void userSelectTab(int index);
    QTabBar* tabBar() const { return bar_.data(); }

private:
    struct Page {
        std::string name;
        QPointer<QWidget> widget;  // the page window's Qt window; null once it is gone
        WINDOW* window() const;
    };
    void showSelected();
    void userChanged(int index);
    const Page* selectedPage() const;

    QPointer<QTabBar> bar_;
    std::vector<Page> pages_;
    int alignment_ = platform::OA_NONE;
    bool programChange_ = false;
};

// TCM_ADJUSTRECT sent to a tab control; 0 and nothing changed without one.
intptr_t TABCTRL_ADJUSTRECT(TABCONTROL* tab, bool larger, platform::RECT* rect);
