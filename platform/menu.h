// Menus of the GUI layer: a menu bar with popups whose entries are addressed
// by 16-bit command ids, keyboard accelerator tables made at run time, and a
// tool bar whose buttons send menu commands. Each wraps Qt objects (QMenuBar,
// QMenu, QAction, QToolBar).
//
// Every entry carries a hyperlabel: its NAME is the command that choosing
// the entry runs on the window the menu is attached to (WINDOW::runCommand),
// its CAPTION is shown ("&" marks the mnemonic, a Tab separates the shortcut
// text), its DESCRIPTION is the status text while the entry is highlighted.
//
// Symbols: menu tables name their rows and commands by symbols, values that
// stand for a name and never equal a string of the same letters.
#pragma once

#include <QPointer>
#include <Qt>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/guitypes.h"
#include "platform/usual.h"

class QAction;
class QMenu;
class QMenuBar;
class QObject;
class QToolBar;
class WINDOW;

// The symbol of a name: equal symbols are the same value (one object per
// name), so that USUAL's == compares them; a symbol never equals a string.
USUAL SYMBOL(const std::string& name);
bool ISSYMBOL(const USUAL& value);
// The name of a symbol; "" for every other value.
std::string SYMBOLNAME(const USUAL& value);

namespace platform {

// Accelerator flags, as the ACCEL structure has them.
constexpr uint8_t FVIRTKEY = 0x01;
constexpr uint8_t FSHIFT = 0x04;
constexpr uint8_t FCONTROL = 0x08;
constexpr uint8_t FALT = 0x10;

struct ACCEL {
    uint8_t fVirt = 0;  // FVIRTKEY and the modifiers
    uint16_t key = 0;   // virtual-key code (with FVIRTKEY) or character code
    uint16_t cmd = 0;   // command id sent when the key is pressed
};

// An accelerator table made at run time; null is no table.
struct AcceleratorTable;
using HACCEL = AcceleratorTable*;
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
// False for a handle that is no live table.
bool DestroyAcceleratorTable(HACCEL table);
// The entries of a live table; empty for any other handle.
std::vector<ACCEL> acceleratorEntries(HACCEL table);

// The virtual-key code of a Qt key (letters, digits, function keys, the
// editing and arrow keys, the number pad); 0 when there is none.
uint16_t virtualKeyOfQtKey(int qtKey, bool keypad);

}  // namespace platform

// The accelerator object of a menu: it hands out the table handle that the
// window translates keystrokes with. The base class has no table.
class ACCELERATOR {
public:
    ACCELERATOR() = default;
    virtual ~ACCELERATOR() = default;
    ACCELERATOR(const ACCELERATOR&) = delete;
    ACCELERATOR& operator=(const ACCELERATOR&) = delete;
    virtual platform::HACCEL HANDLE() const { return nullptr; }
};

class TOOLBAR;

// A menu bar, or (popup = true) a popup menu that a menu bar takes over.
class MENU {
public:
    explicit MENU(bool popup = false);
    virtual ~MENU();
    MENU(const MENU&) = delete;
    MENU& operator=(const MENU&) = delete;

    // Takes the menu off its window and releases it; the object stays valid
    // and empty.
    virtual void DESTROY();
    bool isPopup() const { return popup_; }

    // An entry with a command id and a hyperlabel (its caption shown).
    void APPENDITEM(int id, const HYPERLABEL& label);
    void APPENDSEPARATOR();
    // Appends a popup with a caption; this menu takes it over.
    void APPENDMENU(std::unique_ptr<MENU> popup, const std::string& caption);

    // Registers an entry (found by its id in this menu or its popups) anew:
    // it shows the hyperlabel's caption and description and runs its NAME.
    void REGISTERITEM(int id, const HYPERLABEL& label);
    // Registers the popup at a 0-based place of a menu bar under an id and a
    // hyperlabel, so that the id relabels, enables and disables the popup.
    void REGISTERITEM(int id, const HYPERLABEL& label, const MENU* bar, int position);

    // The state of the entry (or registered popup) with the id; ids that the
    // menu does not have are ignored.
    void CHECKITEM(int id);
    void UNCHECKITEM(int id);
    void ENABLEITEM(int id);
    void DISABLEITEM(int id);
    bool itemChecked(int id) const;
    bool itemEnabled(int id) const;  // false when there is no such entry
    bool hasItem(int id) const;
    std::string itemCaption(int id) const;      // as shown (ANSI)
    std::string itemDescription(int id) const;  // status text (ANSI)
    std::string itemName(int id) const;         // the command it runs

    // The popup number that the window list would go to (kept only).
    void SETAUTOUPDATE(int popupNumber) { autoUpdate_ = popupNumber; }
    int autoUpdate() const { return autoUpdate_; }

