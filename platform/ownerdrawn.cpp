/*
 * Implements the owner-drawn layer on Qt. A QPushButton subclass looks up its control through
 * CONTROL::fromHandle on every event, has it paint a transparent face image, and forwards
 * left-button, key, focus and font events to it. It keeps QPushButton's own click handling unless
 * a held press was cancelled. An event filter paints other controls the same way. The remaining
 * functions are thin wrappers over the control's widget, which do nothing when HANDLE() is null,
 * and image helpers that draw into a QImage through DC or QPainter.
 */
#include "platform/ownerdrawn.h"

#include <QBitmap>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "platform/ansi.h"
#include "platform/controls.h"
#include "platform/keys.h"
#include "platform/window.h"

namespace platform {

// ---------------------------------------------------------------- the owner-drawn push button

namespace {

// Remembers whether the left mouse button is held, and whether that press was cancelled, so that
// the release can be told apart from a click.
class OwnerDrawnButtonWidget : public QPushButton {
public:
    explicit OwnerDrawnButtonWidget(QWidget* parent) : QPushButton(parent) {}

    // The press held now ends without a click (see cancelOwnerDrawnPress).
    void cancelPress() {
        // Only a held mouse press is remembered as cancelled; otherwise setDown(false) alone lifts
        // the pressed state.
        pressCancelled_ = mouseHeld_;
        setDown(false);
    }

protected:
    // Looked up again on each event rather than stored, so a widget whose handle no longer maps to
    // an OwnerDrawnButton gets null here and paints nothing.
    OwnerDrawnButton* button() const { return dynamic_cast<OwnerDrawnButton*>(CONTROL::fromHandle(this)); }

    void paintEvent(QPaintEvent*) override {
        OwnerDrawnButton* b = button();
        if (!b)
            return;
        // The face has the widget's current size and starts fully transparent, so only what the
        // control paints shows.
        QImage face = transparentImage(width(), height());
        b->paintWidgetFace(face);
        QPainter p(this);
        p.drawImage(0, 0, face);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) {
            mouseHeld_ = true;
            // Reset on each new press so that an earlier cancel cannot swallow this click.
            pressCancelled_ = false;
            if (OwnerDrawnButton* b = button())
                b->mousePressed();
        }
        // The base class still sees the press, so it tracks the down state and can emit the click
        // on release.
        QPushButton::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) {
            mouseHeld_ = false;
            // The control hears the release before the cancel check, so it is told even when no
            // click follows.
            if (OwnerDrawnButton* b = button())
                b->mouseReleased();
            if (pressCancelled_) {
                // The press was cancelled while held: no click, however the
                // pointer moved meanwhile.
                pressCancelled_ = false;
                // Accepting without calling the base class means QPushButton never sees the
                // release and emits no clicked signal.
                setDown(false);
                e->accept();
                return;
            }
        }
        QPushButton::mouseReleaseEvent(e);  // the click reaches the owner
    }

    void keyPressEvent(QKeyEvent* e) override {
        OwnerDrawnButton* b = button();
        // The control sees each key first, as a virtual-key code; a key it takes never reaches
        // QPushButton, so it cannot press or click the button as well.
        if (b && b->keyPressed(virtualKeyCode(*e))) {
            e->accept();
            return;
        }
        QPushButton::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        const int key = virtualKeyCode(*e);
        // Auto-repeated releases of Enter are dropped, so a held Enter reports repeated presses
        // with a single release at the end; other keys' repeats pass on.
        if (key == VK_RETURN && e->isAutoRepeat()) {
            // A held key repeats its press only.
            e->accept();
            return;
        }
        OwnerDrawnButton* b = button();
        if (b && b->keyReleased(key)) {
            e->accept();
            return;
        }
        QPushButton::keyReleaseEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override {
        // The base class updates its focus state first, and only then is the control told.
        QPushButton::focusInEvent(e);
        if (OwnerDrawnButton* b = button())
            b->focusChanged(true);
    }
    void focusOutEvent(QFocusEvent* e) override {
        QPushButton::focusOutEvent(e);
        if (OwnerDrawnButton* b = button())
            b->focusChanged(false);
    }
    void changeEvent(QEvent* e) override {
        QPushButton::changeEvent(e);
        // Only font changes are forwarded; every other change event goes to the base class alone.
        if (e->type() == QEvent::FontChange)
            if (OwnerDrawnButton* b = button())
                b->fontChanged();
    }

private:
    bool mouseHeld_ = false;
    bool pressCancelled_ = false;
};

}  // namespace

QPushButton* makeOwnerDrawnButtonWidget(QWidget* parent) { return new OwnerDrawnButtonWidget(parent); }

void cancelOwnerDrawnPress(QWidget* widget) {
    if (auto* b = dynamic_cast<OwnerDrawnButtonWidget*>(widget))
        b->cancelPress();
}

