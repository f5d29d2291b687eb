// The metafile writer: records what a recording device context draws.
#include "platform/emf.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "platform/ansi.h"
#include "platform/dc.h"
#include "platform/emfbytes.h"

namespace platform {

using emfbytes::Rec;

namespace {

constexpr uint32_t kStockNullBrush = 0x80000005u;
constexpr uint32_t kStockNullPen = 0x80000008u;
constexpr uint32_t kRgnCopy = 5;
constexpr uint32_t kSrcCopy = 0x00CC0020u;
constexpr std::size_t kFlushAt = 1 << 16;

// The description as UTF-16 characters, with its three NULs.
std::u16string descriptionOf(const EmfHeaderInfo& h) {
    // The result is the application text, a NUL, the title text and two NULs. For example,
    // application "App" and title "Pic" give 3 + 1 + 3 + 2 = 9 UTF-16 characters; with both empty
    // the result is still three NULs.
    std::u16string s = toQString(h.application).toStdU16String();
    s.push_back(u'\0');
    s += toQString(h.title).toStdU16String();
    s.push_back(u'\0');
    s.push_back(u'\0');
    return s;
}

// QRect::right() and bottom() are left + width - 1 and top + height - 1, so a 10-pixel-wide box at
// 0 is written as 0..9.
Rec& rect(Rec& r, const QRect& box) {
    // Inclusive right and bottom, as the header and bounds fields count.
    return r.i32(box.left()).i32(box.top()).i32(box.right()).i32(box.bottom());
}

// Writes the four values exactly as given; the caller decides whether right and bottom are
// inclusive or exclusive.
Rec& box(Rec& r, int32_t l, int32_t t, int32_t rr, int32_t b) { return r.i32(l).i32(t).i32(rr).i32(b); }

// The box of two device points, normalised (exclusive edges as GDI takes them).
QRect deviceBoxOf(QPoint a, QPoint c) {
    // Because the box is built from two corners, right() and bottom() are the larger coordinates
    // themselves. For example, (10,5) and (2,8) give left 2, top 5, right 10, bottom 8.
    return QRect(QPoint(std::min(a.x(), c.x()), std::min(a.y(), c.y())),
                 QPoint(std::max(a.x(), c.x()), std::max(a.y(), c.y())));
}

// The pixels of a line from a to b: GDI leaves out its last pixel, which
// moves the end one step back along the line's major axis (both axes on a
// diagonal).
QRect linePixels(QPoint a, QPoint b) {
    // Example: a=(0,0), b=(10,3) has dx dominant, so e=(9,3) and the box is 0..9 by 0..3. The
    // diagonal (0,0)->(4,-4) steps both axes to (3,-3). A zero-length line keeps e at b.
    const int dx = b.x() - a.x(), dy = b.y() - a.y();
    QPoint e = b;
    if (dx != 0 && std::abs(dx) >= std::abs(dy))
        e.rx() -= dx > 0 ? 1 : -1;
    if (dy != 0 && std::abs(dy) >= std::abs(dx))
        e.ry() -= dy > 0 ? 1 : -1;
    return deviceBoxOf(a, e);
}

// The pixels a figure of that box covers: GDI leaves out its right and
// bottom edge, and one more pixel each way when the figure has no outline
// (pen). The header's bounds count the pixels drawn, both edges inclusive;
// without that the frame taken from the bounds is too large and every
// player stretches the picture by it.
QRect figurePixels(const QRect& box, bool outlined = true) {
    // Example: for a box from 0 to 10, an outlined figure covers 0..9 and one without a pen covers
    // 0..8. The max keeps a box only one or two pixels wide from turning inside out.
    const int cut = outlined ? 1 : 2;
    return QRect(box.topLeft(),
                 QPoint(std::max(box.left(), box.right() - cut), std::max(box.top(), box.bottom() - cut)));
}

bool samePen(const Pen& a, const Pen& b) {
    // Two null pens count as equal whatever their other fields hold, so switching between null
    // pens writes no records.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.style == b.style && a.width == b.width && a.colour == b.colour;
}

bool sameBrush(const Brush& a, const Brush& b) {
    // Only the fields that the brush's kind uses are compared; for example, a solid brush's hatch
    // value never causes a new brush.
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case Brush::Null: return true;
    case Brush::Solid: return a.colour == b.colour;
    case Brush::Hatch: return a.colour == b.colour && a.hatch == b.hatch;
    case Brush::Pattern: return a.pattern == b.pattern;
    }
    return false;
}

// Device pixels per logical unit along y (the font's height is logical).
double yScaleOf(const DC& dc) {
    // Measuring over 1000 logical units keeps a fractional scale despite integer device points:
    // 1000 units mapping to 1500 pixels gives 1.5. A collapsed mapping falls back to 1, so sizes
    // never scale to 0.
    const QPoint a = dc.toDevice(0, 0), b = dc.toDevice(1000, 1000);
    const double s = std::abs(b.y() - a.y()) / 1000.0;
    return s > 0 ? s : 1.0;
}
// The same measurement as yScaleOf, taken along x.
double xScaleOf(const DC& dc) {
    const QPoint a = dc.toDevice(0, 0), b = dc.toDevice(1000, 1000);
    const double s = std::abs(b.x() - a.x()) / 1000.0;
    return s > 0 ? s : 1.0;
}

// The LogFontPanose of a font in device units: a LOGFONTW (92 bytes) and
// its zeroed full name, style and classification (320 bytes in all).
std::string logFontBytes(const DC& dc, const Font& font) {
    // The height and width are scaled to device pixels, and escapement and orientation are negated
    // when the context's y axis is flipped. This makes the bytes describe the font as the file's
    // device sees it.
    const FontSpec& f = font.logFont();
    const bool flip = dc.yFlipped();
    // The record is built with type 0, and the first 8 bytes that done() puts before the fields
    // are cut off. What remains is the bare payload, which sync() both compares with State::font
    // and appends to the create-font record.
    Rec r(0);
    r.i32(static_cast<int32_t>(std::lround(f.height * yScaleOf(dc))))
        .i32(static_cast<int32_t>(std::lround(f.width * xScaleOf(dc))))
        .i32(flip ? -f.escapement : f.escapement)
        .i32(flip ? -f.orientation : f.orientation)
        .i32(f.weight)
        .u8(f.italic ? 1 : 0)
        .u8(f.underline ? 1 : 0)
        .u8(f.strikeOut ? 1 : 0)
        .u8(static_cast<uint8_t>(f.charSet))
        .u8(static_cast<uint8_t>(f.outPrecision))
        .u8(static_cast<uint8_t>(f.clipPrecision))
        .u8(static_cast<uint8_t>(f.quality))
        .u8(static_cast<uint8_t>(f.pitchAndFamily));
    // The face is cut or NUL-padded to 31 characters and a NUL added, so the field is always 32
    // characters and terminated. A font without a face gets an all-NUL field.
    std::u16string face = f.hasFace ? toQString(f.face).toStdU16String() : std::u16string();
    face.resize(31);
    face.push_back(u'\0');
    for (char16_t c : face)
        r.u16(static_cast<uint16_t>(c));
    // The fields so far take 92 bytes: 28 bytes of numbers and flags plus 64 bytes of face. The
    // zeros bring the payload to 320 bytes.
    r.zeros(320 - 92);
    return r.done().substr(8);
}

}  // namespace

