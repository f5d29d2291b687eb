// dBase sources and targets: a numeric and an alphanumeric reader that take
// one record of the source table per call, and the writer that appends one
// record per transformed record to the target table. Tables go through the
// platform's table driver (platform/dbf.h) in the work areas QUELL (source)
// and ZIEL (target).
//
// Target structure: every coordinate field is a character field; a number
// is formed with FORMNUM in 17 characters with the automatic decimals of
// its field and padded on the left to the field's width, with blanks or,
// with leading zeros, with zeros behind a minus sign.
//
// The target table is built in a temporary file and renamed over the real
// one only when the run ends normally (TARGETFILE); an extended table is
// copied first. A target that is no regular file (a device) is built in a
// private temporary file and copied into it at the end. Every write is
// checked, so a full disk ends the run with an error and the old table
// stays as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "filetrans/formats.h"
#include "filetrans/scanvalues.h"
#include "platform/dbf.h"

// The value of a coordinate field as a number. A numeric field gives its
// number, a character field its text read as a decimal number (commas read
// as points with decimalComma). A field that is empty or holds no number is
// an error of its record: a missing value is never taken for 0.
enum class DBASEVALUE { number, empty, noNumber };
DBASEVALUE dbaseFieldNumber(const platform::dbf::FieldValue& value, bool decimalComma, double& number);

// The text stored into a coordinate field of this width: shorter texts are
// padded on the left with blanks, or with zeros behind a leading minus sign
// when zeros is set; a text that is not shorter is kept as it is.
std::string dbasePadded(const std::string& text, int width, bool zeros);

// The field structure of a new target table for the run's settings;
// source: the source table's fields when the field copy option carries
// them over (empty otherwise).
std::vector<platform::dbf::FieldSpec> dbaseTargetStructure(const RUNSETTINGS& settings,
                                                           const std::vector<platform::dbf::FieldSpec>& source);

// The number of coordinate fields of a dBase source (numeric 2 or 3,
// alphanumeric 1 or 2 in 2D or 3D mode).
int dbaseCoordinateFields(bool alphanumeric, bool threeD);

// What the readers take from the file settings; a plain value, so the
// reading of a record can be tested and fuzzed without a window.
// position: the field of the first value or the notation (0 reads as 1).
struct DBASESETTINGS : VALUESETTINGS {
    DBASESETTINGS() { position = 1; }
    bool alphanumeric = false;   // _NKOORDTYPQ != 0
    bool copyFields = false;     // _LFELDUEBERNAHME with a dBase target
    bool pointNames = false;     // a KML or GPX target
};

struct DBASERECORD {
    enum Result { READ, NOVALUE, OUTSIDE } result = NOVALUE;
    double x = 0.0, y = 0.0, h = 0.0;
    std::string text;           // the notation as the field holds it
    // NOVALUE: the field and why.
    int badField = 0;
    DBASEVALUE why = DBASEVALUE::empty;
    std::vector<std::string> before, after;  // copied fields (copyFields)
    std::string name, description;           // point name and description (pointNames)
};

// Checks an open source table before the first record: 0 when it fits,
// else the main-window text of the refusal (28 no record, 29 too few
// fields, 30 a coordinate field of the wrong kind); needed: the number of
// fields the settings need.
int dbaseSourceCheck(const DBASESETTINGS& s, const std::string& alias, int& needed);

// The values of the current record of the table in alias (the record
// pointer does not move).
DBASERECORD readDbaseRecord(const DBASESETTINGS& s, const std::string& alias);

DBASESETTINGS dbaseSettingsOf(const RUNSETTINGS& settings, bool alphanumeric);

class DBASEREADER : public COORDREADER {
public:
    explicit DBASEREADER(bool alphanumeric) : alphanumeric_(alphanumeric) {}
    bool OPEN(RUNCONTEXT& run) override;
    LESESTATUS READ(RUNCONTEXT& run, RECORD& record, std::string& error, int64_t counter) override;
    void CLOSE(RUNCONTEXT& run) override;

private:
    bool alphanumeric_;
    bool open_ = false;
    // The settings stay the same through a run: taken when the source opens.
    DBASESETTINGS settings_;
};

class DBASEWRITER : public COORDWRITER {
public:
    ~DBASEWRITER() override;
    bool OPEN(RUNCONTEXT& run) override;
    bool WRITE(RUNCONTEXT& run, const RECORD& source, const RECORD& target, int64_t nRecord) override;
    // A table takes no copied lines.
    bool COPYLINE(RUNCONTEXT& run) override { return true; }
    bool COMMIT(RUNCONTEXT& run) override;
    void DISCARD(RUNCONTEXT& run) override;

private:
    bool fail(RUNCONTEXT& run, int message);
    void dropPrivate();
    std::string table_;    // the file the table is built in
    std::string private_;  // a private temporary file (device targets)
    bool open_ = false;    // the table is open in the work area (an extended table)
    // A new table is written front to back through a buffer instead.
    platform::dbf::TableWriter newTable_;
    std::vector<platform::dbf::FieldValue> values_;
    std::vector<int> widths_;  // of the new table's fields
};

// The rows of the dispatch table: dBase sources (numeric and alphanumeric)
// and dBase targets.
void registerDbaseFormats();
