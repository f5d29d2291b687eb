// SHAPEHANDLE: a drawing surface's registry of open shapefiles, and the
// surface's shape operations, which name a file by its name, make sure the
// registry exists (or skip when it does not) and forward to it. The surface
// keeps its registry in its _OSHAPEHANDLE field and destroys it with itself.
//
// Keys are the names in upper case, nothing else (blanks stay); a key
// matches every registered key that begins with it, the first in order of
// registration.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "platform/usual.h"
#include "viewers/shapefile.h"

class SHAPEHANDLE : public ShapeHandleBase {
public:
    explicit SHAPEHANDLE(GRAPHICS* oSurface);
    ~SHAPEHANDLE() override;

    // Selects the file of the name, opening it from the trimmed path when it
    // is not registered; a file that cannot be opened or fails its header
    // check is not registered.
    SHAPEHANDLE& SETSHAPEFILEOBJECT(const std::string& cName, const std::string& cPath);
    SHAPEHANDLE& SETSHAPEFILECLOSE(const std::string& cName);
    void DESTROY() override;

    SHAPEHANDLE& PAINTSHAPEFIGURES(const std::string& cName);
    SHAPEHANDLE& SETSHAPECOLORRANDOM(const std::string& cName);
    SHAPEHANDLE& SETSHAPECOLORTRANS(const std::string& cName);
    SHAPEHANDLE& SETSHAPECOLORNORMAL(const std::string& cName);
    SHAPEHANDLE& SETSHAPECOLORARRAY(const std::string& cName, const USUAL& aColours);
    SHAPEHANDLE& SETSHAPESELECTBOX(const std::string& cName, double nXmin, double nYmin, double nXmax, double nYmax);
    SHAPEHANDLE& SETSHAPEUNSELECTBOX(const std::string& cName);
    SHAPEHANDLE& SETSHAPESELECTAREA(const std::string& cName, double nX, double nY, double nWidth, double nHeight);
    SHAPEHANDLE& SETSHAPEUNSELECTAREA(const std::string& cName);
    SHAPEHANDLE& SETSHAPEEXTRACTREC(const std::string& cName, const ARRAY& aRecords, bool lInvert);
    SHAPEHANDLE& SETSHAPEUNEXTRACTREC(const std::string& cName);
    SHAPEHANDLE& GETSHAPEFILEBOX(const std::string& cName, uint32_t& nFigures, ARRAY& aBox);
    SHAPEHANDLE& GETSHAPEFIGCOORDREC(const std::string& cName, int64_t nRecord, int32_t& nRecordNumber,
                                     int32_t& nShapeType, ARRAY& aCoords);
    SHAPEHANDLE& GETSHAPEFIGCOORDID(const std::string& cName, int32_t nRecordNumber, int64_t& nRecord,
                                    int32_t& nShapeType, ARRAY& aCoords);
    SHAPEHANDLE& GETSHAPEFIGBOXREC(const std::string& cName, int64_t nRecord, int32_t& nRecordNumber,
                                   int32_t& nShapeType, ARRAY& aBox, int32_t& nParts);
    SHAPEHANDLE& GETSHAPEFIGBOXID(const std::string& cName, int32_t nRecordNumber, int64_t& nRecord,
                                  int32_t& nShapeType, ARRAY& aBox, int32_t& nParts);

    // The registered file of a name, or null.
    SHAPEFILE* lookup(const std::string& cName) const;

    std::vector<std::string> _ASHAPENAMES;
    std::vector<std::unique_ptr<SHAPEFILE>> _ASHAPEFILES;
    SHAPEFILE* _OSHAPEFILE = nullptr;
    GRAPHICS* _OSURFACE = nullptr;
};

// The surface's registry; created when missing if `create` is true, else null.
SHAPEHANDLE* shapeHandleOf(GRAPHICS& g, bool create);

// The surface's shape operations. Each returns the surface; results travel in
// the by-reference arguments.
GRAPHICS& PAINTSHAPECANVAS(GRAPHICS& g, const std::string& cName, bool lColour);
GRAPHICS& SETSHAPEFILEOBJECT(GRAPHICS& g, const std::string& cName, const std::string& cPath);
GRAPHICS& GETSHAPEFILEBOX(GRAPHICS& g, const std::string& cName, uint32_t& nFigures, ARRAY& aBox);
GRAPHICS& SETSHAPEFILECLOSE(GRAPHICS& g, const std::string& cName);
GRAPHICS& PAINTSHAPEFIGURES(GRAPHICS& g, const std::string& cName);
GRAPHICS& SETSHAPECOLORRANDOM(GRAPHICS& g, const std::string& cName);
GRAPHICS& SETSHAPECOLORTRANS(GRAPHICS& g, const std::string& cName);
GRAPHICS& SETSHAPECOLORNORMAL(GRAPHICS& g, const std::string& cName);
GRAPHICS& SETSHAPECOLORARRAY(GRAPHICS& g, const std::string& cName, const USUAL& aColours);
GRAPHICS& SETSHAPESELECTBOX(GRAPHICS& g, const std::string& cName, double nXmin, double nYmin, double nXmax,
                            double nYmax);
GRAPHICS& SETSHAPEUNSELECTBOX(GRAPHICS& g, const std::string& cName);
GRAPHICS& SETSHAPESELECTAREA(GRAPHICS& g, const std::string& cName, double nX, double nY, double nWidth,
                             double nHeight);
GRAPHICS& SETSHAPEUNSELECTAREA(GRAPHICS& g, const std::string& cName);
GRAPHICS& SETSHAPEEXTRACTREC(GRAPHICS& g, const std::string& cName, const ARRAY& aRecords, bool lInvert = false);
GRAPHICS& SETSHAPEUNEXTRACTREC(GRAPHICS& g, const std::string& cName);
GRAPHICS& GETSHAPEFIGCOORDREC(GRAPHICS& g, const std::string& cName, int64_t nRecord, int32_t& nRecordNumber,
                              int32_t& nShapeType, ARRAY& aCoords);
GRAPHICS& GETSHAPEFIGCOORDID(GRAPHICS& g, const std::string& cName, int32_t nRecordNumber, int64_t& nRecord,
                             int32_t& nShapeType, ARRAY& aCoords);
GRAPHICS& GETSHAPEFIGBOXREC(GRAPHICS& g, const std::string& cName, int64_t nRecord, int32_t& nRecordNumber,
                            int32_t& nShapeType, ARRAY& aBox, int32_t& nParts);
GRAPHICS& GETSHAPEFIGBOXID(GRAPHICS& g, const std::string& cName, int32_t nRecordNumber, int64_t& nRecord,
                           int32_t& nShapeType, ARRAY& aBox, int32_t& nParts);