// Each optional stays empty until it is first recorded, so the first drawing call always writes a
// pen, brush or font. The numeric fields start at fixed values, so a DC already matching them
// writes no record for them.
struct EmfRecorder::State {
    std::optional<Pen> pen;
    uint32_t penHandle = 0;
    std::optional<Brush> brush;
    uint32_t brushHandle = 0;
    std::optional<std::string> font;
    uint32_t fontHandle = 0;
    int32_t rop = R2_COPYPEN;
    int32_t bkMode = OPAQUE;
    COLORREF bkColour = 0xFFFFFF;
    COLORREF textColour = 0;
    uint32_t textAlign = 0;
    std::optional<QRect> clip;
    std::optional<QPoint> position;  // device
};

std::unique_ptr<EmfRecorder> EmfRecorder::create(const std::string& path, const EmfHeaderInfo& header) {
    const FileHandle h = createFile(path);
    if (h == invalidFile)
        return nullptr;
    std::unique_ptr<EmfRecorder> rec(new EmfRecorder());
    rec->file_ = h;
    rec->path_ = path;
    rec->header_ = header;
    rec->state_ = std::make_unique<State>();
    // A place holder of the header's final length; close() writes it again.
    rec->put(rec->headerRecord());
    // Flushing at once makes a failing first write show up here, where the file is closed and
    // erased and null is returned, rather than at close().
    rec->flush();
    if (rec->failed_) {
        closeFile(h);
        eraseFile(path);
        return nullptr;
    }
    return rec;
}

