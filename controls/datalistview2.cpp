/*
 * Lays out the data list view from its attached server and sizes its columns. AUTOLAYOUT clears
 * all rows and columns while updates are suspended. It then adds one column for each field the
 * server returns, with the field's caption in proper case, and hands each new column to
 * CALCULATENEWWIDTH. That function turns the column's width in characters into pixels, using the
 * view's own string widths and a shared set of measuring texts.
 */
#include "controls/datalistview2.h"

#include <algorithm>

#include "foundation/text.h"

namespace {

// The measuring texts: set on the first width calculation, kept for the
// program run.
struct MeasuringTexts {
    std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_";
    std::string lower = "abcdefghijklmnopqrstuvwxyz ";
    std::string digits = "1234567890";
    int lowerWeight = 5;
    int sampleLength = 27 + 5 * 27 + 10;  // 172
};

// The texts are built once, in a function-local static, and shared by every width calculation.
const MeasuringTexts& measuringTexts() {
    static const MeasuringTexts texts;
    return texts;
}

}  // namespace

std::string properCase(const std::string& text) {
    std::string out = text::lowerAscii(text);
    // Example: " ab  CD" lowers to " ab  cd"; i=0 is a blank and is skipped, i=1 follows a blank,
    // and so does i=5, giving " Ab  Cd".
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i] != ' ' && (i == 0 || out[i - 1] == ' '))
            out[i] = text::upperAscii(out[i]);
    return out;
}

int CALCULATENEWWIDTH(LISTVIEWCOLUMN& oColumn, int nColumn, LISTVIEW* oListView) {
    if (!oListView)
        return 0;
    const MeasuringTexts& m = measuringTexts();
    const int d = std::clamp(oColumn.WIDTH(), 4, 50);
    const char type = oColumn.FIELDSPEC() ? text::upperAscii(oColumn.FIELDSPEC()->valType) : 'C';
    int pixels;
    if (type == 'C' || type == 'M') {
        const int sample = oListView->GETSTRINGWIDTH(m.upper) +
                           m.lowerWeight * oListView->GETSTRINGWIDTH(m.lower) +
                           oListView->GETSTRINGWIDTH(m.digits);
        // Scales the 172-character sample to d characters, e.g. d=10 with a sample 1720 pixels
        // wide gives 10*1720/172 = 100 pixels; a caption 80 pixels wide then yields 120, one 130
        // pixels wide yields 145.
        pixels = d * sample / m.sampleLength;
    } else {
        pixels = d * oListView->GETSTRINGWIDTH(m.digits) / 10;
    }
    const int caption = oListView->GETSTRINGWIDTH(oColumn.CAPTION());
    if (caption > pixels)
        pixels = caption + 15;
    else
        pixels += 20;
    oListView->SETCOLUMNWIDTH(nColumn - 1, pixels & 0xFFFF);
    oColumn.WIDTH(d);
    return d;
}

void DATALISTVIEW2::AUTOLAYOUT() {
    DATASERVER* server = SERVER();
    if (!server)
        return;
    SUSPENDUPDATE();
    DELETEALL();
    DELETEALLCOLUMNS();
    for (int n = 1; n <= server->FCOUNT(); ++n) {
        const DATAFIELD* field = server->dataField(n);
        if (!field)
            continue;
        auto column = std::make_unique<LISTVIEWCOLUMN>(field->fieldSpec.length, field->hyperLabel);
        column->FIELDSPEC(field->fieldSpec);
        column->CAPTION(properCase(field->fieldSpec.hyperLabel.CAPTION));
        // The raw pointer is taken before the move, because column is empty after ADDCOLUMN takes
        // it.
        LISTVIEWCOLUMN* added = column.get();
        const int number = ADDCOLUMN(std::move(column));
        CALCULATENEWWIDTH(*added, number, this);
    }
    RESTOREUPDATE();
}

const ::FONT& DATALISTVIEW2::FONT(const std::optional<::FONT>& oFont, bool lRescale) {
    return DATALISTVIEW::FONT(oFont, lRescale);
}
