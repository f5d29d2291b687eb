// The map services of the main window: the source point as a WGS84
// position, the OpenStreetMap and Google Maps links, the Google Earth map
// file planovex.kml and the terms-of-use box that guards them all.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "controls/textboxmb.h"
#include "foundation/globals.h"
#include "foundation/inifiles.h"
#include "foundation/notify.h"
#include "foundation/numbers.h"
#include "foundation/text.h"
#include "geodesy/trevanto.h"
#include "mainwin/dtakoordtrans.h"
#include "mainwin/koordtrans_texts.h"
#include "mainwin/koordtrans_values.h"
#include "mainwin/koordtrans_map_desktop.h"
#include "platform/desktop.h"
#include "platform/fileio.h"
#include "shell/config.h"
#include "shell/winshell.h"

namespace {

using WORD = DTAKOORDTRANS::WORD;

// The web maps and the hosts of their terms pages.
const char* const kOsmRoot = "https://www.openstreetmap.org/";
// The roots end in "/" because query strings are appended to them. The hosts have no trailing "/"
// because paths starting with "/" are appended to them.
const char* const kGoogleMapsRoot = "https://maps.google.com/";
const char* const kOsmHost = "https://www.openstreetmap.org";
const char* const kGoogleHost = "https://www.google.com";

// The fixed point of both tests (decimal degrees).
constexpr double kTestLatitude = 48.85837;
// Used only by the two test commands, which show it with 8 decimals.
constexpr double kTestLongitude = 2.294481;

// The target of every map position: geographic coordinates on WGS84 in
// decimal degrees, no unit choice, no zone.
constexpr WORD kGeographic = 6;
// Written into request.target by BERECHNENMAPSERVICE for every map position.
constexpr WORD kWgs84 = 10;
constexpr WORD kNoUnit = 1000;

// Which Google Earth opener remembers its folder.
constexpr int kOpenerLink = 0;
// Indices into the three slots of mapdesktop::rememberedFolders, so each opener keeps its own
// Google Earth folder.
constexpr int kOpenerTest = 1;
constexpr int kOpenerTarget = 2;

using koordvalues::wordOfValue;
using koordvalues::showError;

// Goes through the shell object when there is one, otherwise straight to the platform.
void openAddress(const std::string& address) {
    if (goShell)
        goShell->OPENURL(address);
    else
        platform::openUrl(address);
}

std::string iniFile() { return gcUserDir + "planovex.ini"; }

// Compares in lower case, so the "Yes" written by BUTMAPSERVICEINFO counts as accepted. Any other
// value, empty included, does not.
bool termsAccepted() { return text::lowerAscii(GETINISTRING("Copyright", "MapServerAccept", iniFile())) == "yes"; }

// Appends a "/" only when the folder lacks one. An empty protocol folder gives the bare name
// "planovex.kml".
std::string mapFilePath() {
    std::string folder = gcProtocolDir;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + "planovex.kml";
}

// Coordinate texts of a position (6 decimals) and of the test point (8).
std::string coordText(double value) { return FORMNUM(value, 15, 6); }
std::string testText(double value) { return FORMNUM(value, 15, 8); }

std::string osmAddress(const std::string& lat, const std::string& lon) {
    // Example: lat "1.5" and lon "2.5" give "?mlat=1.5&mlon=2.5#map=17/1.5/2.5", a marker at zoom
    // 17 centred on the point.
    return std::string(kOsmRoot) + "?mlat=" + lat + "&mlon=" + lon + "#map=17/" + lat + "/" + lon;
}

// The label is inserted as given, without encoding, in parentheses after the coordinates. The same
// coordinates are repeated as the map centre at zoom 17.
std::string googleMapsAddress(const std::string& lat, const std::string& lon, const std::string& label) {
    return std::string(kGoogleMapsRoot) + "?q=" + lat + "," + lon + "+(" + label + ")&ll=" + lat + "," + lon +
           "&z=17&output=html&iwloc=N";
}

// The map text: one folder with one placemark, CR LF after every line.
std::string kmlText(const std::string& folderName, const std::string& pointName, const std::string& description,
                    const std::string& coordinates) {
    std::string t;
    t += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    t += "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\r\n";
    t += " <Folder>\r\n";
    t += "  <name>" + folderName + "</name>\r\n";
    t += "  <Placemark>\r\n";
    t += "   <name>" + pointName + "</name>\r\n";
    // The description element is written only when it is non-empty; the Google Earth test passes
    // "".
    if (!description.empty())
        t += "   <description>" + description + "</description>\r\n";
    t += "   <Point>\r\n";
    // The caller passes "lon,lat", and a height of 0.0 is appended.
    t += "    <coordinates>" + coordinates + ",0.0</coordinates>\r\n";
    t += "   </Point>\r\n";
    t += "  </Placemark>\r\n";
    t += " </Folder>\r\n";
    t += "</kml>\r\n";
    return t;
}

// Creates the file anew and writes the text with one write. FALSE when it
// could not be created or not be written completely.
bool writeMapFile(const std::string& path, const std::string& text) {
    const platform::FileHandle h = platform::createFile(path);
    if (h == platform::invalidFile)
        return false;
    const std::int64_t written = platform::writeFile(h, text.data(), text.size());
    // The file is closed even after a short write. TRUE needs both the full byte count and a
    // successful close.
    const bool closed = platform::closeFile(h);
    return written == static_cast<std::int64_t>(text.size()) && closed;
}

// The Google Earth start-up for a file: the program registered for it when
// that is Google Earth, else Google Earth from its installation folder,
// and with lAnyProgram the registered program whatever it is.
bool startGoogleEarth(const std::string& path, int opener, bool lAnyProgram) {
    // The pointer is fetched once. The slots it points to are cleared by setMapDesktop.
    static std::string* remembered = mapdesktop::rememberedFolders();
    std::string program = text::lowerAscii(mapdesktop::associatedProgram(path));
    // Linux names it "google-earth-pro" as well as "googleearth".
    program.erase(std::remove_if(program.begin(), program.end(), [](char c) { return c == '-' || c == '_' || c == ' '; }),
                  program.end());
    // Separators are stripped first, so "/usr/bin/google-earth-pro" becomes
    // "/usr/bin/googleearthpro" and matches. Only then is the file opened through the desktop.
    if (program.find("googleearth") != std::string::npos && platform::openUrl(path))
        return true;
    // This is a reference to the opener's slot, so a folder that was found is kept for later
    // calls. An empty result is looked up again next time.
    std::string& folder = remembered[opener];
    if (folder.empty())
        folder = mapdesktop::appPath("googleearth.exe", "Google Earth");
    if (!folder.empty()) {
        std::string start = folder;
        if (start.back() != '/')
            start += '/';
        // The map file is the only argument, and the program is started by folder plus name.
        if (mapdesktop::startProgram(start + "googleearth", {path}))
            return true;
    }
    // This last resort is used only with lAnyProgram. The link and test openers pass TRUE;
    // DATEIKMLMAPSERVICEGE passes FALSE.
    return lAnyProgram && platform::openUrl(path);
}

}  // namespace

