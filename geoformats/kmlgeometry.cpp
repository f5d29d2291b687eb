#include "geoformats/kmlgeometry.h"

#include "foundation/globals.h"
#include "geoformats/featurewalk.h"
#include "geoformats/geotexts.h"
#include "geoformats/kmlformat.h"
#include "geoformats/shapeengine.h"
#include "shell/protocol.h"

namespace geoformats {

namespace {

std::string line(int blanks, const std::string& text) { return std::string(blanks, ' ') + text + "\r\n"; }

// Twice the signed area of the ring of n vertices from ring on; goOn, when
// given, is asked for every vertex (false stops the sum there).
double ringArea2(const TEMPSATZ* ring, std::size_t n, const std::function<bool()>& goOn) {
    double a = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (goOn && !goOn())
            break;
        const TEMPSATZ& p = ring[i];
        const TEMPSATZ& q = ring[(i + 1) % n];
        a += p.x * q.y - q.x * p.y;
    }
    return a;
}

}  // namespace

double ringArea2(const std::vector<TEMPSATZ>& ring) { return ringArea2(ring.data(), ring.size(), {}); }

bool ISPOLYGONHOLE(const std::vector<TEMPSATZ>& ring) { return ringArea2(ring) >= 0; }

bool exportKml(TempRecordFile& temp, const std::function<bool(const std::string&)>& write, const RunHooks& hooks,
               bool german) {
    FeatureWalk walk(temp, hooks, write);
    walk.put(kmlHead(german));
    bool lineStyle = false, polyStyle = false;
    // Asked for every vertex: a feature may hold millions.
    const std::function<bool()> goOn = [&walk] { return walk.goOn(); };
    while (walk.next()) {
        const std::vector<TEMPSATZ>& list = walk.entries();
        const TEMPSATZ& head = walk.head();
        const std::size_t s = walk.firstVertex();
        const int base = head.shapeType % 10;
        const std::string rid = std::to_string(head.rid), rec = std::to_string(head.feature);
        auto pair = [](const TEMPSATZ& r) { return kmlPair(r.x, r.y); };
        // The head of one part's placemark: kind "PolyLine" or "Polygon".
        auto placemarkHead = [&](const char* kind, int32_t part, const char* style) {
            return line(2, "<Placemark>") + line(3, "<name>" + rid + "</name>") +
                   line(3, std::string("<description>") + kind + "; ID " + rid + "; Rec " + rec + "; Part " +
                               std::to_string(part) + "</description>") +
                   line(3, std::string("<styleUrl>#") + style + "</styleUrl>");
        };
        if (base == 1) {
            walk.put(kmlPointPlacemark(rid, "Point; ID " + rid + "; Rec " + rec, pair(list[s])));
        } else if (base == 8) {
            for (std::size_t i = s; i < list.size() && walk.goOn(); ++i) {
                const std::string n = std::to_string(i - s + 1);
                walk.put(kmlPointPlacemark(rid + "/" + n, "MultiPoint; ID " + rid + "; Rec " + rec + "; Point " + n,
                                           pair(list[i])));
            }
        } else if (base == 3) {
            if (!lineStyle) {
                walk.put(kmlLineStyle());
                lineStyle = true;
            }
            auto open = [&](int32_t part) {
                walk.put(placemarkHead("PolyLine", part, "DV_PlineStyle") + line(3, "<LineString>") +
                         line(4, "<coordinates>"));
            };
            const std::string close = line(4, "</coordinates>") + line(3, "</LineString>") + line(2, "</Placemark>");
            int32_t part = list[s].part;
            open(part);
            for (std::size_t i = s; i < list.size() && walk.goOn(); ++i) {
                if (list[i].part != part) {
                    walk.put(close);
                    part = list[i].part;
                    open(part);
                }
                walk.put(line(5, pair(list[i])));
            }
            walk.put(close);
        } else {
            // Close every ring, then mark the holes of the rings after the
            // first (at each ring's first vertex).
            std::vector<std::size_t> starts;
            const std::vector<TEMPSATZ> rings = closeRings(list, s, &starts, goOn);
            std::vector<bool> hole(rings.size(), false);
            for (std::size_t k = 1; k < starts.size(); ++k) {
                const std::size_t to = k + 1 < starts.size() ? starts[k + 1] : rings.size();
                // A hole as ISPOLYGONHOLE has it, without a copy of the ring.
                hole[starts[k]] = ringArea2(rings.data() + starts[k], to - starts[k], goOn) >= 0;
            }
            if (walk.failed())
                break;
            if (!polyStyle) {
                walk.put(kmlPolyStyle());
                polyStyle = true;
            }
            auto openPlacemark = [&](int32_t part) {
                walk.put(placemarkHead("Polygon", part, "DV_PolyStyle") + line(3, "<Polygon>"));
            };
            auto openRing = [&](const std::string& boundary) {
                walk.put(line(4, "<" + boundary + ">") + line(5, "<LinearRing>") + line(6, "<coordinates>"));
            };
            auto closeRing = [&](const std::string& boundary) {
                walk.put(line(6, "</coordinates>") + line(5, "</LinearRing>") + line(4, "</" + boundary + ">"));
            };
            int32_t part = rings.front().part;
            std::string boundary = "outerBoundaryIs";
            openPlacemark(part);
            openRing(boundary);
            for (std::size_t i = 0; i < rings.size() && walk.goOn(); ++i) {
                if (rings[i].part != part) {
                    closeRing(boundary);
                    part = rings[i].part;
                    boundary = hole[i] ? "innerBoundaryIs" : "outerBoundaryIs";
                    if (!hole[i]) {
                        walk.put(line(3, "</Polygon>") + line(2, "</Placemark>"));
                        openPlacemark(part);
                    }
                    openRing(boundary);
                }
                walk.put(line(7, pair(rings[i])));
            }
            closeRing(boundary);
            walk.put(line(3, "</Polygon>") + line(2, "</Placemark>"));
        }
    }
    return walk.end(kmlEnd());
}

bool KMLGEOWRITER::FINISH(RUNCONTEXT& run, bool cancelled) {
    if (!temp_)
        return false;
    const bool german = gcLanguage == "ger";
    if (cancelled)
        return run.target().WRITE(kmlHead(german) + kmlEnd());
    temp_->endLoop();
    return exportKml(
        *temp_, [&run](const std::string& t) { return run.target().WRITE(t); }, hooksOf(run), german);
}

void registerKmlGeometryTarget() {
    TARGETKEY key;
    key.type = FILETYPE::kml;
    key.intermediate = MATCH::yes;
    addWriter(key, [] { return std::make_unique<KMLGEOWRITER>(); });
}

}  // namespace geoformats
