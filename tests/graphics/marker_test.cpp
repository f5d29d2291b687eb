#include <gtest/gtest.h>

#include <functional>

#include "graphics/graphics.h"
#include "graphics/objects.h"
#include "platform/devices.h"
#include "tests/graphics/gtestutil.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0, kRed = 0x0000FF, kBlue = 0xFF0000;

struct Canvas : TestCanvas {
    explicit Canvas(int dpi = 96) : TestCanvas(100, 100, dpi) {}
};

// Draws device calls with a one-pixel solid pen in the line colour and a
// hollow brush, or a solid brush in the fill colour.
class DeviceCalls : public OBJECTSHAPE {
public:
    DeviceCalls(GRAPHICS* g, bool filled, std::function<void(platform::DC&)> calls)
        : filled_(filled), calls_(std::move(calls)) {
        _OSURFACE = g;
        INIT();
    }
    void DRAW() override {
        platform::DC* dc = SELECTDRAWDC(1);
        dc->selectPen(platform::Pen::create(platform::PS_SOLID, 1, _OSURFACE->_NLINECOLOR));
        dc->selectBrush(filled_ ? platform::Brush::solid(_OSURFACE->_NFILLCOLOR) : platform::Brush::null());
        calls_(*dc);
    }

private:
    bool filled_;
    std::function<void(platform::DC&)> calls_;
};

void lines(platform::DC& dc, std::initializer_list<std::array<int, 4>> list) {
    for (const auto& l : list) {
        dc.moveTo(l[0], l[1]);
        dc.lineTo(l[2], l[3]);
    }
}

}  // namespace

TEST(Markers, GeometryAt96Dpi) {
    // The default size 5.67 points: hx = 3.78, so r = 4, u = 3; arrows m = 8, g = 5.
    struct Case {
        int shape;
        bool filled;
        std::function<void(platform::DC&)> expected;
    };
    const std::vector<Case> cases = {
        {1, false, [](platform::DC& dc) { dc.setPixel(50, 50, kBlack); }},
        {2, false,
         [](platform::DC& dc) {
             lines(dc, {{46, 50, 54, 50}, {50, 46, 50, 54}});
         }},
        {3, false,
         [](platform::DC& dc) {
             lines(dc, {{47, 53, 53, 47}, {53, 53, 47, 47}});
         }},
        {4, false,
         [](platform::DC& dc) {
             lines(dc, {{46, 50, 54, 50}, {50, 46, 50, 54}, {47, 53, 53, 47}, {53, 53, 47, 47}});
         }},
        {5, false, [](platform::DC& dc) { dc.ellipse(46, 46, 54, 54); }},
        {6, true, [](platform::DC& dc) { dc.ellipse(46, 46, 54, 54); }},
        {7, false, [](platform::DC& dc) { dc.rectangle(47, 46, 54, 53); }},
        {8, true, [](platform::DC& dc) { dc.rectangle(47, 46, 54, 53); }},
        {9, false,
         [](platform::DC& dc) {
             lines(dc, {{46, 50, 54, 50}});
         }},
        {10, false,
         [](platform::DC& dc) {
             lines(dc, {{50, 46, 50, 54}});
         }},
        {11, false,
         [](platform::DC& dc) {
             lines(dc, {{50, 50, 45, 55}, {50, 50, 45, 45}, {50, 50, 42, 50}});
         }},
        {12, false,
         [](platform::DC& dc) {
             lines(dc, {{50, 50, 55, 55}, {50, 50, 55, 45}, {50, 50, 58, 50}});
         }},
        {13, false,
         [](platform::DC& dc) {
             lines(dc, {{50, 50, 45, 45}, {50, 50, 55, 45}, {50, 50, 50, 42}});
         }},
        {14, false,
         [](platform::DC& dc) {
             lines(dc, {{50, 50, 45, 55}, {50, 50, 55, 55}, {50, 50, 50, 58}});
         }},
    };
    for (const Case& c : cases) {
        Canvas marker, reference;
        marker.g.SETFILLCOLOR(12).SETMARKERSURFACE(c.shape).PAINTMARKER(50, 50);
        EXPECT_EQ(marker.g._NPIXPROINCHX, 96u);
        reference.g.SETFILLCOLOR(12);
        DeviceCalls calls(&reference.g, c.filled, c.expected);
        reference.device.DRAW(calls);
        EXPECT_FALSE(marker.blank()) << c.shape;
        EXPECT_EQ(marker.device.image(), reference.device.image()) << "shape " << c.shape;
    }
    for (int shape : {0, 15, -1}) {
        Canvas none;
        none.g.SETMARKERSURFACE(shape).PAINTMARKER(50, 50);
        EXPECT_TRUE(none.blank()) << shape;
    }
}

