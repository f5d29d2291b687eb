/*
 * Finds the EPSG code for a selection by scanning the registry's EPSG rows under the library lock,
 * and turns a code into PROJ's one-line ESRI WKT using the calling thread's PROJ context.
 */
#include "geodesy/esriprj.h"

#include <proj.h>

#include <mutex>
#include <string>

#include "geodesy/state.h"

namespace geodesy {

uint16_t epsgOfSelection(uint16_t sys, uint16_t ref, uint16_t unit, uint16_t zone, bool noZoneNumber) {
    std::lock_guard<std::mutex> lock(lib().mutex);
    if (!lib().ready)
        return 0;
    for (const EpsgEntry& e : lib().registry.epsgEntries()) {
        if (e.is3d || e.coordSystem != sys || e.refSystem != ref || e.unit != unit || e.noZoneNumber != noZoneNumber)
            continue;
        // A row without zone counting stands for one zone only. Otherwise codes run on per zone:
        // e.zone 1, first 100 and last 110 give 102 for zone 3.
        if (!e.zoneCounts) {
            if (e.zone == zone)
                return e.first;
            continue;
        }
        // A range of codes, one per zone from e.zone on.
        if (zone >= e.zone && zone - e.zone <= e.last - e.first)
            return static_cast<uint16_t>(e.first + (zone - e.zone));
    }
    return 0;
}

std::string esriWktOfEpsg(uint16_t code) {
    if (code == 0)
        return std::string();
    PJ_CONTEXT* ctx = ts().ctx;
    const std::string name = std::to_string(code);
    // The code is looked up by its decimal text; PROJ failing to find it gives an empty result.
    PJ* crs = proj_create_from_database(ctx, "EPSG", name.c_str(), PJ_CATEGORY_CRS, 0, nullptr);
    if (!crs)
        return std::string();
    const char* options[] = {"MULTILINE=NO", nullptr};
    const char* wkt = proj_as_wkt(ctx, crs, PJ_WKT1_ESRI, options);
    // Copied before proj_destroy, since the returned text belongs to the PJ object.
    std::string out = wkt ? wkt : "";
    proj_destroy(crs);
    return out;
}

}  // namespace geodesy
