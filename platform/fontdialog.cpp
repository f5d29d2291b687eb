/*
 * Runs the font dialog for a request. An installed handler answers it when one is set; otherwise a
 * non-native Qt font dialog opens on the requested font, and its answer is turned back into a
 * FontSpec. Sizes are converted between the spec's pixel heights and points at LOGPIXELS pixels
 * per inch.
 */
#include "platform/fontdialog.h"

#include <QFontDialog>
#include <algorithm>
#include <cmath>

#include "platform/ansi.h"
#include "platform/guitypes.h"
#include "platform/window.h"

namespace platform {
namespace {

FontDialogHandler& handlerSlot() {
    static FontDialogHandler handler;
    return handler;
}

double pointsOf(const FontSpec& f) {
    if (f.height == 0)
        return 10.0;
    // The sign is dropped, so -16 and 16 both give 16 * 72 / 96 = 12 points.
    return std::abs(f.height) * 72.0 / LOGPIXELS;
}

std::optional<FontSpec> realDialog(const FontDialogRequest& r) {
    QFont initial = Font(r.font).qfont();
    initial.setPointSizeF(pointsOf(r.font));
    QFontDialog::FontDialogOptions options = QFontDialog::DontUseNativeDialog;
    if (r.flags & CF_FIXEDPITCHONLY)
        options |= QFontDialog::MonospacedFonts;
    if (r.flags & CF_TTONLY)
        options |= QFontDialog::ScalableFonts;
    bool ok = false;
    QFont chosen =
        QFontDialog::getFont(&ok, initial, r.owner ? r.owner->HANDLE() : nullptr, QString(), options);
    if (!ok)
        return std::nullopt;
    // A font set in pixels reports no point size, so its pixel size is converted instead.
    double points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : chosen.pixelSize() * 72.0 / LOGPIXELS;
    // Only with CF_LIMITSIZE and a range whose max is not below its min, which std::clamp
    // requires.
    if ((r.flags & CF_LIMITSIZE) && r.maxPoints >= r.minPoints)
        points = std::clamp(points, static_cast<double>(r.minPoints), static_cast<double>(r.maxPoints));
    FontSpec out = r.font;
    // Stored as a negative character height: 12 points gives -lround(12 * 96 / 72) = -16.
    out.height = -static_cast<int32_t>(std::lround(points * LOGPIXELS / 72.0));
    out.width = 0;
    out.weight = static_cast<int32_t>(chosen.weight());
    out.italic = chosen.italic();
    out.underline = chosen.underline();
    out.strikeOut = chosen.strikeOut();
    out.hasFace = true;
    out.face = fromQString(chosen.family());
    return out;
}

}  // namespace

void setFontDialogHandler(FontDialogHandler handler) {
    handlerSlot() = std::move(handler);
}

std::optional<FontSpec> runFontDialog(const FontDialogRequest& request) {
    if (const FontDialogHandler handler = handlerSlot())
        return handler(request);
    return realDialog(request);
}

}  // namespace platform
