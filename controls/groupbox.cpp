/*
 * Implements the transparent group box and fixed icon as owner-painted controls. Once its window
 * exists, each constructor lets the mouse through and passes a render function to
 * platform::paintControlWith, keeping the returned watch in events_. The render functions draw
 * into images that are transparent outside the frame or icon. Each DISPATCH answers the background
 * erase with 1 without calling the base class. Move, enable and paint-new messages trigger REPAINT
 * before they reach the base class. The group box also follows its caption and font: a caption
 * change makes the owner repaint the caption strip before the box repaints, and a font change
 * builds a non-antialiased caption font.
 */
#include "controls/groupbox.h"

#include <functional>

#include "controls/buttons.h"
#include "graphics/gcontrolext.h"
#include "platform/ansi.h"
#include "platform/dc.h"
#include "platform/sound.h"

namespace {

constexpr uint32_t kMessageMove = 0x0003;
constexpr uint32_t kMessageEnable = 0x000A;
constexpr uint32_t kMessageSetText = 0x000C;
// The group box's tone at GMSG_PAINTNEW: 500 Hz for two ticks of 1/18 s.
constexpr int kToneHz = 500;
// Integer division gives 2000/18 = 111 milliseconds.
constexpr int kToneMs = 2 * 1000 / 18;

}  // namespace

// ---------------------------------------------------------------- GTRANSGROUPBOX


GTRANSGROUPBOX::GTRANSGROUPBOX(WINDOW* oOwner, int xID, POINT oPoint, DIMENSION oDimension)
    : GROUPBOX(oOwner, xID, oPoint, oDimension, "",
               platform::BS_GROUPBOX | 0xBu | platform::WS_CHILD | platform::WS_VISIBLE),
      textColour_(GETSYSCOLOR(COLOR_WINDOWTEXT)) {
    // The box size is kept apart from the window, which grows by 1 and 2 pixels just below.
    _NBOXWIDTH = oDimension.WIDTH;
    _NBOXHEIGHT = oDimension.HEIGHT;
    _PFONT = defaultGuiFont();
    if (HANDLE()) {
        // The window covers the box and the frame's highlight line, paints
        // nothing else and lets the mouse through.
        const BOUNDINGBOX top = boundsFromTop();
        // The extra pixels hold the highlight lines, drawn one to the right of and one below the
        // shadow, as far as x = Wb and y = Hb + 1.
        setBoundsFromTop(top.X, top.Y, _NBOXWIDTH + 1, _NBOXHEIGHT + 2);
        platform::letMouseThrough(*this);
        platform::refuseFocus(*this);
        events_ = platform::paintControlWith(*this, [this] { return renderFrame(); }, [this] { fontChanged(); });
    }
}

GTRANSGROUPBOX::~GTRANSGROUPBOX() = default;

void GTRANSGROUPBOX::TEXTCOLOR(const COLOR& colour) {
    textColour_ = colour;
    REPAINT();
}

QImage GTRANSGROUPBOX::renderFrame() const {
    using namespace platform;
    const int Wb = _NBOXWIDTH, Hb = _NBOXHEIGHT;
    QImage image = transparentImage(Wb + 1, Hb + 2);
    if (image.isNull())
        return image;
    DC dc(&image);
    const std::string caption = CAPTION();
    dc.setBkMode(TRANSPARENT);
    dc.setROP2(R2_COPYPEN);
    dc.selectFont(_PFONT.get());
    const TextExtent extent = dc.textExtent(caption);
    // The top edge lies at half the caption height, so it runs through the middle of the caption
    // drawn at y 0.
    const int m = extent.cy / 2;
    // With a caption 40 pixels wide, the top line stops at x 6 and resumes at x 54, which leaves 4
    // pixels on either side of the text starting at 10.
    const int gapEnd = 10 + extent.cx + 4;
    // Draws the top edge, with its caption gap, then down the right side, along the bottom and
    // back up the left side; off moves the whole frame.
    auto lines = [&](int colourIndex, int off, int right, int bottom) {
        dc.selectPen(Pen::create(PS_SOLID, 1, GETSYSCOLOR(colourIndex).RGBVALUE()));
        dc.moveTo(off, m + off);
        if (!caption.empty()) {
            dc.lineTo(6, m + off);
            dc.moveTo(gapEnd, m + off);
        }
        dc.lineTo(right, m + off);
        dc.lineTo(right, bottom);
        dc.lineTo(off, bottom);
        dc.lineTo(off, m + off);
    };
    lines(COLOR_BTNHIGHLIGHT, 1, Wb, Hb + 1);  // highlight, one pixel right and down
    lines(COLOR_BTNSHADOW, 0, Wb - 1, Hb);     // shadow
    dc.selectPen(Pen::null());
    if (!caption.empty()) {
        dc.setTextColor(textColour_.RGBVALUE());
        dc.setTextAlign(TA_LEFT | TA_TOP);
        dc.textOut(10, 0, caption);
    }
    dc.selectFont(nullptr);
    return image;
}

