#include "viewers/shapeobjects.h"

// Device points are QPoint, the point type platform::DC::polygon takes.
#include <QPoint>
#include <new>
#include <vector>

namespace {

// Device points of one run of the caller's buffer.
std::vector<QPoint> pointsOf(const int32_t* buffer, int64_t first, int64_t count) {
    std::vector<QPoint> out;
    if (!buffer || count <= 0)
        return out;
    out.reserve(static_cast<size_t>(count));
    for (int64_t i = first; i < first + count; ++i)
        out.emplace_back(buffer[2 * i], buffer[2 * i + 1]);
    return out;
}

// The device points of each part: the buffer's runs one after the other,
// a part of negative count taken as empty. Throws std::bad_alloc.
template <class Count>
std::vector<std::vector<QPoint>> partsOf(const int32_t* buffer, const int32_t* counts, Count nParts) {
    std::vector<std::vector<QPoint>> parts;
    int64_t first = 0;
    for (Count k = 0; k < nParts; ++k) {
        const int64_t n = counts[k] > 0 ? counts[k] : 0;
        parts.push_back(pointsOf(buffer, first, n));
        first += n;
    }
    return parts;
}

void polyline(platform::DC& dc, const std::vector<QPoint>& pts) {
    if (pts.empty())
        return;
    dc.moveTo(pts[0].x(), pts[0].y());
    for (size_t i = 1; i < pts.size(); ++i)
        dc.lineTo(pts[i].x(), pts[i].y());
}

// Both passes of one or several polylines with the surface's line pen.
void drawPolylines(const OBJECTSHAPE& object, const std::vector<std::vector<QPoint>>& parts) {
    object.eachDrawPass([&](platform::DC& dc) {
        OBJECTSHAPE::LinePass state(object, dc);
        for (const auto& part : parts)
            polyline(dc, part);
    });
}

}  // namespace

// --- one polygon ---

DeviceRunObject::DeviceRunObject(GRAPHICS* oSurface, const int32_t* pPoints, int32_t nCount, uint16_t nFilled)
    : _PPOINTS(pPoints), _NPOINTS(nCount), _WFILLED(nFilled) {
    _OSURFACE = oSurface;
    INIT();
}

void DeviceRunObject::DESTROY() {
    OBJECTSHAPE::DESTROY();
    _PPOINTS = nullptr;
}

OBJECTPOLYGONDEV::OBJECTPOLYGONDEV(GRAPHICS* oSurface, const int32_t* pPoints, int32_t nCount, uint16_t nFilled)
    : DeviceRunObject(oSurface, pPoints, nCount, nFilled) {}

void OBJECTPOLYGONDEV::DRAW() {
    std::vector<QPoint> pts;
    try {
        pts = pointsOf(_PPOINTS, 0, _NPOINTS);
    } catch (const std::bad_alloc&) {
        return;
    }
    if (pts.empty())
        return;
    const FillPlan plan = polygonFill(_WFILLED);
    eachDrawPass([&](platform::DC& dc) {
        FigurePass state(*this, dc, plan);
        dc.polygon(pts);
    });
}

// --- several polygons ---

OBJECTPOLYGONGROUPDEV::OBJECTPOLYGONGROUPDEV(GRAPHICS* oSurface, const int32_t* pPoints, const int32_t* pCounts,
                                             int32_t nParts, uint16_t nFilled)
    : DevicePartsObject(oSurface, pPoints, pCounts, nParts, nFilled) {}

void OBJECTPOLYGONGROUPDEV::DRAW() {
    if (!_PPOINTS || !_PCOUNTS || _NPARTS <= 0)
        return;
    // The rings, and one closed path through all of them for the fill: each
    // ring is closed on its first point, the rings are joined through their
    // first points and the path returns the same way, so every joining edge
    // is passed twice and adds nothing under the alternate rule.
    std::vector<std::vector<QPoint>> rings;
    std::vector<QPoint> fillPath;
    try {
        rings = partsOf(_PPOINTS, _PCOUNTS, _NPARTS);
        std::vector<QPoint> starts;
        for (const auto& ring : rings) {
            if (ring.empty())
                continue;
            starts.push_back(ring.front());
            fillPath.insert(fillPath.end(), ring.begin(), ring.end());
            if (ring.back() != ring.front())
                fillPath.push_back(ring.front());
        }
        for (size_t i = starts.size(); i-- > 1;)
            fillPath.push_back(starts[i - 1]);
    } catch (const std::bad_alloc&) {
        return;
    }
    if (fillPath.empty())
        return;
    const FillPlan plan = polygonFill(_WFILLED);
    FillPlan outlinePlan = plan;
    outlinePlan.filled = false;
    eachDrawPass([&](platform::DC& dc) {
        if (plan.filled) {
            FigurePass state(*this, dc, plan, false);
            state.select().pen(platform::Pen::null());
            dc.polygon(fillPath);
        }
        FigurePass state(*this, dc, outlinePlan);
        for (const auto& ring : rings)
            if (!ring.empty())
                dc.polygon(ring);
    });
}


// --- one polyline ---

OBJECTLINEDEV::OBJECTLINEDEV(GRAPHICS* oSurface, const int32_t* pPoints, int32_t nCount, uint16_t nFilled)
    : DeviceRunObject(oSurface, pPoints, nCount, nFilled) {}

void OBJECTLINEDEV::DRAW() {
    std::vector<std::vector<QPoint>> parts;
    try {
        parts.push_back(pointsOf(_PPOINTS, 0, _NPOINTS));
    } catch (const std::bad_alloc&) {
        return;
    }
    drawPolylines(*this, parts);
}

// --- several polylines ---

OBJECTLINEGROUPDEV::OBJECTLINEGROUPDEV(GRAPHICS* oSurface, const int32_t* pPoints, const int32_t* pCounts,
                                       uint32_t nParts, uint16_t nFilled)
    : DevicePartsObject(oSurface, pPoints, pCounts, nParts, nFilled) {}

void OBJECTLINEGROUPDEV::DRAW() {
    if (!_PPOINTS || !_PCOUNTS)
        return;
    std::vector<std::vector<QPoint>> parts;
    try {
        parts = partsOf(_PPOINTS, _PCOUNTS, _NPARTS);
    } catch (const std::bad_alloc&) {
        return;
    }
    drawPolylines(*this, parts);
}

