// The metafile player: reads a file, checks every record against the file
// before anything is drawn, and plays the records onto a device context.
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ansi.h"
#include "platform/dc.h"
#include "platform/emf.h"
#include "platform/emfbytes.h"

namespace platform {

using emfbytes::Reader;

namespace {

// A bitmap inside a record, checked: where its header and bits lie in the
// file and how they are laid out.
struct Dib {
    bool present = false;
    std::size_t info = 0, infoSize = 0, bits = 0, bitsSize = 0;  // offsets into the file
    int32_t width = 0, height = 0;  // height > 0: rows bottom-up
    int bitCount = 0;
    uint32_t compression = 0;
    uint32_t colours = 0;      // palette entries
    std::size_t paletteAt = 0;  // offset of the palette (or the bit fields) in the file
};

// One checked record.
struct Op {
    uint32_t type = 0;
    std::array<int32_t, 16> n{};
    std::vector<QPoint> pts;  // int32 values; 16-bit points widened
    std::vector<uint32_t> counts;
    QString text;
    std::vector<uint8_t> face;  // LOGFONTW bytes of a font record
    std::array<float, 6> xf{};
    Dib dib;
};

constexpr std::size_t kMaxSavedStates = 256;
constexpr std::size_t kMaxPathPoints = std::size_t{1} << 20;
constexpr std::size_t kMaxFonts = 8;
constexpr double kCoordinateLimit = double(1 << 28);
constexpr int32_t kMaxPenWidth = 4096;
constexpr int32_t kMaxFontHeight = 4096;

enum : uint32_t { ETO_OPAQUE = 2, ETO_PDY = 0x2000 };
enum : uint32_t { RGN_AND = 1, RGN_COPY = 5 };
enum : uint32_t { PATCOPY = 0x00F00021u, BLACKNESS = 0x00000042u, WHITENESS = 0x00FF0062u };

}  // namespace

struct EmfPicture::Data {
    std::string bytes;
    QRect bounds, frame;
    QString description;
    uint32_t records = 0;
    uint16_t handles = 0;
    QSize devicePixels, deviceMillimetres;
    std::vector<Op> ops;
    // Every record's type in file order, the header and the end record
    // included (comments too, which draw nothing).
    std::vector<uint32_t> types;
};

EmfPicture::EmfPicture() = default;
EmfPicture::~EmfPicture() = default;
EmfPicture::EmfPicture(EmfPicture&&) noexcept = default;
EmfPicture& EmfPicture::operator=(EmfPicture&&) noexcept = default;

QRect EmfPicture::bounds() const { return d_ ? d_->bounds : QRect(); }
QRect EmfPicture::frame() const { return d_ ? d_->frame : QRect(); }
QString EmfPicture::description() const { return d_ ? d_->description : QString(); }
uint32_t EmfPicture::recordCount() const { return d_ ? d_->records : 0; }
uint16_t EmfPicture::handleCount() const { return d_ ? d_->handles : 0; }
QSize EmfPicture::devicePixels() const { return d_ ? d_->devicePixels : QSize(); }
QSize EmfPicture::deviceMillimetres() const { return d_ ? d_->deviceMillimetres : QSize(); }

std::vector<uint32_t> EmfPicture::recordTypes() const {
    return d_ ? d_->types : std::vector<uint32_t>();
}

bool EmfPicture::load(const std::string& path) {
    d_.reset();
    if (!fileExists(path)) {
        error_ = EmfError::missing;
        errorText_ = "file not found";
        return false;
    }
    std::string bytes;
    switch (readFileLimited(path, kMaxEmfFileBytes, bytes)) {
    case LimitedRead::ok:
        break;
    case LimitedRead::tooLarge:
        error_ = EmfError::tooLarge;
        errorText_ = "file too large";
        return false;
    case LimitedRead::cannotOpen:
        error_ = EmfError::unreadable;
        errorText_ = "file cannot be read";
        return false;
    }
    return parse(std::move(bytes));
}

namespace {

// Checks a bitmap given by offsets inside a record that starts at base in
// the file. False: the record is damaged. A well-formed bitmap of a kind
// the player does not draw leaves dib.present false.
bool checkDib(Reader& r, std::size_t base, uint32_t offInfo, uint32_t cbInfo, uint32_t offBits, uint32_t cbBits,
              Dib& dib, int32_t scanLimit = 0) {
    dib = Dib();
    if (cbInfo == 0)
        return true;  // no bitmap
    if (cbInfo < 40 || !r.has(offInfo, cbInfo) || !r.has(offBits, cbBits))
        return false;
    const uint32_t headerSize = r.u32(offInfo);
    const int32_t w = r.i32(offInfo + 4), h = r.i32(offInfo + 8);
    const uint16_t bitCount = r.u16(offInfo + 14);
    const uint32_t compression = r.u32(offInfo + 16);
    const uint32_t used = r.u32(offInfo + 32);
    if (headerSize < 40 || headerSize > cbInfo || w <= 0 || h == 0 || h == INT32_MIN)
        return false;
    int64_t rows = std::abs(static_cast<int64_t>(h));
    if (scanLimit > 0)
        rows = std::min<int64_t>(rows, scanLimit);
    if (static_cast<int64_t>(w) * rows > kMaxEmfBitmapPixels)
        return false;
    const bool known = (compression == 0 && (bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 ||
                                             bitCount == 24 || bitCount == 32)) ||
                       (compression == 3 && (bitCount == 16 || bitCount == 32));
    if (!known)
        return true;  // compressed or unusual pictures are stepped over
    uint64_t entries = bitCount <= 8 ? (used ? used : (1u << bitCount)) : 0;
    if (entries > 256)
        return false;
    const uint64_t paletteBytes = entries * 4;
    if (headerSize + paletteBytes > cbInfo)
        return false;
    // The three colour masks lie at offset 40: after a short header, or
    // inside a longer one.
    if (compression == 3 && cbInfo < 52)
        return false;
    const uint64_t stride = (static_cast<uint64_t>(w) * bitCount + 31) / 32 * 4;
    if (stride * static_cast<uint64_t>(rows) > cbBits)
        return false;
    dib.present = true;
    dib.info = base + offInfo;
    dib.infoSize = cbInfo;
    dib.bits = base + offBits;
    dib.bitsSize = cbBits;
    dib.width = w;
    dib.height = h > 0 ? static_cast<int32_t>(rows) : -static_cast<int32_t>(rows);
    dib.bitCount = bitCount;
    dib.compression = compression;
    dib.colours = static_cast<uint32_t>(entries);
    dib.paletteAt = compression == 3 ? base + offInfo + 40 : base + offInfo + headerSize;
    return true;
}

// The checked bitmap as an upright picture.
QImage decodeDib(const std::string& file, const Dib& dib) {
    const auto* b = reinterpret_cast<const unsigned char*>(file.data());
    const int w = dib.width, h = std::abs(dib.height);
    QImage out(w, h, QImage::Format_RGB32);
    if (out.isNull())
        return out;
    auto u32 = [&](std::size_t at) {
        return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
               static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
    };
    std::vector<QRgb> palette(256, 0xFF000000u);
    for (uint32_t i = 0; i < dib.colours; ++i) {
        const std::size_t at = dib.paletteAt + 4 * i;
        palette[i] = qRgb(b[at + 2], b[at + 1], b[at]);
    }
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (dib.bitCount == 32)
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    if (dib.compression == 3)
        for (int i = 0; i < 3; ++i)
            masks[i] = u32(dib.paletteAt + 4 * i);
    auto channel = [](uint32_t v, uint32_t mask) -> int {
        if (!mask)
            return 0;
        int shift = 0;
        while (!(mask & 1u)) {
            mask >>= 1;
            ++shift;
        }
        const uint32_t c = (v >> shift) & mask;
        return static_cast<int>(mask ? c * 255 / mask : 0);
    };
    const std::size_t stride = (static_cast<std::size_t>(w) * dib.bitCount + 31) / 32 * 4;
    for (int y = 0; y < h; ++y) {
        const int fileRow = dib.height > 0 ? h - 1 - y : y;
        const unsigned char* row = b + dib.bits + static_cast<std::size_t>(fileRow) * stride;
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            switch (dib.bitCount) {
            case 1: line[x] = palette[(row[x / 8] >> (7 - x % 8)) & 1]; break;
            case 4: line[x] = palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 15]; break;
            case 8: line[x] = palette[row[x]]; break;
            case 16: {
                const uint32_t v = static_cast<uint32_t>(row[2 * x] | row[2 * x + 1] << 8);
                line[x] = qRgb(channel(v, masks[0]), channel(v, masks[1]), channel(v, masks[2]));
                break;
            }
            case 24: line[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
            default: {
                const uint32_t v = static_cast<uint32_t>(row[4 * x]) | static_cast<uint32_t>(row[4 * x + 1]) << 8 |
                                   static_cast<uint32_t>(row[4 * x + 2]) << 16 |
                                   static_cast<uint32_t>(row[4 * x + 3]) << 24;
                line[x] = qRgb(channel(v, masks[0]), channel(v, masks[1]), channel(v, masks[2]));
                break;
            }
            }
        }
    }
    return out;
}

// Reads count points (32-bit or 16-bit pairs) from offset; false when they
// do not fit in the record.
bool readPoints(Reader& r, std::size_t offset, uint64_t count, bool small, std::vector<QPoint>& out) {
    const uint64_t each = small ? 4 : 8;
    if (count > r.size() / each || !r.has(offset, static_cast<std::size_t>(count * each)))
        return false;
    out.reserve(static_cast<std::size_t>(count));
    for (uint64_t i = 0; i < count; ++i) {
        const std::size_t at = offset + static_cast<std::size_t>(i * each);
        if (small)
            out.emplace_back(r.i16(at), r.i16(at + 2));
        else
            out.emplace_back(r.i32(at), r.i32(at + 4));
    }
    return true;
}

// Decodes one record of the file at base; false when it is damaged.
bool decode(uint32_t type, Reader& r, std::size_t base, Op& op) {
    op.type = type;
    const std::size_t size = r.size();
    auto need = [&](std::size_t n) { return size >= n; };
    auto ints = [&](std::size_t from, int count) {
        for (int i = 0; i < count; ++i)
            op.n[static_cast<std::size_t>(i)] = r.i32(from + 4 * static_cast<std::size_t>(i));
    };
    switch (type) {
    case emr::POLYBEZIER: case emr::POLYGON: case emr::POLYLINE: case emr::POLYBEZIERTO: case emr::POLYLINETO:
    case emr::POLYBEZIER16: case emr::POLYGON16: case emr::POLYLINE16: case emr::POLYBEZIERTO16:
    case emr::POLYLINETO16: {
        if (!need(28))
            return false;
        const bool small = type >= emr::POLYBEZIER16;
        return readPoints(r, 28, r.u32(24), small, op.pts);
    }
    case emr::POLYPOLYLINE: case emr::POLYPOLYGON: case emr::POLYPOLYLINE16: case emr::POLYPOLYGON16: {
        if (!need(32))
            return false;
        const uint32_t polys = r.u32(24), count = r.u32(28);
        if (polys > size / 4 || !r.has(32, static_cast<std::size_t>(polys) * 4))
            return false;
        uint64_t sum = 0;
        for (uint32_t i = 0; i < polys; ++i) {
            op.counts.push_back(r.u32(32 + 4 * static_cast<std::size_t>(i)));
            sum += op.counts.back();
        }
        if (sum != count)
            return false;
        const bool small = type == emr::POLYPOLYLINE16 || type == emr::POLYPOLYGON16;
        return readPoints(r, 32 + static_cast<std::size_t>(polys) * 4, count, small, op.pts);
    }
    case emr::SETWINDOWEXTEX: case emr::SETWINDOWORGEX: case emr::SETVIEWPORTEXTEX: case emr::SETVIEWPORTORGEX:
    case emr::MOVETOEX: case emr::LINETO:
        if (!need(16))
            return false;
        ints(8, 2);
        return true;
    case emr::SETMAPMODE: case emr::SETBKMODE: case emr::SETPOLYFILLMODE: case emr::SETROP2:
    case emr::SETSTRETCHBLTMODE: case emr::SETTEXTALIGN: case emr::SETTEXTCOLOR: case emr::SETBKCOLOR:
    case emr::RESTOREDC: case emr::SELECTOBJECT: case emr::DELETEOBJECT:
        if (!need(12))
            return false;
        ints(8, 1);
        return true;
    case emr::SETPIXELV:
        if (!need(20))
            return false;
        ints(8, 3);
        return true;
    case emr::EXTFLOODFILL: case emr::RECTANGLE: case emr::ELLIPSE: case emr::INTERSECTCLIPRECT:
    case emr::EXCLUDECLIPRECT: case emr::CREATEBRUSHINDIRECT:
        if (!need(24))
            return false;
        ints(8, 4);
        return true;
    case emr::ROUNDRECT:
        if (!need(32))
            return false;
        ints(8, 6);
        return true;
    case emr::ARC: case emr::CHORD: case emr::PIE:
        if (!need(40))
            return false;
        ints(8, 8);
        return true;
    case emr::CREATEPEN:
        if (!need(28))
            return false;
        ints(8, 5);
        return true;
    case emr::EXTCREATEPEN: {
        if (!need(52))
            return false;
        ints(8, 11);  // ihPen, offBmi, cbBmi, offBits, cbBits, style, width, brush style, colour, hatch, entries
        const uint32_t entries = static_cast<uint32_t>(op.n[10]);
        return entries <= (size - 52) / 4;
    }
    case emr::CREATEDIBPATTERNBRUSHPT:
        if (!need(32))
            return false;
        ints(8, 6);
        return checkDib(r, base, r.u32(16), r.u32(20), r.u32(24), r.u32(28), op.dib);
    case emr::EXTCREATEFONTINDIRECTW:
        if (!need(12 + 92))
            return false;
        ints(8, 1);
        op.face.assign(r.at(12), r.at(12) + 92);
        return true;
    case emr::SETWORLDTRANSFORM: case emr::MODIFYWORLDTRANSFORM:
        if (!need(type == emr::SETWORLDTRANSFORM ? 32 : 36))
            return false;
        for (int i = 0; i < 6; ++i)
            op.xf[static_cast<std::size_t>(i)] = r.f32(8 + 4 * static_cast<std::size_t>(i));
        if (type == emr::MODIFYWORLDTRANSFORM)
            op.n[0] = r.i32(32);
        return true;
    case emr::EXTTEXTOUTA: case emr::EXTTEXTOUTW: {
        if (!need(76))
            return false;
        const uint32_t chars = r.u32(44), offString = r.u32(48), options = r.u32(52), offDx = r.u32(72);
        // Reference point, options, then the rectangle of the opaque background.
        op.n[0] = r.i32(36), op.n[1] = r.i32(40), op.n[2] = static_cast<int32_t>(options);
        op.n[4] = r.i32(56), op.n[5] = r.i32(60), op.n[6] = r.i32(64), op.n[7] = r.i32(68);
        const std::size_t unit = type == emr::EXTTEXTOUTW ? 2 : 1;
        if (chars > size || !r.has(offString, chars * unit))
            return false;
        if (offDx != 0 && !r.has(offDx, static_cast<std::size_t>(chars) * ((options & ETO_PDY) ? 8 : 4)))
            return false;
        if (unit == 2) {
            std::u16string s;
            for (uint32_t i = 0; i < chars; ++i)
                s.push_back(static_cast<char16_t>(r.u16(offString + 2 * i)));
            op.text = QString::fromStdU16String(s);
        } else {
            op.text = toQString(std::string(reinterpret_cast<const char*>(r.at(offString)), chars));
        }
        return true;
    }
    case emr::BITBLT: case emr::STRETCHBLT: {
        if (!need(type == emr::BITBLT ? 100 : 108))
            return false;
        ints(24, 5);  // xDest, yDest, cxDest, cyDest, rop
        op.n[5] = r.i32(44), op.n[6] = r.i32(48);  // xSrc, ySrc
        if (type == emr::STRETCHBLT)
            op.n[7] = r.i32(100), op.n[8] = r.i32(104);
        return checkDib(r, base, r.u32(84), r.u32(88), r.u32(92), r.u32(96), op.dib);
    }
    case emr::STRETCHDIBITS:
        if (!need(80))
            return false;
        ints(24, 6);  // xDest, yDest, xSrc, ySrc, cxSrc, cySrc
        op.n[6] = r.i32(68), op.n[7] = r.i32(72), op.n[8] = r.i32(76);  // rop, cxDest, cyDest
        return checkDib(r, base, r.u32(48), r.u32(52), r.u32(56), r.u32(60), op.dib);
    case emr::SETDIBITSTODEVICE:
        if (!need(76))
            return false;
        ints(24, 6);  // xDest, yDest, xSrc, ySrc, cxSrc, cySrc
        return checkDib(r, base, r.u32(48), r.u32(52), r.u32(56), r.u32(60), op.dib, r.i32(72));
    case emr::EXTSELECTCLIPRGN: {
        if (!need(16))
            return false;
        const uint32_t cb = r.u32(8);
        op.n[0] = static_cast<int32_t>(r.u32(12));
        if (!r.has(16, cb))
            return false;
        if (cb == 0)
            return true;
        if (cb < 32)
            return false;
        const uint32_t count = r.u32(24);
        if (count > (cb - 32) / 16)
            return false;
        for (uint32_t i = 0; i < count; ++i) {
            const std::size_t at = 48 + 16 * static_cast<std::size_t>(i);
            op.pts.emplace_back(r.i32(at), r.i32(at + 4));
            op.pts.emplace_back(r.i32(at + 8), r.i32(at + 12));
        }
        return true;
    }
    default:
        return true;  // stepped over
    }
}

}  // namespace

