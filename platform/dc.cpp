/*
 * Emulates a device context on top of Qt. A DC draws into one of three targets: a QImage (its own
 * target, or for memory contexts the bitmap selected into it), a QPainter supplied from outside,
 * or an EmfRecorder, to which the figure calls hand their arguments instead of painting. Logical
 * coordinates pass through a window/viewport mapping in toDevice and deviceRect. Most drawing
 * calls then open a Scope, which prepares a painter with the clip rectangle and, where the call
 * uses it, the raster operation. Pens, brushes, fonts and colours are DC state that becomes Qt
 * pens and brushes at drawing time; Batch keeps one painter open across calls, and ScopedSelect
 * undoes selections.
 */
#include "platform/dc.h"

#include <QPolygon>
#include <algorithm>
#include <cstdlib>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/ansi.h"
#include "platform/emf.h"

namespace platform {
namespace {

// Used only by ellipsePart, to turn radians into the degrees that QPainterPath expects.
constexpr double kPi = 3.141592653589793;

// The 8 x 8 hatch masks, top row first, bit 7 the leftmost pixel.
const uint8_t kHatch[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF},  // horizontal
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal, top-left to bottom-right
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal, bottom-left to top-right
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0xFF},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
};

// QColor::fromRgb on a QRgb sets the alpha to 255, so colours built here are always opaque.
QColor qcolorOf(COLORREF c) { return QColor::fromRgb(qrgbOf(c)); }

// Maps a ROP2 code, as stored by setROP2, to a Qt composition mode. nullopt stands for "draw
// nothing": Scope then sets nop_, and floodFill returns without painting. Code 13 and every code
// outside 1..16 fall through to plain SourceOver drawing. For example, setROP2(7) makes later
// figures XOR with the destination.
std::optional<QPainter::CompositionMode> compositionFor(int32_t rop) {
    switch (rop) {
    case 1: return QPainter::RasterOp_ClearDestination;
    case 2: return QPainter::RasterOp_NotSourceAndNotDestination;
    case 3: return QPainter::RasterOp_NotSourceAndDestination;
    case 4: return QPainter::RasterOp_NotSource;
    case 5: return QPainter::RasterOp_SourceAndNotDestination;
    case 6: return QPainter::RasterOp_NotDestination;
    case 7: return QPainter::RasterOp_SourceXorDestination;
    case 8: return QPainter::RasterOp_NotSourceOrNotDestination;
    case 9: return QPainter::RasterOp_SourceAndDestination;
    case 10: return QPainter::RasterOp_NotSourceXorDestination;
    case 11: return std::nullopt;  // R2_NOP: the destination stays
    case 12: return QPainter::RasterOp_NotSourceOrDestination;
    case 14: return QPainter::RasterOp_SourceOrNotDestination;
    case 15: return QPainter::RasterOp_SourceOrDestination;
    case 16: return QPainter::RasterOp_SetDestination;
    default: return QPainter::CompositionMode_SourceOver;  // R2_COPYPEN and unknown codes
    }
}

// The DC constructor converts a target image that fails this test to RGB32, so images drawn on are
// always in one of these 32-bit formats.
bool is32Bit(QImage::Format f) {
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

}  // namespace

// Builds the 8 x 8 tile from up to 64 pixel values given bottom row first. pixels[0] lands at
// (0,7) and pixels[63] at (7,0). Missing values read as 0, which becomes opaque black, and the top
// byte of each value is replaced by an opaque alpha.
Brush Brush::dibPattern(const std::vector<uint32_t>& pixels) {
    Brush b;
    b.kind = Pattern;
    b.pattern = QImage(8, 8, QImage::Format_RGB32);
    for (int k = 0; k < 64; ++k) {
        uint32_t v = k < static_cast<int>(pixels.size()) ? pixels[static_cast<size_t>(k)] : 0;
        // Pixel k of a bottom-up bitmap: row k / 8 counted from the bottom.
        b.pattern.setPixel(k % 8, 7 - k / 8, 0xFF000000u | (v & 0xFFFFFFu));
    }
    return b;
}

// A negative size is clamped to 0, which leaves a null image; every non-null bitmap starts opaque
// black.
Bitmap::Bitmap(int32_t width, int32_t height)
    : image_(std::max<int32_t>(width, 0), std::max<int32_t>(height, 0), QImage::Format_RGB32) {
    if (!image_.isNull())
        image_.fill(0xFF000000u);
}

