/*
 * Reads a shapefile's header, walks its records once to draw them and build a record index, and
 * later redraws or answers record queries from that index. READFILEHEADER must run first, since it
 * sets the file length that bounds the walk and the file and view boxes that the paint maps.
 * RUNSHAPEFIRST fills _PRECORDINDEX with each record's geometry offset, length, box, part count
 * and colour, so RUNSHAPEARRAY and the GETSHAPEFIG queries can then read single records by
 * position. PAINTSHAPEFIGURES saves the surface's mapping and colours, maps the view box onto the
 * device area, draws, and restores them. Every count read from the file is checked against the
 * bytes actually present before any point is read.
 */
#include "viewers/shapefile.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <new>
#include <random>
#include <utility>

#include "foundation/byteorder.h"
#include "foundation/text.h"
#include "platform/devices.h"
#include "platform/runtime.h"
#include "viewers/shapeobjects.h"

namespace {

// Little-endian readers at a byte offset; callers check that the offset plus the width fits in the
// string.
int32_t leInt32(const std::string& s, uint64_t at) { return byteorder::leI32(s, at); }
uint32_t leUInt32(const std::string& s, uint64_t at) { return byteorder::leU32(s, at); }
double leDouble(const std::string& s, uint64_t at) { return byteorder::leF64(s, at); }

// Record types as they are indexed and drawn: Z and M variants as their
// plane type; everything else is a null shape.
int32_t normalisedType(int32_t type) {
    switch (type) {
    case 1: case 11: case 21: return 1;
    case 8: case 18: case 28: return 8;
    case 3: case 13: case 23: return 3;
    case 5: case 15: case 25: return 5;
    case 31: return 31;
    default: return 0;
    }
}

// Bytes of content before the geometry data of a normalised type.
uint64_t skipOf(int32_t type) {
    // A point's content holds only its type before x and y, so the skip is 4. Every other kind is
    // type plus a 32-byte box, 36, which leaves a multipoint's point count or a part count as the
    // first field of the data.
    switch (type) {
    case 1: return 4;
    case 0: return 0;
    default: return 36;
    }
}

// The parts of a multi-part record: its points (start, count) within the
// record's point list. False when the declared counts do not fit the data.
struct PartLayout {
    uint32_t parts = 0;
    uint32_t points = 0;
    uint64_t pointStart = 0;    // byte of the first point in the data
    uint64_t typesStart = 0;    // multipatch: byte of the first part type
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
};

// data starts at the part count, with the points counted in the same 16-byte x and y pairs the
// drawers use. Example, two parts, five points, no part types: the part starts are at bytes 8 and
// 12, the points from byte 16, and with starts {0, 3} the ranges are (0, 3) and (3, 2).
bool layoutParts(const std::string& data, bool withPartTypes, PartLayout& out) {
    const uint64_t len = data.size();
    if (len < 8)
        return false;
    out.parts = leUInt32(data, 0);
    out.points = leUInt32(data, 4);
    const uint64_t perPart = withPartTypes ? 8 : 4;
    // Checked by division so that a huge part count cannot overflow the sum; 8 bytes per part with
    // multipatch part types, else 4.
    if (out.parts > (len - 8) / perPart)
        return false;
    out.typesStart = 8 + 4ull * out.parts;
    // With part types, typesStart sits after the part starts and the points after both tables;
    // without them both offsets coincide and typesStart goes unused.
    out.pointStart = 8 + perPart * out.parts;
    if (out.points > (len - out.pointStart) / 16)
        return false;
    out.ranges.clear();
    out.ranges.reserve(out.parts);
    // Part starts that run backwards or past the points give empty parts.
    for (uint32_t k = 0; k < out.parts; ++k) {
        // A single part always covers every point, whatever start it stores.
        uint32_t start = out.parts == 1 ? 0 : leUInt32(data, 8 + 4ull * k);
        uint32_t end = (k + 1 < out.parts) ? leUInt32(data, 8 + 4ull * (k + 1)) : out.points;
        start = std::min(start, out.points);
        end = std::min(std::max(end, start), out.points);
        out.ranges.emplace_back(start, end - start);
    }
    return true;
}

ARRAY pairOf(double x, double y) { return makeArrayOf({x, y}); }

// Seeded once per program run from the time of day.
double randomUnit() {
    // The generator is shared by every SHAPEFILE and is seeded from the seconds since local
    // midnight on first use.
    static std::mt19937 generator = [] {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return std::mt19937(static_cast<uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec));
    }();
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

// Entries that the temporary index may take: a quarter of the free memory,
// at least 10000.
uint64_t indexCapacity() {
    // Free physical pages; a failed query counts as no free memory, which leaves the floor of
    // 10000. Example: 4 GiB free gives 4294967296 / 4 / 56, about 19 million entries.
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    uint64_t available = (pages > 0 && pageSize > 0) ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) : 0;
    uint64_t c = available / 4 / sizeof(SHAPEFILE::IndexEntry);
    return std::max<uint64_t>(c, 10000);
}

