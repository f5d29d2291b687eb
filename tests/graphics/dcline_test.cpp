#include <gtest/gtest.h>

#include <QImage>

#include "platform/dc.h"

// A thin solid line leaves out its end point and keeps its start point,
// whichever direction it runs.
TEST(DeviceContextLines, EndPointLeftOutInEveryDirection) {
    struct Case { int x1, y1, x2, y2; } cases[] = {
        {2, 2, 10, 4}, {10, 4, 2, 2}, {2, 2, 3, 10}, {3, 10, 2, 2}, {5, 1, 5, 9}, {1, 5, 9, 5}, {1, 1, 8, 8}, {8, 8, 1, 1},
    };
    for (const Case& c : cases) {
        QImage img(12, 12, QImage::Format_RGB32);
        img.fill(Qt::white);
        platform::DC dc(&img);
        dc.selectPen(platform::Pen::create(platform::PS_SOLID, 1, 0));
        dc.moveTo(c.x1, c.y1);
        dc.lineTo(c.x2, c.y2);
        const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
        int drawn = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                drawn += img.pixel(x, y) != qRgb(255, 255, 255);
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2);
        EXPECT_EQ(drawn, steps);
        EXPECT_NE(img.pixel(c.x1, c.y1), qRgb(255, 255, 255));
        EXPECT_EQ(img.pixel(c.x2, c.y2), qRgb(255, 255, 255));
    }
}

// A line that runs far outside the device is cut to it: it draws the same
// pixels on the device as the part that crosses it.
TEST(DeviceContextLines, FarLinesAreCutToTheDevice) {
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    platform::DC dc(&img);
    dc.selectPen(platform::Pen::create(platform::PS_SOLID, 1, 0));
    dc.moveTo(-2000000000, 10);
    dc.lineTo(2000000000, 10);
    for (int x = 0; x < 20; ++x)
        EXPECT_NE(img.pixel(x, 10), qRgb(255, 255, 255)) << x;
    EXPECT_EQ(img.pixel(5, 9), qRgb(255, 255, 255));
    dc.moveTo(-100, -100);
    dc.lineTo(-50, 300);  // wholly outside: nothing
    int drawn = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            drawn += img.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(drawn, 20);
}
