#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/devices.h"
#include "platform/runtime.h"
#include "platform/widgetops.h"
#include "platform/window.h"
#include "platform/windowops.h"

namespace {

std::vector<std::string>* gWarnings = nullptr;

void collect(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (gWarnings)
        gWarnings->push_back(text.toStdString());
}

// A window whose paint does what long-running drawing code does: it lets
// window messages run and asks for its window to be shown anew.
class BusyPainter : public DATAWINDOW {
public:
    BusyPainter() : DATAWINDOW(nullptr) {}
    int exposes = 0;
    void EXPOSE(const BOUNDINGBOX&) override {
        ++exposes;
        platform::pumpMessages();
        platform::updateWindow(HANDLE());
        platform::fillCanvasRect(*this, BOUNDINGBOX(0, 0, 10, 10), COLOR(255, 0, 0));
    }
};

}  // namespace

// Painting never re-enters itself and never draws on a widget outside its
// paint: Qt would report "Recursive repaint detected" or a paint device
// without an engine.
TEST(Painting, NeitherReentersNorDrawsOutsideThePaint) {
    std::vector<std::string> warnings;
    gWarnings = &warnings;
    const QtMessageHandler old = qInstallMessageHandler(collect);
    {
        BusyPainter w;
        w.SIZE({200, 100});
        w.SHOW();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        platform::updateWindow(w.HANDLE());
        // Asked for from outside a paint: drawn with the next one.
        platform::fillCanvasRect(w, BOUNDINGBOX(0, 0, 10, 10), COLOR(0, 0, 255));
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_GT(w.exposes, 0);
        w.ENDWINDOW();
    }
    qInstallMessageHandler(old);
    gWarnings = nullptr;
    for (const std::string& text : warnings) {
        EXPECT_EQ(text.find("Recursive repaint"), std::string::npos) << text;
        EXPECT_EQ(text.find("engine == 0"), std::string::npos) << text;
        EXPECT_EQ(text.find("paintEngine"), std::string::npos) << text;
    }
}

// A window whose form is larger than the screen moves its canvas into a
// scrolling frame after its drawing device was made: the device follows,
// so what it draws is on the canvas the user sees, at the form's size.
TEST(Painting, TheDeviceFollowsACanvasThatMovedIntoAScrollingFrame) {
    DATAWINDOW w(nullptr);
    platform::WindowDevice device(w.canvas());
    int exposes = 0;
    device.onExpose = [&](const BOUNDINGBOX&) { ++exposes; };
    QWidget* before = w.canvas();
    w.HANDLE()->resize(4000, 3000);  // larger than any test screen
    w.scrollCanvasWhenCut();
    ASSERT_NE(w.canvas(), before);
    w.SHOW();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(device.CANVASAREA().WIDTH, 4000);
    EXPECT_EQ(device.CANVASAREA().HEIGHT, 3000);
    EXPECT_GT(exposes, 0);
    w.ENDWINDOW();
}
