// The font dialog: opens on a logical font and answers the chosen one.
// Tests put a handler in place of the real, modal dialog.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/fonts.h"

class WINDOW;

namespace platform {

// Flags of the font dialog, as the other platform numbers them.
constexpr uint32_t CF_SCREENFONTS = 0x1;
constexpr uint32_t CF_INITTOLOGFONTSTRUCT = 0x40;
constexpr uint32_t CF_SCRIPTSONLY = 0x400;
constexpr uint32_t CF_LIMITSIZE = 0x2000;
constexpr uint32_t CF_FIXEDPITCHONLY = 0x4000;
constexpr uint32_t CF_TTONLY = 0x40000;

struct FontDialogRequest {
    WINDOW* owner = nullptr;
    FontSpec font;  // the font the dialog opens on
    uint32_t flags = 0;
    int minPoints = 0;  // with CF_LIMITSIZE: the sizes offered
    int maxPoints = 0;
};

// The chosen font (height as a negative character height in pixels at 96
// pixels per inch), or nothing on cancel.
using FontDialogHandler = std::function<std::optional<FontSpec>(const FontDialogRequest&)>;
void setFontDialogHandler(FontDialogHandler handler);  // empty: the real one
std::optional<FontSpec> runFontDialog(const FontDialogRequest& request);

}  // namespace platform
