// The main window's texts in the language files shipped in resources/: every
// control of the window's layout has a status-bar text in German and in
// English, captions sit only on controls that show one, the numbered texts
// that the program asks for by number are all present, and the files keep
// their form (code page 1252, CR LF, every section once).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/globals.h"
#include "foundation/language.h"
#include "platform/controls.h"
#include "platform/window.h"
#include "tests/support/testutil.h"

namespace {

std::string resourcesDir() {
    return std::filesystem::path(PVX_TEST_DATA).parent_path().parent_path().string() + "/resources/";
}

enum class Kind { Edit, List, Check, Radio, Push, Shaped, Fixed, Frame };

struct LayoutControl {
    int id;
    const char* name;
    Kind kind;
    const char* germanDefault;  // the layout's own text (ANSI), or null
};

// The 87 controls of the main window, in id order, with the text that the
// layout shows before the language texts are applied.
const LayoutControl kControls[] = {
    {100, "KOORDQX", Kind::Edit, nullptr},
    {101, "KOORDQY", Kind::Edit, nullptr},
    {102, "ELLHGTQ", Kind::Edit, nullptr},
    {103, "NKSSOLLQ", Kind::Edit, nullptr},
    {104, "SLEEPSGQ", Kind::Edit, nullptr},
    {105, "BUTEPSGQ", Kind::Push, "EPSG-Code verwenden"},
    {106, "COMKONTQ", Kind::List, nullptr},
    {107, "COMLANDQ", Kind::List, nullptr},
    {108, "COMKOORDQ", Kind::List, nullptr},
    {109, "COMBEZQ", Kind::List, nullptr},
    {110, "COMEINHQ", Kind::List, nullptr},
    {111, "COMSTRQ", Kind::List, nullptr},
    {112, "OHNESTRQ", Kind::Check, "Ostwert ohne Meridianstreifennummer"},
    {113, "BUTSYNCQUELL", Kind::Shaped, "<="},
    {114, "BUTEXCHANGE", Kind::Shaped, "<=>"},
    {115, "BUTSYNCZIEL", Kind::Shaped, "=>"},
    {116, "BUTKOPEINFHIL", Kind::Shaped, "?"},
    {117, "BUTRECHOPINFO", Kind::Shaped, "i"},
    {118, "BUTNOTATHIL", Kind::Shaped, "?"},
    {119, "BUTEPSGHIL", Kind::Shaped, "?"},
    {120, "BUTEPSGLISTE", Kind::Shaped, "i"},
    {121, "BUTSYSTEMHIL", Kind::Shaped, "?"},
    {122, "BUTITRSHIL", Kind::Shaped, "?"},
    {123, "BUTEINHEITHIL", Kind::Shaped, "?"},
    {124, "KOORDZX", Kind::Edit, nullptr},
    {125, "KOORDZY", Kind::Edit, nullptr},
    {126, "ELLHGTZ", Kind::Edit, nullptr},
    {127, "NKSSOLLZ", Kind::Edit, nullptr},
    {128, "SLEEPSGZ", Kind::Edit, nullptr},
    {129, "BUTEPSGZ", Kind::Push, "EPSG-Code verwenden"},
    {130, "COMKONTZ", Kind::List, nullptr},
    {131, "COMLANDZ", Kind::List, nullptr},
    {132, "COMKOORDZ", Kind::List, nullptr},
    {133, "COMBEZZ", Kind::List, nullptr},
    {134, "COMEINHZ", Kind::List, nullptr},
    {135, "COMSTRZ", Kind::List, nullptr},
    {136, "OHNESTRZ", Kind::Check, "Ostwert ohne Meridianstreifennummer"},
    {137, "RADIO2D", Kind::Radio, "2D"},
    {138, "RADIO3D", Kind::Radio, "3D - Koordinatentransformation"},
    {139, "AUTOBEZSYSTEM", Kind::Check, "Bezugssystem automatisch"},
    {140, "BEREICHSGRENZEN", Kind::Check, "Bereichsgrenzen ber\xFC" "cksichtigen"},
    {141, "BUT2D3DHIL", Kind::Shaped, "?"},
    {142, "BUTAUTOBEZHIL", Kind::Shaped, "?"},
    {143, "BUTBERGRENZHIL", Kind::Shaped, "?"},
    {144, "BUTBERECHNEN", Kind::Shaped, "Zielkoordinaten berechnen"},
    {145, "BUTDATEIPARAMETER", Kind::Push, "Mit Dateien arbeiten"},
    {146, "BUTNTV2", Kind::Push, "NTv2-Datei ausw\xE4" "hlen"},
    {147, "BUTSUMMULT", Kind::Push, "Rechenoperationen"},
    {148, "BUTAKTUELLEPARAMETER", Kind::Push, "Systemparameter ansehen"},
    {149, "BUTUSERKOORDSYSTEM", Kind::Push, "Benutzer-KoordSystem"},
    {150, "BUTUSERBEZUGSSYSTEM", Kind::Push, "Benutzer-Bezugssystem"},
    {151, "BUTUSERELLIPSOID", Kind::Push, "Benutzer-Ellipsoid"},
    {152, "BUTEDITPROTODATEI", Kind::Push, "Protokolldatei ansehen"},
    {153, "BUTGPS", Kind::Push, "GPS-Daten empfangen"},
    {154, "BUTEXTRAPARAMETER", Kind::Push, "Extra-Parameter ansehen"},
    {155, "BUTMAPSERVICEOSM", Kind::Push, "OpenStreetMap"},
    {156, "BUTMAPSERVICEGM", Kind::Push, "Google Maps"},
    {157, "BUTMAPSERVICEGE", Kind::Push, "Google Earth"},
    {158, "BUTMAPSERVICEINFO", Kind::Shaped, "i"},
    {159, "BUTSTANDARD", Kind::Push, "Grundeinstellung"},
    {160, "BUTKONFIGURATION", Kind::Push, "Einstellung sichern / laden"},
    {161, "BUTINFO", Kind::Shaped, "i"},
    {162, "BUTFRAKTAL", Kind::Shaped, nullptr},
    {163, "BUTTRANSHILFE", Kind::Push, "Hilfe"},
    {164, "BUTBEENDEN", Kind::Push, "Programm beenden"},
    {165, "TEXT1", Kind::Fixed, "L\xE4" "nge"},
    {166, "TEXT2", Kind::Fixed, "Breite"},
    {167, "TEXT3", Kind::Fixed, "L\xE4" "nge"},
    {168, "TEXT4", Kind::Fixed, "Breite"},
    {169, "TEXT5", Kind::Fixed, "vgggmmss.n"},
    {170, "TEXT6", Kind::Fixed, "vgggmmss.n"},
    {171, "TEXT7", Kind::Fixed, "Ellips. H\xF6" "he"},
    {172, "TEXT8", Kind::Fixed, "Dez.-St."},
    {173, "TEXT9", Kind::Fixed, "Dez.-St."},
    {174, "TEXT10", Kind::Fixed, "Ellipsoid\xFC" "bergang"},
    {175, "TEXT13", Kind::Fixed, "Ellips. H\xF6" "he"},
    {176, "TEXT12", Kind::Fixed, "Kein EPSG-Koordinatenbezugssystem aktiviert"},
    {177, "TEXT11", Kind::Fixed, "Kein EPSG-Koordinatenbezugssystem aktiviert"},
    {178, "TEXT20", Kind::Fixed, "EPSG-Code"},
    {179, "TEXT21", Kind::Fixed, "EPSG-Code"},
    {180, "TEXTGRUPPE1", Kind::Fixed, "Quellkoordinaten (E/N/H)"},
    {181, "TEXTGRUPPE2", Kind::Fixed, "Zielkoordinaten (E/N/H)"},
    {182, "GRUPPE1", Kind::Frame, nullptr},
    {183, "GRUPPE2", Kind::Frame, nullptr},
    {184, "GRUPPE3", Kind::Frame, nullptr},
    {185, "GRUPPE4", Kind::Frame, nullptr},
    {186, "BUTBEZWECHSHIL", Kind::Shaped, "?"},
};

// Status lines that the window fills itself (the active EPSG system, or
// text 83 while none is active): the files give them no caption, so that a
// language switch leaves an active EPSG name standing.
const std::set<std::string> kFilledByWindow = {"TEXT11", "TEXT12"};

// Every number that the program reads from the main window's numbered texts.
const int kCitedTexts[] = {1,  2,  3,  4,  5,  6,  7,  9,  11, 12, 13, 14, 15, 16, 20, 21, 22, 23, 26, 27,
                           28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 39, 41, 42, 43, 44, 45, 46, 47, 48, 49,
                           50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69,
                           70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91};

// A window that looks up its texts under the main window's class name and
// carries one plain control per layout name.
class TextProbe : public DATAWINDOW {
public:
    TextProbe() {
        for (const LayoutControl& c : kControls) {
            FIXEDTEXT* t = createControl<FIXEDTEXT>(c.id);
            t->SETHYPERLABEL(HYPERLABEL{c.name, "", "", ""});
        }
    }
    std::string CLASSNAME() const override { return "DTAKOORDTRANS"; }
};

// Looks texts up in one language file alone (no English fallback), so that a
// text missing from that file shows up as missing.
class MainTexts : public ::testing::Test {
protected:
    void SetUp() override {
        savedTable = gaLanguages;
        savedLanguage = gcLanguage;
        table = buildLanguageTable(resourcesDir());
    }
    void TearDown() override {
        gaLanguages = savedTable;
        gcLanguage = savedLanguage;
    }
    bool useOnly(const std::string& code) {
        for (const LANGUAGEROW& row : table) {
            if (row.code == code) {
                gaLanguages = {row};
                gcLanguage = code;
                return true;
            }
        }
        return false;
    }

