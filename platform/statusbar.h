// The status bar of a window: a message area on the left and named items of
// fixed width on the right. The message area shows one of four kinds of
// message text (1 menu, 2 control, 3 permanent, 4 error); the bar keeps the
// last text of each kind and a table of the texts that are set. What the
// area shows when several kinds compete is decided by SETMESSAGE, which a
// subclass may replace; this base shows every message as it comes.
//
// A window holds at most one status bar (setWindowStatusBar); on a top
// window it stands below the canvas.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QWidget>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

class CONTROL;
class WINDOW;

namespace platform {

class TimerDriver;

// The item symbol of the message area.
extern const char* const MESSAGEAREA;

// Message types.
constexpr int MENUMESSAGE = 1;
constexpr int CONTROLMESSAGE = 2;
constexpr int PERMANENTMESSAGE = 3;
constexpr int ERRORMESSAGE = 4;

}  // namespace platform

class STATUSBAR {
public:
    explicit STATUSBAR(WINDOW* owner);
    virtual ~STATUSBAR();
    STATUSBAR(const STATUSBAR&) = delete;
    STATUSBAR& operator=(const STATUSBAR&) = delete;

    WINDOW* OWNER() const { return owner_; }
    // The Qt status bar; null once destroyed.
    QStatusBar* HANDLE() const { return bar_.data(); }
    // Removes the bar from its window; the object stays valid.
    void DESTROY();
    bool isDestroyed() const { return !bar_; }

    // An item of fixed width in pixels, right of the message area.
    void ADDITEM(const std::string& name, int width);
    // Shows a text in the message area or in a named item.
    void SETTEXT(const std::string& text, const std::string& item = platform::MESSAGEAREA);
    std::string GETTEXT(const std::string& item = platform::MESSAGEAREA) const;

    // Sets the text of one message type (NIL: no text given).
    virtual void SETMESSAGE(const std::optional<std::string>& text, int type = platform::MENUMESSAGE);

    // The last text given for each type; assigning one sets a message of
    // that type through SETMESSAGE.
    std::string MENUTEXT() const { return lastText_[1]; }
    void MENUTEXT(const std::string& text) { SETMESSAGE(text, platform::MENUMESSAGE); }
    std::string CONTROLTEXT() const { return lastText_[2]; }
    void CONTROLTEXT(const std::string& text) { SETMESSAGE(text, platform::CONTROLMESSAGE); }
    // The description of a control of another window as the control text:
    // when that window is hidden or goes while the text is still the
    // control text, the text goes with it and the message area shows the
    // next lower text that is kept.
    void CONTROLTEXT(const std::string& text, const CONTROL& from);
    std::string PERMANENTTEXT() const { return lastText_[3]; }
    void PERMANENTTEXT(const std::string& text) { SETMESSAGE(text, platform::PERMANENTMESSAGE); }
    std::string ERRORTEXT() const { return lastText_[4]; }
    void ERRORTEXT(const std::string& text) { SETMESSAGE(text, platform::ERRORMESSAGE); }

    // Beep on a non-blank error text.
    bool ERRORMESSAGEBEEP() const { return errorBeep_; }
    void ERRORMESSAGEBEEP(bool on) { errorBeep_ = on; }
    // Seconds after which a transient menu text is taken away again (0:
    // menu texts stay).
    int TIMEOUT() const { return timeout_; }
    void TIMEOUT(int seconds) { timeout_ = seconds; }

    // The type whose text the message area shows, 0 for none.
    int currentLevel() const { return level_; }
    // The set text of a type in the message table (NIL when none).
    std::optional<std::string> tableText(int type) const;

protected:
    // The state that SETMESSAGE works on.
    bool hasMessageTable() const { return !isDestroyed(); }
    void storeLastText(int type, const std::string& text);
    void setTableText(int type, const std::optional<std::string>& text);
    void setLevel(int level) { level_ = level; }
    void resetTimeoutCount() { timeoutCount_ = 0; }
    // Marks the message area's text as transient: it goes after TIMEOUT
    // seconds without a new text.
    void markTransient();
    // Sounds the error beep.
    void beep();

private:
    class SourceWatch;
    void timeoutTick();
    // The control text from a window that has gone: dropped.
    void dropControlText(const std::string& text);

    WINDOW* owner_;
    QPointer<QWidget> ownerWidget_;
    QPointer<QStatusBar> bar_;
    QPointer<QLabel> message_;
    std::map<std::string, QPointer<QLabel>> items_;
    std::array<std::string, 5> lastText_;
    std::array<std::optional<std::string>, 5> table_;
    int level_ = 0;
    int timeoutCount_ = 0;
    bool transient_ = false;
    bool errorBeep_ = true;
    int timeout_ = 0;
    std::unique_ptr<platform::TimerDriver> timer_;
    std::unique_ptr<SourceWatch> sourceWatch_;
};

namespace platform {

// The window's status bar (its STATUSBAR property): assigning shows the bar
// in the window; nullptr takes it away. The window does not own the object.
void setWindowStatusBar(WINDOW* owner, STATUSBAR* bar);
STATUSBAR* windowStatusBar(const WINDOW* owner);

}  // namespace platform