// close() on a recorder that is already closed returns false without writing, so an explicit
// close() followed by destruction writes nothing twice.
EmfRecorder::~EmfRecorder() { close(); }

std::string EmfRecorder::headerRecord() const {
    const std::u16string desc = descriptionOf(header_);
    // With nothing drawn, the bounds are the empty box (0,0)-(-1,-1), written with right and
    // bottom -1. The frame then stays all zero unless header_.frame is set.
    const QRect bounds = bounds_.value_or(QRect(QPoint(0, 0), QPoint(-1, -1)));
    int32_t fl = 0, ft = 0, fr = 0, fb = 0;
    if (header_.frame) {
        fl = header_.frame->x();
        ft = header_.frame->y();
        fr = header_.frame->x() + header_.frame->width();
        fb = header_.frame->y() + header_.frame->height();
    } else if (bounds_ && header_.devicePixelsX > 0 && header_.devicePixelsY > 0) {
        // From the drawing's bounds: pixels of the reference device in
        // hundredths of a millimetre.
        auto hx = [&](int64_t px) {
            return static_cast<int32_t>(px * header_.deviceMillimetresX * 100 / header_.devicePixelsX);
        };
        auto hy = [&](int64_t px) {
            return static_cast<int32_t>(px * header_.deviceMillimetresY * 100 / header_.devicePixelsY);
        };
        fl = hx(bounds.left());
        ft = hy(bounds.top());
        // The right and bottom bounds are inclusive pixels, and the frame measures to the far edge
        // of the last pixel, hence the + 1.
        fr = hx(int64_t{bounds.right()} + 1);
        fb = hy(int64_t{bounds.bottom()} + 1);
    }
    Rec r(emr::HEADER);
    rect(r, bounds);
    box(r, fl, ft, fr, fb);
    // At close(), bytes_ and records_ include both the header and the end record, since both went
    // through put().
    r.u32(kEmfSignature).u32(0x10000u).u32(static_cast<uint32_t>(bytes_)).u32(records_);
    // This counts every handle slot, index 0 included, clamped to 16 bits.
    r.u16(static_cast<uint16_t>(std::min<std::size_t>(handles_.size(), 0xFFFF))).u16(0);
    r.u32(static_cast<uint32_t>(desc.size())).u32(desc.empty() ? 0 : 108).u32(0);
    r.i32(header_.devicePixelsX).i32(header_.devicePixelsY);
    r.i32(header_.deviceMillimetresX).i32(header_.deviceMillimetresY);
    r.u32(0).u32(0).u32(0);
    // The reference device's size in micrometres: millimetres * 1000.
    r.i32(header_.deviceMillimetresX * 1000).i32(header_.deviceMillimetresY * 1000);
    for (char16_t c : desc)
        r.u16(static_cast<uint16_t>(c));
    return r.done();
}

void EmfRecorder::put(const std::string& record) {
    // After close(), records are dropped without being counted.
    if (!isOpen())
        return;
    pending_ += record;
    bytes_ += record.size();
    ++records_;
    if (pending_.size() >= kFlushAt)
        flush();
}

void EmfRecorder::flush() {
    if (!isOpen() || pending_.empty())
        return;
    // After a failed write, later chunks are not written but are still cleared, so memory does not
    // grow; the failure is reported by close().
    if (!failed_ && writeFile(file_, pending_.data(), pending_.size()) != static_cast<int64_t>(pending_.size()))
        failed_ = true;
    pending_.clear();
}