// ---------------------------------------------------------------- position

bool DTAKOORDTRANS::ISNEUTRALBEZSYS(WORD nRef) {
    // The four fixed codes are never neutral. Any other code is neutral unless the library reads
    // its status successfully and reports it as NTv, so a failed read counts as neutral.
    if (nRef == 1000 || nRef == 1100 || nRef == 1150 || nRef == 1200)
        return false;
    int32_t isNtv = 0;
    return !(getntvrefstatus(nRef, &isNtv) && isNtv);
}

// Example: refs {1000, 1100} with default 1200 has no neutral entry, so 1100 is returned. Refs
// {1000} alone would return 1000, the first entry.
DTAKOORDTRANS::WORD DTAKOORDTRANS::NEUTRALBEZSYS(const std::vector<WORD>& aRefs, WORD nDefault) {
    if (ISNEUTRALBEZSYS(nDefault) || aRefs.empty())
        return nDefault;
    for (const WORD ref : aRefs)
        if (ISNEUTRALBEZSYS(ref))
            return ref;
    if (std::find(aRefs.begin(), aRefs.end(), WORD(1100)) != aRefs.end())
        return 1100;
    return aRefs.front();
}

// A null ARRAY becomes an empty list, so nDefault is returned.
DTAKOORDTRANS::WORD DTAKOORDTRANS::NEUTRALBEZSYS(const ARRAY& aRefs, WORD nDefault) {
    std::vector<WORD> refs;
    if (aRefs)
        for (const USUAL& r : *aRefs)
            refs.push_back(wordOfValue(r));
    return NEUTRALBEZSYS(refs, nDefault);
}