// The .shx beside the .shp: the lower-cased path with ".shp" replaced.
// A path that the user chose is never case-folded for opening, so the
// lower-cased name is tried after the name with the extension replaced
// in the original case.
std::string indexPathOf(const std::string& shp) {
    const std::string lower = text::lowerAscii(shp);
    // The extension is matched without regard to case; any other path gives an empty name and the
    // walk runs without a .shx.
    if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".shp") == 0) {
        // The new extension copies the case of the old one's 'S': "MAP.SHP" gives "MAP.SHX" and
        // "Map.shp" gives "Map.shx".
        std::string same = shp.substr(0, shp.size() - 4) + (shp[shp.size() - 3] == 'S' ? ".SHX" : ".shx");
        return same;
    }
    return std::string();
}

}  // namespace

int32_t GCHBIGENDTOL(const std::string& cBytes) {
    unsigned char b[4] = {0, 0, 0, 0};
    // Fewer than four bytes are padded with zeros after them, so "\x00\x00" reads as 0.
    std::memcpy(b, cBytes.data(), std::min<size_t>(cBytes.size(), 4));
    return byteorder::beI32(b);
}

SHAPEFILE::SHAPEFILE(const std::string& cKey, SHAPEHANDLE* oOwner, GRAPHICS* oSurface, const std::string& cPath)
    : _OSURFACE(oSurface), _OOWNER(oOwner), _CKEY(cKey), _CSHPFILE(cPath) {
    // Without a surface the area stays 0 by 0 until a paint or SETSHAPESELECTAREA sets it.
    if (_OSURFACE) {
        _NAREAWIDTH = _OSURFACE->GETDEVICEWIDTH();
        _NAREAHEIGHT = _OSURFACE->GETDEVICEHEIGHT();
    }
    if (!cPath.empty())
        _NSHPHANDLE = platform::openFile(cPath, platform::FileAccess::read);
}

SHAPEFILE::~SHAPEFILE() { DESTROY(); }

// The handle is reset after closing, so a second call, such as the destructor's after an explicit
// DESTROY, closes nothing.
void SHAPEFILE::DESTROY() {
    if (_NSHPHANDLE != platform::invalidFile)
        platform::closeFile(_NSHPHANDLE);
    _NSHPHANDLE = platform::invalidFile;
    _PRECORDINDEX.clear();
    _PRECORDINDEX.shrink_to_fit();
    _NRECORDS = 0;
    _OSURFACE = nullptr;
    _OOWNER = nullptr;
    _ACOLORS.reset();
}

std::string SHAPEFILE::readAt(platform::FileHandle fd, uint64_t pos, uint64_t n) const {
    std::string out;
    if (fd == platform::invalidFile || n == 0)
        return out;
    // Never more than the file holds: a length read from the file may lie.
    const int64_t size = platform::fileSizeOf(fd);
    // A read starting at or past the end yields an empty string, which callers take as the end of
    // the data.
    if (size < 0 || pos >= static_cast<uint64_t>(size))
        return out;
    n = std::min<uint64_t>(n, static_cast<uint64_t>(size) - pos);
    try {
        // A length from a damaged file can still ask for gigabytes; an allocation failure gives an
        // empty result instead of an exception.
        out.resize(n);
    } catch (const std::bad_alloc&) {
        return std::string();
    }
    const int64_t got = platform::readFileAt(fd, pos, out.data(), out.size());
    // A failed read gives an empty string and a short read a shorter one, so callers compare the
    // size with what they asked for.
    out.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return out;
}

bool SHAPEFILE::READFILEHEADER() {
    if (!isOpen())
        return false;
    const std::string h = readAt(_NSHPHANDLE, 0, 100);
    if (h.size() < 100)
        return false;
    // Byte 0 holds the big-endian file code 9994; anything else is not taken as a shapefile.
    if (GCHBIGENDTOL(h.substr(0, 4)) != 9994)
        return false;
    // A negative length in words leaves no room for records.
    const int32_t words = GCHBIGENDTOL(h.substr(24, 4));
    // Byte 24 holds the file length in 16-bit words; doubled here into bytes, the limit
    // RUNSHAPEFIRST walks to.
    _NFILELENGTH = words > 0 ? static_cast<uint64_t>(words) * 2 : 0;
    _NSHAPETYPE = leInt32(h, 32);
    // The view box starts equal to the file box, so a paint without a selection box shows the
    // whole file.
    _NFILEXMIN = _NVIEWXMIN = leDouble(h, 36);
    _NFILEYMIN = _NVIEWYMIN = leDouble(h, 44);
    _NFILEXMAX = _NVIEWXMAX = leDouble(h, 52);
    _NFILEYMAX = _NVIEWYMAX = leDouble(h, 60);
    // The paint divides by the extents: they must be finite and positive.
    for (double v : {_NFILEXMIN, _NFILEYMIN, _NFILEXMAX, _NFILEYMAX})
        if (!std::isfinite(v))
            return false;
    if (!(_NFILEXMIN < _NFILEXMAX) || !(_NFILEYMIN < _NFILEYMAX))
        return false;
    if (!std::isfinite(_NFILEXMAX - _NFILEXMIN) || !std::isfinite(_NFILEYMAX - _NFILEYMIN))
        return false;
    return true;
}

bool SHAPEFILE::selectedForDrawing(int64_t position, const double* box) const {
    if (_LSELECTTEST && !TESTSELECTION(box[0], box[1], box[2], box[3]))
        return false;
    if (_LEXTRACT && !TESTEXTRACTION(position))
        return false;
    return true;
}

