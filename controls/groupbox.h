// The library's transparent group box and fixed icon: they paint their
// etched frame with caption, or their icon, over the owner's painted
// background without hiding it, and let the mouse through to what lies
// under them. Both answer GMSG_PAINTNEW by painting again.
//
// The group box keeps the box it was made with (_NBOXWIDTH, _NBOXHEIGHT);
// its frame runs through the middle of the caption, which starts 10 pixels
// from the left edge with a gap of 4 pixels on either side.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "graphics/gwindowbase.h"
#include "platform/controls.h"
#include "platform/fonts.h"
#include "platform/ownerdrawn.h"

class GTRANSGROUPBOX : public GROUPBOX, public PaintNewOffer {
public:
    GTRANSGROUPBOX(WINDOW* oOwner, int xID, POINT oPoint, DIMENSION oDimension);
    ~GTRANSGROUPBOX() override;

    // The caption font: the stock GUI font, after every font change a
    // non-antialiased copy of the control's font.
    std::unique_ptr<platform::Font> _PFONT;
    int32_t _NBOXWIDTH = 0;
    int32_t _NBOXHEIGHT = 0;

    // Paints frame and caption again (asks for the paint).
    void PAINTNEW() override;
    // Makes the owner repaint the 30-pixel strip under the box's top edge.
    GTRANSGROUPBOX& PAINTCLEAR();
    // WM_SETTEXT, WM_SETFONT, size, move, enable and GMSG_PAINTNEW repaint
    // (GMSG_PAINTNEW with a short tone); the background erase answers 1.
    intptr_t DISPATCH(platform::EVENT& oEvent) override;

    // The caption colour.
    COLOR TEXTCOLOR() const { return textColour_; }
    void TEXTCOLOR(const COLOR& colour);
    // Frame and caption as painted, from the box's top-left corner
    // ((_NBOXWIDTH + 1) x (_NBOXHEIGHT + 2) pixels, transparent elsewhere).
    QImage renderFrame() const;
    void fontChanged();

protected:
    void applyCaption(const QString& caption) override;

private:
    std::unique_ptr<platform::Watch> events_;
    COLOR textColour_;
};

class GTRANSFIXEDICON : public FIXEDICON, public PaintNewOffer {
public:
    GTRANSFIXEDICON(WINDOW* oOwner, int xID, POINT oPoint, DIMENSION oDimension);
    ~GTRANSFIXEDICON() override;

    // The system icon size.
    int32_t _NICONWIDTH = 32;
    int32_t _NICONHEIGHT = 32;

    void PAINTNEW() override;
    intptr_t DISPATCH(platform::EVENT& oEvent) override;

    // The icon as painted: the icon resource named by the hyperlabel's
    // caption, or the system's question-mark icon without one.
    QImage renderIcon() const;

private:
    std::unique_ptr<platform::Watch> events_;
};