TEST(Markers, SizesFollowSizeAndResolution) {
    // A tiny size still draws arms of one pixel.
    Canvas tiny, tinyReference;
    tiny.g.SETMARKERSIZE(0.1).SETMARKERSURFACE(2).PAINTMARKER(50, 50);
    DeviceCalls arms(&tinyReference.g, false, [](platform::DC& dc) {
        lines(dc, {{49, 50, 51, 50}, {50, 49, 50, 51}});
    });
    tinyReference.device.DRAW(arms);
    EXPECT_EQ(tiny.device.image(), tinyReference.device.image());

    // At 192 pixels per inch the same size is twice as many pixels: r = 8.
    Canvas fine(192), fineReference(192);
    fine.g.SETMARKERSURFACE(9).PAINTMARKER(50, 50);
    DeviceCalls dash(&fineReference.g, false, [](platform::DC& dc) { lines(dc, {{42, 50, 58, 50}}); });
    fineReference.device.DRAW(dash);
    EXPECT_EQ(fine.device.image(), fineReference.device.image());

    // World units: the point is converted, the size is not.
    Canvas world;
    world.g.SETWORLDSYSTEM(2, 2).SETWORLDORIGIN(10, 10).SETMARKERSURFACE(9).PAINTMARKER(20, 20);
    EXPECT_EQ(world.at(46, 50), kBlack);
    EXPECT_EQ(world.at(53, 50), kBlack);
    EXPECT_EQ(world.at(45, 50), kWhite);

    // A size far beyond any device stays a valid drawing.
    Canvas huge;
    huge.g.SETMARKERSIZE(1e12).SETMARKERSURFACE(4).PAINTMARKER(50, 50);
    EXPECT_EQ(huge.at(10, 50), kBlack);
}

TEST(Markers, GroupColoursAndShapes) {
    const ARRAY points = rows({{10, 10}, {20, 10, 12}, {30, 10}, {40, 10, 2}, {50, 10}});
    const ARRAY copy = rows({{10, 10}, {20, 10, 12}, {30, 10}, {40, 10, 2}, {50, 10}});
    Canvas dots;
    dots.g.SETMARKERSURFACE(1).PAINTMARKERGROUP(points, 5, 20);
    EXPECT_EQ(dots.at(15, 30), kBlack);     // no colour yet: the line colour
    EXPECT_EQ(dots.at(25, 30), kRed);       // colour 12 for itself
    EXPECT_EQ(dots.at(35, 30), kRed);       // and the points after it
    EXPECT_EQ(dots.at(45, 30), 0x00A000u);  // colour 2, dark green
    EXPECT_EQ(dots.at(55, 30), 0x00A000u);
    for (size_t i = 0; i < points->size(); ++i)
        EXPECT_EQ(*(*points)[i].asArray(), *(*copy)[i].asArray()) << i;  // the caller's rows stay

    Canvas plus;
    plus.g.SETLINECOLOR(9);
    plus.g.SETMARKERSURFACE(2).PAINTMARKERGROUP(rows({{20, 20}, {40, 20, 12}}));
    EXPECT_EQ(plus.at(20, 22), kBlue);
    EXPECT_EQ(plus.at(40, 22), kRed);

    // A colour object works like a colour number; offsets that are not
    // numbers count as 0.
    Canvas object;
    ARRAY coloured = rows({{30, 30}});
    coloured->push_back(makeArrayOf({60, 30, makeColourValue(COLOR(0, 0, 255))}));
    object.g.SETMARKERSURFACE(10).PAINTMARKERGROUP(coloured, "x", USUAL());
    EXPECT_EQ(object.at(30, 28), kBlack);
    EXPECT_EQ(object.at(60, 28), kBlue);

    // A group with an arrow shape draws nothing; rows that are not arrays
    // or are short count as (0, 0).
    Canvas arrows;
    arrows.g.SETMARKERSURFACE(11).PAINTMARKERGROUP(points);
    EXPECT_TRUE(arrows.blank());
    ARRAY odd = makeArrayOf({USUAL("text"), makeArrayOf({}), makeArrayOf({7})});
    Canvas oddRows;
    oddRows.g.SETMARKERSURFACE(1).PAINTMARKERGROUP(odd);
    EXPECT_EQ(oddRows.at(0, 0), kBlack);
    EXPECT_EQ(oddRows.at(7, 0), kBlack);

    // The group draws what single markers draw, on a window too.
    Canvas group, singles;
    group.g.SETMARKERSURFACE(6).SETFILLCOLOR(12).PAINTMARKERGROUP(rows({{20, 20}, {60, 70}}));
    singles.g.SETMARKERSURFACE(6).SETFILLCOLOR(12).PAINTMARKER(20, 20).PAINTMARKER(60, 70);
    EXPECT_EQ(group.device.image(), singles.device.image());
}
