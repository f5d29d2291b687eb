// SHAPEFILE: the read-only reader and renderer of one ESRI shapefile (.shp,
// with its .shx index when there is one) on one drawing surface. It checks
// the 100-byte main header, walks the records once while drawing them and
// keeps a compact record index (offsets, lengths, boxes, colours, part
// counts); later paints read each record's geometry again through the index.
// Files come from outside: every count, length and offset read from them is
// checked against the data actually there before it is used.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "platform/fileio.h"
#include "platform/usual.h"

class SHAPEHANDLE;

// The first four bytes of the string as a big-endian two's-complement 32-bit
// integer (missing bytes count as 0).
int32_t GCHBIGENDTOL(const std::string& cBytes);

class SHAPEFILE {
public:
    // One entry of the record index (56 bytes).
    struct IndexEntry {
        int32_t number = 0;      // record number of the record header
        int32_t type = 0;        // normalised shape type: 0, 1, 3, 5, 8 or 31
        uint32_t offset = 0;     // where the geometry data begins in the .shp
        uint32_t length = 0;     // bytes of geometry data
        double box[4] = {0, 0, 0, 0};  // Xmin, Ymin, Xmax, Ymax
        int32_t colour = 0;      // RGB; -1 = none assigned yet
        int32_t parts = 0;       // part count (0 for points and multipoints)
    };

    // Opens cPath read-only; a failed open leaves the object without a file.
    SHAPEFILE(const std::string& cKey, SHAPEHANDLE* oOwner, GRAPHICS* oSurface, const std::string& cPath);
    ~SHAPEFILE();
    SHAPEFILE(const SHAPEFILE&) = delete;
    SHAPEFILE& operator=(const SHAPEFILE&) = delete;

    // Closes the file, frees the index and drops the references.
    void DESTROY();

    // Reads and checks the main header and fills the file box and the view box.
    bool READFILEHEADER();
    // Draws every record that the selection and extraction let through.
    bool PAINTSHAPEFIGURES();
    // Walks the file and builds the record index, drawing while walking
    // when lDraw is true.
    bool RUNSHAPEFIRST(bool lDraw);
    // Redraws from the record index.
    bool RUNSHAPEARRAY();

    // Draw one record from its data (the record content from the skip on).
    SHAPEFILE& DRAWPOINT(const std::string& cData);
    SHAPEFILE& DRAWMULTIPOINT(const std::string& cData);
    SHAPEFILE& DRAWPOLYLINE(const std::string& cData);
    SHAPEFILE& DRAWPOLYGON(const std::string& cData);
    SHAPEFILE& DRAWMULTIPATCH(const std::string& cData);

    // The record count and {{Xmin, Ymin}, {Xmax, Ymax}} of the file box; 0
    // and none when the file is not open or cannot be indexed.
    SHAPEFILE& GETSHAPEFILEBOX(uint32_t& nRecords, ARRAY& aBox);

    // Selection box and device area.
    SHAPEFILE& SETSHAPESELECTBOX(double nXmin, double nYmin, double nXmax, double nYmax);
    SHAPEFILE& SETSHAPEUNSELECTBOX();
    bool TESTSELECTION(double nXmin, double nYmin, double nXmax, double nYmax) const;
    SHAPEFILE& SETSHAPESELECTAREA(double nX, double nY, double nWidth, double nHeight);
    SHAPEFILE& SETSHAPEUNSELECTAREA();

    // Extraction by record positions (from 1).
    SHAPEFILE& SETSHAPEEXTRACTREC(const ARRAY& aRecords, bool lInvert);
    SHAPEFILE& SETSHAPEUNEXTRACTREC();
    bool TESTEXTRACTION(int64_t nRecord) const;

    // Colours.
    uint32_t GETSHAPECOLOR(int64_t nRecord);
    SHAPEFILE& SETSHAPECOLORRANDOM();
    SHAPEFILE& SETSHAPECOLORNORMAL();
    SHAPEFILE& SETSHAPECOLORTRANS();
    // Takes the colours (RGB values) when the argument is an array.
    SHAPEFILE& SETSHAPECOLORARRAY(const USUAL& aColours);

