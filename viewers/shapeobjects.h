// Drawing objects for polygons and polylines whose points are already
// device coordinates. The shapefile renderer converts a record's points once
// into a buffer of 32-bit pairs and hands the buffer to one of these objects;
// the objects only borrow the buffers, which the creator keeps alive until
// the object has been drawn.
#pragma once

#include <cstdint>

#include "graphics/objectshape.h"

// One polygon; fill flag 1 fills it with the surface's fill settings, any
// other value draws the outline only.
class OBJECTPOLYGONDEV : public OBJECTSHAPE {
public:
    OBJECTPOLYGONDEV(GRAPHICS* oSurface, const int32_t* pPoints, int32_t nCount, uint16_t nFilled = 0);
    void DRAW() override;
    void DESTROY() override;

    const int32_t* _PPOINTS = nullptr;
    int32_t _NPOINTS = 0;
    uint16_t _WFILLED = 0;
};

// Several polygons drawn as one figure: the alternate (even-odd) rule fills
// them, so a part inside another is a hole and overlaps cancel.
class OBJECTPOLYGONGROUPDEV : public OBJECTSHAPE {
public:
    OBJECTPOLYGONGROUPDEV(GRAPHICS* oSurface, const int32_t* pPoints, const int32_t* pCounts, int32_t nParts,
                          uint16_t nFilled = 0);
    void DRAW() override;
    void DESTROY() override;

    const int32_t* _PPOINTS = nullptr;
    const int32_t* _PCOUNTS = nullptr;
    int32_t _NPARTS = 0;
    uint16_t _WFILLED = 0;
};

// One polyline with the surface's geometric line pen; never filled.
class OBJECTLINEDEV : public OBJECTSHAPE {
public:
    OBJECTLINEDEV(GRAPHICS* oSurface, const int32_t* pPoints, int32_t nCount, uint16_t nFilled = 0);
    void DRAW() override;
    void DESTROY() override;

    const int32_t* _PPOINTS = nullptr;
    int32_t _NPOINTS = 0;
    uint16_t _WFILLED = 0;  // carried, not used
};

// Several polylines in one call.
class OBJECTLINEGROUPDEV : public OBJECTSHAPE {
public:
    OBJECTLINEGROUPDEV(GRAPHICS* oSurface, const int32_t* pPoints, const int32_t* pCounts, uint32_t nParts,
                       uint16_t nFilled = 0);
    void DRAW() override;
    void DESTROY() override;

    const int32_t* _PPOINTS = nullptr;
    const int32_t* _PCOUNTS = nullptr;
    uint32_t _NPARTS = 0;
    uint16_t _WFILLED = 0;  // carried, not used
};