bool EmfPicture::parse(std::string bytes) {
    d_.reset();
    error_ = EmfError::damaged;
    auto fail = [&](const char* why) {
        errorText_ = why;
        return false;
    };
    auto data = std::make_unique<Data>();
    data->bytes = std::move(bytes);
    const auto* base = reinterpret_cast<const unsigned char*>(data->bytes.data());
    std::size_t end = data->bytes.size();
    if (end < 88)
        return fail("too short for a metafile header");
    Reader head(base, end);
    const uint32_t headSize = head.u32(4);
    if (head.u32(0) != emr::HEADER || head.u32(40) != kEmfSignature)
        return fail("not an enhanced metafile");
    if (headSize < 88 || headSize % 4 || headSize > end)
        return fail("bad header size");
    const uint32_t nBytes = head.u32(48);
    if (nBytes < headSize || nBytes > end)
        return fail("file shorter than its header says");
    end = nBytes;
    data->bounds = QRect(QPoint(head.i32(8), head.i32(12)), QPoint(head.i32(16), head.i32(20)));
    data->frame = QRect(QPoint(head.i32(24), head.i32(28)), QPoint(head.i32(32), head.i32(36)));
    data->records = head.u32(52);
    data->handles = head.u16(56);
    const uint32_t descChars = head.u32(60), descAt = head.u32(64);
    data->devicePixels = QSize(head.i32(72), head.i32(76));
    data->deviceMillimetres = QSize(head.i32(80), head.i32(84));
    if (descChars != 0) {
        Reader h(base, headSize);
        if (descChars > headSize / 2 || !h.has(descAt, static_cast<std::size_t>(descChars) * 2))
            return fail("description outside the header");
        std::u16string s;
        for (uint32_t i = 0; i < descChars; ++i)
            s.push_back(static_cast<char16_t>(h.u16(descAt + 2 * i)));
        data->description = QString::fromStdU16String(s);
    }

    std::size_t at = headSize;
    bool ended = false;
    data->types.push_back(emr::HEADER);
    while (at < end) {
        if (end - at < 8)
            return fail("record cut off");
        Reader top(base + at, end - at);
        const uint32_t type = top.u32(0), size = top.u32(4);
        if (size < 8 || size % 4 || size > end - at)
            return fail("bad record size");
        data->types.push_back(type);
        if (type == emr::EOF_) {
            ended = true;
            break;
        }
        Reader r(base + at, size);
        Op op;
        if (!decode(type, r, at, op) || !r.ok())
            return fail("damaged record");
        if (type != emr::HEADER && type != emr::GDICOMMENT)
            data->ops.push_back(std::move(op));
        at += size;
    }
    if (!ended)
        return fail("no end record");
    error_ = EmfError::none;
    errorText_.clear();
    d_ = std::move(data);
    return true;
}

