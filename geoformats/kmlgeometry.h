// KML from the geometry records of a shapefile or generate source: one
// placemark per point, per polyline part, per outer polygon ring with the
// holes that follow it, and per point of a multipoint, in the document of
// kmlformat.h.
//
// Whether a later ring of a polygon is a hole is decided from the
// orientation of the whole ring (its signed area), not from the turn at
// one vertex: a counter-clockwise ring is a hole, whatever vertex it
// starts at. The first ring of a feature is always an outer boundary.
// Features with a record that failed to transform are left out and
// counted, never written with source coordinates.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "filetrans/formats.h"
#include "geoformats/runhooks.h"
#include "geoformats/shapeengine.h"
#include "geoformats/tempsatz.h"

namespace geoformats {

// Twice the signed area of a ring (X east, Y north): positive when it runs
// counter-clockwise. The ring may or may not repeat its first vertex.
double ringArea2(const std::vector<TEMPSATZ>& ring);
// True when the ring is a hole: counter-clockwise, or without area.
bool ISPOLYGONHOLE(const std::vector<TEMPSATZ>& ring);

// Writes the whole KML document of temp's feature groups through write.
// The end lines are written in every case. False after a cancel, an empty
// record file (text 23), an unknown shape type (text 45) or a failed
// write, which has been shown and written to the protocol.
bool exportKml(TempRecordFile& temp, const std::function<bool(const std::string&)>& write, const RunHooks& hooks,
               bool german);

class KMLGEOWRITER : public INTERMEDIATEWRITER {
public:
    bool FINISH(RUNCONTEXT& run, bool cancelled) override;
};

// The row of KML targets of geometry sources (through the intermediate
// file).
void registerKmlGeometryTarget();

}  // namespace geoformats
