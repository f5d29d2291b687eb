// Taking one line from a text or CSV source: the frame every line reader
// shares before it looks for values, and the base of those readers.
//
// A line is at most 1000 characters. A longer line is one error record (the
// rest of it is passed over, so it never turns into further records that
// could be transformed); a line of exactly 1000 characters with its CR LF is
// an ordinary line. A source that can no longer be read gives one error and
// then the end of the data, so nothing passes silently.
#pragma once

#include <cstdint>
#include <string>

#include "filetrans/formats.h"

constexpr uint32_t kSourceLineLimit = 1000;

// Reads the next line into line and answers:
//   READ: a line to look at (not empty, not filtered);
//   END: no line left (or the source failed before);
//   ERROR: too long (text 21) or the source failed (text 27); the error text
//          is set and written to the protocol;
//   FILTERED_COPY / FILTERED_DROP: from the line filter when it is on;
//   ERROR_COPY / ERROR: an empty line (text 22), ERROR_COPY when
//          copyEmpty (the empty line is then written through as _CTEXTVOR).
// readFailed keeps the failed state of the source between calls.
LESESTATUS takeSourceLine(RUNCONTEXT& run, std::string& line, std::string& error, int64_t counter,
                          bool copyEmpty, bool& readFailed);

// Reads the next line of at most kSourceLineLimit characters; a longer line
// is consumed to its end and reported by tooLong (line then holds its first
// characters). FALSE at the end of the file or after a failed read
// (failed set).
bool readSourceLine(platform::FileHandle h, std::string& line, bool& tooLong, bool& failed);

// Reads up to count bytes at offset of a source read in blocks (the
// line-independent readers); -1 when the read failed.
int64_t readSourceBlock(platform::FileHandle h, int64_t offset, std::size_t count, std::string& out);

// The error text of a reader: label, blank, counter, ": ", message.
std::string readerErrorText(const std::string& label, int64_t counter, const std::string& message);

// The reader's error: the text is composed, written to the protocol and
// returned in error.
void readerError(RUNCONTEXT& run, std::string& error, int label, int64_t counter, int message);

// A value text that is a whole number and nothing else, once blanks around
// it are removed: an optional sign, digits with at most one point, at
// least one digit. Empty texts, a lone sign or point and "12abc" are none.
bool isPlainNumber(const std::string& text, double& value);

// What a line reader finds in one line, the same for every format: the
// values (x, y and h of a numeric notation, text of an alphanumeric one),
// the texts around them for writing through, the point name and its
// description.
struct LINEVALUES {
    enum Result { READ, NONUMBER, OUTSIDE } result = NONUMBER;
    double x = 0.0, y = 0.0, h = 0.0;
    std::string text;
    std::string before, betweenXY, betweenYZ, after;
    std::string name, description;
};

// The base of the readers that take one record per line (text and CSV
// lines). It takes what every such reader needs of the run's settings once,
// at the first line, and does the rest of the frame: taking the line
// (takeSourceLine), the texts cleared for the next record, the error text,
// the copy of a line without a number or outside the limits, the texts and
// point names of a record. A format keeps only its own settings (SETUP) and
// the finding of values in one line (VALUES).
//
// Parsing a line needs nothing but the line and settings that stay the same
// through a run, so every line reader is a LINEPARSER: the run may parse its
// lines on worker threads. VALUES must therefore be safe to call from
// several threads at once.
class LINEREADER : public COORDREADER, protected LINEPARSER {
public:
    LESESTATUS READ(RUNCONTEXT& run, RECORD& record, std::string& error, int64_t counter) final;
    const LINEPARSER* lineParser(RUNCONTEXT& run) final;
    LESESTATUS TAKELINE(RUNCONTEXT& run, std::string& line, std::string& error, int64_t counter) final;

protected:
    // What a format copies through, chosen from the run's settings.
    struct COPYRULES {
        bool keepTexts = false;    // the texts around the values, and a line without a number
        bool copyEmpty = false;    // an empty line is written through
        bool outsideCopy = false;  // a line outside the limits is written through
        bool pointNames = false;   // point names and descriptions are read
    };
    // The default of the text readers: texts kept with _LTEXTKOPIE, lines
    // outside the limits with _LBEREICHKOPIE, names with _LPUNKTNAMEN.
    virtual COPYRULES copyRules(const RUNSETTINGS& settings) const;
    // Takes the format's own settings from the run's (once, before the first
    // line is parsed).
    virtual void SETUP(const RUNSETTINGS& settings) = 0;
    // Finds the values of one line (without its line end, not empty, not
    // filtered).
    virtual void VALUES(const std::string& line, LINEVALUES& out) const = 0;

private:
    LESESTATUS PARSE(const std::string& line, int64_t counter, RECORD& record, const RECORDTEXTS& texts,
                     std::string& error) const final;
    void takeSettings(RUNCONTEXT& run);

    bool ready_ = false;
    COPYRULES rules_;
    std::string label_, noNumber_;  // the error text's label and message
    bool readFailed_ = false;
    std::string line_;
};
