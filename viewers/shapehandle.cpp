/*
 * Keeps a per-surface registry of open shapefiles, keyed by the upper-cased name, and provides
 * free functions that route each shape operation from a GRAPHICS surface to the registered file of
 * that name. Names and files sit in two parallel vectors, so index k of one belongs to index k of
 * the other, and every insert and erase touches both. The surface holds the registry in its
 * _OSHAPEHANDLE field; shapeHandleOf creates it on demand for some operations, while others skip
 * when it is absent. A name must be opened with SETSHAPEFILEOBJECT before other operations on it
 * act; for an unregistered name they only set fallback outputs.
 */
#include "viewers/shapehandle.h"

#include <algorithm>

#include "foundation/text.h"

// The surface pointer is handed to each SHAPEFILE opened here and is not owned by the registry.
SHAPEHANDLE::SHAPEHANDLE(GRAPHICS* oSurface) : _OSURFACE(oSurface) {}

// DESTROY empties both vectors, so running it after an earlier explicit DESTROY only clears
// already empty state.
SHAPEHANDLE::~SHAPEHANDLE() { DESTROY(); }

SHAPEFILE* SHAPEHANDLE::lookup(const std::string& cName) const {
    // Matching is by upper-cased ASCII and untrimmed: "a.shp" finds "A.SHP", but " a.shp" does
    // not.
    const std::string key = text::upperAscii(cName);
    // Linear scan where the first equal key wins; SETSHAPEFILEOBJECT checks for the key before
    // registering, so it never adds the same key twice.
    for (size_t k = 0; k < _ASHAPENAMES.size(); ++k)
        // The whole key: "A.SHP" must never find "A.SHP.BAK", nor "" the
        // first file.
        if (_ASHAPENAMES[k] == key)
            return _ASHAPEFILES[k].get();
    return nullptr;
}

SHAPEHANDLE& SHAPEHANDLE::SETSHAPEFILEOBJECT(const std::string& cName, const std::string& cPath) {
    // Only the path is trimmed; the name keeps its blanks, so "A" and "A " become separate
    // entries.
    const std::string path = text::trimmed(cPath);
    const std::string key = text::upperAscii(cName);
    // An already registered name is simply selected again and the path is ignored, so reopening a
    // name from another path needs SETSHAPEFILECLOSE first.
    if (SHAPEFILE* found = lookup(cName)) {
        _OSHAPEFILE = found;
        return *this;
    }
    // The new file receives the upper-cased key, this registry and the surface.
    auto file = std::make_unique<SHAPEFILE>(key, this, _OSURFACE, path);
    // Only a file whose header reads back is registered and selected.
    if (file->READFILEHEADER()) {
        _OSHAPEFILE = file.get();
        _ASHAPENAMES.push_back(key);
        _ASHAPEFILES.push_back(std::move(file));
    } else {
        // A rejected file is destroyed, then freed when `file` leaves scope; the selection is
        // cleared even if another file was selected before.
        file->DESTROY();
        _OSHAPEFILE = nullptr;
    }
    return *this;
}

SHAPEHANDLE& SHAPEHANDLE::SETSHAPEFILECLOSE(const std::string& cName) {
    SHAPEFILE* found = lookup(cName);
    // Closing an unknown name changes nothing, not even the selection.
    if (!found)
        return *this;
    for (size_t k = 0; k < _ASHAPEFILES.size(); ++k)
        if (_ASHAPEFILES[k].get() == found) {
            // The file is moved out before its slot is erased, so it stays alive until DESTROY
            // runs on it after it has left the registry; it is freed at the end of this block.
            std::unique_ptr<SHAPEFILE> removed = std::move(_ASHAPEFILES[k]);
            _ASHAPEFILES.erase(_ASHAPEFILES.begin() + static_cast<std::ptrdiff_t>(k));
            // The same index k is erased from the names, keeping the two vectors parallel.
            _ASHAPENAMES.erase(_ASHAPENAMES.begin() + static_cast<std::ptrdiff_t>(k));
            removed->DESTROY();
            break;
        }
    // The selection is cleared whichever file was selected, not only when it was the closed one.
    _OSHAPEFILE = nullptr;
    return *this;
}