// ------------------------------------------------------------------ playing

namespace {

struct XForm {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    QPointF map(QPointF p) const { return {p.x() * m11 + p.y() * m21 + dx, p.x() * m12 + p.y() * m22 + dy}; }
    XForm then(const XForm& b) const {  // this first, then b
        XForm r;
        r.m11 = m11 * b.m11 + m12 * b.m21;
        r.m12 = m11 * b.m12 + m12 * b.m22;
        r.m21 = m21 * b.m11 + m22 * b.m21;
        r.m22 = m21 * b.m12 + m22 * b.m22;
        r.dx = dx * b.m11 + dy * b.m21 + b.dx;
        r.dy = dx * b.m12 + dy * b.m22 + b.dy;
        return r;
    }
};

struct Object {
    enum Kind { None, ThePen, TheBrush, TheFont } kind = None;
    Pen pen;
    Brush brush;
    FontSpec font;
};

struct GState {
    int32_t mapMode = MM_TEXT;
    double wox = 0, woy = 0, wex = 1, wey = 1, vox = 0, voy = 0, vex = 1, vey = 1;
    XForm world;
    Pen pen = Pen::create(PS_SOLID, 0, 0);
    Brush brush = Brush::solid(0xFFFFFF);
    FontSpec font;
    int32_t rop = R2_COPYPEN;
    int32_t bkMode = OPAQUE;
    COLORREF bkColour = 0xFFFFFF, textColour = 0;
    uint32_t textAlign = 0;
    std::optional<QRect> clip;  // device pixels of the target
    QPointF position;           // logical
};

class Player {
public:
    Player(const EmfPicture::Data& d, DC& dc, const QRect& box) : d_(d), dc_(dc), box_(box) {
        objects_.resize(d.handles);
        // The frame in pixels of the reference device, stretched over the box.
        double fl = 0, ft = 0, fr = 0, fb = 0;
        const QSize px = d.devicePixels, mm = d.deviceMillimetres;
        if (px.width() > 0 && px.height() > 0 && mm.width() > 0 && mm.height() > 0) {
            pxPerMmX_ = double(px.width()) / mm.width();
            pxPerMmY_ = double(px.height()) / mm.height();
            fl = d.frame.left() * pxPerMmX_ / 100.0;
            ft = d.frame.top() * pxPerMmY_ / 100.0;
            fr = (d.frame.right()) * pxPerMmX_ / 100.0;
            fb = (d.frame.bottom()) * pxPerMmY_ / 100.0;
        }
        if (!(fr - fl > 0) || !(fb - ft > 0) || !std::isfinite(fr - fl) || !std::isfinite(fb - ft)) {
            fl = d.bounds.left();
            ft = d.bounds.top();
            fr = d.bounds.right() + 1.0;
            fb = d.bounds.bottom() + 1.0;
        }
        if (!(fr - fl > 0))
            fr = fl + 1;
        if (!(fb - ft > 0))
            fb = ft + 1;
        toBox_.m11 = box.width() / (fr - fl);
        toBox_.m22 = box.height() / (fb - ft);
        toBox_.dx = box.left() - fl * toBox_.m11;
        toBox_.dy = box.top() - ft * toBox_.m22;
        start_.clip = dc.clipRect();
        s_.clip = start_.clip;
    }

