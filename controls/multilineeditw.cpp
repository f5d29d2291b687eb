#include "controls/multilineeditw.h"

#include "platform/widgetops.h"

namespace {

std::u16string fromUtf16Bytes(const std::string& bytes) {
    const size_t units = bytes.size() / 2;  // an odd last byte is no code unit
    std::u16string s(units, u'\0');
    for (size_t i = 0; i < units; ++i) {
        const auto lo = static_cast<unsigned char>(bytes[2 * i]);
        const auto hi = static_cast<unsigned char>(bytes[2 * i + 1]);
        s[i] = static_cast<char16_t>(lo | (hi << 8));
    }
    return s;
}

std::string toUtf16Bytes(const std::u16string& s) {
    std::string out;
    out.reserve(s.size() * 2);
    for (char16_t u : s) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    }
    return out;
}

// Replaces every from by to.
std::u16string replaced(const std::u16string& s, const std::u16string& from, const std::u16string& to) {
    std::u16string out;
    out.reserve(s.size());
    size_t pos = 0;
    for (size_t hit; (hit = s.find(from, pos)) != std::u16string::npos; pos = hit + from.size())
        out.append(s, pos, hit - pos).append(to);
    return out.append(s, pos, std::u16string::npos);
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
    if (HANDLE()) {
        const std::u16string text = cText.isString() ? fromUtf16Bytes(cText.asString()) : std::u16string();
        platform::setPlainTextUtf16(*this, replaced(text, u"\r\n", u"\n"));
    }
    return cText;
}

std::string MULTILINEEDITW::_GETTEXTW() const {
    if (!HANDLE())
        return "";
    return toUtf16Bytes(replaced(platform::plainTextUtf16(*this), u"\n", u"\r\n"));
}

int MULTILINEEDITW::LENGTH() const {
    return static_cast<int>(_GETTEXTW().size() / 2);
}

void MULTILINEEDITW::SETSTYLE(uint32_t style, bool on) {
    if (!HANDLE())
        return;
    if (style & platform::WS_VSCROLL)
        platform::setEditScrollBar(*this, false, on);
    if (style & platform::WS_HSCROLL)
        platform::setEditScrollBar(*this, true, on);
    if (style & platform::ES_READONLY)
        READONLY(on);
}
