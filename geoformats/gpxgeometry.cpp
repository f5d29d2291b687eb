#include "geoformats/gpxgeometry.h"

#include "foundation/globals.h"
#include "geoformats/featurewalk.h"
#include "geoformats/geotexts.h"
#include "geoformats/gpxformat.h"
#include "geoformats/shapeengine.h"
#include "geoformats/xmltext.h"
#include "shell/protocol.h"

namespace geoformats {

namespace {

std::string line(int blanks, const std::string& text) { return std::string(blanks, ' ') + text + "\r\n"; }

}  // namespace

bool exportGpx(TempRecordFile& temp, const std::function<bool(const std::string&)>& write, const RunHooks& hooks,
               bool german) {
    FeatureWalk walk(temp, hooks, write);
    walk.put(gpxHead(german));
    const bool heights = hooks.mode3D;
    auto ele = [&](const TEMPSATZ& r) { return heights ? xmlNumber(r.z, 6) : std::string(); };
    auto coords = [](const TEMPSATZ& r, std::string& lat, std::string& lon) {
        lat = xmlNumber(r.y, 6);
        lon = xmlNumber(r.x, 6);
    };
    // Pass 1: waypoints; pass 2: tracks.
    for (int pass = 1; pass <= 2 && !walk.failed(); ++pass) {
        if (pass == 2)
            walk.restart(FeatureWalk::Options{false, false});
        while (walk.next()) {
            std::vector<TEMPSATZ>& list = walk.entries();
            const TEMPSATZ& head = walk.head();
            const std::size_t s = walk.firstVertex();
            const int base = head.shapeType % 10;
            const std::string id = std::to_string(head.rid), rec = std::to_string(head.feature);
            std::string lat, lon;
            if (pass == 1 && base == 1) {
                coords(list[s], lat, lon);
                walk.put(
                    gpxPoint("wpt", 1, lat, lon, ele(list[s]), id, "waypoint", "Point; ID " + id + "; Rec " + rec));
            } else if (pass == 1 && base == 8) {
                // Every vertex asks: a feature may hold millions.
                for (std::size_t i = 0; i < list.size() && walk.goOn(); ++i) {
                    const std::string n = std::to_string(i + 1);
                    coords(list[i], lat, lon);
                    walk.put(gpxPoint("wpt", 1, lat, lon, ele(list[i]), id + "/" + n, "waypoint",
                                      "MultiPoint; ID " + id + "; Rec " + rec + "; Point " + n));
                }
            } else if (pass == 2 && (base == 3 || base == 5)) {
                if (base == 5) {
                    const std::vector<TEMPSATZ> rings = closeRings(list, s, nullptr, [&walk] { return walk.goOn(); });
                    if (walk.failed())
                        break;
                    list.resize(s);
                    list.insert(list.end(), rings.begin(), rings.end());
                }
                walk.put(line(1, "<trk>") + line(2, "<name>" + id + "</name>") +
                         line(2, std::string("<desc>") + (base == 5 ? "Polygon; ID " : "PolyLine; ID ") + id +
                                     "; Rec " + rec + "</desc>") +
                         line(2, "<trkseg>"));
                int32_t part = list.front().part;
                for (std::size_t i = s; i < list.size() && walk.goOn(); ++i) {
                    if (list[i].part != part) {
                        walk.put(line(2, "</trkseg>") + line(2, "<trkseg>"));
                        part = list[i].part;
                    }
                    coords(list[i], lat, lon);
                    walk.put(gpxPoint("trkpt", 3, lat, lon, ele(list[i]), std::to_string(i + 1), "trackpoint", ""));
                }
                walk.put(line(2, "</trkseg>") + line(1, "</trk>"));
            }
        }
        if (pass == 1)
            walk.requireRecord();
    }
    return walk.end(gpxEnd());
}

bool GPXGEOWRITER::FINISH(RUNCONTEXT& run, bool cancelled) {
    if (!temp_)
        return false;
    const bool german = gcLanguage == "ger";
    if (cancelled)
        return run.target().WRITE(gpxHead(german) + gpxEnd());
    temp_->endLoop();
    return exportGpx(
        *temp_, [&run](const std::string& t) { return run.target().WRITE(t); }, hooksOf(run), german);
}

void registerGpxGeometryTarget() {
    TARGETKEY key;
    key.type = FILETYPE::gpx;
    key.intermediate = MATCH::yes;
    addWriter(key, [] { return std::make_unique<GPXGEOWRITER>(); });
}

}  // namespace geoformats
