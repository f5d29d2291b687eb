#include "mainwin/koordtrans_values.h"

#include "foundation/notify.h"
#include "geodesy/trevanto.h"
#include "shell/protocol.h"
#include "shell/winshell.h"

namespace koordvalues {

std::string libraryError() {
    const char* text = nullptr;
    geterrorcode(&text);
    return text ? std::string(text) : std::string();
}

void showError(const std::string& text) {
    if (goMsg)
        goMsg->MELDUNGFEHLER(text);
}

void refreshParameterWindow() {
    WINDOW* window = nullptr;
    if (!goShell || !goShell->WINGET("AKTPAR", &window) || !window)
        return;
    if (auto* offer = dynamic_cast<AktualisierenOffer*>(window))
        offer->AKTUALISIEREN();
}

}  // namespace koordvalues
