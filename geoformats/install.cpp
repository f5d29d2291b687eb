#include "geoformats/install.h"

#include "geoformats/generate.h"
#include "geoformats/gpxformat.h"
#include "geoformats/gpxgeometry.h"
#include "geoformats/kmlformat.h"
#include "geoformats/kmlgeometry.h"
#include "geoformats/shapeengine.h"
#include "shell/runhost.h"

void installGeoFormats() {
    geoformats::registerShapeFormats();
    geoformats::registerGenerateFormats();
    geoformats::registerKmlTarget();
    geoformats::registerKmlGeometryTarget();
    geoformats::registerGpxTarget();
    geoformats::registerGpxGeometryTarget();
    setShapeRun(geoformats::BERECHNENSHAPE);
}
