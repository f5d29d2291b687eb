// The shapefile viewers: the window fitted to the file's aspect ratio, the
// read-out of file coordinates, and the maker's keys.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/globals.h"
#include "foundation/inifiles.h"
#include "graphics/graphics.h"
#include "platform/controls.h"
#include "platform/devices.h"
#include "tests/viewers/shape_bytes.h"
#include "tests/viewers/viewer_fixture.h"
#include "viewers/shapefile.h"
#include "viewers/shapeviewers.h"

namespace {

using viewertest::be32;
using viewertest::led;
// A header-only file (no records) with the box.
std::string header(double x0, double y0, double x1, double y1) {
    // The bytes add up to 100: 4 + 20 + 4 + 4 + 4, then the four box values as little-endian
    // doubles (x0, y0, x1, y1) and 32 zero bytes.
    return be32(9994) + std::string(20, '\0') + be32(50) + std::string(4, '\0') + std::string("\x01\0\0\0", 4) +
           led(x0) + led(y0) + led(x1) + led(y1) + std::string(32, '\0');
}

}  // namespace

using ShapeViewerTest = viewertest::ViewerTest;

// Case 1 gives width 30 - 10 = 20 and height 25 - 20 = 5. A box of zero width fails but still
// reports height 4. A file cut to 99 bytes fails with both sizes 0, and so does a changed leading
// 32-bit value.
TEST_F(ShapeViewerTest, SizeOfFileBox) {
    struct Case {
        std::string bytes;
        bool ok;
        double w, h;
    } cases[] = {{header(10, 20, 30, 25), true, 20, 5},
                 {header(1, 1, 1, 5), false, 0, 4},
                 {header(0, 0, 4, 2).substr(0, 99), false, 0, 0},
                 {be32(9995) + header(0, 0, 4, 2).substr(4), false, 0, 0}};
    int k = 0;
    for (const Case& c : cases) {
        // Each case gets its own file, and k, already incremented, tags failures from 1.
        const std::string f = files.file("s" + std::to_string(k++) + ".shp");
        writeFileBytes(f, c.bytes);
        // The -1 starting values show that both outputs are overwritten, even on failure.
        double w = -1, h = -1;
        EXPECT_EQ(GETSHAPESIZE(f, w, h), c.ok) << k;
        EXPECT_EQ(w, c.w) << k;
        EXPECT_EQ(h, c.h) << k;
    }
    double w = -1, h = -1;
    EXPECT_FALSE(GETSHAPESIZE(files.file("none.shp"), w, h));
}

TEST_F(ShapeViewerTest, OpensFittedPaintsAndReadsOut) {
    // Only the SHAPEZIEL key yields a shape viewer; the source key gives nothing.
    EXPECT_EQ(makeShapeViewer("TEXTQUELL", "x"), nullptr);
    const std::string f = files.file("wide.shp");
    writeFileBytes(f, header(100, 200, 300, 300));  // twice as wide as high
    std::unique_ptr<WINDOW> made = makeShapeViewer("SHAPEZIEL", f);
    auto* v = dynamic_cast<DTASHAPEZIEL*>(made.get());
    ASSERT_NE(v, nullptr);
    // A box 200 wide and 100 high fits a 500 x 250 window, which keeps its 2:1 ratio.
    EXPECT_EQ(v->SIZE().WIDTH, 500);
    EXPECT_EQ(v->SIZE().HEIGHT, 250);
    ASSERT_NE(v->readout(), nullptr);
    EXPECT_EQ(v->readout()->CAPTION(), "0.0 / 0.0");

    // Painted on a memory surface of 201 x 101 pixels: one pixel per unit.
    platform::MemoryBitmapDevice device(201, 101);
    GRAPHICS g(&device);
    v->PAINT(&g);
    // 201 pixels span the 200 units from 0 to 200, so one unit maps to one pixel.
    EXPECT_DOUBLE_EQ(v->factorX(), 1.0);
    EXPECT_DOUBLE_EQ(v->factorY(), 1.0);
    v->MOUSEMOVE(POINT{0, 0});
    // Pixel (0,0) reads as the box's x0 and y0, and pixel (200,100) as x1 and y1.
    EXPECT_EQ(v->readout()->CAPTION(), "100.00 / 200.00");
    v->MOUSEMOVE(POINT{200, 100});
    EXPECT_EQ(v->readout()->CAPTION(), "300.00 / 300.00");

    // Each press flips the colour mode.
    v->BUTFARBE();
    EXPECT_TRUE(v->colourMode());
    v->BUTFARBE();
    EXPECT_FALSE(v->colourMode());
    // Closing writes the view section to the user's profile.
    v->DESTROY();
    EXPECT_FALSE(GETINISTRING("ShapeZielViewer", "Ansicht", gcUserDir + "planovex.ini").empty());
}
