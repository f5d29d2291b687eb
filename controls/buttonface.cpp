/*
 * Paints a shaped button's face into a QImage and places its picture and caption. paintFace clips
 * to the form region, then fills and frames the face through PAINTPART and outline, which end in
 * drawShape calls on a platform::DC. It then draws the picture placed by placeButtonPicture and
 * the caption in the box from buttonCaptionRect. The frame chosen depends on transparent_, the
 * BS_FLAT bit and the _LPRESSED and _LFOCUS state, and every size reads _WFORM and _NCORNER as
 * SETFORM left them.
 */
#include "controls/buttonface.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "controls/buttons.h"
#include "platform/ownerdrawn.h"
#include "platform/runtime.h"

namespace {

// Form 1 is an ellipse, form 5 a rectangle, and any other code a rounded rectangle whose corner
// ellipse is corner by corner pixels.
void drawShape(platform::DC& dc, uint16_t form, int l, int t, int r, int b, int corner) {
    if (form == 1)
        dc.ellipse(l, t, r, b);
    else if (form == 5)
        dc.rectangle(l, t, r, b);
    else
        dc.roundRect(l, t, r, b, corner, corner);
}

platform::COLORREF sysColour(int index) { return GETSYSCOLOR(index).RGBVALUE(); }

}  // namespace

// ---------------------------------------------------------------- outlines

void GSHAPEDPUSHBUTTON::outline(platform::DC& dc, int colourIndex, const platform::Brush& brush, bool dotted, int l,
                                int t, int r, int b, int corner, int penWidth) {
    const platform::COLORREF colour = sysColour(colourIndex);
    // The dotted line is drawn on its own DC inside drawDotted, so the caller's selection needs no
    // restoring; there the given brush and pen width are ignored and the figure is never filled.
    if (dotted) {
        // A one-pixel outline of which every other pixel is set.
        QImage* target = dc.image();
        if (!target)
            return;
        platform::drawDotted(*target, [&](platform::DC& d) {
            d.selectPen(platform::Pen::create(platform::PS_SOLID, 1, colour));
            d.selectBrush(platform::Brush::null());
            drawShape(d, _WFORM, l, t, r, b, corner);
        });
        return;
    }
    // Pen and brush are restored afterwards so successive PAINTPART calls on one DC start from the
    // caller's selection.
    const platform::Pen oldPen = dc.selectPen(platform::Pen::create(platform::PS_SOLID, penWidth, colour));
    const platform::Brush oldBrush = dc.selectBrush(brush);
    drawShape(dc, _WFORM, l, t, r, b, corner);
    dc.selectBrush(oldBrush);
    dc.selectPen(oldPen);
}

GFORMPUSHBUTTON& GFORMPUSHBUTTON::PAINTPART(platform::DC& hDC, int nSysColour, bool lFill, bool lDotted, int nInset,
                                            int nShift, int nPenWidth) {
    const DIMENSION s = SIZE();
    // For a 100 x 40 face, nInset 0 and nShift 1 give the box (-1, -1, 99, 39): the same size
    // moved one pixel up and left.
    const int L = nInset - nShift, T = nInset - nShift;
    const int R = s.WIDTH - nInset - nShift, B = s.HEIGHT - nInset - nShift;
    platform::Brush brush = platform::Brush::null();
    if (lFill && !_OFACEBRUSH.ISHOLLOW())
        brush = platform::Brush::solid(_OFACEBRUSH.color().RGBVALUE());
    // The corner follows L so nested outlines stay concentric: with _NCORNER 10, an L of -2 gives
    // corner 14 and an L of 4 gives corner 2; L includes the shift as well as the inset.
    outline(hDC, nSysColour, brush, lDotted, L, T, R, B, _NCORNER - 2 * L, lDotted ? 1 : nPenWidth);
    return *this;
}

