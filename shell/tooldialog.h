// The frame that the modeless tool dialogs of the Window menu share: they
// register with the shell and mark their menu item while open, paint the
// user's background gradient, give their colour group the user colour,
// follow the tool-tip switch and the language, show control descriptions
// in the shell's status bar, keep their place in planovex.ini, open their
// help topic and, for the editing dialogs, apply pending entries when they
// close or lose activation.
//
// A tool dialog's layout class derives from TOOLDIALOG with its template
// and its row (ToolDialogRow); the logic class fills its colour group
// (_AEINGABEFELDER, or what colourGroup() returns) and then runs
// openFrame(), which does FARBENNEU, TOOLTIPNEU, PROFILLADEN and SPRACHE, or
// calls those steps itself where its opening needs another order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/language.h"
#include "graphics/gdialogwindow.h"
#include "platform/controls.h"
#include "platform/dialogtemplate.h"
#include "shell/dlgkonfig.h"
#include "shell/protocol.h"

// What sets one tool dialog apart from the others.
struct ToolDialogRow {
    std::string key;         // registry key ("KOORDSYS")
    std::string imageName;   // default file stem of a window image
    std::string menuItem;    // the Window-menu item checked while open
    std::string iniSection;  // planovex.ini section with key "Ansicht"
    std::string helpTopic;   // help keyword
    bool resizable = false;  // sizing border; saves width and height too
    int minWidth = 200;      // least width of a loaded place (resizable windows only)
    int brushIndex = 1;      // gaBrushes element of the colour group (1 editable, 2 result fields)
    bool editing = false;    // applies pending entries on close and deactivation
};

// The value a number text stands for: optional blanks, sign, digits and a
// fraction after "."; 0 for a text that does not begin with a number.
double numberOfText(const std::string& text);

// The definition files of the tool dialogs: kind line first, one value per
// line. Reading refuses what cannot be such a file.
namespace deffile {

// What sets one editing dialog's definition file apart: its kind line, the
// number of lines it has, its file pattern ("*.knt") and the numbers of the
// dialog texts its file steps show.
struct Kind {
    const char* kindLine;
    std::size_t nLines;
    const char* pattern;
    int openCaption;
    int saveCaption;
    int filterOwn;
    int filterAll;
    int cannotOpen;
    int wrongFile;
};

// Largest file and longest line accepted; a definition file is a few
// hundred bytes.
constexpr std::size_t kMaxFileSize = 16 * 1024;
constexpr std::size_t kMaxLineLength = 1024;

enum class ReadResult { ok, cannotOpen, wrongKind };

// Reads the lines of the file (LF or CR LF ends). wrongKind: the first line
// is not cKindLine, or the file is larger than kMaxFileSize, holds a line
// longer than kMaxLineLength or a NUL byte. Missing lines up to nLines are
// added empty.
ReadResult readLines(const std::string& path, const std::string& cKindLine, std::size_t nLines,
                     std::vector<std::string>& lines);
// Writes the lines, each with CR LF, through a temporary file in the same
// folder (a failed write leaves an existing file as it was). Line ends
// inside a value become blanks.
bool writeLines(const std::string& path, const std::vector<std::string>& lines);

}  // namespace deffile

