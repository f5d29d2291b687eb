// The device context: one class over QPainter (antialiasing off) that keeps
// the rules of the other platform's graphics device interface that the
// graphics library relies on:
// - logical coordinates map to device pixels through a window/viewport
//   mapping (the library maps y upward);
// - figures are normalised in device pixels and leave out their right and
//   bottom device edges (Rectangle(0, 0, 10, 10) covers pixels 0 to 9);
// - pens (cosmetic and geometric), brushes (solid, hatched, 8 x 8 pattern,
//   hollow), background mode and colour, text colour and alignment;
// - raster operations (ROP2 codes 1 to 16) on raster devices;
// - a rectangular clip region in device pixels;
// - a flood fill of our own.
// A context draws on an image (window screens, memory bitmaps, refresh and
// memory contexts) or through a painter that its device keeps open (printer
// pages, metafiles); only image contexts can be read.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fonts.h"

class QPainter;
class QPainterPath;
class QBrush;

namespace platform {

class EmfRecorder;

using COLORREF = uint32_t;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

// Pen styles and flags.
enum : int32_t {
    PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5, PS_INSIDEFRAME = 6,
    PS_STYLE_MASK = 0x0F,
    PS_ENDCAP_ROUND = 0x000, PS_ENDCAP_SQUARE = 0x100, PS_ENDCAP_FLAT = 0x200, PS_ENDCAP_MASK = 0xF00,
    PS_JOIN_ROUND = 0x0000, PS_JOIN_BEVEL = 0x1000, PS_JOIN_MITER = 0x2000, PS_JOIN_MASK = 0xF000,
    PS_GEOMETRIC = 0x10000,
};
// Hatch styles.
enum : int32_t { HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4, HS_DIAGCROSS = 5 };
// Background modes.
enum : int32_t { TRANSPARENT = 1, OPAQUE = 2 };
// Raster operations (ROP2).
enum : int32_t { R2_BLACK = 1, R2_NOT = 6, R2_XORPEN = 7, R2_NOP = 11, R2_COPYPEN = 13, R2_WHITE = 16 };
// Text alignment.
enum : uint32_t { TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24 };
// Mapping modes.
enum : int32_t { MM_TEXT = 1, MM_ANISOTROPIC = 8 };
// Flood fill types.
enum : int32_t { FLOODFILLBORDER = 0, FLOODFILLSURFACE = 1 };
// Device capabilities.
enum : int32_t { LOGPIXELSX = 88, LOGPIXELSY = 90 };

// COLORREF (red in the low byte) and Qt's 0xAARRGGBB.
inline uint32_t qrgbOf(COLORREF c) { return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); }
inline COLORREF colorrefOf(uint32_t qrgb) { return ((qrgb >> 16) & 0xFFu) | (qrgb & 0xFF00u) | ((qrgb & 0xFFu) << 16); }

// A pen: CreatePen (cosmetic) or ExtCreatePen (geometric).
struct Pen {
    int32_t style = PS_SOLID;  // for geometric pens the style with cap, join and geometric flags
    int32_t width = 1;
    COLORREF colour = 0;
    static Pen create(int32_t style, int32_t width, COLORREF colour) { return {style, width, colour}; }
    static Pen createExt(int32_t style, int32_t width, COLORREF colour) { return {style | PS_GEOMETRIC, width, colour}; }
    static Pen null() { return {PS_NULL, 0, 0}; }
    bool isNull() const { return (style & PS_STYLE_MASK) == PS_NULL; }
    bool isGeometric() const { return (style & PS_GEOMETRIC) != 0; }
};

// A brush.
struct Brush {
    enum Kind { Null, Solid, Hatch, Pattern };
    Kind kind = Solid;
    COLORREF colour = 0xFFFFFF;
    int32_t hatch = 0;
    QImage pattern;  // 8 x 8 pixels, top row first
    static Brush solid(COLORREF c) { Brush b; b.kind = Solid; b.colour = c; return b; }
    static Brush hatched(int32_t style, COLORREF c) { Brush b; b.kind = Hatch; b.hatch = style; b.colour = c; return b; }
    // An 8 x 8 pattern from 64 pixels of a 32-bit bottom-up bitmap (blue in
    // the low byte): pixels 0 to 7 are the bottom row.
    static Brush dibPattern(const std::vector<uint32_t>& pixels);
    static Brush null() { Brush b; b.kind = Null; return b; }
};

// A device-dependent bitmap of RGB pixels, selected into a memory context.
class Bitmap {
public:
    Bitmap(int32_t width, int32_t height);
    QImage& image() { return image_; }
    const QImage& image() const { return image_; }

private:
    QImage image_;
};

