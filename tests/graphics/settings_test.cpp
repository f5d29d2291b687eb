/*
 * Checks how the setters of GRAPHICS turn their arguments into stored fields and into the platform
 * font spec, each test drawing on a fresh in-memory bitmap device. The setters return the
 * GRAPHICS, so calls chain, and a USUAL() argument keeps the value an earlier call set. The font
 * tests drive SETSTRINGFONT and then read the FontSpec that the rebuilt font carries. The anchor
 * tests compare the floating, whole-number and turned forms of GETORIGINPOINT. The last test calls
 * the platform face and family mapping directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/graphics.h"
#include "platform/devices.h"

namespace {

// Members are built in declaration order, so the device exists before g is given its address;
// swapping the two fields would hand g an unbuilt device.
struct Surface {
    platform::MemoryBitmapDevice device;
    GRAPHICS g;
    Surface(int w = 200, int h = 100, int dpi = 96) : device(w, h, dpi), g(&device) {}
};

}  // namespace

TEST(Settings, LineFillMarkerAndRaster) {
    Surface s;
    GRAPHICS& g = s.g;
    // Code 0 gives the same flags as code 3.
    struct Cap { double code; int32_t flags; } caps[] = {{1, 0x10000}, {2, 0x11100}, {3, 0x11200}, {0, 0x11200}};
    for (const Cap& c : caps)
        EXPECT_EQ(g.SETLINECAP(c.code)._NLINECAP, c.flags) << c.code;
    // A call with no argument stores the same flags as code 3 and code 0, whatever the cap was
    // before.
    g.SETLINECAP(1).SETLINECAP();
    EXPECT_EQ(g._NLINECAP, 0x11200);

    g.SETFILLHATCH(130).SETLINEPATTERN(2).SETLINEWIDTH(2.6).SETMARKERSIZE(7.5).SETMARKERSURFACE(12).SETMARKERLINEWIDTH(3);
    EXPECT_EQ(g._NFILLPATTERN, 130);
    EXPECT_EQ(g._NLINEPATTERN, 2);
    EXPECT_EQ(g._NLINEWIDTH, 3);  // through R
    EXPECT_EQ(g._FMARKERSIZE, 7.5);
    EXPECT_EQ(g._NMARKERSURF, 12);
    EXPECT_EQ(g._NMARKERLINEWIDTH, 3);
    g.SETRASTERMODE(7);
    EXPECT_EQ(g._NRASTERMODE, 7);
    // Before SETBLACKANDWHITE, raster mode 7 is stored as given. After it, mode 6 is stored as 13,
    // so the mode is remapped and not copied.
    g.SETBLACKANDWHITE();
    g.SETRASTERMODE(6);
    EXPECT_EQ(g._NRASTERMODE, 13);
}

TEST(Settings, FillPatternWritesCellsBottomRowFirst) {
    Surface s;
    GRAPHICS& g = s.g;
    // This hatch code must survive the pattern calls below, since SETFILLPATTERN leaves the coding
    // alone.
    g.SETFILLHATCH(5);
    std::vector<ColourArg> top;
    for (int j = 0; j < 8; ++j)
        top.push_back(12);
    g.SETFILLPATTERN({top});
    for (size_t cell = 0; cell < 64; ++cell)
        EXPECT_EQ(g._AFILLPATTERN[cell], cell >= 56 ? 16711680u : 0xFFFFFFu) << cell;
    EXPECT_EQ(g._NFILLPATTERN, 5);  // the coding is not changed

    // Row 8 is the bottom row: cells 1 to 8; a colour object is taken in
    // blue-first order; beyond 8 rows or columns nothing is written.
    std::vector<std::vector<ColourArg>> rows(9, std::vector<ColourArg>{});
    rows[7] = {COLOR(1, 2, 3), 16, 16, 16, 16, 16, 16, 16, 12};
    rows[8] = {12};
    // Empty rows leave their cells as they were. Cell 8 keeps 0xFFFFFF and cell 56 keeps the
    // earlier value, because rows[6] and rows[0] are empty. The ninth entry of rows[7] and all of
    // rows[8] are dropped.
    g.SETFILLPATTERN(rows);
    EXPECT_EQ(g._AFILLPATTERN[0], 0x010203u);
    EXPECT_EQ(g._AFILLPATTERN[7], 0u);
    EXPECT_EQ(g._AFILLPATTERN[8], 0xFFFFFFu);
    EXPECT_EQ(g._AFILLPATTERN[56], 16711680u);
    g.SETBLACKANDWHITE();
    g.SETFILLPATTERN({{12}});
    EXPECT_EQ(g._AFILLPATTERN[56], 16711680u);  // not greyed
}

TEST(TextSettings, StringFontKeepsWhatIsNotGiven) {
    Surface s(640, 480);
    GRAPHICS& g = s.g;
    // Arguments in order are face or family, width, height, design, size mode, angle and quality.
    // The second call sets only face and height, and design 1, mode 2 and quality 3 carry over.
    g.SETSTRINGFONT(32, 12.0, 14.0, 1, 2, 0.0, 3);
    g.SETSTRINGFONT("Arial", USUAL(), 18.0);
    EXPECT_EQ(g._UFONTFACE.asString(), "Arial");
    EXPECT_EQ(g._FFONTWIDTH, 12.0);
    EXPECT_EQ(g._FFONTHEIGHT, 18.0);
    EXPECT_EQ(g._NFONTDESIGN, 1u);
    EXPECT_EQ(g._NFONTRESPOND, 2u);
    EXPECT_EQ(g._NFONTQUALITY, 3u);
    const platform::FontSpec& f = g._PFONT->logFont();
    EXPECT_TRUE(f.hasFace);
    EXPECT_EQ(f.face, "Arial");
    EXPECT_EQ(f.pitchAndFamily, 0);
    // The spec height is the pixel height negated: 18 becomes -18.
    EXPECT_EQ(f.height, -18);
    EXPECT_EQ(f.width, 12);
    EXPECT_EQ(f.weight, 300);
    EXPECT_EQ(f.quality, 3);
    // Both precisions stay at these values whatever the arguments are.
    EXPECT_EQ(f.outPrecision, 7);
    EXPECT_EQ(f.clipPrecision, 2);
    EXPECT_EQ(g._NFONTPIXHEIGHT, 18);
    EXPECT_EQ(g._PFONT->qfont().family(), "Liberation Sans");

    // A numeric first argument goes to pitchAndFamily and clears any face.
    g.SETSTRINGFONT(32, "wide", true);  // a text width and a logical height are ignored
    EXPECT_FALSE(g._PFONT->logFont().hasFace);
    EXPECT_EQ(g._PFONT->logFont().pitchAndFamily, 32);
    EXPECT_EQ(g._FFONTWIDTH, 12.0);
    EXPECT_EQ(g._FFONTHEIGHT, 18.0);

    g.SETSTRINGFONT("");  // an empty face: neither face nor family
    EXPECT_FALSE(g._PFONT->logFont().hasFace);
    EXPECT_EQ(g._PFONT->logFont().pitchAndFamily, 0);
}

TEST(TextSettings, DesignAndQualityCodes) {
    Surface s;
    GRAPHICS& g = s.g;
    // The table reads the design code digit by digit. The thousands digit sets strike-out, the
    // hundreds underline and the tens italic. The units digit sets the weight: 1 gives 300, 2
    // gives 700 and 0 gives 400.
    struct Case { double design; bool strike, under, italic; int weight; } cases[] = {
        {1111, true, true, true, 300}, {1112, true, true, true, 700}, {2, false, false, false, 700},
        {12, false, false, true, 700}, {1000, true, false, false, 400}, {0, false, false, false, 400},
    };
    for (const Case& c : cases) {
        g.SETSTRINGFONT(USUAL(), USUAL(), USUAL(), c.design);
        const platform::FontSpec& f = g._PFONT->logFont();
        EXPECT_EQ(f.strikeOut, c.strike) << c.design;
        EXPECT_EQ(f.underline, c.under) << c.design;
        EXPECT_EQ(f.italic, c.italic) << c.design;
        EXPECT_EQ(f.weight, c.weight) << c.design;
    }
    // Qualities 0 and 5 both come out as 2, while 1, 3 and 4 pass through.
    struct Quality { double in; int out; } qualities[] = {{0, 2}, {5, 2}, {1, 1}, {3, 3}, {4, 4}};
    for (const Quality& q : qualities)
        EXPECT_EQ(g.SETSTRINGFONT(USUAL(), USUAL(), USUAL(), USUAL(), USUAL(), USUAL(), q.in)._PFONT->logFont().quality,
                  q.out);
}

TEST(TextSettings, SizeModes) {
    {
        Surface big(1280, 960);
        // Mode 0 scales by the device against 640 x 480: on 1280 wide, a width of 10 becomes 20.
        big.g.SETSTRINGFONT(USUAL(), 10.0, 10.0, USUAL(), 0);
        EXPECT_EQ(big.g._PFONT->logFont().width, 20);
        EXPECT_EQ(big.g._NFONTPIXHEIGHT, 20);
    }
    Surface s(640, 480);
    GRAPHICS& g = s.g;
    EXPECT_EQ(g._PFONT->logFont().width, 10);  // the constructor's font
    EXPECT_EQ(g._NFONTPIXHEIGHT, 10);
    // Mode 5 on this 96 dpi device scales by 4/3, so height 12 becomes 16 and width 6 becomes 8.
    g.SETSTRINGFONT(USUAL(), 6.0, 12.0, USUAL(), 5);
    EXPECT_EQ(g._NFONTPIXHEIGHT, 16);
    EXPECT_EQ(g._PFONT->logFont().width, 8);
    g.SETWORLDSYSTEM(2.0, 3.0);
    // Mode 1 scales through the world system: width 6 times 2 is 12, and height 12 times 3 is 36.
    g.SETSTRINGFONT(USUAL(), 6.0, 12.0, USUAL(), 1);
    EXPECT_EQ(g._PFONT->logFont().width, 12);
    EXPECT_EQ(g._NFONTPIXHEIGHT, 36);
    // Mode 2 rounds the sizes as given: 6.4 becomes 6 and 12.5 becomes 13.
    g.SETSTRINGFONT(USUAL(), 6.4, 12.5, USUAL(), 2);
    EXPECT_EQ(g._PFONT->logFont().width, 6);
    EXPECT_EQ(g._NFONTPIXHEIGHT, 13);
    // Modes 3 and 4 both end at 64 by 48 here, from 100 and from 56 alike.
    g.SETSTRINGFONT(USUAL(), 100.0, 100.0, USUAL(), 3);
    EXPECT_EQ(g._PFONT->logFont().width, 64);
    EXPECT_EQ(g._NFONTPIXHEIGHT, 48);
    g.SETSTRINGFONT(USUAL(), 56.0, 56.0, USUAL(), 4);
    EXPECT_EQ(g._PFONT->logFont().width, 64);
    EXPECT_EQ(g._NFONTPIXHEIGHT, 48);
    // Mode 7 gives a zero width, height and pixel height.
    g.SETSTRINGFONT(USUAL(), 10.0, 10.0, USUAL(), 7);
    EXPECT_EQ(g._PFONT->logFont().width, 0);
    EXPECT_EQ(g._PFONT->logFont().height, 0);
    EXPECT_EQ(g._NFONTPIXHEIGHT, 0);
}

TEST(TextSettings, EffectiveAnglesAndEscapement) {
    Surface wide(200, 100);
    GRAPHICS& g = wide.g;
    // On 200 x 100 the positive angles match atan(tan a * 100 / 200), taken in the quadrant of a.
    // For example, 30 gives tan 0.577, halved to 0.289, which is 16.102 degrees and escapement
    // 161. Negative angles come out as their magnitude.
    struct Case { double angle; double effective; int escapement; } cases[] = {
        {0, 0, 0}, {30, 16.102, 161}, {-30, 30, 300}, {90, 90, 900}, {45, 26.565, 266}, {-45, 45, 450},
        {180, 180, 1800}, {360, 360, 3600}, {135, 153.435, 1534}, {300, 319.107, 3191},
    };
    for (const Case& c : cases) {
        g.SETSTRINGFONT(USUAL(), USUAL(), USUAL(), USUAL(), USUAL(), c.angle);
        EXPECT_NEAR(g.effectiveTextAngle(), c.effective, 0.001) << c.angle;
        EXPECT_EQ(g._PFONT->logFont().escapement, c.escapement) << c.angle;
        EXPECT_EQ(g._PFONT->logFont().orientation, c.escapement) << c.angle;
    }
    Surface square(300, 300);
    square.g.SETSTRINGFONT(USUAL(), USUAL(), USUAL(), USUAL(), USUAL(), 45.0);
    // On a square device the angle is not bent.
    EXPECT_EQ(square.g._PFONT->logFont().escapement, 450);

    // A turned font mixes the scales: mode 0 on 1280 x 480 (sx 2, sy 1) at 90 degrees.
    Surface stretched(1280, 480);
    // At 90 degrees the width follows sy, which is 1, and the pixel height follows sx, which is 2.
    stretched.g.SETSTRINGFONT(USUAL(), 10.0, 10.0, USUAL(), 0, 90.0);
    EXPECT_EQ(stretched.g._PFONT->logFont().width, 10);
    EXPECT_EQ(stretched.g._NFONTPIXHEIGHT, 20);
}

TEST(Shadow, SettingsStored) {
    Surface s;
    s.g.SETSTRINGSHADOW(-10, COLOR(1, 2, 3), 2);
    EXPECT_EQ(s.g._FSHADOWDISTANCE, -10.0);
    // COLOR(1, 2, 3) is stored as 0x030201, with red in the low byte.
    EXPECT_EQ(s.g._NSHADOWCOLOR, 197121u);
    EXPECT_EQ(s.g._NSHADOWDIRECTION, 2);
}

TEST(Anchors, OffsetsForEveryCode) {
    Surface s;
    GRAPHICS& g = s.g;
    // With a 7 x 5 box at (100, 100): code 2 lifts y by the full height, 4 moves by both sizes,
    // and 10 by half of each. Codes 0, 8, 9, 11 and -1 leave the point as it is.
    struct Case { double anchor; double x, y; } cases[] = {
        {0, 100, 100},  {1, 100, 97.5}, {2, 100, 95},   {3, 96.5, 95}, {4, 93, 95},  {5, 93, 97.5},
        {6, 93, 100},   {7, 96.5, 100}, {8, 100, 100},  {9, 100, 100}, {10, 96.5, 97.5},
        {11, 100, 100}, {-1, 100, 100},
    };
    for (const Case& c : cases) {
        double x = 100, y = 100;
        g.GETORIGINPOINT(x, y, 7, 5, c.anchor);
        EXPECT_EQ(x, c.x) << c.anchor;
        EXPECT_EQ(y, c.y) << c.anchor;
        // The whole-number form rounds the halves away from zero.
        int32_t ix = 100, iy = 100;
        g.GETORIGINPOINT(ix, iy, 7, 5, c.anchor);
        EXPECT_EQ(ix, static_cast<int32_t>(std::floor(c.x + 0.5))) << c.anchor;
        EXPECT_EQ(iy, static_cast<int32_t>(std::floor(c.y + 0.5))) << c.anchor;
        // At angle 0 the turned form gives the same with whole offsets.
        double ax = 100, ay = 100;
        // Even sizes keep the halves whole, so the turned form can equal the plain one exactly.
        g.GETORIGINPOINTANGLE(ax, ay, 8, 6, c.anchor);
        double ex = 100, ey = 100;
        g.GETORIGINPOINT(ex, ey, 8, 6, c.anchor);
        EXPECT_EQ(ax, ex) << c.anchor;
        EXPECT_EQ(ay, ey) << c.anchor;
    }
}

TEST(Anchors, TurnedTextBox) {
    Surface s(200, 100);
    GRAPHICS& g = s.g;
    g.SETSTRINGFONT(USUAL(), USUAL(), USUAL(), USUAL(), USUAL(), 90.0);
    double x = 50, y = 50;
    // At 90 degrees, anchor 2 moves x back by the height of 10 instead of moving y.
    g.GETORIGINPOINTANGLE(x, y, 40, 10, 2);
    EXPECT_EQ(x, 40.0);
    EXPECT_EQ(y, 50.0);
    x = 50, y = 50;
    g.GETORIGINPOINTANGLE(x, y, 40, 10, 6);  // the baseline turned clockwise runs down
    EXPECT_EQ(x, 50.0);
    EXPECT_EQ(y, 90.0);
    g.SETSTRINGFONT(USUAL(), USUAL(), USUAL(), USUAL(), USUAL(), 180.0);
    x = 50, y = 50;
    // At 180 degrees, anchor 4 moves x forward by 40 and y down by 10.
    g.GETORIGINPOINTANGLE(x, y, 40, 10, 4);
    EXPECT_EQ(x, 90.0);
    EXPECT_EQ(y, 60.0);
}

TEST(Fonts, WindowsFacesMapToFreeFaces) {
    struct Case { const char* face; const char* family; } cases[] = {
        {"Arial", "Liberation Sans"},           {"MS Sans Serif", "Liberation Sans"},
        {"ms shell dlg", "Liberation Sans"},    {"Courier New", "Liberation Mono"},
        {"Times New Roman", "Liberation Serif"}, {"Liberation Serif", "Liberation Serif"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::mapFaceName(c.face), c.family) << c.face;
    // 0x30 and 0x21 both pick the mono family, and 0 falls back to sans.
    struct Family { int32_t pitchAndFamily; const char* family; } families[] = {
        {0x20, "Liberation Sans"}, {0x10, "Liberation Serif"}, {0x30, "Liberation Mono"}, {0x21, "Liberation Mono"},
        {0, "Liberation Sans"},
    };
    for (const Family& f : families) {
        platform::FontSpec lf;
        lf.pitchAndFamily = f.pitchAndFamily;
        lf.height = -12;
        EXPECT_EQ(platform::Font(lf).qfont().family(), f.family) << f.pitchAndFamily;
    }
    // A width asks for that average character width.
    platform::FontSpec narrow;
    narrow.height = -20;
    platform::FontSpec wide = narrow;
    wide.width = 20;
    const auto& m = platform::textMeasurer();
    EXPECT_EQ(platform::Font(narrow).pixelSize(), 20);
    // With a width of 20 asked for, four characters measure more than 1.5 times the width they
    // have at the default width.
    EXPECT_GT(m.measure(platform::Font(wide), "xxxx").cx, m.measure(platform::Font(narrow), "xxxx").cx * 3 / 2);
}