GTRANSPUSHBUTTON& GTRANSPUSHBUTTON::PAINTPART(platform::DC& hDC, int nSysColour, bool lDotted, int nInset) {
    const DIMENSION s = SIZE();
    outline(hDC, nSysColour, platform::Brush::null(), lDotted, nInset, nInset, s.WIDTH - nInset, s.HEIGHT - nInset,
            _NCORNER - 2 * nInset, 1);
    return *this;
}

// ---------------------------------------------------------------- regions inside the frame

QRegion GSHAPEDPUSHBUTTON::pictureRegion() const {
    const DIMENSION s = SIZE();
    // Non-rectangular forms take one more pixel right and bottom, since formShapeRegion fills the
    // figure one pixel smaller than its box; for an 80 x 30 rounded button with _NCORNER 10 the
    // box is (4, 4, 77, 27) with corner 2.
    if (_WFORM == 5)
        return formShapeRegion(5, 4, 4, s.WIDTH - 4, s.HEIGHT - 4, 0);
    return formShapeRegion(_WFORM, 4, 4, s.WIDTH - 3, s.HEIGHT - 3, _NCORNER - 8);
}

QRegion GSHAPEDPUSHBUTTON::captionRegion() const {
    const DIMENSION s = SIZE();
    // The caption area is one pixel larger on each side than the picture area, with the corner
    // reduced by 6 instead of 8.
    if (_WFORM == 5)
        return formShapeRegion(5, 3, 3, s.WIDTH - 3, s.HEIGHT - 3, 0);
    return formShapeRegion(_WFORM, 3, 3, s.WIDTH - 2, s.HEIGHT - 2, _NCORNER - 6);
}

// ---------------------------------------------------------------- pictures

BUTTONPICTUREPLACE placeButtonPicture(const GSHAPEDPUSHBUTTON& button, int bw, int bh, int nInset) {
    const DIMENSION s = button.SIZE();
    const int W = s.WIDTH, H = s.HEIGHT;
    BUTTONPICTUREPLACE p;
    p.x = p.y = nInset;
    if (button._LSTRETCH) {
        // Only ellipses and rounded rectangles are fitted; the rectangle form keeps the plain
        // margin.
        if (button._LFITFORM && (button._WFORM == 1 || button._WFORM == 0)) {
            double dx = 0, dy = 0;
            button.inscribedInset(dx, dy);
            p.x = R(nInset - 2 + dx);
            p.y = R(nInset - 2 + dy);
        }
        p.stretched = true;
        p.dw = W - 2 * p.x;
        p.dh = H - 2 * p.y;
        return p;
    }
    // A negative offset means the picture is larger than the area and is cropped from its middle:
    // W 40, margin 6 and bw 50 give an area of 28 and ox -11, so dw 28, x stays 6 and srcX 11.
    const int ox = (W - 2 * p.x - bw) / 2, oy = (H - 2 * p.y - bh) / 2;
    p.dw = std::min(W - 2 * p.x, bw);
    p.dh = std::min(H - 2 * p.y, bh);
    p.x += std::max(ox, 0);
    p.y += std::max(oy, 0);
    p.srcX = std::max(-ox, 0);
    p.srcY = std::max(-oy, 0);
    return p;
}

GSHAPEDPUSHBUTTON& GSHAPEDPUSHBUTTON::PAINTBMP(platform::DC& hDC, int nInset) {
    QImage* target = hDC.image();
    if (!target || !bitmap_ || !bitmap_->isValid())
        return *this;
    const QPixmap& picture = bitmap_->pixmap();
    const BUTTONPICTUREPLACE place = placeButtonPicture(*this, picture.width(), picture.height(), nInset);
    if (place.dw <= 0 || place.dh <= 0)
        return *this;
    // The colour of the top-left pixel is transparent: there the face (or
    // the owner's background) stays as it was.
    platform::drawKeyedPicture(*target, picture, place.stretched, place.x, place.y, place.dw, place.dh, place.srcX,
                               place.srcY);
    return *this;
}