    void run() {
        for (const Op& op : d_.ops)
            step(op);
    }

private:
    // Page (mapping mode) transform of the current state.
    XForm page() const {
        XForm t;
        double sx = 1, sy = 1;
        switch (s_.mapMode) {
        case 2: sx = pxPerMmX_ * 0.1, sy = -pxPerMmY_ * 0.1; break;
        case 3: sx = pxPerMmX_ * 0.01, sy = -pxPerMmY_ * 0.01; break;
        case 4: sx = pxPerMmX_ * 0.254, sy = -pxPerMmY_ * 0.254; break;
        case 5: sx = pxPerMmX_ * 0.0254, sy = -pxPerMmY_ * 0.0254; break;
        case 6: sx = pxPerMmX_ * 25.4 / 1440, sy = -pxPerMmY_ * 25.4 / 1440; break;
        case 7:
        case 8:
            sx = s_.vex / s_.wex;
            sy = s_.vey / s_.wey;
            if (s_.mapMode == 7) {
                const double m = std::min(std::abs(sx), std::abs(sy));
                sx = sx < 0 ? -m : m;
                sy = sy < 0 ? -m : m;
            }
            break;
        default: break;
        }
        t.m11 = sx;
        t.m22 = sy;
        t.dx = s_.vox - s_.wox * sx;
        t.dy = s_.voy - s_.woy * sy;
        return t;
    }
    XForm total() const { return s_.world.then(page()).then(toBox_); }
    // Device (reference) pixels to the box.
    QPoint fromDevice(QPointF p) const { return clampPoint(toBox_.map(p)); }
    static int32_t clampCoord(double v) {
        if (!std::isfinite(v))
            return 0;
        return static_cast<int32_t>(std::lround(std::clamp(v, -kCoordinateLimit, kCoordinateLimit)));
    }
    static QPoint clampPoint(QPointF p) { return {clampCoord(p.x()), clampCoord(p.y()) }; }
    QPoint map(QPointF p) const { return clampPoint(total().map(p)); }
    double scaleX() const {
        const XForm t = total();
        return std::hypot(t.m11, t.m12);
    }
    double scaleY() const {
        const XForm t = total();
        return std::hypot(t.m21, t.m22);
    }