    // Record queries; on failure the shape type is -1, the record number or
    // position 0 and the coordinates or box none.
    SHAPEFILE& GETSHAPEFIGCOORDREC(int64_t nRecord, int32_t& nRecordNumber, int32_t& nShapeType, ARRAY& aCoords);
    SHAPEFILE& GETSHAPEFIGCOORDID(int32_t nRecordNumber, int64_t& nRecord, int32_t& nShapeType, ARRAY& aCoords);
    SHAPEFILE& GETSHAPEFIGBOXREC(int64_t nRecord, int32_t& nRecordNumber, int32_t& nShapeType, ARRAY& aBox,
                                 int32_t& nParts);
    SHAPEFILE& GETSHAPEFIGBOXID(int32_t nRecordNumber, int64_t& nRecord, int32_t& nShapeType, ARRAY& aBox,
                                int32_t& nParts);

    // World coordinates of one record's data.
    SHAPEFILE& COORDPOINT(const std::string& cData, ARRAY& aCoords);
    SHAPEFILE& COORDMULTIPOINT(const std::string& cData, ARRAY& aCoords);
    SHAPEFILE& COORDPOLYLINE(const std::string& cData, ARRAY& aCoords);
    SHAPEFILE& COORDPOLYGON(const std::string& cData, ARRAY& aCoords);
    SHAPEFILE& COORDMULTIPATCH(const std::string& cData, ARRAY& aCoords);

    // Read access for the registry and tests.
    uint32_t recordCount() const { return _NRECORDS; }
    const std::vector<IndexEntry>& recordIndex() const { return _PRECORDINDEX; }
    bool isOpen() const { return _NSHPHANDLE != platform::invalidFile; }

private:
    // Reads up to n bytes at pos; the bytes read (fewer at the end of the file).
    std::string readAt(platform::FileHandle fd, uint64_t pos, uint64_t n) const;
    // Draws entry data by its normalised type.
    void drawByType(int32_t type, const std::string& data);
    void coordsByType(int32_t type, const std::string& data, ARRAY& aCoords);
    // Sets the record colour as line or fill colour by type.
    void applyColour(int32_t type, uint32_t colour);
    bool selectedForDrawing(int64_t position, const double* box) const;
    // The device points of a record, or false when nothing can be drawn.
    bool devicePoints(const std::string& cData, uint64_t pointStart, uint32_t count, std::vector<int32_t>& out) const;
    // A polygon or polyline record: its parts in device points, drawn as one
    // Single object or, with several parts, one Group object.
    template <class Single, class Group>
    void drawPartFigures(const std::string& cData);
    int32_t devX(double x) const;
    int32_t devY(double y) const;
    // Index entry by position (from 1), or null.
    const IndexEntry* entryAt(int64_t nRecord) const;
    bool ensureIndex();

    GRAPHICS* _OSURFACE = nullptr;
    SHAPEHANDLE* _OOWNER = nullptr;
    platform::FileHandle _NSHPHANDLE = platform::invalidFile;
    std::vector<IndexEntry> _PRECORDINDEX;
    int32_t _NSHAPETYPE = 0;
    uint32_t _NRECORDS = 0;
    uint64_t _NFILELENGTH = 0;
    uint16_t _WFILLED = 0;
    uint16_t _WCOLORMODE = 0;
    std::string _CKEY;
    std::string _CSHPFILE;
    double _NAREAX = 0, _NAREAY = 0, _NAREAWIDTH = 0, _NAREAHEIGHT = 0;
    bool _LSELECTBOX = false;
    bool _LSELECTTEST = false;
    bool _LEXTRACT = false;
    bool _LEXTRACTINVERT = false;
    bool _LSELECTAREA = false;
    bool _LRECORDCOLOR = false;
    double _NVIEWXMIN = 0, _NVIEWYMIN = 0, _NVIEWXMAX = 0, _NVIEWYMAX = 0;
    double _NFILEXMIN = 0, _NFILEYMIN = 0, _NFILEXMAX = 0, _NFILEYMAX = 0;
    ARRAY _ACOLORS;
    ARRAY _AEXTRACT;
};
