// How the shaped push buttons (buttons.h) lay out their face: where the
// face picture goes and where the caption is drawn. The painting itself is
// GSHAPEDPUSHBUTTON::paintFace (buttonface.cpp): clip to the form, fill the
// face (GFORMPUSHBUTTON), the picture under the frame, the frame by look
// and state, the dotted focus mark, the picture inside the frame, the
// caption.
#pragma once

// The caption box is measured in the toolkit's font and rectangle, the
// types the face painter draws the caption with.
#include <QFont>
#include <QRect>
#include <string>

class GSHAPEDPUSHBUTTON;

// The place of a bw x bh picture on the face with a margin: stretched to
// (x, y, dw, dh) from the whole picture, or an unscaled dw x dh part of it
// from (srcX, srcY) put at (x, y).
struct BUTTONPICTUREPLACE {
    bool stretched = false;
    int x = 0, y = 0, dw = 0, dh = 0;
    int srcX = 0, srcY = 0;
};
BUTTONPICTUREPLACE placeButtonPicture(const GSHAPEDPUSHBUTTON& button, int bw, int bh, int nInset);

// The rectangle the caption is drawn in (pressed: one pixel right and
// down), for the caption in the font, and the text flags it is drawn with.
QRect buttonCaptionRect(const GSHAPEDPUSHBUTTON& button, const QFont& font, const std::string& caption,
                        int* qtFlags = nullptr);
