#include "platform/messagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/ansi.h"
#include "platform/controlmap.h"
#include "platform/screenarea.h"
#include "platform/window.h"
#include "platform/windowframe.h"

namespace platform {
namespace {

MessageBoxHandler gHandler;

constexpr int kMargin = 12;
// The width a text wraps at when the screen allows it: wide enough for a
// sentence per line, narrow enough to read.
constexpr int kTextWidth = 480;
// Beside the caption in a title bar: the window's icon, its buttons (close,
// and what else the window manager puts there) and their spacing.
constexpr int kTitleChrome = 120;

// The box: icon, the whole text and the buttons. The text wraps at word
// boundaries (a word longer than a line is broken anywhere) and the box
// grows to the free area of the screen; what is longer scrolls.
class TextBoxDialog : public QDialog {
public:
    TextBoxDialog(QWidget* parent, const QString& caption, const QString& text, QMessageBox::Icon icon)
        : QDialog(parent) {
        setWindowTitle(caption);
        setObjectName(QStringLiteral("pvxMessageBox"));
        auto* layout = new QGridLayout(this);
        layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
        layout->setHorizontalSpacing(kMargin);
        if (icon != QMessageBox::NoIcon) {
            auto* picture = new QLabel(this);
            const QIcon i = style()->standardIcon(iconPixmap(icon), nullptr, this);
            const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
            picture->setPixmap(i.pixmap(QSize(side, side)));
            picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
            layout->addWidget(picture, 0, 0, Qt::AlignTop);
        }
        text_ = new QTextEdit(this);
        text_->setObjectName(QStringLiteral("pvxMessageText"));
        text_->setReadOnly(true);
        text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        text_->setFrameShape(QFrame::NoFrame);
        text_->setLineWrapMode(QTextEdit::WidgetWidth);
        text_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        text_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        text_->viewport()->setAutoFillBackground(false);
        text_->setFocusPolicy(Qt::NoFocus);
        text_->document()->setDocumentMargin(0);
        text_->setPlainText(text);
        layout->addWidget(text_, 0, 1);
        buttons_ = new QDialogButtonBox(this);
        layout->addWidget(buttons_, 1, 0, 1, 2);
        connect(buttons_, &QDialogButtonBox::clicked, this, [this](QAbstractButton* b) {
            clicked_ = QMessageBox::StandardButton(int(buttons_->standardButton(b)));
            accept();
        });
    }

    QDialogButtonBox* buttons() const { return buttons_; }
    QMessageBox::StandardButton clicked() const { return clicked_; }

