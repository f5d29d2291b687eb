#include "parameters/buttonrow.h"

bool findResultButtons(const TOOLDIALOG& w, RESULTBUTTONS& buttons) {
    const platform::TemplateControls& t = w.templateControls();
    buttons = {t.find("BUTAKTUAL"), t.find("BUTDRUCKEN"), t.find("BUTHILFE"), t.find("BUTBEENDEN")};
    return buttons.refresh && buttons.print && buttons.help && buttons.close;
}

int resultButtonsMinWidth(const TOOLDIALOG& w, const RESULTBUTTONS& buttons) {
    return w.frameWidth() + 3 + buttons.refresh->SIZE().WIDTH + 3 + buttons.print->SIZE().WIDTH + 3 +
           buttons.help->SIZE().WIDTH + 3 + buttons.close->SIZE().WIDTH + 3;
}

void placeFromBottom(DIMENSION canvasSize, CONTROL* c, int x, int nBottom, int w, int h) {
    c->setBoundsFromTop(x, canvasSize.HEIGHT - nBottom - h, w, h);
}

int placeResultButtons(DIMENSION canvasSize, const RESULTBUTTONS& buttons) {
    int right = canvasSize.WIDTH - 3;
    for (CONTROL* c : {buttons.close, buttons.help, buttons.print}) {
        const DIMENSION s = c->SIZE();
        placeFromBottom(canvasSize, c, right - s.WIDTH, 3, s.WIDTH, s.HEIGHT);
        right -= s.WIDTH + 3;
    }
    const DIMENSION s = buttons.refresh->SIZE();
    placeFromBottom(canvasSize, buttons.refresh, 3, 3, s.WIDTH, s.HEIGHT);
    return 3 + buttons.close->SIZE().HEIGHT + 3;
}
