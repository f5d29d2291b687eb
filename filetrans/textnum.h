// The other numeric text readers: lines with values found by columns and
// character counts (LESEKOORDTEXTNUMZEILEVAL), and the two line-independent
// readers (LESEKOORDTEXTNUMBLOCKSEP, LESEKOORDTEXTNUMBLOCKVAL), which find
// their records in a stream of bytes where line ends carry no meaning.
//
// The block readers look at a search window of 1000 bytes and read the
// record found there from a record window of 100 bytes. A record that
// straddles the end of a full search window is searched again in the next
// window (the windows overlap), and a record window of a single byte is a
// record like any other: every record is read or counted as an error.
//
// The scans of one line or one window are plain functions, so they can be
// tested and fuzzed without a window or a file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "filetrans/formats.h"
#include "filetrans/linesource.h"
#include "filetrans/scanvalues.h"

// position: the column where the coordinate part begins; nameField and
// descriptionField: the words' columns.
struct NUMVALSETTINGS : VALUESETTINGS {
    uint16_t countX = 0, countY = 0, countZ = 0;  // _NZEICHENXANZAHL ...
    bool leadingBlanks = false;                   // _LFUEHRLEERZINKL
    bool textCopy = false;                        // _LTEXTKOPIE
    bool pointNames = false;                      // _LPUNKTNAMEN
};

// What one line gives: the values, the texts around them (with textCopy),
// the point name and description.
using NUMVALLINE = LINEVALUES;

NUMVALLINE parseNumValLine(const NUMVALSETTINGS& s, const std::string& line);
NUMVALSETTINGS numValSettingsOf(const RUNSETTINGS& settings);

// The answer of a block reader for the bytes at its offset.
struct NUMBLOCK {
    LESESTATUS status = lesestatus::END;  // READ, ERROR (no number), END, PASSED, OUTSIDE
    double x = 0.0, y = 0.0, h = 0.0;
    int64_t advance = 0;  // bytes the offset moves on
    // The search window found a record at advance; the record window is to
    // be read there (the caller reads it and calls the record step).
    bool record = false;
};

// One step of a block reader on the search window read at the offset
// (bytes read, full: the window was filled). With a record found, advance
// is the distance to its first character and record is TRUE.
NUMBLOCK numBlockSearch(const NUMVALSETTINGS& s, bool bySeparator, const std::string& separator,
                        const std::string& window, bool full);
// The record step on the record window read at the record's first
// character; advance is what the record used.
NUMBLOCK numBlockRecord(const NUMVALSETTINGS& s, bool bySeparator, const std::string& separator,
                        const std::string& window);

// Reads up to count bytes at offset into out; -1 when the read failed.
using BLOCKREAD = std::function<int64_t(int64_t offset, std::size_t count, std::string& out)>;
// One call of a block reader: search window, record window, the offset
// moved on. status ERROR with readFailed: the source could not be read.
NUMBLOCK numBlockNext(const NUMVALSETTINGS& s, bool bySeparator, const std::string& separator,
                      const BLOCKREAD& read, int64_t& offset, bool& readFailed);

class TEXTNUMVALREADER : public LINEREADER {
private:
    void SETUP(const RUNSETTINGS& settings) override;
    void VALUES(const std::string& line, LINEVALUES& out) const override;
    NUMVALSETTINGS settings_;
};

class TEXTNUMBLOCKREADER : public COORDREADER {
public:
    explicit TEXTNUMBLOCKREADER(bool bySeparator) : bySeparator_(bySeparator) {}
    LESESTATUS READ(RUNCONTEXT& run, RECORD& record, std::string& error, int64_t counter) override;
    bool countsLines() const override { return false; }

private:
    bool bySeparator_;
    bool readFailed_ = false;
    // The settings stay the same through a run: taken at the first record.
    bool ready_ = false;
    NUMVALSETTINGS settings_;
};

// The rows of the dispatch table: text sources, numeric notation, lines by
// columns and the two line-independent layouts.
void registerTextNumReaders();