    // Sizes the box to its whole text within the free part of the screen
    // and centres it on the owner (or the screen), wholly on the screen,
    // frame included.
    void fitToScreen(QWidget* owner) {
        owner_ = owner;
        // The platform window first: the box is then placed by its client
        // area, and the window manager's frame goes around it, as for every
        // other window of the program.
        createWinId();
        const ScreenArea a = availableScreenArea();
        const QRect free = a.width > 0 && a.height > 0 ? QRect(a.left, a.top, a.width, a.height) : QRect(0, 0, 800, 600);
        fittedFrame_ = expectedWindowFrameMargins(this);
        const QSize frame(fittedFrame_.left() + fittedFrame_.right(), fittedFrame_.top() + fittedFrame_.bottom());
        const QSize room = free.size() - frame;
        // A second fitting (the real frame came) starts from the text's own
        // size, as the first did, so that the room around it is measured
        // alike.
        text_->setMinimumSize(0, 0);
        text_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        layout()->activate();
        const QSize chrome = sizeHint() - text_->sizeHint();  // everything around the text
        const int maxText = std::max(100, room.width() - chrome.width());
        QTextDocument* doc = text_->document();
        // Measured with the text's own font, line by line and word by word
        // (the document's ideal width follows the edit's own wrapping, which
        // has not happened yet, and came out as narrow as the buttons).
        const QFontMetrics metrics(doc->defaultFont());
        int natural = 0, longestWord = 0;
        for (const QString& line : doc->toPlainText().split(QLatin1Char('\n'))) {
            natural = std::max(natural, metrics.horizontalAdvance(line));
            for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                longestWord = std::max(longestWord, metrics.horizontalAdvance(word));
        }
        // Slack against rounding between the measure and the layout.
        natural += 2;
        longestWord += 2;
        const int maxHeight = std::max(40, room.height() - chrome.height());
        // As wide as the longest line needs, up to the reading width; never
        // narrower than the longest word (no word is broken where the screen
        // has room) nor than the buttons and the title need; wider only when
        // the screen is too low for the text at that width.
        int width = std::min({natural, kTextWidth, maxText});
        width = std::max(width, std::min(maxText, longestWord));
        width = std::max(width, std::min(maxText, buttons_->sizeHint().width() - chrome.width()));
        width = std::max(width, std::min(maxText, titleWidth() - chrome.width()));
        // Heights from a copy of the text: the edit's own document keeps the
        // page height of the edit as it stands, which would count as text.
        std::unique_ptr<QTextDocument> probe(doc->clone());
        auto heightAt = [&probe](int w) {
            probe->setTextWidth(w);
            return static_cast<int>(std::ceil(probe->size().height()));
        };
        while (heightAt(width) > maxHeight && width < std::min(natural, maxText))
            width = std::min({natural, maxText, width + 120});
        int height = heightAt(width);
        if (height > maxHeight) {
            // The rest scrolls: room for the scroll bar beside the text.
            height = maxHeight;
            width = std::min(maxText, width + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
            text_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        } else {
            // The whole text is in view: a scroll bar would only take room
            // from it and wrap it anew.
            text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        text_->setFixedSize(width, height);
        layout()->activate();
        const QSize size = sizeHint().boundedTo(room);
        // The frame's centre on the owner's frame's centre (the geometry is
        // the client area's).
        const QRect around = owner ? windowFrameRect(owner->window()) : free;
        const QPoint frameTopLeft =
            around.center() - QPoint((size.width() + frame.width()) / 2, (size.height() + frame.height()) / 2);
        setGeometry(QRect(frameTopLeft + QPoint(fittedFrame_.left(), fittedFrame_.top()), size));
        keepWindowOnScreen(this);
    }

protected:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        keepWindowOnScreen(this);
        // The window manager frames the box a moment after it maps: once
        // the real frame is known, a box fitted with other edges is fitted
        // again, and it stays on the screen either way.
        framePolls_ = 0;
        if (!framePoll_) {
            framePoll_ = new QTimer(this);
            framePoll_->setInterval(50);
            connect(framePoll_, &QTimer::timeout, this, [this] {
                const QMargins now = windowFrameMargins(this);
                if (now.isNull() && ++framePolls_ < 40)
                    return;
                framePoll_->stop();
                if (now.isNull())
                    return;  // a window manager that draws no frame
                if (now != fittedFrame_)
                    fitToScreen(owner_);
                else
                    keepWindowOnScreen(this);
            });
        }
        framePoll_->start();
    }

private:
    // The width the window manager needs for the whole title in the title
    // bar: the caption in a bold face (title bars set it so), and room for
    // the window's icon and its buttons. The window manager draws in
    // screen pixels; at a higher scale this asks for more than it needs.
    int titleWidth() const {
        QFont bold = font();
        bold.setBold(true);
        return QFontMetrics(bold).horizontalAdvance(windowTitle()) + kTitleChrome;
    }

    static QStyle::StandardPixmap iconPixmap(QMessageBox::Icon icon) {
        switch (icon) {
        case QMessageBox::Critical: return QStyle::SP_MessageBoxCritical;
        case QMessageBox::Question: return QStyle::SP_MessageBoxQuestion;
        case QMessageBox::Warning: return QStyle::SP_MessageBoxWarning;
        default: return QStyle::SP_MessageBoxInformation;
        }
    }

    QTextEdit* text_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    QPointer<QWidget> owner_;
    QMargins fittedFrame_;  // the frame edges the size was fitted with
    QTimer* framePoll_ = nullptr;
    int framePolls_ = 0;
    QMessageBox::StandardButton clicked_ = QMessageBox::NoButton;
};

int realBox(const MessageBoxRequest& r) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return IDCANCEL;
    std::string text;
    for (size_t i = 0; i < r.text.size(); ++i)
        if (!(r.text[i] == '\r' && i + 1 < r.text.size() && r.text[i + 1] == '\n'))
            text.push_back(r.text[i]);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (r.type & 0xF0) {
    case MB_ICONHAND: icon = QMessageBox::Critical; break;
    case MB_ICONQUESTION: icon = QMessageBox::Question; break;
    case MB_ICONEXCLAMATION: icon = QMessageBox::Warning; break;
    case MB_ICONASTERISK: icon = QMessageBox::Information; break;
    default: break;
    }
    QWidget* owner = r.owner ? r.owner->HANDLE() : nullptr;
    TextBoxDialog box(owner, toQString(r.caption), toQString(text), icon);
    struct Btn {
        QMessageBox::StandardButton button;
        int reply;
    };
    std::vector<Btn> buttons;
    switch (r.type & 0xF) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE:
        buttons = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
        break;
    case MB_YESNOCANCEL:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
    }
    QDialogButtonBox::StandardButtons all;
    for (const Btn& b : buttons)
        all |= QDialogButtonBox::StandardButton(int(b.button));
    box.buttons()->setStandardButtons(all);
    box.buttons()->setCenterButtons(true);
    const size_t def = (r.type & MB_DEFBUTTON3) ? 2 : (r.type & MB_DEFBUTTON2) ? 1 : 0;
    if (def < buttons.size()) {
        if (QPushButton* b = box.buttons()->button(QDialogButtonBox::StandardButton(int(buttons[def].button)))) {
            b->setDefault(true);
            b->setFocus(Qt::OtherFocusReason);
        }
    }
    box.fitToScreen(owner);
    // A box may come before any window (a start that fails): a test that
    // drives the program finds its buttons all the same.
    startControlMapIfAsked();
    if (r.beep)
        QApplication::beep();
    box.exec();
    for (const Btn& b : buttons)
        if (box.clicked() == b.button)
            return b.reply;
    // Closed without a button.
    return (r.type & 0xF) == MB_YESNO ? IDNO : (r.type & 0xF) == MB_OK ? IDOK : IDCANCEL;
}

}  // namespace

