#include <gtest/gtest.h>

#include <QPrinter>
#include <QWidget>

#include "graphics/graphics.h"
#include "platform/devices.h"
#include "tests/graphics/gtestutil.h"
#include "tests/support/testutil.h"

TEST(DeviceDrawing, MemoryBitmapThroughTheWorldSystem) {
    platform::MemoryBitmapDevice device(64, 48);
    GRAPHICS g(&device);
    g.SETWORLDSYSNORM(true);  // factors 0.064 and 0.048, origin (32, 24)
    g.SETLINECOLOR(12);
    WorldPixels object(&g, {{0, 0}, {-500, -500}, {484, 479}, {7.8, 10.4}, {-7.8, -10.4}});
    g.drawAndDestroy(object);
    EXPECT_EQ(object.passes, 1);  // a memory bitmap is drawn once
    EXPECT_EQ(object._OSURFACE, nullptr);
    const QImage& img = device.image();
    EXPECT_EQ(canvasPixel(img, 32, 24), 255u);
    EXPECT_EQ(canvasPixel(img, 0, 0), 255u);
    EXPECT_EQ(canvasPixel(img, 63, 47), 255u);  // R(30.976) = 31, R(22.992) = 23
    // 7.8 * 0.064 and 10.4 * 0.048 are 0.4992: both round to the origin pixel.
    int red = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            red += canvasPixel(img, x, y) == 255u;
    EXPECT_EQ(red, 3);
    EXPECT_EQ(canvasPixel(img, 1, 1), 0xFFFFFFu);

    g.SETWORLDSYSTEM(2.5, -1.0).SETWORLDORIGIN(10, 40);
    WorldPixels second(&g, {{4, 0}, {4, 2.5}, {-4, 10}});
    g.drawAndDestroy(second);
    EXPECT_EQ(canvasPixel(img, 20, 40), 255u);
    EXPECT_EQ(canvasPixel(img, 20, 37), 255u);  // R(-2.5) = -3: half away from zero
    EXPECT_EQ(canvasPixel(img, 0, 30), 255u);
}

TEST(DeviceDrawing, WindowDrawsScreenAndRefreshBitmap) {
    QWidget widget;
    widget.resize(30, 20);
    platform::WindowDevice device(&widget);
    GRAPHICS g(&device);
    g.SETLINECOLOR(COLOR(0, 0, 255));
    WorldPixels object(&g, {{0, 0}, {29, 19}, {3, 4}});
    g.drawAndDestroy(object);
    EXPECT_EQ(object.passes, 2);
    const QImage& screen = device.screen();
    const QImage& refresh = g._PREFRESHBMP->image();
    ASSERT_EQ(screen.size(), refresh.size());
    for (auto p : {std::pair{0, 0}, std::pair{29, 19}, std::pair{3, 4}}) {
        EXPECT_EQ(canvasPixel(screen, p.first, p.second), 0xFF0000u);
        EXPECT_EQ(canvasPixel(refresh, p.first, p.second), 0xFF0000u);
    }
    EXPECT_EQ(screen, refresh);

    // Without a refresh bitmap the window is drawn once.
    g.INTERNFREEREFRESHBMP();
    WorldPixels once(&g, {{1, 1}});
    g.drawAndDestroy(once);
    EXPECT_EQ(once.passes, 1);
}

TEST(DeviceDrawing, ExposeRestoresFromRefreshBitmap) {
    QWidget widget;
    widget.resize(40, 30);
    platform::WindowDevice device(&widget);
    GRAPHICS g(&device);
    g.SETLINECOLOR(12);
    WorldPixels object(&g, {{5, 5}, {35, 25}});
    g.drawAndDestroy(object);
    // Something wipes the screen; the refresh copy restores one area of it.
    device.screenDC().fillRect(0, -1, 40, 29, platform::Brush::solid(0));
    EXPECT_EQ(canvasPixel(device.screen(), 5, 5), 0u);
    g.INTERNREFRESH(BOUNDINGBOX(0, 0, 20, 15));
    EXPECT_EQ(canvasPixel(device.screen(), 5, 5), 255u);
    EXPECT_EQ(canvasPixel(device.screen(), 19, 14), 0xFFFFFFu);
    EXPECT_EQ(canvasPixel(device.screen(), 20, 14), 0u);
    EXPECT_EQ(canvasPixel(device.screen(), 19, 15), 0u);
    EXPECT_EQ(canvasPixel(device.screen(), 35, 25), 0u);
    // Scroll offsets shift the source, not the target.
    g._NSCROLLOFFSX = 30;
    g._NSCROLLOFFSY = 20;
    g.INTERNREFRESH(BOUNDINGBOX(5, 5, 1, 1));
    EXPECT_EQ(canvasPixel(device.screen(), 5, 5), 255u);
    g.INTERNREFRESH(BOUNDINGBOX(0, 0, 0, 5));  // an empty area copies nothing

    // The widget's paint event asks its owner to restore the exposed area.
    std::vector<BOUNDINGBOX> exposed;
    device.onExpose = [&](const BOUNDINGBOX& area) { exposed.push_back(area); };
    QImage shot = widget.grab().toImage();
    ASSERT_FALSE(exposed.empty());
    EXPECT_EQ(exposed.front().WIDTH, 40);
    EXPECT_EQ(exposed.front().HEIGHT, 30);
    EXPECT_EQ(shot.convertToFormat(QImage::Format_RGB32), device.screen());
}

TEST(DeviceDrawing, PrinterAndMetafileAreDrawnOnce) {
    TempDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.file("page.pdf")));
    platform::PrinterDevice pd(&printer);
    ASSERT_TRUE(pd.beginDocument());
    GRAPHICS pg(&pd);
    EXPECT_EQ(pg.GETDEVICETYPE(), 1);
    EXPECT_EQ(pg._NPIXPROINCHX, static_cast<uint32_t>(printer.resolution()));
    EXPECT_EQ(pg._ODIM.WIDTH, pd.CANVASAREA().WIDTH);
    EXPECT_FALSE(pg._PREFRESHMEMDC);
    WorldPixels po(&pg, {{1, 1}});
    pg.drawAndDestroy(po);
    EXPECT_EQ(po.passes, 1);
    pd.endDocument();
    EXPECT_GT(readFileBytes(dir.file("page.pdf")).size(), 0u);

    platform::MetafileDevice md(100, 50);
    GRAPHICS mg(&md);
    EXPECT_EQ(mg.GETDEVICETYPE(), 3);
    EXPECT_EQ(mg._ODIM, (DIMENSION{100, 50}));
    WorldPixels mo(&mg, {{1, 1}});
    mg.drawAndDestroy(mo);
    EXPECT_EQ(mo.passes, 1);
    EXPECT_GT(md.finish().size(), 0u);
}

TEST(DeviceDrawing, SelectDrawDcByDeviceType) {
    platform::MemoryBitmapDevice device(10, 10);
    GRAPHICS g(&device);
    WorldPixels o(&g, {});
    EXPECT_EQ(o.SELECTDRAWDC(1), &device.dc());
    EXPECT_EQ(o.SELECTDRAWDC(2), nullptr);
    EXPECT_EQ(o.SELECTDRAWDC(3), nullptr);
    device._NDEVICETYP = 7;
    EXPECT_EQ(o.SELECTDRAWDC(1), nullptr);
    device._NDEVICETYP = 2;
    o.DESTROY();
    EXPECT_EQ(o.SELECTDRAWDC(1), nullptr);
}