GSHAPEDPUSHBUTTON& GSHAPEDPUSHBUTTON::PAINTICON(platform::DC& hDC, int nInset) {
    QImage* target = hDC.image();
    if (!target || !icon_ || !icon_->isValid())
        return *this;
    const QPixmap& picture = icon_->pixmap();
    const BUTTONPICTUREPLACE place = placeButtonPicture(*this, picture.width(), picture.height(), nInset);
    if (place.dw <= 0 || place.dh <= 0)
        return *this;
    // Drawn through the icon's own mask (its transparency).
    platform::drawPixmapPart(*target, picture, place.stretched, QRect(place.x, place.y, place.dw, place.dh),
                             place.srcX, place.srcY);
    return *this;
}

// ---------------------------------------------------------------- caption

QRect buttonCaptionRect(const GSHAPEDPUSHBUTTON& button, const QFont& font, const std::string& caption,
                        int* qtFlags) {
    const DIMENSION s = button.SIZE();
    const int W = s.WIDTH, H = s.HEIGHT;
    const bool multiline = (button.BUTTONSTYLE() & platform::BS_MULTILINE) != 0;
    int nL = 2, nT = 2;
    // Multiline captions on round or rounded forms stay inside the rectangle inscribed in the
    // form; other captions keep a two-pixel margin.
    if (multiline && button._WFORM != 5) {
        double dx = 0, dy = 0;
        button.inscribedInset(dx, dy);
        nL = R(1 + dx);
        nT = R(1 + dy);
    }
    const int flags = Qt::AlignHCenter | Qt::AlignVCenter | (multiline ? Qt::TextWordWrap : Qt::TextSingleLine);
    if (qtFlags)
        *qtFlags = flags;
    const int h = platform::textBoundingRect(font, QRect(nL, nT, W - 2 * nL, H - 2 * nT), flags, caption).height();
    // The box is as tall as the measured text and centred vertically: H 30 and h 13 give t = 15 -
    // 6 = 9.
    const int t = R(H / 2.0 - std::floor(h / 2.0));
    QRect rect(nL, t, W - 2 * nL, h);
    if (button._LPRESSED)
        rect.translate(1, 1);
    return rect;
}

// ---------------------------------------------------------------- the whole face