bool EmfRecorder::close() {
    if (!isOpen())
        return false;
    // The end record goes through put() before the last flush, so the header written next counts
    // it in bytes_ and records_.
    put(Rec(emr::EOF_).u32(0).u32(16).u32(20).done());
    flush();
    if (!failed_) {
        const std::string head = headerRecord();
        // The header is rewritten at offset 0 only if every earlier write succeeded.
        if (seekFile(file_, 0, 0) != 0 ||
            writeFile(file_, head.data(), head.size()) != static_cast<int64_t>(head.size()))
            failed_ = true;
    }
    if (!closeFile(file_))
        failed_ = true;
    // Resetting file_ makes isOpen() false, which turns every later recording call and close()
    // into a no-op.
    file_ = invalidFile;
    if (failed_)
        eraseFile(path_);
    return !failed_;
}

uint32_t EmfRecorder::newHandle() {
    // The lowest free index is reused, starting at 1 because index 0 is the file itself. For
    // example, with slots [true, true, false, true] the result is 2. This keeps the handle count
    // written in the header small.
    for (std::size_t i = 1; i < handles_.size(); ++i)
        if (!handles_[i]) {
            handles_[i] = true;
            return static_cast<uint32_t>(i);
        }
    handles_.push_back(true);
    return static_cast<uint32_t>(handles_.size() - 1);
}

void EmfRecorder::freeHandle(uint32_t index) {
    // Index 0 and indexes never handed out are ignored, so the zero handle of a null pen or brush
    // writes no DELETEOBJECT.
    if (index == 0 || index >= handles_.size())
        return;
    put(Rec(emr::DELETEOBJECT).u32(index).done());
    handles_[index] = false;
}

void EmfRecorder::addBounds(const DC& dc, const QRect& deviceBox) {
    // Only what lands on the drawing area (and inside the clip region) is
    // part of the picture: a figure that spills over an edge must not widen
    // the frame that players stretch over their box.
    QRect b = deviceBox.normalized();
    if (!dc.deviceSize().isEmpty())
        b &= QRect(QPoint(0, 0), dc.deviceSize());
    if (dc.clipRect())
        b &= *dc.clipRect();
    if (b.isEmpty())
        return;
    bounds_ = bounds_ ? bounds_->united(b) : b;
}

void EmfRecorder::syncPen(const Pen& pen) {
    State& s = *state_;
    if (s.pen && samePen(*s.pen, pen))
        return;
    // The order is: create the new object, select it, then delete the old one. The old object is
    // therefore never deleted while it is selected, and the new handle is taken before the old
    // slot is freed, so the two never share an index.
    const uint32_t old = s.penHandle;
    uint32_t selected = kStockNullPen;
    s.penHandle = 0;
    if (!pen.isNull()) {
        selected = s.penHandle = newHandle();
        // Geometric pens get an EXTCREATEPEN record and other pens a CREATEPEN record. In both,
        // the colour is masked to its low 24 bits.
        if (pen.isGeometric()) {
            put(Rec(emr::EXTCREATEPEN).u32(selected).u32(52).u32(0).u32(52).u32(0)
                    .u32(static_cast<uint32_t>(pen.style)).u32(static_cast<uint32_t>(pen.width))
                    .u32(0).u32(pen.colour & 0xFFFFFF).u32(0).u32(0).done());
        } else {
            put(Rec(emr::CREATEPEN).u32(selected).u32(static_cast<uint32_t>(pen.style))
                    .i32(pen.width).i32(0).u32(pen.colour & 0xFFFFFF).done());
        }
    }
    put(Rec(emr::SELECTOBJECT).u32(selected).done());
    if (old)
        freeHandle(old);
    s.pen = pen;
}

void EmfRecorder::syncBrush(const Brush& brush) {
    State& s = *state_;
    if (s.brush && sameBrush(*s.brush, brush))
        return;
    const uint32_t old = s.brushHandle;
    uint32_t selected = kStockNullBrush;
    s.brushHandle = 0;
    if (brush.kind != Brush::Null) {
        selected = s.brushHandle = newHandle();
        if (brush.kind == Brush::Pattern) {
            std::string info, bits;
            // dib24() splits the pattern into its info block and its pixel bits; the record
            // carries both after the fields that give their offsets and sizes.
            emfbytes::dib24(brush.pattern, info, bits);
            put(Rec(emr::CREATEDIBPATTERNBRUSHPT).u32(selected).u32(0).u32(32)
                    .u32(static_cast<uint32_t>(info.size())).u32(static_cast<uint32_t>(32 + info.size()))
                    .u32(static_cast<uint32_t>(bits.size())).bytes(info).bytes(bits).done());
        } else {
            const bool hatch = brush.kind == Brush::Hatch;
            put(Rec(emr::CREATEBRUSHINDIRECT).u32(selected).u32(hatch ? 2 : 0).u32(brush.colour & 0xFFFFFF)
                    .u32(hatch ? static_cast<uint32_t>(brush.hatch) : 0).done());
        }
    }
    put(Rec(emr::SELECTOBJECT).u32(selected).done());
    if (old)
        freeHandle(old);
    s.brush = brush;
}

