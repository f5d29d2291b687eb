// The window classes of the GUI layer. Every window of the program derives
// from one of them: CHILDAPPWINDOW, TOPAPPWINDOW, DATAWINDOW, DIALOGWINDOW,
// all built on WINDOW. Each wraps one Qt window; its controls (controls.h)
// sit on its canvas.
//
// Coordinates: ORIGIN is the lower-left corner of the window's outer frame,
// measured from the lower-left corner of the owner's canvas (the primary
// screen for a window without owner), y upward. SETWINDOWPOS works in screen
// coordinates (top-left corner, y downward) as its Windows namesake does.
//
// Child windows: a DATAWINDOW given the style WS_CHILD whose owner is an
// application top window (TOPAPPWINDOW) lies inside the owner's canvas
// instead of being a window of its own: no frame, no caption, shown and
// hidden with the owner, placed by ORIGIN and SIZE in the owner's canvas.
// A new SIZE keeps such a window's ORIGIN, the corner its place is measured
// from. Every other window keeps WS_CHILD as a mere style bit.
//
// Closing: a close request (caption close box, Esc in a dialog, ENDWINDOW)
// asks QUERYCLOSE; when that agrees, CLOSE runs and the window is destroyed
// (DESTROY), or a dialog ends with result 0. A destroyed window object stays
// valid; only its Qt window is gone (HANDLE() is null). Delete a window
// object outside its own event handlers; ENDWINDOW, ENDDIALOG and DESTROY
// are safe anywhere.
//
// Timers: REGISTERTIMER(seconds) calls TIMER() every period; SETTIMERID(id,
// milliseconds) sends WM_TIMER with the id, which DISPATCH hands to
// TIMERTICK(id). Both run through platform::makeTimer, which tests replace
// with platform::ManualTimers (guitimer.h).
//
// Messages (message.h): DISPATCH receives what is sent or posted to the
// window and what the layer makes of the window system's events:
// WM_SIZING at each step of a border drag by the user, WM_EXITSIZEMOVE once
// the size has rested for platform::kSizingSettleMs, WM_SYSCOMMAND with
// SC_MAXIMIZE or SC_RESTORE when the window is maximised or restored, and
// WM_NCACTIVATE (wParam 1 active, 0 inactive) before ACTIVATE/DEACTIVATE.
#pragma once

#include <QButtonGroup>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/guitypes.h"
#include "platform/message.h"

class CONTROL;
class WINDOW;

namespace platform {

class TimerDriver;

// How long a window's size must rest before a border drag counts as ended.
constexpr int kSizingSettleMs = 250;

// Window style bits, as Windows numbers them.
constexpr uint32_t WS_POPUP = 0x80000000u;
constexpr uint32_t WS_CHILD = 0x40000000u;
constexpr uint32_t WS_VISIBLE = 0x10000000u;
constexpr uint32_t WS_DISABLED = 0x08000000u;
constexpr uint32_t WS_CAPTION = 0x00C00000u;
constexpr uint32_t WS_BORDER = 0x00800000u;
constexpr uint32_t WS_VSCROLL = 0x00200000u;
constexpr uint32_t WS_HSCROLL = 0x00100000u;
constexpr uint32_t WS_SYSMENU = 0x00080000u;
constexpr uint32_t WS_THICKFRAME = 0x00040000u;
constexpr uint32_t WS_GROUP = 0x00020000u;        // controls
constexpr uint32_t WS_TABSTOP = 0x00010000u;      // controls
constexpr uint32_t WS_MINIMIZEBOX = 0x00020000u;  // windows
constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000u;  // windows
constexpr uint32_t WS_EX_CLIENTEDGE = 0x00000200u;

// Show states (ShowWindow).
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// SETWINDOWPOS flags.
constexpr unsigned SWP_NOSIZE = 0x0001;
constexpr unsigned SWP_NOMOVE = 0x0002;
constexpr unsigned SWP_NOZORDER = 0x0004;
constexpr unsigned SWP_NOACTIVATE = 0x0010;
constexpr unsigned SWP_SHOWWINDOW = 0x0040;
constexpr unsigned SWP_HIDEWINDOW = 0x0080;

// The name of a class as the program's class registry gives it: upper
// case, without namespaces ("DLGSPRACHE").
std::string runtimeClassName(const std::type_info& type);

}  // namespace platform

