// The numeric text reader for lines whose values are marked by a separator
// (LESEKOORDTEXTNUMZEILESEP), with the line frame that every line reader of
// a text source shares: taking a line of at most 1000 characters, the line
// filter, empty lines, the start of the coordinate part, write-through
// texts, point names, value limits, error texts and the LESESTATUS codes.
//
// The parsing of one line is a plain function (parseNumSepLine) over plain
// settings, so it can be tested and fuzzed without a window.
#pragma once

#include <cstdint>
#include <string>

#include "filetrans/formats.h"

// The settings the reader takes from the run (RUNSETTINGS).
struct NUMSEPSETTINGS {
    std::string separator = ";";  // _CSEPARATORQUELL
    uint16_t position = 0;        // _NLESEPOSITION: field of the first value (0 and 1: the first)
    bool decimalComma = false;    // _LDEZIKOMMAQ
    bool swapped = false;         // _LKOORDVERTAUSCHTQ: Y stands first
    bool limits = false;          // _LWERTBESCHRAENKEN
    std::string xMin, xMax, yMin, yMax;
    uint16_t nameField = 0;         // _NPUNKTBEZPOS
    uint16_t descriptionField = 0;  // _NPUNKTBESPOS
    bool textCopy = false;          // _LTEXTKOPIE
    bool pointNames = false;        // _LPUNKTNAMEN
    bool threeD = false;
};

// What one line gives.
struct NUMSEPLINE {
    enum Result { READ, NONUMBER, OUTSIDE } result = NONUMBER;
    double x = 0.0, y = 0.0, h = 0.0;
    std::string before;  // _CTEXTVOR (only with textCopy)
    std::string after;   // _CTEXTNACH (only with textCopy)
    std::string name, description;
};

// Finds the values of one line (without its line end, not empty, not
// filtered). The line's leading fields up to field `position` and the text
// around the values go to before and after with textCopy.
NUMSEPLINE parseNumSepLine(const NUMSEPSETTINGS& s, const std::string& line);

// The settings of the run.
NUMSEPSETTINGS numSepSettingsOf(const RUNSETTINGS& settings);


class TEXTNUMSEPREADER : public COORDREADER {
public:
    LESESTATUS READ(RUNCONTEXT& run, RECORD& record, std::string& error, int64_t counter) override;

private:
    bool readFailed_ = false;
};

// The reader's row of the dispatch table: text source, numeric notation,
// lines, fields by separator.
void registerTextNumSepReader();
