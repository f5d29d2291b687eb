#include "geoformats/gpxgeometry.h"

#include "foundation/globals.h"
#include "geoformats/geotexts.h"
#include "geoformats/gpxformat.h"
#include "geoformats/shapeengine.h"
#include "geoformats/xmltext.h"
#include "mainwin/dtakoordtrans.h"
#include "shell/protocol.h"

namespace geoformats {

namespace {

std::string line(int blanks, const std::string& text) { return std::string(blanks, ' ') + text + "\r\n"; }

bool supported(int32_t type) {
    const int base = type % 10, tens = type / 10;
    return type >= 0 && tens <= 2 && (base == 1 || base == 3 || base == 5 || base == 8);
}

}  // namespace

bool exportGpx(TempRecordFile& temp, const std::function<bool(const std::string&)>& write, const RunHooks& hooks,
               bool german) {
    bool writeFailed = false;
    auto put = [&](const std::string& t) {
        if (!writeFailed && !write(t))
            writeFailed = true;
    };
    put(gpxHead(german));
    std::string error;
    uint64_t leftOut = 0;
    bool any = false;
    const bool heights = hooks.mode3D;
    auto ele = [&](const TEMPSATZ& r) { return heights ? xmlNumber(r.z, 6) : std::string(); };
    // Pass 1: waypoints; pass 2: tracks.
    for (int pass = 1; pass <= 2 && error.empty() && !writeFailed; ++pass) {
        FeatureGroupReader reader(temp);
        FeatureGroup g;
        bool first = true;
        for (;;) {
            hooks.pumpMessages();
            if (hooks.cancelled()) {
                error = hooks.textOf(6);
                break;
            }
            if (!reader.next(g))
                break;
            any = true;
            std::vector<TEMPSATZ> list = g.entries;
            const TEMPSATZ head = list.front();
            std::size_t s = 0;
            if (head.part == labelPointPart) {
                list.front().part = 1;
                s = list.size() > 1 ? 1 : 0;
            }
            if (pass == 1 && first && hooks.mode3D && (head.shapeType < 10 || head.shapeType > 20))
                hooks.showHint(hooks.textOf(78));
            first = false;
            if (!supported(head.shapeType)) {
                error = hooks.textOf(45);
                break;
            }
            if (pass == 1 && hooks.tick()) {
                hooks.showProgress(hooks.textOf(64) + ": " + std::to_string(head.feature));
                hooks.pumpMessages();
            }
            if (g.failed) {
                if (pass == 1)
                    ++leftOut;
                continue;
            }
            const int base = head.shapeType % 10;
            const std::string id = std::to_string(head.rid), rec = std::to_string(head.feature);
            auto coords = [](const TEMPSATZ& r, std::string& lat, std::string& lon) {
                lat = xmlNumber(r.y, 6);
                lon = xmlNumber(r.x, 6);
            };
            std::string lat, lon;
            if (pass == 1 && base == 1) {
                coords(list[s], lat, lon);
                put(gpxPoint("wpt", 1, lat, lon, ele(list[s]), id, "waypoint", "Point; ID " + id + "; Rec " + rec));
            } else if (pass == 1 && base == 8) {
                for (std::size_t i = 0; i < list.size(); ++i) {
                    const std::string n = std::to_string(i + 1);
                    coords(list[i], lat, lon);
                    put(gpxPoint("wpt", 1, lat, lon, ele(list[i]), id + "/" + n, "waypoint",
                                 "MultiPoint; ID " + id + "; Rec " + rec + "; Point " + n));
                }
            } else if (pass == 2 && (base == 3 || base == 5)) {
                if (base == 5) {
                    // Close every ring.
                    std::vector<TEMPSATZ> closed(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(s));
                    std::size_t start = s;
                    for (std::size_t i = s; i <= list.size(); ++i) {
                        if (i == list.size() || list[i].part != list[start].part) {
                            closed.insert(closed.end(), list.begin() + static_cast<std::ptrdiff_t>(start),
                                          list.begin() + static_cast<std::ptrdiff_t>(i));
                            if (list[i - 1].x != list[start].x || list[i - 1].y != list[start].y)
                                closed.push_back(list[start]);
                            start = i;
                        }
                    }
                    list.swap(closed);
                }
                put(line(1, "<trk>") + line(2, "<name>" + id + "</name>") +
                    line(2, std::string("<desc>") + (base == 5 ? "Polygon; ID " : "PolyLine; ID ") + id + "; Rec " +
                                rec + "</desc>") +
                    line(2, "<trkseg>"));
                int32_t part = list.front().part;
                for (std::size_t i = s; i < list.size(); ++i) {
                    if (list[i].part != part) {
                        put(line(2, "</trkseg>") + line(2, "<trkseg>"));
                        part = list[i].part;
                    }
                    coords(list[i], lat, lon);
                    put(gpxPoint("trkpt", 3, lat, lon, ele(list[i]), std::to_string(i + 1), "trackpoint", ""));
                }
                put(line(2, "</trkseg>") + line(1, "</trk>"));
            }
            if (writeFailed)
                break;
        }
        if (pass == 1 && !any && error.empty())
            error = hooks.textOf(23);
    }
    put(gpxEnd());
    return endExport(temp, hooks, error, writeFailed, leftOut);
}

bool GPXGEOWRITER::FINISH(RUNCONTEXT& run, bool cancelled) {
    if (!temp_)
        return false;
    const bool german = gcLanguage == "ger";
    if (cancelled)
        return run.target().WRITE(gpxHead(german) + gpxEnd());
    temp_->endLoop();
    return exportGpx(
        *temp_, [&run](const std::string& t) { return run.target().WRITE(t); }, hooksOf(run.win()), german);
}

void registerGpxGeometryTarget() {
    TARGETKEY key;
    key.type = FILETYPE::gpx;
    key.intermediate = MATCH::yes;
    addWriter(key, [] { return std::make_unique<GPXGEOWRITER>(); });
}

}  // namespace geoformats
