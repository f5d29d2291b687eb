#include "controls/prnstring.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/text.h"
#include "platform/dc.h"

std::unique_ptr<platform::PRINTINGDEVICE> goPrintingDevice;

namespace {

std::function<std::string()>& captionSource() {
    static std::function<std::string()> source;
    return source;
}

// trunc(value * parts / whole) in whole numbers, so that no floating-point
// rounding moves a margin by one unit.
int partOf(int value, int parts, int whole) {
    return static_cast<int>(static_cast<int64_t>(value) * parts / whole);
}

// A font whose character height is the given number of device units.
FONT fontOfHeight(const std::string& face, int deviceUnits, int resolution, bool bold) {
    const double points = std::max(1, deviceUnits) * 72.0 / std::max(1, resolution);
    return FONT(face, points, bold);
}

// Runs a function with the device context of the job's printer page.
class ContextCall : public DRAWOBJECT {
public:
    explicit ContextCall(std::function<void(platform::DC&)> fn) : fn_(std::move(fn)) {}
    void DRAW() override {
        if (platform::DC* dc = HANDLE())
            fn_(*dc);
    }

private:
    std::function<void(platform::DC&)> fn_;
};

}  // namespace

void onPrinterPage(const platform::PRINTER& job, const std::function<void(platform::DC&)>& fn) {
    if (platform::PrinterDevice* device = job.drawingDevice()) {
        ContextCall object(fn);
        device->DRAW(object);
    }
}

const char* const PRNSTRING::makerLine = "Printed with PLANOVEXpro";

void setShellCaptionSource(std::function<std::string()> source) {
    captionSource() = std::move(source);
}

PRNSTRING::PRNSTRING(const std::string& cTitle, const std::string& cText)
    : platform::PRINTER("PLANOVEXpro-String", goPrintingDevice.get()), _CTITLE(cTitle), _CTEXT(cText) {}

PRNSTRING::~PRNSTRING() = default;

PrintTextOutput& PRNSTRING::output() const {
    if (override_)
        return *override_;
    if (!pageOutput_)
        const_cast<PRNSTRING*>(this)->pageOutput_ = std::make_unique<PrinterPageText<PrintTextOutput>>(*this);
    return *pageOutput_;
}

platform::FontSpec PRNSTRING::deviceFont() const {
    platform::FontSpec spec = font_.toFontSpec();
    const int res = output().resolution();
    spec.height = -std::max(1, static_cast<int>(std::lround(font_.POINTSIZE() * res / 72.0)));
    spec.quality = 0;
    return spec;
}

DIMENSION PRNSTRING::SIZETEXT(const std::string& text) const {
    return output().textSize(deviceFont(), text);
}

void PRNSTRING::TEXTPRINT(const std::string& text, POINT position) {
    output().textPrint(deviceFont(), text, position);
}

std::string PRNSTRING::takeLine() {
    // Text with LF or CR line ends prints line by line as well.
    const size_t brk = _CTEXT.find_first_of("\r\n");
    if (brk == std::string::npos) {
        std::string line;
        line.swap(_CTEXT);
        return line;
    }
    std::string line = _CTEXT.substr(0, brk);
    size_t next = brk + 1;
    if (_CTEXT[brk] == '\r' && next < _CTEXT.size() && _CTEXT[next] == '\n')
        ++next;
    _CTEXT.erase(0, next);
    return line;
}

bool PRNSTRING::PRINTEREXPOSE(platform::PRINTEREXPOSEEVENT& event) {
    const int W = event.EXPOSEDAREA.WIDTH;
    const int H = event.EXPOSEDAREA.HEIGHT;
    const bool landscape = printingDevice().ORIENTATION() == platform::DMORIENT_LANDSCAPE;
    const int L = landscape ? 46 : 66;
    const int verticalPercent = landscape ? 10 : 7;
    const int horizontalPercent = landscape ? 7 : 10;

    const int mV = partOf(H, verticalPercent, 100);
    const int T0 = H - mV;
    const int B0 = mV;
    const int dy = (T0 - B0) / (L - 1);
    const int T = T0 + dy;
    const int B = B0 + dy;
    const int mH = partOf(W, horizontalPercent, 100);
    const int X = mH;
    const int TW = (W - mH) - mH;

    // Title a pitch high, body lines three quarters of it (fixed pitch),
    // foot lines two thirds.
    const int res = output().resolution();
    const FONT titleFont = fontOfHeight("Arial", dy, res, true);
    const FONT bodyFont = fontOfHeight("Courier New", dy * 3 / 4, res, false);
    const FONT footBold = fontOfHeight("Arial", dy * 2 / 3, res, true);
    const FONT foot = fontOfHeight("Arial", dy * 2 / 3, res, false);

    auto centred = [&](const std::string& text, int y) {
        TEXTPRINT(text, {X + (TW - SIZETEXT(text).WIDTH) / 2, y});
    };

    const FONT saved = GETFONT();
    int y = T;
    if (event.PAGENO == 1) {
        SETFONT(titleFont);
        y -= dy;
        centred("PLANOVEXpro - " + _CTITLE, y);
        y -= 2 * dy;
    }
    y -= 2 * dy;
    SETFONT(bodyFont);
    bool last = false;
    while (y >= B + dy) {
        TEXTPRINT(takeLine(), {X, y});
        y -= dy;
        if (text::isBlank(_CTEXT, text::kBlankTabLineEnd)) {
            last = true;
            break;
        }
    }

    SETFONT(footBold);
    centred("- " + std::to_string(event.PAGENO) + " -", B - 2 * dy);
    SETFONT(foot);
    centred(makerLine, partOf(H, 25, 1000));
    const auto& caption = captionSource();
    centred(caption ? caption() : std::string(), partOf(H, 1, 100));
    SETFONT(saved);
    return !last;
}
