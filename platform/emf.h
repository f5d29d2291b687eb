// Enhanced metafiles (.emf), written and played by our own code in the
// record format that the format's published description fixes: a header
// record, the drawing records, an end-of-file record; every number
// little-endian, every record a multiple of 4 bytes long.
//
// Writing: a device context made with a recorder (DC's recording
// constructor) draws nothing itself; every drawing call is written as
// records in device pixels of the reference device (mapping mode MM_TEXT),
// preceded by the records that bring the pen, brush, font, colours, raster
// operation, text alignment and clip region of the file up to the
// context's. The file is created when the recorder is made and is complete
// once it is closed.
//
// Playing: the file is read whole (at most kMaxEmfFileBytes) and checked
// record by record before anything is drawn: every record's size, every
// count, offset and bitmap size is checked against the record it lies in.
// A file that fails any check draws nothing and its error is reported.
// Records the player does not know are stepped over. The picture's frame
// is stretched onto the destination box.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fileio.h"
#include "platform/fonts.h"

namespace platform {

class DC;
struct Pen;
struct Brush;

// Record types (the ones written, and the ones the player draws).
namespace emr {
enum : uint32_t {
    HEADER = 1, POLYBEZIER = 2, POLYGON = 3, POLYLINE = 4, POLYBEZIERTO = 5, POLYLINETO = 6, POLYPOLYLINE = 7,
    POLYPOLYGON = 8, SETWINDOWEXTEX = 9, SETWINDOWORGEX = 10, SETVIEWPORTEXTEX = 11, SETVIEWPORTORGEX = 12,
    EOF_ = 14, SETPIXELV = 15, SETMAPMODE = 17, SETBKMODE = 18, SETPOLYFILLMODE = 19, SETROP2 = 20,
    SETSTRETCHBLTMODE = 21, SETTEXTALIGN = 22, SETTEXTCOLOR = 24, SETBKCOLOR = 25, MOVETOEX = 27,
    EXCLUDECLIPRECT = 29, INTERSECTCLIPRECT = 30, SAVEDC = 33, RESTOREDC = 34, SETWORLDTRANSFORM = 35,
    MODIFYWORLDTRANSFORM = 36, SELECTOBJECT = 37, CREATEPEN = 38, CREATEBRUSHINDIRECT = 39, DELETEOBJECT = 40,
    ELLIPSE = 42, RECTANGLE = 43, ROUNDRECT = 44, ARC = 45, CHORD = 46, PIE = 47, EXTFLOODFILL = 53, LINETO = 54,
    BEGINPATH = 59, ENDPATH = 60, CLOSEFIGURE = 61, FILLPATH = 62, STROKEANDFILLPATH = 63, STROKEPATH = 64,
    GDICOMMENT = 70, EXTSELECTCLIPRGN = 75, BITBLT = 76, STRETCHBLT = 77, SETDIBITSTODEVICE = 80,
    STRETCHDIBITS = 81, EXTCREATEFONTINDIRECTW = 82, EXTTEXTOUTA = 83, EXTTEXTOUTW = 84, POLYBEZIER16 = 85,
    POLYGON16 = 86, POLYLINE16 = 87, POLYBEZIERTO16 = 88, POLYLINETO16 = 89, POLYPOLYLINE16 = 90,
    POLYPOLYGON16 = 91, CREATEDIBPATTERNBRUSHPT = 94, EXTCREATEPEN = 95,
};
}  // namespace emr

// The " EMF" signature of the header record.
constexpr uint32_t kEmfSignature = 0x464D4520u;
// Files from outside larger than this are not read.
constexpr std::size_t kMaxEmfFileBytes = std::size_t{64} << 20;
// Bitmaps inside a file with more pixels than this are refused.
constexpr int64_t kMaxEmfBitmapPixels = int64_t{1} << 24;

// What the header of a new file says.
struct EmfHeaderInfo {
    // The picture's frame in hundredths of a millimetre (left, top, right,
    // bottom); none: taken from the bounds of what is drawn.
    std::optional<QRect> frame;  // x = left, y = top, width = right - left, height = bottom - top
    // The reference device: its size in pixels and in millimetres.
    int32_t devicePixelsX = 0, devicePixelsY = 0;
    int32_t deviceMillimetresX = 0, deviceMillimetresY = 0;
    // The description: application part, NUL, title part, NUL, NUL.
    std::string application;  // ANSI
    std::string title;        // ANSI
};

// Writes one file. Made by create(); the DC that records into it is made
// with DC's recording constructor.
class EmfRecorder {
public:
    // Creates (or empties) the file; null when it cannot be created.
    static std::unique_ptr<EmfRecorder> create(const std::string& path, const EmfHeaderInfo& header);
    ~EmfRecorder();
    EmfRecorder(const EmfRecorder&) = delete;
    EmfRecorder& operator=(const EmfRecorder&) = delete;