// Fills the outputs in decimal degrees only on success. It returns FALSE on an empty X field, a
// failed field read or a failed transformation, and leaves the outputs untouched in those cases.
bool DTAKOORDTRANS::BERECHNENMAPSERVICE(double& nLongitude, double& nLatitude) {
    const std::string cX = oDCKOORDQX->TEXTVALUE();
    if (cX.empty()) {
        oDCKOORDQX->SETFOCUS();
        showError(_ASPRACHE(koordtexts::kNoCoordinateFound));
        return false;
    }
    TRANSPOINT point;
    if (!LESEQUELLFELDER(point))
        return false;

    SCHREIBEQUELL(point.x, point.y, point.text, point.h);

    // The request of the selection, with geographic WGS84 coordinates in
    // decimal degrees as the target and no target adjustments.
    TRANSREQUEST request = TRANSAUFTRAG();
    request.target = TRANSSIDE();
    request.target.system = kGeographic;
    request.target.reference = kWgs84;
    request.target.unit = kNoUnit;

    const WORD system = request.source.system;
    WORD ref = request.source.reference;
    // For a non-neutral reference, the library's NTv equivalent is tried first. 5000 is preset and
    // compared as the marker for no equivalent.
    if (!ISNEUTRALBEZSYS(ref)) {
        int32_t isNtv = 0;
        getntvrefstatus(ref, &isNtv);
        uint16_t equivalent = 5000;
        getntvrefequiv(ref, &equivalent);
        ref = equivalent;
        // The equivalent is kept only when the reference is NTv and an equivalent was given.
        // Otherwise the steps below replace it, and the user is told which reference was used.
        if (!(isNtv && equivalent != 5000)) {
            // The reference that the catalogue pairs with the chosen system;
            // when that cannot be read it counts as not neutral, so the
            // system's standard reference is taken.
            std::optional<WORD> paired;
            const WORD country = chosenQ.country;
            const int position = oDCCOMKOORDQ->CURRENTITEMNO();
            // Both indices are 1-based and bounds-checked: country selects the catalogue row and
            // the combo position selects an entry of it. The second element of that entry is the
            // paired reference.
            if (_AKOORDSYSTEMEQ && country >= 1 && country <= _AKOORDSYSTEMEQ->size() && position >= 1) {
                const USUAL& row = (*_AKOORDSYSTEMEQ)[country - 1];
                if (row.isArray() && row.asArray() && static_cast<std::size_t>(position) <= row.asArray()->size()) {
                    const USUAL& pair = (*row.asArray())[static_cast<std::size_t>(position - 1)];
                    if (pair.isArray() && pair.asArray() && pair.asArray()->size() >= 2)
                        paired = wordOfValue((*pair.asArray())[1]);
                }
            }
            std::string name;
            if (paired) {
                ref = *paired;
                const char* refName = nullptr;
                if (getrefname(ref, &refName) && refName)
                    name = refName;
            }
            // If reading the standard reference fails, ref keeps the paired value or the NTv
            // equivalent.
            if (!paired || !ISNEUTRALBEZSYS(ref)) {
                uint16_t standard = ref;
                const char* standardName = nullptr;
                if (getcoordstdrefsys(system, &standard, &standardName)) {
                    ref = standard;
                    name = standardName ? standardName : "";
                }
            }
            if (goMsg)
                goMsg->MELDUNGHINWEIS(_ASPRACHE(koordtexts::kMapServiceReference) + "\r\n" + name);
        }
    }

    request.source.reference = ref;
    const TRANSRESULT r = TRANSFORMIEREN(request, point);
    bool result = false;
    if (r.ok) {
        nLongitude = r.target.x;
        nLatitude = r.target.y;
        result = true;
    } else {
        showError(r.error);
    }
    // Focus goes back to the X field whether or not the transformation succeeded.
    oDCKOORDQX->SETFOCUS();
    return result;
}

