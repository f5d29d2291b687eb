// DTAKOORDTRANS: the coordinate-system, reference-system, unit and zone
// lists of both sides, the notation hint and zone-prefixed eastings.
#include <algorithm>
#include <cmath>
#include <string>

#include "geodesy/trevanto.h"
#include "mainwin/koordtrans_selection_side.h"
#include "mainwin/koordtrans_texts.h"
#include "shell/startup.h"

using namespace selection;

namespace {

using Items = std::vector<std::pair<std::string, USUAL>>;

void sortFirst(Items& items, long count) {
    // A list shorter than the part to sort is sorted whole.
    const std::size_t n =
        count < 0 ? 0 : std::min(items.size(), static_cast<std::size_t>(count));
    std::stable_sort(items.begin(), items.begin() + static_cast<long>(n),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

void fillSystems(DTAKOORDTRANS& w, const Side& s) {
    const int d = selectedNumber(s.land);
    const long rows = s.koordCopy ? static_cast<long>(s.koordCopy->size()) : 0;
    const bool allRow = d == rows && rows > 0;

    Items systems;
    const ARRAY pairs = rowAt(s.koordCopy, d);
    const long nPairs = pairs ? static_cast<long>(pairs->size()) : 0;
    if (pairs)
        for (const USUAL& p : *pairs) {
            if (!p.isArray() || !p.asArray() || p.asArray()->empty() || !(*p.asArray())[0].isNumber())
                continue;
            const auto number = static_cast<WORD>((*p.asArray())[0].asNumber());
            const char* name = nullptr;
            if (getcoordname(number, &name) && name)
                systems.emplace_back(std::string(name), USUAL(number));
        }
    if (allRow)
        sortFirst(systems, nPairs - 2);
    if (s.koord)
        s.koord->FILLUSING(systems);

    Items refs;
    const ARRAY refList = rowAt(s.bezCopy, d);
    const long nRefs = refList ? static_cast<long>(refList->size()) : 0;
    if (refList)
        for (const USUAL& r : *refList) {
            if (!r.isNumber())
                continue;
            const auto number = static_cast<WORD>(r.asNumber());
            const char* name = nullptr;
            if (getrefname(number, &name) && name)
                refs.emplace_back(std::string(name), USUAL(number));
        }
    if (allRow)
        sortFirst(refs, nRefs - 6);
    if (s.bez)
        s.bez->FILLUSING(refs);
    (void)w;
}

// Pattern plus "." and k repetitions of its last character.
std::string withDecimals(const std::string& pattern, int k) {
    if (k <= 0 || pattern.empty())
        return pattern;
    return pattern + "." + std::string(static_cast<std::size_t>(k), pattern.back());
}

// 16 minus the integer width; a width beyond 16 leaves no decimals.
WORD decimalsThatFit(WORD width) {
    return width >= 16 ? 0 : static_cast<WORD>(16 - width);
}

// Shows a text whole in its box: the notation lines of a geographic system
// (its degrees with every decimal) and the axis labels of the packed ones
// ("Longitude [dddmmss]") are wider than their boxes in the fonts the window
// was laid out with, so such a text takes a smaller size of its font. Every
// other text keeps the laid-out font.
void showFitted(FIXEDTEXT& hint, const std::string& text) { hint.CAPTIONFITTED(text, 5.0); }

struct NotationFields {
    WORD& type;
    WORD& maxX;
    WORD& maxY;
    WORD& max;
    WORD& maxH;
    WORD wanted;
    FIXEDTEXT* labelX;
    FIXEDTEXT* labelY;
    FIXEDTEXT* labelH;
    FIXEDTEXT* hint;
    // The source's y edit, read-only where the notation has no y value of
    // its own; none on the target side.
    SINGLELINEEDIT* sourceY;
};

void updateNotation(COMBOBOX* koord, NotationFields f) {
    const auto s = static_cast<WORD>(selectedNumber(koord));
    const char *xl = nullptr, *yl = nullptr, *hl = nullptr;
    if (getcoordaxis3d(s, &xl, &yl, &hl)) {
        if (f.labelX)
            showFitted(*f.labelX, xl ? xl : "");
        if (f.labelY)
            showFitted(*f.labelY, yl ? yl : "");
        if (f.labelH)
            showFitted(*f.labelH, hl ? hl : "");
    }

    const char *xp = nullptr, *yp = nullptr, *hp = nullptr;
    WORD xw = 0, yw = 0, hw = 0, type = 0;
    if (!getcoordform3d(s, 1000, 1000, &xp, &xw, &yp, &yw, &hp, &hw, &type))
        return;
    const std::string xPattern = xp ? xp : "", yPattern = yp ? yp : "", hPattern = hp ? hp : "";
    f.type = type;

    if (f.sourceY) {
        const std::size_t brush = type == 0 ? 0 : 1;
        if (gaBrushes.size() > brush)
            f.sourceY->BACKGROUND(gaBrushes[brush]);
        f.sourceY->READONLY(type != 0);
    }

    if (type == 0) {
        f.maxX = decimalsThatFit(xw);
        f.maxY = decimalsThatFit(yw);
        f.max = std::min(f.maxX, f.maxY);
    }

    std::string line1 = xPattern;
    std::string line2 = type == 0 ? yPattern : std::string(line1.size(), '-');
    if (type == 0) {
        const int k = f.wanted > 9 ? f.max : std::min<int>(f.max, f.wanted);
        line1 = withDecimals(line1, k);
        line2 = withDecimals(line2, k);
    }
    f.maxH = decimalsThatFit(hw);
    const int kH = f.wanted > 9 ? f.maxH : std::min<int>(f.maxH, f.wanted);
    const std::string line3 = withDecimals(hPattern, kH);
    if (f.hint)
        showFitted(*f.hint, line1 + "\n" + line2 + "\n" + line3);
}

// Rebuilds a list without the first row whose value is 1000.
void dropNoZoneEntry(COMBOBOX* list) {
    Items items;
    bool dropped = false;
    for (int i = 1; i <= list->ITEMCOUNT(); ++i) {
        const USUAL v = list->GETITEMVALUE(i);
        if (!dropped && v.isNumber() && v.asNumber() == 1000) {
            dropped = true;
            continue;
        }
        items.emplace_back(list->GETITEM(i), v);
    }
    if (dropped)
        list->FILLUSING(items);
}

void fillZones(DTAKOORDTRANS& w, const Side& s) {
    const auto system = static_cast<WORD>(selectedNumber(s.koord));
    int32_t zones = 0;
    const bool ok = getcoordstrstatus(system, &zones) != 0;
    s.hasZones = ok && zones != 0;
    if (!s.str)
        return;
    ARRAY rows;
    if (zones != 0)
        rows = w.DATENSTREIFEN(system);
    if (rows && !rows->empty()) {
        s.str->FILLUSING(rowsOf(rows));
        dropNoZoneEntry(s.str);
        s.str->SELECTITEM(1);
        s.str->ENABLE();
    } else {
        dropNoZoneEntry(s.str);
        s.str->ADDITEM(w._ASPRACHE(koordtexts::kNoZones), USUAL(1000));
        s.str->SELECTITEM(s.str->ITEMCOUNT());
        s.str->DISABLE();
    }
}

void zoneNumberBox(const Side& s) {
    if (!s.ohneStr)
        return;
    const int zone = selectedNumber(s.str);
    const bool selected = s.str && s.str->CURRENTITEMNO() > 0;
    if (hasZones(static_cast<WORD>(selectedNumber(s.koord))) && selected && zone != 0 && zone != 1000) {
        s.ohneStr->ENABLE();
    } else {
        s.set(s.setOhneStr, USUAL(false));
        s.ohneStr->DISABLE();
    }
}

void fillUnits(DTAKOORDTRANS& w, const Side& s, std::optional<WORD> nUnit) {
    WORD std = 0, fixed = 0, none = 0;
    const bool ok = getcoordstdunitpar(static_cast<WORD>(selectedNumber(s.koord)), &std, &fixed, &none) != 0;
    const ARRAY& units = w.systemCatalogue()._AEINHEITEN;
    const std::size_t count = units ? units->size() : 0;
    const bool stdInTable = std >= 1 && std <= count;
    const Items noUnit = {{w._ASPRACHE(koordtexts::kNoUnit), USUAL(1000)}};
    auto unitRow = [&](std::size_t n) -> Items {
        // Without a unit table the no-unit entry is all a list can offer.
        if (n < 1 || n > count)
            return noUnit;
        const Items all = rowsOf(units);
        return n <= all.size() ? Items{all[n - 1]} : noUnit;
    };

    Items rows;
    USUAL selected;
    bool enable = false;
    if (!ok) {
        rows = unitRow(1);
    } else if (fixed != 0 && stdInTable) {
        rows = unitRow(std);
    } else if (fixed != 0) {
        rows = unitRow(1);
    } else if (none != 0 || std == 1000) {
        rows = noUnit;
    } else if (stdInTable) {
        rows = rowsOf(units);
        // A unit that the table lacks would leave the list without a choice.
        selected = USUAL(nUnit && *nUnit >= 1 && *nUnit <= count ? *nUnit : std);
        enable = true;
    } else {
        rows = unitRow(1);
    }
    if (!enable)
        selected = rows.empty() ? USUAL() : rows.front().second;
    if (s.einh)
        s.einh->FILLUSING(rows);
    s.set(s.setEinh, selected);
    if (s.einh)
        enable ? s.einh->ENABLE() : s.einh->DISABLE();
}

}  // namespace

// A refill leaves its lists with a choice or none, and the notation and the
// zones are part of the request: the selection part takes them at once (the
// unit lists choose through their property, which does so itself).

void DTAKOORDTRANS::KOORDQUELL() {
    fillSystems(*this, sourceSide(*this));
    takeChoices();
}

void DTAKOORDTRANS::KOORDZIEL() {
    fillSystems(*this, targetSide(*this));
    takeChoices();
}

void DTAKOORDTRANS::TEXTQUELL() {
    updateNotation(oDCCOMKOORDQ, {_NKOORDTYPQ, _NNKSMAXQX, _NNKSMAXQY, _NNKSMAXQ, _NNKSMAXQH, _NNKSSOLLQ,
                                  oDCTEXT1, oDCTEXT2, oDCTEXT7, oDCTEXT5, oDCKOORDQY});
    buildRequest();
}

void DTAKOORDTRANS::TEXTZIEL() {
    updateNotation(oDCCOMKOORDZ, {_NKOORDTYPZ, _NNKSMAXZX, _NNKSMAXZY, _NNKSMAXZ, _NNKSMAXZH, _NNKSSOLLZ,
                                  oDCTEXT3, oDCTEXT4, oDCTEXT13, oDCTEXT6, nullptr});
    buildRequest();
}

void DTAKOORDTRANS::STREIFENQUELL() {
    fillZones(*this, sourceSide(*this));
    takeChoices();
}

void DTAKOORDTRANS::STREIFENZIEL() {
    fillZones(*this, targetSide(*this));
    takeChoices();
}

void DTAKOORDTRANS::STRNUMQUELL() {
    zoneNumberBox(sourceSide(*this));
}

void DTAKOORDTRANS::STRNUMZIEL() {
    zoneNumberBox(targetSide(*this));
}

void DTAKOORDTRANS::EINHEITQUELL(std::optional<WORD> nUnit) {
    fillUnits(*this, sourceSide(*this), nUnit);
}

void DTAKOORDTRANS::EINHEITZIEL(std::optional<WORD> nUnit) {
    fillUnits(*this, targetSide(*this), nUnit);
}

double DTAKOORDTRANS::MULTISTRSYSQ(double nValue, double nFactor) const {
    return TRANSAUFTRAG().source.multiplyEasting(nValue, nFactor);
}

double DTAKOORDTRANS::MULTISTRSYSZ(double nValue, double nFactor) const {
    return TRANSAUFTRAG().target.multiplyEasting(nValue, nFactor);
}

ARRAY DTAKOORDTRANS::DATENSTREIFEN(WORD nSystem) {
    return catalogue::Catalogue::DATENSTREIFEN(nSystem, _ASPRACHE, userSystems_._NKOORD1,
                                               userSystems_._NPAR12, userSystems_._NKOORD2,
                                               userSystems_._NPAR22);
}
