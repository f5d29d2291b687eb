// Value types of the GUI layer: points, sizes and boxes in canvas
// coordinates, colours, brushes, fonts, icons, bitmaps and hyperlabels, plus
// the screen geometry and text measuring that windows rely on.
//
// Canvas coordinates: origins are measured from the lower-left corner of the
// owner's canvas (or of the primary screen for a window without owner), with
// y growing upward. Sizes are pixels.
#pragma once

#include <QPixmap>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/fonts.h"

class QColor;
class QFont;

struct POINT {
    int X = 0;
    int Y = 0;
    bool operator==(const POINT& o) const { return X == o.X && Y == o.Y; }
    bool operator!=(const POINT& o) const { return !(*this == o); }
};

struct DIMENSION {
    int WIDTH = 0;
    int HEIGHT = 0;
    bool operator==(const DIMENSION& o) const { return WIDTH == o.WIDTH && HEIGHT == o.HEIGHT; }
    bool operator!=(const DIMENSION& o) const { return !(*this == o); }
};

// A rectangle in canvas coordinates: X, Y its lower-left corner. BOTTOM is
// the smaller y value, TOP the larger; RIGHT and TOP lie just outside.
struct BOUNDINGBOX {
    int X = 0;
    int Y = 0;
    int WIDTH = 0;
    int HEIGHT = 0;

    BOUNDINGBOX() = default;
    BOUNDINGBOX(int x, int y, int w, int h) : X(x), Y(y), WIDTH(w), HEIGHT(h) {}
    BOUNDINGBOX(POINT p, DIMENSION d) : X(p.X), Y(p.Y), WIDTH(d.WIDTH), HEIGHT(d.HEIGHT) {}

    int LEFT() const { return X; }
    int RIGHT() const { return X + WIDTH; }
    int BOTTOM() const { return Y; }
    int TOP() const { return Y + HEIGHT; }
    POINT ORIGIN() const { return {X, Y}; }
    DIMENSION EXTENT() const { return {WIDTH, HEIGHT}; }
    bool operator==(const BOUNDINGBOX& o) const {
        return X == o.X && Y == o.Y && WIDTH == o.WIDTH && HEIGHT == o.HEIGHT;
    }
};

// A colour of red, green and blue bytes.
class COLOR {
public:
    COLOR() = default;
    COLOR(int red, int green, int blue);
    // From a COLORREF: red the low byte, then green, then blue.
    static COLOR fromRGB(uint32_t colorref);

    int RED() const { return red_; }
    int GREEN() const { return green_; }
    int BLUE() const { return blue_; }
    // The COLORREF: red + green * 256 + blue * 65536.
    uint32_t RGBVALUE() const;
    QColor toQColor() const;
    bool operator==(const COLOR& o) const { return red_ == o.red_ && green_ == o.green_ && blue_ == o.blue_; }
    bool operator!=(const COLOR& o) const { return !(*this == o); }

private:
    uint8_t red_ = 0, green_ = 0, blue_ = 0;
};

// System colour indexes (GetSysColor).
enum SYSCOLORINDEX : int {
    COLOR_SCROLLBAR = 0,
    COLOR_BACKGROUND = 1,
    COLOR_ACTIVECAPTION = 2,
    COLOR_INACTIVECAPTION = 3,
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_MENUTEXT = 7,
    COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_INFOTEXT = 23,
    COLOR_INFOBK = 24,
};
// The desktop palette's colour for a system colour index; black for an
// unknown index.
COLOR GETSYSCOLOR(int index);

// A solid brush of one colour, or the hollow brush that paints nothing.
class BRUSH {
public:
    BRUSH() = default;  // hollow
    explicit BRUSH(const COLOR& color) : color_(color), hollow_(false) {}
    static BRUSH sysColor(int index) { return BRUSH(GETSYSCOLOR(index)); }
    bool ISHOLLOW() const { return hollow_; }
    const COLOR& color() const { return color_; }

private:
    COLOR color_;
    bool hollow_ = true;
};