void SHAPEFILE::applyColour(int32_t type, uint32_t colour) {
    if (!_OSURFACE)
        return;
    if (type == 5 || type == 31)
        _OSURFACE->_NFILLCOLOR = colour;
    else
        _OSURFACE->_NLINECOLOR = colour;
}

void SHAPEFILE::drawByType(int32_t type, const std::string& data) {
    switch (type) {
    case 1: DRAWPOINT(data); break;
    case 8: DRAWMULTIPOINT(data); break;
    case 3: DRAWPOLYLINE(data); break;
    case 5: DRAWPOLYGON(data); break;
    case 31: DRAWMULTIPATCH(data); break;
    default: break;
    }
}

// Walks the records either through the .shx entries, when that file opens, or one after another
// from byte 100. The index is replaced only when the walk ends without an error; on failure the
// previous index stays and false is returned, though records may already have been drawn.
bool SHAPEFILE::RUNSHAPEFIRST(bool lDraw) {
    const uint64_t capacity = indexCapacity();
    std::vector<IndexEntry> temp;
    if (_NSHPHANDLE == platform::invalidFile)
        return false;
    platform::FileHandle shx = platform::invalidFile;
    const std::string shxPath = indexPathOf(_CSHPFILE);
    if (!shxPath.empty()) {
        shx = platform::openFile(shxPath, platform::FileAccess::read);
        if (shx == platform::invalidFile) {
            // The lower-cased name is the second try when the name in the path's own case does not
            // open.
            shx = platform::openFile(text::lowerAscii(shxPath), platform::FileAccess::read);
        }
    }
    // Closes the .shx on every return from the walk.
    struct Closer {
        platform::FileHandle fd;
        ~Closer() {
            if (fd != platform::invalidFile)
                platform::closeFile(fd);
        }
    } closeShx{shx};

    bool ok = true;
    uint64_t p = 100;
    uint64_t shxPos = 100;
    // In 16-bit words, the unit of the record lengths, so fits below compares words with words.
    const uint64_t halfLength = _NFILELENGTH / 2;
    // i is the record's position from 1, the number that colours and extraction lists use.
    for (int64_t i = 1;; ++i) {
        if (temp.size() >= capacity)
            break;  // no entry beyond the capacity: the walk stops here
        int64_t S = -1;
        if (shx != platform::invalidFile) {
            const std::string e = readAt(shx, shxPos, 8);
            if (e.size() < 8)
                break;
            shxPos += 8;
            const int32_t offsetWords = GCHBIGENDTOL(e.substr(0, 4));
            if (offsetWords < 0)
                break;
            // Each .shx entry gives the record's offset in words and its content length, read as
            // S.
            p = static_cast<uint64_t>(offsetWords) * 2;
            S = GCHBIGENDTOL(e.substr(4, 4));
        }
        if (p >= _NFILELENGTH)
            break;
        const std::string rh = readAt(_NSHPHANDLE, p, 8);
        // Nothing at p is the normal end of the records; a partial header is a damaged file.
        if (rh.empty())
            break;
        if (rh.size() < 8) {
            ok = false;
            break;
        }
        p += 8;
        const int32_t N = GCHBIGENDTOL(rh.substr(0, 4));
        const int64_t L = GCHBIGENDTOL(rh.substr(4, 4));
        auto fits = [&](int64_t words) { return words >= 0 && p / 2 + static_cast<uint64_t>(words) <= halfLength; };
        int64_t taken = -1;
        // Where the .shx and the record header disagree, the .shx length wins if it fits inside
        // the file, otherwise the header's; a length that fits neither fails the walk.
        if (shx != platform::invalidFile && S != L && fits(S))
            taken = S;
        else if (fits(L))
            taken = L;
        if (taken < 0) {
            ok = false;
            break;
        }
        const uint64_t B = static_cast<uint64_t>(taken) * 2;
        IndexEntry entry;
        try {
            // A record with no content keeps an all-default entry, with type 0 and record number
            // 0.
            if (B == 0) {
                temp.push_back(entry);
                continue;
            }
            // Content too short to hold a type is a null shape that keeps its record number.
            if (B < 4) {
                entry.number = N;
                entry.colour = -1;
                temp.push_back(entry);
                p += B;
                continue;
            }
            const std::string content = readAt(_NSHPHANDLE, p, B);
            if (content.size() < B) {
                ok = false;
                break;
            }
            int32_t type = normalisedType(leInt32(content, 0));
            // Content too short for its box (and part count) is a null shape.
            const uint64_t need = type == 1 ? 20 : (type == 8 ? 36 : (type == 0 ? 0 : 40));
            if (B < need)
                type = 0;
            entry.number = N;
            entry.colour = -1;
            if (type != 0) {
                const uint64_t skip = skipOf(type);
                if (type == 1) {
                    // A point's box collapses to the point itself, so its minimum and maximum
                    // corners are equal.
                    entry.box[0] = entry.box[2] = leDouble(content, 4);
                    entry.box[1] = entry.box[3] = leDouble(content, 12);
                } else {
                    for (int k = 0; k < 4; ++k)
                        entry.box[k] = leDouble(content, 4 + 8 * k);
                    if (type != 8)
                        entry.parts = leInt32(content, 36);
                }
                uint32_t colour = 0;
                if (_LRECORDCOLOR) {
                    // The colour is stored in the entry so that a redraw from the index reuses it
                    // instead of asking again.
                    colour = GETSHAPECOLOR(i);
                    applyColour(type, colour);
                    entry.colour = static_cast<int32_t>(colour);
                }
                if (lDraw && selectedForDrawing(i, entry.box))
                    drawByType(type, content.substr(skip));
                entry.type = type;
                // The entry points at the geometry data, not the record header: offset is just
                // after the skip, length is the content less the skip.
                entry.offset = static_cast<uint32_t>(p + skip);
                entry.length = static_cast<uint32_t>(B - skip);
            }
            temp.push_back(entry);
        } catch (const std::bad_alloc&) {
            ok = false;
            break;
        }
        p += B;
    }
    if (!ok)
        return false;
    try {
        // Copied only once the walk succeeded, so a failed walk never leaves a half-built index.
        _PRECORDINDEX.assign(temp.begin(), temp.end());
    } catch (const std::bad_alloc&) {
        _PRECORDINDEX.clear();
        _NRECORDS = 0;
        return false;
    }
    _NRECORDS = static_cast<uint32_t>(_PRECORDINDEX.size());
    return true;
}

