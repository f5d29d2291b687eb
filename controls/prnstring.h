// The plain-text print job: a title and a multi-line text on as many pages
// as needed, with a page number and two foot lines (the maker, and the
// shell window's caption) on every page. Lines are never wrapped; a line
// longer than the text width runs past the right margin.
//
// Lines per page and margins follow the orientation of the printing device:
// portrait 66 lines, vertical margin 7 %, horizontal 10 %; landscape 46
// lines, vertical 10 %, horizontal 7 %. Page 1 carries the title and L - 6
// body lines, later pages L - 3 (more when the line pitch leaves a rest).
//
// Use: create with title and text, ISVALID, START (only when valid),
// DESTROY.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/dc.h"
#include "platform/devices.h"
#include "platform/fonts.h"

// The program's printing device; the shell creates and replaces it.
extern std::unique_ptr<platform::PRINTINGDEVICE> goPrintingDevice;

// The source of the shell window's current caption, which every page
// prints on its last foot line; the shell puts it in place.
void setShellCaptionSource(std::function<std::string()> source);

// Where the job's texts go: the real output draws on the job's printer
// page; tests put a recorder in its place.
class PrintTextOutput {
public:
    virtual ~PrintTextOutput() = default;
    // Device units per inch.
    virtual int resolution() const = 0;
    // The size of a text's cell in a font, in device units.
    virtual DIMENSION textSize(const platform::FontSpec& font, const std::string& text) const = 0;
    // Prints a text with its cell's lower-left corner at the point (device
    // units from the printable area's lower-left corner, y upward).
    virtual void textPrint(const platform::FontSpec& font, const std::string& text, POINT position) = 0;
};

// Runs a function with the device context of a print job's printer page.
void onPrinterPage(const platform::PRINTER& job, const std::function<void(platform::DC&)>& fn);

// The texts on a print job's printer page, measured and printed in the
// printer's own units; Base is PrintTextOutput or an output that adds to it.
template <class Base>
class PrinterPageText : public Base {
public:
    explicit PrinterPageText(const platform::PRINTER& job) : job_(job) {}

    int resolution() const override {
        int dpi = 0;
        call([&](platform::DC& dc) { dpi = dc.getDeviceCaps(platform::LOGPIXELSY); });
        return dpi > 0 ? dpi : LOGPIXELS;
    }
    DIMENSION textSize(const platform::FontSpec& font, const std::string& text) const override {
        const platform::TextExtent e = platform::textMeasurer().measure(platform::Font(font), text);
        return {e.cx, e.cy};
    }
    void textPrint(const platform::FontSpec& font, const std::string& text, POINT at) override {
        const platform::Font f(font);
        call([&](platform::DC& dc) {
            const platform::Font* oldFont = dc.selectFont(&f);
            const uint32_t oldAlign = dc.setTextAlign(platform::TA_LEFT | platform::TA_BOTTOM);
            const int32_t oldMode = dc.setBkMode(platform::TRANSPARENT);
            const platform::COLORREF oldColour = dc.setTextColor(0);
            // A clip left behind by a picture on the page does not cut the texts.
            const std::optional<QRect> oldClip = dc.clipRect();
            dc.selectClipRect(std::nullopt);
            dc.textOut(at.X, at.Y, text);
            dc.selectClipRect(oldClip);
            dc.setTextColor(oldColour);
            dc.setBkMode(oldMode);
            dc.setTextAlign(oldAlign);
            dc.selectFont(oldFont);
        });
    }

protected:
    void call(const std::function<void(platform::DC&)>& fn) const { onPrinterPage(job_, fn); }

private:
    const platform::PRINTER& job_;
};

class PRNSTRING : public platform::PRINTER {
public:
    // On the program's printing device, job name "PLANOVEXpro-String".
    PRNSTRING(const std::string& cTitle, const std::string& cText);
    ~PRNSTRING() override;

    // Prints one page; true when another page follows.
    bool PRINTEREXPOSE(platform::PRINTEREXPOSEEVENT& event) override;

    // The font of the text operations, its point size taken at the printer's
    // resolution.
    const FONT& GETFONT() const { return font_; }
    void SETFONT(const FONT& font) { font_ = font; }
    DIMENSION SIZETEXT(const std::string& text) const;
    void TEXTPRINT(const std::string& text, POINT position);

    // Puts another output in place of the printer page (null: the page).
    void setTextOutput(PrintTextOutput* output) { override_ = output; }
    // The text still to print; lines leave it as they are printed.
    const std::string& remainingText() const { return _CTEXT; }

    // The foot line that names the maker.
    static const char* const makerLine;

private:
    // The next line, taken off the front of the text: it ends at CR LF, LF
    // or CR.
    std::string takeLine();
    PrintTextOutput& output() const;
    platform::FontSpec deviceFont() const;

    std::string _CTITLE;
    std::string _CTEXT;
    FONT font_{"Courier New", 10};
    PrintTextOutput* override_ = nullptr;
    std::unique_ptr<PrintTextOutput> pageOutput_;
};
