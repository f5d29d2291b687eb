/*
 * PALETTEDIALOG's SHOW asks the handler kept in a function-local static when one is set. Otherwise
 * it runs the toolkit's non-native modal colour dialog, parented to the owner's window. Only a
 * chosen colour replaces the stored one.
 */
#include "platform/colourdialog.h"

#include <QColor>
#include <QColorDialog>

#include "platform/window.h"

namespace {

ColourChooserHandler& chooserHandler() {
    static ColourChooserHandler handler;
    return handler;
}

std::optional<COLOR> realChooser(WINDOW* oOwner, const COLOR& oStart) {
    const QColor c = QColorDialog::getColor(oStart.toQColor(), oOwner ? oOwner->HANDLE() : nullptr, QString(),
                                            QColorDialog::DontUseNativeDialog);
    // An invalid colour is how getColor reports a cancel.
    if (!c.isValid())
        return std::nullopt;
    return COLOR(c.red(), c.green(), c.blue());
}

}  // namespace

void setColourChooserHandler(ColourChooserHandler handler) {
    chooserHandler() = std::move(handler);
}

PALETTEDIALOG::PALETTEDIALOG(WINDOW* oOwner, const ::COLOR& oStart) : owner_(oOwner), colour_(oStart) {}

void PALETTEDIALOG::SHOW() {
    const std::optional<::COLOR> chosen =
        chooserHandler() ? chooserHandler()(owner_, colour_) : realChooser(owner_, colour_);
    if (chosen)
        colour_ = *chosen;
}
