// Operations on controls that the program asks for beyond showing and
// reading their values: the selection and caret of a one-line edit, the
// Edit menu's commands on the focused edit, fitting a fixed text into its
// box, the heights of a drop-down list and the mouse pointer's place.
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextEdit>
#include <algorithm>

#include "platform/ansi.h"
#include "platform/controls.h"

// ---------------------------------------------------------------- one-line edit

namespace {

// Null when there is no widget or it is no QLineEdit; the methods below then answer 0 or an empty
// text, or do nothing.
QLineEdit* lineEdit(const CONTROL& control) {
    return qobject_cast<QLineEdit*>(control.HANDLE());
}

}  // namespace

std::string SINGLELINEEDIT::SELECTEDTEXT() const {
    const QLineEdit* e = lineEdit(*this);
    return e && e->hasSelectedText() ? platform::fromQString(e->selectedText()) : std::string();
}

int SINGLELINEEDIT::SELECTIONSTART() const {
    const QLineEdit* e = lineEdit(*this);
    if (!e)
        return 0;
    // Without a selection the start is the caret, so the caller sees an empty selection there.
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

int SINGLELINEEDIT::CARETPOSITION() const {
    const QLineEdit* e = lineEdit(*this);
    return e ? e->cursorPosition() : 0;
}

void SINGLELINEEDIT::CARETPOSITION(int position) {
    if (QLineEdit* e = lineEdit(*this))
        e->setCursorPosition(position);
}

void SINGLELINEEDIT::SETSELECTION(int start, int length) {
    if (QLineEdit* e = lineEdit(*this))
        e->setSelection(start, length);
}

// ---------------------------------------------------------------- Edit menu

namespace platform {

namespace {

// Cut, copy and paste use the widget's own methods; clear differs per widget kind, so each caller
// passes its own.
template <class Edit, class Clear>
void runOnEdit(Edit* edit, EditCommand command, Clear clear) {
    switch (command) {
        case EditCommand::cut:
            edit->cut();
            break;
        case EditCommand::copy:
            edit->copy();
            break;
        case EditCommand::paste:
            edit->paste();
            break;
        case EditCommand::clear:
            clear();
            break;
    }
}

}  // namespace

// Acts only on the focused control when this window owns it, so one window's Edit menu never
// touches another's edit; false means nothing was done.
bool runFocusedEditCommand(const WINDOW& window, EditCommand command) {
    QWidget* focused = QApplication::focusWidget();
    const CONTROL* control = CONTROL::fromHandle(focused);
    if (!control || control->OWNER() != &window)
        return false;
    if (auto* line = qobject_cast<QLineEdit*>(focused)) {
        runOnEdit(line, command, [line] {
            // Only a selection is removed, and only in an editable edit: del() without a selection
            // would remove the character after the caret.
            if (line->hasSelectedText() && !line->isReadOnly())
                line->del();
        });
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(focused)) {
        runOnEdit(text, command, [text] {
            if (!text->isReadOnly())
                text->textCursor().removeSelectedText();
        });
    } else if (auto* rich = qobject_cast<QTextEdit*>(focused)) {
        runOnEdit(rich, command, [rich] {
            if (!rich->isReadOnly())
                rich->textCursor().removeSelectedText();
        });
    } else {
        return false;
    }
    return true;
}

POINT mouseScreenPosition() {
    const QPoint p = QCursor::pos();
    return POINT{p.x(), p.y()};
}

}  // namespace platform

// ---------------------------------------------------------------- fixed text

void FIXEDTEXT::CAPTIONFITTED(const std::string& text, double smallestPoints) {
    CAPTION(text);
    auto* label = qobject_cast<QLabel*>(HANDLE());
    if (!label)
        return;
    const FONT& current = GETFONT();
    // The first call remembers the size the control was laid out with; each later call shrinks
    // from there, so a shorter text can grow back.
    if (laidOutPoints_ <= 0)
        laidOutPoints_ = current.POINTSIZE();
    const QStringList lines = platform::toQString(text).split(QLatin1Char('\n'));
    const QSizeF box = label->contentsRect().size();
    const auto fits = [&](double points) {
        const FONT f(current.FACENAME(), points, current.BOLD(), current.ITALIC());
        const QFontMetricsF fm(f.toQFont());
        double width = 0;
        for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
        // The first line's height plus the spacing of each further line: three lines at height 16
        // and spacing 18 need 16 + 2 × 18 = 52.
        const double height = fm.height() + (lines.size() - 1) * fm.lineSpacing();
        return width <= box.width() && height <= box.height() + fm.descent();
    };
    double points = laidOutPoints_;
    while (points > smallestPoints && !fits(points)) points -= 0.5;
    if (points != current.POINTSIZE())
        SETFONT(FONT(current.FACENAME(), points, current.BOLD(), current.ITALIC()));
}

// ---------------------------------------------------------------- drop-down list

void COMBOBOX::FITDROPDOWN() {
    auto* box = qobject_cast<QComboBox*>(HANDLE());
    if (!box)
        return;
    const BOUNDINGBOX b = boundsFromTop();
    // The control shrinks to the closed box's natural height; the height it had is the room for
    // the open list.
    const int closed = box->sizeHint().height();
    setBoundsFromTop(b.X, b.Y, b.WIDTH, closed);
    const int row = std::max(1, box->fontMetrics().height());
    // With 200 laid out, 24 closed and 16 per row, (200 − 24) / 16 = 11 items show, and never
    // fewer than one.
    box->setMaxVisibleItems(std::max(1, (b.HEIGHT - closed) / row));
}
