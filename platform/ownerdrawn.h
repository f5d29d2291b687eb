// Owner-drawn controls: their widgets paint nothing of their own. The
// control object paints its look into an image (with a DC, or with the
// image operations here) and the widget shows that image; the widget hands
// its mouse, key, focus and font events back to the control. A control that
// takes the place of another (a template control) takes its stacking and tab
// order with the operations here.
#pragma once

#include <QCursor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/guitypes.h"
#include "platform/widgetops.h"

class CONTROL;
class QPushButton;
class QWidget;
class WINDOW;

namespace platform {

// ---------------------------------------------------------------- the owner-drawn push button

// What an owner-drawn push button's control offers its widget.
class OwnerDrawnButton {
public:
    virtual ~OwnerDrawnButton() = default;
    // Paints the whole face into face (the widget's size, transparent).
    virtual void paintWidgetFace(QImage& face) = 0;
    // The left mouse button went down or up over the button.
    virtual void mousePressed() = 0;
    virtual void mouseReleased() = 0;
    // A key (virtual-key code) went down or up; true when the button took
    // it. A held Enter repeats its down only.
    virtual bool keyPressed(int keyCode) = 0;
    virtual bool keyReleased(int keyCode) = 0;
    virtual void focusChanged(bool in) = 0;
    virtual void fontChanged() = 0;
};

// The widget of an owner-drawn push button on parent; its control (found
// through CONTROL::fromHandle) is an OwnerDrawnButton. A click still reaches
// the owner as a push-button click.
QPushButton* makeOwnerDrawnButtonWidget(QWidget* parent);
// Ends a press of such a widget that is still held (mouse button, Enter or
// the space bar) without a click: its release clicks nothing.
void cancelOwnerDrawnPress(QWidget* widget);

// Tells, after code that may destroy the control (a command it ran), whether
// the control is still there: its widget lives and still belongs to it.
class ControlGuard {
public:
    explicit ControlGuard(const CONTROL& control);
    bool stillThere() const;

private:
    const CONTROL* control_;
    QPointer<QWidget> widget_;
};

// ---------------------------------------------------------------- painted controls

// Shows the image render() paints in place of the control widget's own
// look, and calls fontChanged() (when given) after each font change of the
// widget, while the watch lives.
std::unique_ptr<Watch> paintControlWith(CONTROL& control, std::function<QImage()> render,
                                        std::function<void()> fontChanged = nullptr);

// The widget is cut to the region (widget coordinates) and painted again.
void setControlMask(CONTROL& control, const QRegion& region);

// Keyboard focus never goes to the control.
void refuseFocus(CONTROL& control);

// The cursor over the control.
void setControlCursor(CONTROL& control, const QCursor& cursor);

// A cursor from the picture of the program's resources with that name and
// the hot spot (x, y); the pointing hand when there is no such picture.
QCursor handCursorFromResource(const std::string& name, int hotX, int hotY);

// The control's place in its owner's canvas, from the canvas's top-left
// corner (as the widget lies now, also before it was placed through CONTROL).
BOUNDINGBOX controlAreaInCanvas(const CONTROL& control);

// The owner paints the area (canvas pixels from the top-left corner) again.
void repaintCanvasArea(WINDOW& window, const BOUNDINGBOX& fromTop);
void repaintCanvasRegion(WINDOW& window, const QRegion& fromTop);

// The widget's font: the control's own font when it has one, else the one
// the widget inherits; a default font without a widget.
QFont controlFont(const CONTROL& control);

// ---------------------------------------------------------------- taking another control's place

// The controls of the window that Tab reaches, in order from the window's
// start; include is listed where it stands even when Tab passes it by.
std::vector<CONTROL*> tabChain(const WINDOW& window, const CONTROL* include);

// The control lies directly under another in the stacking of the canvas.
void stackUnder(CONTROL& control, CONTROL& above);

// Shows or hides and enables or disables the widget as such, without the
// notifications that ENABLE and DISABLE send.
void setShownAndEnabled(CONTROL& control, bool shown, bool enabled);

// ---------------------------------------------------------------- painting into images

// A transparent image of the size (a null image for an empty size).
QImage transparentImage(int width, int height);

// Regions from the set pixels of an image's alpha channel, moved by (dx, dy).
QRegion regionFromAlpha(const QImage& image, int dx, int dy);

// Draws with a DC on a copy of the image and takes back what lies inside
// the clip region: drawing clipped to any region.
void drawClipped(QImage& image, const QRegion& clip, const std::function<void(DC&)>& draw);

// Draws what draw paints on a transparent layer of the target's size with
// every other pixel taken out (a dotted line: the pixels whose x + y is
// odd stay), then lays the layer over the target.
void drawDotted(QImage& target, const std::function<void(DC&)>& draw);

// Copies the width x height picture part at (srcX, srcY), or the whole
// picture stretched to width x height, to (x, y) of the target; the colour
// of the picture's top-left pixel is transparent.
void drawKeyedPicture(QImage& target, const QPixmap& picture, bool stretched, int x, int y, int width, int height,
                      int srcX, int srcY);

// Draws the pixmap through its own mask: stretched to the rectangle, or
// the part at (srcX, srcY) of the rectangle's size.
void drawPixmapPart(QImage& target, const QPixmap& pixmap, bool stretched, const QRect& rect, int srcX, int srcY);

// The rectangle that text takes in the font inside the box with the text
// flags (Qt::Alignment and Qt::TextFlag values).
QRect textBoundingRect(const QFont& font, const QRect& box, int flags, const std::string& text);

// Draws text in the font, colour and flags into the rectangle.
void drawTextInRect(QImage& target, const QFont& font, const COLOR& colour, const QRect& rect, int flags,
                    const std::string& text);

// Copies what a y-up source device shows behind a width x height box at
// (x, y) of its logical units into the target's top-left corner, inside
// the clip region.
void copyBehind(QImage& target, const QRegion& clip, const DC& source, int x, int y, int width, int height);

}  // namespace platform