// Redraws from the index with no file walk; each entry's data is read again from offset and
// length.
bool SHAPEFILE::RUNSHAPEARRAY() {
    if (!isOpen())
        return false;
    for (size_t k = 0; k < _PRECORDINDEX.size(); ++k) {
        IndexEntry& e = _PRECORDINDEX[k];
        const int64_t position = static_cast<int64_t>(k) + 1;
        if (e.type == 0)
            continue;
        if (!selectedForDrawing(position, e.box))
            continue;
        if (_LRECORDCOLOR) {
            // Colours are assigned lazily on the first redraw after the colours were cleared, then
            // kept.
            if (e.colour == -1)
                e.colour = static_cast<int32_t>(GETSHAPECOLOR(position));
            applyColour(e.type, static_cast<uint32_t>(e.colour));
        }
        const std::string data = readAt(_NSHPHANDLE, e.offset, e.length);
        // A file that shrank since indexing ends the redraw with false.
        if (data.size() < e.length)
            return false;
        drawByType(e.type, data);
    }
    return true;
}

bool SHAPEFILE::PAINTSHAPEFIGURES() {
    if (!_OSURFACE)
        return false;
    GRAPHICS& g = *_OSURFACE;
    // The wait pointer on a window while the paint runs.
    const platform::BusyPointer busy(g._ODEVICE);
    // Saved so that the surface's mapping and colours can be restored after drawing, whatever the
    // drawers and colours changed.
    const double factorX = g._FFACTORX, factorY = g._FFACTORY;
    const int32_t offsetX = g._NOFFSETX, offsetY = g._NOFFSETY;
    const int32_t originX = g._NORIGINX, originY = g._NORIGINY;
    const uint32_t lineColour = g._NLINECOLOR, fillColour = g._NFILLCOLOR;

    if (!_LSELECTAREA) {
        _NAREAX = 0;
        _NAREAY = 0;
        // Without a selected area the whole device is the target, re-read on each paint so a
        // resized device is followed.
        _NAREAWIDTH = g.GETDEVICEWIDTH();
        _NAREAHEIGHT = g.GETDEVICEHEIGHT();
    }
    const double X0 = _NVIEWXMIN, Y0 = _NVIEWYMIN, X1 = _NVIEWXMAX, Y1 = _NVIEWYMAX;
    bool result = false;
    // A view box without a positive, finite extent cannot be mapped.
    const bool mappable = std::isfinite(X1 - X0) && std::isfinite(Y1 - Y0) && X1 - X0 > 0 && Y1 - Y0 > 0;
    bool clipped = false;
    const uint32_t clipX = g._NCLIPX, clipY = g._NCLIPY, clipW = g._NCLIPWIDTH, clipH = g._NCLIPHEIGHT;
    if (mappable) {
        // Pixels per world unit; width minus 1 puts the view box's right edge on the area's last
        // pixel. Example: width 801 and a view from 0 to 400 give 2 pixels per unit.
        const double fx = (_NAREAWIDTH - 1) / (X1 - X0);
        const double fy = (_NAREAHEIGHT - 1) / (Y1 - Y0);
        g.SETWORLDSYSTEM(fx, fy);
        g.SETWORLDORIGIN(_NAREAX, _NAREAY);
        if (_LSELECTAREA && _LSELECTBOX) {
            g.SETCLIPREGION(g._NOFFSETX, g._NOFFSETY, _NAREAWIDTH, _NAREAHEIGHT, 0);
            clipped = true;
        }
        // Moves the offset so that X0 and Y0 land on the area's origin; devX and devY then add x
        // times the factor to this offset.
        const int64_t ox = static_cast<int64_t>(g._NOFFSETX) - R(X0 * fx);
        const int64_t oy = static_cast<int64_t>(g._NOFFSETY) - R(Y0 * fy);
        g._NOFFSETX = static_cast<int32_t>(std::clamp<int64_t>(ox, INT32_MIN, INT32_MAX));
        g._NOFFSETY = static_cast<int32_t>(std::clamp<int64_t>(oy, INT32_MIN, INT32_MAX));
        // An empty index means the file was never walked, so the first paint walks and draws at
        // once.
        result = _NRECORDS != 0 ? RUNSHAPEARRAY() : RUNSHAPEFIRST(true);
    }
    if (clipped) {
        // A clip region of zero width and height before the paint is taken as none, so the clip is
        // cleared rather than set to nothing.
        if (clipW == 0 && clipH == 0)
            g.SETCLIPREGION();
        else
            g.SETCLIPREGION(static_cast<int32_t>(clipX), static_cast<int32_t>(clipY), static_cast<int32_t>(clipW),
                            static_cast<int32_t>(clipH), 0);
    }
    g._FFACTORX = factorX;
    g._FFACTORY = factorY;
    g._NORIGINX = originX;
    g._NORIGINY = originY;
    g._NOFFSETX = offsetX;
    g._NOFFSETY = offsetY;
    g._NLINECOLOR = lineColour;
    g._NFILLCOLOR = fillColour;
    return result;
}