    void apply(bool withPen, bool withBrush) {
        Pen pen = withPen ? s_.pen : Pen::null();
        if (!pen.isNull()) {
            const double w = pen.width * (pen.isGeometric() ? scaleX() : 1.0);
            pen.width = static_cast<int32_t>(std::clamp<double>(std::isfinite(w) ? std::lround(w) : 1, 1, kMaxPenWidth));
        }
        dc_.selectPen(pen);
        dc_.selectBrush(withBrush ? s_.brush : Brush::null());
        dc_.setROP2(s_.rop);
        dc_.setBkMode(s_.bkMode);
        dc_.setBkColor(s_.bkColour);
        dc_.setTextColor(s_.textColour);
        dc_.setTextAlign(s_.textAlign & ~1u);
        dc_.selectClipRect(s_.clip);
    }

    QRect deviceBoxOf(int32_t l, int32_t t, int32_t r, int32_t b) const {
        const QPoint a = dc_.toDevice(l, t), c = dc_.toDevice(r, b);
        return QRect(QPoint(std::min(a.x(), c.x()), std::min(a.y(), c.y())),
                     QPoint(std::max(a.x(), c.x()) - 1, std::max(a.y(), c.y()) - 1));
    }
    void setClip(std::optional<QRect> rect) {
        if (rect && start_.clip)
            rect = rect->intersected(*start_.clip);
        if (!rect)
            rect = start_.clip;
        s_.clip = rect;
    }

    void polyline(const std::vector<QPoint>& pts) {
        if (pts.size() < 2)
            return;
        apply(true, false);
        dc_.moveTo(pts[0].x(), pts[0].y());
        for (std::size_t i = 1; i < pts.size(); ++i)
            dc_.lineTo(pts[i].x(), pts[i].y());
    }
    void polygon(const std::vector<QPoint>& pts, bool pen = true, bool brush = true) {
        if (pts.size() < 2)
            return;
        apply(pen, brush);
        dc_.polygon(pts);
    }
    template <class P>
    std::vector<QPoint> mapped(const std::vector<P>& pts, std::size_t from, std::size_t count) const {
        std::vector<QPoint> out;
        const XForm t = total();
        out.reserve(count);
        for (std::size_t i = from; i < from + count && i < pts.size(); ++i)
            out.push_back(clampPoint(t.map(QPointF(pts[i]))));
        return out;
    }
    // A cubic Bezier run (start, then three points per segment) as points.
    static std::vector<QPointF> flatten(QPointF start, const std::vector<QPoint>& pts, std::size_t from) {
        std::vector<QPointF> out{start};
        QPointF p0 = start;
        for (std::size_t i = from; i + 2 < pts.size() && out.size() < kMaxPathPoints; i += 3) {
            const QPointF p1(pts[i]), p2(pts[i + 1]), p3(pts[i + 2]);
            for (int k = 1; k <= 8; ++k) {
                const double t = k / 8.0, u = 1 - t;
                out.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
            }
            p0 = p3;
        }
        return out;
    }

    // Path building: figures in logical units while a path is open.
    void pathAdd(const std::vector<QPoint>& pts, bool newFigure) {
        pathAdd(std::vector<QPointF>(pts.begin(), pts.end()), newFigure);
    }
    void pathAdd(const std::vector<QPointF>& pts, bool newFigure) {
        if (newFigure || path_.empty())
            path_.push_back({});
        for (const QPointF& p : pts) {
            if (pathPoints_ >= kMaxPathPoints)
                return;
            path_.back().second.push_back(p);
            ++pathPoints_;
        }
    }
    void pathDraw(bool fill, bool stroke) {
        for (const auto& figure : path_) {
            const std::vector<QPoint> pts = mapped(figure.second, 0, figure.second.size());
            if (fill)
                polygon(pts, false, true);
            if (stroke) {
                std::vector<QPoint> line = pts;
                if (figure.first && !line.empty())
                    line.push_back(line.front());
                polyline(line);
            }
        }
        path_.clear();
        pathPoints_ = 0;
    }

    const Font* font() {
        FontSpec f = s_.font;
        const double h = f.height * scaleY(), w = f.width * scaleX();
        f.height = static_cast<int32_t>(std::clamp<double>(std::isfinite(h) ? std::lround(h) : 0, -kMaxFontHeight, kMaxFontHeight));
        f.width = static_cast<int32_t>(std::clamp<double>(std::isfinite(w) ? std::lround(w) : 0, 0, kMaxFontHeight));
        // The escapement as seen; a context that turns y up turns it back.
        const XForm t = total();
        const bool flipped = (t.m11 * t.m22 - t.m12 * t.m21) < 0;
        if (flipped != dc_.yFlipped()) {
            f.escapement = -f.escapement;
            f.orientation = -f.orientation;
        }
        for (const auto& font : fonts_) {
            const FontSpec& k = font->logFont();
            if (k.height == f.height && k.width == f.width && k.escapement == f.escapement &&
                k.orientation == f.orientation && k.weight == f.weight && k.italic == f.italic &&
                k.underline == f.underline && k.strikeOut == f.strikeOut && k.face == f.face &&
                k.hasFace == f.hasFace && k.pitchAndFamily == f.pitchAndFamily && k.charSet == f.charSet &&
                k.quality == f.quality)
                return font.get();
        }
        // A few fonts are kept; none stays selected between texts.
        if (fonts_.size() >= kMaxFonts)
            fonts_.erase(fonts_.begin());
        fonts_.push_back(std::make_unique<Font>(f));
        return fonts_.back().get();
    }