// A font by its Windows face name and size in typographic points. The face is
// mapped to an installed free face when the font is used (platform/fonts.h,
// whose font and text measurer the windows share with the device contexts).
class FONT {
public:
    FONT() = default;
    FONT(std::string face, double points, bool bold = false, bool italic = false);

    const std::string& FACENAME() const { return face_; }
    double POINTSIZE() const { return points_; }
    bool BOLD() const { return bold_; }
    bool ITALIC() const { return italic_; }
    bool UNDERLINE() const { return underline_; }
    bool STRIKEOUT() const { return strikeout_; }
    void setBold(bool on) { bold_ = on; }
    void setItalic(bool on) { italic_ = on; }
    void setUnderline(bool on) { underline_ = on; }
    void setStrikeout(bool on) { strikeout_ = on; }
    bool isValid() const { return points_ > 0; }

    // The character height in pixels at the layer's 96 pixels per inch:
    // points * 96 / 72, rounded.
    int pixelHeight() const;
    QFont toQFont() const;
    // The same font as the device contexts describe it.
    platform::FontSpec toFontSpec() const;

    bool operator==(const FONT& o) const;

private:
    std::string face_;
    double points_ = 0;
    bool bold_ = false, italic_ = false, underline_ = false, strikeout_ = false;
};

// Pixels per inch of the layer's screen units; fonts and dialog units are
// computed with it, whatever the display scaling (Qt scales logical pixels).
constexpr int LOGPIXELS = 96;

// Stock icon numbers.
enum STOCKICON : int {
    ICONAPPLICATION = 1,
    ICONHAND = 2,
    ICONQUESTION = 3,
    ICONEXCLAMATION = 4,
    ICONASTERISK = 5,
};

// A picture resource of the program: a named image of the program's
// resources (matched without regard to case), or a stock picture.
class ICON {
public:
    ICON() = default;
    explicit ICON(int stockNumber);
    explicit ICON(const std::string& resourceName);
    explicit ICON(const QPixmap& pixmap) : pixmap_(pixmap) {}
    bool isValid() const { return !pixmap_.isNull(); }
    DIMENSION SIZE() const { return {pixmap_.width(), pixmap_.height()}; }
    const QPixmap& pixmap() const { return pixmap_; }

private:
    QPixmap pixmap_;
};

class BITMAP {
public:
    BITMAP() = default;
    explicit BITMAP(const std::string& resourceName);
    explicit BITMAP(const QPixmap& pixmap) : pixmap_(pixmap) {}
    bool isValid() const { return !pixmap_.isNull(); }
    DIMENSION SIZE() const { return {pixmap_.width(), pixmap_.height()}; }
    const QPixmap& pixmap() const { return pixmap_; }

private:
    QPixmap pixmap_;
};

// The caption, description (status text and tool tip) and help context of a
// control or window, under the name the control was created with.
struct HYPERLABEL {
    std::string NAME;
    std::string CAPTION;
    std::string DESCRIPTION;
    std::string HELPCONTEXT;
};

namespace platform {

// Pictures of the program's resources live in the Qt resource folder
// ":/images"; a name is matched against the file names without extension,
// without regard to case. A null pixmap when there is none.
QPixmap loadResourceImage(const std::string& name);

// Screen geometry as the windows see it: the primary monitor, the whole
// desktop (the virtual screen), the number of monitors and the height of a
// window caption.
struct ScreenInfo {
    int primaryWidth = 0;
    int primaryHeight = 0;
    int virtualWidth = 0;
    int virtualHeight = 0;
    int monitorCount = 1;
    int captionHeight = 0;
};
ScreenInfo screenInfo();
// Tests put a fixed geometry in place of the real screens; empty: the real.
void setScreenProvider(std::function<ScreenInfo()> provider);

// Measures a one-line text (ANSI) in a font: width and line height in
// pixels. Line breaks count as characters. It asks the program's one text
// measurer (platform::textMeasurer, fonts.h), which tests may replace.
DIMENSION measureText(const FONT& font, const std::string& text);

}  // namespace platform
