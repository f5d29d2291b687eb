#include "geoformats/kmlformat.h"

#include <memory>

#include "foundation/codepages.h"
#include "foundation/globals.h"
#include "geoformats/xmltext.h"

namespace geoformats {

namespace {

std::string line(int blanks, const std::string& text) { return std::string(blanks, ' ') + text + "\r\n"; }

bool germanLanguage() { return gcLanguage == "ger"; }

}  // namespace

std::string kmlHead(bool german) {
    std::string t = line(0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    t += line(0, "<kml xmlns=\"http://www.opengis.net/kml/2.2\">");
    t += line(1, "<Folder>");
    t += line(2, std::string("<name>") +
                     (german ? "Mit DorvalySoft PLANOVEXpro erzeugte KML-Datei"
                             : "With DorvalySoft PLANOVEXpro generated KML file") +
                     "</name>");
    return t;
}

std::string kmlEnd() { return line(1, "</Folder>") + line(0, "</kml>"); }

std::string kmlLineStyle() {
    return line(2, "<Style id=\"DV_PlineStyle\">") + line(3, "<LineStyle>") + line(4, "<width>2</width>") +
           line(4, "<color>ffffffff</color>") + line(3, "</LineStyle>") + line(2, "</Style>");
}

std::string kmlPolyStyle() {
    return line(2, "<Style id=\"DV_PolyStyle\">") + line(3, "<LineStyle>") + line(4, "<width>2</width>") +
           line(4, "<color>ffffffff</color>") + line(3, "</LineStyle>") + line(3, "<PolyStyle>") +
           line(4, "<color>7dff0000</color>") + line(3, "</PolyStyle>") + line(2, "</Style>");
}

std::string kmlPair(double lon, double lat) { return xmlNumber(lon, 6) + "," + xmlNumber(lat, 6); }

std::string kmlPointPlacemark(const std::string& name, const std::string& description, const std::string& tuple) {
    return line(2, "<Placemark>") + line(3, "<name>" + name + "</name>") +
           line(3, "<description>" + description + "</description>") + line(3, "<Point>") +
           line(4, "<coordinates>" + tuple + "</coordinates>") + line(3, "</Point>") + line(2, "</Placemark>");
}

bool KMLWRITER::WRITE(RUNCONTEXT& run, const RECORD&, const RECORD& target, int64_t nRecord) {
    if (nRecord <= 0)
        return true;
    const RUNSETTINGS& w = run.settings();
    std::string text;
    if (!headWritten_) {
        const bool german = germanLanguage();
        lineMode_ = w._LLINIENOBJEKT;
        text = kmlHead(german);
        if (lineMode_) {
            fromLabel_ = german ? "Von: " : "From: ";
            toLabel_ = german ? "Nach: " : "To: ";
            text += kmlLineStyle();
        }
        headWritten_ = true;
    }

    const std::string lon = xmlNumber(target.x, 6), lat = xmlNumber(target.y, 6);
    const std::string tuple = lon + "," + lat + ",0.0";
    // Raw UTF-8 texts: point mode escapes them, line mode puts them into
    // CDATA sections.
    const std::string name =
        w._NPUNKTBEZPOS > 0 && !run.texts._CPUNKTNAME.empty() ? CONVANSI2UTF8(run.texts._CPUNKTNAME) : std::to_string(nRecord);
    const std::string description = w._NPUNKTBESPOS > 0 && !run.texts._CPUNKTBESCHR.empty()
                                        ? CONVANSI2UTF8(run.texts._CPUNKTBESCHR)
                                        : "Lat " + lat + " Lon " + lon;
    if (!lineMode_) {
        text += kmlPointPlacemark(xmlEscape(name), xmlEscape(description), tuple);
    } else {
        if (nRecord > 1 && tuple != prevTuple_) {
            text += line(2, "<Placemark>");
            text += line(3, "<name>");
            text += line(4, "<![CDATA[" + fromLabel_ + cdataSafe(prevName_) + "<br>" + toLabel_ + cdataSafe(name) + "]]>");
            text += line(3, "</name>");
            text += line(3, "<description>");
            text += line(4, "<![CDATA[" + fromLabel_ + cdataSafe(prevDescription_) + "<br>" + toLabel_ +
                                cdataSafe(description) + "]]>");
            text += line(3, "</description>");
            text += line(3, "<styleUrl>#DV_PlineStyle</styleUrl>");
            text += line(3, "<LineString>");
            text += line(4, "<coordinates>" + prevTuple_ + " " + tuple + "</coordinates>");
            text += line(3, "</LineString>");
            text += line(2, "</Placemark>");
        }
        prevTuple_ = tuple;
        prevName_ = name;
        prevDescription_ = description;
    }
    return text.empty() || run.target().WRITE(text);
}

bool KMLWRITER::FINISH(RUNCONTEXT& run, bool) {
    if (!headWritten_)
        return true;
    return run.target().WRITE(kmlEnd());
}

void registerKmlTarget() {
    TARGETKEY key;
    key.type = FILETYPE::kml;
    key.intermediate = MATCH::no;
    addWriter(key, [] { return std::make_unique<KMLWRITER>(); });
}

}  // namespace geoformats
