// Font selection and the font string.
//
// The font string keeps a font as text (the viewers' "TextFont" key):
//   characters 1-4   weight, 4 digits with leading zeros (300, 400, 700 ...)
//   characters 5-8   height in logical units, 4 characters; a negative value
//                    has its minus sign first ("-013")
//   characters 9-12  average character width, 0 for the face's own
//   character 13     "T" italic, "F" upright
//   characters 14-   the face name
// for example "0400-0130000FLucida Sans Unicode".
//
// Weights: a font is light, normal or bold. From numbers: up to 300 light,
// 301 to 699 normal, 700 and more bold; to numbers: light 300, normal 400,
// bold 700.
#pragma once

#include <optional>
#include <string>

#include "platform/fonts.h"
#include "platform/guitypes.h"
#include "platform/usual.h"

class WINDOW;

// A font that remembers how it was made: from a size (WIDTH2, HEIGHT2 in
// logical units as the font creation takes them) or from a point size
// (WIDTH2 and HEIGHT2 both 0), and that knows the light weight.
class SIZEDFONT : public FONT {
public:
    SIZEDFONT() = default;
    // From a point size.
    SIZEDFONT(const std::string& face, double points);
    // A plain font: its point size, bold or normal, italic.
    explicit SIZEDFONT(const FONT& font);
    // From a size: height < 0 the character height, > 0 the cell height,
    // 0 the default size; width 0 the face's own proportions.
    static SIZEDFONT fromSize(int width, int height, const std::string& face);

    int WIDTH2() const { return width2_; }
    int HEIGHT2() const { return height2_; }
    bool LIGHT() const { return light_ && !BOLD(); }
    bool NORMAL() const { return !light_ && !BOLD(); }
    void setLight();
    void setNormal();
    void setBoldWeight();
    // 300 light, 400 normal, 700 bold.
    int weight() const;
    // Sets light, normal or bold from a weight number.
    void setWeight(int weight);

    // The font as the device contexts describe it, with its creation size.
    platform::FontSpec toFontSpec() const;

private:
    int width2_ = 0;
    int height2_ = 0;
    bool light_ = false;
};

// The size of a point size on the screen: the negative character height in
// pixels at 96 pixels per inch (10 points give -13).
int pointsToHeight(double points);

// The font string of a font; "" when there is no font.
std::string FONTTOSTRING(const SIZEDFONT* oFont);
std::string FONTTOSTRING(const FONT& oFont);
// The font of a font string. With uWidth and uHeight both numbers they
// replace the string's width and height; else with uWidth true the font
// gets the default size (width and height 0).
SIZEDFONT STRINGTOFONT(const std::string& cFont, const USUAL& uWidth = USUAL(),
                       const USUAL& uHeight = USUAL());

// The font dialog, opened on a font string, a plain face name or nothing.
class DLGFONTSEL {
public:
    // cFont: a font string, a face name, or "" ("Times New Roman"). nStyle,
    // only for a face name: 1 light, 2 bold, else normal; plus 10 italic.
    DLGFONTSEL(WINDOW* oOwner, const std::string& cFont = "", const USUAL& nStyle = USUAL());

    // Offer TrueType (scalable) fonts only.
    DLGFONTSEL& TRUETYPEFONTS();
    // Offer fixed-pitch fonts only.
    DLGFONTSEL& FIXEDPITCHFONTS();
    // Prefer variable-pitch fonts (no dialog flag).
    DLGFONTSEL& VARIABLEPITCHFONTS();

    // Runs the modal dialog; true when the user confirmed.
    bool SHOW();

    // Valid after a confirmed SHOW; "", 0, false or nothing before.
    std::string FONTNAME() const;
    int HEIGHT() const;
    int WIDTH() const;
    int WEIGHT() const;
    bool ITALIC() const;
    std::string FONTTOSTRING() const;
    // A new font of the choice (also kept as the last font built).
    std::optional<SIZEDFONT> FONT();

    // The dialog's state, as the font dialog gets it.
    const platform::FontSpec& fontRecord() const { return logFont_; }
    uint32_t flags() const { return flags_; }
    int minPoints() const { return minPoints_; }
    int maxPoints() const { return maxPoints_; }

private:
    WINDOW* owner_;
    platform::FontSpec logFont_;
    uint32_t flags_ = 0;
    int minPoints_ = 4;
    int maxPoints_ = 22;
    bool confirmed_ = false;
    std::optional<SIZEDFONT> lastFont_;
};