void GTRANSGROUPBOX::PAINTNEW() { REPAINT(); }

GTRANSGROUPBOX& GTRANSGROUPBOX::PAINTCLEAR() {
    if (HANDLE() && OWNER() && OWNER()->canvas()) {
        const BOUNDINGBOX area = platform::controlAreaInCanvas(*this);
        // The control paints no background, so the owner must repaint this strip or the old
        // caption would stay visible under the new one.
        platform::repaintCanvasArea(*OWNER(), BOUNDINGBOX(area.X, area.Y, _NBOXWIDTH, 30));
    }
    return *this;
}

void GTRANSGROUPBOX::applyCaption(const QString& caption) {
    GROUPBOX::applyCaption(caption);
    // The owner's strip is cleared before the repaint so that the new caption is drawn over a
    // fresh background.
    PAINTCLEAR();
    REPAINT();
}

void GTRANSGROUPBOX::fontChanged() {
    // Without a valid font, the previous caption font is kept.
    if (!GETFONT().isValid())
        return;
    LOGFONT lf = GETLOGFONTSTRUCT(GETFONT());
    lf.lfQuality = 3;  // not antialiased
    _PFONT = CreateFontIndirect(lf);
    REPAINT();
}

intptr_t GTRANSGROUPBOX::DISPATCH(platform::EVENT& oEvent) {
    if (isPaintNewMessage(oEvent)) {
        platform::playTone(kToneHz, kToneMs);
        REPAINT();
    } else {
        switch (oEvent.MESSAGE) {
        // The erase is answered without the base class, so the owner's background stays visible
        // under the frame.
        case platform::WM_ERASEBKGND: return 1;
        case kMessageSetText:
            PAINTCLEAR();
            REPAINT();
            break;
        case platform::WM_SETFONT: fontChanged(); break;
        case platform::WM_SIZE:
        case kMessageMove:
        case kMessageEnable: REPAINT(); break;
        default: break;
        }
    }
    // Every message except the erase still reaches the base class after any repaint.
    return GROUPBOX::DISPATCH(oEvent);
}

// ---------------------------------------------------------------- GTRANSFIXEDICON


GTRANSFIXEDICON::GTRANSFIXEDICON(WINDOW* oOwner, int xID, POINT oPoint, DIMENSION oDimension)
    : FIXEDICON(oOwner, xID, oPoint, oDimension, ICON(), 0xBu | platform::SS_ICON | platform::WS_CHILD |
                                                             platform::WS_VISIBLE) {
    if (HANDLE()) {
        // The window covers the icon from the given point up.
        SIZE({_NICONWIDTH, _NICONHEIGHT});
        // The origin is set again after the resize, so the window keeps oPoint.
        ORIGIN(oPoint);
        platform::letMouseThrough(*this);
        events_ = platform::paintControlWith(*this, [this] { return renderIcon(); });
    }
}

GTRANSFIXEDICON::~GTRANSFIXEDICON() = default;

QImage GTRANSFIXEDICON::renderIcon() const {
    QImage image = platform::transparentImage(_NICONWIDTH, _NICONHEIGHT);
    const bool named = HASHYPERLABEL() && !GETHYPERLABEL().CAPTION.empty();
    // Both an absent hyperlabel and an empty caption fall back to the question-mark icon.
    const ICON icon = named ? ICON(GETHYPERLABEL().CAPTION) : ICON(ICONQUESTION);
    // An icon that fails to load leaves the image fully transparent.
    if (icon.isValid())
        platform::drawPixmapPart(image, icon.pixmap(), true, QRect(0, 0, _NICONWIDTH, _NICONHEIGHT), 0, 0);
    return image;
}

void GTRANSFIXEDICON::PAINTNEW() { REPAINT(); }

intptr_t GTRANSFIXEDICON::DISPATCH(platform::EVENT& oEvent) {
    if (oEvent.MESSAGE == platform::WM_ERASEBKGND)
        return 1;
    if (isPaintNewMessage(oEvent) || oEvent.MESSAGE == kMessageMove || oEvent.MESSAGE == kMessageEnable)
        REPAINT();
    return FIXEDICON::DISPATCH(oEvent);
}
