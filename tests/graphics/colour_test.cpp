/*
 * Tests the global colour table and the surface's colour conversions. The table is filled by
 * SETCOLORARRAY and holds RGB rows numbered from 1. The conversions go between table numbers,
 * COLOR values and packed integers. The tests also cover the grey mapping for black-and-white
 * mode, the nearest-row lookup, and how the setters behave with the mode on and off. gaColorTable
 * is shared global state: later tests call SETCOLORARRAY again to undo added or replaced rows, and
 * a new surface does not refill it.
 */
#include <gtest/gtest.h>

#include "graphics/graphics.h"
#include "platform/devices.h"

namespace {

// Packs red into the low byte. For example, (1, 2, 3) gives 1 + 512 + 196608 = 197121, the value
// expected in later tests.
uint32_t rgbOf(int r, int g, int b) { return static_cast<uint32_t>(r + g * 256 + b * 65536); }

// device is declared before g, so it is built first and g receives a constructed device.
struct Surface {
    platform::MemoryBitmapDevice device{40, 30};
    GRAPHICS g{&device};
};

}  // namespace

TEST(ColourTable, HasItsRowsAndTellingValues) {
    SETCOLORARRAY();
    ASSERT_EQ(gaColorTable.size(), 411u);
    struct Row { size_t n; int r, g, b; } rows[] = {
        {1, 0, 0, 160},       {7, 192, 192, 192},   {8, 128, 128, 128}, {15, 255, 255, 255}, {16, 0, 0, 0},
        {17, 240, 248, 255},  {18, 250, 235, 215},  {37, 0, 0, 238},    {143, 32, 32, 32},   {150, 240, 240, 240},
        {264, 0, 0, 128},     {340, 46, 139, 87},   {411, 139, 139, 0},
    };
    for (const Row& row : rows) {
        // Table numbers start at 1, so row n is at index n - 1.
        const auto& t = gaColorTable[row.n - 1];
        EXPECT_EQ(t[0], row.r) << row.n;
        EXPECT_EQ(t[1], row.g) << row.n;
        EXPECT_EQ(t[2], row.b) << row.n;
    }
}

TEST(ColourTable, SecondSurfaceKeepsAddedRows) {
    SETCOLORARRAY();
    Surface first;
    // SETCOLORCODE appends a row and returns its number, which is 412 after the 411 standard rows.
    EXPECT_EQ(first.g.SETCOLORCODE(1, 2, 3), 412);
    Surface second;  // finds the table filled and leaves it
    EXPECT_EQ(gaColorTable.size(), 412u);
    second.g.SETFILLCOLOR(412);
    EXPECT_EQ(second.g._NFILLCOLOR, 197121u);
    // Restoring exactly 411 rows drops the added one, so later tests start from the standard
    // table.
    SETCOLORARRAY();
    EXPECT_EQ(gaColorTable.size(), 411u);
}

TEST(ColourConversions, NumbersAndObjects) {
    SETCOLORARRAY();
    Surface s;
    GRAPHICS& g = s.g;
    EXPECT_EQ(g.CHANGENUM2RGB(15), 0xFFFFFFu);
    for (double n : {0.0, 412.0, -3.0})
        EXPECT_EQ(g.CHANGENUM2RGB(n), 0u) << n;
    EXPECT_EQ(g.CHANGENUM2BGR(1), 160u);
    // Row 1 is (0, 0, 160). The RGB form keeps red in the low byte, so blue lands in the third
    // byte, while the BGR form puts blue low.
    EXPECT_EQ(g.CHANGENUM2RGB(1), 160u << 16);
    EXPECT_EQ(g.CHANGENUM2BGR(12), 16711680u);  // red in the third byte of a DIB pixel
    // 10 + 20*256 + 30*65536 = 1971210.
    EXPECT_EQ(g.CHANGECOLOR2RGB(COLOR(10, 20, 30)), 1971210u);
    EXPECT_EQ(g.CHANGECOLOR2BGR(COLOR(10, 20, 30)), rgbOf(30, 20, 10));
    EXPECT_EQ(g.CHANGECOLOR2RGB(COLOR(256 + 10, 20, 30)), 1971210u);  // each taken as a byte
    EXPECT_EQ(g.CHANGERGB2COLOR(rgbOf(86, 52, 18)), COLOR(86, 52, 18));
    // Each channel becomes 255 minus itself: 86 gives 169, 52 gives 203 and 18 gives 237.
    EXPECT_EQ(g.CHANGERGB2INVERT(rgbOf(86, 52, 18)), rgbOf(169, 203, 237));
    EXPECT_EQ(RGB(255, 0, 0), 255);
    EXPECT_EQ(RGB(0, 0, 255), 16711680);
    // Components are masked to a byte, so 256 becomes 0.
    EXPECT_EQ(RGB(256, 0, 0), 0);
}

