// DTAVIEWERBASIS: the common base of every file viewer window (text,
// protocol, dBase and shapefile viewers). A child window of the shell with
// its own drawing surface; the base lays out one row of small controls along
// the bottom edge and a view control that fills the rest, loads the language
// texts, switches tool tips, shows a control's description in the shell's
// status bar, repaints after a colour change and closes the window.
//
// A subclass constructor calls the base constructor, registers with the
// shell, sets _CFILENAME, loads its profile, creates its row controls with
// addRowControl (in layout order, the view control last), then calls
// SPRACHE, TOOLTIPNEU and its first BUTAKTUAL. Its DESTROY saves the
// profile, releases what it holds, unregisters (REMOVECHILD) and then calls
// DTAVIEWERBASIS::DESTROY, which destroys the row controls.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/language.h"
#include "graphics/gchildappwindow.h"
#include "mainwin/viewerhooks.h"
#include "platform/controls.h"
#include "platform/fileio.h"
#include "platform/guitypes.h"
#include "shell/config.h"
#include "shell/protocol.h"

class GRAPHICS;

// Placement codes of a layout row.
constexpr int kViewerLeftGroup = 1;   // from the left margin to the right
constexpr int kViewerRightGroup = 2;  // from the right margin to the left
constexpr int kViewerView = 3;        // fills the client area above the row

// Width modes of a layout row (codes 1 and 2 only).
constexpr int kViewerWidthFixed = 0;     // own width, unchanged
constexpr int kViewerWidthCaption = 1;   // caption width in the control's font
constexpr int kViewerWidthCheckBox = 2;  // caption width + room for a check square

// Conventions of the row controls.
constexpr int kViewerRowHeight = 20;
constexpr int kViewerButtonWidth = 60;
constexpr int kViewerSpacerWidth = 12;
// The view of a text viewer: read-only, multi-line, both scroll bars.
constexpr uint32_t kViewerTextViewStyle = platform::ES_MULTILINE | platform::WS_VSCROLL | platform::WS_HSCROLL |
                                          platform::ES_READONLY | platform::WS_BORDER | platform::WS_TABSTOP |
                                          platform::WS_VISIBLE;

