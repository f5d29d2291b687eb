// ESRI shapefiles as the file runs read and write them: the 100-byte main
// header, record headers and contents, the .shx index and the RID table.
//
// Byte orders: file code, file length, record numbers, content lengths and
// index entries are big-endian 32-bit integers; version, shape types,
// counts, part indices and every double are little-endian. Lengths and
// offsets count 16-bit words.
//
// Unlike the viewers' reader, which turns every type into its plane type
// for drawing, these classes keep the stored shape type and its Z and M
// values. Files come from outside: every count, part index and length is
// checked against the record's content before anything is located in it,
// and a record that does not fit is refused as damaged (never read or
// written past its content).
//
// Error results are the numbers of the main window's texts: 43 damaged or
// incomplete, 44 not a shapefile, 45 a shape type that is not handled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geoformats/binfile.h"
#include "platform/dbf.h"

namespace geoformats {

constexpr int errorDamaged = 43;
constexpr int errorNotShapefile = 44;
constexpr int errorShapeType = 45;

constexpr int32_t shapeFileCode = 9994;
constexpr int32_t shapeVersion = 1000;
constexpr uint64_t shapeHeaderSize = 100;

// A shape type of the table that the file runs handle: 0, 1, 3, 5, 8, 11,
// 13, 15, 18, 21, 23, 25, 28, 31.
bool shapeTypeHandled(int32_t type);
// The types whose Z values the runs read and transform: 11, 13, 15, 18.
inline bool shapeCarriesZ(int32_t type) { return type >= 11 && type <= 18; }

// Where the fields of one record content lie (byte offsets from the
// content start), after locateShape() has checked that they lie inside it.
struct ShapeGeometry {
    int32_t type = 0;
    bool hasBox = false;         // Xmin, Ymin, Xmax, Ymax at 4
    bool multiPart = false;      // types 3, 13, 23, 5, 15, 25, 31
    uint32_t numParts = 0;
    uint32_t numPoints = 0;      // 1 for the point types, 0 for a null shape
    uint64_t partStarts = 0;     // first part index (multi-part types)
    uint64_t points = 0;         // first X (Y follows; 16 bytes per point)
    bool zRead = false;          // Z values are read and transformed
    uint64_t zRange = 0;         // Zmin, Zmax (0: none)
    uint64_t zValues = 0;        // first Z (8 bytes per point; 0: none)
    uint64_t storedZRange = 0;   // a MultiPatch's own Z range when present (not transformed)

    // The index of the first point of part k (from 0), valid after
    // locateShape(); part 0 of a record without parts starts at 0.
    uint32_t partStart(const std::string& content, uint32_t k) const;
};

// Locates the fields of a content by its shape type and counts; 0, or
// errorDamaged when the content is too short for what its counts declare
// (or part indices run backwards or past the points), errorShapeType for a
// type outside the table.
int locateShape(const std::string& content, ShapeGeometry& g);

// Reads a source shapefile: its header, then one record after the other,
// through the index (.shx beside the main file) when there is one.
class ShapeSourceReader {
public:
    enum class Step { record, end, error };

    // Opens the main file (false when it cannot be opened) and, when it
    // exists and opens, the index.
    bool open(const std::string& shpPath);
    void close();
    bool indexUsed() const { return _index.isOpen(); }
    const std::string& indexPath() const { return _indexPath; }

    // Reads and checks the 100-byte main header: 0, errorDamaged (shorter
    // than 100 bytes) or errorNotShapefile (file code not 9994).
    int readHeader(std::string& header);

    // The next record: its number and content (empty for a content length
    // of 0) and the content length in words taken from the header or the
    // index entry. end: the file or index is exhausted, or the next record
    // lies at or behind the header's file length. error: errorDamaged.
    Step next(int32_t& number, std::string& content, int32_t& lengthWords, int& error);
    // After next() answered end: how many records the index still lists
    // that the main file does not hold (0 without an index).
    uint64_t missingRecords() const { return _missing; }

private:
    // The index entries not read yet, the one just read included.
    uint64_t entriesLeft() const;

    InputFile _main;
    InputFile _index;
    uint64_t _missing = 0;
    std::string _indexPath;
    uint64_t _fileLength = 0;  // bytes, from the header
    uint64_t _pos = shapeHeaderSize;
};

// Writes a target shapefile under temporary names (TargetFiles): the main
// file, its index when it can be created, and the RID table when asked
// for. Every write is checked; ok() turns false at the first failure.
class ShapeTargetWriter {
public:
    // header: the 100 bytes written first to the main file and the index.
    // ridTable: a dBase table with the one numeric field RID N(12,0) beside
    // the target, one row per record with content.
    bool create(const std::string& shpPath, const std::string& header, bool ridTable, TargetFiles& files);
    bool indexOpen() const { return _index.isOpen(); }
    bool tableOpen() const { return _tableOpen; }
    const std::string& indexPath() const { return _indexFinal; }
    const std::string& tablePath() const { return _tableFinal; }

    // A record with content: record header, content, index entry, RID row.
    void writeRecord(int32_t number, const std::string& content);
    // A record header with the content length 0 and no content, with its
    // index entry and RID row: readers that go through the index pair every
    // later record with its own row.
    void writeEmptyRecord(int32_t number);

    // Completes the header (file length in words at 24 for each file) and
    // closes the files; false when anything failed.
    bool finish(std::string header);
    bool ok() const { return _main.ok() && (!_index.isOpen() || _index.ok()) && _tableOk; }
    uint64_t mainLength() const { return _main.length(); }

private:
    OutputFile _main;
    OutputFile _index;
    std::string _indexFinal;
    std::string _tableFinal;
    platform::dbf::TableWriter _table;
    bool _tableOpen = false;
    bool _tableOk = true;

    void appendRid(int32_t number);
};

// The header of a new target: zero bytes with file code 9994 and version
// 1000.
std::string newShapeHeader();
// Patches file box (36..67) and optionally Z range (68..83) into a header.
void putHeaderBox(std::string& header, const double box[4]);
void putHeaderZRange(std::string& header, double zMin, double zMax);

}  // namespace geoformats
