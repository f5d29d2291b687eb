// The extra values window: the blocks it composes, the size limit of its
// text, and the values of a real calculation compared with an independent
// computation.
#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/trevanto.h"
#include "parameters/dlgextrapar.h"
#include "tests/parameters/params_fixture.h"

namespace {

EXTRASIDE side(const std::string& x, const std::string& y, const std::string& lx, const std::string& ly,
               std::array<double, 4> v) {
    EXTRASIDE s;
    s.x = x;
    s.y = y;
    s.labelX = lx;
    s.labelY = ly;
    s.values = v;
    return s;
}

TEST(ExtraBlock, EnglishAndGermanBlocks) {
    const EXTRASIDE src = side("10.5", "51.2", "Longitude", "Latitude", {10.5, 51.2, -9999, -9999});
    const EXTRASIDE dst = side("123456789012345678901", "5673135.241", "East", "", {10.5, -9999, 9, 1.16789});
    EXPECT_EQ(DLGEXTRAPAR::composeBlock(src, dst, false),
              "Extra Parameters of the source Coordinate System:\r\n"
              "10.5              Longitude of the source coordinate\r\n"
              "51.2              Latitude of the source coordinate\r\n"
              "10.50000          Longitude of the Geographical Point at the source coordinate\r\n"
              "51.20000          Latitude of the Geographical Point at the source coordinate\r\n"
              "\r\n"
              "Extra-Parameters of the target Coordinate System:\r\n"
              "12345678901234567 East value of the target coordinate\r\n"
              "10.50000          Longitude of the Geographical Point at the target coordinate\r\n"
              "-9999.00000       Latitude of the Geographical Point at the target coordinate\r\n"
              "9.00000           Meridian of Origin Center of the target coordinate system\r\n"
              "1.16789           Meridian Convergence at the the target coordinate");
    const EXTRASIDE none = side("1", "2", "1. Wert", "Rechtswert", {-9999, 5, -9999, -9999});
    EXPECT_EQ(DLGEXTRAPAR::composeBlock(none, none, true),
              "Extra-Parameter des Quellkoordinatensystems:\r\n"
              "1                 1. Wert der Quellkoordinate\r\n"
              "2                 Rechtswert-Wert der Quellkoordinate\r\n"
              "F\xFCr dieses System k\xF6nnen keine Extra-Parameter berechnet werden!\r\n"
              "\r\n"
              "Extra-Parameter des Zielkoordinatensystems:\r\n"
              "1                 1. Wert der Zielkoordinate\r\n"
              "2                 Rechtswert-Wert der Zielkoordinate\r\n"
              "F\xFCr dieses System k\xF6nnen keine Extra-Parameter berechnet werden!");
}

TEST(ExtraBlock, AppendingKeepsTheTextUnderItsLimit) {
    EXPECT_EQ(DLGEXTRAPAR::appendBlock("", "A"), "A");
    EXPECT_EQ(DLGEXTRAPAR::appendBlock("A", "B"), "A\r\n\r\n\r\nB");
    const std::string sep = "\r\n\r\n\r\n";
    // Blocks of 1000 characters: the text reaches exactly 16348 untouched.
    const std::string block(1000, 'x');
    std::string t = block;
    for (int i = 0; i < 15; ++i) t += sep + block;  // 16 blocks: 16000 + 15 * 6 = 16090
    const std::string last(16348 - 16090 - 6, 'y');
    const std::string full = DLGEXTRAPAR::appendBlock(t, last);
    EXPECT_EQ(full.size(), 16348u);
    EXPECT_EQ(full.substr(0, 1000), block);
    // One character more: the front up to the first separator after
    // character 4096 goes, separator included.
    const std::string cut = DLGEXTRAPAR::appendBlock(full, "z");
    const std::size_t at = full.find(sep, 4096);
    EXPECT_EQ(cut, full.substr(at + sep.size()) + sep + "z");
    EXPECT_LE(cut.size(), 16348u);
}

class ExtraParTest : public paramtest::ParamTest {
protected:
    DLGEXTRAPAR* open() {
        shell->PROEXTRAPARAMETER();
        WINDOW* w = nullptr;
        return shell->WINGET("EXTRAPAR", &w) ? dynamic_cast<DLGEXTRAPAR*>(w) : nullptr;
    }
};

TEST_F(ExtraParTest, OpeningWithAnEmptySourceShowsNothing) {
    window();
    DLGEXTRAPAR* d = open();
    ASSERT_TRUE(d);
    EXPECT_EQ(goExtraParWin, d);
    EXPECT_EQ(d->text(), "");
    d->AKTUALISIEREN(true);
    EXPECT_EQ(d->text(), "");
    EXPECT_NE(goMsg->GETFEHLER(), "DLGEXTRAPAR 2");
    shell->PROEXTRAPARAMETER();
    EXPECT_EQ(goExtraParWin, nullptr);
    EXPECT_FALSE(shell->WINGET("EXTRAPAR"));
}

TEST_F(ExtraParTest, ReportOfAGeographicToUtmPointMatchesAnIndependentComputation) {
    DTAKOORDTRANS& w = window();
    select(w, 6, 10, 3, 10, 32);
    w.KOORDQX(USUAL("10.5"));
    w.KOORDQY(USUAL("51.2"));
    DLGEXTRAPAR* d = open();
    ASSERT_TRUE(d);
    // Opening recalculates, and the main window reports each calculation
    // to the open window.
    const std::string t = d->text();
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.rfind("Extra Parameters of the source Coordinate System:\r\n", 0), 0u);
    EXPECT_NE(t.find("10.50000          Longitude of the Geographical Point at the source coordinate"),
              std::string::npos);
    EXPECT_NE(t.find("51.20000          Latitude of the Geographical Point at the source coordinate"),
              std::string::npos);
    EXPECT_NE(t.find("9.00000           Meridian of Origin Center of the target coordinate system"),
              std::string::npos);
    // Convergence of UTM zone 32 at 10.5 E 51.2 N: atan(tan(dlon) sin(lat))
    // (the ellipsoid's share is far below the five decimals' tolerance).
    const double kDeg = std::acos(-1.0) / 180.0;
    const double gamma = std::atan(std::tan(1.5 * kDeg) * std::sin(51.2 * kDeg)) / kDeg;
    double v[8];
    ASSERT_TRUE(coordcalcextra(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]));
    EXPECT_NEAR(std::fabs(v[7]), gamma, 1e-5);
    EXPECT_NE(t.find(FORMNUMTAIL(v[7], 17, 5) + " Meridian Convergence at the the target coordinate"),
              std::string::npos);
    // Geographic source: no central meridian, no convergence.
    EXPECT_EQ(v[2], -9999);
    EXPECT_EQ(t.find("Meridian of Origin Center of the source"), std::string::npos);
    // The target point's geographic position is the source point.
    EXPECT_NEAR(v[4], 10.5, 1e-7);
    EXPECT_NEAR(v[5], 51.2, 1e-7);

    // A second calculation's report follows after two empty lines; the
    // text never ends with a line break.
    w.BERECHNENWERT();
    const std::string t2 = d->text();
    EXPECT_EQ(t2, t + "\r\n\r\n\r\n" + t);
    // Closing switches the reports off.
    d->runCommand("BUTBEENDEN");
    EXPECT_EQ(goExtraParWin, nullptr);
}

}  // namespace
