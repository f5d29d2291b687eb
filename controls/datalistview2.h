// The data list view of the dBase viewer: one column per field of the
// attached server, captioned with the field's label in proper case
// ("KOORDXQ" gives "Koordxq"), each as wide as its field measured in the
// control's font. Every font change lays the columns out again.
#pragma once

#include "platform/listview.h"

// Sets the pixel width of column nColumn (from 1) of the list view from the
// column's width in characters (raised to at least 4, cut to at most 50) and
// returns that width in characters; 0 without a list view.
// Character and memo fields are measured with a sample of typical text
// (upper case once, lower case five times, digits once), other fields with
// digits. A caption wider than the field gives the caption's width plus 15
// pixels, else the field gets 20 pixels more.
int CALCULATENEWWIDTH(LISTVIEWCOLUMN& oColumn, int nColumn, LISTVIEW* oListView);

class DATALISTVIEW2 : public DATALISTVIEW {
public:
    using DATALISTVIEW::DATALISTVIEW;

    void AUTOLAYOUT() override;
    // Sets the font (none: the default GUI font). The same font again
    // changes nothing; another lays out and refreshes the rows.
    const ::FONT& FONT(const std::optional<::FONT>& oFont, bool lRescale = false) override;
};

// The caption in proper case: the first letter of each word upper case,
// the rest lower case.
std::string properCase(const std::string& text);