// --- drawing one record ---

int32_t SHAPEFILE::devX(double x) const {
    // The sum is made in 64 bits and clamped, so far-off coordinates pin to the int32 edge instead
    // of wrapping.
    const int64_t v = static_cast<int64_t>(_OSURFACE->_NOFFSETX) + R(x * _OSURFACE->_FFACTORX);
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

int32_t SHAPEFILE::devY(double y) const {
    const int64_t v = static_cast<int64_t>(_OSURFACE->_NOFFSETY) + R(y * _OSURFACE->_FFACTORY);
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

bool SHAPEFILE::devicePoints(const std::string& cData, uint64_t pointStart, uint32_t count,
                             std::vector<int32_t>& out) const {
    // Each point is 16 bytes of x and y; the output holds device x and y interleaved, two ints per
    // point.
    if (pointStart > cData.size() || count > (cData.size() - pointStart) / 16)
        return false;
    try {
        out.resize(2 * static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (uint32_t k = 0; k < count; ++k) {
        out[2 * k] = devX(leDouble(cData, pointStart + 16ull * k));
        out[2 * k + 1] = devY(leDouble(cData, pointStart + 16ull * k + 8));
    }
    return true;
}

SHAPEFILE& SHAPEFILE::DRAWPOINT(const std::string& cData) {
    if (_OSURFACE && cData.size() >= 16)
        _OSURFACE->PAINTPOINT(leDouble(cData, 0), leDouble(cData, 8));
    return *this;
}

SHAPEFILE& SHAPEFILE::DRAWMULTIPOINT(const std::string& cData) {
    if (!_OSURFACE || cData.size() < 4)
        return *this;
    const uint32_t n = leUInt32(cData, 0);
    // Checked by division, so a huge declared count cannot overflow the product.
    if (n > (cData.size() - 4) / 16)
        return *this;  // more points declared than the record holds
    try {
        ARRAY points = makeArray();
        points->reserve(n);
        for (uint32_t k = 0; k < n; ++k)
            points->push_back(pairOf(leDouble(cData, 4 + 16ull * k), leDouble(cData, 12 + 16ull * k)));
        _OSURFACE->PAINTPOINTGROUP(points);
    } catch (const std::bad_alloc&) {
    }
    return *this;
}

namespace {

template <class Single, class Group>
void drawParts(GRAPHICS* surface, const PartLayout& layout, const std::vector<int32_t>& points, uint16_t filled) {
    // One part is drawn as the Single object over all the points; several parts are regrouped so
    // each part's points follow one another in part order.
    if (layout.parts == 0 || !surface)
        return;
    if (layout.parts == 1) {
        Single o(surface, points.data(), static_cast<int32_t>(layout.points), filled);
        surface->drawAndDestroy(o);
        return;
    }
    std::vector<int32_t> counts;
    try {
        counts.reserve(layout.parts);
    } catch (const std::bad_alloc&) {
        return;
    }
    // The points of each part, taken from its own start.
    std::vector<int32_t> ordered;
    try {
        ordered.reserve(points.size());
    } catch (const std::bad_alloc&) {
        return;
    }
    for (const auto& r : layout.ranges) {
        counts.push_back(static_cast<int32_t>(r.second));
        ordered.insert(ordered.end(), points.begin() + 2 * static_cast<size_t>(r.first),
                       points.begin() + 2 * static_cast<size_t>(r.first + r.second));
    }
    using PartCount = decltype(std::declval<Group&>()._NPARTS);
    // The part count is cast to the type of the Group's _NPARTS field, whatever width that field
    // has.
    Group o(surface, ordered.data(), counts.data(), static_cast<PartCount>(layout.parts), filled);
    surface->drawAndDestroy(o);
}

}  // namespace

template <class Single, class Group>
void SHAPEFILE::drawPartFigures(const std::string& cData) {
    PartLayout layout;
    std::vector<int32_t> points;
    if (!_OSURFACE || !layoutParts(cData, false, layout) || !devicePoints(cData, layout.pointStart, layout.points, points))
        return;
    try {
        drawParts<Single, Group>(_OSURFACE, layout, points, _WFILLED);
    } catch (const std::bad_alloc&) {
    }
}

SHAPEFILE& SHAPEFILE::DRAWPOLYGON(const std::string& cData) {
    drawPartFigures<OBJECTPOLYGONDEV, OBJECTPOLYGONGROUPDEV>(cData);
    return *this;
}

SHAPEFILE& SHAPEFILE::DRAWPOLYLINE(const std::string& cData) {
    drawPartFigures<OBJECTLINEDEV, OBJECTLINEGROUPDEV>(cData);
    return *this;
}

SHAPEFILE& SHAPEFILE::DRAWMULTIPATCH(const std::string& cData) {
    PartLayout layout;
    std::vector<int32_t> points;
    if (!_OSURFACE || !layoutParts(cData, true, layout) || !devicePoints(cData, layout.pointStart, layout.points, points))
        return *this;
    // Reused for each triangle: the three vertices as device x and y pairs.
    int32_t triangle[6];
    for (uint32_t k = 0; k < layout.parts; ++k) {
        const uint32_t first = layout.ranges[k].first, n = layout.ranges[k].second;
        const int32_t partType = leInt32(cData, layout.typesStart + 4ull * k);
        const int32_t* part = points.data() + 2 * static_cast<size_t>(first);
        if (partType == 0 || partType == 1) {
            // Triangle strip (k, k+1, k+2) or fan (1, k+1, k+2).
            for (uint32_t t = 0; n >= 3 && t + 2 < n; ++t) {
                // Part type 0 takes each run of three points in turn, type 1 keeps the part's
                // first point as the shared vertex. Example: five points give three triangles,
                // (0,1,2), (1,2,3), (2,3,4) as a strip or (0,1,2), (0,2,3), (0,3,4) as a fan.
                const uint32_t a = partType == 0 ? t : 0;
                const uint32_t idx[3] = {a, t + 1, t + 2};
                for (int c = 0; c < 3; ++c) {
                    triangle[2 * c] = part[2 * idx[c]];
                    triangle[2 * c + 1] = part[2 * idx[c] + 1];
                }
                OBJECTPOLYGONDEV o(_OSURFACE, triangle, 3, _WFILLED);
                _OSURFACE->drawAndDestroy(o);
            }
        } else if (n > 0) {
            // Any other part type is drawn as one polygon over all the part's points.
            OBJECTPOLYGONDEV o(_OSURFACE, part, static_cast<int32_t>(n), _WFILLED);
            _OSURFACE->drawAndDestroy(o);
        }
    }
    return *this;
}

SHAPEFILE& SHAPEFILE::GETSHAPEFILEBOX(uint32_t& nRecords, ARRAY& aBox) {
    // The first query on an unwalked file builds the index without drawing; the box returned is
    // always the file box, not the view box.
    if (isOpen() && (_NRECORDS != 0 || RUNSHAPEFIRST(false))) {
        nRecords = _NRECORDS;
        aBox = makeArrayOf({pairOf(_NFILEXMIN, _NFILEYMIN), pairOf(_NFILEXMAX, _NFILEYMAX)});
    } else {
        nRecords = 0;
        aBox.reset();
    }
    return *this;
}

// --- selection, area, extraction ---

SHAPEFILE& SHAPEFILE::SETSHAPESELECTBOX(double nXmin, double nYmin, double nXmax, double nYmax) {
    _NVIEWXMIN = nXmin;
    _NVIEWYMIN = nYmin;
    _NVIEWXMAX = nXmax;
    _NVIEWYMAX = nYmax;
    _LSELECTBOX = true;
    // The per-record box test is turned on only when the view box cuts off part of the file box;
    // this call never turns it off.
    if (_NFILEXMAX > nXmax || _NFILEXMIN < nXmin || _NFILEYMAX > nYmax || _NFILEYMIN < nYmin)
        _LSELECTTEST = true;
    return *this;
}

SHAPEFILE& SHAPEFILE::SETSHAPEUNSELECTBOX() {
    _NVIEWXMIN = _NFILEXMIN;
    _NVIEWYMIN = _NFILEYMIN;
    _NVIEWXMAX = _NFILEXMAX;
    _NVIEWYMAX = _NFILEYMAX;
    _LSELECTBOX = false;
    _LSELECTTEST = false;
    return *this;
}

bool SHAPEFILE::TESTSELECTION(double nXmin, double nYmin, double nXmax, double nYmax) const {
    // Boxes that merely touch count as overlapping, since only a strict gap on one axis rejects a
    // record.
    return !(nXmax < _NVIEWXMIN || nXmin > _NVIEWXMAX || nYmax < _NVIEWYMIN || nYmin > _NVIEWYMAX);
}

SHAPEFILE& SHAPEFILE::SETSHAPESELECTAREA(double nX, double nY, double nWidth, double nHeight) {
    _NAREAX = nX;
    _NAREAY = nY;
    // These are device values; PAINTSHAPEFIGURES uses them only while _LSELECTAREA is set.
    _NAREAWIDTH = nWidth;
    _NAREAHEIGHT = nHeight;
    _LSELECTAREA = true;
    return *this;
}

SHAPEFILE& SHAPEFILE::SETSHAPEUNSELECTAREA() {
    _LSELECTAREA = false;
    return *this;
}

SHAPEFILE& SHAPEFILE::SETSHAPEEXTRACTREC(const ARRAY& aRecords, bool lInvert) {
    _AEXTRACT = aRecords;
    _LEXTRACT = true;
    _LEXTRACTINVERT = lInvert;
    return *this;
}

SHAPEFILE& SHAPEFILE::SETSHAPEUNEXTRACTREC() {
    _AEXTRACT.reset();
    _LEXTRACT = false;
    _LEXTRACTINVERT = false;
    return *this;
}

bool SHAPEFILE::TESTEXTRACTION(int64_t nRecord) const {
    bool found = false;
    if (_AEXTRACT)
        for (const USUAL& v : *_AEXTRACT)
            if (v.isNumber() && v.asNumber() == static_cast<double>(nRecord)) {
                found = true;
                break;
            }
    return _LEXTRACTINVERT ? !found : found;
}

// --- colours ---

uint32_t SHAPEFILE::GETSHAPECOLOR(int64_t nRecord) {
    if (_WCOLORMODE == 1) {
        // Array colours are by record position from 1; a missing entry, a non-number or a value
        // out of range gives 0.
        if (_ACOLORS && nRecord >= 1 && static_cast<uint64_t>(nRecord) <= _ACOLORS->size()) {
            const USUAL& v = (*_ACOLORS)[static_cast<size_t>(nRecord - 1)];
            if (v.isNumber()) {
                const double d = v.asNumber();
                if (std::isfinite(d) && d >= INT32_MIN && d <= UINT32_MAX)
                    return static_cast<uint32_t>(static_cast<int64_t>(d));
            }
        }
        return 0;
    }
    if (_WCOLORMODE == 2) {
        // The table's size is taken once per run.
        static const double rows = [] {
            if (gaColorTable.empty())
                SETCOLORARRAY();
            return static_cast<double>(gaColorTable.size());
        }();
        // Picks a table number from the random unit. Example: 16 rows and a unit of 0.5 give
        // trunc(7) + 1, number 8.
        const double number = std::trunc(randomUnit() * rows - 1) + 1;
        return _OSURFACE ? _OSURFACE->CHANGENUM2RGB(number) : 0;
    }
    return 0;
}

SHAPEFILE& SHAPEFILE::SETSHAPECOLORRANDOM() {
    _WCOLORMODE = 2;
    _LRECORDCOLOR = true;
    _WFILLED = 1;
    return *this;
}

SHAPEFILE& SHAPEFILE::SETSHAPECOLORNORMAL() {
    _WCOLORMODE = 0;
    _LRECORDCOLOR = false;
    _WFILLED = 1;
    // Cached colours are cleared so that a later array or random mode assigns new ones on the next
    // redraw.
    for (IndexEntry& e : _PRECORDINDEX)
        e.colour = -1;
    return *this;
}

SHAPEFILE& SHAPEFILE::SETSHAPECOLORTRANS() {
    _WCOLORMODE = 0;
    _LRECORDCOLOR = false;
    // Turns filling off but keeps any cached colours in the index.
    _WFILLED = 0;
    return *this;
}

SHAPEFILE& SHAPEFILE::SETSHAPECOLORARRAY(const USUAL& aColours) {
    _WCOLORMODE = 1;
    _LRECORDCOLOR = true;
    _WFILLED = 1;
    // An argument that is not an array leaves the previous colour array in place.
    if (aColours.isArray())
        _ACOLORS = aColours.asArray();
    return *this;
}

// --- queries ---

bool SHAPEFILE::ensureIndex() {
    if (!isOpen())
        return false;
    // A file whose walk found no records is walked again on each query, since the count stays 0.
    return _NRECORDS != 0 || RUNSHAPEFIRST(false);
}

const SHAPEFILE::IndexEntry* SHAPEFILE::entryAt(int64_t nRecord) const {
    if (nRecord < 1 || static_cast<uint64_t>(nRecord) > _PRECORDINDEX.size())
        return nullptr;
    return &_PRECORDINDEX[static_cast<size_t>(nRecord - 1)];
}

void SHAPEFILE::coordsByType(int32_t type, const std::string& data, ARRAY& aCoords) {
    switch (type) {
    case 1: COORDPOINT(data, aCoords); break;
    case 8: COORDMULTIPOINT(data, aCoords); break;
    case 3: COORDPOLYLINE(data, aCoords); break;
    case 5: COORDPOLYGON(data, aCoords); break;
    case 31: COORDMULTIPATCH(data, aCoords); break;
    default: aCoords.reset(); break;
    }
}

SHAPEFILE& SHAPEFILE::GETSHAPEFIGCOORDREC(int64_t nRecord, int32_t& nRecordNumber, int32_t& nShapeType,
                                          ARRAY& aCoords) {
    const IndexEntry* e = ensureIndex() ? entryAt(nRecord) : nullptr;
    std::string data;
    // Null shapes read nothing, so they succeed with a type of 0 and no coordinates.
    if (e && e->type != 0)
        data = readAt(_NSHPHANDLE, e->offset, e->length);
    if (!e || (e->type != 0 && data.size() < e->length)) {
        nShapeType = -1;
        nRecordNumber = 0;
        aCoords.reset();
        return *this;
    }
    nRecordNumber = e->number;
    nShapeType = e->type;
    if (e->type == 0)
        aCoords.reset();
    else
        coordsByType(e->type, data, aCoords);
    return *this;
}

SHAPEFILE& SHAPEFILE::GETSHAPEFIGCOORDID(int32_t nRecordNumber, int64_t& nRecord, int32_t& nShapeType,
                                         ARRAY& aCoords) {
    int64_t position = 0;
    // A linear search by record number; with duplicate numbers the first one in file order is
    // found.
    if (ensureIndex())
        for (size_t k = 0; k < _PRECORDINDEX.size(); ++k)
            if (_PRECORDINDEX[k].number == nRecordNumber) {
                position = static_cast<int64_t>(k) + 1;
                break;
            }
    int32_t number = 0;
    if (position != 0)
        GETSHAPEFIGCOORDREC(position, number, nShapeType, aCoords);
    if (position == 0 || nShapeType == -1) {
        nShapeType = -1;
        nRecord = 0;
        aCoords.reset();
        return *this;
    }
    nRecord = position;
    return *this;
}

SHAPEFILE& SHAPEFILE::GETSHAPEFIGBOXREC(int64_t nRecord, int32_t& nRecordNumber, int32_t& nShapeType, ARRAY& aBox,
                                        int32_t& nParts) {
    const IndexEntry* e = ensureIndex() ? entryAt(nRecord) : nullptr;
    if (!e) {
        nShapeType = -1;
        nRecordNumber = 0;
        aBox.reset();
        return *this;
    }
    nRecordNumber = e->number;
    nShapeType = e->type;
    // Here the part count is set even for null shapes, while the ID form below leaves it untouched
    // for them.
    nParts = e->parts;
    if (e->type == 0)
        aBox.reset();
    else
        aBox = makeArrayOf({pairOf(e->box[0], e->box[1]), pairOf(e->box[2], e->box[3])});
    return *this;
}

SHAPEFILE& SHAPEFILE::GETSHAPEFIGBOXID(int32_t nRecordNumber, int64_t& nRecord, int32_t& nShapeType, ARRAY& aBox,
                                       int32_t& nParts) {
    const IndexEntry* found = nullptr;
    int64_t position = 0;
    if (ensureIndex())
        for (size_t k = 0; k < _PRECORDINDEX.size(); ++k)
            if (_PRECORDINDEX[k].number == nRecordNumber) {
                found = &_PRECORDINDEX[k];
                position = static_cast<int64_t>(k) + 1;
                break;
            }
    if (!found) {
        nShapeType = -1;
        nRecord = 0;
        aBox.reset();
        return *this;
    }
    nRecord = position;
    nShapeType = found->type;
    if (found->type == 0) {
        aBox.reset();
    } else {
        aBox = makeArrayOf({pairOf(found->box[0], found->box[1]), pairOf(found->box[2], found->box[3])});
        nParts = found->parts;
    }
    return *this;
}

// --- coordinate readers ---

SHAPEFILE& SHAPEFILE::COORDPOINT(const std::string& cData, ARRAY& aCoords) {
    if (cData.size() >= 16)
        aCoords = pairOf(leDouble(cData, 0), leDouble(cData, 8));
    else
        aCoords = makeArray();
    return *this;
}

SHAPEFILE& SHAPEFILE::COORDMULTIPOINT(const std::string& cData, ARRAY& aCoords) {
    aCoords = makeArray();
    if (cData.size() < 4)
        return *this;
    const uint32_t n = leUInt32(cData, 0);
    if (n > (cData.size() - 4) / 16)
        return *this;
    for (uint32_t k = 0; k < n; ++k)
        aCoords->push_back(pairOf(leDouble(cData, 4 + 16ull * k), leDouble(cData, 12 + 16ull * k)));
    return *this;
}

namespace {
// One array per part, each holding its points as {x, y} pairs; data whose counts do not fit gives
// an empty array.
ARRAY partsOf(const std::string& cData, bool withPartTypes) {
    ARRAY out = makeArray();
    PartLayout layout;
    if (!layoutParts(cData, withPartTypes, layout))
        return out;
    for (const auto& r : layout.ranges) {
        ARRAY part = makeArray();
        part->reserve(r.second);
        for (uint32_t k = r.first; k < r.first + r.second; ++k) {
            const uint64_t at = layout.pointStart + 16ull * k;
            part->push_back(pairOf(leDouble(cData, at), leDouble(cData, at + 8)));
        }
        out->push_back(part);
    }
    return out;
}
}  // namespace

SHAPEFILE& SHAPEFILE::COORDPOLYLINE(const std::string& cData, ARRAY& aCoords) {
    aCoords = partsOf(cData, false);
    return *this;
}

SHAPEFILE& SHAPEFILE::COORDPOLYGON(const std::string& cData, ARRAY& aCoords) {
    aCoords = partsOf(cData, false);
    return *this;
}

SHAPEFILE& SHAPEFILE::COORDMULTIPATCH(const std::string& cData, ARRAY& aCoords) {
    aCoords = partsOf(cData, true);
    return *this;
}
