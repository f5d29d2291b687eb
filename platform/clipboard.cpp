/*
 * Each method fetches the application's clipboard anew. When there is none, it does nothing or
 * answers an empty text or false. Texts pass through the conversions of platform/ansi.h, and
 * HASDATA counts data of any format, not only text.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/ansi.h"

namespace platform {

std::string CLIPBOARD::RETRIEVESTRING() const {
    const QClipboard* board = QGuiApplication::clipboard();
    return board ? fromQString(board->text()) : std::string();
}

void CLIPBOARD::INSERT(const std::string& text) {
    if (QClipboard* board = QGuiApplication::clipboard())
        board->setText(toQString(text));
}

void CLIPBOARD::CLEAR() {
    if (QClipboard* board = QGuiApplication::clipboard())
        board->clear();
}

bool CLIPBOARD::HASDATA() const {
    const QClipboard* board = QGuiApplication::clipboard();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    return data && !data->formats().isEmpty();
}

}  // namespace platform
