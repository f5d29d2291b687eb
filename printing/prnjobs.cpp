#include "printing/prnjobs.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "graphics/graphics.h"
#include "graphics/gwindowbase.h"
#include "platform/dc.h"
#include "platform/fonts.h"
#include "platform/shellwindow.h"
#include "platform/window.h"
#include "printing/capture.h"
#include "shell/winshell.h"

namespace {

// Texts and picture on the job's printer page.
class PageOutput : public PrinterPageText<WindowPrintOutput> {
public:
    using PrinterPageText::PrinterPageText;
    void drawImage(const QImage& upright, const BOUNDINGBOX& box) override {
        call([&](platform::DC& dc) { drawUprightImage(dc, upright, box); });
    }
};

// A font of the given points as the printer's device units measure it.
platform::FontSpec deviceFont(const FONT& font, int resolution) {
    platform::FontSpec spec = font.toFontSpec();
    spec.height = -std::max(1, static_cast<int>(std::lround(font.POINTSIZE() * std::max(1, resolution) / 72.0)));
    spec.quality = 0;
    return spec;
}

// The texts of both jobs: a text centred between left and left + width.
struct JobTexts {
    WindowPrintOutput& out;
    int resolution;

    void centred(const FONT& font, const std::string& text, int left, int width, int y) {
        const platform::FontSpec spec = deviceFont(font, resolution);
        const int textWidth = out.textSize(spec, text).WIDTH;
        out.textPrint(spec, text, {left + (width - textWidth) / 2, y});
    }
    int lineHeight(const FONT& font) { return out.textSize(deviceFont(font, resolution), "Ag").HEIGHT; }
};

std::string shellCaption() {
    return goShell ? goShell->CAPTION() : std::string();
}

std::string captionOf(const WINDOW* window) {
    return window ? window->CAPTION() : std::string();
}

bool landscape() {
    return goPrintingDevice && goPrintingDevice->ORIENTATION() == platform::DMORIENT_LANDSCAPE;
}

// The whole part, toward zero.
int whole(double value) {
    return static_cast<int>(std::trunc(value));
}

template <class Base>
bool paintAs(WINDOW& window, GRAPHICS& surface) {
    if (auto* w = dynamic_cast<GWindowBase<Base>*>(&window)) {
        w->PAINT(&surface);
        return true;
    }
    return false;
}

}  // namespace

FONT windowPrintTitleFont() {
    return FONT("Arial", 14, true);
}

FONT windowPrintFootFont() {
    return FONT("Arial", 8, false);
}

bool paintWindowOn(WINDOW& window, GRAPHICS& surface) {
    return paintAs<CHILDAPPWINDOW>(window, surface) || paintAs<TOPAPPWINDOW>(window, surface) ||
           paintAs<DATAWINDOW>(window, surface) || paintAs<DIALOGWINDOW>(window, surface) ||
           paintAs<SHELLWINDOW>(window, surface);
}

BOUNDINGBOX windowImagePlacement(int imageWidth, int imageHeight, int left, int width, int bottom, int top,
                                 int dpi) {
    const int height = top - bottom;
    if (imageWidth <= 0 || imageHeight <= 0 || width <= 0 || height <= 0)
        return {};
    double scale = std::max(1, dpi) / double(LOGPIXELS);
    scale = std::min({scale, double(width) / imageWidth, double(height) / imageHeight});
    const int w = std::max(1, whole(imageWidth * scale));
    const int h = std::max(1, whole(imageHeight * scale));
    return {left + (width - w) / 2, top - h, w, h};
}

void drawUprightImage(platform::DC& dc, const QImage& upright, const BOUNDINGBOX& box) {
    if (upright.isNull() || box.WIDTH <= 0 || box.HEIGHT <= 0)
        return;
    // A block transfer maps the source's first row onto the box's lower
    // edge: hand it the rows bottom-up, as a device-independent bitmap
    // holds them.
    QImage rows = upright.convertToFormat(QImage::Format_RGB32).mirrored(false, true);
    platform::DC source(&rows);
    dc.stretchBlt(box.X, box.Y, box.WIDTH, box.HEIGHT, source, 0, 0, rows.width(), rows.height());
}

// ---------------------------------------------------------------- PRNGRAPHIK