// ---------------------------------------------------------------- terms

void DTAKOORDTRANS::BUTMAPSERVICEINFO() {
    TEXTBOXMB box(this, _ASPRACHE(koordtexts::kMapServicesCaption), _ASPRACHE(koordtexts::kMapTermsText),
                  std::string(), 0, 125, 4, 6, 7, _ASPRACHE(koordtexts::kMapTermsCaption),
                  _ASPRACHE(koordtexts::kTestWebMaps), _ASPRACHE(koordtexts::kTestGoogleEarth), 9);
    box.SHOW();
    // 1 accepts and 2 declines. 3 writes "No" only when nothing is stored yet, then opens the
    // terms pages. 4 and 5 run the tests, 6 opens the help, and any other result does nothing.
    switch (box.RESULT()) {
    case 1: WRITEINISTRING("Copyright", "MapServerAccept", "Yes", iniFile()); break;
    case 2: WRITEINISTRING("Copyright", "MapServerAccept", "No", iniFile()); break;
    case 3:
        if (GETINISTRING("Copyright", "MapServerAccept", iniFile()).empty())
            WRITEINISTRING("Copyright", "MapServerAccept", "No", iniFile());
        PROMAPSERVICEBED();
        break;
    case 4: PROMAPSERVICETESTKD(); break;
    case 5: PROMAPSERVICETESTGE(); break;
    case 6: BUTMAPSERVICEHILFE(); break;
    default: break;
    }
}

namespace {

// The terms gate: the box when the terms are not accepted, then the flag
// once more.
bool passTermsGate(DTAKOORDTRANS& w) {
    // The box appears only while the terms are not accepted, and the stored flag is read again
    // afterwards. Declining or closing the box therefore leaves the gate shut.
    if (!termsAccepted())
        w.BUTMAPSERVICEINFO();
    return termsAccepted();
}

}  // namespace

void DTAKOORDTRANS::PROMAPSERVICEBED() {
    // Language codes other than the six below keep the English pages.
    std::string osm = "en", google = "en_EN";
    if (gcLanguage == "ger")
        osm = "de", google = "de_DE";
    else if (gcLanguage == "fra")
        osm = "fr", google = "fr_FR";
    else if (gcLanguage == "prt")
        osm = "pt", google = "pt_PT";
    else if (gcLanguage == "spa")
        osm = "es", google = "es_ES";
    else if (gcLanguage == "ell")
        osm = "el", google = "el_EL";
    else if (gcLanguage == "slv")
        osm = "sl", google = "sl_SL";
    // Both terms pages are opened, the OSM page first.
    openAddress(std::string(kOsmHost) + "/copyright/" + osm);
    openAddress(std::string(kGoogleHost) + "/intl/" + google + "/help/terms_maps.html");
}

void DTAKOORDTRANS::BUTMAPSERVICEHILFE() { showHelpTopic("a_kartendienst"); }

// ---------------------------------------------------------------- links

void DTAKOORDTRANS::PROMAPSERVICEOSM() {
    // Does nothing during a file run or while the terms stay unaccepted. Only glFileRunning is
    // checked here, not the run status.
    if (glFileRunning || !passTermsGate(*this))
        return;
    double lon = 0.0, lat = 0.0;
    if (!BERECHNENMAPSERVICE(lon, lat))
        return;
    openAddress(osmAddress(coordText(lat), coordText(lon)));
}

