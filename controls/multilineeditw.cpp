#include "controls/multilineeditw.h"

#include <QPlainTextEdit>

namespace {

QString fromUtf16Bytes(const std::string& bytes) {
    const size_t units = bytes.size() / 2;  // an odd last byte is no code unit
    QString s(static_cast<qsizetype>(units), Qt::Uninitialized);
    for (size_t i = 0; i < units; ++i) {
        const auto lo = static_cast<unsigned char>(bytes[2 * i]);
        const auto hi = static_cast<unsigned char>(bytes[2 * i + 1]);
        s[static_cast<qsizetype>(i)] = QChar(static_cast<char16_t>(lo | (hi << 8)));
    }
    return s;
}

std::string toUtf16Bytes(const QString& s) {
    std::string out;
    out.reserve(static_cast<size_t>(s.size()) * 2);
    for (QChar c : s) {
        const char16_t u = c.unicode();
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    }
    return out;
}

}  // namespace

MULTILINEEDITW::MULTILINEEDITW(WINDOW* oOwner, int xId, POINT oPoint, DIMENSION oDimension, uint32_t kStyle)
    : MULTILINEEDIT(oOwner, xId, oPoint, oDimension, "", kStyle) {
    if (HANDLE())
        _RECREATE();
}

void MULTILINEEDITW::_RECREATE() {
    if (HANDLE())
        _LRECREATED = true;
}

void MULTILINEEDITW::SHOW() {
    if (!_LRECREATED)
        _RECREATE();
    CONTROL::SHOW();
}

bool MULTILINEEDITW::ISUNICODE() const {
    return HANDLE() != nullptr && _LRECREATED;
}

const USUAL& MULTILINEEDITW::_SETTEXTW(const USUAL& cText) {
    auto* e = static_cast<QPlainTextEdit*>(HANDLE());
    if (e) {
        QString text = cText.isString() ? fromUtf16Bytes(cText.asString()) : QString();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        e->setPlainText(text);
    }
    return cText;
}

std::string MULTILINEEDITW::_GETTEXTW() const {
    auto* e = static_cast<QPlainTextEdit*>(HANDLE());
    if (!e)
        return "";
    QString text = e->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return toUtf16Bytes(text);
}

int MULTILINEEDITW::LENGTH() const {
    return static_cast<int>(_GETTEXTW().size() / 2);
}

void MULTILINEEDITW::SETSTYLE(uint32_t style, bool on) {
    auto* e = static_cast<QPlainTextEdit*>(HANDLE());
    if (!e)
        return;
    if (style & platform::WS_VSCROLL)
        e->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (style & platform::WS_HSCROLL) {
        e->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        e->setLineWrapMode(on ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    }
    if (style & platform::ES_READONLY)
        e->setReadOnly(on);
}