    std::vector<LANGUAGEROW> table;
    std::vector<LANGUAGEROW> savedTable;
    std::string savedLanguage;
};

bool showsCaption(const LayoutControl& c) {
    return c.germanDefault != nullptr && kFilledByWindow.count(c.name) == 0;
}

}  // namespace

TEST_F(MainTexts, LayoutHasTheEightySevenNamesOnce) {
    std::set<std::string> names;
    int id = 100;
    for (const LayoutControl& c : kControls) {
        EXPECT_EQ(c.id, id++);
        EXPECT_TRUE(names.insert(c.name).second) << c.name;
    }
    EXPECT_EQ(names.size(), 87u);
}

TEST_F(MainTexts, EveryControlHasADescriptionAndCaptionsOnlyWhereOneShows) {
    for (const std::string code : {"ger", "eng"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(useOnly(code));
        TextProbe probe;
        std::vector<CONTROL*> controls;
        const std::vector<ControlText> texts = GETSPRACHFILECONTROL(probe, controls);
        ASSERT_EQ(texts.size(), std::size(kControls));
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const LayoutControl& c = kControls[i];
            SCOPED_TRACE(c.name);
            ASSERT_EQ(controls[i]->NAME(), c.name);
            ASSERT_TRUE(texts[i].description && texts[i].caption);
            const std::string& d = *texts[i].description;
            EXPECT_GT(d.size(), 8u);
            EXPECT_EQ(d.find('\n'), std::string::npos);  // one line for the status bar
            if (!showsCaption(c)) {
                // A caption on an edit or list would be written into it as
                // its text; a picture button and a frame show none.
                EXPECT_EQ(*texts[i].caption, "");
            } else if (code == "ger") {
                EXPECT_EQ(*texts[i].caption, c.germanDefault);
            } else {
                EXPECT_FALSE(texts[i].caption->empty());
            }
        }
    }
}

