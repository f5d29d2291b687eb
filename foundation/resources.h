// The pictures of the program's resources: the program icon and the button
// pictures, each a class whose constructor loads one named picture
// (matched without regard to case) from the resource folder ":/images".
#pragma once

#include <string>

#include "platform/guitypes.h"

// The program icon (32 x 32): a world map in dark red on white with red
// lettering above and below.
class ICOAPP_VO : public ICON {
public:
    ICOAPP_VO() : ICON(std::string("ICOAPP_VO")) {}
};

// A red line chart through circled points on a grey grid (32 x 32).
class BMPGPSCHART : public BITMAP {
public:
    BMPGPSCHART() : BITMAP(std::string("bmpGpsChart")) {}
};

// A coloured portrait drawing (320 x 156).
class BMPMERCATOR : public BITMAP {
public:
    BMPMERCATOR() : BITMAP(std::string("bmpMercator")) {}
};

// A yellow smiling face (31 x 31).
class BMPSMILEY : public BITMAP {
public:
    BMPSMILEY() : BITMAP(std::string("bmpSmiley")) {}
};

// The digits of pi in a grey spiral around the pi sign, on white (314 x 79).
class BMPPISPIRALE : public BITMAP {
public:
    BMPPISPIRALE() : BITMAP(std::string("bmpPiSpirale")) {}
};

// A monitor showing a USB symbol (32 x 32).
class BMPGPSMONITOR : public BITMAP {
public:
    BMPGPSMONITOR() : BITMAP(std::string("bmpGpsMonitor")) {}
};
