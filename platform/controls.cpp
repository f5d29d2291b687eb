/*
 * Wraps toolkit widgets in CONTROL objects with a message-style interface. Each control stores its
 * own address in a widget property so fromHandle can find it from any widget. A ControlContext
 * child object filters the widget's events for focus notices and for the input hook. Y is counted
 * up from the bottom of the parent, and check states change through BM_SETCHECK messages
 * dispatched to the control. List items keep a parallel vector of values. Shared state lives in
 * function-local statics: the input hook, the control extensions and one style that narrows check
 * box spacing.
 */
#include "platform/controls.h"

#include <QPalette>
#include <QProxyStyle>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QValidator>
#include <QVariant>
#include <algorithm>

#include "platform/ansi.h"
#include "platform/keys.h"

namespace {

// The property under which a widget holds its CONTROL's address; detach clears it, after which
// fromHandle answers null for that widget.
const char* const kControlProperty = "pvxControl";

// A function-local static shared by every ControlContext; an empty hook turns the take-over of
// input events off.
platform::ControlInputHook& inputHook() {
    static platform::ControlInputHook hook;
    return hook;
}

// Receives the widget's signals and watched events on behalf of a control;
// deleting it cuts them all.
class ControlContext : public QObject {
public:
    explicit ControlContext(QObject* parent, std::function<void(bool)> focus)
        : QObject(parent), focus_(std::move(focus)) {}

    // Focus changes go to focus_ and pass on. Key presses, key releases and mouse button releases
    // are taken over only when a hook is set and this filter is not already re-sending one, which
    // keeps the re-sent event from looping back here.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (focus_ && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
            focus_(e->type() == QEvent::FocusIn);
        const QEvent::Type t = e->type();
        if ((t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::MouseButtonRelease) && inputHook() &&
            !inDelivery_)
            return deliverThenForward(watched, e);
        return false;
    }

private:
    // The control handles the event first (sent again, this time past the
    // filter), then the hook sees it.
    bool deliverThenForward(QObject* watched, QEvent* e) {
        platform::ControlInput input;
        // Mouse releases fill the button and screen position; keys fill the virtual key code and
        // the character the platform helpers derive from the key event.
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(e);
            input.kind = platform::ControlInput::mouseButtonUp;
            input.leftButton = me->button() == Qt::LeftButton;
            const QPoint g = me->globalPosition().toPoint();
            input.screenPosition = {g.x(), g.y()};
        } else {
            auto* ke = static_cast<QKeyEvent*>(e);
            input.kind = e->type() == QEvent::KeyPress ? platform::ControlInput::keyDown : platform::ControlInput::keyUp;
            input.keyCode = platform::virtualKeyCode(*ke);
            input.character = platform::ansiCharacter(*ke);
        }
        // This filter is a child of the widget: if handling deletes the widget, guard turns null
        // and no member may be touched.
        QPointer<QObject> guard(this);
        QPointer<QObject> target(watched);
        inDelivery_ = true;
        // The same event object goes to the widget while inDelivery_ lets it past this filter, so
        // the widget's handling, parents included, runs before the hook.
        QCoreApplication::sendEvent(watched, e);
        // Handled, parents included: the outer delivery must not pass it on
        // to the parents a second time.
        e->accept();
        if (!guard)
            return true;  // the control went while handling the event
        inDelivery_ = false;
        auto* widget = qobject_cast<QWidget*>(target.data());
        // Looked up again after delivery, since the handler may have detached the control.
        CONTROL* control = widget ? CONTROL::fromHandle(widget) : nullptr;
        if (control) {
            // A copy: the hook may replace itself.
            platform::ControlInputHook hook = inputHook();
            if (hook)
                hook(*control, input);
        }
        return true;
    }

    // Empty unless watchFocus made this context; it replaces the whole context to set it.
    std::function<void(bool)> focus_;
    // True while this filter re-sends an event, so the re-sent copy passes straight to the widget.
    bool inDelivery_ = false;
};

// Check boxes and radio buttons take a click's new state through the
// control's BM_SETCHECK, as the user's click sets it there too.
// The system's check boxes and radio buttons leave about 3 pixels between
// the box and the caption; the toolkit's styles leave twice that, which the
// narrow boxes of the dialog layouts cannot spare.
class ButtonMetrics : public QProxyStyle {
public:
    // Takes the smaller of 3 and the base style's spacing, so a style that is already narrower
    // keeps its own; every other metric is the base style's.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_CheckBoxLabelSpacing || metric == PM_RadioButtonLabelSpacing)
            return std::min(3, QProxyStyle::pixelMetric(metric, option, widget));
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// One style for all check boxes and radio buttons, owned by the application object. If the
// application deletes it, the QPointer turns null and the next call makes a new one. Before an
// application exists it answers null, and buttons keep their default style.
QStyle* buttonMetrics() {
    static QPointer<QStyle> style;
    if (!style && QCoreApplication::instance()) {
        style = new ButtonMetrics;
        style->setParent(QCoreApplication::instance());
    }
    return style.data();
}

template <class Button>
class CheckingButton : public Button {
public:
    explicit CheckingButton(QWidget* parent) : Button(parent) {
        if (QStyle* style = buttonMetrics())
            this->setStyle(style);
    }

protected:
    // Only widgets that carry a CONTROL take the message path, with the opposite of the current
    // state; a bare or detached widget toggles the toolkit's way.
    void nextCheckState() override {
        if (CONTROL::fromHandle(this))
            platform::sendMessage(this, platform::BM_SETCHECK,
                                  this->isChecked() ? platform::BST_UNCHECKED : platform::BST_CHECKED, 0);
        else
            Button::nextCheckState();
    }
};

// Shared by all controls; setControlExtensions replaces it as a whole, and an unset member is
// skipped where it would be called.
platform::ControlExtensions& extensions() {
    static platform::ControlExtensions e;
    return e;
}

// Puts CR before each LF: "a\nb" becomes "a\r\nb". The reserve allows one extra byte per 16
// characters; more breaks only cost a reallocation.
std::string lfToCrLf(const std::string& s) {
    std::string r;
    r.reserve(s.size() + s.size() / 16);
    for (char c : s) {
        if (c == '\n')
            r.push_back('\r');
        r.push_back(c);
    }
    return r;
}

// Drops each CR that directly precedes an LF, while a lone CR stays: "a\r\nb\rc" becomes
// "a\nb\rc".
std::string crLfToLf(const std::string& s) {
    std::string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
            continue;
        r.push_back(s[i]);
    }
    return r;
}

}  // namespace