class DC {
public:
    // A memory context (CreateCompatibleDC): it draws on the bitmap selected
    // into it, at first a stock bitmap of one pixel. It copies the device's
    // resolution.
    static std::unique_ptr<DC> createCompatible(const DC* like);
    // A context on an image that the caller keeps alive.
    DC(QImage* target, int32_t dpiX = 96, int32_t dpiY = 96);
    // A context drawing through a painter that the device keeps active.
    DC(QPainter* painter, QSize size, int32_t dpiX, int32_t dpiY);
    // A recording context of a metafile: it draws nothing itself and writes
    // every drawing call into the recorder, which the caller keeps alive.
    DC(EmfRecorder* recorder, QSize size, int32_t dpiX, int32_t dpiY);
    ~DC();
    DC(const DC&) = delete;
    DC& operator=(const DC&) = delete;

    // The image drawn on, or null for painter contexts.
    QImage* image() const;
    bool isRaster() const { return image() != nullptr; }
    QSize deviceSize() const;
    int32_t getDeviceCaps(int32_t index) const;

    // Memory contexts: selects a bitmap, returns the one selected before.
    Bitmap* selectBitmap(Bitmap* bitmap);

    // Mapping of logical to device coordinates.
    int32_t setMapMode(int32_t mode);
    void setWindowOrg(int32_t x, int32_t y);
    void setWindowExt(int32_t w, int32_t h);
    void setViewportOrg(int32_t x, int32_t y);
    void setViewportExt(int32_t w, int32_t h);
    // Shorthand: logical (x, y) lies at device (x, baseRow - y).
    void setYUp(int32_t baseRow);
    QPoint toDevice(int32_t x, int32_t y) const;
    // The whole mapping, to save and put back.
    struct Mapping {
        int32_t mode, winOrgX, winOrgY, winExtX, winExtY, vpOrgX, vpOrgY, vpExtX, vpExtY;
        bool operator==(const Mapping& o) const {
            return mode == o.mode && winOrgX == o.winOrgX && winOrgY == o.winOrgY && winExtX == o.winExtX &&
                   winExtY == o.winExtY && vpOrgX == o.vpOrgX && vpOrgY == o.vpOrgY && vpExtX == o.vpExtX &&
                   vpExtY == o.vpExtY;
        }
    };
    Mapping mapping() const;
    void setMapping(const Mapping& m);
    // True when the mapping turns logical y against device y.
    bool yFlipped() const { return (static_cast<int64_t>(winExtY_) * vpExtY_) < 0; }

    // Attributes; each setter returns the previous value.
    Pen selectPen(const Pen& pen);
    Brush selectBrush(const Brush& brush);
    const Font* selectFont(const Font* font);  // null selects the stock font
    int32_t setROP2(int32_t rop);
    int32_t setBkMode(int32_t mode);
    COLORREF setBkColor(COLORREF colour);
    COLORREF setTextColor(COLORREF colour);
    uint32_t setTextAlign(uint32_t align);
    int32_t getROP2() const { return rop_; }
    int32_t getBkMode() const { return bkMode_; }
    COLORREF getBkColor() const { return bkColour_; }
    COLORREF getTextColor() const { return textColour_; }
    uint32_t getTextAlign() const { return textAlign_; }
    const Pen& currentPen() const { return pen_; }
    const Brush& currentBrush() const { return brush_; }
    const Font& currentFont() const;

    // The clip region: a rectangle in device pixels (SelectClipRgn with a
    // rectangular region, replacing the previous one); none clips nothing.
    void selectClipRect(const std::optional<QRect>& deviceRect);
    const std::optional<QRect>& clipRect() const { return clip_; }

    // Figures, in logical coordinates.
    void moveTo(int32_t x, int32_t y);
    void lineTo(int32_t x, int32_t y);
    QPoint currentPosition() const { return current_; }
    void rectangle(int32_t l, int32_t t, int32_t r, int32_t b);
    void roundRect(int32_t l, int32_t t, int32_t r, int32_t b, int32_t cornerW, int32_t cornerH);
    void ellipse(int32_t l, int32_t t, int32_t r, int32_t b);
    // Elliptic parts: from the radial through (xs, ys) counter-clockwise, as
    // seen on the device, to the radial through (xe, ye).
    void arc(int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe, int32_t ye);
    void chord(int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe, int32_t ye);
    void pie(int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe, int32_t ye);
    void polygon(const std::vector<QPoint>& points);
    void setPixel(int32_t x, int32_t y, COLORREF colour);
    // CLR_INVALID outside the image or the clip region, and on painter contexts.
    COLORREF getPixel(int32_t x, int32_t y) const;
    // Fills with the given brush, without pen, under R2_COPYPEN semantics of FillRect.
    void fillRect(int32_t l, int32_t t, int32_t r, int32_t b, const Brush& brush);
    // Fills the 4-connected area around (x, y): FLOODFILLSURFACE the pixels of
    // colour c, FLOODFILLBORDER those that are not c.
    bool floodFill(int32_t x, int32_t y, COLORREF c, int32_t type);
    void textOut(int32_t x, int32_t y, const std::string& text);
    TextExtent textExtent(const std::string& text) const;
    // Block transfers (SRCCOPY) from a raster context. BitBlt copies the
    // device rectangles without mirroring; StretchBlt mirrors an axis whose
    // device extents differ in sign and scales to the destination.
    bool bitBlt(int32_t x, int32_t y, int32_t w, int32_t h, const DC& src, int32_t sx, int32_t sy);
    bool stretchBlt(int32_t x, int32_t y, int32_t w, int32_t h, const DC& src, int32_t sx, int32_t sy,
                    int32_t sw, int32_t sh);