TEST(ColourConversions, GreyOfBlackAndWhiteMode) {
    Surface s;
    struct Case { uint32_t in; int grey; } cases[] = {
        {rgbOf(255, 0, 0), 141}, {rgbOf(0, 255, 0), 170}, {rgbOf(0, 0, 255), 148}, {rgbOf(0, 0, 0), 0},
        {rgbOf(128, 128, 128), 128}, {rgbOf(255, 255, 254), 205}, {rgbOf(1, 0, 0), 127},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.g.CHANGERGB2GRAY(c.in), rgbOf(c.grey, c.grey, c.grey)) << std::hex << c.in;
}

TEST(ColourConversions, NearestRow) {
    SETCOLORARRAY();
    Surface s;
    GRAPHICS& g = s.g;
    EXPECT_EQ(g.CHANGERGB2NUM(rgbOf(128, 128, 128)), 8);  // also row 146: the first exact row wins
    EXPECT_EQ(g.CHANGERGB2NUM(rgbOf(192, 192, 192)), 7);
    EXPECT_EQ(g.CHANGERGB2NUM(rgbOf(1, 1, 1)), 16);       // nearest: black
    EXPECT_EQ(g.CHANGERGB2NUM(rgbOf(0, 0, 239)), 37);     // blue2 (0, 0, 238) is nearer than blue (255)
    // Rows at the same distance: the earlier wins; a later must be strictly nearer.
    gaColorTable = {{10, 0, 0}, {0, 10, 0}, {0, 0, 4}};
    EXPECT_EQ(g.CHANGERGB2NUM(rgbOf(5, 5, 0)), 1);
    EXPECT_EQ(g.CHANGERGB2NUM(rgbOf(0, 0, 0)), 3);
    gaColorTable = {{255, 255, 255}};
    EXPECT_EQ(g.CHANGERGB2NUM(rgbOf(0, 0, 0)), 0);  // distance 765 is not below 765
    gaColorTable.clear();
    // An empty table gives 0, the same result as no row beating the 765 bound.
    EXPECT_EQ(g.CHANGERGB2NUM(rgbOf(0, 0, 0)), 0);
    SETCOLORARRAY();
}