// Keeps the control's address plus a QPointer to its widget; the QPointer turns null when the
// widget is destroyed.
ControlGuard::ControlGuard(const CONTROL& control) : control_(&control), widget_(control.HANDLE()) {}

// Both checks are needed: the widget may be gone, or it may live on but map to a different
// control.
bool ControlGuard::stillThere() const { return widget_ && CONTROL::fromHandle(widget_.data()) == control_; }

// ---------------------------------------------------------------- painted controls

namespace {

// An event filter on the control's widget that lives as long as the returned Watch; destroying a
// QObject removes it from the filter lists it is on.
class PaintFilter : public QObject, public Watch {
public:
    PaintFilter(QWidget* widget, const CONTROL* control, std::function<QImage()> render,
                std::function<void()> fontChanged)
        : control_(control), render_(std::move(render)), fontChanged_(std::move(fontChanged)) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* w = static_cast<QWidget*>(watched);
        // Events pass through untouched once the widget maps to another control.
        if (CONTROL::fromHandle(w) != control_)
            return false;
        if (e->type() == QEvent::Paint) {
            QPainter p(w);
            // render() runs on every paint event, and returning true stops the widget's own
            // painting.
            p.drawImage(0, 0, render_());
            return true;
        }
        // Returns false after the callback so the widget still processes the font change itself.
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

std::unique_ptr<Watch> paintControlWith(CONTROL& control, std::function<QImage()> render,
                                        std::function<void()> fontChanged) {
    QWidget* w = control.HANDLE();
    // Without a widget there is nothing to filter, and the caller gets no Watch.
    if (!w)
        return nullptr;
    return std::make_unique<PaintFilter>(w, &control, std::move(render), std::move(fontChanged));
}

void setControlMask(CONTROL& control, const QRegion& region) {
    if (QWidget* w = control.HANDLE()) {
        w->setMask(region);
        w->update();
    }
}

void refuseFocus(CONTROL& control) {
    if (QWidget* w = control.HANDLE())
        w->setFocusPolicy(Qt::NoFocus);
}

void setControlCursor(CONTROL& control, const QCursor& cursor) {
    if (QWidget* w = control.HANDLE())
        w->setCursor(cursor);
}

QCursor handCursorFromResource(const std::string& name, int hotX, int hotY) {
    const QPixmap hand = loadResourceImage(name);
    // A missing or unloadable resource gives a null pixmap, and the standard pointing-hand cursor
    // is used instead.
    return hand.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(hand, hotX, hotY);
}

BOUNDINGBOX controlAreaInCanvas(const CONTROL& control) {
    QWidget* w = control.HANDLE();
    QWidget* canvas = control.OWNER() ? control.OWNER()->canvas() : nullptr;
    // Both the widget and the owner's canvas are required; otherwise the result is a
    // default-constructed box.
    if (!w || !canvas)
        return {};
    const QPoint at = w->mapTo(canvas, QPoint(0, 0));
    return BOUNDINGBOX(at.x(), at.y(), w->width(), w->height());
}

void repaintCanvasArea(WINDOW& window, const BOUNDINGBOX& fromTop) {
    if (QWidget* canvas = window.canvas())
        canvas->update(QRect(fromTop.X, fromTop.Y, fromTop.WIDTH, fromTop.HEIGHT));
}

void repaintCanvasRegion(WINDOW& window, const QRegion& fromTop) {
    if (QWidget* canvas = window.canvas())
        canvas->update(fromTop);
}

QFont controlFont(const CONTROL& control) {
    if (control.GETFONT().isValid())
        return control.GETFONT().toQFont();
    return control.HANDLE() ? control.HANDLE()->font() : QFont();
}

// ---------------------------------------------------------------- taking another control's place

std::vector<CONTROL*> tabChain(const WINDOW& window, const CONTROL* include) {
    std::vector<CONTROL*> chain;
    QWidget* start = window.HANDLE();
    if (!start)
        return chain;
    QWidget* w = start->nextInFocusChain();
    // Follows Qt's focus chain from the window widget until it comes back to the start. The guard
    // caps the walk at 100000 steps in case the chain never returns. Widgets without a CONTROL are
    // skipped, and include is kept whatever its focus policy.
    for (int guard = 0; w && w != start && guard < 100000; ++guard, w = w->nextInFocusChain()) {
        CONTROL* c = CONTROL::fromHandle(w);
        if (c && (c == include || (w->focusPolicy() & Qt::TabFocus)))
            chain.push_back(c);
    }
    return chain;
}

void stackUnder(CONTROL& control, CONTROL& above) {
    if (control.HANDLE() && above.HANDLE())
        control.HANDLE()->stackUnder(above.HANDLE());
}

void setShownAndEnabled(CONTROL& control, bool shown, bool enabled) {
    if (QWidget* w = control.HANDLE()) {
        w->setVisible(shown);
        w->setEnabled(enabled);
    }
}

// ---------------------------------------------------------------- painting into images

QImage transparentImage(int width, int height) {
    // Negative sizes are clamped to 0, which yields a null image.
    QImage image(std::max(0, width), std::max(0, height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QRegion regionFromAlpha(const QImage& image, int dx, int dy) {
    QRegion region(QBitmap::fromImage(image.createAlphaMask()));
    region.translate(dx, dy);
    return region;
}

void drawClipped(QImage& image, const QRegion& clip, const std::function<void(DC&)>& draw) {
    // The DC draws unclipped on a full copy. Source composition then replaces the target's pixels
    // inside the clip, transparency included, rather than blending over them.
    QImage stage = image.copy();
    {
        DC dc(&stage);
        draw(dc);
    }
    QPainter p(&image);
    p.setClipRegion(clip);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, stage);
}

void drawDotted(QImage& target, const std::function<void(DC&)>& draw) {
    QImage dots(target.size(), QImage::Format_ARGB32_Premultiplied);
    dots.fill(Qt::transparent);
    {
        DC d(&dots);
        draw(d);
    }
    // Each row starts one column later than the row before or after it, so the cleared pixels, set
    // to 0 and thus fully transparent, form a checkerboard.
    for (int y = 0; y < dots.height(); ++y)
        for (int x = (y + 1) % 2; x < dots.width(); x += 2)
            dots.setPixel(x, y, 0);
    QPainter p(&target);
    p.drawImage(0, 0, dots);
}

void drawKeyedPicture(QImage& target, const QPixmap& pixmap, bool stretched, int x, int y, int width, int height,
                      int srcX, int srcY) {
    // Converting to RGB32 drops alpha. The key is the top-left pixel's colour, and colours are
    // compared on their low 24 bits.
    const QImage picture = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    if (picture.isNull())
        return;
    const QRgb key = picture.pixel(0, 0) & 0xFFFFFFu;
    const QImage source =
        stretched ? picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation) : picture;
    for (int yy = 0; yy < height; ++yy) {
        const int ty = y + yy, sy = srcY + yy;
        // Out-of-range rows and columns are skipped one by one. For example, x = -2 with width 5
        // writes only the target columns 0 to 2.
        if (ty < 0 || ty >= target.height() || sy >= source.height())
            continue;
        for (int xx = 0; xx < width; ++xx) {
            const int tx = x + xx, sx = srcX + xx;
            if (tx < 0 || tx >= target.width() || sx >= source.width())
                continue;
            const QRgb c = source.pixel(sx, sy) & 0xFFFFFFu;
            if (c != key)
                target.setPixel(tx, ty, 0xFF000000u | c);
        }
    }
}

void drawPixmapPart(QImage& target, const QPixmap& pixmap, bool stretched, const QRect& rect, int srcX, int srcY) {
    QPainter p(&target);
    // No smoothing, so stretched pixels stay hard-edged.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (stretched)
        p.drawPixmap(rect, pixmap);
    else
        p.drawPixmap(rect, pixmap, QRect(srcX, srcY, rect.width(), rect.height()));
}

QRect textBoundingRect(const QFont& font, const QRect& box, int flags, const std::string& text) {
    return QFontMetrics(font).boundingRect(box, flags, toQString(text));
}

void drawTextInRect(QImage& target, const QFont& font, const COLOR& colour, const QRect& rect, int flags,
                    const std::string& text) {
    QPainter p(&target);
    p.setFont(font);
    p.setPen(colour.toQColor());
    p.drawText(rect, flags, toQString(text));
}

void copyBehind(QImage& target, const QRegion& clip, const DC& source, int x, int y, int width, int height) {
    const QImage* image = source.image();
    if (!image || image->isNull())
        return;
    const int W = width, H = height;
    QPainter p(&target);
    p.setClipRegion(clip);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // One row at a time: the source counts y upward, the target downward.
    for (int i = 0; i < H; ++i) {
        // Target row i takes source row y + H - i. For example, with H = 3, row 0 reads y + 3 and
        // row 2 reads y + 1. toDevice turns those logical units into image pixels.
        const QPoint from = source.toDevice(x, y + H - i);
        const QRect wanted(from.x(), from.y(), W, 1);
        // The row is trimmed to the source image, and the x offset keeps the trimmed part in its
        // place, so target pixels beyond the image's edges stay unchanged.
        const QRect have = wanted.intersected(image->rect());
        if (!have.isEmpty())
            p.drawImage(QPoint(have.x() - from.x(), i), *image, have);
    }
}

}  // namespace platform
