// The colour table, the colour setters of the surface and the colour
// conversions.
#include <cmath>
#include <cstdlib>
#include <unordered_set>

#include "graphics/colortable_rows.h"
#include "graphics/graphics.h"
#include "platform/runtime.h"

std::vector<std::array<int32_t, 3>> gaColorTable;

void SETCOLORARRAY() {
    gaColorTable.assign(411, {0, 0, 0});
    for (size_t i = 0; i < 411; ++i)
        gaColorTable[i] = {kColourTableRows[i][0], kColourTableRows[i][1], kColourTableRows[i][2]};
}

int32_t RGB(double red, double green, double blue) {
    auto byte = [](double v) { return static_cast<int32_t>(static_cast<uint32_t>(R(v)) & 0xFFu); };
    return byte(red) + byte(green) * 256 + byte(blue) * 65536;
}

namespace {
// The table row of a colour number; numbers outside the table give black (16).
const std::array<int32_t, 3>& rowOf(double colourNumber) {
    static const std::array<int32_t, 3> black{0, 0, 0};
    int32_t n = R(colourNumber);
    if (n < 1 || static_cast<size_t>(n) > gaColorTable.size())
        n = 16;
    if (static_cast<size_t>(n) > gaColorTable.size())
        return black;
    return gaColorTable[static_cast<size_t>(n) - 1];
}

uint32_t pack(int64_t low, int64_t middle, int64_t high) {
    return static_cast<uint32_t>(low + middle * 256 + high * 65536);
}
}  // namespace

GRAPHICS::LONG GRAPHICS::SETCOLORCODE(double red, double green, double blue) {
    gaColorTable.push_back({R(red), R(green), R(blue)});
    return static_cast<LONG>(gaColorTable.size());
}

GRAPHICS::DWORD GRAPHICS::CHANGECOLOR2BGR(const COLOR& c) const {
    return pack(c.BLUE(), c.GREEN(), c.RED());
}

GRAPHICS::DWORD GRAPHICS::CHANGECOLOR2RGB(const COLOR& c) const {
    return pack(c.RED(), c.GREEN(), c.BLUE());
}

GRAPHICS::DWORD GRAPHICS::CHANGENUM2BGR(double colourNumber) const {
    const auto& row = rowOf(colourNumber);
    return pack(row[2], row[1], row[0]);
}

GRAPHICS::DWORD GRAPHICS::CHANGENUM2RGB(double colourNumber) const {
    const auto& row = rowOf(colourNumber);
    return pack(row[0], row[1], row[2]);
}

COLOR GRAPHICS::CHANGERGB2COLOR(DWORD rgb) const {
    return COLOR(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

GRAPHICS::DWORD GRAPHICS::CHANGERGB2INVERT(DWORD rgb) const {
    return pack(255 - (rgb & 0xFF), 255 - ((rgb >> 8) & 0xFF), 255 - ((rgb >> 16) & 0xFF));
}

GRAPHICS::DWORD GRAPHICS::CHANGERGB2GRAY(DWORD rgb) const {
    int32_t r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
    int32_t v;
    if (r == g && g == b) {
        v = (r + g + b) / 3;
    } else {
        v = (r / 3 + g + b / 2) / 3;
        v = v + (255 - v) / 2;
    }
    return pack(v, v, v);
}

GRAPHICS::LONG GRAPHICS::CHANGERGB2NUM(DWORD rgb) const {
    int32_t r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
    int64_t best = 765;
    LONG result = 0;
    for (size_t i = 0; i < gaColorTable.size(); ++i) {
        const auto& row = gaColorTable[i];
        int64_t distance = std::llabs(static_cast<int64_t>(r) - row[0]) + std::llabs(static_cast<int64_t>(g) - row[1]) +
                           std::llabs(static_cast<int64_t>(b) - row[2]);
        if (distance == 0)
            return static_cast<LONG>(i + 1);
        if (distance < best) {
            best = distance;
            result = static_cast<LONG>(i + 1);
        }
    }
    return result;
}

GRAPHICS::DWORD GRAPHICS::colourOf(const ColourArg& colour) const {
    return colour.isNumber() ? CHANGENUM2RGB(colour.number()) : CHANGECOLOR2RGB(colour.colour());
}

GRAPHICS& GRAPHICS::SETBACKGROUNDCOLOR() {
    if (_LBLACKWHITE)
        _NBACKGRCOLOR = CHANGERGB2GRAY(_NBACKGRCOLOR);
    if (_ODEVICE)
        _ODEVICE->setBACKGROUND(BRUSH(CHANGERGB2COLOR(_NBACKGRCOLOR)));
    if (_PREFRESHMEMDC)
        _PREFRESHMEMDC->setBkColor(_NBACKGRCOLOR);
    return *this;
}

GRAPHICS& GRAPHICS::SETBACKGROUNDCOLOR(const ColourArg& colour) {
    _NBACKGRCOLOR = colourOf(colour);
    return SETBACKGROUNDCOLOR();
}

GRAPHICS& GRAPHICS::SETFILLCOLOR(const ColourArg& colour) {
    _NFILLCOLOR = _LBLACKWHITE ? CHANGERGB2GRAY(colourOf(colour)) : colourOf(colour);
    return *this;
}

GRAPHICS& GRAPHICS::SETGRADIENTCOLOR(const ColourArg& colour) {
    _NGRADIENTCOLOR = _LBLACKWHITE ? CHANGERGB2GRAY(colourOf(colour)) : colourOf(colour);
    return *this;
}

GRAPHICS& GRAPHICS::SETFILLHATCHCOLOR(const ColourArg& colour) {
    if (!_LBLACKWHITE)
        _NFILLHATCHCOL = colourOf(colour);
    return *this;
}

GRAPHICS& GRAPHICS::SETLINECOLOR(const ColourArg& colour) {
    if (!_LBLACKWHITE)
        _NLINECOLOR = colourOf(colour);
    return *this;
}

GRAPHICS& GRAPHICS::SETSTRINGCOLOR(const ColourArg& colour) {
    if (!_LBLACKWHITE)
        _NTEXTCOLOR = colourOf(colour);
    return *this;
}

GRAPHICS& GRAPHICS::SETBLACKANDWHITE(std::optional<bool> on) {
    if (!on.value_or(true)) {
        _LBLACKWHITE = false;
        return *this;
    }
    _LBLACKWHITE = true;
    _NBACKGRCOLOR = CHANGENUM2RGB(15);
    _NLINECOLOR = CHANGENUM2RGB(16);
    _NTEXTCOLOR = CHANGENUM2RGB(16);
    _NSHADOWCOLOR = CHANGENUM2RGB(7);
    _NFILLCOLOR = CHANGENUM2RGB(7);
    _NFILLHATCHCOL = CHANGENUM2RGB(16);
    _NRASTERMODE = 13;
    return SETBACKGROUNDCOLOR();
}

namespace {
// The colour objects made for dynamic values, so that a value is known to
// hold one before it is read as one.
std::unordered_set<const void*>& colourValues() {
    static std::unordered_set<const void*> values;
    return values;
}
}  // namespace

USUAL makeColourValue(const COLOR& colour) {
    COLOR* object = new COLOR(colour);
    colourValues().insert(object);
    std::shared_ptr<void> held(object, [](void* p) {
        colourValues().erase(p);
        delete static_cast<COLOR*>(p);
    });
    return USUAL(held);
}

const COLOR* colourOfValue(const USUAL& value) {
    if (!value.isObject() || !value.asObject())
        return nullptr;
    const void* p = value.asObject().get();
    return colourValues().count(p) ? static_cast<const COLOR*>(p) : nullptr;
}