namespace {

// The drawing area in percent of the printable area: square, centred across.
USUAL areaLeft() { return landscape() ? 22.0 : 12.5; }
USUAL areaBottom() { return landscape() ? 10.0 : 20.0; }
USUAL areaWidth() { return landscape() ? 56.0 : 75.0; }

}  // namespace

PRNGRAPHIK::PRNGRAPHIK(WINDOW* oWindow)
    : GPRINTER(captionOf(oWindow), goPrintingDevice.get(), areaLeft(), areaBottom(), areaWidth(), USUAL(-1.0)),
      _OFENSTER(oWindow) {}

PRNGRAPHIK::~PRNGRAPHIK() = default;

WindowPrintOutput& PRNGRAPHIK::output() {
    if (override_)
        return *override_;
    if (!page_)
        page_ = std::make_unique<PageOutput>(*this);
    return *page_;
}

bool PRNGRAPHIK::PRINTEREXPOSE(platform::PRINTEREXPOSEEVENT& event) {
    const int W = event.EXPOSEDAREA.WIDTH;
    const int H = event.EXPOSEDAREA.HEIGHT;
    JobTexts texts{output(), output().resolution()};
    // The texts go first: the clip of the picture's area must not cut them.
    texts.centred(windowPrintTitleFont(), captionOf(_OFENSTER), 0, W, whole(0.9 * H));
    texts.centred(windowPrintFootFont(), PRNSTRING::makerLine, 0, W, whole(0.025 * H));
    texts.centred(windowPrintFootFont(), shellCaption(), 0, W, whole(0.01 * H));
    PAINTNEW();
    return false;
}

void PRNGRAPHIK::PAINT() {
    if (_OFENSTER && _OGRAPHICS)
        paintWindowOn(*_OFENSTER, *_OGRAPHICS);
}

void PRNGRAPHIK::DESTROY() {
    _OFENSTER = nullptr;
    GPRINTER::DESTROY();
}

// ---------------------------------------------------------------- PRNFENSTER

PRNFENSTER::PRNFENSTER(WINDOW* oWindow)
    : platform::PRINTER(captionOf(oWindow), goPrintingDevice.get()), _OFENSTER(oWindow) {}

PRNFENSTER::~PRNFENSTER() = default;

WindowPrintOutput& PRNFENSTER::output() {
    if (override_)
        return *override_;
    if (!page_)
        page_ = std::make_unique<PageOutput>(*this);
    return *page_;
}

bool PRNFENSTER::PRINTEREXPOSE(platform::PRINTEREXPOSEEVENT& event) {
    const double fV = landscape() ? 0.1 : 0.07;
    const double fH = landscape() ? 0.07 : 0.1;
    const int W = event.EXPOSEDAREA.WIDTH;
    const int H = event.EXPOSEDAREA.HEIGHT;
    const int L = whole(W * fH);
    const int R = W - whole(W * fH);
    const int U = R - L;
    const int resolution = output().resolution();
    JobTexts texts{output(), resolution};

    const int titleY = H - whole(H * fV);
    texts.centred(windowPrintTitleFont(), captionOf(_OFENSTER), L, U, titleY);

    // The picture lies between the title and the bottom lines, half a line
    // away from each.
    if (_OFENSTER) {
        const QImage picture = captureWindowImage(*_OFENSTER, true);
        if (!picture.isNull()) {
            const int titleHeight = texts.lineHeight(windowPrintTitleFont());
            const int footHeight = texts.lineHeight(windowPrintFootFont());
            const int top = titleY - titleHeight - titleHeight / 2;
            const int bottom = whole(0.025 * H) + footHeight + footHeight / 2;
            const BOUNDINGBOX box = windowImagePlacement(picture.width(), picture.height(), L, U, bottom, top,
                                                         resolution);
            if (box.WIDTH > 0 && box.HEIGHT > 0)
                output().drawImage(picture, box);
        }
    }

    texts.centred(windowPrintFootFont(), PRNSTRING::makerLine, L, U, whole(0.025 * H));
    texts.centred(windowPrintFootFont(), shellCaption(), L, U, whole(0.01 * H));
    return false;
}

void PRNFENSTER::DESTROY() {
    _OFENSTER = nullptr;
    platform::PRINTER::DESTROY();
}