    // An upright picture (top row first) stretched into the box whose
    // corners are the logical points (l, t) and (r, b): its top-left pixel
    // lands at (l, t); a box whose device corners run the other way mirrors
    // it. Only the part on the device and inside the clip region is made.
    void drawPicture(int32_t l, int32_t t, int32_t r, int32_t b, const QImage& upright);

    // Keeps one painter open on an image context for a run of drawing
    // calls; nothing may read the image while it lives.
    class Batch {
    public:
        explicit Batch(DC& dc);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        DC& dc_;
    };

private:
    class Scope;
    friend class Scope;

    QRect deviceRect(int32_t l, int32_t t, int32_t r, int32_t b) const;
    void drawFigure(const QPainterPath& fillPath, const QPainterPath& strokePath);
    void fillWithBrush(QPainter& p, const QPainterPath& path, const Brush& brush) const;
    QBrush qbrushOf(const Brush& brush) const;
    void ellipsePart(int kind, int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe,
                     int32_t ye);

    QImage* target_ = nullptr;   // image contexts
    EmfRecorder* recorder_ = nullptr;  // recording contexts
    QPainter* external_ = nullptr;  // painter contexts
    QSize externalSize_;
    std::unique_ptr<Bitmap> stockBitmap_;  // memory contexts
    Bitmap* selected_ = nullptr;
    bool memory_ = false;
    int32_t dpiX_ = 96;
    int32_t dpiY_ = 96;

    int32_t mapMode_ = MM_TEXT;
    int32_t winOrgX_ = 0, winOrgY_ = 0, winExtX_ = 1, winExtY_ = 1;
    int32_t vpOrgX_ = 0, vpOrgY_ = 0, vpExtX_ = 1, vpExtY_ = 1;

    Pen pen_;
    Brush brush_;
    const Font* font_ = nullptr;
    int32_t rop_ = R2_COPYPEN;
    int32_t bkMode_ = OPAQUE;
    COLORREF bkColour_ = 0xFFFFFF;
    COLORREF textColour_ = 0;
    uint32_t textAlign_ = TA_LEFT | TA_TOP;
    std::optional<QRect> clip_;
    QPoint current_;

    std::unique_ptr<QPainter> held_;
    int batch_ = 0;
};

// Selects attributes into a context for one scope and puts back each one it
// changed when the scope ends, the last changed first, so that what one
// drawing step selects never leaks into the next. The first change of an
// attribute saves the value before it; later changes only select. A
// recording context records the same select calls as hand-written pairs.
class ScopedSelect {
public:
    explicit ScopedSelect(DC& dc) : dc_(dc) {}
    ~ScopedSelect();
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

    ScopedSelect& pen(const Pen& pen);
    ScopedSelect& brush(const Brush& brush);
    ScopedSelect& font(const Font* font);
    ScopedSelect& rop(int32_t rop);
    ScopedSelect& bkMode(int32_t mode);
    ScopedSelect& bkColor(COLORREF colour);
    ScopedSelect& textColor(COLORREF colour);
    ScopedSelect& textAlign(uint32_t align);

private:
    enum Kind { PenKind, BrushKind, FontKind, RopKind, BkModeKind, BkColorKind, TextColorKind, TextAlignKind, Kinds };
    // True the first time an attribute changes: it is then put back.
    bool firstChange(Kind kind);

    DC& dc_;
    Kind order_[Kinds] = {};
    int changed_ = 0;
    Pen pen_;
    Brush brush_;
    const Font* font_ = nullptr;
    int32_t rop_ = 0, bkMode_ = 0;
    COLORREF bkColour_ = 0, textColour_ = 0;
    uint32_t textAlign_ = 0;
};

}  // namespace platform
