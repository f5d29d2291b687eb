#include "geoformats/gpxformat.h"

#include <memory>

#include "foundation/codepages.h"
#include "foundation/globals.h"
#include "geoformats/xmltext.h"
#include "shell/dlgurheber.h"
#include "shell/protocol.h"

namespace geoformats {

namespace {

std::string line(int blanks, const std::string& text) { return std::string(blanks, ' ') + text + "\r\n"; }

const char* const kGpxNamespace = "http://www.topografix.com/GPX/1/1";

}  // namespace

std::string gpxHead(bool german) {
    std::string t = line(0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    t += line(0, std::string("<gpx xmlns=\"") + kGpxNamespace + "\" version=\"1.1\" creator=\"DorvalySoft PLANOVEXpro\"");
    t += line(1, "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"");
    t += line(1, std::string("xsi:schemaLocation=\"") + kGpxNamespace + " http://www.topografix.com/GPX/1/1/gpx.xsd\">");
    t += line(1, "<metadata>");
    t += line(2, std::string("<name>") +
                     (german ? "Mit DorvalySoft PLANOVEXpro erzeugte GPX-Datei"
                             : "With DorvalySoft PLANOVEXpro generated GPX file") +
                     "</name>");
    t += line(2, std::string("<link href=\"") +
                     productPage(german ? "ger" : "eng") +
                     "\"><text>" + (german ? "PLANOVEXpro Internetseite" : "PLANOVEXpro Website") + "</text></link>");
    t += line(1, "</metadata>");
    return t;
}

std::string gpxTrackOpen(bool german) {
    return line(1, "<trk>") +
           line(2, std::string("<name>") + (german ? "PLANOVEXpro GPX-Track" : "PLANOVEXpro GPX track") + "</name>") +
           line(2, std::string("<desc>") +
                       (german ? "Mit DorvalySoft PLANOVEXpro erzeugter GPX-Track"
                               : "With DorvalySoft PLANOVEXpro generated GPX track") +
                       "</desc>") +
           line(2, "<trkseg>");
}

std::string gpxTrackClose() { return line(2, "</trkseg>") + line(1, "</trk>"); }

std::string gpxEnd() { return line(0, "</gpx>"); }

std::string gpxPoint(const std::string& tag, int blanks, const std::string& lat, const std::string& lon,
                     const std::string& ele, const std::string& name, const std::string& sym,
                     const std::string& description) {
    // The schema's order: ele, name, desc, sym.
    std::string t = line(blanks, "<" + tag + " lat=\"" + lat + "\" lon=\"" + lon + "\">");
    if (!ele.empty())
        t += line(blanks + 1, "<ele>" + ele + "</ele>");
    t += line(blanks + 1, "<name>" + name + "</name>");
    if (!description.empty())
        t += line(blanks + 1, "<desc>" + description + "</desc>");
    t += line(blanks + 1, "<sym>" + sym + "</sym>");
    t += line(blanks, "</" + tag + ">");
    return t;
}

bool GPXWRITER::WRITE(RUNCONTEXT& run, const RECORD&, const RECORD& target, int64_t nRecord) {
    if (nRecord <= 0)
        return true;
    const RUNSETTINGS& w = run.settings();
    std::string text;
    if (!headWritten_) {
        const bool german = gcLanguage == "ger";
        trackMode_ = w._LLINIENOBJEKT;
        text = gpxHead(german);
        if (trackMode_)
            text += gpxTrackOpen(german);
        headWritten_ = true;
    }
    const std::string lon = xmlNumber(target.x, 6), lat = xmlNumber(target.y, 6);
    const std::string ele = w.threeD ? xmlNumber(target.h, 3) : std::string();
    const std::string name =
        w._NPUNKTBEZPOS > 0 && !run.texts._CPUNKTNAME.empty() ? xmlFromAnsi(run.texts._CPUNKTNAME) : std::to_string(nRecord);
    std::string description;
    if (w._NPUNKTBESPOS > 0 && !run.texts._CPUNKTBESCHR.empty()) {
        description = xmlFromAnsi(run.texts._CPUNKTBESCHR);
    } else {
        description = "Lat " + lat + " Lon " + lon;
        if (w.threeD)
            description += "; EllHgt: " + ele;
    }
    if (trackMode_)
        text += gpxPoint("trkpt", 3, lat, lon, ele, name, "track", description);
    else
        text += gpxPoint("wpt", 1, lat, lon, ele, name, "waypoint", description);
    return run.target().WRITE(text);
}

bool GPXWRITER::FINISH(RUNCONTEXT& run, bool) {
    if (!headWritten_)
        return true;
    return run.target().WRITE((trackMode_ ? gpxTrackClose() : std::string()) + gpxEnd());
}

void registerGpxTarget() {
    TARGETKEY key;
    key.type = FILETYPE::gpx;
    key.intermediate = MATCH::no;
    addWriter(key, [] { return std::make_unique<GPXWRITER>(); });
}

}  // namespace geoformats
