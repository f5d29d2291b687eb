#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include "graphics/gchildappwindow.h"
#include "graphics/gcontrolext.h"
#include "graphics/gdatawindow.h"
#include "graphics/gdialogwindow.h"
#include "graphics/gtopappwindow.h"
#include "platform/guitimer.h"
#include "tests/graphics/gtestutil.h"

namespace {

constexpr uint32_t kRed = 0x0000FF;

void settle() {
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

struct WindowFixture : ::testing::Test {
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// The colour of a canvas pixel as the user sees it (controls included),
// from the top-left corner.
uint32_t shownPixel(QWidget* canvas, int x, int yFromTop) {
    const QImage shot = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return platform::colorrefOf(shot.pixel(x, yFromTop));
}

// A drawing window that counts its full repaints and exposes and fills its
// canvas red.
template <class Base>
class Counting : public Base {
public:
    using Base::Base;
    int paints = 0;
    int exposes = 0;
    std::vector<uint32_t> timerEvents;
    std::vector<int> ticks;
    void PAINT(GRAPHICS* oGraphics = nullptr) override {
        ++paints;
        GRAPHICS& g = oGraphics ? *oGraphics : *this->_OGRAPHICS;
        g.SETFILLCOLOR(COLOR(255, 0, 0)).SETLINECOLOR(COLOR(255, 0, 0));
        g.PAINTRECTANGLE(0, 0, g._ODIM.WIDTH, g._ODIM.HEIGHT, 1);
    }
    using Base::EXPOSE;
    void EXPOSE(const BOUNDINGBOX& area) override {
        ++exposes;
        Base::EXPOSE(area);
    }
    void TIMEREVENT(uint32_t interval) override { timerEvents.push_back(interval); }
    void TIMERTICK(int id) override { ticks.push_back(id); }
    bool resizing() const { return this->_LRESIZEAKTIV; }
};

using Plot = Counting<GCHILDAPPWINDOW>;


template <class W>
void showAt(W& w, int width, int height) {
    w.canvas()->resize(width, height);
    w.HANDLE()->resize(w.HANDLE()->size() + (QSize(width, height) - w.canvas()->size()));
    w.SHOW();
    settle();
}

}  // namespace

using WindowBase = WindowFixture;

TEST_F(WindowBase, FirstExposePaintsLaterExposesCopyFromTheRefreshBitmap) {
    Plot w;
    EXPECT_EQ(w._NDEVICETYP, 0);
    ASSERT_TRUE(w._OGRAPHICS);
    EXPECT_EQ(w._OGRAPHICS->_ODEVICE->_NDEVICETYP, 0);
    const auto* owner = dynamic_cast<const GraphicsOwner*>(static_cast<WINDOW*>(&w));
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->deviceType(), 0);
    EXPECT_EQ(owner->surface(), w._OGRAPHICS.get());
    EXPECT_EQ(w.paints, 0);
    showAt(w, 200, 120);
    EXPECT_EQ(w.paints, 1);
    EXPECT_GE(w.exposes, 1);
    EXPECT_EQ(shownPixel(w.canvas(), 100, 60), kRed);
    // A shown window rests: no expose asks for another.
    const int exposes = w.exposes;
    settle();
    EXPECT_EQ(w.exposes, exposes);

    // Whole and partial exposes of the same size copy; the picture stays.
    w.REPAINT();
    settle();
    w.canvas()->update(10, 10, 30, 20);
    settle();
    w.canvas()->repaint();
    EXPECT_EQ(w.paints, 1);
    // What only the screen shows is replaced by the refresh bitmap's copy.
    w.windowDevice()->screenDC().setPixel(20, 20, 0);
    w.EXPOSE(BOUNDINGBOX(15, 15, 10, 10));
    EXPECT_EQ(canvasPixel(w.windowDevice()->screen(), 20, 20), kRed);
    EXPECT_EQ(w.paints, 1);

    // An expose without area copies nothing; PAINTNEW paints at once.
    w.EXPOSE();
    EXPECT_EQ(w.paints, 1);
    w.PAINTNEW();
    EXPECT_EQ(w.paints, 2);

    // A new size paints again, at the next expose.
    w.SIZE({w.SIZE().WIDTH + 30, w.SIZE().HEIGHT + 10});
    settle();
    EXPECT_EQ(w.paints, 3);
    settle();
    EXPECT_EQ(w.paints, 3);
    EXPECT_EQ(w._OGRAPHICS->_ODIM, (DIMENSION{w.canvas()->width(), w.canvas()->height()}));

    // After DESTROY the surface is gone and nothing paints.
    w.DESTROY();
    EXPECT_FALSE(w._OGRAPHICS);
    w.PAINTNEW();
    w.EXPOSE(BOUNDINGBOX(0, 0, 5, 5));
    EXPECT_EQ(w.paints, 3);
}

TEST_F(WindowBase, DrawingAreasOfTenPixelsOrLessAreNotPainted) {
    struct Case {
        int width, height, paints;
    } cases[] = {{10, 200, 0}, {200, 10, 0}, {11, 11, 1}, {10, 10, 0}};
    for (const Case& c : cases) {
        Plot w;
        showAt(w, c.width, c.height);
        ASSERT_EQ(w.canvas()->size(), QSize(c.width, c.height));
        EXPECT_EQ(w.paints, c.paints) << c.width << " x " << c.height;
        // The area is measured again each time: no paint, however often.
        w.PAINTNEW();
        EXPECT_EQ(w.paints, c.paints * 2) << c.width << " x " << c.height;
    }
}

TEST_F(WindowBase, SizeDragRepaintsOnceAtItsEnd) {
    platform::ManualTimers clock;
    Plot w;
    showAt(w, 200, 120);
    ASSERT_EQ(w.paints, 1);
    const DIMENSION start = w.SIZE();

    w.sizeByUser({start.WIDTH + 40, start.HEIGHT + 20});
    settle();
    EXPECT_TRUE(w.resizing());
    w.sizeByUser({start.WIDTH + 60, start.HEIGHT + 30});
    settle();
    clock.advance(platform::kSizingSettleMs - 1);
    settle();
    EXPECT_EQ(w.paints, 1);  // nothing painted while dragging
    EXPECT_GE(w.exposes, 2);

    clock.advance(1);  // the size rested: the drag ends
    EXPECT_FALSE(w.resizing());
    settle();
    EXPECT_EQ(w.paints, 2);
    EXPECT_EQ(w._OGRAPHICS->_ODIM, (DIMENSION{w.canvas()->width(), w.canvas()->height()}));
    EXPECT_EQ(shownPixel(w.canvas(), w.canvas()->width() - 2, 2), kRed);
    clock.advance(1000);
    settle();
    EXPECT_EQ(w.paints, 2);

    // Maximising and restoring are no drags: each paints at once.
    w.SHOW(platform::SW_SHOWMAXIMIZED);
    settle();
    EXPECT_FALSE(w.resizing());
    EXPECT_EQ(w.paints, 3);
    w.SHOW(platform::SW_SHOWNORMAL);
    settle();
    EXPECT_FALSE(w.resizing());
    EXPECT_EQ(w.paints, 4);
    EXPECT_EQ(w._OGRAPHICS->_ODIM, (DIMENSION{w.canvas()->width(), w.canvas()->height()}));
}

TEST_F(WindowBase, MessagesThatAskForARepaint) {
    Plot w;
    showAt(w, 120, 80);
    struct Case {
        uint32_t message;
        uintptr_t wParam;
        bool repaints;
    } cases[] = {
        {platform::WM_EXITSIZEMOVE, 0, false},  // a move: no sizing before
        {platform::WM_SYSCOMMAND, platform::SC_MAXIMIZE, true},
        {platform::WM_SYSCOMMAND, platform::SC_RESTORE, true},
        {platform::WM_SYSCOMMAND, platform::SC_RESTORE + 1, false},
        {platform::WM_NCACTIVATE, 1, false},
        {platform::WM_LBUTTONUP, 99, false},
    };
    for (const Case& c : cases) {
        settle();
        const int before = w.exposes;
        platform::sendMessage(w.HANDLE(), c.message, c.wParam, 0);
        settle();
        EXPECT_EQ(w.exposes > before, c.repaints) << std::hex << c.message << " " << c.wParam;
    }
    // Sizing, then its end, asks for one repaint.
    platform::sendMessage(w.HANDLE(), platform::WM_SIZING);
    EXPECT_TRUE(w.resizing());
    const int before = w.exposes;
    platform::sendMessage(w.HANDLE(), platform::WM_EXITSIZEMOVE);
    EXPECT_FALSE(w.resizing());
    settle();
    EXPECT_GT(w.exposes, before);
    EXPECT_EQ(w.paints, 1);

    EXPECT_FALSE(isSplitMovedMessage({platform::WM_LBUTTONUP, 99, 98}));
    EXPECT_FALSE(isSplitMovedMessage({platform::WM_LBUTTONUP, 98, 99}));
    EXPECT_TRUE(isSplitMovedMessage({platform::WM_LBUTTONUP, 99, 99}));
}

TEST_F(WindowBase, TimerOneReachesTimerEventOnlyThroughSetTimer) {
    platform::ManualTimers clock;
    Plot w;
    w.SETTIMER(100);
    clock.advance(350);
    EXPECT_EQ(w.timerEvents, (std::vector<uint32_t>{100, 100, 100}));
    EXPECT_EQ(w.ticks, (std::vector<int>{1, 1, 1}));
    w.SETTIMER(0);
    clock.advance(500);
    EXPECT_EQ(w.timerEvents.size(), 3u);

    // Timer 1 started by other means, and other timers, tick but reach no
    // TIMEREVENT.
    w.SETTIMERID(1, 50);
    w.SETTIMERID(2, 50);
    clock.advance(100);
    EXPECT_EQ(w.timerEvents.size(), 3u);
    EXPECT_EQ(w.ticks.size(), 7u);
    w.SETTIMERID(1, 0);
    w.SETTIMER(40);
    platform::sendMessage(w.HANDLE(), platform::WM_TIMER, 2);
    EXPECT_EQ(w.timerEvents.size(), 3u);
    w.DESTROY();  // stops timer 1
    clock.advance(200);
    EXPECT_EQ(w.timerEvents.size(), 3u);
}

TEST_F(WindowBase, ChildrenThatOfferPaintNewAreToldAndTheWalkEndsAtAForeignChild) {
    Plot w;
    auto* inside = w.createControl<OfferingButton>(1, POINT{}, DIMENSION{}, "in");
    auto* hidden = w.createControl<OfferingButton>(2, POINT{}, DIMENSION{}, "hidden");
    auto* outside = w.createControl<OfferingButton>(3, POINT{}, DIMENSION{}, "out");
    inside->setBoundsFromTop(10, 10, 40, 20);
    hidden->setBoundsFromTop(10, 40, 40, 20);
    outside->setBoundsFromTop(100, 10, 40, 20);
    hidden->HIDE();

    // Hidden (never shown) window: no PAINT, but the visible children hear.
    w.canvas()->resize(160, 100);
    w.PAINTNEW();
    EXPECT_EQ(w.paints, 0);
    EXPECT_EQ(inside->received, 1);
    EXPECT_EQ(outside->received, 1);
    EXPECT_EQ(hidden->received, 0);

    showAt(w, 160, 100);
    ASSERT_EQ(w.paints, 1);
    // Minimised: no PAINT, the children still hear.
    w.SHOW(platform::SW_SHOWMINIMIZED);
    ASSERT_TRUE(w.ISICONIC());
    int before = inside->received;
    w.PAINTNEW();
    EXPECT_EQ(w.paints, 1);
    EXPECT_EQ(inside->received, before + 1);
    w.SHOW(platform::SW_SHOWNORMAL);
    settle();
    const int paints = w.paints;
    const int in = inside->received, out = outside->received;
    // An exposed area over the first button only (canvas coordinates, y up).
    w.EXPOSE(BOUNDINGBOX(0, 50, 60, 50));
    EXPECT_EQ(inside->received, in + 1);
    EXPECT_EQ(outside->received, out);
    EXPECT_EQ(w.paints, paints);

    // A child without window object ends the walk: the later ones hear nothing.
    auto* foreign = new QWidget(w.canvas());
    foreign->setGeometry(0, 0, 5, 5);
    foreign->show();
    auto* late = w.createControl<OfferingButton>(4, POINT{}, DIMENSION{}, "late");
    late->setBoundsFromTop(60, 60, 30, 20);
    w.PAINTNEW();
    EXPECT_EQ(inside->received, in + 2);
    EXPECT_EQ(late->received, 0);
    settle();
}

TEST_F(WindowBase, TopWindowPaintsItsCanvas) {
    Counting<GTOPAPPWINDOW> w;
    w.HANDLE()->resize(180, 90);
    w.SHOW();
    settle();
    EXPECT_EQ(w.paints, 1);
    EXPECT_EQ(w._OGRAPHICS->_ODIM, (DIMENSION{w.canvas()->width(), w.canvas()->height()}));
    EXPECT_GT(w.canvas()->width(), 90);
    EXPECT_EQ(shownPixel(w.canvas(), 90, 45), kRed);
    w.REPAINT();
    settle();
    EXPECT_EQ(w.paints, 1);
}

TEST(ControlSharesArea, EdgesThatOnlyTouchDoNotIntersect) {
    const BOUNDINGBOX area(50, 20, 30, 40);  // x 50..80, y 20..60
    struct Case {
        POINT origin;
        DIMENSION size;
        bool shares;
    } cases[] = {
        {{20, 30}, {30, 10}, false},  // right edge on the area's left edge
        {{21, 30}, {30, 10}, true},
        {{80, 30}, {10, 10}, false},  // left edge on the area's right edge
        {{60, 60}, {10, 10}, false},  // bottom on the area's top
        {{60, 10}, {10, 10}, false},  // top on the area's bottom
        {{60, 11}, {10, 10}, true},
        {{0, 0}, {200, 200}, true},   // around the area
        {{60, 30}, {0, 10}, false},   // empty control
    };
    for (const Case& c : cases)
        EXPECT_EQ(CONTROLSHARESAREA(c.origin, c.size, area), c.shares) << c.origin.X << "," << c.origin.Y;
    EXPECT_FALSE(CONTROLSHARESAREA(POINT{60, 30}, DIMENSION{10, 10}, BOUNDINGBOX(50, 20, 0, 40)));
}

// ---------------------------------------------------------------- form windows

namespace {

template <class Base>
class Form : public Counting<Base> {
public:
    using Counting<Base>::Counting;
    std::vector<intptr_t> redrawRequests;
    std::vector<bool> checkedAtRequest;
    CHECKBOX* watched = nullptr;
    intptr_t DISPATCH(platform::EVENT& event) override {
        if (isRedrawControlMessage(event)) {
            redrawRequests.push_back(event.LPARAM);
            if (watched)
                checkedAtRequest.push_back(watched->CHECKED());
        }
        return Counting<Base>::DISPATCH(event);
    }
};

using Dialog = Form<GDIALOGWINDOW>;
using Data = Form<GDATAWINDOW>;

// A form with a fixed text, a check box, an edit and an empty fixed icon,
// each 100 x 24 with room to their right.
template <class W>
struct FormControls {
    FIXEDTEXT* text;
    CHECKBOX* check;
    SINGLELINEEDIT* edit;
    FIXEDICON* icon;
    explicit FormControls(W& w) {
        text = w.template createControl<FIXEDTEXT>(1, POINT{}, DIMENSION{}, "T");
        check = w.template createControl<CHECKBOX>(2, POINT{}, DIMENSION{}, "C");
        edit = w.template createControl<SINGLELINEEDIT>(3);
        icon = w.template createControl<FIXEDICON>(4);
        text->setBoundsFromTop(10, 10, 100, 24);
        check->setBoundsFromTop(10, 40, 100, 24);
        edit->setBoundsFromTop(10, 70, 100, 24);
        icon->setBoundsFromTop(10, 100, 100, 24);
    }
};

template <class W>
void expectTransparency() {
    W w(nullptr, nullptr, false);
    FormControls<W> c(w);
    showAt(w, 200, 140);
    ASSERT_EQ(w.paints, 1);
    const uint32_t face = GETSYSCOLOR(COLOR_BTNFACE).RGBVALUE();
    ASSERT_NE(face, kRed);
    // Transparent: the painted background shows beside the text, the check
    // box's caption and in the icon; an edit keeps its own face.
    EXPECT_EQ(shownPixel(w.canvas(), 100, 20), kRed);
    EXPECT_EQ(shownPixel(w.canvas(), 100, 50), kRed);
    EXPECT_EQ(shownPixel(w.canvas(), 100, 110), kRed);  // BACKGROUND is hollow
    EXPECT_NE(shownPixel(w.canvas(), 60, 82), kRed);

    w.BACKGROUND(BRUSH(COLOR(0, 255, 0)));
    settle();
    EXPECT_EQ(shownPixel(w.canvas(), 100, 110), 0x00FF00u);  // the window's background brush
    EXPECT_EQ(shownPixel(w.canvas(), 100, 20), kRed);
    w.SETTRANSPARENT(true, false);
    settle();
    EXPECT_EQ(shownPixel(w.canvas(), 100, 110), face);  // the icon class's own face
    EXPECT_EQ(shownPixel(w.canvas(), 100, 20), kRed);

    // Not transparent: every control keeps its class's own face.
    w.SETTRANSPARENT(false, true);
    settle();
    EXPECT_EQ(shownPixel(w.canvas(), 100, 20), face);
    EXPECT_EQ(shownPixel(w.canvas(), 100, 50), face);
    EXPECT_EQ(shownPixel(w.canvas(), 100, 110), face);
    EXPECT_NE(shownPixel(w.canvas(), 60, 82), kRed);
    EXPECT_EQ(w.paints, 1);  // none of it ran PAINT

    // No logical values: both switches on.
    w.SETTRANSPARENT(1, "no");
    EXPECT_TRUE(w._LTRANSPARENT);
    EXPECT_TRUE(w._LBACKGROUNDCOLOR);
    settle();
    EXPECT_EQ(shownPixel(w.canvas(), 100, 20), kRed);
}

}  // namespace

TEST_F(WindowBase, FormControlsShowThePaintedBackgroundUnderThem) {
    expectTransparency<Dialog>();
}

TEST_F(WindowBase, DataWindowControlsShowThePaintedBackgroundUnderThem) {
    // The data window's constructor takes no modal switch: wrap it.
    struct DataW : Data {
        DataW(WINDOW* owner, const platform::DialogTemplate* t, bool) : Data(owner, t) {}
    };
    expectTransparency<DataW>();
}

TEST_F(WindowBase, FormWindowDefaultsAndTemplate) {
    platform::DialogTemplate tpl;
    tpl.width = 120;
    tpl.height = 60;
    tpl.caption = "Form";
    platform::ControlTemplate text;
    text.id = 10;
    text.kind = platform::ControlKind::FixedText;
    text.name = "FTNAME";
    text.style = platform::WS_CHILD | platform::WS_VISIBLE;
    text.x = text.y = 5;
    text.width = 50;
    text.height = 10;
    tpl.controls.push_back(text);
    Data data(nullptr, &tpl);
    Dialog dialog(nullptr, nullptr, false);
    EXPECT_EQ(data._OGRAPHICS->_NBACKGRCOLOR, 0xC0C0C0u);    // colour 7
    EXPECT_EQ(dialog._OGRAPHICS->_NBACKGRCOLOR, 0xFFFFFFu);  // colour 15
    EXPECT_TRUE(data._LTRANSPARENT && dialog._LTRANSPARENT);
    EXPECT_TRUE(data._LBACKGROUNDCOLOR && dialog._LBACKGROUNDCOLOR);
    EXPECT_TRUE(data._LHASFOCUS && dialog._LHASFOCUS);
    EXPECT_TRUE(data._PTRANSBRUSH && data._PTRANSBRUSH->ISHOLLOW());
    EXPECT_EQ(dialog._NDEVICETYP, 0);
    ASSERT_NE(data.templateControls().get<FIXEDTEXT>("FTNAME"), nullptr);
    EXPECT_EQ(data.CAPTION(), "Form");
    data.DEACTIVATE();
    EXPECT_FALSE(data._LHASFOCUS);
    data.ACTIVATE();
    EXPECT_TRUE(data._LHASFOCUS);
    EXPECT_FALSE(dialog.ISMODAL());

    // A modal dialog paints as it runs; its timer ends it here. Afterwards
    // it is destroyed, its surface first.
    struct Modal : Dialog {
        using Dialog::Dialog;
        void TIMEREVENT(uint32_t) override {
            if (paints > 0)
                ENDDIALOG(3);
        }
    } modal(nullptr, nullptr, true);
    modal.canvas()->resize(100, 80);
    modal.SETTIMER(20);
    modal.SHOW();
    EXPECT_EQ(modal.RESULT(), 3);
    EXPECT_EQ(modal.paints, 1);
    EXPECT_FALSE(modal._OGRAPHICS);
    EXPECT_TRUE(modal.isDestroyed());
}

TEST_F(WindowBase, FormWindowMessages) {
    Dialog w(nullptr, nullptr, false);
    FormControls<Dialog> c(w);
    showAt(w, 200, 140);
    struct Case {
        uint32_t message;
        uintptr_t wParam;
        intptr_t result;
        bool repaints;
    } cases[] = {
        {platform::WM_ERASEBKGND, 0, 1, false},
        {platform::WM_PAINT, 0, 1, false},
        {platform::WM_EXITSIZEMOVE, 0, 0, true},  // repaints after a pure move too
        {platform::WM_NCACTIVATE, 1, 0, true},
        {platform::WM_NCACTIVATE, 0, 0, false},
        {platform::WM_SYSCOMMAND, platform::SC_MAXIMIZE, 0, true},
        {platform::WM_SIZING, 0, 0, false},
    };
    for (const Case& k : cases) {
        settle();
        const int before = w.exposes;
        EXPECT_EQ(platform::sendMessage(w.HANDLE(), k.message, k.wParam, 0), k.result) << std::hex << k.message;
        settle();
        EXPECT_EQ(w.exposes > before, k.repaints) << std::hex << k.message << " " << k.wParam;
    }
    EXPECT_TRUE(w.resizing());
    platform::sendMessage(w.HANDLE(), platform::WM_EXITSIZEMOVE);
    EXPECT_FALSE(w.resizing());
    settle();

    // GMSG_REDRAWCONTROL redraws the control of the handle unless it has
    // the focus; a handle without control is ignored.
    PaintCounter checkPaints(c.check->HANDLE());
    c.edit->SETFOCUS();
    settle();
    ASSERT_NE(QApplication::focusWidget(), c.check->HANDLE());
    checkPaints.paints = 0;
    platform::sendMessage(w.HANDLE(), GMSG_REDRAWCONTROL.MESSAGE, GMSG_REDRAWCONTROL.WPARAM,
                          platform::handleValue(c.check->HANDLE()));
    settle();
    EXPECT_GE(checkPaints.paints, 1);
    platform::sendMessage(w.HANDLE(), GMSG_REDRAWCONTROL.MESSAGE, GMSG_REDRAWCONTROL.WPARAM, 12345);
    platform::sendMessage(w.HANDLE(), GMSG_REDRAWCONTROL.MESSAGE, GMSG_REDRAWCONTROL.WPARAM,
                          platform::handleValue(w.canvas()));
    w.HANDLE()->activateWindow();
    c.check->SETFOCUS();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), c.check->HANDLE());
    checkPaints.paints = 0;
    platform::sendMessage(w.HANDLE(), GMSG_REDRAWCONTROL.MESSAGE, GMSG_REDRAWCONTROL.WPARAM,
                          platform::handleValue(c.check->HANDLE()));
    settle();
    EXPECT_EQ(checkPaints.paints, 0);
    EXPECT_EQ(w.paints, 1);

    // Minimised: PAINTNEW paints nothing.
    w.SHOW(platform::SW_SHOWMINIMIZED);
    w.PAINTNEW();
    EXPECT_EQ(w.paints, 1);
    w.SHOW(platform::SW_SHOWNORMAL);
    settle();
}

