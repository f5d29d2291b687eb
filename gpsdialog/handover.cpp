/*
 * Moves GPS data into the main transformation window, with glGpsTransfer set around the calls into
 * it through GpsTransferScope. handOverRecordFile refuses while a file run is active. Otherwise it
 * derives the target name, resets the main window, names the source and target files, applies the
 * record file's layout and lets the file settings window take the settings over.
 * mainWindowTransform wraps the main window's single-value calculation for one measured position.
 */
#include "gpsdialog/handover.h"

#include "foundation/text.h"
#include "mainwin/dtakoordtrans.h"
#include "mainwin/koordtrans_values.h"
#include "shell/protocol.h"
#include "shell/winshell.h"

namespace gpsdialog {

namespace {

// Sets glGpsTransfer for its lifetime.
struct GpsTransferScope {
    // The flag is set and cleared, not counted, so a nested scope would clear it on exit;
    // prepareMainWindow's scope closes before handOverRecordFile opens its own.
    GpsTransferScope() { glGpsTransfer = true; }
    ~GpsTransferScope() { glGpsTransfer = false; }
};

}  // namespace

GpsTargetType gpsTargetType(const std::string& code) {
    GpsTargetType t;
    t.extension = text::lowerAscii(code.substr(0, 3));
    // Example: "kmlt" gives extension "kml" and track true; a code shorter than three characters
    // is taken whole.
    t.track = code.size() > 3 && (code[3] == 't' || code[3] == 'T');
    return t;
}

std::string gpsTargetName(const std::string& recordFile, const std::string& ext) {
    const std::size_t slash = recordFile.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = recordFile.find_last_of('.');
    // Example: "/d/v1.2/rec" has its last dot in a folder, so ".kml" is appended; "/d/rec.csv"
    // becomes "/d/rec.kml".
    if (dot == std::string::npos || dot < nameStart)
        return recordFile + "." + ext;
    return recordFile.substr(0, dot + 1) + ext;
}

bool fileRunActive(const DTAKOORDTRANS& mainWindow) {
    return mainWindow.fileRunBusy();
}

void prepareMainWindow(DTAKOORDTRANS& m) {
    GpsTransferScope scope;
    m.BUTSTANDARD();
    m.DEACTIVATEDATEIEN();
    // Only a source side that is not already on 32 and 10 is switched to the GPS source setting.
    if (koordvalues::wordOfValue(m.COMKOORDQ()) != 32 || koordvalues::wordOfValue(m.COMBEZQ()) != 10)
        m.SYSTEMEINSTELLUNG(GPS_SOURCE_SETTING, 1, true);
}

void applyRecordFileSettings(DTAKOORDTRANS& m, const std::string& code) {
    // The record file's layout: after one leading line, the coordinates
    // from the first value, the point name in value 9 and its description
    // in value 13. A text target takes the text around the values over, a
    // CSV target the filtered lines and the other fields.
    CSVSOURCEHANDOVER source;
    source.nReadPosition = 1;
    source.nNamePosition = 9;
    source.nDescriptionPosition = 13;
    source.nSkipLines = 1;
    const GpsTargetType type = gpsTargetType(code);
    source.cTargetType = text::upperAscii(code.substr(0, 3));
    const std::string& key = source.cTargetType;
    // Example: "kmlt" makes one line object, while "kml" and "txtt" do not.
    source.lLineObject = (key == "KML" || key == "GPX") && type.track;
    source.lTextTakeOver = key == "TXT";
    source.lFilterTakeOver = source.lFieldTakeOver = key == "CSV";
    m.takeCsvSource(source);
}

bool handOverRecordFile(DTAKOORDTRANS& m, const std::string& recordFile, const std::string& code) {
    if (fileRunActive(m))
        return false;
    // The target name is derived before anything in the main window changes.
    const std::string target = gpsTargetName(recordFile, gpsTargetType(code).extension);
    prepareMainWindow(m);
    {
        GpsTransferScope scope;
        m.ACTIVATEDATEIQ(recordFile);
        m.ACTIVATEDATEIZ(target);
        applyRecordFileSettings(m, code);
        if (goShell) {
            // A missing settings window is opened through the shell and then fetched again;
            // UEBERNEHMEN runs only if the window offers it.
            if (!goShell->WINGET("DATEIKONF"))
                goShell->PRODATEIPARAMETER();
            WINDOW* settings = nullptr;
            if (goShell->WINGET("DATEIKONF", &settings) && settings) {
                if (auto* offer = dynamic_cast<UebernehmenOffer*>(settings))
                    offer->UEBERNEHMEN();
                settings->SHOW();
            }
        }
    }
    return true;
}

gps::GpsTransform mainWindowTransform() {
    return [](double longitude, double latitude, double height) {
        gps::GpsTransformResult r;
        DTAKOORDTRANS* m = mainTransWindow();
        if (!m) {
            // Without a main window the result carries the error "-" and nothing is called.
            r.error = "-";
            return r;
        }
        GpsTransferScope scope;
        m->BERECHNENWERTGPS(longitude, latitude, height, r.east, r.north, r.height);
        for (std::string* t : {&r.east, &r.north, &r.height})
            *t = text::trimmedLeft(*t);
        // The main window has shown its own error; empty texts stand for it.
        r.ok = true;
        return r;
    };
}

}  // namespace gpsdialog
