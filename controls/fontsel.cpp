/*
 * Converts fonts to and from the fixed-position font string and drives the font dialog. SIZEDFONT
 * extends FONT with its creation width and height and a light weight, and FONTTOSTRING writes
 * weight, height, width, italic flag and face. STRINGTOFONT and the DLGFONTSEL constructor read
 * these back from fixed slices. DLGFONTSEL fills a font record from a font string or from a face
 * name and style; its option methods add dialog flags, and SHOW runs the dialog and replaces the
 * record with the choice. Every accessor gives a value only after a confirmed SHOW.
 */
#include "controls/fontsel.h"

#include <algorithm>
#include <cmath>

#include "foundation/text.h"
#include "platform/fontdialog.h"

namespace {

// Both the constructor and SHOW cut the face to this length.
constexpr int kMaxFaceLength = 31;  // the font record's face field holds 31 characters and a NUL

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A number in 4 characters with leading zeros; a negative one has its minus
// sign first. Values that 4 characters cannot hold are cut to the nearest
// one that fits, so the fixed positions of the string stay intact.
std::string fourDigits(int value) {
    // -999 is the lowest value whose minus sign and three digits fit, and 9999 the highest value
    // in four digits. fourDigits(-13) pads "13" to "013" and gives "-013"; fourDigits(12345) gives
    // "9999".
    value = std::clamp(value, -999, 9999);
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    const size_t width = negative ? 3 : 4;
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

// The number at the start of a slice (blanks before it allowed); 0 when
// there is none.
int sliceNumber(const std::string& s, size_t from, size_t length) {
    return text::leadingInt(text::field(s, from, length));
}

double heightToPoints(int height) {
    // The sign is dropped, so cell and character heights both map to points. With LOGPIXELS 96,
    // -13 gives 13*72/96 = 9.75.
    return std::abs(height) * 72.0 / LOGPIXELS;
}

std::string fontString(int weight, int height, int width, bool italic, const std::string& face) {
    // Weight, height, width and the italic flag fill exactly 13 characters, so the face always
    // starts at index 13.
    return fourDigits(weight) + fourDigits(height) + fourDigits(width) + (italic ? "T" : "F") + face;
}

// MulDiv: the product divided, rounded half away from zero.
int mulDiv(int a, int b, int c) {
    // The product is formed in 64 bits so that it cannot overflow int before the division.
    const long long p = static_cast<long long>(a) * b;
    // Adding half the divisor to the magnitude rounds it half up, and the sign is put back
    // afterwards. mulDiv(10, 96, 72): (960+36)/72 = 13.
    const long long q = (std::llabs(p) + c / 2) / c;
    return static_cast<int>(p < 0 ? -q : q);
}

}  // namespace

// ---------------------------------------------------------------- SIZEDFONT

SIZEDFONT::SIZEDFONT(const std::string& face, double points) : FONT(face, points) {}

SIZEDFONT::SIZEDFONT(const ::FONT& font) : ::FONT(font) {}

SIZEDFONT SIZEDFONT::fromSize(int width, int height, const std::string& face) {
    SIZEDFONT f(face, height == 0 ? 0.0 : heightToPoints(height));
    // The size is stored after construction, so toFontSpec later uses it in place of the point
    // size.
    f.width2_ = width;
    f.height2_ = height;
    return f;
}

void SIZEDFONT::setLight() {
    // Bold is cleared first, because both LIGHT() and weight() test BOLD before light_.
    setBold(false);
    light_ = true;
}

void SIZEDFONT::setNormal() {
    setBold(false);
    light_ = false;
}

void SIZEDFONT::setBoldWeight() {
    setBold(true);
    // Clearing light_ means that a later setBold(false) leaves a normal font, not a light one.
    light_ = false;
}

int SIZEDFONT::weight() const {
    return BOLD() ? 700 : light_ ? 300 : 400;
}

void SIZEDFONT::setWeight(int weight) {
    // Only three weights survive. For example, 550 becomes normal and reads back from weight() as
    // 400.
    if (weight <= 300)
        setLight();
    else if (weight < 700)
        setNormal();
    else
        setBoldWeight();
}

platform::FontSpec SIZEDFONT::toFontSpec() const {
    platform::FontSpec s = ::FONT::toFontSpec();
    // Only a font made from a size overrides the height and width of the base spec; a point-size
    // font keeps the base values.
    if (width2_ != 0 || height2_ != 0) {
        s.height = height2_;
        s.width = width2_;
    }
    // The weight is always set here, because the base spec knows only bold or not and would lose
    // light.
    s.weight = weight();
    return s;
}

int pointsToHeight(double points) {
    // 10 points at 96 pixels per inch: 13.33 rounds to 13, and the result is -13.
    return -static_cast<int>(std::lround(points * LOGPIXELS / 72.0));
}

// ---------------------------------------------------------------- font string

std::string FONTTOSTRING(const SIZEDFONT* oFont) {
    if (!oFont)
        return "";
    int height = oFont->HEIGHT2();
    int width = oFont->WIDTH2();
    // A font made from a point size gets its height derived from that point size. With a point
    // size of 0, height and width both stay 0.
    if (height == 0 && width == 0 && oFont->POINTSIZE() > 0) {
        height = pointsToHeight(oFont->POINTSIZE());
        width = 0;
    }
    return fontString(oFont->weight(), height, width, oFont->ITALIC(), oFont->FACENAME());
}

std::string FONTTOSTRING(const FONT& oFont) {
    // A plain FONT has WIDTH2 and HEIGHT2 of 0, so the point-size branch supplies its height.
    const SIZEDFONT f(oFont);
    return FONTTOSTRING(&f);
}

SIZEDFONT STRINGTOFONT(const std::string& cFont, const USUAL& uWidth, const USUAL& uHeight) {
    const int weight = sliceNumber(cFont, 0, 4);
    int height = sliceNumber(cFont, 4, 4);
    int width = sliceNumber(cFont, 8, 4);
    // A string shorter than 13 characters is read as upright and with no face.
    const bool italic = cFont.size() >= 13 && cFont[12] == 'T';
    const std::string face = cFont.size() > 13 ? text::trimmedRight(cFont.substr(13)) : std::string();
    // The override applies only when both values are numbers. A single number is ignored, and the
    // string's size stays.
    if (uWidth.isNumber() && uHeight.isNumber()) {
        width = static_cast<int>(uWidth.asNumber());
        height = static_cast<int>(uHeight.asNumber());
    } else if (uWidth.isLogic() && uWidth.asLogic()) {
        width = 0;
        height = 0;
    }
    SIZEDFONT f = SIZEDFONT::fromSize(width, height, face);
    f.setItalic(italic);
    f.setWeight(weight);
    return f;
}

// ---------------------------------------------------------------- DLGFONTSEL

DLGFONTSEL::DLGFONTSEL(WINDOW* oOwner, const std::string& cFont, const USUAL& nStyle) : owner_(oOwner) {
    std::string face = !cFont.empty() ? cFont : std::string("Times New Roman");
    // The default size is 10 points as a negative character height, which is -13 when LOGPIXELS is
    // 96.
    int height = -mulDiv(10, LOGPIXELS, 72);
    int width = 0;
    int weight = 400;
    bool italic = false;
    // Only a leading digit marks a font string. Anything else, including "", is taken as a face
    // name.
    if (!cFont.empty() && isDigit(cFont[0])) {
        weight = sliceNumber(cFont, 0, 4);
        height = sliceNumber(cFont, 4, 4);
        width = sliceNumber(cFont, 8, 4);
        italic = cFont.size() >= 13 && cFont[12] == 'T';
        face = cFont.size() > 13 ? cFont.substr(13) : std::string();
    } else if (nStyle.isNumber()) {
        int style = static_cast<int>(nStyle.asNumber());
        // For example, style 12 gives italic and leaves 2, which is bold (700); style 11 gives
        // italic and light; style 0 or 3 gives normal.
        if (style >= 10) {
            italic = true;
            style -= 10;
        }
        if (style == 1)
            weight = 300;
        else if (style == 2)
            weight = 700;
    }
    logFont_.height = height;
    logFont_.width = width;
    logFont_.escapement = 0;
    logFont_.orientation = 0;
    logFont_.weight = weight;
    logFont_.italic = italic;
    logFont_.underline = false;
    logFont_.strikeOut = false;
    logFont_.charSet = 1;  // DEFAULT_CHARSET
    logFont_.pitchAndFamily = 0;
    logFont_.hasFace = true;
    logFont_.face = face.substr(0, kMaxFaceLength);
    // CF_INITTOLOGFONTSTRUCT makes the dialog start from logFont_, and CF_LIMITSIZE makes
    // minPoints_ and maxPoints_ (4 to 22) apply.
    flags_ = platform::CF_SCREENFONTS | platform::CF_INITTOLOGFONTSTRUCT | platform::CF_SCRIPTSONLY |
             platform::CF_LIMITSIZE;
}

DLGFONTSEL& DLGFONTSEL::TRUETYPEFONTS() {
    // Each option returns *this so that calls can be chained before SHOW.
    flags_ |= platform::CF_TTONLY;
    return *this;
}

DLGFONTSEL& DLGFONTSEL::FIXEDPITCHFONTS() {
    flags_ |= platform::CF_FIXEDPITCHONLY;
    logFont_.pitchAndFamily |= 1;
    return *this;
}

DLGFONTSEL& DLGFONTSEL::VARIABLEPITCHFONTS() {
    // Unlike FIXEDPITCHFONTS, this sets only the record's pitch bits and adds no filter flag.
    logFont_.pitchAndFamily |= 2;
    return *this;
}

bool DLGFONTSEL::SHOW() {
    platform::FontDialogRequest request;
    request.owner = owner_;
    request.font = logFont_;
    request.flags = flags_;
    request.minPoints = minPoints_;
    request.maxPoints = maxPoints_;
    const std::optional<platform::FontSpec> chosen = platform::runFontDialog(request);
    // A cancelled SHOW clears confirmed_, which hides any choice confirmed earlier.
    confirmed_ = chosen.has_value();
    if (confirmed_) {
        logFont_ = *chosen;
        logFont_.face = logFont_.face.substr(0, kMaxFaceLength);
    }
    return confirmed_;
}

std::string DLGFONTSEL::FONTNAME() const {
    return confirmed_ ? logFont_.face : std::string();
}
int DLGFONTSEL::HEIGHT() const {
    return confirmed_ ? logFont_.height : 0;
}
int DLGFONTSEL::WIDTH() const {
    return confirmed_ ? logFont_.width : 0;
}
int DLGFONTSEL::WEIGHT() const {
    return confirmed_ ? logFont_.weight : 0;
}
bool DLGFONTSEL::ITALIC() const {
    return confirmed_ && logFont_.italic;
}

std::string DLGFONTSEL::FONTTOSTRING() const {
    if (!confirmed_)
        return "";
    // Only the string trims trailing blanks from the face; FONTNAME returns the face as stored.
    return fontString(logFont_.weight, logFont_.height, logFont_.width, logFont_.italic,
                      text::trimmedRight(logFont_.face));
}

std::optional<SIZEDFONT> DLGFONTSEL::FONT() {
    if (!confirmed_)
        return std::nullopt;
    // Each call builds a fresh font and overwrites lastFont_.
    SIZEDFONT f = SIZEDFONT::fromSize(logFont_.width, logFont_.height, logFont_.face);
    f.setItalic(logFont_.italic);
    f.setWeight(logFont_.weight);
    lastFont_ = f;
    return f;
}