// ---------------------------------------------------------------- control extensions

TEST_F(WindowBase, SettingACheckStateTellsAVisibleOwnerFirst) {
    Dialog w(nullptr, nullptr, false);
    FormControls<Dialog> c(w);
    auto* radio = w.createControl<RADIOBUTTON>(5, POINT{}, DIMENSION{}, "R");
    w.watched = c.check;

    // Hidden owner: nothing is sent, the state still changes.
    c.check->CHECKED(true);
    EXPECT_TRUE(c.check->CHECKED());
    EXPECT_TRUE(w.redrawRequests.empty());

    showAt(w, 200, 140);
    c.check->CHECKED(false);
    ASSERT_EQ(w.redrawRequests.size(), 1u);
    EXPECT_EQ(w.redrawRequests[0], platform::handleValue(c.check->HANDLE()));
    EXPECT_EQ(w.checkedAtRequest, (std::vector<bool>{true}));  // sent before the state changed
    EXPECT_FALSE(c.check->CHECKED());
    c.check->click();  // the user's click sets the state the same way
    EXPECT_EQ(w.redrawRequests.size(), 2u);
    EXPECT_TRUE(c.check->CHECKED());
    radio->PRESSED(true);
    ASSERT_EQ(w.redrawRequests.size(), 3u);
    EXPECT_EQ(w.redrawRequests[2], platform::handleValue(radio->HANDLE()));
    EXPECT_TRUE(radio->PRESSED());

    // A hidden control sends nothing.
    c.check->HIDE();
    c.check->CHECKED(false);
    EXPECT_EQ(w.redrawRequests.size(), 3u);
    EXPECT_FALSE(c.check->CHECKED());
}