class TOOLDIALOG : public GDIALOGWINDOW,
                   public SpracheOffer,
                   public TooltipNeuOffer,
                   public FarbenNeuOffer,
                   public StatusDescOffer,
                   public ButHilfeOffer,
                   public ButBeendenOffer,
                   public ProfilOffer {
public:
    TOOLDIALOG(WINDOW* oOwner, const platform::DialogTemplate& tpl, ToolDialogRow row);
    ~TOOLDIALOG() override;

    // ---- frame operations ----
    // Common language step: control texts, _ASPRACHE, caption, repaint.
    void SPRACHE() override;
    void FARBENNEU() override;
    void TOOLTIPNEU() override;
    void PROFILLADEN() override;
    void PROFILSICHERN() override;
    void PAINT(GRAPHICS* oGraphics = nullptr) override;
    void STATUSDESC(CONTROL* oControl) override;
    void BUTHILFE() override;
    // Ends the dialog through the close protocol (CLOSE runs once).
    void BUTBEENDEN() override;
    void CLOSE() override;
    // End of life: place saved, registry left, check mark cleared. Runs once.
    virtual void BEENDEN();
    void DEACTIVATE() override;
    void EDITFOCUSCHANGE(CONTROLEVENT& event) override;
    // The save/load-settings dialog with _CKOMMENTAR (editing dialogs).
    void BUTKONFIGURATION();
    // Apply of the editing dialogs.
    virtual void SPEICHERN() {}

    const ToolDialogRow& row() const { return row_; }
    const LanguageTexts& texts() const { return _ASPRACHE; }
    bool isApplied() const { return _LGESPEICHERT; }
    const std::string& description() const { return _CKOMMENTAR; }
    bool isRegistered() const { return registered_; }
    bool ended() const { return ended_; }
    template <class T>
    T* control(const std::string& name) const {
        return templateControls().get<T>(name);
    }

    // The resizable windows' size rules: a window lower than nMinHeight
    // gets that height (and is moved up when its lower edge then lies below
    // the screen); otherwise one narrower than nMinWidth gets that width.
    // TRUE when it changed the size. The caller lays its controls out for
    // the canvas it has now all the same: the change may bring no further
    // resize (a window system that keeps the size, or a frame not yet
    // known), and when it does bring one, that lays them out again.
    bool enforceMinimumSize(int nMinHeight, int nMinWidth);
    // Outer width minus client width.
    int frameWidth() const;

    // Prints a text with the shell's printer set-up and the plain-text print
    // job; the notices are the shell's texts 21 (printed) and 1 (failed).
    static void printText(const std::string& cTitle, const std::string& cText);

protected:
    // Steps 5 to 7 of the opening: colours, tool tips, place and texts.
    void openFrame();
    // The end of the opening, for a dialog that lays its controls out in
    // RESIZE and ignores the size changes of its opening (opened() is false
    // until here): it lays them out for the size it has now. The window
    // system may have sent its last size change while the dialog was still
    // opening, and without this the controls would keep the template's
    // places, beyond the edges of a smaller saved size.
    void finishOpening();
    bool opened() const { return opened_; }
    // The controls that FARBENNEU gives the row's brush.
    virtual const std::vector<CONTROL*>& colourGroup() const { return _AEINGABEFELDER; }
    // The file steps of the editing dialogs over their definition file: the
    // file dialog (empty on cancel), reading and writing with the error
    // notice "<path>: <text>". A written file's description becomes
    // _CKOMMENTAR.
    std::string askDefinitionFile(const deffile::Kind& kind, bool lSave);
    bool readDefinitionLines(const deffile::Kind& kind, const std::string& path, std::vector<std::string>& lines);
    bool writeDefinitionLines(const deffile::Kind& kind, const std::string& path,
                              const std::vector<std::string>& lines, const std::string& cDescription);
    void reportDefinitionFile(const std::string& path, int nText);
    // Moves the focus to BUTBEENDEN and runs the focus-loss handling of the
    // edit being left, so that its entry counts before an apply.
    void commitPendingEdit();
    // The focus hooks of the dialogs; the frame tracks the focused edit.
    virtual void editGainedFocus(SINGLELINEEDIT*) {}
    virtual void editLostFocus(SINGLELINEEDIT*) {}

    std::vector<CONTROL*> _AEINGABEFELDER;
    LanguageTexts _ASPRACHE;
    bool _LGESPEICHERT = true;
    std::string _CKOMMENTAR;

private:
    ToolDialogRow row_;
    bool registered_ = false;
    bool ended_ = false;
    bool opened_ = false;
    std::optional<BRUSH> groupBrush_;
    SINGLELINEEDIT* focusedEdit_ = nullptr;
};

// A Yes/No question with the question icon under the product title.
bool askYesNo(WINDOW* owner, const std::string& text);