// What a control event hands to the window: the control, its name, and for
// focus changes whether the focus was gained.
struct CONTROLEVENT {
    CONTROL* control = nullptr;
    std::string NAMESYM;
    bool GOTFOCUS = false;
};

// A mouse button released over a window's canvas: the position in canvas
// coordinates (y upward; the top row is canvas height - 1) and the button.
struct MOUSEEVENT {
    enum Button { left = 1, right = 2, middle = 4 };
    POINT POSITION;
    int BUTTON = left;
    bool ISLEFTBUTTON() const { return BUTTON == left; }
};

// A move of one of a window's own scroll bars: its new thumb position, and
// the kind of move (1 line down/right, 2 line up/left, 3 page down/right,
// 4 page up/left, 5 to the start, 6 to the end, 7 thumb dragged; 0 none).
struct SCROLLEVENT {
    bool ISWINDOWSCROLL = true;
    int POSITION = 0;
    int TYPE = 0;
};

// One of a window's own scroll bars (WINDOW::ENABLEHORIZONTALSCROLL). Its
// range is 0 to 100.
class WINDOWSCROLLBAR {
public:
    WINDOWSCROLLBAR(QScrollBar* bar, bool horizontal) : bar_(bar), horizontal_(horizontal) {}
    int THUMBPOSITION() const;
    // Sets the thumb as the program does: no scroll event follows.
    void THUMBPOSITION(int position);
    void SHOW();
    bool ISVISIBLE() const;
    bool isHorizontal() const { return horizontal_; }
    // Drags the thumb to a position as the user does: the window receives
    // its scroll event.
    void userScroll(int position);
    QScrollBar* widget() const { return bar_.data(); }

private:
    QPointer<QScrollBar> bar_;
    bool horizontal_;
};

class WINDOW {
public:
    WINDOW(const WINDOW&) = delete;
    WINDOW& operator=(const WINDOW&) = delete;
    virtual ~WINDOW();

    // The window's class name for language sections and similar look-ups:
    // the runtime class, upper case.
    virtual std::string CLASSNAME() const;

    // The Qt window (null once destroyed) and the widget that holds the
    // controls and the painted content.
    QWidget* HANDLE() const { return window_.data(); }
    QWidget* canvas() const { return canvas_.data(); }
    WINDOW* OWNER() const { return owner_; }
    bool isDestroyed() const { return destroyed_; }
    // The window object of a Qt window or canvas, or null.
    static WINDOW* fromHandle(const QWidget* widget);

    std::string CAPTION() const;
    void CAPTION(const std::string& caption);
    POINT ORIGIN() const;
    void ORIGIN(POINT origin);
    DIMENSION SIZE() const;  // outer size, frame included
    void SIZE(DIMENSION size);
    // Sets the size of the window's own widget (the client of a framed
    // window); an outer size asked for before the frame was known is void.
    void resizeClient(int width, int height);
    BOUNDINGBOX CANVASAREA() const;  // (0, 0, canvas width, canvas height)
    BOUNDINGBOX WINDOWAREA() const;  // ORIGIN and SIZE
    // The outer frame's top-left corner in screen coordinates.
    POINT screenPosition() const;
    void SETWINDOWPOS(int x, int y, int width, int height, unsigned flags);

    virtual void SHOW(int showState = platform::SW_SHOWNORMAL);
    void HIDE();
    bool ISVISIBLE() const;
    bool ISICONIC() const;
    bool ISZOOMED() const;
    void REPAINT();
    void ENABLE();
    void DISABLE();
    bool ISENABLED() const;
    void SETFOCUS();
    // Switches the caption's system menu and close box (WS_SYSMENU), the
    // minimise box (WS_MINIMIZEBOX), the maximise box (WS_MAXIMIZEBOX), a
    // sizable frame (WS_THICKFRAME), and the place inside the owner's canvas
    // (WS_CHILD, see above).
    void SETSTYLE(uint32_t style, bool on = true);
    uint32_t GETSTYLE() const { return style_; }
    // The window lies inside its owner's canvas (WS_CHILD took effect).
    bool isEmbedded() const;
    // Keeps this window above the frame of another window, as a window
    // owned by that frame is kept (for X11 the window is transient for the
    // frame): the window manager never lets the frame cover it, whatever
    // the user clicks in the frame, and a window without an owner of its
    // own is not left to the program's hidden leader window. Null lets it
    // go. No effect on a window inside its owner's canvas.
    void STAYABOVE(const WINDOW* frame);
    // The frame this window stays above (null: none).
    QWidget* stayAboveFrame() const { return stayAbove_.data(); }

