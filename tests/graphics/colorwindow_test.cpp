#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

#include "graphics/gcolorwindow.h"
#include "tests/graphics/gtestutil.h"

namespace {

void settle() {
    for (int i = 0; i < 6; ++i)
        QCoreApplication::processEvents();
}

class Chooser : public GCOLORWINDOW {
public:
    using GCOLORWINDOW::GCOLORWINDOW;
    std::vector<uint16_t> changes;
    uint16_t COLORCHANGED(uint16_t n) override {
        changes.push_back(n);
        return n;
    }
    GRAPHICS& g() { return *_OGRAPHICS; }
};

// A mouse button released at canvas pixel (x, row from the top).
void releaseAt(WINDOW& w, int x, int row, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(x, row), w.canvas()->mapToGlobal(QPointF(x, row)), button,
                  Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.canvas(), &e);
}

struct ColorWindow : ::testing::Test {
    void SetUp() override { gnColorWindowColor = 16; }
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

}  // namespace

TEST_F(ColorWindow, GridFor500By360AndThePickedColourInTheCaption) {
    Chooser w;
    EXPECT_EQ(w.CAPTION(), "Color Window - Current color number is 16");
    EXPECT_TRUE(w.colorCells().empty());  // no paint yet: clicks hit nothing
    w.HANDLE()->resize(500, 360);
    w.SHOW();
    settle();
    ASSERT_EQ(w.CANVASAREA().WIDTH, 500);
    ASSERT_EQ(w.CANVASAREA().HEIGHT, 360);
    ASSERT_EQ(gaColorTable.size(), 411u);
    const auto& cells = w.colorCells();
    ASSERT_EQ(cells.size(), 411u);
    using C = GCOLORWINDOW::Cell;
    auto same = [](const C& a, const C& b) {
        return a.x == b.x && a.yTop == b.yTop && a.width == b.width && a.height == b.height;
    };
    // 20 columns of 25 (the last 24), rows 1 and 2 18 high, then 17; each
    // cell one unit wider and higher than its step.
    const struct {
        int colour;
        C cell;
    } table[] = {
        {1, {0, 359, 26, 19}},     {19, {450, 359, 26, 19}}, {20, {475, 359, 25, 19}},
        {21, {0, 341, 26, 19}},    {41, {0, 323, 26, 18}}, {381, {0, 34, 26, 18}},
        {401, {0, 17, 26, 18}},    {411, {250, 17, 26, 18}},
    };
    for (const auto& row : table) {
        const C& got = cells[static_cast<size_t>(row.colour - 1)];
        EXPECT_TRUE(same(got, row.cell)) << "colour " << row.colour << ": " << got.x << " " << got.yTop << " "
                                         << got.width << " " << got.height;
    }
    EXPECT_TRUE(same(w.swatch(), C{275, 17, 224, 17}));
    // The swatch shows the current colour.
    const QImage& screen = w.windowDevice()->screen();
    EXPECT_EQ(canvasPixel(screen, 285, 10), w.g().CHANGENUM2RGB(16));

    // Colour 5: column 5 of the top row.
    releaseAt(w, 4 * 25 + 10, 5);
    EXPECT_EQ(gnColorWindowColor, 5);
    EXPECT_EQ(w.CAPTION(), "Color Window - Current color number is 5");
    EXPECT_EQ(w.changes, (std::vector<uint16_t>{5}));
    EXPECT_EQ(canvasPixel(w.windowDevice()->screen(), 285, 10), w.g().CHANGENUM2RGB(5));
    // The cells keep their picture; the layout is unchanged.
    EXPECT_EQ(canvasPixel(w.windowDevice()->screen(), 112, 354), w.g().CHANGENUM2RGB(5));
    EXPECT_EQ(w.colorCells().size(), 411u);

    // The current colour again, another button, or the swatch: nothing.
    releaseAt(w, 4 * 25 + 10, 5);
    releaseAt(w, 10, 5, Qt::RightButton);
    releaseAt(w, 400, 355);  // canvas y 4: the swatch
    EXPECT_EQ(w.changes.size(), 1u);
    EXPECT_EQ(gnColorWindowColor, 5);

    // On the shared border line of colours 1 and 2 the lower number wins.
    releaseAt(w, 25, 5);
    EXPECT_EQ(gnColorWindowColor, 1);
    w.DESTROY();
    EXPECT_TRUE(w.colorCells().empty());
}

TEST_F(ColorWindow, PrintOntoAnotherSurfaceKeepsTheClickLayout) {
    platform::MemoryBitmapDevice device(60, 60);
    GRAPHICS g(&device);
    Chooser w;
    // A print onto another surface leaves the window's click layout alone.
    w.PAINT(&g);
    EXPECT_TRUE(w.colorCells().empty());
    w.DESTROY();
}
