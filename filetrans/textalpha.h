// The readers of text sources whose coordinate is one alphanumeric
// notation (a grid reference and the like) instead of two numbers: four
// line readers (LESEKOORDTEXTALPHAZEILESEP, ...ZEILESEPBLANK, ...ZEILEVAL,
// ...ZEILEVALBLANK) and four line-independent readers
// (LESEKOORDTEXTALPHABLOCKSEP, ...BLOCKSEPBLANK, ...BLOCKVAL,
// ...BLOCKVALBLANK).
//
// The notation is found by simple rules on letters (A to Z, a to z),
// digits and blanks and handed on unchanged; the geodetic library decides
// whether it is valid. The "blank" twins take notations of two words
// joined by one blank; they read the sources of the one system that writes
// its notation that way.
//
// A line reader takes one line (the frame of linesource.h) and finds the
// notation by the separator or from a column; the texts around it are kept
// for writing through. A block reader looks at a window of 1000 bytes at
// its offset and finds the next notation by its content alone; the column
// block readers read the notation again from a window of 100 bytes at its
// first character.
//
// In 3D a height follows the notation. It belongs to its record: a height
// is never taken from behind the next notation, and a record whose height
// is missing (or is a lone sign or point) is an error of that record, not a
// height of 0.
//
// The parsing of a line and one block step are plain functions, so they can
// be tested and fuzzed without a window or a file.
#pragma once

#include <cstdint>
#include <string>

#include "filetrans/formats.h"
#include "filetrans/linesource.h"
#include "filetrans/scanvalues.h"
#include "filetrans/textnum.h"

enum class ALPHAKIND {
    sep,       // the run of letters and digits directly before a separator
    sepBlank,  // one word, or two words joined by one blank, before a separator
    val,       // from the letters before the first digit (columns)
    valBlank   // from the first word that a blank follows (columns)
};

// position: the field (separator) or column where the search begins;
// decimalComma: separator block readers, a height with a comma; nameField
// and descriptionField: fields or columns of the point name and description.
struct ALPHASETTINGS : VALUESETTINGS {
    ALPHAKIND kind = ALPHAKIND::sep;
    std::string separator = ";";  // _CSEPARATORQUELL
    uint16_t width = 0;           // _NZEICHENXANZAHL: most characters of the notation (0: no limit)
    uint16_t heightWidth = 0;     // _NZEICHENZANZAHL: column line readers, the height field (0: no limit)
    bool textCopy = false;        // _LTEXTKOPIE
    bool pointNames = false;      // _LPUNKTNAMEN
};

ALPHASETTINGS alphaSettingsOf(const RUNSETTINGS& settings, ALPHAKIND kind);

// What one line gives.
struct ALPHALINE {
    bool ok = false;
    std::string notation;
    double h = 0.0;
    std::string before, betweenYZ, after;  // only with textCopy
    std::string name, description;         // only with pointNames
};

// Finds the notation of one line (without its line end, not empty, not
// filtered). Without ok, before holds what was cut off in front of the
// coordinate part (with textCopy) and nothing else is meaningful.
ALPHALINE parseAlphaLine(const ALPHASETTINGS& s, const std::string& line);

// The answer of a block reader.
struct ALPHABLOCK {
    // READ with the notation; END; PASSED (nothing found, the offset moved
    // on); ERROR (a notation without its height in 3D, the offset moved
    // past the notation; or, with readFailed, the source failed).
    LESESTATUS status = lesestatus::END;
    std::string notation;
    double h = 0.0;
};

// One call of a block reader at offset; the offset moves on by at least one
// byte unless the answer is END or a failed read.
ALPHABLOCK alphaBlockNext(const ALPHASETTINGS& s, const BLOCKREAD& read, int64_t& offset, bool& readFailed);

class TEXTALPHALINEREADER : public LINEREADER {
public:
    explicit TEXTALPHALINEREADER(ALPHAKIND kind) : kind_(kind) {}

private:
    // A notation has no limits, so no line is copied for being outside them.
    COPYRULES copyRules(const RUNSETTINGS& settings) const override;
    void SETUP(const RUNSETTINGS& settings) override;
    void VALUES(const std::string& line, LINEVALUES& out) const override;
    ALPHAKIND kind_;
    ALPHASETTINGS settings_;
};

class TEXTALPHABLOCKREADER : public COORDREADER {
public:
    explicit TEXTALPHABLOCKREADER(ALPHAKIND kind) : kind_(kind) {}
    LESESTATUS READ(RUNCONTEXT& run, RECORD& record, std::string& error, int64_t counter) override;
    bool countsLines() const override { return false; }

private:
    ALPHAKIND kind_;
    bool readFailed_ = false;
    // The settings stay the same through a run: taken at the first record.
    bool ready_ = false;
    ALPHASETTINGS settings_;
};

// The rows of the dispatch table: text sources with an alphanumeric
// notation, in the four layouts, plain and blank twins.
void registerTextAlphaReaders();
