/*
 * Hands addresses and print set-up to the desktop through two replaceable hooks. Each public call
 * first checks its function-local static handler and, when one is set, returns that handler's
 * answer without involving Qt. Otherwise openUrl turns the address into a QUrl for
 * QDesktopServices, and printerSetupDialog runs a QPrintDialog on a QPrinter configured from the
 * device. It then writes the chosen printer or PDF file and the orientation back into the device.
 */
#include "platform/desktop.h"

#include <QDesktopServices>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

#include "platform/ansi.h"
#include "platform/devices.h"
#include "platform/window.h"

namespace platform {

namespace {

// A function-local static, so the hook exists before any call and stays empty until setUrlOpener
// fills it.
std::function<bool(const std::string&)>& urlOpener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

std::function<bool(WINDOW*, PRINTINGDEVICE&)>& setupHandler() {
    static std::function<bool(WINDOW*, PRINTINGDEVICE&)> handler;
    return handler;
}

// An address with a scheme ("https:", "mailto:") is a URL; anything else a
// path of the file system.
QUrl urlOf(const std::string& address) {
    // A colon counts as a scheme only past index 1 and before any slash. "mailto:x" has its colon
    // at 6 and no slash, so it is a URL; "c:/x" (colon at 1) and "a/b:c" (colon after the slash)
    // are both file paths.
    const std::size_t colon = address.find(':');
    const std::size_t slash = address.find('/');
    if (colon != std::string::npos && colon > 1 && (slash == std::string::npos || colon < slash))
        return QUrl(toQString(address));
    return QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(address)));
}

}  // namespace

bool openUrl(const std::string& address) {
    if (urlOpener())
        return urlOpener()(address);
    // Checked after the hook, so an installed opener also sees empty addresses.
    if (address.empty())
        return false;
    return QDesktopServices::openUrl(urlOf(address));
}

void setUrlOpener(std::function<bool(const std::string&)> opener) {
    urlOpener() = std::move(opener);
}

bool printerSetupDialog(WINDOW* owner, PRINTINGDEVICE& device) {
    if (setupHandler())
        return setupHandler()(owner, device);
    QPrinter printer;
    // Preloads the dialog with the device's printer or PDF path and its orientation.
    device.configure(printer);
    QPrintDialog dialog(&printer, owner ? owner->HANDLE() : nullptr);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const int orientation =
        printer.pageLayout().orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    // A PDF choice with a file name becomes a PDF device; anything else becomes the named printer.
    // The assignment replaces the whole device, so the orientation is set again afterwards.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        device = PRINTINGDEVICE::pdfFile(QFile::encodeName(printer.outputFileName()).toStdString());
    else
        device = PRINTINGDEVICE(fromQString(printer.printerName()));
    device.ORIENTATION(orientation);
    return true;
}

void setPrinterSetupHandler(std::function<bool(WINDOW*, PRINTINGDEVICE&)> handler) {
    setupHandler() = std::move(handler);
}

}  // namespace platform