void EmfRecorder::syncClip(const DC& dc) {
    State& s = *state_;
    const std::optional<QRect>& clip = dc.clipRect();
    // std::optional compares equal when both are empty or both hold the same rectangle, so an
    // unchanged clip writes nothing.
    if (clip == s.clip)
        return;
    if (!clip) {
        // A region of size 0 selected with the copy mode removes the clip.
        put(Rec(emr::EXTSELECTCLIPRGN).u32(0).u32(kRgnCopy).done());
    } else {
        // The clip is one rectangle whose right and bottom are exclusive (left + width). It is
        // written twice: once as the region's bounds and once as its only rectangle.
        Rec r(emr::EXTSELECTCLIPRGN);
        r.u32(48).u32(kRgnCopy).u32(32).u32(1).u32(1).u32(16);
        box(r, clip->left(), clip->top(), clip->left() + clip->width(), clip->top() + clip->height());
        box(r, clip->left(), clip->top(), clip->left() + clip->width(), clip->top() + clip->height());
        put(r.done());
    }
    s.clip = clip;
}

void EmfRecorder::sync(const DC& dc, bool pen, bool brush, bool font, bool text) {
    if (!isOpen())
        return;
    State& s = *state_;
    // Clip, raster operation and background are always synced; pen, brush, text state and font
    // only when the caller draws with them. For example, setPixel() writes no pen records.
    syncClip(dc);
    if (dc.getROP2() != s.rop) {
        put(Rec(emr::SETROP2).u32(static_cast<uint32_t>(dc.getROP2())).done());
        s.rop = dc.getROP2();
    }
    if (dc.getBkMode() != s.bkMode) {
        put(Rec(emr::SETBKMODE).u32(static_cast<uint32_t>(dc.getBkMode())).done());
        s.bkMode = dc.getBkMode();
    }
    if (dc.getBkColor() != s.bkColour) {
        put(Rec(emr::SETBKCOLOR).u32(dc.getBkColor()).done());
        s.bkColour = dc.getBkColor();
    }
    if (pen)
        syncPen(dc.currentPen());
    if (brush)
        syncBrush(dc.currentBrush());
    if (text) {
        if (dc.getTextColor() != s.textColour) {
            put(Rec(emr::SETTEXTCOLOR).u32(dc.getTextColor()).done());
            s.textColour = dc.getTextColor();
        }
        if (dc.getTextAlign() != s.textAlign) {
            put(Rec(emr::SETTEXTALIGN).u32(dc.getTextAlign()).done());
            s.textAlign = dc.getTextAlign();
        }
    }
    if (font) {
        // The font's bytes are rebuilt on every call and compared with the last recorded ones. The
        // same font under a different mapping scale therefore gives different bytes and a new font
        // object.
        std::string lf = logFontBytes(dc, dc.currentFont());
        if (s.font != lf) {
            const uint32_t old = s.fontHandle;
            // The new handle is taken before the old one is freed, so the new font never reuses
            // the index of the font still selected.
            s.fontHandle = newHandle();
            put(Rec(emr::EXTCREATEFONTINDIRECTW).u32(s.fontHandle).bytes(lf).done());
            put(Rec(emr::SELECTOBJECT).u32(s.fontHandle).done());
            if (old)
                freeHandle(old);
            s.font = std::move(lf);
        }
    }
}