TEST_F(MainTexts, EnglishCaptionsAreEnglish) {
    // Words that the German defaults carry must not survive in English.
    ASSERT_TRUE(useOnly("eng"));
    TextProbe probe;
    std::vector<CONTROL*> controls;
    const std::vector<ControlText> texts = GETSPRACHFILECONTROL(probe, controls);
    ASSERT_EQ(texts.size(), std::size(kControls));
    std::map<std::string, std::string> caption;
    for (std::size_t i = 0; i < texts.size(); ++i)
        caption[kControls[i].name] = texts[i].caption.value_or("");
    EXPECT_EQ(caption["BUTBERECHNEN"], "Calculate target coordinates");
    EXPECT_EQ(caption["BUTTRANSHILFE"], "Help");
    EXPECT_EQ(caption["RADIO2D"], "2D");
    EXPECT_EQ(caption["BUTEXCHANGE"], "<=>");
    for (const LayoutControl& c : kControls) {
        if (!showsCaption(c) || std::string(c.germanDefault).size() < 4)
            continue;
        const std::string& en = caption[c.name];
        const std::string de = c.germanDefault;
        const bool sameWord = de == "OpenStreetMap" || de == "Google Maps" || de == "Google Earth";
        if (!sameWord) {
            EXPECT_NE(en, de) << c.name;
        }
        for (unsigned char ch : en)
            EXPECT_LT(ch, 0x80) << c.name << ": " << en;  // no umlauts
    }
}

