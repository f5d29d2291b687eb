// The controls of the GUI layer. Each wraps one Qt widget on its owner
// window's canvas. Controls are made by the window (WINDOW::createControl, or
// the dialog-template builder of dialogtemplate.h), which owns them.
//
// Every control may carry a HYPERLABEL: its name (the NAME by which windows
// and language files know it), caption, description and help context.
// Assigning a hyperlabel shows its caption on controls that have one
// (buttons, check boxes, radio buttons, fixed texts, group boxes); with
// USEHLFORTOOLTIP the description becomes the control's tool tip.
//
// Events go to the owner window: clicks (push buttons run the command bound
// to their name, other clicks reach BUTTONCLICK), user selection changes and
// double clicks of lists, edit changes and focus changes.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/guitypes.h"
#include "platform/usual.h"
#include "platform/window.h"

class QObject;
class QPushButton;

namespace platform {

// Control style bits, as Windows numbers them.
constexpr uint32_t BS_PUSHBUTTON = 0x0;
constexpr uint32_t BS_DEFPUSHBUTTON = 0x1;
constexpr uint32_t BS_CHECKBOX = 0x2;
constexpr uint32_t BS_AUTOCHECKBOX = 0x3;
constexpr uint32_t BS_RADIOBUTTON = 0x4;
constexpr uint32_t BS_GROUPBOX = 0x7;
constexpr uint32_t BS_AUTORADIOBUTTON = 0x9;
constexpr uint32_t LBS_NOTIFY = 0x1;
constexpr uint32_t LBS_SORT = 0x2;
constexpr uint32_t LBS_NOINTEGRALHEIGHT = 0x100;
constexpr uint32_t LBS_DISABLENOSCROLL = 0x1000;
constexpr uint32_t CBS_SIMPLE = 0x1;
constexpr uint32_t CBS_DROPDOWN = 0x2;
constexpr uint32_t CBS_DROPDOWNLIST = 0x3;
constexpr uint32_t CBS_SORT = 0x100;
constexpr uint32_t ES_LEFT = 0x0;
constexpr uint32_t ES_CENTER = 0x1;
constexpr uint32_t ES_RIGHT = 0x2;
constexpr uint32_t ES_MULTILINE = 0x4;
constexpr uint32_t ES_UPPERCASE = 0x8;
constexpr uint32_t ES_PASSWORD = 0x20;
constexpr uint32_t ES_AUTOVSCROLL = 0x40;
constexpr uint32_t ES_AUTOHSCROLL = 0x80;
constexpr uint32_t ES_READONLY = 0x800;
constexpr uint32_t ES_WANTRETURN = 0x1000;
constexpr uint32_t ES_NUMBER = 0x2000;
constexpr uint32_t SS_LEFT = 0x0;
constexpr uint32_t SS_CENTER = 0x1;
constexpr uint32_t SS_RIGHT = 0x2;
constexpr uint32_t SS_ICON = 0x3;
constexpr uint32_t SS_LEFTNOWORDWRAP = 0xC;
constexpr uint32_t SS_BITMAP = 0xE;
constexpr uint32_t SS_NOPREFIX = 0x80;
constexpr uint32_t SS_CENTERIMAGE = 0x200;  // a one-line text, centred vertically

// Focus selection of a one-line edit (SINGLELINEEDIT::FOCUSSELECT).
constexpr int FSEL_NONE = 0;  // the edit's own behaviour
constexpr int FSEL_ALL = 3;   // the whole text is selected as the edit gets the focus (not by a click)
// Overwrite mode of a one-line edit (SINGLELINEEDIT::OVERWRITE).
constexpr int OVERWRITE_NEVER = 0;
constexpr int OVERWRITE_ALWAYS = 2;  // a typed character replaces the one after the caret

// Draw styles of a fixed text (DrawText flags).
constexpr uint32_t DT_NOCLIP = 0x100;  // the text stands on its own lines, never wrapped

}  // namespace platform

class CONTROL;

namespace platform {

// Operations that a library above this layer adds to every control of a
// class. Each runs inside the class's own operation, so that the layer's
// behaviour stays.
struct ControlExtensions {
    // Check boxes and radio buttons: runs first in DISPATCH, before the
    // message is handled.
    std::function<void(CONTROL& control, const EVENT& event)> buttonDispatch;
    // Every control: runs after ENABLE (enable true) and DISABLE (false).
    std::function<void(CONTROL& control, bool enable)> enableChanged;
};
void setControlExtensions(ControlExtensions extensions);
const ControlExtensions& controlExtensions();

}  // namespace platform

class CONTROL;