void EmfRecorder::lineTo(const DC& dc, QPoint from, QPoint to) {
    if (!isOpen())
        return;
    sync(dc, true, false, false, false);
    const QPoint a = dc.toDevice(from.x(), from.y()), b = dc.toDevice(to.x(), to.y());
    // MOVETOEX is written only when the current position is not already at the start, so a chain
    // of joined lines writes one LINETO each.
    if (state_->position != a)
        put(Rec(emr::MOVETOEX).i32(a.x()).i32(a.y()).done());
    put(Rec(emr::LINETO).i32(b.x()).i32(b.y()).done());
    state_->position = b;
    addBounds(dc, linePixels(a, b));
}

void EmfRecorder::figure(const DC& dc, uint32_t type, int32_t l, int32_t t, int32_t r, int32_t b) {
    if (!isOpen())
        return;
    sync(dc, true, true, false, false);
    // deviceBoxOf() orders the corners, so a flipped y axis still gives top above bottom.
    const QRect d = deviceBoxOf(dc.toDevice(l, t), dc.toDevice(r, b));
    Rec rec(type);
    box(rec, d.left(), d.top(), d.right(), d.bottom());
    put(rec.done());
    addBounds(dc, figurePixels(d, !dc.currentPen().isNull()));
}

void EmfRecorder::roundRect(const DC& dc, int32_t l, int32_t t, int32_t r, int32_t b, int32_t cw, int32_t ch) {
    if (!isOpen())
        return;
    sync(dc, true, true, false, false);
    const QRect d = deviceBoxOf(dc.toDevice(l, t), dc.toDevice(r, b));
    // Corner sizes are taken as absolute values and scaled to device pixels separately on each
    // axis.
    const int32_t dcw = static_cast<int32_t>(std::lround(std::abs(cw) * xScaleOf(dc)));
    const int32_t dch = static_cast<int32_t>(std::lround(std::abs(ch) * yScaleOf(dc)));
    Rec rec(emr::ROUNDRECT);
    box(rec, d.left(), d.top(), d.right(), d.bottom()).i32(dcw).i32(dch);
    put(rec.done());
    addBounds(dc, figurePixels(d, !dc.currentPen().isNull()));
}

void EmfRecorder::ellipsePart(const DC& dc, uint32_t type, int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs,
                              int32_t ys, int32_t xe, int32_t ye) {
    if (!isOpen())
        return;
    // An arc is only outlined, so the brush is not synced for it.
    sync(dc, true, type != emr::ARC, false, false);
    const QRect d = deviceBoxOf(dc.toDevice(l, t), dc.toDevice(r, b));
    const QPoint s = dc.toDevice(xs, ys), e = dc.toDevice(xe, ye);
    Rec rec(type);
    box(rec, d.left(), d.top(), d.right(), d.bottom()).i32(s.x()).i32(s.y()).i32(e.x()).i32(e.y());
    put(rec.done());
    addBounds(dc, figurePixels(d, !dc.currentPen().isNull()));
}

void EmfRecorder::polygon(const DC& dc, const std::vector<QPoint>& points) {
    if (!isOpen() || points.empty())
        return;
    sync(dc, true, true, false, false);
    std::vector<QPoint> d;
    d.reserve(points.size());
    // The box starts null, and the first point sets it. The polygon record and addBounds() both
    // get these inclusive bounds of the device points.
    QRect bounds;
    for (const QPoint& p : points) {
        d.push_back(dc.toDevice(p.x(), p.y()));
        bounds = bounds.isNull() ? QRect(d.back(), d.back()) : bounds.united(QRect(d.back(), d.back()));
    }
    Rec rec(emr::POLYGON);
    rect(rec, bounds).u32(static_cast<uint32_t>(d.size()));
    for (const QPoint& p : d)
        rec.i32(p.x()).i32(p.y());
    put(rec.done());
    addBounds(dc, bounds);
}

void EmfRecorder::setPixel(const DC& dc, int32_t x, int32_t y, uint32_t colour) {
    if (!isOpen())
        return;
    sync(dc, false, false, false, false);
    const QPoint p = dc.toDevice(x, y);
    put(Rec(emr::SETPIXELV).i32(p.x()).i32(p.y()).u32(colour & 0xFFFFFF).done());
    addBounds(dc, QRect(p, p));
}

