// Fonts of the device contexts: a logical font as CreateFont describes it,
// mapped onto the free faces that are installed, and the one text measurer
// that every context asks for text sizes (tests may put their own in place).
#pragma once

#include <QFont>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// The description of a logical font, field by field as CreateFont takes it.
struct FontSpec {
    int32_t height = 0;       // < 0: character height in pixels; > 0: cell height; 0: default size
    int32_t width = 0;        // average character width in pixels; 0: the face's own proportions
    int32_t escapement = 0;   // tenths of a degree, counter-clockwise
    int32_t orientation = 0;
    int32_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int32_t charSet = 0;
    int32_t outPrecision = 0;
    int32_t clipPrecision = 0;
    int32_t quality = 0;         // 1 draft, 2 proof, 3 not antialiased, 4 antialiased
    int32_t pitchAndFamily = 0;  // used when no face name is given
    bool hasFace = false;
    std::string face;  // ANSI
};

// The free face that stands for a face name of the other platform:
// "Arial", "MS Sans Serif", "MS Shell Dlg" give "Liberation Sans", "Courier
// New" gives "Liberation Mono", "Times New Roman" "Liberation Serif"; other
// names are kept.
std::string mapFaceName(const std::string& face);

// A created font.
class Font {
public:
    explicit Font(const FontSpec& lf);
    const FontSpec& logFont() const { return logFont_; }
    // The Qt font of the characters (pixel size set).
    const QFont& qfont() const { return qfont_; }
    // Horizontal stretch that gives the asked average character width.
    double xScale() const { return xScale_; }
    // Character height in pixels (the em size).
    int32_t pixelSize() const { return pixelSize_; }
    // Escapement in degrees.
    double angle() const { return logFont_.escapement / 10.0; }

private:
    FontSpec logFont_;
    QFont qfont_;
    double xScale_ = 1.0;
    int32_t pixelSize_ = 0;
};

// The font a context uses while no other is selected.
const Font& stockFont();

struct TextExtent {
    int32_t cx = 0;
    int32_t cy = 0;
};

// Measures a text (ANSI bytes) in a font, in pixels: cx the advance of the
// whole string, cy the cell height.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual TextExtent measure(const Font& font, const std::string& text) const = 0;
};

// The measurer in use; the default one measures with the font's metrics.
const TextMeasurer& textMeasurer();
// Puts a measurer in place; an empty pointer restores the default.
void setTextMeasurer(std::shared_ptr<TextMeasurer> measurer);

}  // namespace platform