namespace platform {

// A key or mouse event of a control, for the program's own additions to its
// controls. Key-downs arrive once per auto-repeat too.
struct ControlInput {
    enum Kind { keyDown, keyUp, mouseButtonUp };
    Kind kind = keyDown;
    int keyCode = 0;    // virtual-key code (keys.h)
    int character = 0;  // the key's ANSI character, 0 when none
    bool leftButton = false;
    POINT screenPosition;  // the mouse pointer: screen pixels from the top-left corner, y downward
};
// Called for every key-down, key-up and mouse-button release of every
// control, after the control has handled the event itself. One hook for the
// program; empty: none.
using ControlInputHook = std::function<void(CONTROL& control, const ControlInput& input)>;
void setControlInputHook(ControlInputHook hook);
// The control whose widget lies at a point of the screen (top-left origin),
// or null.
CONTROL* controlAtScreenPoint(POINT screenPosition);
// Where the mouse pointer is on the screen (top-left origin, y downward).
POINT mouseScreenPosition();

// The Edit menu's commands on an edit control.
enum class EditCommand { cut, copy, paste, clear };
// Runs the command on the focused control when that belongs to the window
// and is a one- or multi-line edit: cut, copy and paste as the control does
// them, clear takes the selection away (never the character at the caret)
// unless the control is read-only. False when no such control has the focus.
bool runFocusedEditCommand(const WINDOW& window, EditCommand command);

}  // namespace platform

class CONTROL {
public:
    CONTROL(const CONTROL&) = delete;
    CONTROL& operator=(const CONTROL&) = delete;
    virtual ~CONTROL();

    WINDOW* OWNER() const { return owner_; }
    QWidget* HANDLE() const { return widget_.data(); }
    int CONTROLID() const { return id_; }
    uint32_t STYLE() const { return style_; }
    // The hyperlabel's name; empty for a control without hyperlabel.
    const std::string& NAME() const { return label_.NAME; }
    // The control object of a Qt widget, or null.
    static CONTROL* fromHandle(const QWidget* widget);

    bool HASHYPERLABEL() const { return hasLabel_; }
    const HYPERLABEL& GETHYPERLABEL() const { return label_; }
    void SETHYPERLABEL(const HYPERLABEL& label);
    void USEHLFORTOOLTIP(bool on);
    bool USEHLFORTOOLTIP() const { return toolTip_; }

    // The visible caption (buttons, fixed texts, group boxes) ...
    virtual std::string CAPTION() const;
    virtual void CAPTION(const std::string& caption);
    // ... and the text value (the caption, or an edit's text).
    virtual std::string TEXTVALUE() const { return CAPTION(); }
    virtual void TEXTVALUE(const std::string& text) { CAPTION(text); }

    const FONT& GETFONT() const { return font_; }
    void SETFONT(const FONT& font);
    virtual void BACKGROUND(const BRUSH& brush);

    // Place in the owner's canvas, y upward (see window.h).
    POINT ORIGIN() const;
    void ORIGIN(POINT origin);
    DIMENSION SIZE() const;
    void SIZE(DIMENSION size);
    // Place measured from the canvas's top-left corner, y downward.
    void setBoundsFromTop(int x, int yFromTop, int width, int height);
    BOUNDINGBOX boundsFromTop() const;

    void SHOW();
    void HIDE();
    bool ISVISIBLE() const;  // not hidden (its window may be)
    void ENABLE();
    void DISABLE();
    bool ISENABLED() const;
    void SETFOCUS();
    // Asks for the control to be painted again (RedrawWindow with
    // invalidate, erase and frame).
    void REPAINT();

    // Messages: the control's own handling; 0.
    virtual intptr_t DISPATCH(platform::EVENT& event);

protected:
    // The widget is made by the subclass and parented to the owner's canvas.
    CONTROL(WINDOW* owner, int id, QWidget* widget, uint32_t style, POINT origin, DIMENSION size);
    // Shows a new caption on the widget; controls without a visible caption
    // only keep it.
    virtual void applyCaption(const QString& caption) {}
    void clicked(bool isPushButton);
    void notifySelect();
    void notifyDoubleClick();
    void notifyEditChange();
    void notifyFocus(bool gained);
    // Receiver of the widget's signals and events; detach() cuts them.
    QObject* signalContext() const { return context_.data(); }
    // Reports focus changes of the widget to EDITFOCUSCHANGE.
    void watchFocus();
    // The owner's radio group that a new radio button joins.
    QButtonGroup* radioGroup(uint32_t style);

private:
    friend class WINDOW;
    void detach();

    WINDOW* owner_;
    QPointer<QWidget> widget_;
    QPointer<QObject> context_;
    std::string caption_;
    int id_;
    uint32_t style_;
    bool hasLabel_ = false;
    bool toolTip_ = false;
    HYPERLABEL label_;
    FONT font_;
};

