#include "platform/messagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include "platform/ansi.h"
#include "platform/window.h"

namespace platform {
namespace {

MessageBoxHandler gHandler;

int realBox(const MessageBoxRequest& r) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return IDCANCEL;
    QMessageBox box(r.owner ? r.owner->HANDLE() : nullptr);
    box.setWindowTitle(toQString(r.caption));
    std::string text;
    for (size_t i = 0; i < r.text.size(); ++i)
        if (!(r.text[i] == '\r' && i + 1 < r.text.size() && r.text[i + 1] == '\n'))
            text.push_back(r.text[i]);
    box.setText(toQString(text));
    switch (r.type & 0xF0) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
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
    QMessageBox::StandardButtons all;
    for (const Btn& b : buttons)
        all |= b.button;
    box.setStandardButtons(all);
    const size_t def = (r.type & MB_DEFBUTTON3) ? 2 : (r.type & MB_DEFBUTTON2) ? 1 : 0;
    if (def < buttons.size())
        box.setDefaultButton(buttons[def].button);
    if (r.beep)
        QApplication::beep();
    const int answer = box.exec();
    for (const Btn& b : buttons)
        if (answer == b.button)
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