    // The part (sx, sy, sw, sh) of a bitmap stretched into the destination;
    // sy counts from the bottom row for bottom-up bitmaps when asked.
    void picture(const Dib& dib, QPointF dest, QSizeF destSize, int64_t sx, int64_t sy, int64_t sw, int64_t sh,
                 bool srcFromBottom) {
        if (!dib.present || sw <= 0 || sh <= 0)
            return;
        const QImage img = decodeDib(d_.bytes, dib);
        if (img.isNull())
            return;
        if (srcFromBottom && dib.height > 0)
            sy = img.height() - sy - sh;
        const int64_t x0 = std::max<int64_t>(sx, 0), y0 = std::max<int64_t>(sy, 0);
        const int64_t x1 = std::min<int64_t>(sx + sw, img.width()), y1 = std::min<int64_t>(sy + sh, img.height());
        if (x0 >= x1 || y0 >= y1)
            return;
        const QRect src(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                        static_cast<int>(y1 - y0));
        const QPoint a = map(dest), b = map(dest + QPointF(destSize.width(), destSize.height()));
        apply(false, false);
        dc_.drawPicture(a.x(), a.y(), b.x(), b.y(), img.copy(src));
    }

    void select(uint32_t index) {
        if (index & 0x80000000u) {
            switch (index & 0x7FFFFFFFu) {
            case 0: s_.brush = Brush::solid(0xFFFFFF); break;
            case 1: s_.brush = Brush::solid(0xC0C0C0); break;
            case 2: s_.brush = Brush::solid(0x808080); break;
            case 3: s_.brush = Brush::solid(0x404040); break;
            case 4: s_.brush = Brush::solid(0); break;
            case 5: s_.brush = Brush::null(); break;
            case 6: s_.pen = Pen::create(PS_SOLID, 0, 0xFFFFFF); break;
            case 7: s_.pen = Pen::create(PS_SOLID, 0, 0); break;
            case 8: s_.pen = Pen::null(); break;
            case 10: case 11: case 12: case 13: case 14: case 16: case 17: s_.font = FontSpec(); break;
            default: break;
            }
            return;
        }
        if (index == 0 || index >= objects_.size())
            return;
        const Object& o = objects_[index];
        if (o.kind == Object::ThePen)
            s_.pen = o.pen;
        else if (o.kind == Object::TheBrush)
            s_.brush = o.brush;
        else if (o.kind == Object::TheFont)
            s_.font = o.font;
    }
    Object* slot(int32_t index) {
        if (index <= 0 || static_cast<std::size_t>(index) >= objects_.size())
            return nullptr;
        return &objects_[static_cast<std::size_t>(index)];
    }

