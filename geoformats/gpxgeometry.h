// GPX from the geometry records of a shapefile or generate source: points
// and multipoints as waypoints, polylines and polygons as one track per
// feature with one segment per part (rings closed), in the document of
// gpxformat.h. GPX 1.1 puts every waypoint before the first track, so the
// records are read twice: the waypoints first, then the tracks. Features
// with a record that failed to transform are left out and counted.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "filetrans/formats.h"
#include "geoformats/runhooks.h"
#include "geoformats/shapeengine.h"
#include "geoformats/tempsatz.h"

namespace geoformats {

// Writes the whole GPX document of temp's feature groups through write;
// </gpx> in every case. False after a cancel, an empty record file (text
// 23), an unknown shape type (text 45) or a failed write, which has been
// shown and written to the protocol.
bool exportGpx(TempRecordFile& temp, const std::function<bool(const std::string&)>& write, const RunHooks& hooks,
               bool german);

class GPXGEOWRITER : public INTERMEDIATEWRITER {
public:
    bool FINISH(RUNCONTEXT& run, bool cancelled) override;
};

// The row of GPX targets of geometry sources (through the intermediate
// file).
void registerGpxGeometryTarget();

}  // namespace geoformats
