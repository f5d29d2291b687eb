// The library's owner-drawn push buttons for painted windows:
// - GFORMPUSHBUTTON: the button is cut to a form (rounded rectangle,
//   ellipse, circle, rectangle, capsule) and its face filled with the
//   button's own face brush;
// - GTRANSPUSHBUTTON: the same without a face fill, so that the owner's
//   painted background shows through; its caption can carry a shadow.
// Both show the hand cursor over the button, track their own pressed and
// focus state, take Enter like a click (the owner's command named by the
// button runs once, as the key is released), and paint frame, picture and
// caption themselves (buttonface.cpp). They answer GMSG_PAINTNEW, the
// window bases' request to repaint over the owner's new background.
//
// Form codes (SETFORM): 0 rounded rectangle with 10-pixel corners, 1
// ellipse, 2 circle (the button is made square first, centred on its old
// place), 5 rectangle, 6 capsule (corners as large as the shorter side);
// every other value is 0. Only 0, 1 and 5 are kept in _WFORM.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/gwindowbase.h"
#include "platform/controls.h"
#include "platform/dc.h"
#include "platform/fonts.h"
#include "platform/ownerdrawn.h"
#include "platform/usual.h"

namespace platform {
// Button styles that the face painting reads.
constexpr uint32_t BS_OWNERDRAW = 0x000Bu;
constexpr uint32_t BS_ICON = 0x0040u;
constexpr uint32_t BS_BITMAP = 0x0080u;
constexpr uint32_t BS_MULTILINE = 0x2000u;
constexpr uint32_t BS_NOTIFY = 0x4000u;
constexpr uint32_t BS_FLAT = 0x8000u;
constexpr uint32_t WS_EX_TRANSPARENT = 0x0020u;
}  // namespace platform

// The hand cursor "CURHAND" of the program's resources: a hand with raised
// index finger, hot spot (12, 1) at the finger tip.
class GCURHAND {
public:
    GCURHAND();
    const QCursor& HANDLE() const { return cursor_; }

private:
    QCursor cursor_;
};

// What both buttons share: state, form, picture options, events.
class GSHAPEDPUSHBUTTON : public PUSHBUTTON, public PaintNewOffer, public platform::OwnerDrawnButton {
public:
    ~GSHAPEDPUSHBUTTON() override;

    // The face is shown pressed (left mouse button or Enter held).
    bool _LPRESSED = false;
    // The button has the keyboard focus.
    bool _LFOCUS = false;
    // The face picture is stretched to the face area ...
    bool _LSTRETCH = true;
    // ... and then shrunk to the rectangle inscribed in the form.
    bool _LFITFORM = true;
    // A bitmap is painted after the frame, clipped inside it.
    bool _LPICINSIDE = true;
    // Normalised form: 0 rounded rectangle, 1 ellipse, 5 rectangle.
    uint16_t _WFORM = 0;
    // Width and height of the corner ellipse of the rounded rectangle.
    int32_t _NCORNER = 10;
    // The hand cursor.
    QCursor _PCURSOR;

    // Sets the form and the button's window region (see above).
    GSHAPEDPUSHBUTTON& SETFORM(const USUAL& nForm = USUAL());
    // The button styles as the face painting reads them (BS_FLAT,
    // BS_MULTILINE, BS_BITMAP, BS_ICON ...), and switching some of them.
    uint32_t BUTTONSTYLE() const { return buttonStyle_; }
    void SETBUTTONSTYLE(uint32_t bits, bool on = true);
    // The face picture; a bitmap sets BS_BITMAP, an icon BS_ICON.
    void SETIMAGE(const BITMAP& bitmap) override;
    void SETIMAGE(const ICON& icon) override;
    const BITMAP* IMAGEBITMAP() const { return bitmap_ ? &*bitmap_ : nullptr; }
    const ICON* IMAGEICON() const { return icon_ ? &*icon_ : nullptr; }
    // The caption colour; none: the grey text colour.
    std::optional<COLOR> TEXTCOLOR() const { return textColour_; }
    void TEXTCOLOR(const std::optional<COLOR>& colour);