void EmfRecorder::fillRect(const DC& dc, int32_t l, int32_t t, int32_t r, int32_t b, const Brush& brush) {
    if (!isOpen())
        return;
    sync(dc, false, false, false, false);
    // A rectangle without outline fills all but its right and bottom edge:
    // one more pixel each way covers the whole box.
    syncPen(Pen::null());
    syncBrush(brush);
    const QRect d = deviceBoxOf(dc.toDevice(l, t), dc.toDevice(r, b));
    Rec rec(emr::RECTANGLE);
    box(rec, d.left(), d.top(), d.right() + 1, d.bottom() + 1);
    put(rec.done());
    addBounds(dc, figurePixels(d));
}

void EmfRecorder::floodFill(const DC& dc, int32_t x, int32_t y, uint32_t colour, int32_t type) {
    if (!isOpen())
        return;
    // Only the brush is synced, since it is the brush that fills.
    sync(dc, false, true, false, false);
    const QPoint p = dc.toDevice(x, y);
    put(Rec(emr::EXTFLOODFILL).i32(p.x()).i32(p.y()).u32(colour & 0xFFFFFF).u32(static_cast<uint32_t>(type)).done());
    addBounds(dc, QRect(p, p));
}

void EmfRecorder::textOut(const DC& dc, int32_t x, int32_t y, const std::string& text) {
    if (!isOpen() || text.empty())
        return;
    sync(dc, false, false, true, true);
    const QPoint p = dc.toDevice(x, y);
    const QString qs = toQString(text);
    const Font& font = dc.currentFont();
    const QFontMetricsF fm(font.qfont());
    // Advances are summed in double, and each dx is the step between rounded totals, so rounding
    // errors never build up. Example: advances of 6.4 give totals 6, 13, 19 and dx 6, 7, 6, which
    // add up to the rounded width.
    const double xs = (font.xScale() > 0 ? font.xScale() : 1.0);
    std::vector<int32_t> dx;
    double total = 0;
    int32_t placed = 0;
    for (QChar c : qs) {
        total += fm.horizontalAdvance(c) * xs;
        const int32_t at = static_cast<int32_t>(std::lround(total));
        dx.push_back(at - placed);
        placed = at;
    }
    const uint32_t n = static_cast<uint32_t>(qs.size());
    // The UTF-16 string is padded to a multiple of 4 bytes: 3 characters take 6 bytes, rounded up
    // to 8, matching rec.pad() below.
    const uint32_t stringBytes = (n * 2 + 3) / 4 * 4;
    // The text box is at least 1 by 1 pixel: its width is the placed advance and its height the
    // font's rounded height.
    const QRect bounds(p, QSize(std::max(placed, 1), std::max(1, static_cast<int>(std::lround(fm.height())))));
    Rec rec(emr::EXTTEXTOUTW);
    rect(rec, bounds).u32(1).f32(0).f32(0);
    rec.i32(p.x()).i32(p.y()).u32(n).u32(76).u32(0);
    // The array of character advances starts right after the padded string, so its offset adds
    // stringBytes.
    box(rec, 0, 0, -1, -1).u32(76 + stringBytes);
    for (QChar c : qs)
        rec.u16(c.unicode());
    rec.pad();
    for (int32_t v : dx)
        rec.i32(v);
    put(rec.done());
    addBounds(dc, bounds);
}

void EmfRecorder::picture(const DC& dc, const QRect& deviceBox, const QImage& upright) {
    // A null image or an empty destination box writes nothing.
    if (!isOpen() || upright.isNull() || deviceBox.isEmpty())
        return;
    sync(dc, false, false, false, false);
    std::string info, bits;
    emfbytes::dib24(upright, info, bits);
    Rec rec(emr::STRETCHDIBITS);
    // The source is the whole image; the destination width and height stretch it over deviceBox.
    rect(rec, deviceBox).i32(deviceBox.x()).i32(deviceBox.y()).i32(0).i32(0).i32(upright.width())
        .i32(upright.height()).u32(80).u32(40).u32(120).u32(static_cast<uint32_t>(bits.size())).u32(0)
        .u32(kSrcCopy).i32(deviceBox.width()).i32(deviceBox.height());
    rec.bytes(info).bytes(bits);
    put(rec.done());
    // The whole destination box counts toward the bounds, trimmed by addBounds() to the device
    // area and clip.
    addBounds(dc, deviceBox);
}

}  // namespace platform