void GSHAPEDPUSHBUTTON::paintFace(QImage& face) {
    using namespace platform;
    const int W = face.width(), H = face.height();
    if (W <= 0 || H <= 0)
        return;
    const std::string caption = CAPTION();
    const uint32_t style = buttonStyle_;
    const bool flat = (style & BS_FLAT) != 0;
    const int D = _NCORNER;

    // The form (the transparent button's grown by one pixel).
    QRegion outer;
    // A transparent button's clip is grown by one pixel all round, matching the area PAINTREFRESH
    // copies; the form button's clip uses the same W + 1, H + 1 box as formRegion.
    if (_WFORM == 5)
        outer = formShapeRegion(5, 0, 0, W, H, 0);
    else if (transparent_)
        outer = formShapeRegion(_WFORM, -1, -1, W + 2, H + 2, D + 1);
    else
        outer = formShapeRegion(_WFORM, 0, 0, W + 1, H + 1, D);

    drawClipped(face, outer, [&](DC& dc) {
        // There is no face fill here, so the background already in the image shows through; only
        // the outer bitmap and one-pixel outlines are drawn.
        if (transparent_) {
            auto& self = static_cast<GTRANSPUSHBUTTON&>(*this);
            if ((style & BS_BITMAP) && !_LPICINSIDE && bitmap_)
                PAINTBMP(dc, 2);
            // Frame: one-pixel outlines.
            if (_LPRESSED || _LFOCUS) {
                // Pressed or focused swaps which system colour takes the outer and which the inner
                // outline; flat buttons draw only the outer one.
                self.PAINTPART(dc, 21, false, 0);
                if (!flat)
                    self.PAINTPART(dc, 20, false, 1);
            } else {
                self.PAINTPART(dc, 20, false, 0);
                if (!flat)
                    self.PAINTPART(dc, 21, false, 1);
            }
            if (_LFOCUS)
                self.PAINTPART(dc, 21, true, flat ? 3 : 4);
            return;
        }
        auto& self = static_cast<GFORMPUSHBUTTON&>(*this);
        // The face fill is the form box shifted one pixel up-left and filled with the face brush.
        self.PAINTPART(dc, 0, true, false, 0, 1, 1);  // the face
        if ((style & BS_BITMAP) && !_LPICINSIDE && bitmap_)
            PAINTBMP(dc, 2);
        // Each frame look is made of outlines painted over one another, so their order matters:
        // the last call of each branch lies on top.
        if (flat) {
            self.PAINTPART(dc, 21, false, false, 0, 0, 3);
            if (!_LPRESSED && !_LFOCUS)
                self.PAINTPART(dc, 20, false, false, 2, 0, 1);
        } else if (_LPRESSED) {
            self.PAINTPART(dc, 21, false, false, 0, 0, 2);
        } else if (_LFOCUS) {
            self.PAINTPART(dc, 20, false, false, 0, 0, 5);
            self.PAINTPART(dc, 16, false, false, -1, 1, 5);
            self.PAINTPART(dc, 21, false, false, 0, 0, 2);
        } else {
            self.PAINTPART(dc, 20, false, false, -2, 0, 6);
            self.PAINTPART(dc, 16, false, false, -4, 2, 6);
        }
        if (_LFOCUS)
            self.PAINTPART(dc, 21, false, true, flat ? 3 : 4, 0, 1);
    });

    // The picture inside the frame.
    if ((style & BS_BITMAP) && _LPICINSIDE) {
        // With BS_BITMAP and the picture inside, a missing bitmap draws nothing and an icon is not
        // tried even when one is set; the 6-pixel margin and pictureRegion keep the picture off
        // the frame.
        if (bitmap_)
            drawClipped(face, pictureRegion(), [&](DC& dc) { PAINTBMP(dc, 6); });
    } else if ((style & BS_ICON) && icon_) {
        drawClipped(face, pictureRegion(), [&](DC& dc) { PAINTICON(dc, 6); });
    }

    if (caption.empty())
        return;
    QFont font;
    if (transparent_) {
        const auto& pfont = static_cast<GTRANSPUSHBUTTON&>(*this)._PFONT;
        font = pfont ? pfont->qfont() : QFont();
    } else {
        font = platform::controlFont(*this);
    }
    const bool enabled = !HANDLE() || ISENABLED();
    const bool shadow = transparent_ && static_cast<GTRANSPUSHBUTTON&>(*this)._LSHADOW;
    COLOR colour;
    if (!enabled || !textColour_) {
        colour = GETSYSCOLOR(COLOR_GRAYTEXT);
    } else if (shadow) {
        // The shadow colour is the inverse of the caption colour; for example, (200, 40, 0)
        // becomes (55, 215, 255).
        colour = COLOR(255 - textColour_->RED(), 255 - textColour_->GREEN(), 255 - textColour_->BLUE());
    } else {
        colour = *textColour_;
    }
    int flags = 0;
    QRect rect = buttonCaptionRect(*this, font, caption, &flags);
    // rect is captured by reference, so the translate in the shadow pass makes the second caption
    // land one pixel right of and below the first.
    drawClipped(face, captionRegion(), [&](DC& dc) {
        drawTextInRect(*dc.image(), font, colour, rect, flags, caption);
        if (shadow && enabled && textColour_) {
            // The inverted pass shows as a shadow up and left of the caption.
            rect.translate(1, 1);
            drawTextInRect(*dc.image(), font, *textColour_, rect, flags, caption);
        }
    });
}