void SHAPEHANDLE::DESTROY() {
    // Each file gets DESTROY before the vector frees it; empty slots are skipped.
    for (auto& f : _ASHAPEFILES)
        if (f)
            f->DESTROY();
    _ASHAPEFILES.clear();
    _ASHAPENAMES.clear();
    _OSHAPEFILE = nullptr;
    // The surface pointer is dropped as well, so nothing here refers to the surface after DESTROY.
    _OSURFACE = nullptr;
}

// Forwards one call to the registered file of cName and returns the registry; an unknown name
// makes the call a no-op. Used for the calls without output arguments.
#define PVX_FORWARD(call)                  \
    if (SHAPEFILE* f = lookup(cName))      \
        f->call;                           \
    return *this

SHAPEHANDLE& SHAPEHANDLE::PAINTSHAPEFIGURES(const std::string& cName) {
    if (SHAPEFILE* f = lookup(cName))
        f->PAINTSHAPEFIGURES();
    return *this;
}
SHAPEHANDLE& SHAPEHANDLE::SETSHAPECOLORRANDOM(const std::string& cName) { PVX_FORWARD(SETSHAPECOLORRANDOM()); }
SHAPEHANDLE& SHAPEHANDLE::SETSHAPECOLORTRANS(const std::string& cName) { PVX_FORWARD(SETSHAPECOLORTRANS()); }
SHAPEHANDLE& SHAPEHANDLE::SETSHAPECOLORNORMAL(const std::string& cName) { PVX_FORWARD(SETSHAPECOLORNORMAL()); }
SHAPEHANDLE& SHAPEHANDLE::SETSHAPECOLORARRAY(const std::string& cName, const USUAL& aColours) {
    PVX_FORWARD(SETSHAPECOLORARRAY(aColours));
}
SHAPEHANDLE& SHAPEHANDLE::SETSHAPESELECTBOX(const std::string& cName, double nXmin, double nYmin, double nXmax,
                                            double nYmax) {
    PVX_FORWARD(SETSHAPESELECTBOX(nXmin, nYmin, nXmax, nYmax));
}
SHAPEHANDLE& SHAPEHANDLE::SETSHAPEUNSELECTBOX(const std::string& cName) { PVX_FORWARD(SETSHAPEUNSELECTBOX()); }
SHAPEHANDLE& SHAPEHANDLE::SETSHAPESELECTAREA(const std::string& cName, double nX, double nY, double nWidth,
                                             double nHeight) {
    PVX_FORWARD(SETSHAPESELECTAREA(nX, nY, nWidth, nHeight));
}
SHAPEHANDLE& SHAPEHANDLE::SETSHAPEUNSELECTAREA(const std::string& cName) { PVX_FORWARD(SETSHAPEUNSELECTAREA()); }
SHAPEHANDLE& SHAPEHANDLE::SETSHAPEEXTRACTREC(const std::string& cName, const ARRAY& aRecords, bool lInvert) {
    PVX_FORWARD(SETSHAPEEXTRACTREC(aRecords, lInvert));
}
SHAPEHANDLE& SHAPEHANDLE::SETSHAPEUNEXTRACTREC(const std::string& cName) { PVX_FORWARD(SETSHAPEUNEXTRACTREC()); }

SHAPEHANDLE& SHAPEHANDLE::GETSHAPEFILEBOX(const std::string& cName, uint32_t& nFigures, ARRAY& aBox) {
    // For an unknown name nFigures becomes 0 while aBox is untouched, so a miss shows as nFigures
    // being 0.
    if (SHAPEFILE* f = lookup(cName))
        f->GETSHAPEFILEBOX(nFigures, aBox);
    else
        nFigures = 0;  // the box stays as it was
    return *this;
}

SHAPEHANDLE& SHAPEHANDLE::GETSHAPEFIGCOORDREC(const std::string& cName, int64_t nRecord, int32_t& nRecordNumber,
                                              int32_t& nShapeType, ARRAY& aCoords) {
    // In the four figure queries a miss is signalled by nShapeType = -1; the other outputs keep
    // the values the caller passed.
    if (SHAPEFILE* f = lookup(cName))
        f->GETSHAPEFIGCOORDREC(nRecord, nRecordNumber, nShapeType, aCoords);
    else
        nShapeType = -1;
    return *this;
}