    // Repaints the whole face (inside a paint of the button it paints,
    // elsewhere it asks for the paint).
    void PAINTNEW() override;
    // GMSG_PAINTNEW and the messages that change the look repaint; the
    // background-erase message answers 1.
    intptr_t DISPATCH(platform::EVENT& oEvent) override;

    // The picture on the face, in the button's pixels (buttonface.cpp);
    // hDC draws on the face, nInset is the margin from every edge.
    GSHAPEDPUSHBUTTON& PAINTBMP(platform::DC& hDC, int nInset);
    GSHAPEDPUSHBUTTON& PAINTICON(platform::DC& hDC, int nInset);

    // The distances from the bounding box to the rectangle inscribed in the
    // form (0 for the rectangle form).
    void inscribedInset(double& dx, double& dy) const;
    // The face as the button paints it now, W x H pixels; where the face
    // leaves the background, the picture is transparent.
    QImage renderFace();
    // The region of the form (window coordinates).
    QRegion formRegion() const;

    // Ends a press still held (mouse, Enter or space bar) without a click:
    // its release runs nothing.
    void CANCELPRESS();

    // The events of the button's widget (keys as virtual-key codes).
    void paintWidgetFace(QImage& face) override;
    void mousePressed() override;
    void mouseReleased() override;
    bool keyPressed(int keyCode) override;
    bool keyReleased(int keyCode) override;
    void focusChanged(bool in) override;
    void fontChanged() override {}

protected:
    GSHAPEDPUSHBUTTON(WINDOW* owner, int id, POINT origin, DIMENSION size, const std::string& text,
                      const std::string& symName, const USUAL& nForm, bool transparent, uint32_t style,
                      const HYPERLABEL* takenLabel);

    // What a control of the owner's dialog template hands over to the
    // button that takes its place.
    struct TemplateControl {
        bool found = false;
        POINT origin;
        DIMENSION size;
        uint32_t style = 0;
        std::string caption;
        bool hasLabel = false;
        HYPERLABEL label;
        FONT font;
        bool visible = true;
        bool enabled = true;
        int index = -1;  // place in the owner's controls
        std::vector<CONTROL*> tabOrder;  // what Tab reaches; at tabIndex the control, gone
        int tabIndex = -1;
    };
    // Takes the template control with the id off the owner.
    static TemplateControl takeTemplateControl(WINDOW* owner, int id);
    // Puts the button in the template control's place.
    void settleInTemplatePlace(const TemplateControl& t);

    void applyCaption(const QString& caption) override;
    // The repaint after a change of state.
    virtual void stateRepaint();
    // Paints the face onto the image (buttonface.cpp).
    void paintFace(QImage& face);
    // One outline of the form in the box, with the pen and brush given.
    void outline(platform::DC& dc, int sysColour, const platform::Brush& brush, bool dotted, int l, int t, int r,
                 int b, int corner, int penWidth);
    // Where the face's picture (inside the frame) and caption go.
    QRegion pictureRegion() const;
    QRegion captionRegion() const;

    const bool transparent_;

private:
    uint32_t buttonStyle_ = 0;
    std::optional<BITMAP> bitmap_;
    std::optional<ICON> icon_;
    std::optional<COLOR> textColour_;
    QImage* painting_ = nullptr;  // the face being painted, inside a paint event
};

class GFORMPUSHBUTTON : public GSHAPEDPUSHBUTTON {
public:
    // A button with a place and size; symName names the owner's command
    // that a click and Enter run (given only when the owner has it).
    GFORMPUSHBUTTON(WINDOW* oOwner, int xID, POINT oPoint, DIMENSION oDimension, const USUAL& cText = USUAL(),
                    const std::string& symName = "", const USUAL& nForm = USUAL());
    // The button in the place of the owner's template control xID, which it
    // takes over (place, size, styles, caption, hyperlabel, font).
    GFORMPUSHBUTTON(WINDOW* oOwner, int xID);
    ~GFORMPUSHBUTTON() override;

