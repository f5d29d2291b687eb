// GPRINTER: the printer device of the graphics library, a print job whose
// pages are drawn through a drawing surface of device kind 1, so that the
// PAINT of a window can draw a page. The drawing area is a part of the
// printable page, given in percent of the printable width (x, width) and
// height (y, height); a negative percentage makes the value equal, in
// device units, to its partner on the other axis (square margins or a
// square area). A value that is not a number counts as missing.
//
// A print job derived from it answers each page (PRINTEREXPOSE) with
// PAINTNEW, which clips the surface to the area and calls PAINT.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/graphics.h"
#include "platform/devices.h"
#include "platform/usual.h"

class GPRINTER : public platform::PRINTER {
public:
    using LONG = int32_t;

    // oPrintingDevice null: the print system's default printer.
    GPRINTER(const std::string& cJob, const platform::PRINTINGDEVICE* oPrintingDevice = nullptr,
             const USUAL& nPosX = {}, const USUAL& nPosY = {}, const USUAL& nWidth = {}, const USUAL& nHeight = {});
    ~GPRINTER() override;

    // The drawing hook of a page.
    virtual void PAINT() {}
    // Prepares the surface for a page and calls PAINT; nothing when the area
    // is 10 device units wide or high, or less.
    virtual void PAINTNEW();
    // Releases the surface, then the print job.
    void DESTROY() override;

    // Device kind 1, a printer.
    LONG _NDEVICETYP = 1;

protected:
    // The printer's drawing surface; the print job reads it directly.
    std::unique_ptr<GRAPHICS> _OGRAPHICS;
    // The drawing area in device units.
    LONG _NPRINTX = 0;
    LONG _NPRINTY = 0;
    LONG _NPRINTWIDTH = 0;
    LONG _NPRINTHEIGHT = 0;
};