class PUSHBUTTON : public CONTROL {
public:
    PUSHBUTTON(WINDOW* owner, int id, POINT origin = {}, DIMENSION size = {}, const std::string& text = "",
               uint32_t style = platform::WS_TABSTOP | platform::WS_VISIBLE);
    // A picture on the button face.
    virtual void SETIMAGE(const BITMAP& bitmap);
    virtual void SETIMAGE(const ICON& icon);
    // Clicks the button as the user would.
    void click();

protected:
    // For buttons that bring their own button widget (owner-drawn ones).
    PUSHBUTTON(WINDOW* owner, int id, QPushButton* widget, POINT origin, DIMENSION size, const std::string& text,
               uint32_t style);
    void applyCaption(const QString& caption) override;
};

class CHECKBOX : public CONTROL {
public:
    CHECKBOX(WINDOW* owner, int id, POINT origin = {}, DIMENSION size = {}, const std::string& text = "",
             uint32_t style = platform::BS_AUTOCHECKBOX | platform::WS_TABSTOP | platform::WS_VISIBLE);
    bool CHECKED() const;
    void CHECKED(bool on);
    void click();
    // BM_SETCHECK sets the check state.
    intptr_t DISPATCH(platform::EVENT& event) override;

protected:
    void applyCaption(const QString& caption) override;
};

class RADIOBUTTON : public CONTROL {
public:
    RADIOBUTTON(WINDOW* owner, int id, POINT origin = {}, DIMENSION size = {}, const std::string& text = "",
                uint32_t style = platform::BS_AUTORADIOBUTTON | platform::WS_VISIBLE);
    bool PRESSED() const;
    void PRESSED(bool on);
    void click();
    // BM_SETCHECK sets the check state.
    intptr_t DISPATCH(platform::EVENT& event) override;

protected:
    void applyCaption(const QString& caption) override;
};

class FIXEDTEXT : public CONTROL {
public:
    FIXEDTEXT(WINDOW* owner, int id, POINT origin = {}, DIMENSION size = {}, const std::string& text = "",
              uint32_t style = platform::SS_LEFT | platform::WS_VISIBLE);
    // Switches DrawText flags on or off; DT_NOCLIP keeps the text on the
    // lines it is given.
    void SETDRAWSTYLE(uint32_t flags, bool on = true);
    uint32_t DRAWSTYLE() const { return drawStyle_; }
    // The colour of the text (0x00BBGGRR).
    void setTextColour(uint32_t colorref);
    // Shows the text (lines split at "\n") whole in the control's box: in
    // the point size the font had when the control first fitted a text, or,
    // where that is too large, the largest size in half points down to
    // smallestPoints that fits.
    void CAPTIONFITTED(const std::string& text, double smallestPoints);

protected:
    void applyCaption(const QString& caption) override;

private:
    uint32_t drawStyle_ = 0;
    double laidOutPoints_ = 0;  // 0: nothing fitted yet
};

class GROUPBOX : public CONTROL {
public:
    GROUPBOX(WINDOW* owner, int id, POINT origin = {}, DIMENSION size = {}, const std::string& text = "",
             uint32_t style = platform::BS_GROUPBOX | platform::WS_VISIBLE);

protected:
    void applyCaption(const QString& caption) override;
};

// A one-line edit. TEXTVALUE is its text. ES_UPPERCASE shows letters in
// upper case; ES_NUMBER lets the user type or paste digits only.
class SINGLELINEEDIT : public CONTROL {
public:
    SINGLELINEEDIT(WINDOW* owner, int id, POINT origin = {}, DIMENSION size = {}, const std::string& text = "",
                   uint32_t style = platform::ES_AUTOHSCROLL | platform::WS_BORDER | platform::WS_TABSTOP |
                                    platform::WS_VISIBLE);
    std::string TEXTVALUE() const override;
    void TEXTVALUE(const std::string& text) override;
    bool READONLY() const;
    void READONLY(bool on);
    // The most characters the user can type or paste (0: no limit); a text
    // that the program sets is not cut.
    int TEXTLIMIT() const { return textLimit_; }
    void TEXTLIMIT(int characters);
    // OVERWRITE_ALWAYS: a typed character replaces the one after the caret,
    // at the end of a full edit the last one.
    int OVERWRITE() const { return overwrite_; }
    void OVERWRITE(int mode);
    // FSEL_ALL: the whole text is selected whenever the edit gets the focus
    // other than by a mouse click (which places the caret).
    int FOCUSSELECT() const { return focusSelect_; }
    void FOCUSSELECT(int mode);
    // Horizontal alignment of the text: ES_LEFT, ES_CENTER or ES_RIGHT.
    void SETALIGNMENT(uint32_t esAlignment);