class DTAVIEWERBASIS : public GCHILDAPPWINDOW,
                       public ViewerFileOffer,
                       public SpracheOffer,
                       public TooltipNeuOffer,
                       public FarbenNeuOffer,
                       public ButBeendenOffer,
                       public ButHilfeOffer,
                       public ProfilOffer {
public:
    // One row of _ALAYOUT: {placement code, width mode}.
    using LayoutRow = std::array<int, 2>;

    // Full path of the file shown; the main window rewrites it (setFileName)
    // before it calls BUTAKTUAL of an open viewer.
    std::string _CFILENAME;

    ~DTAVIEWERBASIS() override;

    // ---- ViewerFileOffer ----
    void setFileName(const std::string& cFile) override { _CFILENAME = cFile; }
    // BUTAKTUAL stays for the subclass (ViewerFileOffer).

    // ---- broadcasts and shared operations ----
    // Captions and descriptions of the controls, the numbered texts, the
    // caption (text 1). Empty texts leave a control as it was.
    void SPRACHE() override;
    // USEHLFORTOOLTIP of every control := glTooltips.
    void TOOLTIPNEU() override;
    // Repaints the whole window with the current user colours.
    void FARBENNEU() override;
    // The close button (and the shell's close-all): closes the window.
    void BUTBEENDEN() override;
    // The base destroys every control of _ACONTROLS once, clears the arrays
    // and runs the GCHILDAPPWINDOW destruction.
    void DESTROY() override;
    // The GCHILDAPPWINDOW expose handling, then the row layout.
    void EXPOSE(const BOUNDINGBOX& oExposedArea) override;
    // The GCHILDAPPWINDOW dispatch (its result), then the status-bar
    // description on a new notification message (WM_NOTIFY).
    intptr_t DISPATCH(platform::EVENT& oEvent) override;

    // The background every viewer paints (paintBackground); a viewer that
    // shows a drawing paints it on top.
    void PAINT(GRAPHICS* oGraphics = nullptr) override;

    // The help button: the viewer's help topic (setHelpTopic); nothing
    // without one.
    void BUTHILFE() override;
    // The font button: the font dialog on the viewer's text font; a chosen
    // font goes to the view (useTextFont). Nothing for a viewer without one.
    virtual void BUTFONT();
    // The print button: the viewer's printable text (printWith) as a
    // plain-text job. Nothing for a viewer without one.
    virtual void BUTDRUCKEN();
    // Operations a subclass overrides where it has them; the base does
    // nothing.
    void PROFILLADEN() override {}
    void PROFILSICHERN() override {}

    // The row layout pass alone (EXPOSE runs it after the base handling);
    // nothing while the window is hidden or its border is being dragged.
    void layoutRow();

    // ---- read access for the family and tests ----
    const LanguageTexts& texts() const { return _ASPRACHE; }
    const std::vector<CONTROL*>& rowControls() const { return _ACONTROLS; }
    const std::vector<LayoutRow>& layoutRows() const { return _ALAYOUT; }
    // The text font of a viewer with one and its stored string.
    const std::string& fontString() const { return _CTEXTFONT; }
    const FONT& textFont() const { return _OTEXTFONT; }

    // The shared identifier of the last notification seen (0 at start).
    static intptr_t lastNotifyId();
    static void resetLastNotifyId();
    // The program's control under the mouse cursor, for the status-bar
    // description; tests put their own finder in place (empty: the real one).
    static void setControlUnderCursorFinder(std::function<CONTROL*()> finder);

protected:
    // Frame without maximise and minimise box, program icon. No controls.
    explicit DTAVIEWERBASIS(WINDOW* oOwner = nullptr);

    // Appends a slot (control and its layout row); a control may stand in
    // two slots.
    void addRowControl(CONTROL* control, int code, int mode = kViewerWidthFixed);

    // Row-control helpers following the viewers' conventions: created at
    // origin (0, 2), height 20, font Arial 8 points, hyperlabel named after
    // the control with empty caption and description. A push button runs
    // the operation of its name through bindCommand (BUTAKTUAL, BUTFONT,
    // BUTBEENDEN, BUTHILFE, BUTDRUCKEN).
    PUSHBUTTON* makeRowButton(const std::string& name, int id);
    // The spacer FITLEER: a fixed text 12 wide, transparent, never shown.
    FIXEDTEXT* makeSpacer(int id);
    // The buttons at the right end of a text viewer's row: close, help and
    // print (ids firstId to firstId + 2, made in that order).
    struct CloseHelpPrint {
        PUSHBUTTON* close = nullptr;
        PUSHBUTTON* help = nullptr;
        PUSHBUTTON* print = nullptr;
    };
    CloseHelpPrint makeCloseHelpPrintButtons(int firstId);
    // Ends the set-up of a text viewer: the close, help and print buttons
    // right-aligned in the row, the text view under it; then the texts, the
    // tool tips and the first reading of the file (BUTAKTUAL).
    void finishTextViewer(const CloseHelpPrint& buttons, CONTROL* view);
    // The DESTROY of a text viewer before its own members are cleared: the
    // profile is written, the font let go, the shell forgets the window,
    // then the base destruction.
    void destroyTextViewer();
    // A row control of any kind with its default style, named and labelled
    // as above, width w, font Arial 8 points.
    template <class T>
    T* makeRowControl(const std::string& name, int id, int width) {
        T* c = createControl<T>(id, POINT{0, 2}, DIMENSION{width, kViewerRowHeight});
        labelRowControl(*c, name);
        return c;
    }
    // Hyperlabel {name, "", "", ""} and the row font.
    void labelRowControl(CONTROL& control, const std::string& name);
    // The font of the row controls: Arial 8 points.
    static FONT rowFont();

    // ---- what the shared buttons do for this viewer ----
    void setHelpTopic(const std::string& cTopic) { helpTopic_ = cTopic; }
    // Where a chosen text font goes.
    void useTextFont(std::function<void(const FONT&)> apply) { applyTextFont_ = std::move(apply); }
    // The text to print; no value prints nothing.
    void printWith(std::function<std::optional<std::string>()> text) { printableText_ = std::move(text); }
    // The text view of a text viewer, held in the member view: hyperlabel
    // MLETEXT, the text font, shown; a font chosen later goes to it too.
    template <class View>
    void setUpTextView(View* const& view) {
        HYPERLABEL label;
        label.NAME = "MLETEXT";
        view->SETHYPERLABEL(label);
        view->SETFONT(_OTEXTFONT);
        view->SHOW();
        useTextFont([&view](const FONT& font) {
            if (view)
                view->SETFONT(font);
        });
    }

    // Numbers of the texts every viewer's language section begins with: its
    // title, the notice that the file cannot be read or shown, and the
    // notice that only a part of it is shown.
    static constexpr int kTextTitle = 1;
    static constexpr int kTextUnreadable = 2;
    static constexpr int kTextShownInPart = 3;

    // ---- helpers of the profile, help and paint operations ----
    // "Ansicht" of the section in the user's configuration file, clamped
    // to the screen (empty: 50, 50, 500 x 500); loadPlacement places the
    // window there.
    WINDOWPLACE profilePlacement(const std::string& cSection);
    void loadPlacement(const std::string& cSection);
    // Writes "Ansicht" (4 five-digit fields) unless the window is minimised.
    void savePlacement(const std::string& cSection);
    // Reads "TextFont" of the section: the stored font string, or the
    // default face and points; sets font and string.
    void loadFont(const std::string& cSection, const std::string& cDefaultFace, int nDefaultPoints,
                  FONT& oFont, std::string& cFontString);
    void saveFont(const std::string& cSection, const std::string& cFontString);
    // The profile of a viewer with a text font: placement and "TextFont" of
    // the section, read or written together.
    void loadTextProfile(const std::string& cSection, const std::string& cDefaultFace, int nDefaultPoints,
                         FONT& oFont, std::string& cFontString);
    void saveTextProfile(const std::string& cSection, const std::string& cFontString);
    // The font dialog on the current string, TrueType only; true (and font
    // and string replaced) when the user confirmed with a face name.
    bool chooseFont(FONT& oFont, std::string& cFontString);
    // The help topic through the shell's help display (A-link keyword).
    void showHelpTopic(const std::string& cTopic);
    // The background: pending messages first; on a printer colour 15 and a
    // frame, on the screen the user gradient (gaColours 4 and 5).
    void paintBackground(GRAPHICS* oGraphics);
    // The viewed file opened for reading; without a name, or when it cannot
    // be opened, the unreadable notice and platform::invalidFile.
    platform::FileHandle openViewedFile();
    // The plain-text print job of the title text and cText, with the
    // shell's success or error notice.
    void printText(const std::string& cText);

    LanguageTexts _ASPRACHE;
    std::vector<CONTROL*> _ACONTROLS;
    std::vector<LayoutRow> _ALAYOUT;
    // The text font of a viewer with one, and its string in the profile.
    FONT _OTEXTFONT;
    std::string _CTEXTFONT;

private:
    // The width that width mode 1 or 2 gives the control.
    int captionWidth(const CONTROL& control, int mode) const;
    void showStatusDescription();

    std::string helpTopic_;
    std::function<void(const FONT&)> applyTextFont_;
    std::function<std::optional<std::string>()> printableText_;
};
