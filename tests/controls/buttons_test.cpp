/*
 * Exercises the GFORMPUSHBUTTON and GTRANSPUSHBUTTON controls inside a Qt application. Each
 * fixture test creates the buttons on a fresh owner window whose canvas is painted yellow, then
 * checks form codes and window masks, the stretch, shadow and colour settings, binding a command
 * by name, replacing a dialog-template control, Enter and mouse clicks, picture placement and the
 * rendered face. Pixel checks read either renderFace, which returns the face as a QImage, or a
 * grab of the owner's canvas. Events are pumped with settle after a window is shown or focus
 * moves, and posted deferred deletes are flushed so that replaced or destroyed widgets are gone
 * before the next check.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <set>

#include "controls/buttonface.h"
#include "controls/buttons.h"
#include "graphics/gchildappwindow.h"
#include "platform/dialogtemplate.h"
#include "platform/message.h"
#include "platform/runtime.h"
#include "platform/window.h"

namespace {

// Four rounds of processEvents let showing, activating and focusing, which post further events,
// take effect before a test reads _LFOCUS or grabs the canvas.
void settle() {
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

// A plain window whose canvas is painted yellow: the owner's background.
class Painted : public CHILDAPPWINDOW {
public:
    // The 300x200 canvas is larger than any button placed on it here.
    Painted() : CHILDAPPWINDOW(nullptr) { canvas()->resize(300, 200); }
    // The whole canvas is filled whatever box is asked for, so any pixel the transparent button
    // leaves unpainted reads back as yellow 255, 255, 0.
    void EXPOSE(const BOUNDINGBOX&) override {
        QPainter p(canvas());
        p.fillRect(canvas()->rect(), QColor(255, 255, 0));
    }
};

struct ButtonFixture : ::testing::Test {
    // Each test gets its own owner, so ids and children do not carry over from one test to the
    // next.
    void SetUp() override { owner = std::make_unique<Painted>(); }
    // Widgets queued for deferred deletion while the owner is destroyed are deleted here, instead
    // of during a later test.
    void TearDown() override {
        owner.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::unique_ptr<Painted> owner;

    template <class B>
    B* make(POINT at, DIMENSION size, const USUAL& form = USUAL(), const std::string& name = "") {
        // The id is 100 plus the current child count, giving 100, 101 and so on as long as no
        // child is removed; the caption is NIL and the form is passed through as given.
        return owner->createControl<B>(100 + static_cast<int>(owner->GETALLCHILDREN().size()), at, size, USUAL(),
                                       name, form);
    }
};

// A bitmap of one colour whose top-left pixel and the pixel (5, 5) have the
// key colour.
BITMAP keyedBitmap(int side, QColor colour, QColor key) {
    // Pixel (5, 5) gives a second key pixel inside the picture, apart from the corner.
    QImage img(side, side, QImage::Format_RGB32);
    img.fill(colour);
    img.setPixelColor(0, 0, key);
    img.setPixelColor(5, 5, key);
    return BITMAP(QPixmap::fromImage(img));
}

QColor at(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

}  // namespace

using Button = ButtonFixture;

// ---------------------------------------------------------------- forms

TEST_F(Button, SetFormGeometry) {
    // Each case holds the form code passed at creation, the initial box, the expected _WFORM and
    // _NCORNER, and the box after creation.
    struct Case {
        USUAL form;
        POINT origin;
        DIMENSION size;
        uint16_t wform;
        int corner;
        POINT newOrigin;
        DIMENSION newSize;
    };
    // Form 6 gives a corner equal to the shorter side, 30 for both 100x30 and 30x100. Form 2 makes
    // a circle as large as the shorter side, centred on the old box, so 100x40 at x 10 becomes
    // 40x40 at x 10 + (100 - 40) / 2 = 40. Form 1 keeps the box. The codes 0 and 3, the string "6"
    // and NIL all give _WFORM 0 with corner 10.
    const Case cases[] = {
        {6, {10, 20}, {100, 30}, 0, 30, {10, 20}, {100, 30}},   // capsule
        {6, {10, 20}, {30, 100}, 0, 30, {10, 20}, {30, 100}},
        {2, {10, 20}, {100, 40}, 1, 10, {40, 20}, {40, 40}},    // circle, moved right
        {2, {10, 20}, {40, 100}, 1, 10, {10, 50}, {40, 40}},    // circle, moved up
        {2, {10, 20}, {50, 50}, 1, 10, {10, 20}, {50, 50}},
        {1, {10, 20}, {80, 30}, 1, 10, {10, 20}, {80, 30}},
        {5, {10, 20}, {80, 30}, 5, 10, {10, 20}, {80, 30}},
        {0, {10, 20}, {80, 30}, 0, 10, {10, 20}, {80, 30}},
        {3, {10, 20}, {80, 30}, 0, 10, {10, 20}, {80, 30}},     // no form code
        {"6", {10, 20}, {80, 30}, 0, 10, {10, 20}, {80, 30}},   // not a number
        {USUAL(), {10, 20}, {80, 30}, 0, 10, {10, 20}, {80, 30}},
    };
    for (const Case& c : cases) {
        auto* b = make<GFORMPUSHBUTTON>(c.origin, c.size, c.form);
        // The trace value is width x 1000 + height, for example 100030 for 100x30; several cases
        // share a size, so it narrows a failure down only to those cases.
        SCOPED_TRACE(c.size.WIDTH * 1000 + c.size.HEIGHT);
        EXPECT_EQ(b->_WFORM, c.wform);
        EXPECT_EQ(b->_NCORNER, c.corner);
        EXPECT_EQ(b->ORIGIN(), c.newOrigin);
        EXPECT_EQ(b->SIZE(), c.newSize);
        // The window region: the corner pixel belongs only to the rectangle.
        const QRegion mask = b->HANDLE()->mask();
        EXPECT_EQ(mask.contains(QPoint(0, 0)), c.wform == 5);
        // The centre of the box after creation lies inside the mask for every form, and x = WIDTH,
        // one past the right edge, always lies outside.
        EXPECT_TRUE(mask.contains(QPoint(c.newSize.WIDTH / 2, c.newSize.HEIGHT / 2)));
        EXPECT_FALSE(mask.contains(QPoint(c.newSize.WIDTH, c.newSize.HEIGHT / 2)));
    }
    // A later SETFORM changes the form of a made button.
    auto* b = make<GTRANSPUSHBUTTON>({0, 0}, {100, 30});
    // SETFORM(6) on an existing 100x30 button recomputes the corner to 30, as it would at
    // creation.
    b->SETFORM(6);
    EXPECT_EQ(b->_NCORNER, 30);
}

TEST_F(Button, SettingsAndDefaults) {
    auto* form = make<GFORMPUSHBUTTON>({0, 0}, {100, 30});
    auto* trans = make<GTRANSPUSHBUTTON>({0, 40}, {100, 30});
    // The form button starts with stretch, fit to form and picture inside all on.
    EXPECT_TRUE(form->_LSTRETCH && form->_LFITFORM && form->_LPICINSIDE);
    // Called without arguments, SETSTRETCH clears all three on the form button.
    form->SETSTRETCH();
    EXPECT_FALSE(form->_LSTRETCH || form->_LFITFORM || form->_LPICINSIDE);
    // The middle argument is the number 1, not a logic, and fit stays off.
    form->SETSTRETCH(true, USUAL(1), true);
    EXPECT_TRUE(form->_LSTRETCH && form->_LPICINSIDE);
    EXPECT_FALSE(form->_LFITFORM);
    // On the transparent button the same empty call gives a different result: stretch and fit on,
    // picture inside off.
    trans->SETSTRETCH();
    EXPECT_TRUE(trans->_LSTRETCH && trans->_LFITFORM);
    EXPECT_FALSE(trans->_LPICINSIDE);
    // With NIL for fit, fit stays on while the other two take the given values.
    trans->SETSTRETCH(false, USUAL(), true);
    EXPECT_FALSE(trans->_LSTRETCH);
    EXPECT_TRUE(trans->_LFITFORM && trans->_LPICINSIDE);
    trans->SETSHADOW(true);
    EXPECT_TRUE(trans->_LSHADOW);
    // As with SETSTRETCH, the number 1 clears the shadow instead of setting it.
    trans->SETSHADOW(USUAL(1));
    EXPECT_FALSE(trans->_LSHADOW);

    // Text colour and face: never a plain black (red at least 1).
    ASSERT_TRUE(form->TEXTCOLOR().has_value());
    EXPECT_GE(form->TEXTCOLOR()->RED(), 1);
    // The face brush also has a red of at least 1.
    EXPECT_GE(form->_OFACEBRUSH.color().RED(), 1);
    form->SETBACKCOLOR(COLOR(0, 128, 0));
    EXPECT_EQ(form->BACKGROUND().color(), COLOR(0, 128, 0));
    // With no colour, SETBACKCOLOR goes back to the system button-face colour.
    form->SETBACKCOLOR();
    EXPECT_EQ(form->BACKGROUND().color(), GETSYSCOLOR(COLOR_BTNFACE));
    // BACKGROUND with a brush sets the face brush.
    form->BACKGROUND(BRUSH(COLOR(1, 2, 3)));
    EXPECT_EQ(form->_OFACEBRUSH.color(), COLOR(1, 2, 3));
    // The transparent button never takes a background.
    static_cast<CONTROL*>(trans)->BACKGROUND(BRUSH(COLOR(1, 2, 3)));
    EXPECT_TRUE(trans->BACKGROUND().ISHOLLOW());
    // The transparent widget also keeps automatic background filling off.
    EXPECT_FALSE(trans->HANDLE()->autoFillBackground());

    // The hand cursor, hot spot on the finger tip.
    EXPECT_EQ(form->HANDLE()->cursor().hotSpot(), QPoint(12, 1));
    // Both take part in the window bases' repaint protocol.
    EXPECT_NE(dynamic_cast<PaintNewOffer*>(static_cast<CONTROL*>(trans)), nullptr);
    // The erase-background message is answered with 1, and WM_USER with 144 is answered with 0.
    platform::EVENT erase{platform::WM_ERASEBKGND, 0, 0};
    EXPECT_EQ(trans->DISPATCH(erase), 1);
    EXPECT_EQ(platform::sendMessage(form->HANDLE(), platform::WM_USER, 144, 0), 0);
}

TEST_F(Button, NameOnlyWhenTheOwnerHasTheCommand) {
    // Only PROCALC is bound; the owner has no command called NOSUCH.
    owner->bindCommand("PROCALC", [] {});
    auto* named = owner->createControl<GFORMPUSHBUTTON>(1, POINT{}, DIMENSION{80, 30}, "Calc", "PROCALC");
    auto* unnamed = owner->createControl<GFORMPUSHBUTTON>(2, POINT{}, DIMENSION{80, 30}, "Other", "NOSUCH");
    // The bound button takes the command name as its NAME and keeps its caption.
    EXPECT_EQ(named->NAME(), "PROCALC");
    EXPECT_EQ(named->CAPTION(), "Calc");
    // The unbound button gets no hyper label, but its caption is still set.
    EXPECT_FALSE(unnamed->HASHYPERLABEL());
    EXPECT_EQ(unnamed->CAPTION(), "Other");
}

TEST_F(Button, TakesThePlaceOfItsTemplateControl) {
    DIALOGWINDOW dialog(nullptr, false);
    platform::DialogTemplate t;
    t.width = 200;
    t.height = 100;
    // Every template control gets y 20, size 50x14 and WS_VISIBLE on top of the given style; x
    // places them along one row.
    auto control = [](int id, platform::ControlKind kind, const char* name, uint32_t style, int x,
                      const char* text = "", const char* description = "") {
        platform::ControlTemplate c;
        c.id = id;
        c.kind = kind;
        c.name = name;
        c.style = platform::WS_VISIBLE | style;
        c.x = x;
        c.y = 20;
        c.width = 50;
        c.height = 14;
        c.text = text;
        c.description = description;
        return c;
    };
    using platform::ControlKind;
    // In template order the ids are 50, 40, 60 and 70: a fixed text, then three push buttons with
    // tab stops, of which 60 is flat and has a caption and a description.
    t.controls.push_back(control(50, ControlKind::FixedText, "LABEL", 0, 5));
    t.controls.push_back(control(40, ControlKind::PushButton, "FIRST", platform::WS_TABSTOP, 5));
    t.controls.push_back(control(60, ControlKind::PushButton, "PROCALC", platform::WS_TABSTOP | platform::BS_FLAT, 60,
                                 "Calc", "Calculates"));
    t.controls.push_back(control(70, ControlKind::PushButton, "CLOSE", platform::WS_TABSTOP, 115));
    platform::buildDialogTemplate(dialog, t);
    // The template control's bounds, read before it is replaced.
    const BOUNDINGBOX place = dialog.controlById(60)->boundsFromTop();

    // Created with only an id, the new button replaces the template control that has that id.
    auto* b = dialog.createControl<GFORMPUSHBUTTON>(60);
    EXPECT_EQ(dialog.controlById(60), b);
    // There are still four children, because the template control was replaced rather than added
    // to.
    EXPECT_EQ(dialog.GETALLCHILDREN().size(), 4u);
    EXPECT_EQ(b->boundsFromTop(), place);
    EXPECT_EQ(b->NAME(), "PROCALC");
    EXPECT_EQ(b->CAPTION(), "Calc");
    EXPECT_EQ(b->GETHYPERLABEL().DESCRIPTION, "Calculates");
    // The template's style bits, here BS_FLAT, carry over; with no form given, the button has
    // _WFORM 0 and corner 10, as in SetFormGeometry.
    EXPECT_TRUE(b->BUTTONSTYLE() & platform::BS_FLAT);
    EXPECT_EQ(b->_WFORM, 0);
    EXPECT_EQ(b->_NCORNER, 10);

    // Its place in the tab order: between the buttons around it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Flushing deferred deletes first means the replaced widget is gone before the focus chain is
    // walked.
    std::vector<QWidget*> order;
    QWidget* w = dialog.controlById(40)->HANDLE();
    // Walks at most ten steps from button 40 along nextInFocusChain and keeps the first three
    // widgets that accept tab focus.
    for (int n = 0; n < 10 && order.size() < 3; ++n, w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            order.push_back(w);
    EXPECT_EQ(order, (std::vector<QWidget*>{dialog.controlById(40)->HANDLE(), b->HANDLE(),
                                            dialog.controlById(70)->HANDLE()}));

    // The first control of the template: the others follow it.
    auto* first = dialog.createControl<GTRANSPUSHBUTTON>(40);
    // The replaced template button 40 is flushed in the same way.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(first->NAME(), "FIRST");
    // The new first button still comes just before b in the chain.
    EXPECT_EQ(first->HANDLE()->nextInFocusChain(), b->HANDLE());
}

// ---------------------------------------------------------------- keys and mouse

TEST_F(Button, EnterOnAFocusedButtonRunsTheCommandOnceOnRelease) {
    int runs = 0;
    owner->bindCommand("PROCALC", [&] { ++runs; });
    auto* b = owner->createControl<GFORMPUSHBUTTON>(1, POINT{10, 10}, DIMENSION{80, 30}, "Calc", "PROCALC");
    // Both buttons run the same command, so runs counts clicks from either of them.
    auto* other = owner->createControl<GFORMPUSHBUTTON>(2, POINT{10, 60}, DIMENSION{80, 30}, "Other", "PROCALC");
    // The window must be shown and active for SETFOCUS to take hold; settle lets the focus events
    // arrive.
    owner->SHOW();
    owner->HANDLE()->activateWindow();
    b->SETFOCUS();
    settle();
    ASSERT_TRUE(b->_LFOCUS);
    EXPECT_FALSE(other->_LFOCUS);

    // The last argument sets the auto-repeat flag of the Return key event.
    auto key = [](QWidget* w, QEvent::Type type, bool repeat) {
        QKeyEvent e(type, Qt::Key_Return, Qt::NoModifier, QString("\r"), repeat);
        QApplication::sendEvent(w, &e);
    };
    key(b->HANDLE(), QEvent::KeyPress, false);
    EXPECT_TRUE(b->_LPRESSED);
    key(b->HANDLE(), QEvent::KeyPress, true);  // held: repeats
    key(b->HANDLE(), QEvent::KeyRelease, true);
    // A release flagged as auto-repeat runs nothing; only the final release without the flag runs
    // the command, once.
    EXPECT_EQ(runs, 0);
    key(b->HANDLE(), QEvent::KeyRelease, false);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(b->_LPRESSED);

    // Without the focus Enter does nothing here.
    key(other->HANDLE(), QEvent::KeyPress, false);
    key(other->HANDLE(), QEvent::KeyRelease, false);
    EXPECT_EQ(runs, 1);
    // Because other has no focus, its press did not set _LPRESSED either.
    EXPECT_FALSE(other->_LPRESSED);

    // A left-button press takes the focus; the click runs the command.
    const QPoint mid(40, 15);
    // (40, 15) is the middle of the 80x30 button, with the global position taken from mapToGlobal.
    QMouseEvent press(QEvent::MouseButtonPress, mid, other->HANDLE()->mapToGlobal(mid), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(other->HANDLE(), &press);
    EXPECT_TRUE(other->_LPRESSED);
    // Focus moves to other only once the queued events have been processed.
    settle();
    EXPECT_TRUE(other->_LFOCUS);
    EXPECT_FALSE(b->_LFOCUS);
    // As Qt reports a release, the button is LeftButton and the held buttons are NoButton.
    QMouseEvent release(QEvent::MouseButtonRelease, mid, other->HANDLE()->mapToGlobal(mid), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(other->HANDLE(), &release);
    EXPECT_FALSE(other->_LPRESSED);
    EXPECT_EQ(runs, 2);
    // After the click, focus is on other, so Enter now runs the command through it.
    key(other->HANDLE(), QEvent::KeyPress, false);
    key(other->HANDLE(), QEvent::KeyRelease, false);
    EXPECT_EQ(runs, 3);
}

// A press still held when its purpose has passed (a run that a press during
// it was meant to cancel has ended) is cancelled: its release runs
// nothing, by mouse or by Enter, wherever the pointer went meanwhile; the
// next press and release is a click again.
TEST_F(Button, APressCancelledWhileHeldClicksNothing) {
    int runs = 0;
    owner->bindCommand("PROCALC", [&] { ++runs; });
    auto* b = owner->createControl<GFORMPUSHBUTTON>(1, POINT{10, 10}, DIMENSION{80, 30}, "Calc", "PROCALC");
    owner->SHOW();
    owner->HANDLE()->activateWindow();
    b->SETFOCUS();
    settle();
    const QPoint mid(40, 15), outside(200, 200);
    // A move carries no triggering button, and a release reports no held button; a press and a
    // move report the left button as held.
    auto mouse = [&](QEvent::Type type, QPoint at) {
        QMouseEvent e(type, at, b->HANDLE()->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(b->HANDLE(), &e);
    };
    auto enter = [&](QEvent::Type type) {
        QKeyEvent e(type, Qt::Key_Return, Qt::NoModifier, QString("\r"));
        QApplication::sendEvent(b->HANDLE(), &e);
    };

    mouse(QEvent::MouseButtonPress, mid);
    // CANCELPRESS during a held press clears _LPRESSED at once.
    b->CANCELPRESS();
    EXPECT_FALSE(b->_LPRESSED);
    mouse(QEvent::MouseButtonRelease, mid);
    EXPECT_EQ(runs, 0);

    // Dragged off and back while held: still nothing.
    mouse(QEvent::MouseButtonPress, mid);
    b->CANCELPRESS();
    // Moving off the button and back does not re-arm the cancelled press.
    mouse(QEvent::MouseMove, outside);
    mouse(QEvent::MouseMove, mid);
    mouse(QEvent::MouseButtonRelease, mid);
    EXPECT_EQ(runs, 0);

    enter(QEvent::KeyPress);
    // The same cancel applies to a press made with Enter.
    b->CANCELPRESS();
    enter(QEvent::KeyRelease);
    EXPECT_EQ(runs, 0);

    // After the cancels, fresh press and release pairs by mouse and by Enter each run the command
    // once again.
    mouse(QEvent::MouseButtonPress, mid);
    mouse(QEvent::MouseButtonRelease, mid);
    EXPECT_EQ(runs, 1);
    enter(QEvent::KeyPress);
    enter(QEvent::KeyRelease);
    EXPECT_EQ(runs, 2);
}

TEST_F(Button, ACommandThatRemovesTheButtonOnEnterIsSafe) {
    GFORMPUSHBUTTON* b = nullptr;
    // b is captured by reference and assigned after binding, so the command sees the created
    // button.
    owner->bindCommand("CLOSEIT", [&] { owner->destroyControl(b); });
    b = owner->createControl<GFORMPUSHBUTTON>(1, POINT{10, 10}, DIMENSION{80, 30}, "Close", "CLOSEIT");
    owner->SHOW();
    owner->HANDLE()->activateWindow();
    b->SETFOCUS();
    settle();
    ASSERT_TRUE(b->_LFOCUS);
    // The widget pointer is taken while b still exists; the release sent to it runs the command
    // that destroys b.
    QWidget* w = b->HANDLE();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
    // The release returns after the command has destroyed the button, and its id then finds
    // nothing.
    EXPECT_EQ(owner->controlById(1), nullptr);
}

// ---------------------------------------------------------------- pictures

TEST_F(Button, PicturePlacement) {
    // Each case holds the button size and form, the stretch and fit settings, a square picture of
    // side picture, the inset passed to placeButtonPicture, and the expected place.
    struct Case {
        DIMENSION size;
        USUAL form;
        bool stretch, fit;
        int picture, inset;
        BUTTONPICTUREPLACE want;
    };
    // On a 40x40 rectangle, an unstretched 16 picture is centred at (40 - 16) / 2 = 12, and a 64
    // picture with inset 2 is clipped to 40 - 2 x 2 = 36 with its source starting (64 - 36) / 2 =
    // 14 in. A stretched 100x30 button with inset 6 fills 88x18, the circle gives 60 - 2 x 13 =
    // 34, and the fitted rectangle gives 60 - 2 x 6 = 48.
    const Case cases[] = {
        {{40, 40}, 5, false, false, 16, 6, {false, 12, 12, 16, 16, 0, 0}},
        {{40, 40}, 5, false, false, 64, 2, {false, 2, 2, 36, 36, 14, 14}},
        {{100, 30}, 0, true, false, 16, 6, {true, 6, 6, 88, 18, 0, 0}},
        // In the circle: 4 + (60 - sqrt(1800)) / 2 = 12.8, so 13.
        {{60, 60}, 1, true, true, 16, 6, {true, 13, 13, 34, 34, 0, 0}},
        {{60, 60}, 5, true, true, 16, 6, {true, 6, 6, 48, 48, 0, 0}},
    };
    for (const Case& c : cases) {
        auto* b = make<GFORMPUSHBUTTON>({0, 0}, c.size, c.form);
        b->SETSTRETCH(c.stretch, c.fit, false);
        const BUTTONPICTUREPLACE p = placeButtonPicture(*b, c.picture, c.picture, c.inset);
        // The trace value is picture x 100 + inset, for example 1606.
        SCOPED_TRACE(c.picture * 100 + c.inset);
        EXPECT_EQ(p.stretched, c.want.stretched);
        EXPECT_EQ(p.x, c.want.x);
        EXPECT_EQ(p.y, c.want.y);
        EXPECT_EQ(p.dw, c.want.dw);
        EXPECT_EQ(p.dh, c.want.dh);
        EXPECT_EQ(p.srcX, c.want.srcX);
        EXPECT_EQ(p.srcY, c.want.srcY);
    }
}

TEST_F(Button, KeyColouredPixelsShowTheFaceBehindThePicture) {
    auto* b = make<GFORMPUSHBUTTON>({0, 0}, {40, 40}, 5);
    // Picture inside and no stretch, so the 16 picture sits at 12..27, as in PicturePlacement.
    b->SETSTRETCH(false, false, true);
    b->SETBACKCOLOR(COLOR(0, 128, 0));
    b->SETIMAGE(keyedBitmap(16, QColor(0, 0, 255), QColor(255, 0, 0)));
    // Setting a bitmap turns on BS_BITMAP.
    EXPECT_TRUE(b->BUTTONSTYLE() & platform::BS_BITMAP);
    const QImage face = b->renderFace();
    EXPECT_EQ(at(face, 12, 12), QColor(0, 128, 0));  // the key colour of the top-left pixel
    // (17, 17) is the bitmap's key pixel (5, 5) moved by the offset of 12.
    EXPECT_EQ(at(face, 17, 17), QColor(0, 128, 0));  // the same colour inside
    EXPECT_EQ(at(face, 13, 12), QColor(0, 0, 255));
    EXPECT_EQ(at(face, 27, 27), QColor(0, 0, 255));
    EXPECT_EQ(at(face, 28, 28), QColor(0, 128, 0));  // outside the picture

    // Under the frame (margin 2): the frame is drawn over the picture's edge.
    b->SETSTRETCH(true, false, false);
    const QImage under = b->renderFace();
    EXPECT_EQ(at(under, 20, 20), QColor(0, 0, 255));
    EXPECT_NE(at(under, 0, 20), QColor(0, 0, 255));
}

TEST_F(Button, TransparentFaceShowsTheOwnersBackground) {
    auto* b = make<GTRANSPUSHBUTTON>({20, 20}, {40, 40}, 5);
    // On a plain CHILDAPPWINDOW owner, _LGWINDOW is false.
    EXPECT_FALSE(b->_LGWINDOW);
    b->SETSTRETCH(false, false, true);
    b->SETIMAGE(keyedBitmap(16, QColor(0, 0, 255), QColor(255, 0, 0)));
    // The canvas as the user sees it, the button included.
    owner->SHOW();
    settle();
    // The grab renders the canvas together with its child button; converting it to RGB32 lets it
    // be compared without alpha.
    const QImage shot = owner->canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const BOUNDINGBOX place = b->boundsFromTop();
    // The key pixels show the owner's yellow through the picture.
    EXPECT_EQ(at(shot, place.X + 12, place.Y + 12), QColor(255, 255, 0));
    EXPECT_EQ(at(shot, place.X + 17, place.Y + 17), QColor(255, 255, 0));
    EXPECT_EQ(at(shot, place.X + 13, place.Y + 12), QColor(0, 0, 255));
    EXPECT_EQ(at(shot, place.X + 20, place.Y + 8), QColor(255, 255, 0));  // no face fill
    EXPECT_NE(at(shot, place.X + 20, place.Y), QColor(255, 255, 0));     // the frame
}

TEST_F(Button, IconsAreDrawnThroughTheirOwnMask) {
    auto* b = make<GFORMPUSHBUTTON>({0, 0}, {40, 40}, 5);
    b->SETSTRETCH(false, false, false);
    b->SETBACKCOLOR(COLOR(0, 128, 0));
    // A transparent 16x16 icon with a blue 8x8 square at 4..11.
    QPixmap icon(16, 16);
    icon.fill(Qt::transparent);
    {
        QPainter p(&icon);
        p.fillRect(4, 4, 8, 8, QColor(0, 0, 255));
    }
    b->SETIMAGE(ICON(icon));
    // Setting an icon turns on BS_ICON.
    EXPECT_TRUE(b->BUTTONSTYLE() & platform::BS_ICON);
    const QImage face = b->renderFace();
    // With no stretch the icon sits at 12, so (12, 12) is the transparent icon pixel (0, 0)
    // showing the green face, and (18, 18) is icon pixel (6, 6) inside the blue square.
    EXPECT_EQ(at(face, 12, 12), QColor(0, 128, 0));
    EXPECT_EQ(at(face, 18, 18), QColor(0, 0, 255));
}

TEST(TransparentButton, OnALibraryWindowTheFaceStartsFromTheRefreshBitmap) {
    class Plot : public GCHILDAPPWINDOW {
    public:
        void PAINT(GRAPHICS* g) override {
            // Paints into the GRAPHICS passed in, or into the window's own when it is null,
            // filling the whole area blue.
            GRAPHICS& s = g ? *g : *_OGRAPHICS;
            s.SETFILLCOLOR(COLOR(0, 0, 255)).SETLINECOLOR(COLOR(0, 0, 255));
            s.PAINTRECTANGLE(0, 0, s._ODIM.WIDTH, s._ODIM.HEIGHT, 1);
        }
    };
    Plot plot;
    plot.SIZE({300, 200});
    auto* b = plot.createControl<GTRANSPUSHBUTTON>(1, POINT{20, 20}, DIMENSION{60, 30});
    // On a GCHILDAPPWINDOW owner, _LGWINDOW is true.
    EXPECT_TRUE(b->_LGWINDOW);
    plot.SHOW();
    settle();
    // PAINTNEW after showing produces the refresh bitmap checked below; the face's centre (30, 15)
    // is then blue, taken from it.
    plot.PAINTNEW();
    ASSERT_TRUE(plot._OGRAPHICS->_PREFRESHMEMDC);
    const QImage face = b->renderFace();
    EXPECT_EQ(at(face, 30, 15), QColor(0, 0, 255));
    // Deferred deletes queued during this test are flushed before plot goes out of scope.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---------------------------------------------------------------- face painting

TEST_F(Button, FocusMarkAndPressedCaption) {
    // A 40x30 rectangle with a green face.
    auto* b = make<GFORMPUSHBUTTON>({0, 0}, {40, 30}, 5);
    b->SETBACKCOLOR(COLOR(0, 128, 0));
    // _LFOCUS is set directly, without real focus, so that renderFace draws the focus mark.
    b->_LFOCUS = true;
    const QImage focused = b->renderFace();
    const QColor dark = GETSYSCOLOR(21).toQColor();
    // The dotted mark at inset 4 of the three-dimensional look.
    EXPECT_EQ(at(focused, 10, 4), dark);
    // Alternate pixels along row 4: x 10 and 12 are dark, with the green face at 11 between them.
    EXPECT_EQ(at(focused, 11, 4), QColor(0, 128, 0));
    EXPECT_EQ(at(focused, 12, 4), dark);

    // Flat: the mark at inset 3.
    b->SETBUTTONSTYLE(platform::BS_FLAT);
    const QImage flat = b->renderFace();
    EXPECT_EQ(at(flat, 11, 3), dark);
    EXPECT_EQ(at(flat, 12, 3), QColor(0, 128, 0));
}

TEST_F(Button, CaptionRectangles) {
    const QFont font = FONT("Arial", 8).toQFont();
    // h is the single-line height of "Calc" in the 96x26 box that a 2-pixel margin leaves on the
    // 100x30 button.
    const int h = QFontMetrics(font).boundingRect(QRect(2, 2, 96, 26), Qt::AlignCenter | Qt::TextSingleLine, "Calc").height();
    auto* b = make<GFORMPUSHBUTTON>({0, 0}, {100, 30});
    QRect r = buttonCaptionRect(*b, font, "Calc");
    EXPECT_EQ(r.left(), 2);
    EXPECT_EQ(r.right() + 1, 98);
    // The caption is centred vertically on 15, half of the height 30.
    EXPECT_EQ(r.top(), 15 - h / 2);
    b->_LPRESSED = true;
    const QRect pressed = buttonCaptionRect(*b, font, "Calc");
    // Pressing shifts the caption box by one pixel right and down without changing its size.
    EXPECT_EQ(pressed.topLeft(), r.topLeft() + QPoint(1, 1));
    EXPECT_EQ(pressed.size(), r.size());

    // Several lines on a circle: margins 1 + (W - sqrt(W * W / 2)) / 2.
    auto* round = make<GFORMPUSHBUTTON>({0, 0}, {60, 60}, 2);
    round->SETBUTTONSTYLE(platform::BS_MULTILINE);
    r = buttonCaptionRect(*round, font, "Two words");
    // For W = 60 the margin is 1 + (60 - 42.43) / 2 = 9.79, rounded to 10 on each side, so the box
    // ends at 50.
    EXPECT_EQ(r.left(), 10);
    EXPECT_EQ(r.right() + 1, 50);

    // A tall rounded button (H > D >= W): f = H / (H - D).
    auto* tall = make<GFORMPUSHBUTTON>({0, 0}, {20, 60});
    // The corner of 30 is set directly, so D = 30 lies between W = 20 and H = 60.
    tall->_NCORNER = 30;
    tall->SETBUTTONSTYLE(platform::BS_MULTILINE);
    double dx = 0, dy = 0;
    tall->inscribedInset(dx, dy);
    // dx comes to about 2.2 and dy to about 8.8.
    EXPECT_NEAR(dx, (15 - std::sqrt(112.5)) / 2, 1e-9);
    EXPECT_NEAR(dy, (60 - std::sqrt(1800.0)) / 2, 1e-9);
    // The left edge of 3 matches 1 + dx, about 3.2, rounded.
    EXPECT_EQ(buttonCaptionRect(*tall, font, "A").left(), 3);
}

TEST_F(Button, DisabledCaptionIsGreyAndHasNoShadow) {
    auto* b = make<GTRANSPUSHBUTTON>({0, 0}, {100, 30}, 5);
    b->CAPTION("WWWWWW");
    b->SETSHADOW(true);
    b->TEXTCOLOR(COLOR(255, 0, 0));
    // Collects the colours of the non-transparent pixels in x 10..89 and y 5..24, with alpha
    // forced to full so they compare against QColor::rgb.
    auto colours = [](const QImage& img) {
        std::set<QRgb> seen;
        for (int y = 5; y < 25; ++y)
            for (int x = 10; x < 90; ++x)
                if (qAlpha(img.pixel(x, y)) != 0)
                    seen.insert(img.pixel(x, y) | 0xFF000000u);
        return seen;
    };
    const auto enabled = colours(b->renderFace());
    EXPECT_TRUE(enabled.count(QColor(255, 0, 0).rgb()));  // the caption ...
    EXPECT_TRUE(enabled.count(QColor(0, 255, 255).rgb()));  // ... and its inverted shadow
    // Once disabled, the caption turns grey and loses its shadow.
    b->DISABLE();
    const auto disabled = colours(b->renderFace());
    // The system grey-text colour appears, and neither the red nor its cyan inverse remains.
    EXPECT_TRUE(disabled.count(GETSYSCOLOR(COLOR_GRAYTEXT).toQColor().rgb()));
    EXPECT_FALSE(disabled.count(QColor(255, 0, 0).rgb()));
    EXPECT_FALSE(disabled.count(QColor(0, 255, 255).rgb()));
}
