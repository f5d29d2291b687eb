/*
 * Builds a tab-separated text map of what is visible on screen and, when the environment asks,
 * checks it every 100 ms and rewrites a file when it changed. mapText visits each visible
 * top-level widget: an open menu gives only its items, and a program window gives its WINDOW line.
 * Then it gives one line per visible descendant that is a menu bar, a control or, in windows
 * without a WINDOW, a button or the message text. Texts are flattened by plain and rectangles
 * moved to screen coordinates by globalRect.
 */
#include "platform/windowframe.h"
#include "platform/controlmap.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/ansi.h"
#include "platform/controls.h"
#include "platform/window.h"

namespace platform {

namespace {

// Removes mnemonic ampersands and turns tabs and line breaks into spaces, so no text can split a
// field or a line: "&Save\tAs" becomes "Save As".
QString plain(QString text) {
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

// The place field shared by every line kind: x, y, width and height, tab-separated.
QString place(const QRect& r) {
    return QStringLiteral("%1\t%2\t%3\t%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Moves only the corner: a rect at (5,5) in a widget whose origin is at screen (100,200) becomes
// (105,205), same size.
QRect globalRect(const QWidget* w, const QRect& local) {
    return QRect(w->mapToGlobal(local.topLeft()), local.size());
}

// Checkable buttons give 1 or 0; edits, combo boxes and labels give their flattened text; other
// widgets give an empty field.
QString controlValue(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable())
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return plain(e->text());
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return plain(c->currentText());
    if (auto* l = qobject_cast<const QLabel*>(w))
        return plain(l->text());
    return {};
}

// One line per visible, non-separator action; the geometry callback gives its rectangle local to
// menu, and an empty one is skipped.
void menuLines(QStringList& out, const QString& kind, const QWidget* menu, const QList<QAction*>& actions,
               const std::function<QRect(QAction*)>& geometry) {
    for (QAction* a : actions) {
        if (!a->isVisible() || a->isSeparator())
            continue;
        const QRect r = geometry(a);
        if (r.isEmpty())
            continue;
        out << QStringLiteral("%1\t%2\t%3").arg(kind, place(globalRect(menu, r)), plain(a->text()));
    }
}

// How a message box shows its text: "scroll" when a scroll bar shows
// (the text is not wholly in view), "split" when a word is wider than a
// line, else "whole".
QString boxTextState(const QTextEdit* text) {
    if (text->verticalScrollBar()->isVisible() || text->document()->size().height() > text->viewport()->height())
        return QStringLiteral("scroll");
    const QFontMetrics metrics(text->document()->defaultFont());
    // Runs of white space split the words and empty pieces are dropped; one word wider than the
    // viewport is enough for split.
    for (const QString& word : text->toPlainText().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (metrics.horizontalAdvance(word) > text->viewport()->width())
            return QStringLiteral("split");
    return QStringLiteral("whole");
}

QString mapText() {
    QStringList out;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        // Null for top-level widgets that belong to no WINDOW; only those get BUTTON and BOXTEXT
        // lines below.
        WINDOW* window = WINDOW::fromHandle(top);
        if (auto* menu = qobject_cast<QMenu*>(top)) {
            menuLines(out, QStringLiteral("MENUITEM"), menu, menu->actions(), [menu](QAction* a) { return menu->actionGeometry(a); });
            continue;
        }
        if (window)
            out << QStringLiteral("WINDOW\t%1\t%2\t%3")
                       .arg(place(platform::windowFrameRect(top)), QString::fromStdString(window->CLASSNAME()),
                            plain(top->windowTitle()));
        for (QWidget* w : top->findChildren<QWidget*>()) {
            if (!w->isVisible())
                continue;
            if (auto* bar = qobject_cast<QMenuBar*>(w)) {
                menuLines(out, QStringLiteral("MENU"), bar, bar->actions(), [bar](QAction* a) { return bar->actionGeometry(a); });
                continue;
            }
            if (const CONTROL* c = CONTROL::fromHandle(w)) {
                const std::string owner = c->OWNER() ? c->OWNER()->CLASSNAME() : std::string();
                out << QStringLiteral("CONTROL\t%1\t%2.%3\t%4\t%5")
                           .arg(place(globalRect(w, w->rect())), QString::fromStdString(owner),
                                QString::fromStdString(c->NAME()), w->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"),
                                controlValue(w));
                continue;
            }
            if (!window) {
                if (auto* b = qobject_cast<QAbstractButton*>(w))
                    out << QStringLiteral("BUTTON\t%1\t%2").arg(place(globalRect(w, w->rect())), plain(b->text()));
                else if (auto* text = qobject_cast<QTextEdit*>(w); text && text->objectName() == QLatin1String("pvxMessageText"))
                    out << QStringLiteral("BOXTEXT\t%1\t%2").arg(place(globalRect(w, w->rect())), boxTextState(text));
            }
        }
    }
    // Open menus already gave MENUITEM lines, so only other pop-ups give a POPUP line, named by
    // the widget's class.
    if (QWidget* popup = QApplication::activePopupWidget(); popup && !qobject_cast<QMenu*>(popup))
        out << QStringLiteral("POPUP\t%1\t%2").arg(place(popup->frameGeometry()), QString::fromLatin1(popup->metaObject()->className()));
    // Every line, the last included, ends in a newline; with nothing visible the map is a single
    // newline.
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace

std::string controlMapText() { return mapText().toStdString(); }

void startControlMapIfAsked() {
    // Set only once the variable is found, so a call made before the application exists or without
    // the variable leaves the map free to start later.
    static bool started = false;
    if (started || !QCoreApplication::instance())
        return;
    const char* file = std::getenv("PVX_CONTROL_MAP");
    if (!file || !*file)
        return;
    started = true;
    const QString path = QString::fromLocal8Bit(file);
    auto* timer = new QTimer(QCoreApplication::instance());
    // The text last renamed into place, shared with the timer's lambda. It changes only after a
    // full write and rename, so a failed step is tried again on the next tick.
    auto last = std::make_shared<QString>();
    QObject::connect(timer, &QTimer::timeout, timer, [path, last] {
        const QString text = mapText();
        if (text == *last)
            return;
        QFile f(path + QStringLiteral(".new"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        const QByteArray bytes = text.toUtf8();
        if (f.write(bytes) != bytes.size())
            return;
        f.close();
        // One step, so that a reader never finds the map missing or half
        // written (QFile::rename would not replace the old map).
        if (std::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(path).constData()) == 0)
            *last = text;
    });
    timer->start(100);
}

}  // namespace platform
