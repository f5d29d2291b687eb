// Drawing objects for polygons and polylines whose points are already
// device coordinates. The shapefile renderer converts a record's points once
// into a buffer of 32-bit pairs and hands the buffer to one of these objects;
// the objects only borrow the buffers, which the creator keeps alive until
// the object has been drawn.
#pragma once

#include <cstdint>

#include "graphics/objectshape.h"

// The fields of the objects that draw one run of points: the buffer, the
// number of points and the fill flag. DESTROY lets the buffer go.
class DeviceRunObject : public OBJECTSHAPE {
public:
    void DESTROY() override;

    const int32_t* _PPOINTS = nullptr;
    int32_t _NPOINTS = 0;
    uint16_t _WFILLED = 0;

protected:
    DeviceRunObject(GRAPHICS* oSurface, const int32_t* pPoints, int32_t nCount, uint16_t nFilled);
};

// The fields of the objects that draw several parts: the buffer of all
// points, the points of each part, the number of parts and the fill flag.
// DESTROY lets both buffers go.
template <class Count>
class DevicePartsObject : public OBJECTSHAPE {
public:
    void DESTROY() override {
        OBJECTSHAPE::DESTROY();
        _PPOINTS = nullptr;
        _PCOUNTS = nullptr;
    }

    const int32_t* _PPOINTS = nullptr;
    const int32_t* _PCOUNTS = nullptr;
    Count _NPARTS = 0;
    uint16_t _WFILLED = 0;

protected:
    DevicePartsObject(GRAPHICS* oSurface, const int32_t* pPoints, const int32_t* pCounts, Count nParts,
                      uint16_t nFilled)
        : _PPOINTS(pPoints), _PCOUNTS(pCounts), _NPARTS(nParts), _WFILLED(nFilled) {
        _OSURFACE = oSurface;
        INIT();
    }
};

// One polygon; fill flag 1 fills it with the surface's fill settings, any
// other value draws the outline only.
class OBJECTPOLYGONDEV : public DeviceRunObject {
public:
    OBJECTPOLYGONDEV(GRAPHICS* oSurface, const int32_t* pPoints, int32_t nCount, uint16_t nFilled = 0);
    void DRAW() override;
};

// Several polygons drawn as one figure: the alternate (even-odd) rule fills
// them, so a part inside another is a hole and overlaps cancel.
class OBJECTPOLYGONGROUPDEV : public DevicePartsObject<int32_t> {
public:
    OBJECTPOLYGONGROUPDEV(GRAPHICS* oSurface, const int32_t* pPoints, const int32_t* pCounts, int32_t nParts,
                          uint16_t nFilled = 0);
    void DRAW() override;
};

// One polyline with the surface's geometric line pen; never filled (the
// fill flag is carried, not used).
class OBJECTLINEDEV : public DeviceRunObject {
public:
    OBJECTLINEDEV(GRAPHICS* oSurface, const int32_t* pPoints, int32_t nCount, uint16_t nFilled = 0);
    void DRAW() override;
};

// Several polylines in one call (the fill flag is carried, not used).
class OBJECTLINEGROUPDEV : public DevicePartsObject<uint32_t> {
public:
    OBJECTLINEGROUPDEV(GRAPHICS* oSurface, const int32_t* pPoints, const int32_t* pCounts, uint32_t nParts,
                       uint16_t nFilled = 0);
    void DRAW() override;
};
