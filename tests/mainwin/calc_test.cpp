// The single-coordinate transformation, the display of both coordinate
// sides, the sexagesimal rounding and the user-defined systems handed to the
// geodetic library, on a real main window. Expected coordinates were
// computed independently with PROJ's cs2cs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/notify.h"
#include "foundation/numbers.h"
#include "geodesy/state.h"
#include "geodesy/transrequest.h"
#include "foundation/numbers.h"
#include "platform/sound.h"
#include "tests/mainwin/mainwin_fixture.h"

namespace {

// ---------------------------------------------------------------- rounding

struct RoundCase {
    double value;
    uint16_t decimals;
    double expected;
};

TEST(GradRound, PackedDegreesMinutesSecondsRoundAndCarry) {
    const RoundCase cases[] = {
        {1234559.9996, 3, 1234600.0},    // seconds carry into the minute
        {1235959.9996, 3, 1240000.0},    // seconds and minutes carry into the degree
        {-1235959.9996, 3, -1240000.0},  // the same below zero
        {595959.96, 1, 600000.0},
        {1234512.3456, 2, 1234512.35},  // no carry
        {1234575.0, 0, 1234615.0},      // a seconds part beyond 59 is normalised too
        {1234559.4, 0, 1234559.0},
        {0.125, 2, 0.13},  // an exact half away from zero, as the formatters
        {-0.125, 2, -0.13},
    };
    for (const RoundCase& c : cases)
        EXPECT_DOUBLE_EQ(GRADROUNDG(c.value, c.decimals), c.expected) << c.value << " / " << c.decimals;
}

TEST(GradRound, PackedDegreesMinutesRoundAndCarry) {
    const RoundCase cases[] = {
        {5159.99996, 4, 5200.0},
        {-5159.99996, 4, -5200.0},
        {5123.456789, 3, 5123.457},
        {5175.0, 0, 5215.0},
        {959.5, 0, 1000.0},
    };
    for (const RoundCase& c : cases)
        EXPECT_DOUBLE_EQ(GRADROUNDN(c.value, c.decimals), c.expected) << c.value << " / " << c.decimals;
}

TEST(GradRound, NoNumberStaysAsItIs) {
    EXPECT_TRUE(std::isnan(GRADROUNDG(std::nan(""), 3)));
    EXPECT_TRUE(std::isinf(GRADROUNDN(INFINITY, 3)));
}

// ---------------------------------------------------------------- window

class CalcTest : public mainwintest::MainWinTest {
protected:
    void SetUp() override {
        MainWinTest::SetUp();
        platform::setSystemSoundPlayer([this](const std::string& alias) {
            sounds.push_back(alias);
            return true;
        });
    }
    void TearDown() override {
        platform::setSystemSoundPlayer({});
        MainWinTest::TearDown();
    }

    // A list offering exactly the one value, selected.
    static void choose(COMBOBOX* list, double value) {
        list->FILLUSING({{"entry", USUAL(value)}});
        list->SELECTITEM(1);
    }
    // The source and target selection: system, reference system, unit, zone.
    void source(DTAKOORDTRANS& w, double sys, double ref, double unit, double zone, bool noZone = false) {
        select(w, true, sys, ref, unit, zone, noZone);
    }
    void target(DTAKOORDTRANS& w, double sys, double ref, double unit, double zone, bool noZone = false) {
        select(w, false, sys, ref, unit, zone, noZone);
    }
    static void select(DTAKOORDTRANS& w, bool src, double sys, double ref, double unit, double zone, bool noZone) {
        choose(src ? controlsOf(w).oDCCOMKOORDQ : controlsOf(w).oDCCOMKOORDZ, sys);
        choose(src ? controlsOf(w).oDCCOMBEZQ : controlsOf(w).oDCCOMBEZZ, ref);
        choose(src ? controlsOf(w).oDCCOMEINHQ : controlsOf(w).oDCCOMEINHZ, unit);
        choose(src ? controlsOf(w).oDCCOMSTRQ : controlsOf(w).oDCCOMSTRZ, zone);
        // The box's property tells the window, which takes the lists too.
        if (src)
            w.OHNESTRQ(USUAL(noZone));
        else
            w.OHNESTRZ(USUAL(noZone));
    }
    static std::string text(const USUAL& u) { return u.isString() ? u.asString() : std::string("<no text>"); }
    static double number(const USUAL& u) { return readNumber(text(u)); }
    static std::string decimalsOf(const std::string& s) {
        const std::size_t p = s.find('.');
        return p == std::string::npos ? std::string() : s.substr(p + 1);
    }