    const FONT& GETFONT() const { return font_; }
    void SETFONT(const FONT& font);
    const BRUSH& BACKGROUND() const { return background_; }
    void BACKGROUND(const BRUSH& brush);
    const ICON& GETICON() const { return icon_; }
    void SETICON(const ICON& icon);
    void SETICONSM(const ICON& icon);
    const HYPERLABEL& GETHYPERLABEL() const { return hyperLabel_; }
    void SETHYPERLABEL(const HYPERLABEL& label) { hyperLabel_ = label; }
    // Width and line height of a one-line text in the window's font.
    DIMENSION SIZETEXT(const std::string& text) const;

    // The controls of the window in creation order (tab order).
    const std::vector<CONTROL*>& GETALLCHILDREN() const { return children_; }
    CONTROL* controlByName(const std::string& name) const;
    CONTROL* controlById(int id) const;
    // Creates a control that the window owns: new T(this, args...).
    template <class T, class... Args>
    T* createControl(Args&&... args) {
        auto c = std::make_unique<T>(this, std::forward<Args>(args)...);
        T* raw = c.get();
        owned_.push_back(std::move(c));
        return raw;
    }
    // Destroys a control the window owns (its Qt widget goes too).
    void destroyControl(CONTROL* control);

    // Close protocol.
    virtual bool QUERYCLOSE() { return true; }
    virtual void CLOSE() {}
    virtual void DESTROY();
    void ENDWINDOW();

    // Timers: a period in seconds (0 stops it), and timers by id in
    // milliseconds (0 stops that id).
    void REGISTERTIMER(int seconds, bool oneTime = false);
    virtual void TIMER() {}
    void SETTIMERID(int id, int milliseconds);
    virtual void TIMERTICK(int id) {}

    // Messages: the window's own handling runs TIMERTICK for WM_TIMER and
    // answers 0.
    virtual intptr_t DISPATCH(platform::EVENT& event);
    // Activation of the window (after WM_NCACTIVATE).
    virtual void ACTIVATE() {}
    virtual void DEACTIVATE() {}
    // Runs once, as the window is first shown, when its controls exist.
    virtual void POSTINIT() {}
    // Sizes the window (outer size, as SIZE) as a border drag of the user
    // does: WM_SIZING, the new size, and WM_EXITSIZEMOVE once the size has
    // rested. The window system's own drags arrive the same way.
    void sizeByUser(DIMENSION size);

    // Events. EXPOSE runs inside the canvas's paint event (area in canvas
    // coordinates); RESIZE after the canvas changed its size.
    virtual void EXPOSE(const BOUNDINGBOX& area) {}
    virtual void RESIZE(DIMENSION canvasSize) {}
    // A click on a push button runs the command bound to the button's name
    // when there is one; every other button click (push buttons without a
    // command, check boxes, radio buttons) arrives in BUTTONCLICK.
    virtual void BUTTONCLICK(CONTROLEVENT& event) {}
    virtual void LISTBOXSELECT(CONTROLEVENT& event) {}       // selection changed by the user
    virtual void LISTBOXDOUBLECLICK(CONTROLEVENT& event) {}  // a row double-clicked
    virtual void EDITCHANGE(CONTROLEVENT& event) {}
    virtual void EDITFOCUSCHANGE(CONTROLEVENT& event) {}
    // A mouse button released over the canvas.
    virtual void MOUSEBUTTONUP(MOUSEEVENT& event) {}
    // A move of the window's own scroll bars.
    virtual void HORIZONTALSCROLL(SCROLLEVENT& event) {}
    virtual void VERTICALSCROLL(SCROLLEVENT& event) {}
    // Shows (true) or hides (false) the window's own horizontal or vertical
    // scroll bar, which takes its room from the canvas. Answers the bar when
    // it is shown, null when hidden or when the window has no scroll bars
    // (only a CHILDAPPWINDOW made with them has).
    WINDOWSCROLLBAR* ENABLEHORIZONTALSCROLL(bool on);
    WINDOWSCROLLBAR* ENABLEVERTICALSCROLL(bool on);
    void bindCommand(const std::string& name, std::function<void()> command);
    bool hasCommand(const std::string& name) const;
    bool runCommand(const std::string& name);