TEST_F(WindowBase, EnablingATextControlOnATransparentFormRestoresItsBackground) {
    Dialog w(nullptr, nullptr, false);
    FormControls<Dialog> c(w);
    auto* button = w.createControl<PUSHBUTTON>(6, POINT{}, DIMENSION{}, "B");
    button->setBoundsFromTop(120, 10, 60, 24);
    showAt(w, 200, 140);
    platform::DC& screen = w.windowDevice()->screenDC();
    const QImage& shown = w.windowDevice()->screen();
    // (x, y) in canvas coordinates of a pixel under the fixed text and the button.
    const int tx = 50, ty = 140 - 20, bx = 150, by = 140 - 20;
    auto dirty = [&] {
        screen.setPixel(tx, ty, 0);
        screen.setPixel(bx, by, 0);
    };
    dirty();
    c.text->DISABLE();
    EXPECT_EQ(canvasPixel(shown, tx, ty), kRed);
    dirty();
    c.text->DISABLE();  // already disabled: restored again
    EXPECT_EQ(canvasPixel(shown, tx, ty), kRed);
    dirty();
    c.text->ENABLE();
    EXPECT_EQ(canvasPixel(shown, tx, ty), kRed);
    button->DISABLE();  // not a text control of that kind
    EXPECT_EQ(canvasPixel(shown, bx, by), 0u);

    w.SETTRANSPARENT(false);
    dirty();
    c.text->DISABLE();
    EXPECT_EQ(canvasPixel(shown, tx, ty), 0u);
    EXPECT_FALSE(c.text->ISENABLED());
    settle();
}