    // A main window with fitting decimals as the notation settings give them.
    DTAKOORDTRANS& window() {
        DTAKOORDTRANS& w = makeMain();
        selectionOf(w)._NNKSMAXQ = selectionOf(w)._NNKSMAXZ = 8;
        selectionOf(w)._NNKSMAXQH = selectionOf(w)._NNKSMAXZH = 11;
        selectionOf(w)._NNKSSOLLQ = selectionOf(w)._NNKSSOLLZ = 100;
        return w;
    }

    std::vector<std::string> sounds;
};

TEST_F(CalcTest, GeographicToUtmIn2D) {
    DTAKOORDTRANS& w = window();
    selectionOf(w)._NNKSSOLLZ = 3;
    source(w, 6, 10, 1000, 0);
    target(w, 3, 10, 1, 32, true);
    w.ELLHGTZ(USUAL("KEPT"));
    w.KOORDQX(USUAL("10.5"));
    w.KOORDQY(USUAL("51.2"));
    w.BERECHNEN();
    // cs2cs +proj=longlat +datum=WGS84 +to +proj=utm +zone=32 +datum=WGS84
    EXPECT_NEAR(number(w.KOORDZX()), 604798.689618, 0.001);
    EXPECT_NEAR(number(w.KOORDZY()), 5673135.240772, 0.001);
    EXPECT_EQ(decimalsOf(text(w.KOORDZX())).size(), 3u);
    // 2D: the height field is neither read nor written.
    EXPECT_EQ(text(w.ELLHGTZ()), "KEPT");
    // The source shows the typed values with the decimals that fit.
    EXPECT_EQ(text(w.KOORDQX()), "10.50000000");

    // With the zone number in front of the easting.
    w.OHNESTRZ(USUAL(false));
    w.BERECHNEN();
    EXPECT_NEAR(number(w.KOORDZX()), 32604798.689618, 0.001);
}

TEST_F(CalcTest, GeographicToGaussKruegerWithDatumShiftIn3D) {
    DTAKOORDTRANS& w = window();
    w.PROSET3DMODUS(true, true);
    selectionOf(w)._NNKSSOLLZ = 4;
    source(w, 6, 10, 1000, 0);
    target(w, 2, 1, 1, 3, true);
    w.KOORDQX(USUAL("10.5"));
    w.KOORDQY(USUAL("51.2"));
    w.ELLHGTQ(USUAL("250"));
    w.BERECHNEN();
    // cct: WGS 84 geocentric, inverse position-vector Helmert 598.1 73.7
    //   418.2 0.202 0.045 -2.455 6.7 to Bessel, tmerc lon_0=9 k=1 x_0=500000
    EXPECT_NEAR(number(w.KOORDZX()), 604914.0644, 0.002);
    EXPECT_NEAR(number(w.KOORDZY()), 5674966.4979, 0.002);
    EXPECT_NEAR(number(w.ELLHGTZ()), 204.0396, 0.002);
    EXPECT_EQ(decimalsOf(text(w.ELLHGTZ())).size(), 4u);
}

TEST_F(CalcTest, LibraryFailureClearsTheTargetAndShowsTheLibraryText) {
    DTAKOORDTRANS& w = window();
    source(w, 6, 10, 1000, 0);
    target(w, 9999, 10, 1, 0);  // no such coordinate system
    w.KOORDZX(USUAL("OLD"));
    w.KOORDZY(USUAL("OLD"));
    w.KOORDQX(USUAL("10.5"));
    w.KOORDQY(USUAL("51.2"));
    w.BERECHNEN();
    EXPECT_EQ(text(w.KOORDZX()), "");
    EXPECT_EQ(text(w.KOORDZY()), "");
    // The text the library gives for this failure.
    double x = 0, y = 0;
    const char* expected = nullptr;
    ASSERT_FALSE(coordtransex(10.5, 51.2, nullptr, 6, 10, 1000, 0, 0, &x, &y, nullptr, 9999, 10, 1, 0, 0));
    geterrorcode(&expected);
    ASSERT_TRUE(goMsg);
    EXPECT_FALSE(std::string(expected).empty());
    EXPECT_EQ(goMsg->GETFEHLER(), expected);
    // The source keeps the normalised input.
    EXPECT_EQ(text(w.KOORDQX()), "10.50000000");
}

// A height below the earth's centre is refused with the library's reason
// instead of coming out on the far side of the earth with a target height
// too long for its field.
TEST_F(CalcTest, HeightBelowTheEarthsCentreIsRefusedWithTheLibraryText) {
    DTAKOORDTRANS& w = window();
    w.PROSET3DMODUS(true, true);
    source(w, 6, 10, 1000, 0);
    target(w, 2, 1, 1, 3, true);
    w.KOORDZX(USUAL("OLD"));
    w.ELLHGTZ(USUAL("OLD"));
    w.KOORDQX(USUAL("10.5"));
    w.KOORDQY(USUAL("51.2"));
    w.ELLHGTQ(USUAL("-6400000"));
    w.BERECHNEN();
    EXPECT_EQ(text(w.KOORDZX()), "");
    EXPECT_EQ(text(w.ELLHGTZ()), "");
    ASSERT_TRUE(goMsg);
    // The height as the library names it, in either language.
    EXPECT_NE(goMsg->GETFEHLER().find("-6400000.000 m"), std::string::npos) << goMsg->GETFEHLER();
}

TEST_F(CalcTest, EmptySourceDoesNothing) {
    DTAKOORDTRANS& w = window();
    source(w, 6, 10, 1000, 0);
    target(w, 6, 10, 1000, 0);
    w.KOORDZX(USUAL("OLD"));
    w.BERECHNEN();  // both empty: nothing typed, nothing said
    EXPECT_EQ(text(w.KOORDZX()), "OLD");
    ASSERT_TRUE(goMsg);
    EXPECT_EQ(goMsg->GETFEHLER(), "xxx");
}

// A typed value that is no number is never calculated as 0: the notice
// names the field and what it holds, the library is not called and the
// old result goes.
TEST_F(CalcTest, TypedInputThatIsNoNumberIsRefusedByName) {
    DTAKOORDTRANS& w = window();
    source(w, 3, 10, 1, 32);
    target(w, 6, 10, 1000, 0);
    controlsOf(w).oDCTEXT1->CAPTION("Easting:");
    controlsOf(w).oDCTEXT2->CAPTION("Northing:");
    controlsOf(w).oDCTEXT7->CAPTION("Height:");
    int calls = 0;
    setTransLibrary([&calls](const LIBRARYCALL&) {
        ++calls;
        LIBRARYANSWER a;
        a.ok = true;
        return a;
    });
    struct Case {
        const char* x;
        const char* y;
        const char* h;  // null: 2D
        const char* notice;
    };
    const Case cases[] = {
        {"abc", "5673135", nullptr, "Easting: \"ABC\" Text 17"},  // the field holds capitals
        {"604798", "", nullptr, "Northing: Text 18"},
        {"", "5673135", nullptr, "Easting: Text 18"},
        {"604798", "12x", nullptr, "Northing: \"12X\" Text 17"},
        {"1.2.3", "5", nullptr, "Easting: \"1.2.3\" Text 17"},
        {"604798", "5673135", "", "Height: Text 18"},
        {"604798", "5673135", "-", "Height: \"-\" Text 17"},
    };
    for (const Case& c : cases) {
        w.PROSET3DMODUS(c.h != nullptr, true);
        w.KOORDZX(USUAL("OLD"));
        w.KOORDQX(USUAL(std::string(c.x)));
        w.KOORDQY(USUAL(std::string(c.y)));
        if (c.h)
            w.ELLHGTQ(USUAL(std::string(c.h)));
        w.BERECHNEN();
        EXPECT_EQ(goMsg->GETFEHLER(), c.notice) << c.x << " / " << c.y;
        EXPECT_EQ(text(w.KOORDZX()), "") << c.x;
    }
    EXPECT_EQ(calls, 0);
    // Numbers as typed, with a sign, a comma or a bare point, are taken.
    w.PROSET3DMODUS(false, true);
    w.KOORDQX(USUAL(" -604798,5 "));
    w.KOORDQY(USUAL(".5"));
    w.BERECHNEN();
    EXPECT_EQ(calls, 1);
    setTransLibrary({});
}

TEST_F(CalcTest, SourceMultiplierGoesBeforeTheConstantAndTargetOnesFollow) {
    DTAKOORDTRANS& w = window();
    selectionOf(w)._NNKSSOLLZ = 3;
    source(w, 6, 10, 1000, 0);
    target(w, 6, 10, 1000, 0);  // the identity: the target shows what the library got
    CONSTANTSMULTIPLIERS given = w.constants();
    given._LMULTIQUELL = true;
    given._CXMULTIQ = "2";
    given._CYMULTIQ = "3";
    given._LKONSTQUELL = true;
    given._CXKONSTQ = "10";
    given._CYKONSTQ = "-1";
    w.takeConstants(given);
    w.KOORDQX(USUAL("5"));
    w.KOORDQY(USUAL("4"));
    w.BERECHNENWERT();
    EXPECT_EQ(text(w.KOORDZX()), "20.000");
    EXPECT_EQ(text(w.KOORDZY()), "11.000");
    // The source fields show the values as typed.
    EXPECT_EQ(number(w.KOORDQX()), 5.0);

    given = w.constants();
    given._LMULTIZIEL = true;
    given._CXMULTIZ = "0.5";
    given._CYMULTIZ = "2";
    given._LKONSTZIEL = true;
    given._CXKONSTZ = "1";
    given._CYKONSTZ = "0.5";
    w.takeConstants(given);
    w.BERECHNENWERT();
    EXPECT_EQ(text(w.KOORDZX()), "11.000");
    EXPECT_EQ(text(w.KOORDZY()), "22.500");
}

TEST_F(CalcTest, AlphanumericSourceInOneFieldIgnoresMultipliers) {
    DTAKOORDTRANS& w = window();
    selectionOf(w)._NNKSSOLLZ = 5;
    source(w, 755, 10, 1000, 0);
    selectionOf(w)._NKOORDTYPQ = 1;
    target(w, 6, 10, 1000, 0);
    CONSTANTSMULTIPLIERS given = w.constants();
    given._LMULTIQUELL = given._LKONSTQUELL = true;
    given._CXMULTIQ = given._CYMULTIQ = "2";
    given._CXKONSTQ = given._CYKONSTQ = "100";
    w.takeConstants(given);
    w.KOORDQX(USUAL("  32UPB0479873135  "));
    w.BERECHNENWERT();
    EXPECT_EQ(text(w.KOORDQX()), "32UPB0479873135");
    EXPECT_EQ(text(w.KOORDQY()), "");
    EXPECT_NEAR(number(w.KOORDZX()), 10.5, 0.0001);
    EXPECT_NEAR(number(w.KOORDZY()), 51.2, 0.0001);
}

TEST_F(CalcTest, AlphanumericTargetShowsTheTrimmedText) {
    DTAKOORDTRANS& w = window();
    source(w, 6, 10, 1000, 0);
    target(w, 755, 10, 1000, 0);
    selectionOf(w)._NKOORDTYPZ = 1;
    CONSTANTSMULTIPLIERS given = w.constants();
    given._LMULTIZIEL = true;  // has no effect on a text
    given._CXMULTIZ = "2";
    w.takeConstants(given);
    w.KOORDZY(USUAL("OLD"));
    w.KOORDQX(USUAL("10.5"));
    w.KOORDQY(USUAL("51.2"));
    w.BERECHNENWERT();
    EXPECT_EQ(text(w.KOORDZX()), "32UPB0479873135");
    EXPECT_EQ(text(w.KOORDZY()), "");

    w.SCHREIBEZIEL(1, 2, "   33UUU 1 2  ", 0);
    EXPECT_EQ(text(w.KOORDZX()), "33UUU 1 2");
    EXPECT_EQ(text(w.KOORDZY()), "");
}

// ---------------------------------------------------------------- display

struct DisplayCase {
    uint16_t wish, fit, heightFit;
    double value, height;
    const char* x;
    const char* h;
};

TEST_F(CalcTest, DecimalsFollowTheWishAndWhatFits) {
    DTAKOORDTRANS& w = window();
    w.PROSET3DMODUS(true, true);
    target(w, 3, 10, 1, 32);
    const DisplayCase cases[] = {
        {3, 2, 5, 12.34567, 1.5, "12.35", "1.500"},           // never more than fit
        {100, 8, 3, 12.34567, 1.23456, "12.34567000", "1.235"},  // "A": what fits; height its own fit
        {5, 8, 1, 12.34567891, 1.25, "12.34568", "1.3"},
        {0, 8, 8, 12.5, 2.5, "13", "3"},
        {1000, 8, 8, 12.5, 2.25, nullptr, nullptr},  // "N": normalised
    };
    for (const DisplayCase& c : cases) {
        selectionOf(w)._NNKSSOLLZ = c.wish;
        selectionOf(w)._NNKSMAXZ = c.fit;
        selectionOf(w)._NNKSMAXZH = c.heightFit;
        w.SCHREIBEZIEL(c.value, c.value, "", c.height);
        const std::string x = c.x ? c.x : NORMNUM(c.value, 17, true);
        const std::string h = c.h ? c.h : NORMNUM(c.height, 17, true);
        EXPECT_EQ(text(w.KOORDZX()), x) << c.wish;
        EXPECT_EQ(text(w.KOORDZY()), x) << c.wish;
        EXPECT_EQ(text(w.ELLHGTZ()), h) << c.wish;
    }
}

TEST_F(CalcTest, PackedSexagesimalTargetsAreRoundedBeforeTheyAreShown) {
    DTAKOORDTRANS& w = window();
    w.PROSET3DMODUS(true, true);
    target(w, 1, 10, 1000, 0);
    selectionOf(w)._NNKSSOLLZ = 3;
    selectionOf(w)._NNKSMAXZ = 4;
    w.SCHREIBEZIEL(1234559.9996, -1235959.9996, "", 59.9996);
    EXPECT_EQ(text(w.KOORDZX()), "1234600.000");
    EXPECT_EQ(text(w.KOORDZY()), "-1240000.000");
    EXPECT_EQ(text(w.ELLHGTZ()), "60.000");  // heights are never carried

    // Normalised: rounded and carried with the decimals that fit, then cut.
    selectionOf(w)._NNKSSOLLZ = 1000;
    selectionOf(w)._NNKSMAXZ = 3;
    w.SCHREIBEZIEL(1234559.9996, 1234512.3456, "", 0);
    EXPECT_EQ(text(w.KOORDZX()), NORMNUM(1234600.0, 17, true));
    EXPECT_EQ(text(w.KOORDZY()), NORMNUM(1234512.346, 17, true));

    target(w, 32, 10, 1000, 0);
    selectionOf(w)._NNKSSOLLZ = 4;
    selectionOf(w)._NNKSMAXZ = 6;
    w.SCHREIBEZIEL(5159.99996, 5123.456789, "", 0);
    EXPECT_EQ(text(w.KOORDZX()), "5200.0000");
    EXPECT_EQ(text(w.KOORDZY()), "5123.4568");
}

TEST_F(CalcTest, SourceDisplayAndClearing) {
    DTAKOORDTRANS& w = window();
    source(w, 6, 10, 1000, 0);
    selectionOf(w)._NNKSSOLLQ = 2;
    // KOORDQX empty outside a run: nothing is written.
    w.KOORDQY(USUAL("TYPED"));
    w.SCHREIBEQUELL(1, 2, "", 0);
    EXPECT_EQ(text(w.KOORDQX()), "");
    EXPECT_EQ(text(w.KOORDQY()), "TYPED");
    // During a file run, or while the GPS window writes, it is written.
    glFileRunning = true;
    w.SCHREIBEQUELL(1, 2, "", 0);
    EXPECT_EQ(text(w.KOORDQX()), "1.00");
    EXPECT_EQ(text(w.KOORDQY()), "2.00");
    glFileRunning = false;

    // Clearing leaves the heights alone in 2D.
    w.ELLHGTQ(USUAL("H"));
    w.ELLHGTZ(USUAL("H"));
    w.KOORDZX(USUAL("x"));
    w.LOESCHEQUELL();
    w.LOESCHEZIEL();
    EXPECT_EQ(text(w.KOORDQX()), "");
    EXPECT_EQ(text(w.KOORDZX()), "");
    EXPECT_EQ(text(w.ELLHGTQ()), "H");
    EXPECT_EQ(text(w.ELLHGTZ()), "H");
    w.PROSET3DMODUS(true, true);
    w.ELLHGTZ(USUAL("H"));
    w.LOESCHEZIEL();
    EXPECT_EQ(text(w.ELLHGTZ()), "");
}

TEST_F(CalcTest, NotationSwitchConvertsOrLeavesThePair) {
    DTAKOORDTRANS& w = window();
    double x = 9.5, y = -51.25;
    ASSERT_TRUE(w.NOTATIONWECHSEL(x, y, 6, 32));
    EXPECT_NEAR(x, 930.0, 1e-9);
    EXPECT_NEAR(y, -5115.0, 1e-9);
    ASSERT_TRUE(w.NOTATIONWECHSEL(x, y, 32, 1));
    EXPECT_NEAR(x, 93000.0, 1e-7);
    EXPECT_NEAR(y, -511500.0, 1e-7);
    double a = 9.5, b = 51.25;
    EXPECT_FALSE(w.NOTATIONWECHSEL(a, b, 6, 9999));
    EXPECT_EQ(a, 9.5);
    EXPECT_EQ(b, 51.25);
}

// ---------------------------------------------------------------- calculate command

TEST_F(CalcTest, FileModeQuestionDeclinedStartsNoRun) {
    DTAKOORDTRANS& w = window();
    w._LDATEIMODUS = true;
    glConfirmFileRun = true;
    w.KOORDQX(USUAL("1"));
    reply = platform::IDNO;
    w.BERECHNEN();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Text 57");
    EXPECT_EQ(boxes[0].type, 36u);
    EXPECT_EQ(runStateOf(w)._NLAUFSTATUS, 0);
    EXPECT_EQ(text(w.KOORDQX()), "1");  // no run: nothing cleared

    // During a batch run nothing is asked; the run starts and ends.
    boxes.clear();
    glBatchRunning = true;
    const HYPERLABEL before = controlsOf(w).oCCBUTBERECHNEN->GETHYPERLABEL();
    w.BERECHNEN();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(runStateOf(w)._NLAUFSTATUS, 0);
    EXPECT_EQ(text(w.KOORDQX()), "");
    EXPECT_EQ(controlsOf(w).oCCBUTBERECHNEN->GETHYPERLABEL().CAPTION, before.CAPTION);
    EXPECT_EQ(controlsOf(w).oCCBUTBERECHNEN->GETHYPERLABEL().DESCRIPTION, before.DESCRIPTION);
}

TEST_F(CalcTest, PressDuringARunOnlyAsksItToStop) {
    DTAKOORDTRANS& w = window();
    w._LDATEIMODUS = true;
    runStateOf(w)._NLAUFSTATUS = 1;
    glFileRunning = true;
    w.KOORDZX(USUAL("RECORD"));
    w.BERECHNEN();
    EXPECT_EQ(runStateOf(w)._NLAUFSTATUS, 2);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(text(w.KOORDZX()), "RECORD");
}

// ---------------------------------------------------------------- GPS

TEST_F(CalcTest, GpsPositionComesBackAsTexts) {
    DTAKOORDTRANS& w = window();
    w.PROSET3DMODUS(true, true);
    glGpsTransfer = true;
    source(w, 32, 10, 1000, 0);
    target(w, 3, 10, 1, 32, true);
    std::string cX = "x", cY = "y", cH = "h";
    // 10°30' E, 51°12' N as packed degrees and minutes.
    w.BERECHNENWERTGPS(1030.0, 5112.0, 250.0, cX, cY, cH);
    EXPECT_NEAR(readNumber(cX), 604798.689618, 0.0001);
    EXPECT_NEAR(readNumber(cY), 5673135.240772, 0.0001);
    EXPECT_EQ(decimalsOf(cX).size(), 5u);
    EXPECT_EQ(cH, "250.000");
    EXPECT_EQ(text(w.KOORDQX()), "1030.00000000");  // the position is shown

    // An alphanumeric target: the window shows it, the GPS window gets nothing.
    target(w, 755, 10, 1000, 0);
    selectionOf(w)._NKOORDTYPZ = 1;
    takeDirectChanges(w);
    w.BERECHNENWERTGPS(1030.0, 5112.0, 250.0, cX, cY, cH);
    EXPECT_EQ(text(w.KOORDZX()), "32UPB0479873135");
    EXPECT_EQ(cX, "");
    EXPECT_EQ(cY, "");
    EXPECT_EQ(cH, "250.000");

    // A failure: empty texts and the library's text.
    target(w, 9999, 10, 1, 0);
    w.BERECHNENWERTGPS(1030.0, 5112.0, 250.0, cX, cY, cH);
    EXPECT_EQ(cX + cY + cH, "");
    EXPECT_EQ(text(w.KOORDZX()), "");
    EXPECT_NE(goMsg->GETFEHLER(), "xxx");
}

// ---------------------------------------------------------------- user-defined systems

const geodesy::Settings& libSettings() { return geodesy::lib().settings; }

TEST_F(CalcTest, RejectedCoordinateSystemOneKeepsSystemTwoAway) {
    DTAKOORDTRANS& w = window();
    w.STANDARDKOORDSYS(3);
    ASSERT_EQ(libSettings().user[0].type, 2);
    ASSERT_EQ(libSettings().user[1].type, 2);
    sounds.clear();

    userSystemsOf(w)._NKOORD1 = 99;  // no such type
    userSystemsOf(w)._NKOORD2 = 2;
    userSystemsOf(w)._NPAR21 = 9;  // would change system 2 if it were handed over
    EXPECT_FALSE(w.BENUTZERKOORDSYS(3));
    EXPECT_EQ(libSettings().user[0].type, 0);  // handed over again, switched off
    EXPECT_EQ(libSettings().user[1].p[0], -177);
    EXPECT_EQ(userSystemsOf(w)._NKOORD1, 99);  // the window keeps the definition
    EXPECT_EQ(goMsg->GETFEHLER(), "Text 54");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SystemHand"), 1);

    // STANDARDKOORDSYS(1) leaves system 2 alone but empties the comment.
    userSystemsOf(w)._CKKOM = "comment";
    userSystemsOf(w)._NPAR18 = 7;
    w.STANDARDKOORDSYS(1);
    EXPECT_EQ(userSystemsOf(w)._NKOORD1, 2);
    EXPECT_EQ(userSystemsOf(w)._NPAR11, -177);
    EXPECT_EQ(userSystemsOf(w)._NPAR15, 0.9996);
    EXPECT_EQ(userSystemsOf(w)._NPAR18, 7);
    EXPECT_EQ(userSystemsOf(w)._NPAR21, 9);
    EXPECT_EQ(userSystemsOf(w)._CKKOM, "");
    EXPECT_EQ(libSettings().user[0].type, 2);
}

TEST_F(CalcTest, EllipsoidsAreHandedOverAsTheUserEllipsoid) {
    DTAKOORDTRANS& w = window();
    w.STANDARDELLIPSOID(3);
    EXPECT_EQ(userSystemsOf(w)._NELLQ, 10);
    EXPECT_EQ(userSystemsOf(w)._NHAGRQ, 6378137.0);
    EXPECT_NEAR(userSystemsOf(w)._NHAKLZ, 6356752.314, 0.001);
    EXPECT_TRUE(libSettings().ellSource.set);
    EXPECT_EQ(libSettings().ellSource.number, 1000);

    // Accepted source, rejected target: the target is withdrawn, text 55.
    userSystemsOf(w)._NELLQ = 4;  // whatever the user started from, the library gets 1000
    userSystemsOf(w)._NHAGRQ = 6377397.155;
    userSystemsOf(w)._NHAKLQ = 6356078.963;
    userSystemsOf(w)._NHAGRZ = 1;
    userSystemsOf(w)._NHAKLZ = 2;
    w.BENUTZERELLIPSOID(3);
    EXPECT_EQ(libSettings().ellSource.number, 1000);
    EXPECT_EQ(libSettings().ellSource.a, 6377397.155);
    EXPECT_FALSE(libSettings().ellTarget.set);
    EXPECT_EQ(goMsg->GETFEHLER(), "Text 55");
}

struct DatumCase {
    uint16_t method, shifts;
    double first[7], second[7];
    double expected[7];
};

TEST_F(CalcTest, DatumShiftParametersByMethod) {
    DTAKOORDTRANS& w = window();
    const double r3 = -1.0 * (180 / 3.141592653589793) * 3600 / 1000000;
    const DatumCase cases[] = {
        {1, 2, {1, 2, 3, 0.1, 0.2, 0.3, 1}, {10, 20, 30, 1, 1, 1, 2}, {11, 22, 33, 1.1, 1.2, 1.3, 3}},
        {2, 1, {1, 2, 3, 0.1, -0.2, 0.3, 4}, {9, 9, 9, 9, 9, 9, 9}, {1, 2, 3, -0.1, 0.2, -0.3, 4}},
        {3, 1, {0, 0, 0, 1.0, 0, -1.0, 0}, {}, {0, 0, 0, r3, 0, -r3, 0}},
        {4, 1, {5, 6, 7, 0.5, 0.6, 0.7, 8}, {}, {5, 6, 7, 0.5, 0.6, 0.7, 8}},
        {1, 7, {5, 6, 7, 0.5, 0.6, 0.7, 8}, {}, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const DatumCase& c : cases) {
        userSystemsOf(w)._WDATYP = c.method;
        userSystemsOf(w)._WUETYP = c.shifts;
        BENUTZERSYSTEME& u = userSystemsOf(w);
        double* first[7] = {&u._NVX1, &u._NVY1, &u._NVZ1, &u._NDRX1, &u._NDRY1, &u._NDRZ1, &u._NMAS1};
        double* second[7] = {&u._NVX2, &u._NVY2, &u._NVZ2, &u._NDRX2, &u._NDRY2, &u._NDRZ2, &u._NMAS2};
        for (int i = 0; i < 7; ++i) {
            *first[i] = c.first[i];
            *second[i] = c.second[i];
        }
        w.BENUTZERBEZSYS();
        EXPECT_TRUE(libSettings().datumOn) << c.method;
        for (int i = 0; i < 7; ++i) EXPECT_NEAR(libSettings().datum[i], c.expected[i], 1e-12) << c.method << " " << i;
    }
    EXPECT_NEAR(r3, -0.206264806, 1e-9);

    // Rejected: withdrawn, text 20.
    userSystemsOf(w)._WUETYP = 1;
    userSystemsOf(w)._NVX1 = 20000;
    w.BENUTZERBEZSYS();
    EXPECT_FALSE(libSettings().datumOn);
    EXPECT_EQ(goMsg->GETFEHLER(), "Text 20");

    // The defaults: all zero, method 1, one shift.
    userSystemsOf(w)._CBKOM = "c";
    w.STANDARDBEZSYS();
    EXPECT_EQ(userSystemsOf(w)._WDATYP, 1);
    EXPECT_EQ(userSystemsOf(w)._WUETYP, 1);
    EXPECT_EQ(userSystemsOf(w)._NVX1, 0);
    EXPECT_EQ(userSystemsOf(w)._CBKOM, "");
    EXPECT_TRUE(libSettings().datumOn);
    for (double v : libSettings().datum) EXPECT_EQ(v, 0);
}

}  // namespace
