// CSV sources and targets: a numeric and an alphanumeric reader of one
// record per line, fields divided by the source separator, a field in double
// quotes may hold the separator; and the writer of one CSV line per record,
// which with field copy carries the source's other fields over around the
// new coordinates.
//
// Parsing one line is a plain function over plain settings, so it can be
// tested and fuzzed without a window.
#pragma once

#include <cstdint>
#include <string>

#include "filetrans/formats.h"
#include "filetrans/linesource.h"
#include "filetrans/scanvalues.h"

// position: the field of the first value or the notation (0 reads as 1).
struct CSVSETTINGS : VALUESETTINGS {
    CSVSETTINGS() { position = 1; }
    std::string separator = ";";  // _CSEPARATORQUELL
    bool keepTexts = false;       // _LTEXTKOPIE or _LFELDKOPIE: the texts around the values
    bool pointNames = false;      // a KML or GPX target
};

// What one line gives: the values or the notation (text); before, the line
// up to and including the separator in front of the values; after, the line
// from the separator behind the last value; the point name and description.
using CSVLINE = LINEVALUES;

// One line (without its line end, not empty, not filtered).
CSVLINE parseCsvNumLine(const CSVSETTINGS& s, const std::string& line);
CSVLINE parseCsvAlphaLine(const CSVSETTINGS& s, const std::string& line);

CSVSETTINGS csvSettingsOf(const RUNSETTINGS& settings);

// The CSV line (without CR LF) for a transformed record, with the run's
// texts.
std::string csvTargetLine(const RUNSETTINGS& settings, const RUNTEXTS& texts, const RECORD& source,
                          const RECORD& target);
// The same into line, with the systems of source and target and the
// texts (_CTEXTVOR, _CTEXTNACH) given; reads nothing else but the run's
// settings.
void csvTargetLine(const RUNSETTINGS& settings, const RECORD& source, const RECORD& target, uint16_t systemSource,
                   uint16_t systemTarget, const std::string& textBefore, const std::string& textAfter,
                   std::string& line);

class CSVREADER : public LINEREADER {
public:
    explicit CSVREADER(bool alphanumeric) : alphanumeric_(alphanumeric) {}

private:
    // The texts around the values are kept for a text target
    // (_LTEXTKOPIE) and for the field copy (_LFELDKOPIE); point names are
    // read for a KML or GPX target.
    COPYRULES copyRules(const RUNSETTINGS& settings) const override;
    void SETUP(const RUNSETTINGS& settings) override;
    void VALUES(const std::string& line, LINEVALUES& out) const override;
    bool alphanumeric_;
    CSVSETTINGS settings_;
};

class CSVWRITER : public LINEWRITER {
public:
    // A line copied through from a CSV source into a CSV target with another
    // separator is split into its fields and joined again, so a separator
    // inside a quoted field stays content.
    bool COPYLINE(RUNCONTEXT& run) override;

private:
    void FORMAT(const RECORD& source, const RECORD& target, const RECORDTEXTS& texts, std::string& out) const override;
};

// The rows of the dispatch table: CSV sources (numeric and alphanumeric)
// and CSV targets.
void registerCsvFormats();
