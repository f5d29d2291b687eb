// The child-window registry gaChildWindows: the program-wide list of the
// open tool windows, viewers and fractal windows, in the order they
// registered (the newest last). The list does not own the windows; each
// window enters itself as it opens (REGISTERCHILD) and leaves as it closes
// (REMOVECHILD), before it is destroyed.
//
// The registering windows:
//
// key           class          kind image name        print  menu item    ini section
// "DATEIKONF"   DLGDATEI        1   "pvx_FileConf"      1      MENUE1_3_3   "DateiKonfFenster"
// "NTV2"        DLGNTV2         1   "pvx_Ntv2"          1      MENUE1_3_10  "Ntv2Fenster"
// "SUMMULT"     DLGSUMMULT      1   "pvx_SumMult"       1      MENUE1_3_13  "SumMultFenster"
// "AKTPAR"      DLGAKTPAR       1   "pvx_SysPar"        1      MENUE1_3_2   "AktuellParamFenster"
// "KOORDSYS"    DLGKOORDSYS     1   "pvx_UserCoord"     1      MENUE1_3_7   "KoordSysFenster"
// "BEZSYS"      DLGBEZUGSYS     1   "pvx_UserRef"       1      MENUE1_3_1   "BezSysFenster"
// "ELLIPSOID"   DLGELLIPSOID    1   "pvx_UserEll"       1      MENUE1_3_8   "EllipsoidFenster"
// "GPS"         DLGGPS          1   "pvx_GpsData"       1      MENUE1_3_9   "GpsFenster"
// "EXTRAPAR"    DLGEXTRAPAR     1   "pvx_ExtraPar"      1      MENUE1_3_14  "ExtraParamFenster"
// "GPSPOS"      DTAGPSPOS       2   "pvx_GpsPos"        2      -            "GpsPosFenster"
// "GPSMON"      DTAGPSMON       2   "pvx_GpsMon"        1      -            "GpsPosMonitor"
// "TEXTQUELL"   DTATEXTQUELL    2   "pvx_TextSorce"     1      -            "TextQuellViewer"
// "TEXTZIEL"    DTATEXTZIEL     2   "pvx_TextDest"      1      -            "TextZielViewer"
// "TEXTPROTO"   DTATEXTPROTO    2   "pvx_LogFile"       1      -            "TextProtoViewer"
// "DBASEQUELL"  DTADBASEQUELL   2   "pvx_dBaseSorce"    1      -            "DbaseQuellViewer"
// "DBASEZIEL"   DTADBASEZIEL    2   "pvx_dBaseDest"     1      -            "DbaseZielViewer"
// "SHAPEQUELL"  DTASHAPEQUELL   2   "pvx_ShapeSorce"    2      -            "ShapeQuellViewer"
// "SHAPEZIEL"   DTASHAPEZIEL    2   "pvx_ShapeDest"     2      -            "ShapeZielViewer"
// "FRAKTAL_n"   DTAFRAKTALE     3   "pvx_Fraktal_n"     2      -            "FraktalFenster"
//
// Kind: 1 tool dialog, 2 graphics or viewer window, 3 fractal window. Print
// kind: 1 printed as a picture of its form, 2 by its paint code. A tool
// dialog (kind 1) checks its Window-menu item while it is open.
//
// What they answer (protocol.h): SPRACHE and TOOLTIPNEU all; FARBENNEU
// kinds 1 and 2; UEBERNEHMEN "DATEIKONF", "NTV2", "SUMMULT", "KOORDSYS",
// "BEZSYS", "ELLIPSOID"; AKTUALISIEREN "AKTPAR", "EXTRAPAR";
// UEBERNEHMDATEIEN "DATEIKONF"; BUTBEENDEN every one.
//
// Life of a registering window: in its constructor REGISTERCHILD on goShell
// (and for kind 1 CHECKITEM of its menu item), then FARBENNEU, TOOLTIPNEU,
// PROFILLADEN, SPRACHE and UEBERNEHMEN in the order its own code gives; as
// it closes PROFILSICHERN (not while minimised), REMOVECHILD on goShell and
// for kind 1 UNCHECKITEM of its menu item.
#pragma once

#include <functional>
#include <string>
#include <vector>

class WINDOW;

// One entry of the registry.
struct CHILDENTRY {
    WINDOW* window = nullptr;
    std::string key;
    int kind = 1;
    std::string imageName;
    int printKind = 1;
};

// The list and its operations. Keys compare exactly (same length, same
// characters, case-sensitive); positions count from 1.
class CHILDWINDOWS {
public:
    // Appends an entry; no test for an existing window or key.
    void add(WINDOW* window, const std::string& key, int kind, const std::string& imageName, int printKind);
    // Removes the first entry of this very window; false when it has none.
    // The rest keep their order.
    bool remove(const WINDOW* window);
    // The window of the first entry with the key, or null.
    WINDOW* find(const std::string& key) const;
    // Entry n (1 = oldest), or null outside 1 to count().
    const CHILDENTRY* at(int n) const;
    int count() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    const std::vector<CHILDENTRY>& entries() const { return entries_; }

private:
    std::vector<CHILDENTRY> entries_;
};

// Brings a window to the front (TOTOP): raised above the others and
// activated. Tests put their own in place of the real one.
void bringToFront(WINDOW* window);
void setFrontBringer(std::function<void(WINDOW*)> bringer);  // empty: the real one

// The broadcasts over the registry, first entry to last, the count read
// anew before each step; a window that does not offer the operation is
// passed over.
// SPRACHE and TOOLTIPNEU to every window.
void broadcastSPRACHE(const CHILDWINDOWS& windows);
void broadcastTOOLTIPNEU(const CHILDWINDOWS& windows);
// FARBENNEU to the windows of kinds 1 and 2 (after the colours dialog).
void broadcastFARBENNEU(const CHILDWINDOWS& windows);
// UEBERNEHMEN to the windows of kind 1 (after a main-window configuration
// file was loaded).
void broadcastUEBERNEHMEN(const CHILDWINDOWS& windows);