    void step(const Op& op) {
        const auto& n = op.n;
        switch (op.type) {
        case emr::SETMAPMODE:
            if (n[0] >= 1 && n[0] <= 8)
                s_.mapMode = n[0];
            break;
        case emr::SETWINDOWORGEX: s_.wox = n[0], s_.woy = n[1]; break;
        case emr::SETVIEWPORTORGEX: s_.vox = n[0], s_.voy = n[1]; break;
        case emr::SETWINDOWEXTEX:
            if (n[0] != 0 && n[1] != 0 && (s_.mapMode == 7 || s_.mapMode == 8))
                s_.wex = n[0], s_.wey = n[1];
            break;
        case emr::SETVIEWPORTEXTEX:
            if (n[0] != 0 && n[1] != 0 && (s_.mapMode == 7 || s_.mapMode == 8))
                s_.vex = n[0], s_.vey = n[1];
            break;
        case emr::SETWORLDTRANSFORM:
        case emr::MODIFYWORLDTRANSFORM: {
            XForm x{op.xf[0], op.xf[1], op.xf[2], op.xf[3], op.xf[4], op.xf[5]};
            if (!std::isfinite(x.m11 + x.m12 + x.m21 + x.m22 + x.dx + x.dy))
                break;
            if (op.type == emr::SETWORLDTRANSFORM || n[0] == 4)
                s_.world = x;
            else if (n[0] == 1)
                s_.world = XForm();
            else if (n[0] == 2)
                s_.world = x.then(s_.world);
            else if (n[0] == 3)
                s_.world = s_.world.then(x);
            break;
        }
        case emr::SETBKMODE: s_.bkMode = n[0] == TRANSPARENT ? TRANSPARENT : OPAQUE; break;
        case emr::SETBKCOLOR: s_.bkColour = static_cast<COLORREF>(n[0]) & 0xFFFFFF; break;
        case emr::SETTEXTCOLOR: s_.textColour = static_cast<COLORREF>(n[0]) & 0xFFFFFF; break;
        case emr::SETTEXTALIGN: s_.textAlign = static_cast<uint32_t>(n[0]); break;
        case emr::SETROP2:
            if (n[0] >= 1 && n[0] <= 16)
                s_.rop = n[0];
            break;
        case emr::SAVEDC:
            if (saved_.size() < kMaxSavedStates)
                saved_.push_back(s_);
            break;
        case emr::RESTOREDC: {
            const int64_t k = n[0] < 0 ? -static_cast<int64_t>(n[0]) : 0;
            if (k > 0 && static_cast<std::size_t>(k) <= saved_.size()) {
                s_ = saved_[saved_.size() - static_cast<std::size_t>(k)];
                saved_.resize(saved_.size() - static_cast<std::size_t>(k));
            }
            break;
        }
        case emr::CREATEPEN:
            if (Object* o = slot(n[0])) {
                o->kind = Object::ThePen;
                o->pen = Pen::create(n[1] & PS_STYLE_MASK, n[2], static_cast<COLORREF>(n[4]) & 0xFFFFFF);
            }
            break;
        case emr::EXTCREATEPEN:
            if (Object* o = slot(n[0])) {
                o->kind = Object::ThePen;
                o->pen.style = n[5] & (PS_STYLE_MASK | PS_ENDCAP_MASK | PS_JOIN_MASK | PS_GEOMETRIC);
                o->pen.width = n[6];
                o->pen.colour = static_cast<COLORREF>(n[8]) & 0xFFFFFF;
                if (n[7] == 1)  // a hollow brush: no line
                    o->pen = Pen::null();
            }
            break;
        case emr::CREATEBRUSHINDIRECT:
            if (Object* o = slot(n[0])) {
                o->kind = Object::TheBrush;
                const COLORREF c = static_cast<COLORREF>(n[2]) & 0xFFFFFF;
                o->brush = n[1] == 1 ? Brush::null() : n[1] == 2 ? Brush::hatched(std::clamp(n[3], 0, 5), c)
                                                                 : Brush::solid(c);
            }
            break;
        case emr::CREATEDIBPATTERNBRUSHPT:
            if (Object* o = slot(n[0])) {
                o->kind = Object::TheBrush;
                const QImage img = op.dib.present ? decodeDib(d_.bytes, op.dib) : QImage();
                if (img.isNull()) {
                    o->brush = Brush::solid(0x808080);
                } else {
                    o->brush.kind = Brush::Pattern;
                    o->brush.pattern = img.copy(0, 0, std::min(img.width(), 64), std::min(img.height(), 64));
                }
            }
            break;
        case emr::EXTCREATEFONTINDIRECTW:
            if (Object* o = slot(n[0])) {
                Reader r(op.face.data(), op.face.size());
                FontSpec f;
                f.height = r.i32(0);
                f.width = r.i32(4);
                f.escapement = r.i32(8);
                f.orientation = r.i32(12);
                f.weight = r.i32(16);
                f.italic = op.face[20] != 0;
                f.underline = op.face[21] != 0;
                f.strikeOut = op.face[22] != 0;
                f.charSet = op.face[23];
                f.quality = op.face[26];
                f.pitchAndFamily = op.face[27];
                std::u16string face;
                for (std::size_t i = 0; i < 32; ++i) {
                    const char16_t c = static_cast<char16_t>(r.u16(28 + 2 * i));
                    if (!c)
                        break;
                    face.push_back(c);
                }
                f.hasFace = !face.empty();
                f.face = fromQString(QString::fromStdU16String(face));
                o->kind = Object::TheFont;
                o->font = f;
            }
            break;
        case emr::SELECTOBJECT: select(static_cast<uint32_t>(n[0])); break;
        case emr::DELETEOBJECT:
            if (Object* o = slot(n[0]))
                *o = Object();
            break;
        case emr::MOVETOEX:
            s_.position = QPointF(n[0], n[1]);
            if (inPath_)
                pathAdd({s_.position}, true);
            break;
        case emr::LINETO: {
            const QPointF to(n[0], n[1]);
            if (inPath_) {
                pathAdd({to}, false);
            } else {
                apply(true, false);
                const QPoint a = map(s_.position), b = map(to);
                dc_.moveTo(a.x(), a.y());
                dc_.lineTo(b.x(), b.y());
            }
            s_.position = to;
            break;
        }
        case emr::POLYLINE: case emr::POLYLINE16:
            if (inPath_)
                pathAdd(op.pts, true);
            else
                polyline(mapped(op.pts, 0, op.pts.size()));
            break;
        case emr::POLYLINETO: case emr::POLYLINETO16: {
            if (op.pts.empty())
                break;
            if (inPath_) {
                pathAdd(op.pts, false);
            } else {
                std::vector<QPointF> run{s_.position};
                run.insert(run.end(), op.pts.begin(), op.pts.end());
                polyline(mapped(run, 0, run.size()));
            }
            s_.position = op.pts.back();
            break;
        }
        case emr::POLYBEZIER: case emr::POLYBEZIER16:
            if (op.pts.empty())
                break;
            if (inPath_)
                pathAdd(flatten(op.pts[0], op.pts, 1), true);
            else {
                const auto f = flatten(op.pts[0], op.pts, 1);
                polyline(mapped(f, 0, f.size()));
            }
            break;
        case emr::POLYBEZIERTO: case emr::POLYBEZIERTO16: {
            if (op.pts.empty())
                break;
            const auto f = flatten(s_.position, op.pts, 0);
            if (inPath_)
                pathAdd(std::vector<QPointF>(f.begin() + 1, f.end()), false);
            else
                polyline(mapped(f, 0, f.size()));
            if (op.pts.size() >= 3)
                s_.position = op.pts[op.pts.size() / 3 * 3 - 1];
            break;
        }
        case emr::POLYGON: case emr::POLYGON16:
            if (inPath_) {
                pathAdd(op.pts, true);
                if (!path_.empty())
                    path_.back().first = true;
            } else {
                polygon(mapped(op.pts, 0, op.pts.size()));
            }
            break;
        case emr::POLYPOLYLINE: case emr::POLYPOLYGON: case emr::POLYPOLYLINE16: case emr::POLYPOLYGON16: {
            const bool closed = op.type == emr::POLYPOLYGON || op.type == emr::POLYPOLYGON16;
            std::size_t from = 0;
            for (uint32_t c : op.counts) {
                if (closed)
                    polygon(mapped(op.pts, from, c));
                else
                    polyline(mapped(op.pts, from, c));
                from += c;
            }
            break;
        }
        case emr::RECTANGLE: case emr::ELLIPSE: case emr::ROUNDRECT: {
            const QPoint a = map(QPointF(n[0], n[1])), b = map(QPointF(n[2], n[3]));
            if (inPath_) {
                pathAdd({QPointF(n[0], n[1]), QPointF(n[2], n[1]), QPointF(n[2], n[3]), QPointF(n[0], n[3])}, true);
                path_.back().first = true;
                break;
            }
            apply(true, true);
            if (op.type == emr::RECTANGLE)
                dc_.rectangle(a.x(), a.y(), b.x(), b.y());
            else if (op.type == emr::ELLIPSE)
                dc_.ellipse(a.x(), a.y(), b.x(), b.y());
            else
                dc_.roundRect(a.x(), a.y(), b.x(), b.y(), clampCoord(n[4] * scaleX()), clampCoord(n[5] * scaleY()));
            break;
        }
        case emr::ARC: case emr::CHORD: case emr::PIE: {
            const QPoint a = map(QPointF(n[0], n[1])), b = map(QPointF(n[2], n[3]));
            const QPoint s = map(QPointF(n[4], n[5])), e = map(QPointF(n[6], n[7]));
            // A mapping that mirrors one axis turns the direction round.
            const XForm t = total();
            const bool mirrored = ((t.m11 * t.m22 - t.m12 * t.m21) < 0) != dc_.yFlipped();
            const QPoint from = mirrored ? e : s, to = mirrored ? s : e;
            apply(true, op.type != emr::ARC);
            if (op.type == emr::ARC)
                dc_.arc(a.x(), a.y(), b.x(), b.y(), from.x(), from.y(), to.x(), to.y());
            else if (op.type == emr::CHORD)
                dc_.chord(a.x(), a.y(), b.x(), b.y(), from.x(), from.y(), to.x(), to.y());
            else
                dc_.pie(a.x(), a.y(), b.x(), b.y(), from.x(), from.y(), to.x(), to.y());
            break;
        }
        case emr::SETPIXELV: {
            const QPoint p = map(QPointF(n[0], n[1]));
            apply(false, false);
            dc_.setPixel(p.x(), p.y(), static_cast<COLORREF>(n[2]) & 0xFFFFFF);
            break;
        }
        case emr::EXTFLOODFILL: {
            const QPoint p = map(QPointF(n[0], n[1]));
            apply(false, true);
            dc_.floodFill(p.x(), p.y(), static_cast<COLORREF>(n[2]) & 0xFFFFFF,
                          n[3] == FLOODFILLSURFACE ? FLOODFILLSURFACE : FLOODFILLBORDER);
            break;
        }
        case emr::BEGINPATH:
            inPath_ = true;
            path_.clear();
            pathPoints_ = 0;
            break;
        case emr::ENDPATH: inPath_ = false; break;
        case emr::CLOSEFIGURE:
            if (!path_.empty())
                path_.back().first = true;
            break;
        case emr::FILLPATH: pathDraw(true, false); break;
        case emr::STROKEPATH: pathDraw(false, true); break;
        case emr::STROKEANDFILLPATH: pathDraw(true, true); break;
        case emr::EXTTEXTOUTA: case emr::EXTTEXTOUTW: {
            const QPoint p = map(QPointF(n[0], n[1]));
            apply(false, false);
            if ((static_cast<uint32_t>(n[2]) & ETO_OPAQUE) && n[6] > n[4] && n[7] > n[5]) {
                const QPoint a = map(QPointF(n[4], n[5])), b = map(QPointF(n[6], n[7]));
                dc_.fillRect(a.x(), a.y(), b.x(), b.y(), Brush::solid(s_.bkColour));
            }
            const Font* f = font();
            const Font* old = dc_.selectFont(f);
            dc_.textOut(p.x(), p.y(), fromQString(op.text));
            dc_.selectFont(old);
            break;
        }
        case emr::BITBLT: case emr::STRETCHBLT: {
            const QPointF dest(n[0], n[1]);
            const QSizeF size(n[2], n[3]);
            const uint32_t rop = static_cast<uint32_t>(n[4]);
            if (!op.dib.present) {
                const QPoint a = map(dest), b = map(dest + QPointF(size.width(), size.height()));
                if (rop == PATCOPY || rop == BLACKNESS || rop == WHITENESS) {
                    apply(false, false);
                    const Brush brush = rop == PATCOPY ? s_.brush
                                        : rop == BLACKNESS ? Brush::solid(0) : Brush::solid(0xFFFFFF);
                    dc_.fillRect(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()),
                                 std::max(a.y(), b.y()), brush);
                }
                break;
            }
            const int32_t sw = op.type == emr::STRETCHBLT ? n[7] : n[2];
            const int32_t sh = op.type == emr::STRETCHBLT ? n[8] : n[3];
            picture(op.dib, dest, size, n[5], n[6], sw, sh, false);
            break;
        }
        case emr::STRETCHDIBITS:
            picture(op.dib, QPointF(n[0], n[1]), QSizeF(n[7], n[8]), n[2], n[3], n[4], n[5], true);
            break;
        case emr::SETDIBITSTODEVICE:
            picture(op.dib, QPointF(n[0], n[1]), QSizeF(n[4], n[5]), n[2], n[3], n[4], n[5], true);
            break;
        case emr::EXTSELECTCLIPRGN: {
            const uint32_t mode = static_cast<uint32_t>(n[0]);
            if (op.pts.empty()) {
                if (mode == RGN_COPY)
                    setClip(std::nullopt);
                break;
            }
            QRectF region;
            for (std::size_t i = 0; i + 1 < op.pts.size(); i += 2)
                region = region.united(QRectF(op.pts[i], op.pts[i + 1]).normalized());
            const QPoint a = fromDevice(region.topLeft()), b = fromDevice(region.bottomRight());
            const QRect device = deviceBoxOf(a.x(), a.y(), b.x(), b.y());
            if (mode == RGN_COPY)
                setClip(device);
            else if (mode == RGN_AND)
                setClip(s_.clip ? s_.clip->intersected(device) : device);
            break;
        }
        case emr::INTERSECTCLIPRECT: {
            const QPoint a = map(QPointF(n[0], n[1])), b = map(QPointF(n[2], n[3]));
            const QRect device = deviceBoxOf(a.x(), a.y(), b.x(), b.y());
            setClip(s_.clip ? s_.clip->intersected(device) : device);
            break;
        }
        default:
            break;
        }
    }

