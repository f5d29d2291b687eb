/*
 * Implements the GUI value types: COLORREF packing, system colours read from the application
 * palette, conversion of point-sized FONTs into FontSpecs, stock and resource pictures, screen
 * geometry and text measuring. Functions that need Qt application state check for it first.
 * Without it they fall back to defaults: a default palette, a null pixmap, or a 1024 by 768
 * screen. Tests can replace screen geometry through the provider and text measuring through the
 * shared measurer.
 */
#include "platform/guitypes.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <cmath>

#include "platform/ansi.h"

// ---------------------------------------------------------------- COLOR

COLOR::COLOR(int red, int green, int blue)
    : red_(static_cast<uint8_t>(red)), green_(static_cast<uint8_t>(green)), blue_(static_cast<uint8_t>(blue)) {}

COLOR COLOR::fromRGB(uint32_t colorref) {
    // Red is the low byte: 0x00FF8000 gives red 0, green 0x80, blue 0xFF.
    return COLOR(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}

uint32_t COLOR::RGBVALUE() const {
    return static_cast<uint32_t>(red_) | (static_cast<uint32_t>(green_) << 8) | (static_cast<uint32_t>(blue_) << 16);
}

QColor COLOR::toQColor() const { return QColor(red_, green_, blue_); }

COLOR GETSYSCOLOR(int index) {
    // Without an application instance, a default-constructed palette is used.
    QPalette pal = QGuiApplication::instance() ? QGuiApplication::palette() : QPalette();
    QColor c;
    switch (index) {
    case COLOR_WINDOW: c = pal.color(QPalette::Active, QPalette::Base); break;
    case COLOR_WINDOWTEXT:
    case COLOR_MENUTEXT: c = pal.color(QPalette::Active, QPalette::WindowText); break;
    case COLOR_HIGHLIGHT: c = pal.color(QPalette::Active, QPalette::Highlight); break;
    case COLOR_HIGHLIGHTTEXT: c = pal.color(QPalette::Active, QPalette::HighlightedText); break;
    case COLOR_BTNFACE:
    case COLOR_MENU:
    case COLOR_SCROLLBAR: c = pal.color(QPalette::Active, QPalette::Button); break;
    case COLOR_BTNTEXT: c = pal.color(QPalette::Active, QPalette::ButtonText); break;
    case COLOR_BTNSHADOW: c = pal.color(QPalette::Active, QPalette::Dark); break;
    case COLOR_BTNHIGHLIGHT: c = pal.color(QPalette::Active, QPalette::Light); break;
    case COLOR_GRAYTEXT: c = pal.color(QPalette::Disabled, QPalette::Text); break;
    case COLOR_INFOTEXT: c = pal.color(QPalette::Active, QPalette::ToolTipText); break;
    case COLOR_INFOBK: c = pal.color(QPalette::Active, QPalette::ToolTipBase); break;
    case COLOR_BACKGROUND:
    case COLOR_WINDOWFRAME: c = pal.color(QPalette::Active, QPalette::Window); break;
    case COLOR_ACTIVECAPTION:
    // Both caption indexes share the highlight colour, and the caption text uses the
    // highlighted-text colour.
    case COLOR_INACTIVECAPTION: c = pal.color(QPalette::Active, QPalette::Highlight); break;
    case COLOR_CAPTIONTEXT: c = pal.color(QPalette::Active, QPalette::HighlightedText); break;
    default: return COLOR(0, 0, 0);
    }
    return COLOR(c.red(), c.green(), c.blue());
}

// ---------------------------------------------------------------- FONT

FONT::FONT(std::string face, double points, bool bold, bool italic)
    : face_(std::move(face)), points_(points), bold_(bold), italic_(italic) {}

// 12 points gives lround(12 * 96 / 72) = 16 pixels.
int FONT::pixelHeight() const { return static_cast<int>(std::lround(points_ * LOGPIXELS / 72.0)); }

platform::FontSpec FONT::toFontSpec() const {
    platform::FontSpec s;
    // A negative height asks for a character height of at least 1 pixel, so tiny sizes do not turn
    // into the default. A size of 0 or less gives height 0, the default size.
    s.height = points_ > 0 ? -std::max(1, pixelHeight()) : 0;
    s.weight = bold_ ? 700 : 400;
    s.italic = italic_;
    s.underline = underline_;
    s.strikeOut = strikeout_;
    s.quality = 4;  // controls show smooth text
    // With an empty face the pitch-and-family value decides, and it is 0 here, so Font picks the
    // sans face.
    s.hasFace = !face_.empty();
    s.face = face_;
    return s;
}

// Goes through Font, so the face mapping and pixel sizing match the device contexts.
QFont FONT::toQFont() const { return platform::Font(toFontSpec()).qfont(); }

bool FONT::operator==(const FONT& o) const {
    return face_ == o.face_ && points_ == o.points_ && bold_ == o.bold_ && italic_ == o.italic_ &&
           underline_ == o.underline_ && strikeout_ == o.strikeout_;
}

// ---------------------------------------------------------------- ICON, BITMAP

namespace {
QPixmap stockPixmap(int stockNumber) {
    // Style pixmaps need a widget application; otherwise a null pixmap is returned.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return {};
    QStyle::StandardPixmap sp;
    switch (stockNumber) {
    case ICONHAND: sp = QStyle::SP_MessageBoxCritical; break;
    case ICONQUESTION: sp = QStyle::SP_MessageBoxQuestion; break;
    case ICONEXCLAMATION: sp = QStyle::SP_MessageBoxWarning; break;
    case ICONASTERISK: sp = QStyle::SP_MessageBoxInformation; break;
    // ICONAPPLICATION and unknown numbers fall back to the computer icon.
    default: sp = QStyle::SP_ComputerIcon; break;
    }
    return QApplication::style()->standardIcon(sp).pixmap(32, 32);
}
}  // namespace

ICON::ICON(int stockNumber) : pixmap_(stockPixmap(stockNumber)) {}
ICON::ICON(const std::string& resourceName) : pixmap_(platform::loadResourceImage(resourceName)) {}
BITMAP::BITMAP(const std::string& resourceName) : pixmap_(platform::loadResourceImage(resourceName)) {}

namespace platform {

QPixmap loadResourceImage(const std::string& name) {
    if (name.empty())
        return {};
    const QString wanted = QString::fromStdString(name);
    QDir dir(QStringLiteral(":/images"));
    // Files are listed in name order, so when several share a base name apart from case or
    // extension, the first in that order wins.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& fi : entries)
        if (fi.completeBaseName().compare(wanted, Qt::CaseInsensitive) == 0)
            return QPixmap(fi.absoluteFilePath());
    return {};
}

// ---------------------------------------------------------------- screen

namespace {
std::function<ScreenInfo()> gScreenProvider;
}  // namespace

ScreenInfo screenInfo() {
    if (gScreenProvider)
        return gScreenProvider();
    ScreenInfo info;
    QScreen* primary = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    if (!primary) {
        // Without an application or primary screen, a fixed 1024 by 768 desktop is reported, with
        // one monitor and caption height 0.
        info.primaryWidth = info.virtualWidth = 1024;
        info.primaryHeight = info.virtualHeight = 768;
        return info;
    }
    const QRect p = primary->geometry();
    const QRect v = primary->virtualGeometry();
    info.primaryWidth = p.width();
    info.primaryHeight = p.height();
    info.virtualWidth = v.width();
    info.virtualHeight = v.height();
    info.monitorCount = static_cast<int>(QGuiApplication::screens().size());
    // The caption height comes from the widget style only under a QApplication; otherwise it stays
    // 0.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        info.captionHeight = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return info;
}

void setScreenProvider(std::function<ScreenInfo()> provider) { gScreenProvider = std::move(provider); }

DIMENSION measureText(const FONT& font, const std::string& text) {
    // A FONT without a positive size is measured in the stock font.
    const TextExtent e = font.isValid() ? textMeasurer().measure(Font(font.toFontSpec()), text)
                                        : textMeasurer().measure(stockFont(), text);
    return {e.cx, e.cy};
}

}  // namespace platform
