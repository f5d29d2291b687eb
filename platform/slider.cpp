/*
 * Wraps a QSlider as a horizontal track bar control whose owner hears slides through
 * SlideReceiver. The control keeps the tick list and the Qt widget reads it through a pointer, so
 * a tick change needs only a repaint. Range and thumb changes made by code run with setting_
 * raised, which keeps valueChanged from reporting them as user slides (type 0); a release of the
 * thumb reports type 8.
 */
#include "platform/slider.h"

#include <QPainter>
#include <QPalette>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include "platform/window.h"

namespace {

// A slider that draws single tick marks below its groove.
class TickSlider : public QSlider {
public:
    TickSlider(QWidget* parent, const std::vector<int>* ticks)
        : QSlider(Qt::Horizontal, parent), ticks_(ticks) {}

protected:
    // Draws each tick over the normal slider as a short line in the bottom four pixels, centred
    // under the handle at that value. With a groove at x 0 and 200 wide, a handle 20 wide and
    // range 0 to 100, span is 180, tick 50 maps to 90 and the line lands at x 100.
    void paintEvent(QPaintEvent* e) override {
        QSlider::paintEvent(e);
        if (ticks_->empty())
            return;
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
        const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const int span = groove.width() - handle.width();
        for (int tick : *ticks_) {
            const int x = groove.x() + handle.width() / 2 +
                          QStyle::sliderPositionFromValue(minimum(), maximum(), tick, span, opt.upsideDown);
            p.drawLine(x, height() - 4, x, height() - 1);
        }
    }

private:
    // The owning control's ticks_ vector; the widget only reads it.
    const std::vector<int>* ticks_;
};

QSlider* sliderOf(const CONTROL* c) {
    return static_cast<QSlider*>(c->HANDLE());
}

}  // namespace

HORIZONTALSLIDER::HORIZONTALSLIDER(WINDOW* owner, int id, POINT origin, DIMENSION size, uint32_t style)
    : CONTROL(owner, id, new TickSlider(owner ? owner->canvas() : nullptr, &ticks_), style, origin, size) {
    QSlider* s = sliderOf(this);
    s->setTickPosition(QSlider::NoTicks);
    // Qt emits valueChanged only on a real change of value, also when setRange clamps the value.
    QObject::connect(s, &QSlider::valueChanged, signalContext(), [this] {
        if (!setting_)
            slid(0);
    });
    QObject::connect(s, &QSlider::sliderReleased, signalContext(), [this] { slid(8); });
}

void HORIZONTALSLIDER::slid(int type) {
    // An owner that is not a SlideReceiver gets no slides.
    if (auto* receiver = dynamic_cast<SlideReceiver*>(OWNER())) {
        SLIDEEVENT e{this, type};
        receiver->HORIZONTALSLIDE(e);
    }
}

void HORIZONTALSLIDER::RANGE(int nMin, int nMax) {
    setting_ = true;
    if (QSlider* s = sliderOf(this))
        s->setRange(nMin, nMax);
    setting_ = false;
}

int HORIZONTALSLIDER::RANGEMIN() const {
    return HANDLE() ? sliderOf(this)->minimum() : 0;
}
int HORIZONTALSLIDER::RANGEMAX() const {
    return HANDLE() ? sliderOf(this)->maximum() : 0;
}

void HORIZONTALSLIDER::BLOCKSIZE(int nSize) {
    if (QSlider* s = sliderOf(this))
        s->setPageStep(nSize);
}

int HORIZONTALSLIDER::BLOCKSIZE() const {
    return HANDLE() ? sliderOf(this)->pageStep() : 0;
}

int HORIZONTALSLIDER::THUMBPOSITION() const {
    return HANDLE() ? sliderOf(this)->value() : 0;
}

void HORIZONTALSLIDER::THUMBPOSITION(int nPosition) {
    setting_ = true;
    if (QSlider* s = sliderOf(this))
        s->setValue(nPosition);
    setting_ = false;
}

void HORIZONTALSLIDER::CLEARTICKS() {
    ticks_.clear();
    if (HANDLE())
        HANDLE()->update();
}

void HORIZONTALSLIDER::SETTICK(int nPosition) {
    ticks_.push_back(nPosition);
    if (HANDLE())
        HANDLE()->update();
}

// setting_ stays down here, so a real change reports type 0 through valueChanged before this type
// 8; moving to the present position reports only type 8.
void HORIZONTALSLIDER::userSlide(int nPosition) {
    if (QSlider* s = sliderOf(this)) {
        s->setValue(nPosition);
        slid(8);
    }
}