void setMessageBoxHandler(MessageBoxHandler handler) { gHandler = std::move(handler); }

int messageBox(WINDOW* owner, const std::string& caption, const std::string& text, unsigned type, bool beep) {
    MessageBoxRequest r{owner, caption, text, type, beep};
    return gHandler ? gHandler(r) : realBox(r);
}

bool askQuestion(WINDOW* owner, const std::string& caption, const std::string& text) {
    return messageBox(owner, caption, text, MB_YESNO | MB_ICONQUESTION, true) == IDYES;
}

std::string standardButtonCaption(int id) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return {};
    QMessageBox::StandardButton button = QMessageBox::NoButton;
    switch (id) {
    case IDOK: button = QMessageBox::Ok; break;
    case IDCANCEL: button = QMessageBox::Cancel; break;
    case IDABORT: button = QMessageBox::Abort; break;
    case IDRETRY: button = QMessageBox::Retry; break;
    case IDIGNORE: button = QMessageBox::Ignore; break;
    case IDYES: button = QMessageBox::Yes; break;
    case IDNO: button = QMessageBox::No; break;
    case 9: button = QMessageBox::Help; break;
    default: return {};
    }
    QMessageBox box;  // never shown
    box.setStandardButtons(button);
    QAbstractButton* b = box.button(button);
    return b ? fromQString(b->text()) : std::string();
}

}  // namespace platform