namespace platform {
void setControlExtensions(ControlExtensions e) { extensions() = std::move(e); }
const ControlExtensions& controlExtensions() { return extensions(); }
}  // namespace platform

// ---------------------------------------------------------------- CONTROL

CONTROL::CONTROL(WINDOW* owner, int id, QWidget* widget, uint32_t style, POINT origin, DIMENSION size)
    : owner_(owner), widget_(widget), id_(id), style_(style) {
    using namespace platform;
    // Reparents the widget onto the owner's canvas when it sits elsewhere, so geometry, and the
    // bottom-up Y of ORIGIN, is measured against the canvas.
    if (owner_ && owner_->canvas() && widget->parentWidget() != owner_->canvas())
        widget->setParent(owner_->canvas());
    // The link fromHandle reads back; it lasts until detach clears it.
    widget->setProperty(kControlProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
    // The first context has no focus callback; watchFocus swaps in one that has.
    context_ = new ControlContext(widget, nullptr);
    widget->installEventFilter(context_.data());
    if (style & WS_DISABLED)
        widget->setEnabled(false);
    {
        // A disabled caption in a dark grey that still reads on the colours
        // and gradients that windows paint under their controls (the
        // style's own light grey nearly vanishes there).
        QPalette pal = widget->palette();
        const QColor grey(80, 80, 80);
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            pal.setColor(QPalette::Disabled, role, grey);
        widget->setPalette(pal);
    }
    // Widgets that take no focus keep that; the others take Tab focus only with WS_TABSTOP, else
    // only focus by click.
    if (widget->focusPolicy() != Qt::NoFocus)
        widget->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // Size goes before origin because ORIGIN converts bottom-up Y with the widget's current
    // height; a zero size and an origin of (0,0) leave the widget as it is.
    if (size.WIDTH > 0 || size.HEIGHT > 0)
        SIZE(size);
    if (origin.X != 0 || origin.Y != 0)
        ORIGIN(origin);
    // Without WS_VISIBLE the control stays hidden until SHOW.
    widget->setVisible((style & WS_VISIBLE) != 0);
    if (owner_) {
        owner_->registerChild(this);
        if (!qobject_cast<QRadioButton*>(widget))
            owner_->noteGroupStyle(style);
    }
}

// The owner forgets the control first, so it no longer reaches it while it is torn down.
CONTROL::~CONTROL() {
    if (owner_)
        owner_->unregisterChild(this);
    // Cuts the property, signals and filter, so the widget, which lives on until deleteLater runs,
    // cannot call back into this destroyed object.
    detach();
    if (widget_) {
        // The widget may be inside one of its own handlers: it goes later,
        // and with its window at the latest.
        widget_->hide();
        widget_->deleteLater();
    }
}

// With the property cleared, fromHandle answers null for the widget. disconnect() drops every
// connection from the widget's signals, whatever their receiver, and deleting the context removes
// its event filter.
void CONTROL::detach() {
    if (widget_) {
        widget_->setProperty(kControlProperty, QVariant());
        widget_->disconnect();
    }
    delete context_.data();
}

// Answers null for a null widget, for widgets never given to a CONTROL and for detached ones; the
// address it casts back is only valid because the destructor clears the property through detach.
CONTROL* CONTROL::fromHandle(const QWidget* widget) {
    if (!widget)
        return nullptr;
    const QVariant v = widget->property(kControlProperty);
    return v.isValid() ? reinterpret_cast<CONTROL*>(v.value<quintptr>()) : nullptr;
}

// Does nothing without widget or context. Otherwise it deletes the old context, whose filter goes
// with it, then makes and installs one whose focus callback calls notifyFocus.
void CONTROL::watchFocus() {
    if (!widget_ || !context_)
        return;
    delete context_.data();
    context_ = new ControlContext(widget_.data(), [this](bool gained) { notifyFocus(gained); });
    widget_->installEventFilter(context_.data());
}

QButtonGroup* CONTROL::radioGroup(uint32_t style) { return owner_ ? owner_->radioGroupFor(style) : nullptr; }

// The hyperlabel's caption replaces the current one only when it is non-empty; the tooltip is
// refreshed with the current setting, so a new description shows at once.
void CONTROL::SETHYPERLABEL(const HYPERLABEL& label) {
    label_ = label;
    hasLabel_ = true;
    if (!label.CAPTION.empty())
        CAPTION(label.CAPTION);
    USEHLFORTOOLTIP(toolTip_);
}

// toolTip_ keeps the setting even without a widget, so SETHYPERLABEL can apply it again with a
// later description.
void CONTROL::USEHLFORTOOLTIP(bool on) {
    toolTip_ = on;
    if (widget_)
        widget_->setToolTip(on ? platform::toQString(label_.DESCRIPTION) : QString());
}

// Answers the stored caption, not the widget's text, so a picture button still answers its caption
// although it shows none.
std::string CONTROL::CAPTION() const { return caption_; }

// The caption is stored even when detached; applyCaption, which each control kind overrides, puts
// it on the widget.
void CONTROL::CAPTION(const std::string& caption) {
    caption_ = caption;
    if (widget_)
        applyCaption(platform::toQString(caption));
}

void CONTROL::SETFONT(const FONT& font) {
    // The font is stored even without a widget.
    font_ = font;
    if (widget_)
        widget_->setFont(font.toQFont());
}

void CONTROL::BACKGROUND(const BRUSH& brush) {
    if (!widget_)
        return;
    // A hollow brush only stops the fill; colours set earlier stay in the palette.
    if (brush.ISHOLLOW()) {
        widget_->setAutoFillBackground(false);
        return;
    }
    // Edits and lists paint their face in the Base colour, everything else
    // in the Window colour: the brush colours both, as the control colour
    // messages do on Windows.
    QPalette pal = widget_->palette();
    // setColor without a colour group sets the colour for every group, the disabled one included.
    pal.setColor(QPalette::Window, brush.color().toQColor());
    pal.setColor(QPalette::Base, brush.color().toQColor());
    widget_->setPalette(pal);
    widget_->setAutoFillBackground(true);
}

namespace {
// The height Y is counted up from, or 0 when the widget has no parent.
int parentHeight(const QWidget* w) { return w->parentWidget() ? w->parentWidget()->height() : 0; }
}  // namespace

// Turns top-down geometry into the lower-left corner counted from the bottom: in a 300-high
// parent, a widget at y 50 and height 20 gives Y = 300 − 70 = 230.
POINT CONTROL::ORIGIN() const {
    if (!widget_)
        return {};
    const QRect g = widget_->geometry();
    return {g.x(), parentHeight(widget_) - (g.y() + g.height())};
}

// The getter's inverse: Y 230 with height 20 in a 300-high parent puts the top at 300 − 230 − 20 =
// 50. A later height change then keeps the top edge, not the bottom, in place.
void CONTROL::ORIGIN(POINT origin) {
    if (widget_)
        widget_->move(origin.X, parentHeight(widget_) - origin.Y - widget_->height());
}

DIMENSION CONTROL::SIZE() const {
    if (!widget_)
        return {};
    return {widget_->width(), widget_->height()};
}

// Negative sizes become 0.
void CONTROL::SIZE(DIMENSION size) {
    if (widget_)
        widget_->resize(std::max(0, size.WIDTH), std::max(0, size.HEIGHT));
}

// The top-down counterpart of ORIGIN and SIZE, for code that lays out in the toolkit's
// coordinates; negative sizes become 0.
void CONTROL::setBoundsFromTop(int x, int yFromTop, int width, int height) {
    if (widget_)
        widget_->setGeometry(x, yFromTop, std::max(0, width), std::max(0, height));
}

BOUNDINGBOX CONTROL::boundsFromTop() const {
    if (!widget_)
        return {};
    const QRect g = widget_->geometry();
    return BOUNDINGBOX(g.x(), g.y(), g.width(), g.height());
}

void CONTROL::SHOW() {
    if (widget_)
        widget_->show();
}

void CONTROL::HIDE() {
    if (widget_)
        widget_->hide();
}

// isHidden rather than isVisible: a control shown inside a hidden window still counts as visible.
bool CONTROL::ISVISIBLE() const { return widget_ && !widget_->isHidden(); }

// The extension hears the change even when there is no widget; DISABLE does the same with false.
void CONTROL::ENABLE() {
    if (widget_)
        widget_->setEnabled(true);
    if (extensions().enableChanged)
        extensions().enableChanged(*this, true);
}

void CONTROL::DISABLE() {
    if (widget_)
        widget_->setEnabled(false);
    if (extensions().enableChanged)
        extensions().enableChanged(*this, false);
}

void CONTROL::REPAINT() { platform::redrawWindow(widget_.data()); }

// The base answers 0 for every message; button kinds act on BM_SETCHECK first and then return
// through it.
intptr_t CONTROL::DISPATCH(platform::EVENT&) { return 0; }

bool CONTROL::ISENABLED() const { return widget_ && widget_->isEnabled(); }

void CONTROL::SETFOCUS() {
    if (widget_)
        widget_->setFocus(Qt::OtherFocusReason);
}

// isPushButton tells the owner whether a push button or a check or radio button was clicked.
void CONTROL::clicked(bool isPushButton) {
    if (owner_)
        owner_->controlClicked(this, isPushButton);
}

// Each notify method does nothing once the owner is destroyed, so signals arriving during its
// destruction reach no handler; the event carries this control and its NAME.
void CONTROL::notifySelect() {
    if (owner_ && !owner_->isDestroyed()) {
        CONTROLEVENT ev{this, NAME(), false};
        owner_->LISTBOXSELECT(ev);
    }
}

void CONTROL::notifyDoubleClick() {
    if (owner_ && !owner_->isDestroyed()) {
        CONTROLEVENT ev{this, NAME(), false};
        owner_->LISTBOXDOUBLECLICK(ev);
    }
}

void CONTROL::notifyEditChange() {
    if (owner_ && !owner_->isDestroyed()) {
        CONTROLEVENT ev{this, NAME(), false};
        owner_->EDITCHANGE(ev);
    }
}

// gained travels in the event's third field, which the other notices leave false.
void CONTROL::notifyFocus(bool gained) {
    if (owner_ && !owner_->isDestroyed()) {
        CONTROLEVENT ev{this, NAME(), gained};
        owner_->EDITFOCUSCHANGE(ev);
    }
}

namespace platform {

void setControlInputHook(ControlInputHook hook) { inputHook() = std::move(hook); }

// Climbs from the widget under the point through its parents to the first that carries a CONTROL,
// stopping at the window's edge; a point over no control answers null.
CONTROL* controlAtScreenPoint(POINT screenPosition) {
    QWidget* w = QApplication::widgetAt(QPoint(screenPosition.X, screenPosition.Y));
    for (; w; w = w->parentWidget()) {
        if (CONTROL* c = CONTROL::fromHandle(w))
            return c;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

}  // namespace platform

// ---------------------------------------------------------------- buttons

PUSHBUTTON::PUSHBUTTON(WINDOW* owner, int id, POINT origin, DIMENSION size, const std::string& text, uint32_t style)
    : PUSHBUTTON(owner, id, new QPushButton(owner ? owner->canvas() : nullptr), origin, size, text, style) {}

PUSHBUTTON::PUSHBUTTON(WINDOW* owner, int id, QPushButton* widget, POINT origin, DIMENSION size,
                       const std::string& text, uint32_t style)
    : CONTROL(owner, id, widget, style, origin, size) {
    // Auto-default is off, so focus alone never makes a button default; only a style whose low
    // four bits equal BS_DEFPUSHBUTTON does.
    auto* b = static_cast<QPushButton*>(HANDLE());
    b->setAutoDefault(false);
    b->setDefault((style & 0xF) == platform::BS_DEFPUSHBUTTON);
    // The widget's disconnect() in detach drops this connection, so a detached button no longer
    // reaches its owner.
    QObject::connect(b, &QPushButton::clicked, signalContext(), [this] { clicked(true); });
    CAPTION(text);
}

void PUSHBUTTON::applyCaption(const QString& caption) {
    // A picture button (BS_ICON 0x40, BS_BITMAP 0x80) shows its picture only;
    // its caption stays the hyperlabel's.
    constexpr uint32_t kPictureStyles = 0x40u | 0x80u;
    static_cast<QPushButton*>(HANDLE())->setText((STYLE() & kPictureStyles) ? QString() : caption);
}

// The icon size follows the picture's own size, so the picture is not scaled down to a default
// icon size; the ICON overload does the same.
void PUSHBUTTON::SETIMAGE(const BITMAP& bitmap) {
    if (auto* b = static_cast<QPushButton*>(HANDLE())) {
        b->setIcon(QIcon(bitmap.pixmap()));
        b->setIconSize(bitmap.pixmap().size());
    }
}

void PUSHBUTTON::SETIMAGE(const ICON& icon) {
    if (auto* b = static_cast<QPushButton*>(HANDLE())) {
        b->setIcon(QIcon(icon.pixmap()));
        b->setIconSize(icon.pixmap().size());
    }
}

// click() emits clicked as a user's click would, so the owner hears it.
void PUSHBUTTON::click() {
    if (auto* b = static_cast<QPushButton*>(HANDLE()))
        b->click();
}

CHECKBOX::CHECKBOX(WINDOW* owner, int id, POINT origin, DIMENSION size, const std::string& text, uint32_t style)
    : CONTROL(owner, id, new CheckingButton<QCheckBox>(owner ? owner->canvas() : nullptr), style, origin, size) {
    // A CheckingButton, so a user's click goes through BM_SETCHECK before clicked tells the owner
    // with isPushButton false.
    auto* b = static_cast<QCheckBox*>(HANDLE());
    QObject::connect(b, &QCheckBox::clicked, signalContext(), [this] { clicked(false); });
    CAPTION(text);
}

void CHECKBOX::applyCaption(const QString& caption) { static_cast<QCheckBox*>(HANDLE())->setText(caption); }

// False when detached.
bool CHECKBOX::CHECKED() const {
    auto* b = static_cast<QCheckBox*>(HANDLE());
    return b && b->isChecked();
}

// Through the message rather than setChecked, so buttonDispatch sees program changes as it sees
// clicks.
void CHECKBOX::CHECKED(bool on) {
    platform::sendMessage(HANDLE(), platform::BM_SETCHECK, on ? platform::BST_CHECKED : platform::BST_UNCHECKED, 0);
}

// The extension sees the message before the state changes; any WPARAM other than BST_UNCHECKED
// checks the box.
intptr_t CHECKBOX::DISPATCH(platform::EVENT& event) {
    if (extensions().buttonDispatch)
        extensions().buttonDispatch(*this, event);
    if (event.MESSAGE == platform::BM_SETCHECK) {
        if (auto* b = static_cast<QCheckBox*>(HANDLE()))
            b->setChecked(event.WPARAM != platform::BST_UNCHECKED);
    }
    return CONTROL::DISPATCH(event);
}

// click() runs nextCheckState, hence BM_SETCHECK, then emits clicked, like a user's click.
void CHECKBOX::click() {
    if (auto* b = static_cast<QCheckBox*>(HANDLE()))
        b->click();
}

RADIOBUTTON::RADIOBUTTON(WINDOW* owner, int id, POINT origin, DIMENSION size, const std::string& text, uint32_t style)
    : CONTROL(owner, id, new CheckingButton<QRadioButton>(owner ? owner->canvas() : nullptr), style, origin, size) {
    auto* b = static_cast<QRadioButton*>(HANDLE());
    // Auto-exclusivity is off, since buttons that share the canvas would otherwise all exclude
    // each other; exclusivity comes only from the group radioGroup picks for the style.
    b->setAutoExclusive(false);
    if (QButtonGroup* group = radioGroup(style))
        group->addButton(b);
    QObject::connect(b, &QRadioButton::clicked, signalContext(), [this] { clicked(false); });
    CAPTION(text);
}

void RADIOBUTTON::applyCaption(const QString& caption) { static_cast<QRadioButton*>(HANDLE())->setText(caption); }

bool RADIOBUTTON::PRESSED() const {
    auto* b = static_cast<QRadioButton*>(HANDLE());
    return b && b->isChecked();
}

// The same message path as CHECKED, so buttonDispatch sees the change.
void RADIOBUTTON::PRESSED(bool on) {
    platform::sendMessage(HANDLE(), platform::BM_SETCHECK, on ? platform::BST_CHECKED : platform::BST_UNCHECKED, 0);
}

intptr_t RADIOBUTTON::DISPATCH(platform::EVENT& event) {
    if (extensions().buttonDispatch)
        extensions().buttonDispatch(*this, event);
    if (event.MESSAGE == platform::BM_SETCHECK) {
        if (auto* b = static_cast<QRadioButton*>(HANDLE())) {
            const bool on = event.WPARAM != platform::BST_UNCHECKED;
            if (!on && b->group() && b->group()->exclusive() && b->isChecked()) {
                // An exclusive group keeps one button checked; let this one go.
                QButtonGroup* g = b->group();
                // Exclusivity is lifted only around the uncheck, so the group may be left with no
                // button checked.
                g->setExclusive(false);
                b->setChecked(false);
                g->setExclusive(true);
            } else {
                // Checking a button in an exclusive group unchecks its other members through the
                // group.
                b->setChecked(on);
            }
        }
    }
    return CONTROL::DISPATCH(event);
}

void RADIOBUTTON::click() {
    if (auto* b = static_cast<QRadioButton*>(HANDLE()))
        b->click();
}

// ---------------------------------------------------------------- texts

namespace {
// A static control (text, icon, picture) without SS_NOTIFY takes no mouse
// input: a click on it reaches whatever lies beneath, as the system's
// statics answer "transparent" to the hit test.
constexpr uint32_t kStaticNotify = 0x100;
void letClicksThrough(QWidget* w, uint32_t style) {
    if (w && !(style & kStaticNotify))
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Horizontal alignment comes from the low five bits of the style, vertical from SS_CENTERIMAGE.
// Word wrap is off for SS_LEFTNOWORDWRAP, for SS_CENTERIMAGE and with DT_NOCLIP in the draw style.
// SS_RIGHT with SS_CENTERIMAGE gives right-aligned, vertically centred, unwrapped text.
void applyStaticStyle(QLabel* l, uint32_t style, uint32_t drawStyle) {
    const uint32_t kind = style & 0x1F;
    Qt::Alignment a = (style & platform::SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
    if (kind == platform::SS_CENTER)
        a |= Qt::AlignHCenter;
    else if (kind == platform::SS_RIGHT)
        a |= Qt::AlignRight;
    else
        a |= Qt::AlignLeft;
    l->setAlignment(a);
    l->setWordWrap(kind != platform::SS_LEFTNOWORDWRAP && !(style & platform::SS_CENTERIMAGE) &&
                   !(drawStyle & platform::DT_NOCLIP));
}
}  // namespace

FIXEDTEXT::FIXEDTEXT(WINDOW* owner, int id, POINT origin, DIMENSION size, const std::string& text, uint32_t style)
    : CONTROL(owner, id, new QLabel(owner ? owner->canvas() : nullptr), style, origin, size) {
    auto* l = static_cast<QLabel*>(HANDLE());
    // Plain text, so a caption with angle brackets is never read as markup.
    l->setTextFormat(Qt::PlainText);
    applyStaticStyle(l, style, drawStyle_);
    letClicksThrough(l, style);
    CAPTION(text);
}

void FIXEDTEXT::applyCaption(const QString& caption) { static_cast<QLabel*>(HANDLE())->setText(caption); }

// Sets or clears the given flags, then applies alignment and wrapping again from the style and the
// new flags.
void FIXEDTEXT::SETDRAWSTYLE(uint32_t flags, bool on) {
    drawStyle_ = on ? (drawStyle_ | flags) : (drawStyle_ & ~flags);
    if (auto* l = static_cast<QLabel*>(HANDLE()))
        applyStaticStyle(l, STYLE(), drawStyle_);
}

// Red comes from the low byte, green from the next and blue from the third: 0x0000FF gives pure
// red. Without a group the colour covers the disabled group too.
void FIXEDTEXT::setTextColour(uint32_t colorref) {
    auto* l = static_cast<QLabel*>(HANDLE());
    if (!l)
        return;
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText,
                     QColor(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF));
    l->setPalette(palette);
}

GROUPBOX::GROUPBOX(WINDOW* owner, int id, POINT origin, DIMENSION size, const std::string& text, uint32_t style)
    : CONTROL(owner, id, new QGroupBox(owner ? owner->canvas() : nullptr), style, origin, size) {
    // A frame takes no focus, so Tab passes over it.
    HANDLE()->setFocusPolicy(Qt::NoFocus);
    // A frame lies over the controls it surrounds (it is made after them):
    // the mouse reaches them through it, as through the system's group box.
    HANDLE()->setAttribute(Qt::WA_TransparentForMouseEvents);
    CAPTION(text);
}

void GROUPBOX::applyCaption(const QString& caption) { static_cast<QGroupBox*>(HANDLE())->setTitle(caption); }

// ---------------------------------------------------------------- edits

namespace {
// Only the low two bits choose; text stays vertically centred, and any other value aligns left.
Qt::Alignment editAlignment(uint32_t style) {
    switch (style & 0x3) {
    case platform::ES_CENTER: return Qt::AlignHCenter | Qt::AlignVCenter;
    case platform::ES_RIGHT: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
}  // namespace

namespace {

// The input rules of a one-line edit: upper case and digits only (style),
// text limit, overwrite mode and focus selection (SINGLELINEEDIT settings).
// As the edit's validator it sees every change of the text; as its event
// filter the typed keys and the focus.
class EditRules : public QValidator {
public:
    explicit EditRules(QLineEdit* edit) : QValidator(edit), edit_(edit) {}

    // An edit whose control is no SINGLELINEEDIT accepts everything. Upper case is forced by
    // changing the input in place. A non-digit or a text beyond TEXTLIMIT rejects the whole
    // change, so typing into a full edit limited to 8 characters does nothing.
    State validate(QString& input, int&) const override {
        const SINGLELINEEDIT* c = control();
        if (!c)
            return Acceptable;
        if (c->STYLE() & platform::ES_UPPERCASE)
            for (QChar& ch : input)
                ch = ch.toUpper();
        if (c->STYLE() & platform::ES_NUMBER)
            for (const QChar ch : input)
                if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
                    return Invalid;
        // A limit of 0 means none.
        if (c->TEXTLIMIT() > 0 && input.size() > c->TEXTLIMIT())
            return Invalid;
        return Acceptable;
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        const SINGLELINEEDIT* c = control();
        if (!c || watched != edit_)
            return false;
        // Runs before the key reaches the edit, so the key then replaces the selected character.
        if (e->type() == QEvent::KeyPress && c->OVERWRITE() == platform::OVERWRITE_ALWAYS)
            prepareOverwrite(*c, *static_cast<QKeyEvent*>(e));
        else if (e->type() == QEvent::FocusIn && c->FOCUSSELECT() == platform::FSEL_ALL) {
            const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            // Selects all for focus by Tab or by program; a click keeps the caret where the user
            // clicked, and returning to the window or leaving a pop-up keeps the earlier
            // selection.
            if (r != Qt::MouseFocusReason && r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason)
                edit_->selectAll();
        }
        // Always passes the event on; the filter only prepares the edit.
        return false;
    }

private:
    // Looked up from the widget each time, so the rules follow the control's current settings and
    // fall silent once it is detached.
    const SINGLELINEEDIT* control() const {
        return edit_ ? dynamic_cast<const SINGLELINEEDIT*>(CONTROL::fromHandle(edit_)) : nullptr;
    }

    // A printable key without a selection: the character it replaces is
    // selected, so that typing puts the new one in its place.
    void prepareOverwrite(const SINGLELINEEDIT& c, const QKeyEvent& key) {
        const QString t = key.text();
        // Read-only edits, an existing selection, non-printable keys and shortcuts with Ctrl, Alt
        // or Meta type as usual.
        if (edit_->isReadOnly() || edit_->hasSelectedText() || t.isEmpty() || !t.at(0).isPrint() ||
            (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return;
        const int pos = edit_->cursorPosition();
        const int len = static_cast<int>(edit_->text().size());
        // Inside the text the character at the caret is selected. At the end of a full limited
        // edit the last one is, so with limit 5 and "abcde" a key typed at the end replaces "e";
        // at the end of an edit that is not full the key appends.
        if (pos < len)
            edit_->setSelection(pos, 1);
        else if (len > 0 && c.TEXTLIMIT() > 0 && len >= c.TEXTLIMIT())
            edit_->setSelection(len - 1, 1);
    }

    QLineEdit* edit_;
};

// Made at most once per edit and found again as a direct child. The edit owns the object, which
// serves as both its validator and its event filter.
EditRules* editRules(QWidget* widget) {
    auto* e = qobject_cast<QLineEdit*>(widget);
    if (!e)
        return nullptr;
    if (auto* rules = e->findChild<EditRules*>(QString(), Qt::FindDirectChildrenOnly))
        return rules;
    auto* rules = new EditRules(e);
    e->setValidator(rules);
    e->installEventFilter(rules);
    return rules;
}

}  // namespace

SINGLELINEEDIT::SINGLELINEEDIT(WINDOW* owner, int id, POINT origin, DIMENSION size, const std::string& text,
                               uint32_t style)
    : CONTROL(owner, id, new QLineEdit(owner ? owner->canvas() : nullptr), style, origin, size) {
    auto* e = static_cast<QLineEdit*>(HANDLE());
    e->setAlignment(editAlignment(style));
    e->setReadOnly((style & platform::ES_READONLY) != 0);
    e->setFrame((style & platform::WS_BORDER) != 0);
    // Characters are masked; TEXTVALUE still answers the real text.
    if (style & platform::ES_PASSWORD)
        e->setEchoMode(QLineEdit::Password);
    // Rules are made only when the style needs them; TEXTLIMIT, OVERWRITE and FOCUSSELECT add them
    // when they are set later.
    if (style & (platform::ES_UPPERCASE | platform::ES_NUMBER))
        editRules(e);
    // Set before the change signal is connected, so the initial text raises no EDITCHANGE.
    e->setText(platform::toQString(text));
    watchFocus();
    QObject::connect(e, &QLineEdit::textChanged, signalContext(), [this] { notifyEditChange(); });
}

void SINGLELINEEDIT::TEXTLIMIT(int characters) {
    // Negative limits become 0, which means no limit.
    textLimit_ = std::max(0, characters);
    editRules(HANDLE());
}

void SINGLELINEEDIT::OVERWRITE(int mode) {
    overwrite_ = mode;
    editRules(HANDLE());
}

void SINGLELINEEDIT::FOCUSSELECT(int mode) {
    focusSelect_ = mode;
    editRules(HANDLE());
}

void SINGLELINEEDIT::SETALIGNMENT(uint32_t esAlignment) {
    if (auto* e = static_cast<QLineEdit*>(HANDLE()))
        e->setAlignment(editAlignment(esAlignment));
}

std::string SINGLELINEEDIT::TEXTVALUE() const {
    auto* e = static_cast<QLineEdit*>(HANDLE());
    return e ? platform::fromQString(e->text()) : std::string();
}

void SINGLELINEEDIT::TEXTVALUE(const std::string& text) {
    if (auto* e = static_cast<QLineEdit*>(HANDLE()))
        e->setText(platform::toQString(text));
}

bool SINGLELINEEDIT::READONLY() const {
    auto* e = static_cast<QLineEdit*>(HANDLE());
    return e && e->isReadOnly();
}

void SINGLELINEEDIT::READONLY(bool on) {
    if (auto* e = static_cast<QLineEdit*>(HANDLE()))
        e->setReadOnly(on);
}

MULTILINEEDIT::MULTILINEEDIT(WINDOW* owner, int id, POINT origin, DIMENSION size, const std::string& text,
                             uint32_t style)
    : CONTROL(owner, id, new QPlainTextEdit(owner ? owner->canvas() : nullptr), style, origin, size) {
    auto* e = static_cast<QPlainTextEdit*>(HANDLE());
    e->setReadOnly((style & platform::ES_READONLY) != 0);
    e->setVerticalScrollBarPolicy((style & platform::WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    e->setHorizontalScrollBarPolicy((style & platform::WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Lines do not wrap when horizontal scrolling is allowed or asked for; otherwise they wrap at
    // the widget's width.
    e->setLineWrapMode((style & (platform::WS_HSCROLL | platform::ES_AUTOHSCROLL)) ? QPlainTextEdit::NoWrap
                                                                                  : QPlainTextEdit::WidgetWidth);
    // Kept with bare LF line ends; TEXTVALUE puts CR LF back, so "a\r\nb" goes in and comes out
    // the same.
    e->setPlainText(platform::toQString(crLfToLf(text)));
    watchFocus();
    QObject::connect(e, &QPlainTextEdit::textChanged, signalContext(), [this] { notifyEditChange(); });
}

std::string MULTILINEEDIT::TEXTVALUE() const {
    auto* e = static_cast<QPlainTextEdit*>(HANDLE());
    // An empty text when detached.
    return e ? lfToCrLf(platform::fromQString(e->toPlainText())) : std::string();
}

void MULTILINEEDIT::TEXTVALUE(const std::string& text) {
    if (auto* e = static_cast<QPlainTextEdit*>(HANDLE()))
        e->setPlainText(platform::toQString(crLfToLf(text)));
}

bool MULTILINEEDIT::READONLY() const {
    auto* e = static_cast<QPlainTextEdit*>(HANDLE());
    return e && e->isReadOnly();
}

void MULTILINEEDIT::READONLY(bool on) {
    if (auto* e = static_cast<QPlainTextEdit*>(HANDLE()))
        e->setReadOnly(on);
}

void MULTILINEEDIT::scrollToLastLine() {
    auto* e = static_cast<QPlainTextEdit*>(HANDLE());
    if (!e)
        return;
    // The end of a long last line would scroll the view sideways and hide
    // the start of every line.
    e->moveCursor(QTextCursor::End);
    e->moveCursor(QTextCursor::StartOfBlock);
    e->ensureCursorVisible();
    // After ensureCursorVisible the vertical bar goes fully down and the horizontal one back to
    // where lines start.
    if (QScrollBar* bar = e->verticalScrollBar())
        bar->setValue(bar->maximum());
    if (QScrollBar* bar = e->horizontalScrollBar())
        bar->setValue(bar->minimum());
}

// ---------------------------------------------------------------- lists

LISTBOX::LISTBOX(WINDOW* owner, int id, POINT origin, DIMENSION size, uint32_t style)
    : LISTBOX(owner, id, new QListWidget(owner ? owner->canvas() : nullptr), style, origin, size) {
    auto* l = static_cast<QListWidget*>(HANDLE());
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    // LBS_DISABLENOSCROLL wins over WS_VSCROLL and keeps the bar always shown.
    l->setVerticalScrollBarPolicy((style & platform::LBS_DISABLENOSCROLL) ? Qt::ScrollBarAlwaysOn
                                  : (style & platform::WS_VSCROLL)       ? Qt::ScrollBarAsNeeded
                                                                         : Qt::ScrollBarAlwaysOff);
    if (!(style & platform::WS_BORDER))
        l->setFrameShape(QFrame::NoFrame);
    // Every selection change whose signals are not blocked, whether from the user or from code,
    // notifies the owner.
    QObject::connect(l, &QListWidget::itemSelectionChanged, signalContext(), [this] { notifySelect(); });
    QObject::connect(l, &QListWidget::itemDoubleClicked, signalContext(), [this] { notifyDoubleClick(); });
}

// Shared with COMBOBOX, which passes its own widget; this constructor connects nothing, so each
// kind makes its own connections.
LISTBOX::LISTBOX(WINDOW* owner, int id, QWidget* widget, uint32_t style, POINT origin, DIMENSION size)
    : CONTROL(owner, id, widget, style, origin, size) {}

bool LISTBOX::sorted() const {
    // Combo boxes read the combo box sort flag, lists the list box one.
    if (qobject_cast<QComboBox*>(HANDLE()))
        return (STYLE() & platform::CBS_SORT) != 0;
    return (STYLE() & platform::LBS_SORT) != 0;
}

int LISTBOX::ITEMCOUNT() const {
    if (auto* l = qobject_cast<QListWidget*>(HANDLE()))
        return l->count();
    if (auto* c = qobject_cast<QComboBox*>(HANDLE()))
        return c->count();
    return 0;
}

// Returns the 1-based row of the new item. A sorted control inserts before the first item that
// compares greater ignoring case, so equal texts go after their peers: adding "b" to "A", "B", "c"
// gives row 3. The value goes in values_ at the same position, keeping rows and values aligned.
int LISTBOX::ADDITEM(const std::string& text, const USUAL& value) {
    QWidget* w = HANDLE();
    if (!w)
        return 0;
    const QString qt = platform::toQString(text);
    int pos = ITEMCOUNT();
    if (sorted()) {
        for (int i = 0; i < ITEMCOUNT(); ++i)
            if (platform::toQString(GETITEM(i + 1)).compare(qt, Qt::CaseInsensitive) > 0) {
                pos = i;
                break;
            }
    }
    // Blocked so an insertion raises no selection notice.
    QSignalBlocker block(w);
    if (auto* l = qobject_cast<QListWidget*>(w))
        l->insertItem(pos, qt);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->insertItem(pos, qt);
    values_.insert(values_.begin() + pos, value);
    return pos + 1;
}

void LISTBOX::FILLUSING(const std::vector<std::pair<std::string, USUAL>>& rows) {
    // Clears first, so rows replace the whole list; a sorted control keeps them sorted, not in the
    // order given.
    CLEAR();
    for (const auto& row : rows)
        ADDITEM(row.first, row.second);
}

void LISTBOX::CLEAR() {
    QWidget* w = HANDLE();
    // Emptied even without a widget, keeping values_ in step with ITEMCOUNT, which then answers 0.
    values_.clear();
    if (!w)
        return;
    QSignalBlocker block(w);
    if (auto* l = qobject_cast<QListWidget*>(w))
        l->clear();
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->clear();
}

// Rows count from 1; 0 or a row past the end gives an empty text.
std::string LISTBOX::GETITEM(int row) const {
    if (row < 1 || row > ITEMCOUNT())
        return "";
    if (auto* l = qobject_cast<QListWidget*>(HANDLE()))
        return platform::fromQString(l->item(row - 1)->text());
    if (auto* c = qobject_cast<QComboBox*>(HANDLE()))
        return platform::fromQString(c->itemText(row - 1));
    return "";
}

USUAL LISTBOX::GETITEMVALUE(int row) const {
    // Row 0, which stands for no selection, and rows out of range give an empty USUAL.
    if (row < 1 || row > static_cast<int>(values_.size()))
        return USUAL();
    return values_[row - 1];
}

int LISTBOX::CURRENTITEMNO() const {
    // Answers 1-based; a list with no selection gives 0, and so does a combo box whose current
    // index is −1.
    if (auto* l = qobject_cast<QListWidget*>(HANDLE())) {
        const auto sel = l->selectedItems();
        return sel.isEmpty() ? 0 : l->row(sel.first()) + 1;
    }
    if (auto* c = qobject_cast<QComboBox*>(HANDLE()))
        return c->currentIndex() + 1;
    return 0;
}

// Row 0 clears the selection, and rows past the end are ignored. Signals are blocked, so unlike
// userSelect the owner hears nothing.
void LISTBOX::SELECTITEM(int row) {
    QWidget* w = HANDLE();
    if (!w)
        return;
    if (row < 0 || row > ITEMCOUNT())
        return;
    QSignalBlocker block(w);
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        if (row == 0) {
            l->clearSelection();
            l->setCurrentItem(nullptr);
        } else {
            l->setCurrentRow(row - 1, QItemSelectionModel::ClearAndSelect);
        }
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // Row 0 gives index −1, which leaves the combo box without a current item.
        c->setCurrentIndex(row - 1);
    }
}

USUAL LISTBOX::VALUE() const { return GETITEMVALUE(CURRENTITEMNO()); }

std::string LISTBOX::CURRENTTEXT() const { return GETITEM(CURRENTITEMNO()); }

// The user's path: selects with signals blocked, then sends the notice itself, so the owner hears
// it once.
void LISTBOX::userSelect(int row) {
    SELECTITEM(row);
    notifySelect();
}

// The selection notice comes first, then the double-click notice.
void LISTBOX::userDoubleClick(int row) {
    userSelect(row);
    notifyDoubleClick();
}

COMBOBOX::COMBOBOX(WINDOW* owner, int id, POINT origin, DIMENSION size, uint32_t style)
    : LISTBOX(owner, id, new QComboBox(owner ? owner->canvas() : nullptr), style, origin, size) {
    auto* c = static_cast<QComboBox*>(HANDLE());
    // The low two bits give the kind; only drop-down and simple boxes are editable, the others
    // allow only a choice from the list.
    const uint32_t kind = style & 0x3;
    c->setEditable(kind == platform::CBS_DROPDOWN || kind == platform::CBS_SIMPLE);
    // NoInsert keeps typed text from being added as an item, which would leave values_ out of step
    // with the items.
    c->setInsertPolicy(QComboBox::NoInsert);
    // activated comes from user choices, not from SELECTITEM or insertions.
    QObject::connect(c, QOverload<int>::of(&QComboBox::activated), signalContext(), [this] { notifySelect(); });
    if (c->isEditable())
        QObject::connect(c, &QComboBox::editTextChanged, signalContext(), [this] { notifyEditChange(); });
}

// An editable box answers the typed text, which may match no item.
std::string COMBOBOX::CURRENTTEXT() const {
    auto* c = static_cast<QComboBox*>(HANDLE());
    if (c && c->isEditable())
        return platform::fromQString(c->currentText());
    return LISTBOX::CURRENTTEXT();
}

// A non-editable box ignores this.
void COMBOBOX::TEXTVALUE(const std::string& text) {
    auto* c = static_cast<QComboBox*>(HANDLE());
    if (c && c->isEditable())
        c->setEditText(platform::toQString(text));
}

// ---------------------------------------------------------------- pictures

FIXEDICON::FIXEDICON(WINDOW* owner, int id, POINT origin, DIMENSION size, const ICON& icon, uint32_t style)
    : CONTROL(owner, id, new QLabel(owner ? owner->canvas() : nullptr), style, origin, size) {
    letClicksThrough(HANDLE(), style);
    if (icon.isValid())
        SETICON(icon);
}

// The label takes the icon's own size when the icon is valid; an invalid one clears the picture
// and keeps the label's size.
void FIXEDICON::SETICON(const ICON& icon) {
    icon_ = icon;
    if (auto* l = static_cast<QLabel*>(HANDLE())) {
        l->setPixmap(icon.pixmap());
        if (icon.isValid())
            l->resize(icon.pixmap().size());
    }
}

FIXEDBITMAP::FIXEDBITMAP(WINDOW* owner, int id, POINT origin, DIMENSION size, const BITMAP& bitmap, uint32_t style)
    : CONTROL(owner, id, new QLabel(owner ? owner->canvas() : nullptr), style, origin, size) {
    letClicksThrough(HANDLE(), style);
    if (bitmap.isValid())
        SETBITMAP(bitmap);
}

// The same rule as SETICON: a valid bitmap resizes the label to its own size.
void FIXEDBITMAP::SETBITMAP(const BITMAP& bitmap) {
    bitmap_ = bitmap;
    if (auto* l = static_cast<QLabel*>(HANDLE())) {
        l->setPixmap(bitmap.pixmap());
        if (bitmap.isValid())
            l->resize(bitmap.pixmap().size());
    }
}

void setControlTextColour(CONTROL* control, const COLOR& colour) {
    if (!control || !control->HANDLE())
        return;
    // The colour covers every colour group, so it also replaces the dark grey the constructor gave
    // disabled captions.
    QPalette pal = control->HANDLE()->palette();
    pal.setColor(QPalette::WindowText, colour.toQColor());
    control->HANDLE()->setPalette(pal);
}