void DTAKOORDTRANS::PROMAPSERVICEGM() {
    if (glFileRunning || !passTermsGate(*this))
        return;
    double lon = 0.0, lat = 0.0;
    if (!BERECHNENMAPSERVICE(lon, lat))
        return;
    // Gives "PLANOVEXpro+Koordinate" in German and "PLANOVEXpro+coordinate" otherwise.
    const std::string label = std::string("PLANOVEXpro+") + (gcLanguage == "ger" ? "Koordinate" : "coordinate");
    openAddress(googleMapsAddress(coordText(lat), coordText(lon), label));
}

void DTAKOORDTRANS::PROMAPSERVICEGE() {
    if (glFileRunning || !passTermsGate(*this))
        return;
    double lon = 0.0, lat = 0.0;
    if (!BERECHNENMAPSERVICE(lon, lat))
        return;
    const bool german = gcLanguage == "ger";
    const std::string cLat = coordText(lat), cLon = coordText(lon);
    // The description shows latitude first, while the coordinates element gets "lon,lat" as KML
    // requires.
    const std::string text =
        kmlText(german ? "Mit DorvalySoft PLANOVEXpro erzeugte KML-Datei" : "With DorvalySoft PLANOVEXpro generated KML file",
                german ? "PLANOVEXpro Koordinate" : "PLANOVEXpro coordinate", "Lat: " + cLat + "; Lon: " + cLon,
                cLon + "," + cLat);
    const std::string path = mapFilePath();
    // Any earlier planovex.kml is replaced. When writing fails, Google Earth is not started.
    if (!writeMapFile(path, text)) {
        showError(_ASPRACHE(koordtexts::kCannotOpen));
        return;
    }
    if (!startGoogleEarth(path, kOpenerLink, true))
        showError(_ASPRACHE(koordtexts::kGoogleEarthFails));
}

// Checks no file run. The given file is opened only by Google Earth, never by another registered
// program.
bool DTAKOORDTRANS::DATEIKMLMAPSERVICEGE(const std::string& cFile) {
    if (!passTermsGate(*this))
        return false;
    return startGoogleEarth(cFile, kOpenerTarget, false);
}

// Neither test passes through the terms gate. Google Maps opens first, then OSM, both with 8
// decimals.
void DTAKOORDTRANS::PROMAPSERVICETESTKD() {
    const std::string lat = testText(kTestLatitude), lon = testText(kTestLongitude);
    openAddress(googleMapsAddress(lat, lon, "DorvalySoft"));
    openAddress(osmAddress(lat, lon));
}

void DTAKOORDTRANS::PROMAPSERVICETESTGE() {
    const std::string path = mapFilePath();
    // The folder and the point take fixed names; there is no description, and the coordinates are
    // "lon,lat".
    const std::string text =
        kmlText("planovex.kml", "DorvalySoft", "", testText(kTestLongitude) + "," + testText(kTestLatitude));
    if (!writeMapFile(path, text)) {
        showError(_ASPRACHE(koordtexts::kCannotOpen) + ": " + path);
        return;
    }
    if (!startGoogleEarth(path, kOpenerTest, true))
        showError(_ASPRACHE(koordtexts::kGoogleEarthFails));
}

// ---------------------------------------------------------------- buttons

void DTAKOORDTRANS::bindMapCommands() {
    // Binds the map and EPSG buttons by their names to their handlers.
    bindCommand("BUTMAPSERVICEOSM", [this] { BUTMAPSERVICEOSM(); });
    bindCommand("BUTMAPSERVICEGM", [this] { BUTMAPSERVICEGM(); });
    bindCommand("BUTMAPSERVICEGE", [this] { BUTMAPSERVICEGE(); });
    bindCommand("BUTMAPSERVICEINFO", [this] { BUTMAPSERVICEINFO(); });
    bindCommand("BUTEPSGQ", [this] { BUTEPSGQ(); });
    bindCommand("BUTEPSGZ", [this] { BUTEPSGZ(); });
    bindCommand("BUTEPSGHIL", [this] { BUTEPSGHIL(); });
    bindCommand("BUTEPSGLISTE", [this] { BUTEPSGLISTE(); });
}