TEST(LogFont, FromAFont) {
    FONT font("Arial", 12, true, true);
    font.setUnderline(true);
    const LOGFONT lf = GETLOGFONTSTRUCT(font);
    EXPECT_EQ(lf.lfHeight, -16);
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfStrikeOut, 0);
    EXPECT_STREQ(lf.lfFaceName, "Arial");

    platform::FontSpec spec;
    spec.escapement = -900;
    spec.orientation = 70000;
    spec.weight = 400;
    spec.quality = 4;
    spec.hasFace = true;
    spec.face = std::string(40, 'x');
    LOGFONT turned = GETLOGFONTSTRUCT(spec);
    EXPECT_EQ(turned.lfEscapement, 64636);   // as an unsigned 16-bit value
    EXPECT_EQ(turned.lfOrientation, 4464);   // 70000 - 65536
    EXPECT_EQ(std::string(turned.lfFaceName), std::string(31, 'x'));
    EXPECT_EQ(turned.lfFaceName[31], 0);

    spec.face.clear();
    EXPECT_EQ(GETLOGFONTSTRUCT(spec).lfFaceName[0], 0);
    EXPECT_EQ(GETLOGFONTSTRUCT(FONT("", 9)).lfFaceName[0], 0);

    // A copy changed and made into a font.
    LOGFONT copy = GETLOGFONTSTRUCT(font);
    copy.lfQuality = 3;
    std::unique_ptr<platform::Font> made = CreateFontIndirect(copy);
    EXPECT_EQ(made->logFont().quality, 3);
    EXPECT_EQ(made->logFont().height, -16);
    EXPECT_EQ(made->logFont().face, "Arial");
    EXPECT_TRUE(made->logFont().italic);
}
