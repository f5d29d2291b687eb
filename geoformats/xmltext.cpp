#include "geoformats/xmltext.h"

#include "foundation/codepages.h"
#include "foundation/numbers.h"
#include "foundation/text.h"

namespace geoformats {

std::string xmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                out += ' ';
            else
                out += c;
        }
    }
    return out;
}

std::string xmlFromAnsi(const std::string& ansi) { return xmlEscape(CONVANSI2UTF8(ansi)); }

std::string xmlNumber(double value, int decimals) {
    return text::trimmed(FORMNUM(value, 15, decimals, false));
}

}  // namespace geoformats

namespace geoformats {

std::string cdataSafe(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ']' && text.compare(i, 3, "]]>") == 0) {
            out += "]]]]><![CDATA[>";
            i += 2;
        } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace geoformats
