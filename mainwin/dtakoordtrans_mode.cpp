// DTAKOORDTRANS: 2D and 3D mode. gl3DMode changes only here; the radio
// buttons, the shell's menu check and the height fields follow it.
#include "controls/menuextra.h"
#include "mainwin/dtakoordtrans.h"
#include "shell/winshell.h"

void DTAKOORDTRANS::PROSET3DMODUS(bool l3D, bool lRadio, bool lForce) {
    if (l3D == gl3DMode && !lForce)
        return;
    gl3DMode = l3D;
    buildRequest();
    if (lRadio) {
        if (oCCRADIO2D)
            oCCRADIO2D->PRESSED(!l3D);
        if (oCCRADIO3D)
            oCCRADIO3D->PRESSED(l3D);
    }
    ELLHGTQ(USUAL(""));
    ELLHGTZ(USUAL(""));
    if (goShell && goShell->menu()) {
        if (l3D)
            goShell->menu()->CHECKITEM(SYMBOL("MENUE1_2_10"));
        else
            goShell->menu()->UNCHECKITEM(SYMBOL("MENUE1_2_10"));
    }
    if (!l3D) {
        KOORDZX(USUAL(""));
        KOORDZY(USUAL(""));
    }
    // The source height is an input in 3D and a result-like field in 2D.
    if (const std::optional<BRUSH> brush = userBrush(l3D ? 1 : 2))
        setBackground(oDCELLHGTQ, *brush);
    if (oDCELLHGTQ)
        oDCELLHGTQ->READONLY(!l3D);
    for (FIXEDTEXT* label : {oDCTEXT7, oDCTEXT13}) {
        if (!label)
            continue;
        if (l3D)
            label->ENABLE();
        else
            label->DISABLE();
    }
}

void DTAKOORDTRANS::BUTTONCLICK(CONTROLEVENT& oEvent) {
    DTAKOORDTRANS_VO::BUTTONCLICK(oEvent);
    // A zone-number box ticked or cleared.
    takeChoices();
    if (!oEvent.control)
        return;
    // The clicked radio button or check box shows its new state already.
    if (oEvent.control == oCCRADIO2D || oEvent.control == oCCRADIO3D)
        PROSET3DMODUS(oEvent.control == oCCRADIO3D, false);
    else if (oEvent.control == oDCBEREICHSGRENZEN)
        PROBEREICHSGRENZEN();
    else if (oEvent.control == oDCAUTOBEZSYSTEM)
        PROAUTOBEZSYSTEM();
    else
        return;
    if (oDCKOORDQX)
        oDCKOORDQX->SETFOCUS();
}