    // Writes the end record and the final header and closes the file. False
    // when any write failed; the incomplete file is then removed. Later
    // calls, and recording after it, do nothing.
    bool close();
    bool isOpen() const { return file_ != invalidFile; }

    // Called by the recording DC; coordinates are the DC's logical ones.
    void lineTo(const DC& dc, QPoint from, QPoint to);
    void figure(const DC& dc, uint32_t type, int32_t l, int32_t t, int32_t r, int32_t b);
    void roundRect(const DC& dc, int32_t l, int32_t t, int32_t r, int32_t b, int32_t cw, int32_t ch);
    void ellipsePart(const DC& dc, uint32_t type, int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs,
                     int32_t ys, int32_t xe, int32_t ye);
    void polygon(const DC& dc, const std::vector<QPoint>& points);
    void setPixel(const DC& dc, int32_t x, int32_t y, uint32_t colour);
    void fillRect(const DC& dc, int32_t l, int32_t t, int32_t r, int32_t b, const Brush& brush);
    void floodFill(const DC& dc, int32_t x, int32_t y, uint32_t colour, int32_t type);
    void textOut(const DC& dc, int32_t x, int32_t y, const std::string& text);
    // An upright picture (top row first) stretched into the device box.
    void picture(const DC& dc, const QRect& deviceBox, const QImage& upright);

private:
    EmfRecorder() = default;
    void sync(const DC& dc, bool pen, bool brush, bool font, bool text);
    void syncPen(const Pen& pen);
    void syncBrush(const Brush& brush);
    void syncClip(const DC& dc);
    void put(const std::string& record);
    uint32_t newHandle();
    void freeHandle(uint32_t index);
    void addBounds(const DC& dc, const QRect& deviceBox);
    void flush();
    std::string headerRecord() const;

    FileHandle file_ = invalidFile;
    std::string path_;
    EmfHeaderInfo header_;
    std::string pending_;
    bool failed_ = false;
    uint64_t bytes_ = 0;
    uint32_t records_ = 0;
    std::vector<bool> handles_{true};  // index 0 is the file itself
    std::optional<QRect> bounds_;

    // What the file's context holds so far (none: not yet recorded).
    struct State;
    std::unique_ptr<State> state_;
};

// Why a file was not played.
enum class EmfError { none, missing, unreadable, tooLarge, damaged };

// A checked file, ready to play any number of times.
class EmfPicture {
public:
    EmfPicture();
    ~EmfPicture();
    EmfPicture(EmfPicture&&) noexcept;
    EmfPicture& operator=(EmfPicture&&) noexcept;

    // Checks the bytes; false (with the reason in error()) when any record
    // fails a check.
    bool parse(std::string bytes);
    // Reads and checks a file.
    bool load(const std::string& path);
    EmfError error() const { return error_; }
    // A short English description of the first fault found.
    const std::string& errorText() const { return errorText_; }

    // The header's fields.
    QRect bounds() const;     // device units, right and bottom inclusive as written
    QRect frame() const;      // hundredths of a millimetre
    QString description() const;  // with its NUL characters
    uint32_t recordCount() const;
    uint16_t handleCount() const;
    QSize devicePixels() const;
    QSize deviceMillimetres() const;
    // The record types in file order (the header and end record included).
    std::vector<uint32_t> recordTypes() const;

    // Plays the picture into the box of dc's logical units (l, t, r, b):
    // its frame is stretched over the box. Puts the DC's pen, brush, font,
    // colours, raster operation, alignment and clip region back afterwards.
    // Nothing is drawn for a picture that did not parse.
    void play(DC& dc, const QRect& box) const;

    struct Data;

private:
    std::unique_ptr<Data> d_;
    EmfError error_ = EmfError::none;
    std::string errorText_;
};

}  // namespace platform