    const EmfPicture::Data& d_;
    DC& dc_;
    QRect box_;
    XForm toBox_;
    double pxPerMmX_ = 96 / 25.4, pxPerMmY_ = 96 / 25.4;
    GState s_, start_;
    std::vector<GState> saved_;
    std::vector<Object> objects_;
    std::vector<std::unique_ptr<Font>> fonts_;
    bool inPath_ = false;
    std::vector<std::pair<bool, std::vector<QPointF>>> path_;  // closed, points
    std::size_t pathPoints_ = 0;
};

}  // namespace

void EmfPicture::play(DC& dc, const QRect& box) const {
    if (!d_)
        return;
    const Pen pen = dc.currentPen();
    const Brush brush = dc.currentBrush();
    const int32_t rop = dc.getROP2(), bkMode = dc.getBkMode();
    const COLORREF bk = dc.getBkColor(), text = dc.getTextColor();
    const uint32_t align = dc.getTextAlign();
    const std::optional<QRect> clip = dc.clipRect();
    const QPoint position = dc.currentPosition();
    const Font* font = dc.selectFont(nullptr);
    dc.selectFont(font);
    {
        Player player(*d_, dc, box);
        player.run();
    }
    dc.selectFont(font);
    dc.selectPen(pen);
    dc.selectBrush(brush);
    dc.setROP2(rop);
    dc.setBkMode(bkMode);
    dc.setBkColor(bk);
    dc.setTextColor(text);
    dc.setTextAlign(align);
    dc.selectClipRect(clip);
    dc.moveTo(position.x(), position.y());
}

}  // namespace platform