TEST_F(MainTexts, EveryCitedNumberedTextIsThereInBothLanguages) {
    for (const std::string code : {"ger", "eng"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(useOnly(code));
        const LanguageTexts t = GETSPRACHFILETEXT("DTAKOORDTRANS");
        ASSERT_EQ(t.size(), 100u);
        for (int n : kCitedTexts) {
            EXPECT_NE(t(n), "-") << "text " << n;
            EXPECT_FALSE(t(n).empty()) << "text " << n;
        }
        EXPECT_EQ(t(92), "-");
        EXPECT_EQ(t(100), "-");
    }
}

TEST_F(MainTexts, NumberedTextsWithAFixedWordingOrForm) {
    struct Case {
        const char* code;
        int n;
        const char* text;
    };
    // Texts whose words are fixed: the layout's default of the EPSG status
    // line, the zone list words, and the ellipsoid names that the ellipsoid
    // line looks for (the library's short names, the same in every language).
    const Case cases[] = {
        {"ger", 83, "Kein EPSG-Koordinatenbezugssystem aktiviert"},
        {"ger", 1, "Zone"},
        {"ger", 2, "Automatisch (aus der Koordinate)"},
        {"ger", 3, "Grad"},
        {"ger", 4, "Keine Zonen"},
        {"eng", 1, "Zone"},
        {"eng", 2, "Automatic (from the coordinate)"},
        {"eng", 3, "deg"},
        {"eng", 4, "No zones"},
        {"ger", 58, "WGS84"},
        {"eng", 58, "WGS84"},
        {"ger", 69, "GRS80"},
        {"eng", 69, "GRS80"},
        {"ger", 61, "Ellipsoid\xFC" "bergang"},
        {"ger", 50, "Alle Dateien (*.*)"},
        {"eng", 50, "All files (*.*)"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(useOnly(c.code));
        EXPECT_EQ(GETSPRACHFILETEXT("DTAKOORDTRANS")(c.n), c.text) << c.code << " " << c.n;
    }
    for (const std::string code : {"ger", "eng"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(useOnly(code));
        const LanguageTexts t = GETSPRACHFILETEXT("DTAKOORDTRANS");
        // The number, file or folder goes where "#" stands.
        for (int n : {29, 76, 79, 80, 81})
            EXPECT_NE(t(n).find('#'), std::string::npos) << "text " << n;
        // The file filter name carries its pattern.
        EXPECT_NE(t(49).find("*.kna"), std::string::npos);
        // Extension refusals name the extension they want.
        EXPECT_NE(t(13).find(".shp"), std::string::npos);
        EXPECT_NE(t(14).find(".gen"), std::string::npos);
        EXPECT_NE(t(56).find(".kml"), std::string::npos);
        EXPECT_NE(t(88).find(".gpx"), std::string::npos);
        // Text 26 follows the file name and one blank: it goes on in lower case.
        EXPECT_TRUE(t(26)[0] >= 'a' && t(26)[0] <= 'z') << t(26);
        // Questions and box texts of several lines come with CR LF.
        for (int n : {57, 62, 71, 73, 87})
            EXPECT_NE(t(n).find("\r\n"), std::string::npos) << "text " << n;
        // Button labels of the map-service box fit on one line.
        for (int n : {74, 84, 85})
            EXPECT_EQ(t(n).find('\n'), std::string::npos) << "text " << n;
    }
}

TEST_F(MainTexts, FilesKeepTheirFormAndTheirOtherSections) {
    ASSERT_TRUE(useOnly("ger"));
    EXPECT_EQ(gaLanguages[0].name, "Deutsch");
    EXPECT_EQ(GETSPRACHFILETEXT("DLGMSG")(1), "Fehler");
    EXPECT_NE(GETSPRACHFILETEXT("WINSHELL")(9), "-");
    ASSERT_TRUE(useOnly("eng"));
    EXPECT_EQ(gaLanguages[0].name, "English");
    EXPECT_EQ(GETSPRACHFILETEXT("DLGMSG")(1), "Error");
    EXPECT_NE(GETSPRACHFILETEXT("WINSHELL")(9), "-");

    for (const char* file : {"pvx_ger.lng", "pvx_eng.lng"}) {
        SCOPED_TRACE(file);
        const std::string bytes = readFileBytes(resourcesDir() + file);
        ASSERT_FALSE(bytes.empty());
        // CR LF only: no bare LF, no bare CR.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
            }
            if (bytes[i] == '\r') {
                ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at byte " << i;
            }
        }
        // Code page 1252, not UTF-8: no lead byte of a two-byte UTF-8
        // letter followed by a continuation byte.
        for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
            const auto a = static_cast<unsigned char>(bytes[i]);
            const auto b = static_cast<unsigned char>(bytes[i + 1]);
            EXPECT_FALSE(a >= 0xC2 && a <= 0xC3 && b >= 0x80 && b <= 0xBF) << "UTF-8 at byte " << i;
        }
        // Every section once: a second copy would never be read.
        std::multiset<std::string> headers;
        std::size_t start = 0;
        while (start < bytes.size()) {
            std::size_t end = bytes.find("\r\n", start);
            if (end == std::string::npos)
                end = bytes.size();
            const std::string line = bytes.substr(start, end - start);
            if (!line.empty() && line.front() == '[' && line.back() == ']') {
                std::string h = line;
                std::transform(h.begin(), h.end(), h.begin(), [](unsigned char ch) { return std::toupper(ch); });
                headers.insert(h);
            }
            start = end + 2;
        }
        for (const std::string& h : headers)
            EXPECT_EQ(headers.count(h), 1u) << h;
        EXPECT_EQ(headers.count("[DTAKOORDTRANS_CONTROL]"), 1u);
        EXPECT_EQ(headers.count("[DTAKOORDTRANS_STRING]"), 1u);
    }
}
