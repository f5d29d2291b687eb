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

struct CSVSETTINGS {
    std::string separator = ";";  // _CSEPARATORQUELL
    uint16_t position = 1;        // _NLESEPOSITION: field of the first value or the notation
    bool decimalComma = false;    // _LDEZIKOMMAQ (numeric)
    bool swapped = false;         // _LKOORDVERTAUSCHTQ (numeric)
    bool limits = false;          // _LWERTBESCHRAENKEN (numeric)
    std::string xMin, xMax, yMin, yMax;
    bool keepTexts = false;       // _LTEXTKOPIE or _LFELDKOPIE: the texts around the values
    bool pointNames = false;      // a KML or GPX target
    uint16_t nameField = 0;       // _NPUNKTBEZPOS
    uint16_t descriptionField = 0;  // _NPUNKTBESPOS
    bool threeD = false;
};

struct CSVLINE {
    enum Result { READ, NONUMBER, OUTSIDE } result = NONUMBER;
    double x = 0.0, y = 0.0, h = 0.0;
    std::string text;    // the notation (alphanumeric)
    std::string before;  // the line up to and including the separator in front of the values
    std::string after;   // the line from the separator behind the last value
    std::string name, description;
};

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

// The reading of a CSV line once it is taken from the source.
class CSVPARSER : public LINEPARSER {
public:
    // Takes the settings of the run.
    void SETUP(RUNCONTEXT& run, bool alphanumeric);
    LESESTATUS PARSE(const std::string& line, int64_t counter, RECORD& record, const RECORDTEXTS& texts,
                     std::string& error) const override;

private:
    bool alphanumeric_ = false;
    bool keep_ = false, outsideCopy_ = false, names_ = false;
    CSVSETTINGS settings_;
    std::string label_, noNumber_;
};

class CSVREADER : public COORDREADER {
public:
    explicit CSVREADER(bool alphanumeric) : alphanumeric_(alphanumeric) {}
    LESESTATUS READ(RUNCONTEXT& run, RECORD& record, std::string& error, int64_t counter) override;
    const LINEPARSER* lineParser(RUNCONTEXT& run) override;
    LESESTATUS TAKELINE(RUNCONTEXT& run, std::string& line, std::string& error, int64_t counter) override;

private:
    bool alphanumeric_;
    bool readFailed_ = false;
    std::string line_;
    // The settings stay the same through a run: taken at the first record.
    bool haveSettings_ = false;
    CSVPARSER parser_;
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