    // Selection and caret, in characters from 0 (one character is one byte
    // of TEXTVALUE). Without a selection SELECTIONSTART is the caret and
    // SELECTEDTEXT "".
    std::string SELECTEDTEXT() const;
    int SELECTIONSTART() const;
    int CARETPOSITION() const;
    void CARETPOSITION(int position);
    // Selects length characters from start; a negative length selects
    // towards the front, with the caret at the front end.
    void SETSELECTION(int start, int length);

private:
    int textLimit_ = 0;
    int overwrite_ = 0;
    int focusSelect_ = 0;
};

// A multi-line edit. TEXTVALUE has CR LF line ends; LF alone is accepted.
class MULTILINEEDIT : public CONTROL {
public:
    MULTILINEEDIT(WINDOW* owner, int id, POINT origin = {}, DIMENSION size = {}, const std::string& text = "",
                  uint32_t style = platform::ES_MULTILINE | platform::ES_AUTOVSCROLL | platform::WS_VSCROLL |
                                   platform::WS_BORDER | platform::WS_TABSTOP | platform::WS_VISIBLE);
    std::string TEXTVALUE() const override;
    void TEXTVALUE(const std::string& text) override;
    bool READONLY() const;
    void READONLY(bool on);
    // Scrolls the last line into view with its start: the caret goes to the
    // start of the last line and the left edge of the text stays in view,
    // however long the lines are.
    void scrollToLastLine();
};

// A list of rows, each a shown text and a value. Row numbers count from 1;
// 0 means no row. The combo box is a list with a drop-down.
class LISTBOX : public CONTROL {
public:
    LISTBOX(WINDOW* owner, int id, POINT origin = {}, DIMENSION size = {},
            uint32_t style = platform::LBS_NOTIFY | platform::WS_BORDER | platform::WS_VSCROLL | platform::WS_TABSTOP |
                             platform::WS_VISIBLE);

    // Adds a row (sorted into place when the list sorts); its number.
    int ADDITEM(const std::string& text, const USUAL& value = USUAL());
    // Replaces all rows by {text, value} pairs.
    void FILLUSING(const std::vector<std::pair<std::string, USUAL>>& rows);
    void CLEAR();
    int ITEMCOUNT() const;
    std::string GETITEM(int row) const;
    USUAL GETITEMVALUE(int row) const;
    // The selected row; 0 when none.
    int CURRENTITEMNO() const;
    // Selects a row (0 clears the selection); not reported as a user change.
    void SELECTITEM(int row);
    // The value and text of the selected row (NIL and "" when none).
    USUAL VALUE() const;
    virtual std::string CURRENTTEXT() const;
    std::string TEXTVALUE() const override { return CURRENTTEXT(); }
    void TEXTVALUE(const std::string&) override {}

    // As the user would: select a row, double-click a row.
    void userSelect(int row);
    void userDoubleClick(int row);

protected:
    LISTBOX(WINDOW* owner, int id, QWidget* widget, uint32_t style, POINT origin, DIMENSION size);
    bool sorted() const;
    std::vector<USUAL> values_;
};

class COMBOBOX : public LISTBOX {
public:
    COMBOBOX(WINDOW* owner, int id, POINT origin = {}, DIMENSION size = {},
             uint32_t style = platform::CBS_DROPDOWNLIST | platform::WS_VSCROLL | platform::WS_TABSTOP |
                              platform::WS_VISIBLE);
    // The edit text of an editable combo box, else the selected row's text.
    std::string CURRENTTEXT() const override;
    void TEXTVALUE(const std::string& text) override;
    // Taking the box's height as that of the opened list (as a dialog
    // template gives it): the closed box takes its own natural height at its
    // place, and the opened list shows as many rows as fit in the rest (at
    // least one).
    void FITDROPDOWN();
};

// A picture control that takes the size of its icon or bitmap.
class FIXEDICON : public CONTROL {
public:
    FIXEDICON(WINDOW* owner, int id, POINT origin = {}, DIMENSION size = {}, const ICON& icon = ICON(),
              uint32_t style = platform::SS_ICON | platform::WS_VISIBLE);
    void SETICON(const ICON& icon);
    const ICON& GETICON() const { return icon_; }

private:
    ICON icon_;
};

class FIXEDBITMAP : public CONTROL {
public:
    FIXEDBITMAP(WINDOW* owner, int id, POINT origin = {}, DIMENSION size = {}, const BITMAP& bitmap = BITMAP(),
                uint32_t style = platform::SS_BITMAP | platform::WS_VISIBLE);
    void SETBITMAP(const BITMAP& bitmap);
    const BITMAP& GETBITMAP() const { return bitmap_; }

private:
    BITMAP bitmap_;
};

// Draws a control's text in a colour of its own.
void setControlTextColour(CONTROL* control, const COLOR& colour);
