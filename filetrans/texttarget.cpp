#include "filetrans/texttarget.h"

#include <cmath>
#include <cstdlib>

#include "filetrans/scanvalues.h"
#include "foundation/numbers.h"
#include "foundation/numbers.h"

namespace {

std::string padLeft(const std::string& s, std::size_t width, char pad) {
    return s.size() >= width ? s : std::string(width - s.size(), pad) + s;
}

// The notation text for the layout.
std::string notationText(const RUNSETTINGS& w, const std::string& text) {
    const std::string t = trimBlanks(text);
    if (w._LNULLFUEHREND)
        return padLeft(t, 19, '*');
    return w._LSEPARATORZIEL ? t : padLeft(t, 19, ' ');
}

// X and Y texts of a numeric side, rounded for the packed sexagesimal
// systems.
void pairTexts(const RUNSETTINGS& w, uint16_t system, double x, double y, uint16_t mx, uint16_t my,
               std::string& xText, std::string& yText) {
    uint16_t wx, dx, wy, dy;
    textNumberWidth(w, mx, wx, dx);
    textNumberWidth(w, my, wy, dy);
    if (system == 1) {
        x = GRADROUNDG(x, dx);
        y = GRADROUNDG(y, dy);
    } else if (system == 32) {
        x = GRADROUNDN(x, dx);
        y = GRADROUNDN(y, dy);
    }
    xText = textNumber(w, x, wx, dx);
    yText = textNumber(w, y, wy, dy);
}

std::string heightText(const RUNSETTINGS& w, double h, uint16_t m) {
    uint16_t width, decimals;
    textNumberWidth(w, m, width, decimals);
    return textNumber(w, h, width, decimals);
}

// Cleans a write-through text for the separator layout.
std::string cleaned(std::string t, const std::string& sep, bool dropLast, bool dropFirst) {
    t = trimBlanks(t);
    if (sep.size() == 1) {
        if (dropLast && !t.empty() && t.back() == sep[0])
            t.pop_back();
        if (dropFirst && !t.empty() && t.front() == sep[0])
            t.erase(0, 1);
    }
    return t;
}

}  // namespace

void textNumberWidth(const RUNSETTINGS& w, uint16_t m, uint16_t& width, uint16_t& decimals) {
    if (w._LNACHKOMMAAUTO) {
        width = 17;
        decimals = m;
        return;
    }
    const uint16_t d = w._LNACHKOMMAOPT ? 12 : w._NNACHKOMMAANZAHL;
    width = static_cast<uint16_t>(17 + d - m);
    if (d == 0)
        width = static_cast<uint16_t>(width - 1);
    decimals = d;
}

std::string textNumber(const RUNSETTINGS& w, double value, uint16_t width, uint16_t decimals) {
    return textNumber(w, value, width, decimals, w._LSEPARATORZIEL);
}

std::string textNumber(const RUNSETTINGS& w, double value, uint16_t width, uint16_t decimals,
                       bool separatorLayout) {
    int e = decimals;
    if (std::isfinite(value) && e > 0) {
        const double whole = std::fabs(std::trunc(value));
        const std::string digits = whole < 1e18 ? std::to_string(static_cast<long long>(whole)) : std::string(19, '9');
        const int p = static_cast<int>(digits.size()) + (value < 0 ? 1 : 0) + 1;
        if (p + e > width)
            e = std::max(0, width - p);
    }
    const bool comma = w._LDEZIKOMMAZ && e >= 1;
    if (w._LNULLFUEHREND)
        return FORMNUMZERO(value, width, e, comma);
    if (separatorLayout)
        return FORMNUM(value, 400, e, comma);
    return FORMNUMBLANK(value, width, e, comma);
}

std::string textTargetLine(const RUNSETTINGS& w, RUNTEXTS& texts, const RECORD& source, const RECORD& target) {
    std::string line;
    textTargetLine(w, source, target, w.systemSource, w.systemTarget, textsOf(texts), line);
    return line;
}

void textTargetLine(const RUNSETTINGS& w, const RECORD& source, const RECORD& target, uint16_t systemSource,
                    uint16_t systemTarget, const RECORDTEXTS& texts, std::string& line) {
    const bool threeD = w.threeD;
    const bool sourceNumeric = w._NKOORDTYPQ == 0;
    const bool targetNumeric = w._NKOORDTYPZ == 0;

    std::string sx, sy, sh, tx, ty, th, sk, tk;
    if (w._LQUELLUNDZIEL) {
        if (sourceNumeric)
            pairTexts(w, systemSource, source.x, source.y, w._NNKSMAXQX, w._NNKSMAXQY, sx, sy);
        else
            sk = notationText(w, source.text);
        if (threeD)
            sh = heightText(w, source.h, w._NNKSMAXQH);
    }
    if (targetNumeric) {
        pairTexts(w, systemTarget, target.x, target.y, w._NNKSMAXZX, w._NNKSMAXZY, tx, ty);
        if (w._LKOORDVERTAUSCHTZ)
            std::swap(tx, ty);
    } else {
        tk = notationText(w, target.text);
    }
    if (threeD)
        th = heightText(w, target.h, w._NNKSMAXZH);

    line.clear();
    if (w._LSEPARATORZIEL) {
        const std::string& S = w._CSEPARATORZIEL;
        if (w._LQUELLUNDZIEL) {
            line += sourceNumeric ? sx + S + sy + S : sk + S;
            if (threeD)
                line += sh + S;
        }
        if (!w._LTEXTKOPIE) {
            line += targetNumeric ? tx + S + ty : tk;
            if (threeD)
                line += S + th;
        } else {
            *texts.vor = cleaned(*texts.vor, S, true, false);
            *texts.zwischenXY = cleaned(*texts.zwischenXY, S, true, true);
            if (threeD)
                *texts.zwischenYZ = cleaned(*texts.zwischenYZ, S, true, true);
            *texts.nach = cleaned(*texts.nach, S, false, true);
            if (!texts.vor->empty())
                line += *texts.vor + S;
            if (targetNumeric) {
                line += tx + S;
                if (!texts.zwischenXY->empty())
                    line += *texts.zwischenXY + S;
                line += ty;
            } else {
                line += tk;
            }
            if (threeD && !texts.zwischenYZ->empty())
                line += S + *texts.zwischenYZ;
            if (threeD)
                line += S + th;
            if (!texts.nach->empty())
                line += S + *texts.nach;
        }
    } else {
        if (w._LQUELLUNDZIEL) {
            line += sourceNumeric ? sx + " " + sy + " " : sk + " ";
            if (threeD)
                line += sh + " ";
        }
        if (!w._LTEXTKOPIE) {
            line += targetNumeric ? tx + " " + ty : tk;
            if (threeD)
                line += " " + th;
        } else {
            line += *texts.vor;
            if (targetNumeric) {
                line += tx;
                line += texts.zwischenXY->empty() ? std::string(" ") : *texts.zwischenXY;
                line += ty;
            } else {
                line += tk;
            }
            if (threeD) {
                line += texts.zwischenYZ->empty() ? std::string(" ") : *texts.zwischenYZ;
                line += th;
            }
            line += *texts.nach;
        }
    }
}

void TEXTTARGETWRITER::FORMAT(const RECORD& source, const RECORD& target, const RECORDTEXTS& texts,
                              std::string& out) const {
    textTargetLine(*settings_, source, target, systemSource_, systemTarget_, texts, out);
    out += "\r\n";
}

void registerTextTarget() {
    TARGETKEY key;
    key.type = FILETYPE::text;
    addWriter(key, [] { return std::make_unique<TEXTTARGETWRITER>(); });
}