TEST(ColourSetters, ColourModeAndBlackAndWhite) {
    SETCOLORARRAY();
    Surface s;
    GRAPHICS& g = s.g;
    // Number 0 is out of range, so the fill becomes black.
    g.SETFILLCOLOR(0);
    EXPECT_EQ(g._NFILLCOLOR, 0u);
    // Numbers 12, 9, 2 and 10 are red, blue, (0, 160, 0) and green; the COLOR value is packed
    // directly.
    g.SETFILLCOLOR(COLOR(255, 0, 0)).SETLINECOLOR(12).SETSTRINGCOLOR(9).SETFILLHATCHCOLOR(2).SETGRADIENTCOLOR(10);
    EXPECT_EQ(g._NFILLCOLOR, 255u);
    EXPECT_EQ(g._NLINECOLOR, 255u);
    EXPECT_EQ(g._NTEXTCOLOR, rgbOf(0, 0, 255));
    EXPECT_EQ(g._NFILLHATCHCOL, rgbOf(0, 160, 0));
    EXPECT_EQ(g._NGRADIENTCOLOR, rgbOf(0, 255, 0));
    g.SETRASTERMODE(7);

    // Turning the mode on sets a white background and black lines, text and hatching. It also sets
    // a light-grey fill and shadow and raster mode 13, and pushes the white background to the
    // device.
    g.SETBLACKANDWHITE();  // no argument: on
    EXPECT_TRUE(g._LBLACKWHITE);
    EXPECT_EQ(g._NBACKGRCOLOR, 0xFFFFFFu);
    EXPECT_EQ(g._NLINECOLOR, 0u);
    EXPECT_EQ(g._NTEXTCOLOR, 0u);
    EXPECT_EQ(g._NSHADOWCOLOR, rgbOf(192, 192, 192));
    EXPECT_EQ(g._NFILLCOLOR, rgbOf(192, 192, 192));
    EXPECT_EQ(g._NFILLHATCHCOL, 0u);
    EXPECT_EQ(g._NRASTERMODE, 13);
    EXPECT_EQ(g._NGRADIENTCOLOR, rgbOf(0, 255, 0));  // kept when the mode goes on
    EXPECT_EQ(s.device.deviceBackground().color(), COLOR(255, 255, 255));

    // While the mode is on, these setters ignore the colour asked for and keep black, and the
    // raster mode stays 13.
    g.SETLINECOLOR(12).SETSTRINGCOLOR(12).SETFILLHATCHCOLOR(12).SETRASTERMODE(7);
    EXPECT_EQ(g._NLINECOLOR, 0u);
    EXPECT_EQ(g._NTEXTCOLOR, 0u);
    EXPECT_EQ(g._NFILLHATCHCOL, 0u);
    EXPECT_EQ(g._NRASTERMODE, 13);
    // Fill, gradient and background go through the grey mapping instead: red, green and blue give
    // 141, 170 and 148.
    g.SETFILLCOLOR(12).SETGRADIENTCOLOR(10).SETBACKGROUNDCOLOR(9);
    EXPECT_EQ(g._NFILLCOLOR, rgbOf(141, 141, 141));
    EXPECT_EQ(g._NGRADIENTCOLOR, rgbOf(170, 170, 170));
    EXPECT_EQ(g._NBACKGRCOLOR, rgbOf(148, 148, 148));
    // The shadow's distance and direction are taken, but its colour stays light grey.
    g.SETSTRINGSHADOW(6, 12, 3);
    EXPECT_EQ(g._FSHADOWDISTANCE, 6.0);
    EXPECT_EQ(g._NSHADOWDIRECTION, 3);
    EXPECT_EQ(g._NSHADOWCOLOR, rgbOf(192, 192, 192));

    g.SETBLACKANDWHITE(false);
    EXPECT_FALSE(g._LBLACKWHITE);
    EXPECT_EQ(g._NLINECOLOR, 0u);  // nothing is restored
    // With the mode off, a setter takes the requested colour again.
    g.SETLINECOLOR(12);
    EXPECT_EQ(g._NLINECOLOR, 255u);
}

TEST(ColourSetters, BackgroundReachesDeviceAndRefreshContext) {
    QWidget widget;
    widget.resize(60, 40);
    platform::WindowDevice device(&widget);
    GRAPHICS g(&device);
    // A window device has a refresh memory context, which the background must reach as well as the
    // device itself.
    ASSERT_TRUE(g._PREFRESHMEMDC);
    g.SETBACKGROUNDCOLOR(COLOR(1, 2, 3));
    EXPECT_EQ(device.deviceBackground().color(), COLOR(1, 2, 3));
    EXPECT_EQ(g._PREFRESHMEMDC->getBkColor(), 197121u);
    // Without argument: the colour is kept and applied again.
    device.setBACKGROUND(BRUSH(COLOR(9, 9, 9)));
    g._PREFRESHMEMDC->setBkColor(0);
    // The stored colour is applied again to the device and the context after both were changed
    // behind the surface's back.
    g.SETBACKGROUNDCOLOR();
    EXPECT_EQ(g._NBACKGRCOLOR, 197121u);
    EXPECT_EQ(device.deviceBackground().color(), COLOR(1, 2, 3));
    EXPECT_EQ(g._PREFRESHMEMDC->getBkColor(), 197121u);
}