SHAPEHANDLE& SHAPEHANDLE::GETSHAPEFIGCOORDID(const std::string& cName, int32_t nRecordNumber, int64_t& nRecord,
                                             int32_t& nShapeType, ARRAY& aCoords) {
    if (SHAPEFILE* f = lookup(cName))
        f->GETSHAPEFIGCOORDID(nRecordNumber, nRecord, nShapeType, aCoords);
    else
        nShapeType = -1;
    return *this;
}

SHAPEHANDLE& SHAPEHANDLE::GETSHAPEFIGBOXREC(const std::string& cName, int64_t nRecord, int32_t& nRecordNumber,
                                            int32_t& nShapeType, ARRAY& aBox, int32_t& nParts) {
    if (SHAPEFILE* f = lookup(cName))
        f->GETSHAPEFIGBOXREC(nRecord, nRecordNumber, nShapeType, aBox, nParts);
    else
        nShapeType = -1;
    return *this;
}

SHAPEHANDLE& SHAPEHANDLE::GETSHAPEFIGBOXID(const std::string& cName, int32_t nRecordNumber, int64_t& nRecord,
                                           int32_t& nShapeType, ARRAY& aBox, int32_t& nParts) {
    if (SHAPEFILE* f = lookup(cName))
        f->GETSHAPEFIGBOXID(nRecordNumber, nRecord, nShapeType, aBox, nParts);
    else
        nShapeType = -1;
    return *this;
}

#undef PVX_FORWARD

// --- the surface's operations ---

SHAPEHANDLE* shapeHandleOf(GRAPHICS& g, bool create) {
    // dynamic_cast gives null both when the surface has no registry and when the field holds
    // another ShapeHandleBase kind; with create set, either case gets a fresh registry stored in
    // the field, replacing what was there.
    auto* handle = dynamic_cast<SHAPEHANDLE*>(g._OSHAPEHANDLE.get());
    if (!handle && create) {
        auto made = std::make_shared<SHAPEHANDLE>(&g);
        handle = made.get();
        g._OSHAPEHANDLE = made;
    }
    return handle;
}

GRAPHICS& PAINTSHAPECANVAS(GRAPHICS& g, const std::string& cName, bool lColour) {
    // The name doubles as the path, so the file is opened from the name itself; an already
    // registered name is reused.
    SETSHAPEFILEOBJECT(g, cName, cName);
    // The colour mode is set before painting: true gives random colours, false transparent ones.
    if (lColour)
        SETSHAPECOLORRANDOM(g, cName);
    else
        SETSHAPECOLORTRANS(g, cName);
    // If the open failed nothing is registered, so painting does nothing.
    return PAINTSHAPEFIGURES(g, cName);
}

GRAPHICS& SETSHAPEFILEOBJECT(GRAPHICS& g, const std::string& cName, const std::string& cPath) {
    // Opening always creates the registry.
    shapeHandleOf(g, true)->SETSHAPEFILEOBJECT(cName, cPath);
    return g;
}

GRAPHICS& GETSHAPEFILEBOX(GRAPHICS& g, const std::string& cName, uint32_t& nFigures, ARRAY& aBox) {
    // Creating the registry means an unknown name still sets nFigures to 0 rather than leaving the
    // caller's value.
    shapeHandleOf(g, true)->GETSHAPEFILEBOX(cName, nFigures, aBox);
    return g;
}

GRAPHICS& SETSHAPEFILECLOSE(GRAPHICS& g, const std::string& cName) {
    // Closing never creates a registry.
    if (SHAPEHANDLE* h = shapeHandleOf(g, false))
        h->SETSHAPEFILECLOSE(cName);
    return g;
}

// PVX_CREATE makes the registry first, so the call always reaches SHAPEHANDLE and its fallback
// outputs; PVX_SKIP does nothing when the surface has no registry.
#define PVX_CREATE(call)                    \
    shapeHandleOf(g, true)->call;           \
    return g
#define PVX_SKIP(call)                                  \
    if (SHAPEHANDLE* h = shapeHandleOf(g, false))       \
        h->call;                                        \
    return g

