// The system parameters window: the texts it composes from the library's
// descriptions, when it recomposes, its options and their ini keys.
#include <gtest/gtest.h>

#include "foundation/inifiles.h"
#include "geodesy/trevanto.h"
#include "parameters/dlgaktpar.h"
#include "tests/parameters/params_fixture.h"

namespace {

class AktParTest : public paramtest::ParamTest {
protected:
    DLGAKTPAR* open() {
        shell->PROAKTUELLEPARAMETER();
        WINDOW* w = nullptr;
        return shell->WINGET("AKTPAR", &w) ? dynamic_cast<DLGAKTPAR*>(w) : nullptr;
    }
    // The library's text, copied right after the call.
    template <class Call>
    static std::string lib(Call call) {
        const char* t = nullptr;
        const int32_t ok = call(&t);
        return ok && t ? std::string(t) : std::string("<failed>");
    }
};

TEST_F(AktParTest, TextsOfAKnownSelectionWithAndWithoutNumbers) {
    DTAKOORDTRANS& w = window();
    select(w, 6, 10, 3, 10, 32);
    DLGAKTPAR* d = open();
    ASSERT_TRUE(d);
    const std::string src = lib([](const char** t) { return getcoordsys(6, t); });
    const std::string dst = lib([](const char** t) { return getcoordsys(3, t); });
    const std::string ell = lib([](const char** t) { return getellsys(10, 10, 6, 3, t); });
    const std::string ref = lib([](const char** t) { return getrefsys(10, 10, 6, 3, t, 0); });
    ASSERT_NE(src, "<failed>");
    ASSERT_NE(ref, "<failed>");
    EXPECT_EQ(d->leftText(),
              "Source Coordinate System:\r\n" + src + "\r\n\r\nTarget Coordinate System:\r\n" + dst + "\r\n");
    EXPECT_EQ(d->rightText(), ell + "\r\n\r\nGeodetic Reference Systems:\r\n" + ref);

    // The numbers option: a number line under each heading, both reference
    // systems joined by " / ".
    auto* box = d->templateControls().get<CHECKBOX>("CHECKTREVANTO");
    box->click();
    EXPECT_EQ(d->leftText(), "Source Coordinate System:\r\nTrevanto 6\r\n" + src +
                                 "\r\n\r\nTarget Coordinate System:\r\nTrevanto 3\r\n" + dst + "\r\n");
    EXPECT_EQ(d->rightText(), ell + "\r\n\r\nGeodetic Reference Systems:\r\nTrevanto 10 / 10\r\n" + ref);
    // Forward and backward parameters come from the library's switch.
    d->templateControls().get<CHECKBOX>("CHECKVORRUECK")->click();
    EXPECT_NE(d->rightText().find(lib([](const char** t) { return getrefsys(10, 10, 6, 3, t, 1); })),
              std::string::npos);

    // German headings in German.
    gcLanguage = "ger";
    d->SPRACHE();
    EXPECT_EQ(d->leftText().rfind("Quellkoordinatensystem:\r\n", 0), 0u);
    EXPECT_NE(d->rightText().find("Geod\xE4tische Bezugssysteme:\r\n"), std::string::npos);
    gcLanguage = "eng";
}

TEST_F(AktParTest, RecomposesOnlyWhenSomethingItShowsMayHaveChanged) {
    DTAKOORDTRANS& w = window();
    select(w, 6, 10, 3, 10, 32);
    DLGAKTPAR* d = open();
    ASSERT_TRUE(d);
    const int n = d->compositions();
    d->AKTUALISIEREN();
    EXPECT_EQ(d->compositions(), n);
    d->AKTUALISIEREN(true);
    EXPECT_EQ(d->compositions(), n + 1);
    // An NTv2 file attached: once.
    ntv2Of(w)._CDATEINAMENTV2 = "/tmp/x.gsb";
    d->AKTUALISIEREN();
    d->AKTUALISIEREN();
    EXPECT_EQ(d->compositions(), n + 2);
    // Target reference system 1000 alone: no recomposition.
    choose(controlsOf(w).oDCCOMBEZZ, 1000);
    d->AKTUALISIEREN();  // the number changed: once
    d->AKTUALISIEREN();
    EXPECT_EQ(d->compositions(), n + 3);
    // A user coordinate system or the source user datum: every time.
    choose(controlsOf(w).oDCCOMKOORDZ, 1100);
    d->AKTUALISIEREN();
    d->AKTUALISIEREN();
    EXPECT_EQ(d->compositions(), n + 5);
    choose(controlsOf(w).oDCCOMKOORDZ, 3);
    choose(controlsOf(w).oDCCOMBEZQ, 1000);
    d->AKTUALISIEREN();
    d->AKTUALISIEREN();
    EXPECT_EQ(d->compositions(), n + 7);
}

TEST_F(AktParTest, AFailedDescriptionIsReplacedByTheWindowText) {
    DTAKOORDTRANS& w = window();
    select(w, 9999, 10, 3, 10, 32);  // no such coordinate system
    DLGAKTPAR* d = open();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->leftText().rfind("DLGAKTPAR 3\r\n\r\nTarget Coordinate System:\r\n", 0), 0u);
    const std::string r = d->rightText();
    EXPECT_FALSE(r.size() >= 2 && r.compare(r.size() - 2, 2, "\r\n") == 0);
}

TEST_F(AktParTest, OptionsComeFromAndGoToTheIniFile) {
    window();
    const std::string ini = gcUserDir + "planovex.ini";
    WRITEINISTRING("AktuellParamFenster", "TrevantoNr", "T", ini);
    DLGAKTPAR* d = open();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->_LTREVANTONR);
    EXPECT_TRUE(d->templateControls().get<CHECKBOX>("CHECKTREVANTO")->CHECKED());
    EXPECT_FALSE(d->_LVORRUECK);
    EXPECT_NE(d->leftText().find("Trevanto "), std::string::npos);
    // Too low: springs back to 400 pixels.
    d->SIZE(DIMENSION{d->SIZE().WIDTH + 50, 200});
    QApplication::processEvents();
    EXPECT_EQ(d->SIZE().HEIGHT, 400);
    shell->PROAKTUELLEPARAMETER();
    EXPECT_FALSE(shell->WINGET("AKTPAR"));
    EXPECT_EQ(GETINISTRING("AktuellParamFenster", "TrevantoNr", ini), "T");
    EXPECT_EQ(GETINISTRING("AktuellParamFenster", "VorRueck", ini), "F");
    EXPECT_EQ(GETINISTRING("AktuellParamFenster", "Ansicht", ini).size(), 20u);
}

}  // namespace
