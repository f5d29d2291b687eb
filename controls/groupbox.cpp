#include "controls/groupbox.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>
#include <functional>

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
constexpr int kToneMs = 2 * 1000 / 18;

std::unique_ptr<platform::Font> defaultGuiFont() {
    platform::FontSpec spec;
    spec.height = -11;
    spec.weight = 400;
    spec.hasFace = true;
    spec.face = "MS Shell Dlg";
    return std::make_unique<platform::Font>(spec);
}

// Draws what the control paints instead of the widget's own look, and
// passes font changes on.
class PaintFilter : public QObject {
public:
    PaintFilter(QWidget* widget, const CONTROL* control, std::function<QImage()> render,
                std::function<void()> fontChanged)
        : control_(control), render_(std::move(render)), fontChanged_(std::move(fontChanged)) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* w = static_cast<QWidget*>(watched);
        if (CONTROL::fromHandle(w) != control_)
            return false;
        if (e->type() == QEvent::Paint) {
            QPainter p(w);
            p.drawImage(0, 0, render_());
            return true;
        }
        if (e->type() == QEvent::FontChange && fontChanged_)
            fontChanged_();
        return false;
    }

private:
    const CONTROL* control_;
    std::function<QImage()> render_;
    std::function<void()> fontChanged_;
};

}  // namespace

// ---------------------------------------------------------------- GTRANSGROUPBOX

class GTRANSGROUPBOX::Events : public PaintFilter {
public:
    Events(QWidget* widget, GTRANSGROUPBOX* box)
        : PaintFilter(widget, box, [box] { return box->renderFrame(); }, [box] { box->fontChanged(); }) {}
};

GTRANSGROUPBOX::GTRANSGROUPBOX(WINDOW* oOwner, int xID, POINT oPoint, DIMENSION oDimension)
    : GROUPBOX(oOwner, xID, oPoint, oDimension, "",
               platform::BS_GROUPBOX | 0xBu | platform::WS_CHILD | platform::WS_VISIBLE),
      textColour_(GETSYSCOLOR(COLOR_WINDOWTEXT)) {
    _NBOXWIDTH = oDimension.WIDTH;
    _NBOXHEIGHT = oDimension.HEIGHT;
    _PFONT = defaultGuiFont();
    if (QWidget* w = HANDLE()) {
        // The window covers the box and the frame's highlight line, paints
        // nothing else and lets the mouse through.
        const BOUNDINGBOX top = boundsFromTop();
        setBoundsFromTop(top.X, top.Y, _NBOXWIDTH + 1, _NBOXHEIGHT + 2);
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        w->setFocusPolicy(Qt::NoFocus);
        events_ = std::make_unique<Events>(w, this);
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
    QImage image(std::max(0, Wb + 1), std::max(0, Hb + 2), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    DC dc(&image);
    const std::string caption = CAPTION();
    dc.setBkMode(TRANSPARENT);
    dc.setROP2(R2_COPYPEN);
    dc.selectFont(_PFONT.get());
    const TextExtent extent = dc.textExtent(caption);
    const int m = extent.cy / 2;
    const int gapEnd = 10 + extent.cx + 4;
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
    QWidget* w = HANDLE();
    QWidget* target = OWNER() ? OWNER()->canvas() : nullptr;
    if (w && target)
        target->update(QRect(w->mapTo(target, QPoint(0, 0)), QSize(_NBOXWIDTH, 30)));
    return *this;
}

void GTRANSGROUPBOX::applyCaption(const QString& caption) {
    GROUPBOX::applyCaption(caption);
    PAINTCLEAR();
    REPAINT();
}

void GTRANSGROUPBOX::fontChanged() {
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
    return GROUPBOX::DISPATCH(oEvent);
}

// ---------------------------------------------------------------- GTRANSFIXEDICON

class GTRANSFIXEDICON::Events : public PaintFilter {
public:
    Events(QWidget* widget, GTRANSFIXEDICON* icon)
        : PaintFilter(widget, icon, [icon] { return icon->renderIcon(); }, nullptr) {}
};

GTRANSFIXEDICON::GTRANSFIXEDICON(WINDOW* oOwner, int xID, POINT oPoint, DIMENSION oDimension)
    : FIXEDICON(oOwner, xID, oPoint, oDimension, ICON(), 0xBu | platform::SS_ICON | platform::WS_CHILD |
                                                             platform::WS_VISIBLE) {
    if (QWidget* w = HANDLE()) {
        // The window covers the icon from the given point up.
        SIZE({_NICONWIDTH, _NICONHEIGHT});
        ORIGIN(oPoint);
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        events_ = std::make_unique<Events>(w, this);
    }
}

GTRANSFIXEDICON::~GTRANSFIXEDICON() = default;

QImage GTRANSFIXEDICON::renderIcon() const {
    QImage image(_NICONWIDTH, _NICONHEIGHT, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const bool named = HASHYPERLABEL() && !GETHYPERLABEL().CAPTION.empty();
    const ICON icon = named ? ICON(GETHYPERLABEL().CAPTION) : ICON(ICONQUESTION);
    if (icon.isValid()) {
        QPainter p(&image);
        p.drawPixmap(QRect(0, 0, _NICONWIDTH, _NICONHEIGHT), icon.pixmap());
    }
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
