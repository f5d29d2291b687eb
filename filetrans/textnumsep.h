// The numeric text reader for lines whose values are marked by a separator
// (LESEKOORDTEXTNUMZEILESEP). The frame every line reader shares (taking the
// line, the line filter, empty lines, write-through texts, point names,
// error texts and the LESESTATUS codes) is its base, LINEREADER.
//
// The parsing of one line is a plain function (parseNumSepLine) over plain
// settings, so it can be tested and fuzzed without a window.
#pragma once

#include <cstdint>
#include <string>

#include "filetrans/formats.h"
#include "filetrans/linesource.h"
#include "filetrans/scanvalues.h"

// The settings the reader takes from the run (RUNSETTINGS).
// position: the field of the first value (0 and 1: the first).
struct NUMSEPSETTINGS : VALUESETTINGS {
    std::string separator = ";";  // _CSEPARATORQUELL
    bool textCopy = false;        // _LTEXTKOPIE
    bool pointNames = false;      // _LPUNKTNAMEN
};

// What one line gives: the values, before (_CTEXTVOR) and after
// (_CTEXTNACH) only with textCopy, the point name and description.
using NUMSEPLINE = LINEVALUES;

// Finds the values of one line (without its line end, not empty, not
// filtered). The line's leading fields up to field `position` and the text
// around the values go to before and after with textCopy.
NUMSEPLINE parseNumSepLine(const NUMSEPSETTINGS& s, const std::string& line);

// The settings of the run.
NUMSEPSETTINGS numSepSettingsOf(const RUNSETTINGS& settings);


class TEXTNUMSEPREADER : public LINEREADER {
private:
    void SETUP(const RUNSETTINGS& settings) override;
    void VALUES(const std::string& line, LINEVALUES& out) const override;
    NUMSEPSETTINGS settings_;
};

// The reader's row of the dispatch table: text source, numeric notation,
// lines, fields by separator.
void registerTextNumSepReader();
