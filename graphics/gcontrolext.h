// What the library adds to the platform's controls and fonts, so that every
// check box, radio button, fixed text and font of the program cooperates
// with the transparent form windows (gformwindow.h) and with the library's
// own controls:
// - a check box or radio button whose check state is set tells its visible
//   owner with GMSG_REDRAWCONTROL, before the state changes;
// - a fixed text, check box or radio button enabled or disabled on a
//   transparent data or dialog window gets its background back from the
//   owner's refresh bitmap and is painted again;
// - a font hands out its settings as a LOGFONT.
// The first two are attached to the platform classes by
// installControlExtensions() (gwindowbase.h), which every window base runs.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/fonts.h"
#include "platform/guitypes.h"

// The description of a logical font, member by member as Windows keeps it.
struct LOGFONT {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char lfFaceName[32] = {};
};

// The font's settings as a LOGFONT, by value: the caller may change members
// of its copy before it makes a font of it. Escapement, orientation and
// weight are taken as unsigned 16-bit values; the face name keeps at most
// 31 bytes and ends with a zero byte.
LOGFONT GETLOGFONTSTRUCT(const FONT& font);
// The same from a device font's description.
LOGFONT GETLOGFONTSTRUCT(const platform::FontSpec& spec);
// A font made from a LOGFONT (CreateFontIndirect).
std::unique_ptr<platform::Font> CreateFontIndirect(const LOGFONT& logFont);
