// The two one-page print jobs of a window. PRNGRAPHIK (print kind 2) lets
// the window draw its picture a second time, through its PAINT, on the
// printer's drawing surface inside a square area of the page; PRNFENSTER
// (print kind 1) puts the window's screen image on the page. Both print the
// window's caption as a title at the top and two bottom lines: the maker
// notice and the shell window's caption. Both print on goPrintingDevice and
// follow its orientation (landscape or portrait).
//
// Use: construct with the window, ISVALID, START (one page), DESTROY.
#pragma once

// The page output draws upright QImage pictures, the pixel type of platform::Bitmap and DC.
#include <QImage>
#include <string>

#include "controls/prnstring.h"
#include "graphics/gprinter.h"
#include "platform/devices.h"

class GRAPHICS;
class WINDOW;

namespace platform {
class DC;
}

// Where the jobs' texts and window picture go: the real output draws on the
// job's printer page; tests put a recorder in its place.
class WindowPrintOutput : public PrintTextOutput {
public:
    // Draws a picture, given upright (top row first), stretched into a box
    // of device units (lower-left corner, y upward).
    virtual void drawImage(const QImage& upright, const BOUNDINGBOX& box) = 0;
};

// The fonts of the jobs: the title (bold) and the bottom lines.
FONT windowPrintTitleFont();
FONT windowPrintFootFont();

// Lets the window draw into a surface through its PAINT(surface). False
// when the window is no window of the graphics library (it draws nothing).
bool paintWindowOn(WINDOW& window, GRAPHICS& surface);

// Where the window picture lands on a page of a form-image job: stretched
// by the printer's resolution against the screen's (dpi / 96), made smaller
// where it would not fit between left and left + width and between bottom
// and top, keeping its proportions; centred across, just below top.
BOUNDINGBOX windowImagePlacement(int imageWidth, int imageHeight, int left, int width, int bottom, int top,
                                 int dpi);

// Draws an upright picture into a box of a context whose y axis points up
// (the printer's), as the platform's stretched block transfer does.
void drawUprightImage(platform::DC& dc, const QImage& upright, const BOUNDINGBOX& box);

// The graphics job (print kind 2).
class PRNGRAPHIK : public GPRINTER {
public:
    explicit PRNGRAPHIK(WINDOW* oWindow);
    ~PRNGRAPHIK() override;

    // Title, bottom lines, then the window's picture; false: one page.
    bool PRINTEREXPOSE(platform::PRINTEREXPOSEEVENT& event) override;
    // The window's PAINT with the job's surface.
    void PAINT() override;
    void DESTROY() override;

    WINDOW* _OFENSTER = nullptr;

    // The drawing area on the page, device units (x, y from the printable
    // area's lower-left corner).
    BOUNDINGBOX printArea() const { return {_NPRINTX, _NPRINTY, _NPRINTWIDTH, _NPRINTHEIGHT}; }
    GRAPHICS* surface() const { return _OGRAPHICS.get(); }
    // Puts another output in place of the printer page (null: the page).
    void setOutput(WindowPrintOutput* output) { override_ = output; }

private:
    WindowPrintOutput& output();
    WindowPrintOutput* override_ = nullptr;
    std::unique_ptr<WindowPrintOutput> page_;
};

// The form-image job (print kind 1).
class PRNFENSTER : public platform::PRINTER {
public:
    explicit PRNFENSTER(WINDOW* oWindow);
    ~PRNFENSTER() override;

    // Title, window image, bottom lines; false: one page.
    bool PRINTEREXPOSE(platform::PRINTEREXPOSEEVENT& event) override;
    void DESTROY() override;

    WINDOW* _OFENSTER = nullptr;

    void setOutput(WindowPrintOutput* output) { override_ = output; }

private:
    WindowPrintOutput& output();
    WindowPrintOutput* override_ = nullptr;
    std::unique_ptr<WindowPrintOutput> page_;
};