    // The accelerator object; its table works while the menu is attached.
    void setAccelerator(std::unique_ptr<ACCELERATOR> accelerator);
    ACCELERATOR* accelerator() const { return accelerator_.get(); }

    // Shows the menu bar on the window (and makes its accelerators work
    // there); the window keeps showing it until another menu is attached.
    void attachTo(WINDOW* window);
    WINDOW* attachedWindow() const;
    // Runs the command of an entry as choosing it does; false when the menu
    // has no such entry, it is disabled or the window has no such command.
    bool runItem(int id);
    // Called each time a popup of the menu bar is about to open.
    void setInitHandler(std::function<void()> handler) { initHandler_ = std::move(handler); }

    // The Qt objects (tests and the tool bar): the bar or popup widget, the
    // popups in order, and the action of an entry or registered popup.
    QWidget* widget() const;
    int popupCount() const { return static_cast<int>(popups_.size()); }
    MENU* popup(int index) const;
    QAction* action(int id) const;

private:
    struct Entry {
        QPointer<QAction> action;
        HYPERLABEL label;
    };
    class KeyFilter;

    MENU* root();
    const MENU* root() const;
    const Entry* find(int id) const;
    Entry* find(int id);
    void applyLabel(Entry& e, const HYPERLABEL& label);
    void installKeys();
    bool translateKey(int qtKey, Qt::KeyboardModifiers mods);
    bool translateChar(char16_t c);
    void popupAboutToShow();

    bool popup_;
    QPointer<QMenuBar> bar_;
    QPointer<QMenu> menu_;
    MENU* parent_ = nullptr;
    std::vector<std::unique_ptr<MENU>> popups_;
    std::map<int, Entry> entries_;  // entries of this menu; a bar also its registered popups
    std::unique_ptr<ACCELERATOR> accelerator_;
    std::unique_ptr<KeyFilter> keys_;
    WINDOW* window_ = nullptr;
    QPointer<QWidget> windowWidget_;
    int autoUpdate_ = 0;
    std::function<void()> initHandler_;

};

// A tool bar whose buttons send menu commands by id. A button shows a
// standard picture (by number) or a picture taken from a bitmap strip.
class TOOLBAR {
public:
    TOOLBAR();
    virtual ~TOOLBAR();
    TOOLBAR(const TOOLBAR&) = delete;
    TOOLBAR& operator=(const TOOLBAR&) = delete;

    // Settings of the bar (kept; the Qt bar has one look).
    void setLocation(int location) { location_ = location; }
    void setBorderStyle(int style) { borderStyle_ = style; }
    void setButtonStyle(int style) { buttonStyle_ = style; }
    void setGapSize(int size) { gapSize_ = size; }
    void setSeparatorSize(int size) { separatorSize_ = size; }
    void ENABLEBANDS(bool on) { bands_ = on; }
    int location() const { return location_; }
    int borderStyle() const { return borderStyle_; }
    int buttonStyle() const { return buttonStyle_; }
    int gapSize() const { return gapSize_; }
    int separatorSize() const { return separatorSize_; }
    bool bandsEnabled() const { return bands_; }
    // The flat look of the buttons (kept; the Qt bar's buttons are flat
    // in either case).
    void FLAT(bool on) { flat_ = on; }
    bool FLAT() const { return flat_; }
    // Shown on its window, and a request to paint the bar again.
    bool ISVISIBLE() const;
    void REPAINT();

    // A separator.
    void APPENDSEPARATOR();
    // A button with a standard picture for a menu id; standard button 0 is
    // the separator.
    void APPENDITEM(int standardButton, int menuId);
    // A button with its own id showing picture number n (from 1) of a strip
    // of square pictures as high as the bitmap.
    void APPENDITEM(int buttonId, int menuId, const BITMAP& strip, int picture);

    void CLICKITEM(int menuId);    // shown pressed
    void UNCLICKITEM(int menuId);
    void ENABLEITEM(int menuId);
    void DISABLEITEM(int menuId);
    bool itemClicked(int menuId) const;
    bool itemEnabled(int menuId) const;
    // Buttons and separators, in order.
    int itemCount() const;
    int buttonIdOf(int index) const;  // 0 for a separator

    // Puts the bar on the window; its buttons run the menu's commands.
    void attachTo(WINDOW* window, MENU* menu);
    QToolBar* widget() const;

private:
    struct Button {
        int buttonId = 0;
        int menuId = 0;
        QPointer<QAction> action;
    };
    Button* find(int menuId);
    const Button* find(int menuId) const;
    void addButton(int buttonId, int menuId, const QPixmap& picture);

    QPointer<QToolBar> bar_;
    std::vector<Button> buttons_;
    MENU* menu_ = nullptr;
    int location_ = 0, borderStyle_ = 0, buttonStyle_ = 0, gapSize_ = 0, separatorSize_ = 0;
    bool bands_ = false;
    bool flat_ = false;
};
