// The coordinate system of a selection as a GIS reads it from the ".prj"
// file beside a shapefile: the EPSG code that stands for exactly that
// selection, and PROJ's ESRI form (WKT1_ESRI) of that code.
//
// Our own addition around the library. Both functions may be called after
// setdllinit from the GUI thread; neither sets the library's last error.
#pragma once

#include <cstdint>
#include <string>

namespace geodesy {

// The EPSG code whose meaning in our numbering is the selection: system,
// reference system, unit and zone as the selection lists hold them
// (1000: no unit, no zone), and the switch for an easting without zone
// number. Only 2D codes count. 0 when no code stands for it (also for an
// automatic zone, which differs from point to point, and for user-defined
// systems).
uint16_t epsgOfSelection(uint16_t sys, uint16_t ref, uint16_t unit, uint16_t zone, bool noZoneNumber);

// PROJ's WKT1_ESRI text of an EPSG coordinate reference system, on one
// line; empty when PROJ does not know the code or has no ESRI form of it.
std::string esriWktOfEpsg(uint16_t code);

}  // namespace geodesy
