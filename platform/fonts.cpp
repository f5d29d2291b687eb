/*
 * Turns a FontSpec into a Qt font. The face name is mapped to an installed free face or picked
 * from the pitch-and-family bits, and the height becomes a pixel size; a positive cell height is
 * converted by probing the face's metrics. A requested average width becomes a horizontal scale,
 * not a change of font. Text sizes come from one process-wide measurer slot, which falls back to a
 * measurer over Qt font metrics.
 */
#include "platform/fonts.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/ansi.h"
#include "platform/textops.h"

namespace platform {
namespace {

const char* kSans = "Liberation Sans";
const char* kSerif = "Liberation Serif";
const char* kMono = "Liberation Mono";

// The free face for a pitch-and-family value (no face name given).
const char* faceForFamily(int32_t pitchAndFamily) {
    // The low two bits give the pitch, and fixed pitch wins over any family bits.
    if ((pitchAndFamily & 0x03) == 1)  // fixed pitch
        return kMono;
    switch (pitchAndFamily & 0xF0) {
    case 0x10:  // roman
        return kSerif;
    case 0x30:  // modern
        return kMono;
    default:  // swiss, script, decorative, don't care
        return kSans;
    }
}

// Character height of the default size, in pixels.
constexpr int kDefaultPixelSize = 13;

class MetricsMeasurer : public TextMeasurer {
public:
    TextExtent measure(const Font& font, const std::string& text) const override {
        QFontMetricsF fm(font.qfont());
        TextExtent e;
        // The advance is multiplied by xScale so that a stretched font measures as wide as it
        // draws; cy stays the unscaled cell height.
        e.cx = static_cast<int32_t>(std::lround(fm.horizontalAdvance(toQString(text)) * font.xScale()));
        e.cy = static_cast<int32_t>(std::lround(fm.height()));
        return e;
    }
};

std::shared_ptr<TextMeasurer>& measurerSlot() {
    static std::shared_ptr<TextMeasurer> slot;
    return slot;
}

}  // namespace

std::string mapFaceName(const std::string& face) {
    std::string l = asciiLower(face);
    if (l == "arial" || l == "ms sans serif" || l == "microsoft sans serif" || l == "ms shell dlg" ||
        l == "ms shell dlg 2")
        return kSans;
    if (l == "courier new")
        return kMono;
    if (l == "times new roman")
        return kSerif;
    return face;
}

Font::Font(const FontSpec& lf) : logFont_(lf) {
    QString family = lf.hasFace && !lf.face.empty() ? toQString(mapFaceName(lf.face))
                                                          : QString::fromLatin1(faceForFamily(lf.pitchAndFamily));
    qfont_.setFamily(family);
    // A weight of 0 stands for normal (400); other weights are clamped into 1 to 1000.
    qfont_.setWeight(static_cast<QFont::Weight>(std::clamp<int32_t>(lf.weight == 0 ? 400 : lf.weight, 1, 1000)));
    qfont_.setItalic(lf.italic);
    qfont_.setUnderline(lf.underline);
    qfont_.setStrikeOut(lf.strikeOut);
    qfont_.setStyleStrategy(lf.quality == 4 ? QFont::PreferAntialias : QFont::NoAntialias);

    if (lf.height < 0) {
        pixelSize_ = -lf.height;
    } else if (lf.height > 0) {
        // A positive height is the cell height: find the character height
        // whose cell it is.
        QFont probe(qfont_);
        // Measure the cell at 100 pixels and scale. If that cell is 117 pixels, a height of 20
        // gives lround(20 * 100 / 117) = 17.
        probe.setPixelSize(100);
        double cell = QFontMetricsF(probe).height();
        pixelSize_ = cell > 0 ? static_cast<int32_t>(std::lround(lf.height * 100.0 / cell)) : lf.height;
    } else {
        pixelSize_ = kDefaultPixelSize;
    }
    // Never below 1 pixel, even when the conversion gives 0.
    qfont_.setPixelSize(std::max<int32_t>(1, pixelSize_));

    if (lf.width > 0) {
        double natural = QFontMetricsF(qfont_).averageCharWidth();
        if (natural > 0)
            xScale_ = lf.width / natural;
    }
}

const Font& stockFont() {
    static const Font font([] {
        FontSpec s;
        s.hasFace = true;
        s.face = "MS Sans Serif";
        return s;
    }());
    return font;
}

const TextMeasurer& textMeasurer() {
    static const MetricsMeasurer fallback;
    const auto& slot = measurerSlot();
    return slot ? *slot : static_cast<const TextMeasurer&>(fallback);
}

void setTextMeasurer(std::shared_ptr<TextMeasurer> measurer) { measurerSlot() = std::move(measurer); }

}  // namespace platform