// A painter prepared for one drawing call: antialiasing off, the context's
// clip region, and the raster operation where the call uses it.
class DC::Scope {
public:
    // Picks the painter in this order: the external painter, then the painter held by a Batch,
    // then a fresh painter on the image. The first two are shared, so they are saved here and
    // restored in the destructor, and clip or mode changes do not outlive the call. Without an
    // image, p_ stays null and ok() is false.
    Scope(const DC& dc, bool useRop) {
        if (dc.external_) {
            p_ = dc.external_;
            p_->save();
            saved_ = true;
        } else if (dc.held_) {
            p_ = dc.held_.get();
            p_->save();
            saved_ = true;
        } else {
            QImage* img = dc.image();
            if (!img || img->isNull())
                return;
            own_.emplace(img);
            p_ = &*own_;
        }
        p_->setRenderHint(QPainter::Antialiasing, false);
        p_->setRenderHint(QPainter::SmoothPixmapTransform, false);
        // Clipping is switched off when the context has no clip rectangle, because a shared
        // painter may still carry a clip from its owner.
        if (dc.clip_)
            p_->setClipRect(*dc.clip_);
        else
            p_->setClipping(false);
        // The raster operation applies only to calls that ask for it and only where dc.isRaster()
        // holds. Every other call resets to SourceOver, so a mode left on a shared painter is not
        // reused.
        if (useRop && dc.isRaster()) {
            auto mode = compositionFor(dc.rop_);
            if (!mode)
                nop_ = true;
            else
                p_->setCompositionMode(*mode);
        } else {
            p_->setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    }
    // Only shared painters are restored; an own painter ends its painting when own_ is destroyed
    // with the Scope.
    ~Scope() {
        if (saved_)
            p_->restore();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    // False when nothing is to be drawn (no target, or R2_NOP).
    bool ok() const { return p_ && !nop_; }
    QPainter& painter() { return *p_; }

private:
    QPainter* p_ = nullptr;
    // The optional painter owns the device only for the lifetime of the Scope; p_ points into it.
    std::optional<QPainter> own_;
    bool saved_ = false;
    bool nop_ = false;
};

// A memory context has no target image of its own. It takes its resolution from like, or 96
// without one, and starts with a private 1 x 1 stock bitmap selected, so image() is not null until
// a null bitmap is returned from selectBitmap.
std::unique_ptr<DC> DC::createCompatible(const DC* like) {
    std::unique_ptr<DC> dc(new DC(static_cast<QImage*>(nullptr), like ? like->dpiX_ : 96, like ? like->dpiY_ : 96));
    dc->memory_ = true;
    dc->stockBitmap_ = std::make_unique<Bitmap>(1, 1);
    dc->selected_ = dc->stockBitmap_.get();
    return dc;
}

// The conversion replaces the caller's image in place, so the caller sees the RGB32 copy
// afterwards.
DC::DC(QImage* target, int32_t dpiX, int32_t dpiY) : target_(target), dpiX_(dpiX), dpiY_(dpiY) {
    if (target_ && !target_->isNull() && !is32Bit(target_->format()))
        *target_ = target_->convertToFormat(QImage::Format_RGB32);
}

DC::DC(QPainter* painter, QSize size, int32_t dpiX, int32_t dpiY)
    : external_(painter), externalSize_(size), dpiX_(dpiX), dpiY_(dpiY) {}

DC::DC(EmfRecorder* recorder, QSize size, int32_t dpiX, int32_t dpiY)
    : recorder_(recorder), externalSize_(size), dpiX_(dpiX), dpiY_(dpiY) {}

DC::~DC() = default;

// Memory contexts draw into whatever bitmap is currently selected; all other contexts use the
// target given at construction.
QImage* DC::image() const {
    if (memory_)
        return selected_ ? &selected_->image() : nullptr;
    return target_;
}

// Painter and recorder contexts have no image to ask, so they report the size passed to their
// constructor.
QSize DC::deviceSize() const {
    if (external_ || recorder_)
        return externalSize_;
    QImage* img = image();
    return img ? img->size() : QSize();
}

// Only the two resolution indexes are answered; every other index gives 0.
int32_t DC::getDeviceCaps(int32_t index) const {
    if (index == LOGPIXELSX)
        return dpiX_;
    if (index == LOGPIXELSY)
        return dpiY_;
    return 0;
}

// Returns null and changes nothing on non-memory contexts. A painter held by a Batch is dropped
// first, since it was opened on the old bitmap. The batch count stays, so later Scopes in that
// batch open their own painters. A null bitmap selects the stock bitmap again, and the previously
// selected bitmap is returned.
Bitmap* DC::selectBitmap(Bitmap* bitmap) {
    if (!memory_)
        return nullptr;
    held_.reset();
    Bitmap* previous = selected_;
    selected_ = bitmap ? bitmap : stockBitmap_.get();
    return previous;
}

// MM_TEXT resets all extents to 1, so the mapping becomes a plain shift by the origins, which are
// kept. Other modes keep the current extents.
int32_t DC::setMapMode(int32_t mode) {
    int32_t old = mapMode_;
    mapMode_ = mode;
    if (mode == MM_TEXT) {
        winExtX_ = winExtY_ = vpExtX_ = vpExtY_ = 1;
    }
    return old;
}

void DC::setWindowOrg(int32_t x, int32_t y) { winOrgX_ = x; winOrgY_ = y; }
// Extents change only in MM_ANISOTROPIC, and a zero extent is ignored because toDevice divides by
// the window extent.
void DC::setWindowExt(int32_t w, int32_t h) {
    if (mapMode_ != MM_ANISOTROPIC || w == 0 || h == 0)
        return;
    winExtX_ = w;
    winExtY_ = h;
}
void DC::setViewportOrg(int32_t x, int32_t y) { vpOrgX_ = x; vpOrgY_ = y; }
// Same rule as setWindowExt: outside MM_ANISOTROPIC, or with a zero extent, the call does nothing.
void DC::setViewportExt(int32_t w, int32_t h) {
    if (mapMode_ != MM_ANISOTROPIC || w == 0 || h == 0)
        return;
    vpExtX_ = w;
    vpExtY_ = h;
}

// Captures the full mapping so that setMapping can restore it later.
DC::Mapping DC::mapping() const {
    return {mapMode_, winOrgX_, winOrgY_, winExtX_, winExtY_, vpOrgX_, vpOrgY_, vpExtX_, vpExtY_};
}

// Zero extents are stored as 1, so a restored mapping never makes toDevice divide by zero.
void DC::setMapping(const Mapping& m) {
    mapMode_ = m.mode;
    winOrgX_ = m.winOrgX;
    winOrgY_ = m.winOrgY;
    winExtX_ = m.winExtX == 0 ? 1 : m.winExtX;
    winExtY_ = m.winExtY == 0 ? 1 : m.winExtY;
    vpOrgX_ = m.vpOrgX;
    vpOrgY_ = m.vpOrgY;
    vpExtX_ = m.vpExtX == 0 ? 1 : m.vpExtX;
    vpExtY_ = m.vpExtY == 0 ? 1 : m.vpExtY;
}

// Makes logical y grow upward, with logical row 0 at device row baseRow. For example, with baseRow
// 100, logical y 10 maps to device row 100 - 10 = 90, while x stays unchanged.
void DC::setYUp(int32_t baseRow) {
    setMapMode(MM_ANISOTROPIC);
    setWindowOrg(0, 0);
    setWindowExt(1, -1);
    setViewportOrg(0, baseRow);
    setViewportExt(1, 1);
}

// device = vpOrg + (v - winOrg) * vpExt / winExt. Equal or opposite extents take a shift or a
// reflection, without multiplying or dividing. For example, with winExt 2, vpExt 1 and vpOrg 10,
// logical 5 gives 12.5, and lround makes it 13.
QPoint DC::toDevice(int32_t x, int32_t y) const {
    // Computed in double (exact for these integers) and clamped before the
    // conversion: a point far outside any device stays far outside, and
    // Qt's own pixel arithmetic (a rectangle's right edge is left + width)
    // never overflows.
    auto map = [](int32_t v, int32_t wo, int32_t we, int32_t vo, int32_t ve) {
        const double limit = 1 << 28;
        double d;
        if (we == ve)
            d = static_cast<double>(vo) + (static_cast<double>(v) - wo);
        else if (we == -ve)
            d = static_cast<double>(vo) - (static_cast<double>(v) - wo);
        else
            d = vo + (static_cast<double>(v) - wo) * ve / we;
        if (std::isnan(d))
            return static_cast<int32_t>(0);
        return static_cast<int32_t>(std::lround(std::clamp(d, -limit, limit)));
    };
    return {map(x, winOrgX_, winExtX_, vpOrgX_, vpExtX_), map(y, winOrgY_, winExtY_, vpOrgY_, vpExtY_)};
}

// The corners are sorted, so a mapping that flips an axis still gives a rectangle of positive
// size. For example, l = 0 and r = 10 give width 10, covering columns 0..9.
QRect DC::deviceRect(int32_t l, int32_t t, int32_t r, int32_t b) const {
    QPoint a = toDevice(l, t);
    QPoint c = toDevice(r, b);
    int x0 = std::min(a.x(), c.x()), x1 = std::max(a.x(), c.x());
    int y0 = std::min(a.y(), c.y()), y1 = std::max(a.y(), c.y());
    return QRect(x0, y0, x1 - x0, y1 - y0);  // right and bottom edges left out
}

Pen DC::selectPen(const Pen& pen) { Pen old = pen_; pen_ = pen; return old; }
Brush DC::selectBrush(const Brush& brush) { Brush old = brush_; brush_ = brush; return old; }
const Font* DC::selectFont(const Font* font) { const Font* old = font_; font_ = font; return old; }
int32_t DC::setROP2(int32_t rop) { int32_t old = rop_; rop_ = rop; return old; }
int32_t DC::setBkMode(int32_t mode) { int32_t old = bkMode_; bkMode_ = mode; return old; }
// Colours are masked to 24 bits on the way in; the value returned is the stored one from before
// the call.
COLORREF DC::setBkColor(COLORREF colour) { COLORREF old = bkColour_; bkColour_ = colour & 0xFFFFFFu; return old; }
COLORREF DC::setTextColor(COLORREF colour) { COLORREF old = textColour_; textColour_ = colour & 0xFFFFFFu; return old; }
uint32_t DC::setTextAlign(uint32_t align) { uint32_t old = textAlign_; textAlign_ = align; return old; }
// Without a selected font, text uses the stock font.
const Font& DC::currentFont() const { return font_ ? *font_ : stockFont(); }

// The clip is a single rectangle in device coordinates, normalized so that negative sizes still
// clip. nullopt removes it; a new call replaces it and does not intersect with the old one.
void DC::selectClipRect(const std::optional<QRect>& deviceRect) {
    if (deviceRect)
        clip_ = deviceRect->normalized();
    else
        clip_.reset();
}

namespace {

// A null pen becomes NoPen, and width 0 is drawn as 1. Geometric pens take their cap and join from
// the style bits; cosmetic pens get fixed choices. Dash patterns are set only for width 1 or
// geometric pens, so a wide cosmetic dashed pen draws solid. Qt measures dash patterns in pen
// widths: the width-1 patterns are pixel counts, and the geometric ones grow with the width. For
// example, PS_DASH at width 4 gives 12-pixel dashes and 4-pixel gaps.
QPen qpenOf(const Pen& pen) {
    if (pen.isNull())
        return Qt::NoPen;
    QPen q(qcolorOf(pen.colour));
    int width = std::max<int32_t>(pen.width, 1);
    q.setWidth(width);
    int style = pen.style & PS_STYLE_MASK;
    if (pen.isGeometric()) {
        switch (pen.style & PS_ENDCAP_MASK) {
        case PS_ENDCAP_SQUARE: q.setCapStyle(Qt::SquareCap); break;
        case PS_ENDCAP_FLAT: q.setCapStyle(Qt::FlatCap); break;
        default: q.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap); break;
        }
        switch (pen.style & PS_JOIN_MASK) {
        case PS_JOIN_BEVEL: q.setJoinStyle(Qt::BevelJoin); break;
        case PS_JOIN_MITER: q.setJoinStyle(Qt::MiterJoin); break;
        default: q.setJoinStyle(Qt::RoundJoin); break;
        }
    } else {
        // Cosmetic pens leave out the last pixel of a line; wide ones are round.
        q.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
        q.setJoinStyle(width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
    }
    bool dashes = style >= PS_DASH && style <= PS_DASHDOTDOT && (width == 1 || pen.isGeometric());
    if (dashes) {
        // Pixel patterns of the styles at width 1; geometric pens scale them.
        QVector<qreal> pattern;
        if (width == 1) {
            switch (style) {
            case PS_DASH: pattern = {18, 6}; break;
            case PS_DOT: pattern = {3, 3}; break;
            case PS_DASHDOT: pattern = {9, 6, 3, 6}; break;
            default: pattern = {9, 3, 3, 3, 3, 3}; break;
            }
        } else {
            switch (style) {
            case PS_DASH: pattern = {3, 1}; break;
            case PS_DOT: pattern = {1, 1}; break;
            case PS_DASHDOT: pattern = {3, 1, 1, 1}; break;
            default: pattern = {3, 1, 1, 1, 1, 1}; break;
            }
        }
        q.setDashPattern(pattern);
    }
    return q;
}

// The same test qpenOf uses to choose dashes, with width 0 counted as thin. Callers use it to
// decide whether an opaque background stroke goes under the dashes.
bool isDashed(const Pen& pen) {
    int style = pen.style & PS_STYLE_MASK;
    return style >= PS_DASH && style <= PS_DASHDOTDOT && (pen.width <= 1 || pen.isGeometric());
}

}  // namespace

// A member, because a hatch depends on the background mode and colour. A fresh 8 x 8 tile is built
// on every call. In transparent mode the tile is ARGB and the gaps hold alpha 0, so whatever lies
// underneath shows through.
QBrush DC::qbrushOf(const Brush& brush) const {
    switch (brush.kind) {
    case Brush::Null:
        return Qt::NoBrush;
    case Brush::Solid:
        return QBrush(qcolorOf(brush.colour));
    case Brush::Pattern:
        return QBrush(brush.pattern);
    case Brush::Hatch:
        break;
    }
    // Hatch lines in the brush colour; the gaps in the background colour
    // when the background mode is opaque, else left as they are.
    int style = std::clamp<int32_t>(brush.hatch, 0, 5);
    bool opaque = bkMode_ == OPAQUE;
    QImage tile(8, 8, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    uint32_t fg = qrgbOf(brush.colour);
    uint32_t bg = opaque ? qrgbOf(bkColour_) : 0u;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tile.setPixel(x, y, (kHatch[style][y] & (0x80 >> x)) ? fg : bg);
    return QBrush(tile);
}

// A Null brush paints nothing, so figures without a brush leave their inside untouched.
void DC::fillWithBrush(QPainter& p, const QPainterPath& path, const Brush& brush) const {
    if (brush.kind != Brush::Null)
        p.fillPath(path, qbrushOf(brush));
}

// Fills first and strokes second, both through one Scope with the raster operation, so the outline
// lies on top. Thin pens get square caps so that closed outlines keep their corner pixels. An
// opaque dashed pen is first stroked solid in the background colour, which fills the gaps between
// dashes.
void DC::drawFigure(const QPainterPath& fillPath, const QPainterPath& strokePath) {
    Scope s(*this, true);
    if (!s.ok())
        return;
    QPainter& p = s.painter();
    if (!fillPath.isEmpty())
        fillWithBrush(p, fillPath, brush_);
    if (pen_.isNull() || strokePath.isEmpty())
        return;
    QPen q = qpenOf(pen_);
    // Outlines keep every corner pixel.
    if (q.width() <= 1)
        q.setCapStyle(Qt::SquareCap);
    if (isDashed(pen_) && bkMode_ == OPAQUE) {
        QPen under(q);
        under.setStyle(Qt::SolidLine);
        under.setColor(qcolorOf(bkColour_));
        p.strokePath(strokePath, under);
    }
    p.strokePath(strokePath, q);
}

// Only the logical point is stored; it is mapped to the device when lineTo draws, so a mapping
// changed in between applies to both ends.
void DC::moveTo(int32_t x, int32_t y) { current_ = QPoint(x, y); }

namespace {
// The pixels of a line from one device point towards another, the end point
// left out (Bresenham, stepping along the longer axis).
QPolygon linePixels(QPoint from, QPoint to) {
    // 64-bit arithmetic, because the difference of two int coordinates can exceed the int range.
    const int64_t dx = std::llabs(static_cast<int64_t>(to.x()) - from.x());
    const int64_t dy = std::llabs(static_cast<int64_t>(to.y()) - from.y());
    const int sx = to.x() >= from.x() ? 1 : -1;
    const int sy = to.y() >= from.y() ? 1 : -1;
    // Exactly steps points are produced: the start is included and the end is left out. For
    // example, (0,0) to (4,2) gives (0,0), (1,0), (2,1) and (3,1).
    const int64_t steps = std::max(dx, dy);
    QPolygon pts;
    // The reservation is capped at 65536 points; the loop still adds every step.
    pts.reserve(static_cast<int>(std::min<int64_t>(steps, 1 << 16)));
    int64_t x = from.x(), y = from.y();
    int64_t err = (dx >= dy ? dx : dy) / 2;
    for (int64_t i = 0; i < steps; ++i) {
        pts.append(QPoint(static_cast<int>(x), static_cast<int>(y)));
        if (dx >= dy) {
            x += sx;
            err -= dy;
            if (err < 0) {
                y += sy;
                err += dx;
            }
        } else {
            y += sy;
            err -= dx;
            if (err < 0) {
                x += sx;
                err += dy;
            }
        }
    }
    return pts;
}

// The pixels of a line that can reach the device: a line that leaves the
// device is first cut to it (plus a margin), so that a line running far
// outside costs no more than one across the device.
QPolygon visibleLinePixels(QPoint from, QPoint to, QSize device) {
    // The box is the device widened by 2 pixels on each side, so pixels at the device edges still
    // come out as in an uncut line.
    const double left = -2, top = -2, right = device.width() + 2.0, bottom = device.height() + 2.0;
    auto inside = [&](QPoint p) { return p.x() >= left && p.x() <= right && p.y() >= top && p.y() <= bottom; };
    if (inside(from) && inside(to))
        return linePixels(from, to);
    // Liang-Barsky: the part of the segment inside the box, as t0..t1.
    const double x0 = from.x(), y0 = from.y();
    const double dx = static_cast<double>(to.x()) - x0, dy = static_cast<double>(to.y()) - y0;
    double t0 = 0, t1 = 1;
    // One Liang-Barsky edge test. p == 0 means the segment runs parallel to this edge, and it is
    // kept only if it lies on the inner side (q >= 0). p < 0 enters the box and raises t0; p > 0
    // leaves it and lowers t1. false means no part of the segment lies in the box.
    auto clip = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double r = q / p;
        if (p < 0) {
            if (r > t1)
                return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0)
                return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    if (!clip(-dx, x0 - left) || !clip(dx, right - x0) || !clip(-dy, y0 - top) || !clip(dy, bottom - y0))
        return QPolygon();
    // The cut ends are rounded back to whole pixels before stepping, so the drawn pixels stay
    // inside the widened box.
    const QPoint a(static_cast<int>(std::lround(x0 + t0 * dx)), static_cast<int>(std::lround(y0 + t0 * dy)));
    const QPoint b(static_cast<int>(std::lround(x0 + t1 * dx)), static_cast<int>(std::lround(y0 + t1 * dy)));
    QPolygon pts = linePixels(a, b);
    if (t1 < 1)
        pts.append(b);  // the true end lies outside: the cut end is drawn
    return pts;
}
}  // namespace

// The current position moves to the end point even when nothing is drawn (null pen, or both ends
// on the same device pixel). A recorder gets the logical ends. An opaque dashed pen draws a solid
// background line under the dashes. Only thin solid cosmetic lines take the pixel-by-pixel path;
// every other pen goes through Qt's line drawing.
void DC::lineTo(int32_t x, int32_t y) {
    const QPoint fromLogical = current_;
    QPoint from = toDevice(current_.x(), current_.y());
    QPoint to = toDevice(x, y);
    current_ = QPoint(x, y);
    if (pen_.isNull() || from == to)
        return;
    if (recorder_) {
        recorder_->lineTo(*this, fromLogical, current_);
        return;
    }
    Scope s(*this, true);
    if (!s.ok())
        return;
    QPainter& p = s.painter();
    QPen q = qpenOf(pen_);
    if (isDashed(pen_) && bkMode_ == OPAQUE) {
        QPen under(q);
        under.setStyle(Qt::SolidLine);
        under.setColor(qcolorOf(bkColour_));
        p.setPen(under);
        p.drawLine(from, to);
    }
    if (!isDashed(pen_) && pen_.width <= 1 && !pen_.isGeometric()) {
        // A thin solid line goes pixel by pixel, so that the end point is
        // left out whichever way the line runs (Qt's stroker leaves out the
        // first point of steep lines instead).
        p.setPen(q);
        p.drawPoints(visibleLinePixels(from, to, deviceSize()));
        return;
    }
    p.setPen(q);
    p.drawLine(from, to);
}

namespace {
// The outline of a figure runs (nearly) through the centres of its edge
// pixels: just short of the centre, so that Qt's aliased stroker takes both
// the corner pixels of straight edges and the extreme pixels of curves. A
// figure without pen fills up to, not including, its right and bottom edge
// pixels, as the other platform does.
constexpr double kCentre = 0.49;
// For a device rect at (0,0) of size 10 x 10, the outline runs from 0.49 to 9.49 and so touches
// columns and rows 0 and 9. The hollow box spans 0 to 9, filling columns 0..8.
QRectF outlineBox(const QRect& a) { return QRectF(a.x() + kCentre, a.y() + kCentre, a.width() - 1, a.height() - 1); }
QRectF hollowFillBox(const QRect& a) { return QRectF(a.x(), a.y(), a.width() - 1, a.height() - 1); }
}  // namespace

// A rectangle that is empty on the device is dropped, and then the recorder is not called either.
// With a pen, a figure one pixel wide or tall is a solid bar in the pen colour, whatever the pen's
// style or width.
void DC::rectangle(int32_t l, int32_t t, int32_t r, int32_t b) {
    QRect a = deviceRect(l, t, r, b);
    if (a.width() <= 0 || a.height() <= 0)
        return;
    if (recorder_) {
        recorder_->figure(*this, emr::RECTANGLE, l, t, r, b);
        return;
    }
    if ((a.width() == 1 || a.height() == 1) && !pen_.isNull()) {
        // The outline covers the whole figure.
        Scope s(*this, true);
        if (s.ok())
            s.painter().fillRect(a, qcolorOf(pen_.colour));
        return;
    }
    QRectF box = outlineBox(a);
    // PS_INSIDEFRAME pulls a wide outline inward by half its extra width, so the stroke stays
    // inside the bounding rectangle. For example, a pen of width 5 moves each side in by 2.
    if ((pen_.style & PS_STYLE_MASK) == PS_INSIDEFRAME && pen_.width > 1) {
        double inset = (pen_.width - 1) / 2.0;
        box.adjust(inset, inset, -inset, -inset);
    }
    QPainterPath outline, fill;
    outline.addRect(box);
    // Under a one-pixel outline the brush fills the inside only, so that a
    // raster operation meets every pixel once.
    if (pen_.isNull())
        fill.addRect(hollowFillBox(a));
    else if (pen_.width <= 1)
        fill.addRect(QRectF(a.x() + 1, a.y() + 1, a.width() - 2, a.height() - 2));
    else
        fill.addRect(box);
    drawFigure(fill, outline);
}

// The corner radii are half the corner width and height, taken as absolute values and capped at
// half the box. A radius of 0 in either direction draws a plain rectangle. Without a pen, the fill
// uses the smaller hollow box; with one, it uses the outline path.
void DC::roundRect(int32_t l, int32_t t, int32_t r, int32_t b, int32_t cornerW, int32_t cornerH) {
    QRect a = deviceRect(l, t, r, b);
    if (a.width() <= 0 || a.height() <= 0)
        return;
    if (recorder_) {
        recorder_->roundRect(*this, l, t, r, b, cornerW, cornerH);
        return;
    }
    auto build = [&](const QRectF& box) {
        QPainterPath path;
        double rx = std::min(std::abs(cornerW) / 2.0, box.width() / 2.0);
        double ry = std::min(std::abs(cornerH) / 2.0, box.height() / 2.0);
        if (rx <= 0 || ry <= 0)
            path.addRect(box);
        else
            path.addRoundedRect(box, rx, ry);
        return path;
    };
    QPainterPath outline = build(outlineBox(a));
    drawFigure(pen_.isNull() ? build(hollowFillBox(a)) : outline, outline);
}

namespace {

// The pixels of an ellipse inscribed in a box of device pixels: those whose
// centres lie inside the ellipse through the box's outer edges. The span
// (first, last column) of one row of the box; an empty row has first > last.
std::pair<int, int> ellipseSpan(const QRect& box, int y) {
    // Rows outside the box return the empty span {1, 0}.
    if (y < box.top() || y > box.bottom())
        return {1, 0};
    // The ellipse passes through the outer edges of the box, so its semi-axes are half the full
    // pixel width and height.
    const double a = box.width() / 2.0, b = box.height() / 2.0;
    const double cx = box.x() + a, cy = box.y() + b;
    const double dy = (y + 0.5 - cy) / b;
    const double q = 1.0 - dy * dy;
    if (q < 0)
        return {1, 0};
    const double hw = a * std::sqrt(q);
    // Columns x with |x + 0.5 - cx| <= hw.
    const double first = std::ceil(cx - hw - 0.5), last = std::floor(cx + hw - 0.5);
    return {static_cast<int>(std::max<double>(first, box.left())),
            static_cast<int>(std::min<double>(last, box.right()))};
}

}  // namespace

void DC::ellipse(int32_t l, int32_t t, int32_t r, int32_t b) {
    QRect a = deviceRect(l, t, r, b);
    if (a.width() <= 0 || a.height() <= 0)
        return;
    if (recorder_) {
        recorder_->figure(*this, emr::ELLIPSE, l, t, r, b);
        return;
    }
    // Thin solid pens, or no pen at all, take the pixel-counting path below on raster contexts.
    // Dashed or wide pens, and non-raster contexts, use a QPainterPath through drawFigure.
    const bool simplePen = !pen_.isNull() && pen_.width <= 1 && !isDashed(pen_);
    if (isRaster() && (pen_.isNull() || simplePen)) {
        // Raster contexts: the pixels of the figure counted out, so that the
        // ellipse is symmetric and covers exactly its box.
        QRect box = pen_.isNull() ? QRect(a.x(), a.y(), a.width() - 1, a.height() - 1) : a;
        if (box.width() <= 0 || box.height() <= 0)
            return;
        // Only the rows and columns on the device (and one beyond, for the
        // outline test) are counted, so a huge box costs no more than the device.
        QRect visible = QRect(QPoint(0, 0), deviceSize()).adjusted(-1, -1, 1, 1);
        if (clip_)
            visible = visible.intersected(clip_->adjusted(-1, -1, 1, 1));
        visible = visible.intersected(box);
        if (visible.isEmpty())
            return;
        // The spans include one row above and one below the visible part, so the neighbour test on
        // the visible edge rows has data to read.
        std::vector<std::pair<int, int>> spans;
        spans.reserve(static_cast<size_t>(visible.height()) + 2);
        for (int y = visible.top() - 1; y <= visible.bottom() + 1; ++y)
            spans.push_back(ellipseSpan(box, y));
        // Maps a row to its slot in spans; the first slot belongs to visible.top() - 1.
        auto spanAt = [&](int y) { return spans[static_cast<size_t>(y - (visible.top() - 1))]; };
        auto inside = [&](int x, int y) {
            const auto sp = spanAt(y);
            return x >= sp.first && x <= sp.second;
        };
        Scope s(*this, true);
        if (!s.ok())
            return;
        QPainter& p = s.painter();
        const QBrush fill = qbrushOf(brush_);
        const QColor line = qcolorOf(pen_.colour);
        for (int y = visible.top(); y <= visible.bottom(); ++y) {
            const auto sp = spanAt(y);
            const int first = std::max(sp.first, visible.left()), last = std::min(sp.second, visible.right());
            int runStart = first;
            bool runOutline = false;
            for (int x = first; x <= last + 1; ++x) {
                const bool end = x > last;
                // An outline pixel is one inside the ellipse with at least one of its four
                // neighbours outside it. Neighbours are tested against the spans of the whole box,
                // not the visible part, so clipping does not create false edges.
                const bool outline = !end && simplePen &&
                                     (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1));
                // Pixels of the same kind are merged into runs, with one fillRect per run. The
                // extra step x = last + 1 flushes the final run. Outline runs use the pen colour;
                // inside runs use the brush and are skipped for a Null brush.
                if (end || outline != runOutline) {
                    if (x > runStart) {
                        const QRect run(runStart, y, x - runStart, 1);
                        if (runOutline)
                            p.fillRect(run, line);
                        else if (brush_.kind != Brush::Null)
                            p.fillRect(run, fill);
                    }
                    runStart = x;
                    runOutline = outline;
                }
            }
        }
        return;
    }
    QPainterPath outline, fillPath;
    outline.addEllipse(outlineBox(a));
    fillPath.addEllipse(pen_.isNull() ? hollowFillBox(a) : outlineBox(a));
    drawFigure(fillPath, outline);
}

// kind 0 is an arc, 1 a chord and 2 a pie; only these three values are passed by the wrappers
// below.
void DC::ellipsePart(int kind, int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe,
                     int32_t ye) {
    QRect a = deviceRect(l, t, r, b);
    if (a.width() <= 0 || a.height() <= 0)
        return;
    if (recorder_) {
        recorder_->ellipsePart(*this, kind == 0 ? emr::ARC : kind == 1 ? emr::CHORD : emr::PIE, l, t, r, b, xs, ys,
                               xe, ye);
        return;
    }
    QRectF box = outlineBox(a);
    QPointF centre = box.center();
    double rx = box.width() / 2.0, ry = box.height() / 2.0;
    // The angle of a radial as seen on the device (counter-clockwise from
    // the right), turned into the ellipse's own parameter angle.
    auto parameterOf = [&](int32_t x, int32_t y) {
        // The device y is negated because device rows grow downward, while Qt's arc angles run
        // counter-clockwise. The second atan2 turns the direction angle theta into the parameter
        // t, where tan t = rx * tan(theta) / ry.
        QPoint d = toDevice(x, y);
        double theta = std::atan2(-(d.y() - centre.y()), d.x() - centre.x());
        double t = std::atan2(rx * std::sin(theta), ry * std::cos(theta));
        return t * 180.0 / kPi;
    };
    double start = parameterOf(xs, ys);
    double end = parameterOf(xe, ye);
    // The sweep always runs counter-clockwise from start to end. For example, start 350 and end 10
    // give fmod(-340) = -340, and adding 360 gives 20. Equal start and end radials give 360, a
    // full ellipse.
    double span = std::fmod(end - start, 360.0);
    if (span <= 1e-9)
        span += 360.0;
    QPainterPath path;
    if (kind == 2) {
        path.moveTo(centre);
        path.arcTo(box, start, span);
        path.closeSubpath();
    } else {
        path.arcMoveTo(box, start);
        path.arcTo(box, start, span);
        if (kind == 1)
            path.closeSubpath();
    }
    // An arc is never filled. Chords and pies fill their closed outline path, including when there
    // is no pen.
    drawFigure(kind == 0 ? QPainterPath() : path, path);
}

void DC::arc(int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe, int32_t ye) {
    ellipsePart(0, l, t, r, b, xs, ys, xe, ye);
}
void DC::chord(int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe, int32_t ye) {
    ellipsePart(1, l, t, r, b, xs, ys, xe, ye);
}
void DC::pie(int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe, int32_t ye) {
    ellipsePart(2, l, t, r, b, xs, ys, xe, ye);
}

// Fewer than two points draw nothing. The outline runs through pixel centres, offset by kCentre;
// the corner polygon is filled only when there is no pen. Both paths use the odd-even rule, so
// self-overlapping regions are left hollow.
void DC::polygon(const std::vector<QPoint>& points) {
    if (points.size() < 2)
        return;
    if (recorder_) {
        recorder_->polygon(*this, points);
        return;
    }
    QPolygonF corners, centres;
    for (const QPoint& pt : points) {
        QPointF d(toDevice(pt.x(), pt.y()));
        corners << d;
        centres << d + QPointF(kCentre, kCentre);
    }
    QPainterPath outline, fill;
    outline.setFillRule(Qt::OddEvenFill);
    outline.addPolygon(centres);
    outline.closeSubpath();
    fill.setFillRule(Qt::OddEvenFill);
    fill.addPolygon(corners);
    fill.closeSubpath();
    drawFigure(pen_.isNull() ? fill : outline, outline);
}

// Sets exactly one device pixel under the raster operation, whatever the scale of the mapping.
void DC::setPixel(int32_t x, int32_t y, COLORREF colour) {
    if (recorder_) {
        recorder_->setPixel(*this, x, y, colour);
        return;
    }
    Scope s(*this, true);
    if (!s.ok())
        return;
    s.painter().fillRect(QRect(toDevice(x, y), QSize(1, 1)), qcolorOf(colour));
}

// Gives CLR_INVALID without an image, and for a point outside the image or the clip rectangle.
COLORREF DC::getPixel(int32_t x, int32_t y) const {
    const QImage* img = image();
    if (!img || img->isNull())
        return CLR_INVALID;
    QPoint d = toDevice(x, y);
    if (!img->rect().contains(d) || (clip_ && !clip_->contains(d)))
        return CLR_INVALID;
    return colorrefOf(img->pixel(d));
}

// Uses the brush passed in, not the selected one. Its Scope skips the raster operation, so the
// fill is always plain drawing.
void DC::fillRect(int32_t l, int32_t t, int32_t r, int32_t b, const Brush& brush) {
    QRect a = deviceRect(l, t, r, b);
    if (a.width() <= 0 || a.height() <= 0)
        return;
    if (recorder_) {
        recorder_->fillRect(*this, l, t, r, b, brush);
        return;
    }
    Scope s(*this, false);
    if (!s.ok())
        return;
    QPainterPath path;
    path.addRect(QRectF(a));
    fillWithBrush(s.painter(), path, brush);
}

// With a recorder, the call is recorded and always reports success. It returns false while a Batch
// holds a painter on the image, since the fill writes pixels directly. FLOODFILLSURFACE fills the
// area whose colour equals c; any other type fills outward up to the border colour c. Colours are
// compared in 24 bits only.
bool DC::floodFill(int32_t x, int32_t y, COLORREF c, int32_t type) {
    if (recorder_) {
        recorder_->floodFill(*this, x, y, c, type);
        return true;
    }
    QImage* img = image();
    if (!img || img->isNull() || held_)
        return false;
    QPoint seed = toDevice(x, y);
    QRect bounds = img->rect();
    if (clip_)
        bounds &= *clip_;
    if (!bounds.contains(seed))
        return false;
    const uint32_t want = qrgbOf(c) & 0xFFFFFFu;
    auto at = [&](int px, int py) { return img->pixel(px, py) & 0xFFFFFFu; };
    auto fillable = [&](int px, int py) {
        bool same = at(px, py) == want;
        return type == FLOODFILLSURFACE ? same : !same;
    };
    if (!fillable(seed.x(), seed.y()))
        return false;

    // Scan-line fill of a mask over the bounds, 4-connected.
    const int bw = bounds.width(), bh = bounds.height();
    // One byte per pixel of the bounds marks pixels already filled. It stops runs from being
    // filled twice and limits the final copy-back.
    std::vector<uint8_t> mask(static_cast<size_t>(bw) * static_cast<size_t>(bh), 0);
    auto idx = [&](int px, int py) { return static_cast<size_t>(py - bounds.top()) * bw + (px - bounds.left()); };
    std::vector<QPoint> stack{seed};
    int minX = seed.x(), maxX = seed.x(), minY = seed.y(), maxY = seed.y();
    while (!stack.empty()) {
        QPoint pt = stack.back();
        stack.pop_back();
        int py = pt.y();
        int lx = pt.x();
        // A seed can already be filled by a run that started from another seed, so it is checked
        // again when popped.
        if (mask[idx(lx, py)] || !fillable(lx, py))
            continue;
        while (lx > bounds.left() && !mask[idx(lx - 1, py)] && fillable(lx - 1, py))
            --lx;
        int rx = pt.x();
        while (rx < bounds.right() && !mask[idx(rx + 1, py)] && fillable(rx + 1, py))
            ++rx;
        for (int px = lx; px <= rx; ++px)
            mask[idx(px, py)] = 1;
        minX = std::min(minX, lx);
        maxX = std::max(maxX, rx);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
        // Each open run on the rows above and below gets one seed, at its left end. For example,
        // if row 4 is open at x 3..4 and 6..8 under a run on row 5, it gets the seeds (3,4) and
        // (6,4).
        for (int ny : {py - 1, py + 1}) {
            if (ny < bounds.top() || ny > bounds.bottom())
                continue;
            bool inRun = false;
            for (int px = lx; px <= rx; ++px) {
                bool open = !mask[idx(px, ny)] && fillable(px, ny);
                if (open && !inRun)
                    stack.emplace_back(px, ny);
                inRun = open;
            }
        }
    }

    // Paint the brush over the box of the mask on a copy, then take the
    // painted pixels where the mask is set.
    QRect box(QPoint(minX, minY), QPoint(maxX, maxY));
    // The brush is painted with the raster operation on a copy of the box, so the operation meets
    // the existing pixels. Only masked pixels are copied back. Under R2_NOP the call returns true
    // and leaves the image unchanged.
    QImage painted = img->copy(box);
    {
        QPainter p(&painted);
        p.setRenderHint(QPainter::Antialiasing, false);
        auto mode = compositionFor(rop_);
        if (!mode)
            return true;
        p.setCompositionMode(*mode);
        // The translation lets the fill path be given in device coordinates while the painter
        // works on the cut-out copy.
        p.translate(-box.topLeft());
        QPainterPath path;
        path.addRect(QRectF(box));
        fillWithBrush(p, path, brush_);
    }
    for (int py = box.top(); py <= box.bottom(); ++py)
        for (int px = box.left(); px <= box.right(); ++px)
            if (mask[idx(px, py)])
                img->setPixel(px, py, painted.pixel(px - box.left(), py - box.top()));
    return true;
}

// Empty text draws nothing. The width is scaled by the font's xScale, and a value of 0 or less
// counts as 1. The reference point is the text's top left, moved by the alignment flags. For
// example, a 40-pixel text with TA_CENTER starts 20 pixels to the left. The full TA_CENTER and
// TA_BASELINE masks are tested before TA_RIGHT and TA_BOTTOM.
void DC::textOut(int32_t x, int32_t y, const std::string& text) {
    if (text.empty())
        return;
    if (recorder_) {
        recorder_->textOut(*this, x, y, text);
        return;
    }
    const Font& f = currentFont();
    QString qs = toQString(text);
    QFontMetricsF fm(f.qfont());
    double xs = f.xScale() > 0 ? f.xScale() : 1.0;
    double w = fm.horizontalAdvance(qs) * xs;
    double ascent = fm.ascent(), h = fm.ascent() + fm.descent();
    double left = 0, top = 0;
    if ((textAlign_ & TA_CENTER) == TA_CENTER)
        left = -w / 2;
    else if (textAlign_ & TA_RIGHT)
        left = -w;
    if ((textAlign_ & TA_BASELINE) == TA_BASELINE)
        top = -ascent;
    else if (textAlign_ & TA_BOTTOM)
        top = -h;
    Scope s(*this, false);
    if (!s.ok())
        return;
    QPainter& p = s.painter();
    p.translate(QPointF(toDevice(x, y)));
    // The escapement turns the text counter-clockwise in logical terms of a
    // y-down context: as seen, counter-clockwise on an unflipped mapping and
    // clockwise where the mapping turns y upward.
    if (f.angle() != 0)
        p.rotate(yFlipped() ? f.angle() : -f.angle());
    // The background box is filled before the scale is applied, so it uses the already scaled
    // width w, in the rotated frame.
    if (bkMode_ == OPAQUE)
        p.fillRect(QRectF(left, top, w, h), qcolorOf(bkColour_));
    p.setFont(f.qfont());
    p.setPen(qcolorOf(textColour_));
    // After scaling by xs, the x offset is divided by xs so the text still starts at left. For
    // example, xs 2 and left -40 draw at -20 scaled units, which is -40 device pixels.
    p.scale(xs, 1.0);
    p.drawText(QPointF(left / xs, top + ascent), qs);
}

// Measures with the current font through the shared text measurer, without drawing.
TextExtent DC::textExtent(const std::string& text) const { return textMeasurer().measure(currentFont(), text); }

// Each rectangle is mapped by its own context, so the two may differ in size; the source part is
// then scaled with nearest-pixel sampling. Composition mode Source replaces destination pixels,
// ignoring the raster operation. A recorder gets the device rectangle and the copied pixels.
// Returns false for a source without an image, a non-positive size, or a rectangle empty on the
// device.
bool DC::bitBlt(int32_t x, int32_t y, int32_t w, int32_t h, const DC& src, int32_t sx, int32_t sy) {
    const QImage* simg = src.image();
    if (!simg || simg->isNull() || w <= 0 || h <= 0)
        return false;
    QRect dst = deviceRect(x, y, x + w, y + h);
    QRect from = src.deviceRect(sx, sy, sx + w, sy + h);
    if (dst.isEmpty() || from.isEmpty())
        return false;
    QImage part = simg->copy(from);  // outside the source: black
    if (recorder_) {
        recorder_->picture(*this, dst, part);
        return true;
    }
    if (part.size() != dst.size())
        part = part.scaled(dst.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    Scope s(*this, false);
    if (!s.ok())
        return false;
    s.painter().setCompositionMode(QPainter::CompositionMode_Source);
    s.painter().drawImage(dst.topLeft(), part);
    return true;
}

bool DC::stretchBlt(int32_t x, int32_t y, int32_t w, int32_t h, const DC& src, int32_t sx, int32_t sy, int32_t sw,
                    int32_t sh) {
    const QImage* simg = src.image();
    if (!simg || simg->isNull() || w == 0 || h == 0 || sw == 0 || sh == 0)
        return false;
    QPoint d0 = toDevice(x, y), d1 = toDevice(x + w, y + h);
    QPoint s0 = src.toDevice(sx, sy), s1 = src.toDevice(sx + sw, sy + sh);
    QRect dst = deviceRect(x, y, x + w, y + h);
    QRect from = src.deviceRect(sx, sy, sx + sw, sy + sh);
    if (dst.isEmpty() || from.isEmpty())
        return false;
    // An axis is mirrored when the source and destination run in opposite directions on the
    // device. For example, w = -100 with sw = 100 flips the copy left to right.
    bool mirrorX = ((d1.x() - d0.x()) < 0) != ((s1.x() - s0.x()) < 0);
    bool mirrorY = ((d1.y() - d0.y()) < 0) != ((s1.y() - s0.y()) < 0);
    QImage part = simg->copy(from);
    if (mirrorX || mirrorY)
        part = part.mirrored(mirrorX, mirrorY);
    if (recorder_) {
        recorder_->picture(*this, dst, part);
        return true;
    }
    if (part.size() != dst.size())
        part = part.scaled(dst.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    Scope s(*this, false);
    if (!s.ok())
        return false;
    s.painter().setCompositionMode(QPainter::CompositionMode_Source);
    s.painter().drawImage(dst.topLeft(), part);
    return true;
}

// Fits an upright image into the logical rectangle. A negative device extent on an axis mirrors
// the image along that axis. Only the visible part is sampled, by nearest pixel, so a huge
// rectangle costs no more than the device.
void DC::drawPicture(int32_t l, int32_t t, int32_t r, int32_t b, const QImage& upright) {
    if (upright.isNull())
        return;
    const QPoint d0 = toDevice(l, t), d1 = toDevice(r, b);
    const int64_t dw = static_cast<int64_t>(d1.x()) - d0.x(), dh = static_cast<int64_t>(d1.y()) - d0.y();
    if (dw == 0 || dh == 0)
        return;
    const QRect box = deviceRect(l, t, r, b);
    if (recorder_) {
        recorder_->picture(*this, box, upright.mirrored(dw < 0, dh < 0));
        return;
    }
    // Only the part on the device and inside the clip region is sampled.
    QRect visible = box.intersected(QRect(QPoint(0, 0), deviceSize()));
    if (clip_)
        visible = visible.intersected(*clip_);
    if (visible.isEmpty())
        return;
    const int sw = upright.width(), sh = upright.height();
    const QImage src = upright.convertToFormat(QImage::Format_RGB32);
    QImage part(visible.size(), QImage::Format_RGB32);
    if (part.isNull())
        return;
    const int64_t bw = box.width(), bh = box.height();
    for (int y = 0; y < visible.height(); ++y) {
        int64_t ty = visible.y() + y - box.y();  // row of the box from its top
        if (dh < 0)
            ty = bh - 1 - ty;
        // Source row = box row * image height / box height. For example, with a 200-row box and a
        // 50-row image, row 120 reads source row 30. A flipped axis counts rows from the bottom
        // first.
        const int sy = static_cast<int>(std::clamp<int64_t>(ty * sh / bh, 0, sh - 1));
        const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
        QRgb* out = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < visible.width(); ++x) {
            int64_t tx = visible.x() + x - box.x();
            if (dw < 0)
                tx = bw - 1 - tx;
            out[x] = in[std::clamp<int64_t>(tx * sw / bw, 0, sw - 1)];
        }
    }
    Scope s(*this, false);
    if (!s.ok())
        return;
    s.painter().setCompositionMode(QPainter::CompositionMode_Source);
    s.painter().drawImage(visible.topLeft(), part);
}

// Batches nest through a counter. The outermost one opens a single painter on the image, which
// every Scope reuses instead of opening a painter per call. Contexts on an external painter need
// none.
DC::Batch::Batch(DC& dc) : dc_(dc) {
    if (dc_.batch_++ == 0 && !dc_.external_) {
        QImage* img = dc_.image();
        if (img && !img->isNull())
            dc_.held_ = std::make_unique<QPainter>(img);
    }
}

// Only the outermost Batch ends the held painter, which finishes painting on the image.
DC::Batch::~Batch() {
    if (--dc_.batch_ == 0)
        dc_.held_.reset();
}

// Restores the values in the reverse order of their first change. Each kind is restored once, to
// the value it had before the ScopedSelect first touched it.
ScopedSelect::~ScopedSelect() {
    while (changed_ > 0) {
        switch (order_[--changed_]) {
        case PenKind: dc_.selectPen(pen_); break;
        case BrushKind: dc_.selectBrush(brush_); break;
        case FontKind: dc_.selectFont(font_); break;
        case RopKind: dc_.setROP2(rop_); break;
        case BkModeKind: dc_.setBkMode(bkMode_); break;
        case BkColorKind: dc_.setBkColor(bkColour_); break;
        case TextColorKind: dc_.setTextColor(textColour_); break;
        case TextAlignKind: dc_.setTextAlign(textAlign_); break;
        case Kinds: break;
        }
    }
}

// Records a kind the first time it changes and reports whether this was that first time. order_
// holds each kind at most once, and changed_ counts the entries.
bool ScopedSelect::firstChange(Kind kind) {
    for (int i = 0; i < changed_; ++i)
        if (order_[i] == kind)
            return false;
    order_[changed_++] = kind;
    return true;
}

// Each selector applies its change at once, but keeps the old value only on the first change of
// that kind. So pen(A) followed by pen(B) still restores the pen in place before A.
ScopedSelect& ScopedSelect::pen(const Pen& pen) {
    const Pen old = dc_.selectPen(pen);
    if (firstChange(PenKind))
        pen_ = old;
    return *this;
}

ScopedSelect& ScopedSelect::brush(const Brush& brush) {
    const Brush old = dc_.selectBrush(brush);
    if (firstChange(BrushKind))
        brush_ = old;
    return *this;
}

// The DC stores only the pointer, so the font must stay alive as long as it is selected or held
// here for restoring.
ScopedSelect& ScopedSelect::font(const Font* font) {
    const Font* old = dc_.selectFont(font);
    if (firstChange(FontKind))
        font_ = old;
    return *this;
}

ScopedSelect& ScopedSelect::rop(int32_t rop) {
    const int32_t old = dc_.setROP2(rop);
    if (firstChange(RopKind))
        rop_ = old;
    return *this;
}

ScopedSelect& ScopedSelect::bkMode(int32_t mode) {
    const int32_t old = dc_.setBkMode(mode);
    if (firstChange(BkModeKind))
        bkMode_ = old;
    return *this;
}

ScopedSelect& ScopedSelect::bkColor(COLORREF colour) {
    const COLORREF old = dc_.setBkColor(colour);
    if (firstChange(BkColorKind))
        bkColour_ = old;
    return *this;
}

ScopedSelect& ScopedSelect::textColor(COLORREF colour) {
    const COLORREF old = dc_.setTextColor(colour);
    if (firstChange(TextColorKind))
        textColour_ = old;
    return *this;
}

ScopedSelect& ScopedSelect::textAlign(uint32_t align) {
    const uint32_t old = dc_.setTextAlign(align);
    if (firstChange(TextAlignKind))
        textAlign_ = old;
    return *this;
}

}  // namespace platform