// Painting, unselecting and extraction skip a missing registry; colours, selections and the figure
// queries create it.
GRAPHICS& PAINTSHAPEFIGURES(GRAPHICS& g, const std::string& cName) { PVX_SKIP(PAINTSHAPEFIGURES(cName)); }
GRAPHICS& SETSHAPECOLORRANDOM(GRAPHICS& g, const std::string& cName) { PVX_CREATE(SETSHAPECOLORRANDOM(cName)); }
GRAPHICS& SETSHAPECOLORTRANS(GRAPHICS& g, const std::string& cName) { PVX_CREATE(SETSHAPECOLORTRANS(cName)); }
GRAPHICS& SETSHAPECOLORNORMAL(GRAPHICS& g, const std::string& cName) { PVX_CREATE(SETSHAPECOLORNORMAL(cName)); }
GRAPHICS& SETSHAPECOLORARRAY(GRAPHICS& g, const std::string& cName, const USUAL& aColours) {
    PVX_CREATE(SETSHAPECOLORARRAY(cName, aColours));
}
GRAPHICS& SETSHAPESELECTBOX(GRAPHICS& g, const std::string& cName, double nXmin, double nYmin, double nXmax,
                            double nYmax) {
    PVX_CREATE(SETSHAPESELECTBOX(cName, nXmin, nYmin, nXmax, nYmax));
}
GRAPHICS& SETSHAPEUNSELECTBOX(GRAPHICS& g, const std::string& cName) { PVX_SKIP(SETSHAPEUNSELECTBOX(cName)); }
GRAPHICS& SETSHAPESELECTAREA(GRAPHICS& g, const std::string& cName, double nX, double nY, double nWidth,
                             double nHeight) {
    PVX_CREATE(SETSHAPESELECTAREA(cName, nX, nY, nWidth, nHeight));
}
GRAPHICS& SETSHAPEUNSELECTAREA(GRAPHICS& g, const std::string& cName) { PVX_SKIP(SETSHAPEUNSELECTAREA(cName)); }
GRAPHICS& SETSHAPEEXTRACTREC(GRAPHICS& g, const std::string& cName, const ARRAY& aRecords, bool lInvert) {
    PVX_SKIP(SETSHAPEEXTRACTREC(cName, aRecords, lInvert));
}
GRAPHICS& SETSHAPEUNEXTRACTREC(GRAPHICS& g, const std::string& cName) { PVX_SKIP(SETSHAPEUNEXTRACTREC(cName)); }
GRAPHICS& GETSHAPEFIGCOORDREC(GRAPHICS& g, const std::string& cName, int64_t nRecord, int32_t& nRecordNumber,
                              int32_t& nShapeType, ARRAY& aCoords) {
    // A fresh registry holds no files, so querying an unopened name still sets nShapeType to -1.
    PVX_CREATE(GETSHAPEFIGCOORDREC(cName, nRecord, nRecordNumber, nShapeType, aCoords));
}
GRAPHICS& GETSHAPEFIGCOORDID(GRAPHICS& g, const std::string& cName, int32_t nRecordNumber, int64_t& nRecord,
                             int32_t& nShapeType, ARRAY& aCoords) {
    PVX_CREATE(GETSHAPEFIGCOORDID(cName, nRecordNumber, nRecord, nShapeType, aCoords));
}
GRAPHICS& GETSHAPEFIGBOXREC(GRAPHICS& g, const std::string& cName, int64_t nRecord, int32_t& nRecordNumber,
                            int32_t& nShapeType, ARRAY& aBox, int32_t& nParts) {
    PVX_CREATE(GETSHAPEFIGBOXREC(cName, nRecord, nRecordNumber, nShapeType, aBox, nParts));
}
GRAPHICS& GETSHAPEFIGBOXID(GRAPHICS& g, const std::string& cName, int32_t nRecordNumber, int64_t& nRecord,
                           int32_t& nShapeType, ARRAY& aBox, int32_t& nParts) {
    PVX_CREATE(GETSHAPEFIGBOXID(cName, nRecordNumber, nRecord, nShapeType, aBox, nParts));
}

#undef PVX_CREATE
#undef PVX_SKIP