    // The face brush.
    BRUSH BACKGROUND() const { return _OFACEBRUSH; }
    void BACKGROUND(const BRUSH& brush) override;
    // The face colour; none: the system's button face colour.
    GFORMPUSHBUTTON& SETBACKCOLOR(const std::optional<COLOR>& oColor = std::nullopt);
    // TRUE only for a logical TRUE; omitted: all three off.
    GFORMPUSHBUTTON& SETSTRETCH(const USUAL& lStretch = USUAL(), const USUAL& lFitForm = USUAL(),
                                const USUAL& lInside = USUAL());
    // One outline of the form: the box inset on all sides and moved up-left
    // by nShift, pen nPenWidth wide (dotted: every other pixel), filled with
    // the face brush when lFill.
    GFORMPUSHBUTTON& PAINTPART(platform::DC& hDC, int nSysColour, bool lFill, bool lDotted, int nInset, int nShift,
                               int nPenWidth);

    BRUSH _OFACEBRUSH;

private:
    GFORMPUSHBUTTON(WINDOW* oOwner, int xID, const TemplateControl& t);
};

// The stock default GUI font, 8-point "MS Shell Dlg": the font transparent
// buttons and group boxes start with.
std::unique_ptr<platform::Font> defaultGuiFont();

class GTRANSPUSHBUTTON : public GSHAPEDPUSHBUTTON {
public:
    GTRANSPUSHBUTTON(WINDOW* oOwner, int xID, POINT oPoint, DIMENSION oDimension, const USUAL& cText = USUAL(),
                     const std::string& symName = "", const USUAL& nForm = USUAL());
    GTRANSPUSHBUTTON(WINDOW* oOwner, int xID);
    ~GTRANSPUSHBUTTON() override;

    // The owner is a screen window of the library (it keeps a refresh
    // bitmap of what it painted).
    bool _LGWINDOW = false;
    // The caption is drawn with a shadow.
    bool _LSHADOW = false;
    // The caption font: the stock GUI font, after every font change a
    // non-antialiased copy of the control's font.
    std::unique_ptr<platform::Font> _PFONT;

    // Always a new hollow brush; an assigned brush is ignored.
    BRUSH BACKGROUND() const { return BRUSH(); }
    void BACKGROUND(const BRUSH&) override {}
    // Omitted: stretch and fit on, inside off; the first two go off only
    // for a logical FALSE, the third comes on only for a logical TRUE.
    GTRANSPUSHBUTTON& SETSTRETCH(const USUAL& lStretch = USUAL(), const USUAL& lFitForm = USUAL(),
                                 const USUAL& lInside = USUAL());
    GTRANSPUSHBUTTON& SETSHADOW(const USUAL& lShadow = USUAL());
    // A one-pixel outline of the form, inset on all sides.
    GTRANSPUSHBUTTON& PAINTPART(platform::DC& hDC, int nSysColour, bool lDotted, int nInset);
    // Copies the owner's refresh bitmap behind the button into the face.
    GTRANSPUSHBUTTON& PAINTREFRESH(QImage& face);
    // Makes the owner repaint its background under the button.
    GTRANSPUSHBUTTON& PAINTCLEAR();

    intptr_t DISPATCH(platform::EVENT& oEvent) override;
    void fontChanged() override;

protected:
    void stateRepaint() override;

private:
    GTRANSPUSHBUTTON(WINDOW* oOwner, int xID, const TemplateControl& t);
    void init();
};

// The drawing surface of a screen window of the library, or null for any
// other window.
GRAPHICS* libraryWindowSurface(WINDOW* window);

// The window region of a form in the box (l, t, r, b), right and bottom
// exclusive: form 5 the rectangle; form 1 the ellipse and form 0 the
// rectangle with rounded corners (corner ellipse corner x corner) that the
// figure one pixel smaller fills.
QRegion formShapeRegion(uint16_t form, int l, int t, int r, int b, int corner);