    // A dialog whose frame is larger than the screen's free area (a small
    // or highly scaled screen) would have its lower controls cut off by the
    // screen's edge: its canvas, at its full size, moves into a scroll area
    // and the frame shrinks to the free area. Nothing happens for a window
    // that fits, or that has a canvas of its own already. Called before
    // anything is drawn on the canvas or placed on it (the dialog template
    // builder does), since drawing surfaces bind to the canvas they find.
    void scrollCanvasWhenCut();

protected:
    explicit WINDOW(WINDOW* owner);
    // Subclasses hand over the Qt window they made and its canvas.
    void attach(QWidget* window, QWidget* canvas);
    // ... and, where the window has them, its own scroll bars.
    void attachScrollBars(QScrollBar* horizontal, QScrollBar* vertical);
    // What a granted close request does; dialogs end instead.
    virtual void finishClose() { DESTROY(); }
private:
    friend class CONTROL;
    friend class WindowBridge;
    friend class WindowEvents;
    // The window system's events that become messages.
    void systemResized(const QSize& size);
    void stateChanged(Qt::WindowStates oldState);
    void activationChanged();
    void firstShown();
    void sizingStep();
    void closeRequested();
    void moveFrameTo(int x, int y);
    void registerChild(CONTROL* c);
    void unregisterChild(CONTROL* c);
    void controlClicked(CONTROL* c, bool isPushButton);
    void applyFlags();
    void applyStayAbove();
    bool canEmbed() const;
    void embed(bool on);

    WINDOW* owner_ = nullptr;
    QPointer<QWidget> window_;
    QPointer<QWidget> canvas_;
    QPointer<QWidget> stayAbove_;
    bool destroyed_ = false;
    uint32_t style_ = 0;
    FONT font_;
    BRUSH background_;
    ICON icon_;
    HYPERLABEL hyperLabel_;
    std::vector<CONTROL*> children_;
    std::vector<std::unique_ptr<CONTROL>> owned_;
    std::map<std::string, std::function<void()>> commands_;
    std::unique_ptr<platform::TimerDriver> timer_;
    std::map<int, std::unique_ptr<platform::TimerDriver>> idTimers_;
    // Radio buttons group from a control with WS_GROUP to the next one.
    QButtonGroup* radioGroupFor(uint32_t style);
    void noteGroupStyle(uint32_t style);
    QPointer<QButtonGroup> currentRadioGroup_;
    // Border drags: the timer that ends one, the size last asked for by the
    // program (its echo from the window system is no drag), and one resize
    // to pass over after a change of the window state.
    std::unique_ptr<platform::TimerDriver> sizingTimer_;
    QSize requestedSize_;
    bool passResize_ = false;
    bool postInitDone_ = false;
    // WS_CHILD took effect: the Qt window is a widget of the owner's canvas.
    // (Windows that other widgets took in, as panes or pages, are no such.)
    bool embedded_ = false;
    std::unique_ptr<WINDOWSCROLLBAR> horzBar_;
    std::unique_ptr<WINDOWSCROLLBAR> vertBar_;
};

// A window of the program's own (a tool window, a pop-up) without a menu.
class CHILDAPPWINDOW : public WINDOW {
public:
    // scrollBars: the window has its own horizontal and vertical scroll
    // bars beside its canvas, hidden until ENABLE...SCROLL(true).
    explicit CHILDAPPWINDOW(WINDOW* owner = nullptr, bool managed = false, bool scrollBars = false);
};

// The application's top window: menu bar, tool bar and status bar above
// and below its canvas.
class TOPAPPWINDOW : public WINDOW {
public:
    explicit TOPAPPWINDOW(WINDOW* owner = nullptr);
};

// A form window whose canvas holds controls.
class DATAWINDOW : public WINDOW {
public:
    explicit DATAWINDOW(WINDOW* owner = nullptr);
};

// A dialog. A modal one runs its own event loop in SHOW until ENDDIALOG (or
// a granted close request, result 0) ends it; it is then destroyed and its
// RESULT stays readable.
class DIALOGWINDOW : public WINDOW {
public:
    explicit DIALOGWINDOW(WINDOW* owner = nullptr, bool modal = true);

    void SHOW(int showState = platform::SW_SHOWNORMAL) override;
    void ENDDIALOG(int result = 0);
    int RESULT() const { return result_; }
    bool ISMODAL() const { return modal_; }
    bool isRunning() const { return running_; }

protected:
    void finishClose() override;

private:
    bool modal_;
    bool running_ = false;
    int result_ = 0;
};
