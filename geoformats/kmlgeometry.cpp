#include "geoformats/kmlgeometry.h"

#include "foundation/globals.h"
#include "geoformats/geotexts.h"
#include "geoformats/kmlformat.h"
#include "geoformats/shapeengine.h"
#include "mainwin/dtakoordtrans.h"
#include "shell/protocol.h"

namespace geoformats {

namespace {

std::string line(int blanks, const std::string& text) { return std::string(blanks, ' ') + text + "\r\n"; }

struct Entry {
    TEMPSATZ r;
    bool hole = false;
};

}  // namespace

double ringArea2(const std::vector<TEMPSATZ>& ring) {
    double a = 0;
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const TEMPSATZ& p = ring[i];
        const TEMPSATZ& q = ring[(i + 1) % n];
        a += p.x * q.y - q.x * p.y;
    }
    return a;
}

bool ISPOLYGONHOLE(const std::vector<TEMPSATZ>& ring) { return ringArea2(ring) >= 0; }

bool exportKml(TempRecordFile& temp, const std::function<bool(const std::string&)>& write, const RunHooks& hooks,
               bool german) {
    bool writeFailed = false;
    auto put = [&](const std::string& t) {
        if (!writeFailed && !write(t))
            writeFailed = true;
    };
    put(kmlHead(german));
    std::string error;
    bool lineStyle = false, polyStyle = false, first = true, any = false;
    uint64_t leftOut = 0;
    FeatureGroupReader reader(temp);
    FeatureGroup g;
    for (;;) {
        hooks.pumpMessages();
        if (hooks.cancelled()) {
            error = hooks.textOf(6);
            break;
        }
        if (!reader.next(g))
            break;
        any = true;
        std::vector<Entry> list;
        for (const TEMPSATZ& r : g.entries)
            list.push_back({r, false});
        const TEMPSATZ head = list.front().r;
        std::size_t s = 0;
        if (head.part == labelPointPart) {
            list.front().r.part = 1;
            s = list.size() > 1 ? 1 : 0;
        }
        if (first && hooks.mode3D && (head.shapeType < 10 || head.shapeType > 20))
            hooks.showHint(hooks.textOf(78));
        first = false;
        const int base = head.shapeType % 10, tens = head.shapeType / 10;
        if (head.shapeType < 0 || tens > 2 || (base != 1 && base != 3 && base != 5 && base != 8)) {
            error = hooks.textOf(45);
            break;
        }
        if (hooks.tick()) {
            hooks.showProgress(hooks.textOf(64) + ": " + std::to_string(head.feature));
            hooks.pumpMessages();
        }
        if (g.failed) {
            ++leftOut;
            continue;
        }
        const std::string rid = std::to_string(head.rid), rec = std::to_string(head.feature);
        auto pair = [](const TEMPSATZ& r) { return kmlPair(r.x, r.y); };
        if (base == 1) {
            put(kmlPointPlacemark(rid, "Point; ID " + rid + "; Rec " + rec, pair(list[s].r)));
        } else if (base == 8) {
            for (std::size_t i = s; i < list.size(); ++i) {
                const std::string n = std::to_string(i - s + 1);
                put(kmlPointPlacemark(rid + "/" + n, "MultiPoint; ID " + rid + "; Rec " + rec + "; Point " + n,
                                      pair(list[i].r)));
            }
        } else if (base == 3) {
            if (!lineStyle) {
                put(kmlLineStyle());
                lineStyle = true;
            }
            auto open = [&](int32_t part) {
                put(line(2, "<Placemark>") + line(3, "<name>" + rid + "</name>") +
                    line(3, "<description>PolyLine; ID " + rid + "; Rec " + rec + "; Part " + std::to_string(part) +
                                "</description>") +
                    line(3, "<styleUrl>#DV_PlineStyle</styleUrl>") + line(3, "<LineString>") + line(4, "<coordinates>"));
            };
            const std::string close = line(4, "</coordinates>") + line(3, "</LineString>") + line(2, "</Placemark>");
            int32_t part = list[s].r.part;
            open(part);
            for (std::size_t i = s; i < list.size(); ++i) {
                if (list[i].r.part != part) {
                    put(close);
                    part = list[i].r.part;
                    open(part);
                }
                put(line(5, pair(list[i].r)));
            }
            put(close);
        } else {
            // Close every ring, then mark the holes of the rings after the
            // first.
            std::vector<Entry> closed(list.begin() + static_cast<std::ptrdiff_t>(s), list.end());
            std::vector<Entry> rings;
            std::size_t start = 0;
            for (std::size_t i = 0; i <= closed.size(); ++i) {
                if (i == closed.size() || closed[i].r.part != closed[start].r.part) {
                    std::vector<TEMPSATZ> ring;
                    for (std::size_t k = start; k < i; ++k) {
                        rings.push_back(closed[k]);
                        ring.push_back(closed[k].r);
                    }
                    if (closed[i - 1].r.x != closed[start].r.x || closed[i - 1].r.y != closed[start].r.y) {
                        Entry copy = closed[start];
                        copy.r.part = closed[start].r.part;
                        rings.push_back(copy);
                        ring.push_back(copy.r);
                    }
                    if (start > 0)
                        rings[rings.size() - ring.size()].hole = ISPOLYGONHOLE(ring);
                    start = i;
                }
            }
            if (!polyStyle) {
                put(kmlPolyStyle());
                polyStyle = true;
            }
            auto openPlacemark = [&](int32_t part) {
                put(line(2, "<Placemark>") + line(3, "<name>" + rid + "</name>") +
                    line(3, "<description>Polygon; ID " + rid + "; Rec " + rec + "; Part " + std::to_string(part) +
                                "</description>") +
                    line(3, "<styleUrl>#DV_PolyStyle</styleUrl>") + line(3, "<Polygon>"));
            };
            auto openRing = [&](const std::string& boundary) {
                put(line(4, "<" + boundary + ">") + line(5, "<LinearRing>") + line(6, "<coordinates>"));
            };
            auto closeRing = [&](const std::string& boundary) {
                put(line(6, "</coordinates>") + line(5, "</LinearRing>") + line(4, "</" + boundary + ">"));
            };
            int32_t part = rings.front().r.part;
            std::string boundary = "outerBoundaryIs";
            openPlacemark(part);
            openRing(boundary);
            for (std::size_t i = 0; i < rings.size(); ++i) {
                if (rings[i].r.part != part) {
                    closeRing(boundary);
                    part = rings[i].r.part;
                    boundary = rings[i].hole ? "innerBoundaryIs" : "outerBoundaryIs";
                    if (!rings[i].hole) {
                        put(line(3, "</Polygon>") + line(2, "</Placemark>"));
                        openPlacemark(part);
                    }
                    openRing(boundary);
                }
                put(line(7, pair(rings[i].r)));
            }
            closeRing(boundary);
            put(line(3, "</Polygon>") + line(2, "</Placemark>"));
        }
        if (writeFailed)
            break;
    }
    if (error.empty() && !any && !writeFailed)
        error = hooks.textOf(23);
    put(kmlEnd());
    return endExport(temp, hooks, error, writeFailed, leftOut);
}

bool KMLGEOWRITER::FINISH(RUNCONTEXT& run, bool cancelled) {
    if (!temp_)
        return false;
    const bool german = gcLanguage == "ger";
    if (cancelled)
        return run.target().WRITE(kmlHead(german) + kmlEnd());
    temp_->endLoop();
    return exportKml(
        *temp_, [&run](const std::string& t) { return run.target().WRITE(t); }, hooksOf(run.win()), german);
}

void registerKmlGeometryTarget() {
    TARGETKEY key;
    key.type = FILETYPE::kml;
    key.intermediate = MATCH::yes;
    addWriter(key, [] { return std::make_unique<KMLGEOWRITER>(); });
}

}  // namespace geoformats
